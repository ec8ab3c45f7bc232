// Every form of the plug-in as a person sees it, after creation, showing and layout:
// each control inside its parent, no two siblings over each other unless the form
// resource places them so, and every caption whole inside its control.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/OxRadioButton.h"
#include "controls/SelectPnl.h"
#include "framework/GeneConditionCF.h"
#include "framework/RunningWinCF.h"
#include "report/MVAR52CF.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/framework/FormHost.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/TestMachine.h"
#include "tests/ui/ControlInput.h"
#include "ui/BitBtn.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/FormParser.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

namespace ox {
namespace {

using test::LayoutBox;
using test::LayoutRect;

LayoutRect Rect(const TRect& r) {
  return {r.Left, r.Top, r.Right, r.Bottom};
}

// The bounds properties each component's resources give, the most derived last.
using DeclaredBounds = std::map<std::string, std::map<std::string, int>>;

void CollectBounds(const FormObject& object, DeclaredBounds& bounds) {
  for (const FormProperty& property : object.properties)
    if (property.value.kind == FormValueKind::Integer &&
        (property.name == "Left" || property.name == "Top" || property.name == "Width" ||
         property.name == "Height"))
      bounds[object.name][property.name] = static_cast<int>(property.value.integer);
  for (const FormObject& child : object.children)
    CollectBounds(child, bounds);
}

DeclaredBounds DeclaredBoundsOf(const TCustomForm& form) {
  DeclaredBounds bounds;
  std::vector<std::string_view> texts;
  for (const ClassInfo* info = &form.classInfo(); info != nullptr; info = info->parent())
    if (!info->resource().empty()) texts.insert(texts.begin(), info->resource());
  for (std::string_view text : texts)
    CollectBounds(ParseForm(text), bounds);
  return bounds;
}

// The bounds the resource places a control at (Left or Top given), the rest as it is.
std::optional<LayoutRect> Declared(const TControl& control, const TCustomForm& form,
                                   const DeclaredBounds& declared) {
  const auto found = declared.find(control.Name());
  if (control.Name().empty() || form.FindComponent(control.Name()) != &control ||
      found == declared.end())
    return std::nullopt;
  const auto& given = found->second;
  if (!given.contains("Left") && !given.contains("Top")) return std::nullopt;
  const auto value = [&given](const char* name, int actual) {
    const auto it = given.find(name);
    return it != given.end() ? it->second : actual;
  };
  const int left = value("Left", control.Left()), top = value("Top", control.Top());
  return LayoutRect{left, top, left + value("Width", control.Width()),
                    top + value("Height", control.Height())};
}

// Glyph cell width of a button's glyph, with the spacing to its caption; 0 without.
int GlyphRoom(const TButtonGlyph& button) {
  const TBitmap& glyph = *button.Glyph();
  if (glyph.Empty()) return 0;
  return glyph.Width() / button.NumGlyphs() + std::max(button.Spacing(), 0);
}

// Where each kind of control draws its caption (the model's own painting where it paints
// it, the system's button and box metrics otherwise); nothing for controls whose text
// is not a caption (edits) or is drawn elsewhere (tab sheets).
void MeasureCaption(const TControl& control, LayoutBox& box) {
  if (control.Caption().empty()) return;
  const int w = control.Width(), h = control.Height();
  int glyph = 0;
  std::optional<LayoutRect> area;
  if (dynamic_cast<const TLabel*>(&control) != nullptr) {
    area = LayoutRect{0, 0, w, h};
  } else if (const auto* bitBox = dynamic_cast<const TBitCheckBox*>(&control)) {
    const int cell = bitBox->UncheckedGlyph()->Width() / bitBox->UncheckedNumGlyphs();
    area = LayoutRect{cell + 4, 0, w, h};
  } else if (dynamic_cast<const TOxRadioButton*>(&control) != nullptr) {
    area = LayoutRect{RadioCaptionOffset(control.Font()->Size()), 0, w, h};
  } else if (dynamic_cast<const TCheckBox*>(&control) != nullptr ||
             dynamic_cast<const TRadioButton*>(&control) != nullptr) {
    area = LayoutRect{17, 0, w, h};  // a 13-pixel box and its gap
  } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
    if (const auto* bitBtn = dynamic_cast<const TBitBtn*>(button)) glyph = GlyphRoom(*bitBtn);
    area = LayoutRect{2, 2, w - 2, h - 2};  // inside the raised frame
  } else if (const auto* speed = dynamic_cast<const TSpeedButton*>(&control)) {
    glyph = GlyphRoom(*speed);
    area = LayoutRect{1, 1, w - 1, h - 1};
  } else if (dynamic_cast<const TCustomGroupBox*>(&control) != nullptr) {
    area = LayoutRect{8, 0, w - 8, h};  // the caption breaks the frame's top line
  }
  if (!area) return;
  TCanvas canvas;
  canvas.Font().Assign(*control.Font());
  const TRect extent =
      canvas.DrawText(control.Caption(), {0, 0, 0, 0}, DT_CALCRECT | DT_SINGLELINE);
  box.textWidth = extent.Width() + glyph;
  box.textHeight = extent.Height();
  box.textArea = *area;
}

LayoutBox ModelBox(const TControl& control, const TCustomForm& form,
                   const DeclaredBounds& declared) {
  LayoutBox box;
  box.name = control.Name().empty() ? control.classInfo().name() : control.Name();
  box.bounds = Rect(control.BoundsRect());
  box.clientWidth = control.ClientWidth();
  box.clientHeight = control.ClientHeight();
  box.declared = Declared(control, form, declared);
  MeasureCaption(control, box);
  if (const auto* parent = dynamic_cast<const TWinControl*>(&control))
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (const TControl* child = parent->Controls(i); child->Visible())
        box.children.push_back(ModelBox(*child, form, declared));
  return box;
}

// The geometry of a shown form of the control model.
LayoutBox ModelLayout(const TCustomForm& form) {
  return ModelBox(form, form, DeclaredBoundsOf(form));
}

class FormGeometryTest : public ::testing::Test {
 protected:
  FormGeometryTest() {
    HeadlessMessages().Reset();
    appserver::RegisterReportCounterClass(server.database());
    machine.InstallClient("[Server Information]\r\nComputerName=127.0.0.1\r\nServerPort=1\r\n");
  }
  ~FormGeometryTest() override {
    if (form.get() != nullptr) form->Free();
    HeadlessMessages().Reset();
  }

  // The report form as the controller opens it.
  TfrmMVAR52& Open() {
    auto* made = CreateForm<TfrmMVAR52>(nullptr);
    form = made;
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    made->HostObject = Variant(DispatchPtr(host));
    EXPECT_TRUE(made->InitForm(VarArrayOf({"tester", "C01", "DB01", 0, "reserved"})))
        << made->MessageTexts();
    made->Show();
    return *made;
  }

  test::TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  std::shared_ptr<test::Host> host =
      std::make_shared<test::Host>(std::make_shared<test::Settings>());
  ComponentRef<TfrmMVAR52> form;
};

void ClickPeriod(TfrmMVAR52& made) {
  auto& bottom = dynamic_cast<TWinControl&>(*made.FindComponent("Panel1"));
  test::ClickAt(bottom, made.btnPeriod()->Left() + 2, made.btnPeriod()->Top() + 2);
}
// The period needs the conditions filled in first.
void GoPeriodic(TfrmMVAR52& made) {
  made.ed01()->SetFocus();
  test::Type(*made.ed01(), "202403");
  ClickPeriod(made);
  EXPECT_EQ(made.pgOption()->ActivePage(), made.tsPeriodOption());
}
void NextPage(TfrmMVAR52& made) {
  made.pgOption()->SelectNextPage(true);
}
void Click(TfrmMVAR52& made, const char* name) {
  dynamic_cast<TControl&>(*made.FindComponent(name)).Click();
}

// A state of a form a person can bring about, and the form then shown.
struct FormState {
  const char* name;
  std::function<TCustomForm&(TfrmMVAR52&)> reach;
  std::vector<std::string> known = {};  // faults the layout rules themselves make
};

const FormState kStates[] = {
    {"report, conditions", [](TfrmMVAR52& f) -> TCustomForm& { return f; }},
    {"report, conditions as a list",
     [](TfrmMVAR52& f) -> TCustomForm& {
       f.Sp02()->SetUserChoice(false);
       return f;
     },
     // The list layout stacks three 23-pixel buttons in a page that the panel's designed
     // height and its 15-pixel caption lines leave 68 pixels high.
     {"frmMVAR52.pgOption.tsOption1.Sp02.TPanel.TGSpeedButton at (163,46)-(186,69) leaves the "
      "client area (0,0)-(187,68)"}},
    {"report, system options",
     [](TfrmMVAR52& f) -> TCustomForm& {
       NextPage(f);
       return f;
     }},
    {"periodic, every day",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       return f;
     }},
    {"periodic, every week",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       Click(f, "rdoEveryWeek");
       return f;
     }},
    {"periodic, every month",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       Click(f, "rdoEveryMonth");
       return f;
     }},
    {"periodic, every hour",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       Click(f, "rbEveryHour");
       return f;
     }},
    {"periodic, conditions",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       NextPage(f);
       return f;
     }},
    {"periodic, system options",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       NextPage(f);
       NextPage(f);
       return f;
     }},
    {"periodic off again",
     [](TfrmMVAR52& f) -> TCustomForm& {
       GoPeriodic(f);
       ClickPeriod(f);
       return f;
     }},
    {"running window",
     [](TfrmMVAR52& f) -> TCustomForm& {
       auto* running = CreateForm<TfrmRunningWinC>(&f);
       running->Show();
       running->SetAnimateActive(true);
       return *running;
     }},
    {"scheme dialog",
     [](TfrmMVAR52& f) -> TCustomForm& {
       auto* dialog = CreateForm<TfrmGeneCondition>(&f);
       dialog->Prepare(f, f.DateFieldNames, 4);
       dialog->Show();
       return *dialog;
     }},
};

TEST_F(FormGeometryTest, EveryFormShowsEachControlWhole) {
  for (const FormState& state : kStates) {
    SCOPED_TRACE(state.name);
    if (form.get() != nullptr) form->Free();
    TCustomForm& shown = state.reach(Open());
    EXPECT_EQ(test::LayoutFaults(ModelLayout(shown)), state.known);
  }
}

}  // namespace
}  // namespace ox
