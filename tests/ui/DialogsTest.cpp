/*
 * Tests the message box layer. MessageDlg, MessageBox and ShowMessage build a request and pass it
 * to the message box service in force, which is the headless one whenever none is set. The
 * headless service uses scripted answers in the order they were pushed and checks any text a
 * scripted answer names against the box. Without a script it falls back to the box's default
 * button, and it records every request with its answer. The fixture restores the headless service
 * and empties its script and records before and after each test, and it puts back the captions one
 * test changes.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/Machine.h"
#include "platform/WinMessages.h"
#include "ui/Dialogs.h"

namespace ox {
namespace {

// Every test starts with the headless service in force, no script and no records.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxService(nullptr);
    boxes.Reset();
  }
  void TearDown() override {
    SetMessageBoxService(nullptr);
    boxes.Reset();
    SetMsgDlgCaption(mtWarning, "Warning");
    SetMsgDlgCaption(mtCustom, "");
  }
  // Precondition: at least one box has been shown since the last reset.
  const HeadlessMessageBoxes::Record& Last() const { return boxes.Records().back(); }

  // The process-wide headless service; the fixture only refers to it.
  HeadlessMessageBoxes& boxes = HeadlessMessages();
};

TEST_F(DialogsTest, UnscriptedDialogAnswersItsDefaultButton) {
  struct Case {
    const char* name;
    TMsgDlgButtons buttons;
    TModalResult answer;
    std::optional<TMsgDlgBtn> cancel;
  };
  // The answer is OK when present, then Yes, then Retry, otherwise the first button in layout
  // order (No before Cancel), passing over Help. No buttons at all answer mrCancel. The cancel
  // button is Cancel when present, else OK for a lone OK or No for Yes No, and it is absent for
  // Abort Retry Ignore and for Help with Ignore.
  const std::vector<Case> cases = {
      {"OK", {mbOK}, mrOk, mbOK},
      {"OK before Yes", {mbYes, mbOK}, mrOk, mbOK},
      {"Yes No Cancel", mbYesNoCancel, mrYes, mbCancel},
      {"Yes No", {mbYes, mbNo}, mrYes, mbNo},
      {"Abort Retry Ignore", mbAbortRetryIgnore, mrRetry, std::nullopt},
      {"no default: first button", {mbCancel, mbNo}, mrNo, mbCancel},
      {"Help closes nothing", {mbHelp, mbIgnore}, mrIgnore, std::nullopt},
      {"no buttons: closed", {}, mrCancel, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons), c.answer);
    EXPECT_EQ(Last().answer, c.answer);
    EXPECT_EQ(Last().request.cancelButton, c.cancel);
  }
}

TEST_F(DialogsTest, UnscriptedMessageBoxAnswersItsDefButton) {
  struct Case {
    unsigned flags;
    int answer;
  };
  // MB_DEFBUTTONn picks the nth button in layout order, so Yes No with MB_DEFBUTTON2 answers IDNO.
  const std::vector<Case> cases = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON3, IDOK},  // beyond the buttons: the first
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},  // Retry is laid out before Cancel
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(MessageBox("text", "caption", c.flags), c.answer);
  }
  EXPECT_EQ(boxes.Records().size(), cases.size());
  EXPECT_EQ(MessageBox("text", "caption", 0x6), 0);  // no button set of ours
  // That call records nothing either.
  EXPECT_EQ(boxes.Records().size(), cases.size());
}

// A program of the process that watches boxes sees each as windows and answers it by a
// button's handle before any script; a hook that clicks nothing leaves the script's answer.
TEST_F(DialogsTest, TheActivationHookSeesTheBoxAsWindowsAndAnswersIt) {
  std::vector<std::string> seen;
  std::string clicked = "No";
  // The hook receives each box's window; the hook it replaces is returned so the test can put it
  // back.
  const ActivationHook previous = SetActivationHook([&](HWND box) {
    seen.push_back(GetWindowClassName(box) + "|" + GetWindowText(box) + "|" +
                   GetWindowText(FindChildWindow(box, "Message")));
    for (HWND button : GetChildWindows(box))
      seen.back() += "|" + GetWindowName(button);
    // Clicking No through its handle answers the box before the pushed mrYes is used.
    if (const HWND button = FindChildWindow(box, clicked)) SendMessage(button, BM_CLICK, 0, 0);
  });
  boxes.Push(mrYes);
  EXPECT_EQ(MessageBox("Save?", "Notes", MB_YESNOCANCEL), IDNO);
  // The record holds the answer as a modal result even for a MessageBox call.
  EXPECT_EQ(Last().answer, mrNo);
  // No child has this name, so the hook clicks nothing and the still-pending mrYes answers the
  // next box.
  clicked = "nothing";
  EXPECT_EQ(MessageBox("Again?", "Notes", MB_YESNO), IDYES);  // the script's answer
  SetActivationHook(previous);
  // Each entry reads class, caption and message text, then the name of every child window in
  // order.
  EXPECT_EQ(seen, (std::vector<std::string>{"TMessageForm|Notes|Save?|Message|Yes|No|Cancel",
                                            "TMessageForm|Notes|Again?|Message|Yes|No"}));
  // The box's windows are gone with it.
  EXPECT_EQ(FindChildWindow(nullptr, "MessageBox"), nullptr);
}

TEST_F(DialogsTest, ScriptedAnswersAreUsedInOrderThenDefaultsResume) {
  // The first answer names no text and fits any box; the second names "second" and is accepted for
  // the box whose text is "the second box".
  boxes.Push(mrNo);
  boxes.Push(IDCANCEL, "second");
  EXPECT_EQ(MessageDlg("first", mtConfirmation, {mbYes, mbNo}), mrNo);
  EXPECT_EQ(MessageBox("the second box", "", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(boxes.PendingAnswers(), 0u);
  // With the script spent, the default button answers again.
  EXPECT_EQ(MessageDlg("third", mtConfirmation, {mbYes, mbNo}), mrYes);
  ASSERT_EQ(boxes.Records().size(), 3u);
  EXPECT_EQ(boxes.Records()[0].answer, mrNo);
  EXPECT_EQ(boxes.Records()[1].answer, IDCANCEL);
  boxes.ClearRecords();
  EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(DialogsTest, ScriptedAnswerForAnotherBoxRaisesAndIsSpent) {
  // The answer names text that the box below does not carry.
  boxes.Push(mrYes, Gb("删除"));
  try {
    MessageDlg(Gb("方案名称不可空白"), mtError, {mbOK});
    FAIL() << "no error raised";
  } catch (const EMessageScriptError& e) {
    // The error message quotes both the text the answer expected and the text of the box that was
    // shown.
    EXPECT_NE(e.Message().find(Gb("删除")), std::string::npos);
    EXPECT_NE(e.Message().find(Gb("方案名称不可空白")), std::string::npos);
  }
  // The box is still recorded, with mrNone, and the mismatched answer is used up rather than left
  // for a later box.
  EXPECT_EQ(Last().answer, mrNone);
  EXPECT_EQ(boxes.PendingAnswers(), 0u);
}

TEST_F(DialogsTest, DialogRecordHoldsTheWholeBox) {
  // Help context 7 and position (10, 20) pass into the request unchanged; the buttons given as No,
  // Yes come out in layout order Yes, No, with Yes as the default.
  MessageDlgPos(Gb("确实要删除此方案吗？"), mtConfirmation, {mbNo, mbYes}, 7, 10, 20);
  const MessageBoxRequest& box = Last().request;
  EXPECT_EQ(box.style, MessageBoxStyle::Dialog);
  EXPECT_EQ(box.type, mtConfirmation);
  // With no caption passed, the caption comes from the type, here mtConfirmation.
  EXPECT_EQ(box.caption, "Confirm");
  EXPECT_EQ(box.text, Gb("确实要删除此方案吗？"));
  EXPECT_EQ(box.buttons, (std::vector<TMsgDlgBtn>{mbYes, mbNo}));
  EXPECT_EQ(box.defaultButton, mbYes);
  EXPECT_EQ(box.helpContext, 7);
  EXPECT_EQ(box.x, 10);
  EXPECT_EQ(box.y, 20);

  // Passing a caption, even an empty one, overrides the type's caption.
  MessageDlg("x", mtError, {mbOK}, 0, std::string());  // a form without a caption
  EXPECT_EQ(Last().request.caption, "");
}

TEST_F(DialogsTest, CaptionsComeFromTheTableAndTheProgramName) {
  MachineSettings settings = Machine();
  // MachineScope puts these settings in force until it goes out of scope.
  settings.hostExeName = "C:\\ERP\\Corvane.exe";
  MachineScope machine(settings);
  ShowMessage("plain");
  EXPECT_EQ(Last().request.type, mtCustom);
  // ShowMessage asks with mtCustom, whose caption is taken from the host program's file name
  // without folder or extension.
  EXPECT_EQ(Last().request.caption, "Corvane");
  EXPECT_EQ(Last().request.buttons, std::vector<TMsgDlgBtn>{mbOK});

  // A caption set for a type replaces both the table's caption and the program name; TearDown puts
  // these back.
  SetMsgDlgCaption(mtWarning, Gb("警告"));
  SetMsgDlgCaption(mtCustom, "MVAR52");
  MessageDlg("w", mtWarning, {mbOK});
  EXPECT_EQ(Last().request.caption, Gb("警告"));
  ShowMessage("plain");
  EXPECT_EQ(Last().request.caption, "MVAR52");
}

TEST_F(DialogsTest, MessageBoxRecordTakesKindFromTheIcon) {
  // MB_ICONHAND makes the request's type mtError, while no icon at all leaves mtCustom.
  MessageBox("gone", "Title", MB_RETRYCANCEL | MB_ICONHAND);
  const MessageBoxRequest& box = Last().request;
  EXPECT_EQ(box.style, MessageBoxStyle::WindowsBox);
  EXPECT_EQ(box.type, mtError);
  EXPECT_EQ(box.caption, "Title");
  EXPECT_EQ(box.buttons, (std::vector<TMsgDlgBtn>{mbRetry, mbCancel}));
  EXPECT_EQ(box.cancelButton, mbCancel);
  // The flags as passed are kept beside the buttons decoded from them.
  EXPECT_EQ(box.flags, MB_RETRYCANCEL | MB_ICONHAND);
  MessageBox("plain", "Title", MB_YESNO);
  EXPECT_EQ(Last().request.type, mtCustom);
  // Yes No has no Cancel button, so no button is recorded as cancelling.
  EXPECT_EQ(Last().request.cancelButton, std::nullopt);
}

TEST_F(DialogsTest, AutomationBitsNameTheButtons) {
  // The bits read back as Yes and OK only, and No alone gives bits 2.
  TMsgDlgButtons set = TMsgDlgButtons::FromBits(1 | 4 | 0x10000);
  EXPECT_EQ(set, (TMsgDlgButtons{mbYes, mbOK}));
  EXPECT_EQ((TMsgDlgButtons{mbNo}).Bits(), 2u);
}

// Answers every box with No and keeps what it was asked.
class AlwaysNo : public MessageBoxService {
 public:
  // Answers mrNo to every request and keeps its text.
  TModalResult Show(const MessageBoxRequest& request) override {
    seen.push_back(request.text);
    return mrNo;
  }
  std::vector<std::string> seen;
};

TEST_F(DialogsTest, AReplacedServiceAnswersInsteadOfTheHeadlessOne) {
  AlwaysNo backend;
  // Setting a service returns the one it replaces, here the headless service put in force by
  // SetUp.
  EXPECT_EQ(SetMessageBoxService(&backend), &boxes);
  EXPECT_EQ(MessageDlg("ask", mtConfirmation, {mbYes, mbNo}), mrNo);
  // MessageBox turns the service's mrNo into IDNO.
  EXPECT_EQ(MessageBox("box", "", MB_YESNO), IDNO);
  EXPECT_EQ(backend.seen, (std::vector<std::string>{"ask", "box"}));
  // The replaced headless service records nothing while it is out of force.
  EXPECT_TRUE(boxes.Records().empty());

  EXPECT_EQ(SetMessageBoxService(nullptr), &backend);
  // Passing nullptr brings the headless service back, and its default answers Yes.
  EXPECT_EQ(MessageDlg("ask", mtConfirmation, {mbYes, mbNo}), mrYes);
}

}  // namespace
}  // namespace ox
