#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QtTest/QTest>

#include "platform/CodePage.h"
#include "qt/QtBackend.h"
#include "qt/QtPeers.h"
#include "qt/QtText.h"
#include "report/MVAR52CF.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/TestMachine.h"
#include "ui/BackendChoice.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

namespace ox {
namespace {

class QtPeersTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::OffscreenApplication(); }
  QtPeersTest() {
    InstallBackend(&backend);
    SetMessageBoxService(nullptr);  // boxes answer headless
  }
  ~QtPeersTest() override { InstallBackend(nullptr); }

  static QWidget* Widget(const TControl& control) { return qtui::WidgetOf(control.Peer()); }

  test::TestMachine machine;
  qtui::QtBackend backend;
};

// The peers show the model's values, also those set while no peer existed, and a
// person's typing shows what the model made of it.
TEST_F(QtPeersTest, PeersShowTheModelsValuesAcrossTheirLives) {
  Owned<TForm> form{CreateForm<TForm>(nullptr)};
  form->SetName("frm");
  form->SetBounds(0, 0, 300, 200);
  form->SetBorderStyle(TFormBorderStyle::bsDialog);  // a border that cannot be dragged
  auto* panel = new TPanel(form.get());
  panel->SetName("pnl");
  panel->SetParent(form.get());
  panel->SetBounds(5, 5, 200, 100);
  auto* edit = new TEdit(form.get());
  edit->SetName("edt");
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 120, 21);
  edit->SetMaxLength(4);
  auto* label = new TLabel(form.get());
  label->SetName("lbl");
  label->SetParent(form.get());
  label->SetBounds(8, 120, 80, 14);
  form->Show();

  const auto expectShown = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(Widget(*edit), nullptr);
    EXPECT_EQ(Widget(*form)->size(), QSize(form->Width(), form->Height()));
    EXPECT_EQ(Widget(*panel)->geometry(), qtui::ToQRect(panel->BoundsRect()));
    EXPECT_EQ(Widget(*edit)->geometry(), qtui::ToQRect(edit->BoundsRect()));
    EXPECT_EQ(Widget(*edit)->parentWidget(), Widget(*panel));
    EXPECT_EQ(Widget(*label)->isEnabled(), label->Enabled());
    EXPECT_EQ(Widget(*panel)->palette().color(QPalette::Window), qtui::ToQColor(panel->Color()));
    if (auto* line = qobject_cast<QLineEdit*>(Widget(*edit))) {
      EXPECT_EQ(line->text(), qtui::FromNarrow(edit->Text()));
    }
  };
  expectShown("first shown");
  edit->SetText(Gb("材料"));
  panel->SetColor(clYellow);
  form->SetBounds(0, 0, 340, 230);
  expectShown("changed while shown");

  InstallBackend(nullptr);
  EXPECT_EQ(Widget(*edit), nullptr);
  edit->SetText("2024");
  edit->SetBounds(12, 30, 100, 21);
  label->SetEnabled(false);
  InstallBackend(&backend);
  SetMessageBoxService(nullptr);
  expectShown("made again");

  // Typing goes to the model, which keeps to its maximum length; the edit shows that.
  edit->SetText("");
  edit->SetFocus();
  QTest::keyClicks(Widget(*edit), "202405");
  EXPECT_EQ(edit->Text(), "2024");
  expectShown("typed");
}

// A click on a check box and a row picked in a combo box's list reach the model as
// input; the widgets show what the model then holds.
TEST_F(QtPeersTest, ClicksAndPicksGoThroughTheModel) {
  Owned<TForm> form{CreateForm<TForm>(nullptr)};
  form->SetBounds(0, 0, 300, 200);
  auto* check = new TCheckBox(form.get());
  check->SetParent(form.get());
  check->SetBounds(8, 8, 120, 17);
  check->SetCaption(Gb("料工费分离"));
  auto* combo = new TComboBox(form.get());
  combo->SetParent(form.get());
  combo->SetBounds(8, 40, 150, 21);
  combo->SetStyle(TComboBoxStyle::csDropDownList);
  for (const char* item : {"A", "B", "C", "D"})
    combo->Items()->Add(item);
  combo->SetItemIndex(0);
  form->Show();

  auto* box = qobject_cast<QCheckBox*>(Widget(*check));
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, 8));
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(box->checkState(), Qt::Checked);
  check->SetChecked(false);
  EXPECT_EQ(box->checkState(), Qt::Unchecked);

  auto* list = qobject_cast<QComboBox*>(Widget(*combo));
  ASSERT_NE(list, nullptr);
  list->setCurrentIndex(2);  // the row picked in the drop-down list
  emit list->activated(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(list->currentIndex(), 2);
  combo->SetItemIndex(1);
  EXPECT_EQ(list->currentIndex(), 1);
}

// What a control shows of its caption: the text without the accelerator marks.
QString ShownCaption(const TControl& control) {
  QString caption = qtui::FromNarrow(control.Caption());
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return caption;
}

bool IsCaptioned(const QWidget& widget) {
  return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
         widget.metaObject()->className() == QByteArray("QWidget");
}

// Walks the showing controls below `parent`, checking each against its siblings.
void CheckChildren(const TWinControl& parent, std::vector<std::string>& faults) {
  std::vector<const TControl*> shown;
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (parent.Controls(i)->Visible()) shown.push_back(parent.Controls(i));
  for (const TControl* control : shown) {
    QWidget* widget = qtui::WidgetOf(control->Peer());
    const std::string name = parent.Name() + "." + control->Name();
    if (widget == nullptr) continue;
    if (widget->geometry() != qtui::ToQRect(control->BoundsRect()))
      faults.push_back(name + " is not where the model has it");
    // The resource may put a control a little beyond its parent's edge (the report
    // options' sheet clips its group boxes by a few pixels, as it always did); the
    // window must not push one out that the resource keeps inside.
    const QRect client(0, 0, parent.ClientWidth(), parent.ClientHeight());
    if (client.contains(qtui::ToQRect(control->BoundsRect())) &&
        !QRect(QPoint(), widget->parentWidget()->size()).contains(widget->geometry()))
      faults.push_back(name + " lies outside its parent");
    // Overlaps the resource makes (edits sharing a border) are the form's own.
    for (const TControl* other : shown) {
      QWidget* otherWidget = qtui::WidgetOf(other->Peer());
      if (other < control && otherWidget != nullptr &&
          widget->geometry().intersects(otherWidget->geometry()) &&
          !qtui::ToQRect(control->BoundsRect()).intersects(qtui::ToQRect(other->BoundsRect())))
        faults.push_back(name + " overlaps " + other->Name());
    }
    if (dynamic_cast<const TLabel*>(control) != nullptr && IsCaptioned(*widget) &&
        QFontMetrics(widget->font()).horizontalAdvance(ShownCaption(*control)) > widget->width())
      faults.push_back(name + " clips its caption");
    if (auto* windowed = dynamic_cast<const TWinControl*>(control))
      CheckChildren(*windowed, faults);
  }
}

// The report form on each page: every control where the model has it, inside its
// parent, clear of its siblings, its caption whole.
TEST_F(QtPeersTest, TheReportFormsControlsStayInsideTheirParentsAndApart) {
  Owned<TfrmMVAR52> form{CreateForm<TfrmMVAR52>(nullptr)};
  form->Show();
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent("pgOption"));
  ASSERT_NE(pages, nullptr);
  for (int i = 0; i < pages->PageCount(); ++i) {
    pages->SetActivePageIndex(i);
    std::vector<std::string> faults;
    if (Widget(*form)->size() != QSize(form->Width(), form->Height()))
      faults.push_back("the window is not the form's size");
    CheckChildren(*form, faults);
    EXPECT_EQ(faults, std::vector<std::string>{}) << "page " << i;
  }
}

}  // namespace
}  // namespace ox
