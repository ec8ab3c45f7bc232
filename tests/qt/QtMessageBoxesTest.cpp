/*
 * Checks the Qt message box service. It must show a request's caption, text, icon, button captions
 * and font, and return the button pressed as a modal result. Enter and Escape must pick the
 * default and cancel buttons through the MessageBox call, and Help must not close the box. SetUp
 * installs the service and TearDown restores the one it replaced. Show blocks in a modal loop, so
 * each test queues its actions on a zero-delay timer that fires inside that loop, once the box is
 * the active modal widget.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/CodePage.h"
#include "platform/WinMessages.h"
#include "qt/QtMessageBoxes.h"
#include "qt/QtText.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

class QtMessageBoxesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::OffscreenApplication(); }
  void SetUp() override { previous = SetMessageBoxService(&service); }
  void TearDown() override { SetMessageBoxService(previous); }

  // Shows the request; `act` runs on the box once it is up.
  TModalResult ShowAndAct(const MessageBoxRequest& request, std::function<void(QMessageBox&)> act) {
    // The timer fires only once Show's modal loop is running, so by then the box is up to be found
    // and acted on.
    QTimer::singleShot(0, [act] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      act(*box);
    });
    return service.Show(request);
  }

  static QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
      texts << button->text();
    return texts;
  }

  test::TestMachine machine;
  qtui::QtMessageBoxes service;
  MessageBoxService* previous = nullptr;
};

TEST_F(QtMessageBoxesTest, TheBoxShowsTheRequestAndAnswersThePressedButton) {
  MessageBoxRequest request =
      CreateMessageRequest(Gb("确定要删除吗?"), mtConfirmation, mbYesNoCancel);
  request.caption = Gb("材料差异汇总表");
  // This replaces the default text of the No button, which the test then finds and clicks by that
  // text.
  request.captions[mbNo] = Gb("否");
  request.font = {Gb("宋体"), -12, GB2312_CHARSET};
  const TModalResult answer = ShowAndAct(request, [](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("材料差异汇总表"));
    EXPECT_EQ(box.text(), QString::fromUtf8("确定要删除吗?"));
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    EXPECT_TRUE(ButtonTexts(box).contains(QString::fromUtf8("否")));
    // The request's font height of -12 should come out as a 12-pixel font.
    EXPECT_EQ(box.font().pixelSize(), 12);
    for (QAbstractButton* button : box.buttons())
      if (button->text() == QString::fromUtf8("否")) button->click();
  });
  EXPECT_EQ(answer, mrNo);
}

TEST_F(QtMessageBoxesTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  struct Case {
    const char* name;
    unsigned flags;
    Qt::Key key;
    int answer;
  };
  for (const Case& c :
       {Case{"OK", MB_OK, Qt::Key_Return, IDOK},
        Case{"second default", MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
        Case{"escape", MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
        Case{"escape retry", MB_RETRYCANCEL | MB_DEFBUTTON1, Qt::Key_Escape, IDCANCEL}}) {
    SCOPED_TRACE(c.name);
    QTimer::singleShot(0, [key = c.key] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      QTest::keyClick(box, key);
    });
    // MessageBox goes through the installed service and answers with the ID constants.
    EXPECT_EQ(MessageBox(Gb("文本"), Gb("标题"), c.flags | MB_ICONWARNING), c.answer);
  }
}

TEST_F(QtMessageBoxesTest, HelpLeavesTheBoxUp) {
  int shown = 0;
  std::function<void()> press = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The first pass clicks Help and the second clicks OK.
    const QString wanted = ++shown == 1 ? QStringLiteral("&Help") : QStringLiteral("OK");
    for (QAbstractButton* button : box->buttons())
      if (button->text() == wanted) button->click();
    // A second pass is queued only after Help; it can find the box only if Help left it up.
    if (shown == 1) QTimer::singleShot(0, press);
  };
  QTimer::singleShot(0, press);
  EXPECT_EQ(service.Show(CreateMessageRequest("text", mtInformation, {mbOK, mbHelp})), mrOk);
  // A count of 2 shows the box was still up after Help, and OK then closed it.
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace ox
