// Submitting the job: the reply shown and returned, the failures said with the server's
// reason, the choice between closing and staying open, the job widened to UTF-16 from
// code page 936; against a server stand-in for the replies a real server never gives,
// and against the reference server in process and over TCP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/BitmapLibrary.h"
#include "lib/LibStrs.h"
#include "net/SocketTransport.h"
#include "outside/appserver/JobQueue.h"
#include "outside/appserver/ReportCounter.h"
#include "platform/CodePage.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/framework/OptForm.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Menus.h"

namespace ox {
namespace {

using test::OptFormTest;

// The server object: keeps the jobs it is given and answers `reply`, or fails; its
// error description is `reason`, or it fails itself.
class StandInServer : public AutoObject {
 public:
  StandInServer() {
    AddMethod("Request", 1, [this](std::span<Variant> args) {
      if (requestFails) throw Exception("socket closed");
      jobs.push_back(args[0]);
      return Variant(reply);
    });
    AddMethod("ErrorDescript", 0, [this](std::span<Variant>) {
      if (reasonFails) throw Exception("connection lost");
      return Variant(reason);
    });
  }
  std::string reply = "J0001";
  std::string reason = "no queue";
  bool requestFails = false;
  bool reasonFails = false;
  std::vector<Variant> jobs;
};

class BaseOptSubmitTest : public OptFormTest {
 protected:
  TfrmBaseOpt& MakeWithServer() {
    TfrmBaseOpt& made = Make();
    made.AppServer = Variant(DispatchPtr(server));
    return made;
  }
  // Whether the form asked to close: its release is waiting in the message queue.
  bool Closed() {
    ProcessMessages();
    return form.get() == nullptr;
  }

  std::shared_ptr<StandInServer> server = std::make_shared<StandInServer>();
};

TEST_F(BaseOptSubmitTest, TheServersReplyIsShownAndReturnedAndTheFormCloses) {
  MakeWithServer();
  form->btnOk()->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"I4 J0001"});
  EXPECT_EQ(form->ResultCode, 1u);
  EXPECT_EQ(VarToStr(form->ResultValue), "J0001");
  ASSERT_EQ(server->jobs.size(), 1u);

  // Every text of the job, at any depth, went as UTF-16 read from code page 936.
  const Variant& job = server->jobs[0];
  EXPECT_EQ(VarArrayHighBound(job, 1), 2);
  ASSERT_NE(job[0][1].wideText(), nullptr);
  EXPECT_EQ(*job[0][1].wideText(), u"MVAR52");
  ASSERT_NE(job[1][1][0].wideText(), nullptr);
  EXPECT_EQ(*job[1][1][0].wideText(), u"结账日期");
  ASSERT_NE(job[2][2][1].wideText(), nullptr);
  EXPECT_EQ(*job[2][2][1].wideText(), u"2024/04/01");
  EXPECT_TRUE(Closed());
}

// The hidden OK button carries the library's check mark, with its disabled look; the
// visible one takes it at creation. Either button submits.
TEST_F(BaseOptSubmitTest, OkWearsTheGlyphOfTheHiddenOkAndBothSubmit) {
  MakeWithServer();
  TBitmap checkMark;
  ASSERT_EQ(LoadLibraryGlyph(85, checkMark), TLibraryGlyph::Loaded);
  const TBitBtn& hidden = *form->btnOK02();
  const TBitmap& given = *hidden.Glyph();
  ASSERT_EQ(hidden.NumGlyphs(), 2);
  ASSERT_EQ(given.Width(), 2 * checkMark.Width());
  const TBitBtn& ok = *form->btnOk();
  const TBitmap& worn = *ok.Glyph();
  EXPECT_EQ(ok.NumGlyphs(), 2);
  ASSERT_EQ(worn.Width(), given.Width());
  ASSERT_EQ(worn.Height(), given.Height());
  for (int y = 0; y < given.Height(); ++y)
    for (int x = 0; x < given.Width(); ++x) {
      ASSERT_EQ(worn.Pixel(x, y), given.Pixel(x, y)) << x << "," << y;
      if (x < checkMark.Width()) {
        ASSERT_EQ(given.Pixel(x, y), checkMark.Pixel(x, y)) << x << "," << y;
      }
    }

  form->ExitAfterSubmit = false;
  form->btnOK02()->Click();
  form->btnOk()->Click();
  EXPECT_EQ(server->jobs.size(), 2u);
  EXPECT_EQ(form->ResultCode, 1u);
}

TEST_F(BaseOptSubmitTest, RepliesThatSayErrorInAnyCaseAreFailures) {
  MakeWithServer();
  for (const char* reply : {"ERROR", "error", "Error"}) {
    SCOPED_TRACE(reply);
    HeadlessMessages().Reset();
    server->reply = reply;
    form->btnOk()->Click();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"E13 no queue"});
    EXPECT_EQ(form->ResultCode, 0u);
  }
  EXPECT_FALSE(Closed());
}

TEST_F(BaseOptSubmitTest, AnEmptyReplyIsASuccess) {
  MakeWithServer();
  server->reply = "";
  form->ExitAfterSubmit = false;
  form->btnOk()->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"I4 "});
  EXPECT_EQ(form->ResultCode, 1u);
}

TEST_F(BaseOptSubmitTest, AServerThatCannotSayWhyLeavesTheFailureRecordedAndTheFormUsable) {
  MakeWithServer();
  server->reply = "ERROR";
  server->reasonFails = true;
  EXPECT_NO_THROW(form->btnOk()->Click());
  EXPECT_NE(form->MessageTexts().find("connection lost"), std::string::npos);
  EXPECT_EQ(form->ResultCode, 0u);

  server->reply = "J0002";
  form->btnOk()->Click();
  EXPECT_EQ(form->ResultCode, 1u);
  EXPECT_EQ(VarToStr(form->ResultValue), "J0002");
}

TEST_F(BaseOptSubmitTest, ARequestThatRaisesIsAFailure) {
  MakeWithServer();
  server->requestFails = true;
  form->btnOk()->Click();
  EXPECT_EQ(form->ResultCode, 0u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"E13 no queue"});
}

TEST_F(BaseOptSubmitTest, AJobThatCannotBeBuiltIsNotSent) {
  MakeWithServer();
  Check("rdoExceptTime");
  Text("edDate", "2024/13/01");
  form->btnOk()->Click();
  EXPECT_TRUE(server->jobs.empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"E5 date|time"});
  EXPECT_EQ(Text("edDate"), "2024/13/01");  // the person's input stays
}

TEST_F(BaseOptSubmitTest, TheExitChoiceKeepsTheFormOpenUntilCancel) {
  MakeWithServer().Show();
  auto* choice = form->btnSpd();
  const TButton* ok = form->btnOk();
  EXPECT_TRUE(choice->Visible());
  EXPECT_EQ(choice->Left(), ok->Left() + ok->Width());
  EXPECT_EQ(choice->Top(), ok->Top());
  EXPECT_EQ(choice->Height(), ok->Height());

  choice->Click();
  EXPECT_TRUE(form->pmOKExit()->PoppedUp());
  const TRect okOnScreen = ok->BoundsIn(nullptr);
  EXPECT_EQ(form->pmOKExit()->PopupPoint().X, okOnScreen.Left);
  EXPECT_EQ(form->pmOKExit()->PopupPoint().Y, okOnScreen.Bottom);

  Part<TMenuItem>("miOKNoExit").Click();
  EXPECT_FALSE(Closed());
  EXPECT_EQ(form->ResultCode, 1u);
  form->btnOk()->Click();  // the choice stays
  EXPECT_FALSE(Closed());
  EXPECT_EQ(server->jobs.size(), 2u);

  form->btnCancel()->Click();
  EXPECT_EQ(form->ResultCode, 2u);
}

TEST_F(BaseOptSubmitTest, WithoutTheSubmitMessageTheReplyIsOnlyRecorded) {
  MakeWithServer();
  form->ShowSubmitMessage = false;
  Part<TMenuItem>("miOKExit").Click();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(form->MessageCodes(), "I;-000004;J0001; ");
  EXPECT_EQ(form->ResultCode, 1u);
  EXPECT_TRUE(Closed());
}

TEST_F(BaseOptSubmitTest, APeriodicJobGoesWithItsPeriodAndDynamicFieldsOnEverySubmission) {
  MakeWithServer();
  Period(true);
  form->ExitAfterSubmit = false;
  form->btnOk()->Click();
  form->btnOk()->Click();
  ASSERT_EQ(server->jobs.size(), 2u);
  for (const Variant& job : server->jobs) {
    ASSERT_EQ(VarArrayHighBound(job, 1), 4);
    EXPECT_EQ(*job[0][9].wideText(), u"r");
    EXPECT_EQ(*job[3][0].wideText(), u"Y");
    EXPECT_EQ(job[4][0].asInteger(), 3);
    // The dynamic day entry: eight fields and the index of its one description.
    EXPECT_EQ(*job[4][1].wideText(),
              u"1\x03"
              u"edDay\x03N\x03"
              u"0\x03"
              u"0\x03"
              u"0\x03"
              u"0\x03"
              u"D\x03"
              u"1");
  }
}

// The end date is checked as the person leaves it; a start date moved past it afterwards
// is caught when the job is built.
TEST_F(BaseOptSubmitTest, AScheduleEndingBeforeItStartsIsNotSent) {
  MakeWithServer().Show();
  FillConditions();  // typed after the date masks came on
  Period(true);
  Check("rbCycleRang_3");
  form->meEndDate()->SetFocus();
  Text("meEndDate", "2024/03/10");
  form->meStartDate()->SetFocus();
  ASSERT_FALSE(form->CheckFailed);
  Text("meStartDate", "2024/03/20");
  form->pgOption()->SetActivePageIndex(0);
  form->btnOk()->Click();
  EXPECT_TRUE(server->jobs.empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Gb("E100082 退出日期|开始日期")});
  EXPECT_EQ(form->ResultCode, 0u);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(Text("meStartDate"), "2024/03/20");
  EXPECT_EQ(Text("meEndDate"), "2024/03/10");
  EXPECT_EQ(form->ActiveControl(), form->meEndDate());
}

// ---- the reference server --------------------------------------------------------------

class ServerSubmitTest : public OptFormTest {
 protected:
  void Configure(const std::string& hostName, int port) const {
    machine.InstallClient("[Server Information]\r\nComputerName=" + hostName +
                          "\r\nServerPort=" + std::to_string(port) + "\r\n");
  }
  // The form as the controller opens it: created, its host set, initialised.
  TfrmBaseOpt& Open() {
    test::TfrmMVAopt* made = CreateForm<test::TfrmMVAopt>(nullptr);
    form = made;
    made->HostObject = Variant(DispatchPtr(host));
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    EXPECT_TRUE(made->InitForm(VarArrayOf({"tester", "C01", "DB01", 0, "reserved"})))
        << made->MessageTexts();
    FillConditions();
    return *made;
  }
  void SubmitAndCheckStored(bool periodic) {
    form->ExitAfterSubmit = false;
    if (periodic) Period(true);
    form->btnOk()->Click();
    ASSERT_EQ(form->ResultCode, 1u) << form->MessageTexts();
    const std::string number = VarToStr(form->ResultValue);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"I4 " + number});
    const auto entries = server.store().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].number, number);
    EXPECT_EQ(entries[0].program, "MVAR52");
    EXPECT_EQ(entries[0].periodic, periodic);
    EXPECT_EQ(entries[0].runMode, periodic ? 2 : 0);
    EXPECT_EQ(VarArrayHighBound(entries[0].job, 1), periodic ? 4 : 2);
  }

  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
};

TEST_F(ServerSubmitTest, TheInProcessServerStoresTheJobAndTheUsersPowerIsRead) {
  appserver::RegisterReportCounterClass(server.database());
  Configure("127.0.0.1", 1);
  Open();
  EXPECT_TRUE(form->LocalServer);
  EXPECT_EQ(form->MainMidas()->ServerName(), "ReportCounterS.dmReportCounter");
  ASSERT_FALSE(form->PowerFields.empty());
  EXPECT_EQ(form->PowerFields[0], "tester");
  SubmitAndCheckStored(false);
}

// A weekly job for two runs whose day condition is the day before each run: the server's
// queue reads the schedule as the form built it and runs the job again a week later.
TEST_F(ServerSubmitTest, TheServersQueueRunsAPeriodicJobAgainAtItsNextMoment) {
  appserver::RegisterReportCounterClass(server.database());
  Configure("127.0.0.1", 1);
  Open();
  Period(true);
  Check("rdoEveryWeek");
  Part<TComboBox>("cboDayofWeek").SetItemIndex(3);  // Wednesday
  Text("meStartDate", "2024/05/02");
  Text("sePeriodHour", "8");
  Text("sePeriodMin", "5");
  Text("meCycleRang_2", "2");
  form->DynamicFieldEnter(&Part<TCheckBox>("edChangeDate"));
  Part<TCheckBox>("edChangeDate").SetChecked(true);
  Text("seDay2", "-1");
  form->btnOk()->Click();
  ASSERT_EQ(form->ResultCode, 1u) << form->MessageTexts();

  const auto stored = [this] { return server.store().Entries().at(0); };
  const auto when = [](TDateTime t) { return FormatDateTime("yyyy/mm/dd hh:nn", t); };
  TDateTime clock = stored().moment;
  EXPECT_EQ(when(clock), "2024/05/08 08:05");
  EXPECT_EQ(VarToStr(stored().job[2][1]), "20240507");
  appserver::JobQueue queue(
      server.context()->store, [&clock] { return clock; },
      [](const appserver::JobRecord&) {
        return appserver::ModuleOutcome{true, ""};
      });
  ASSERT_EQ(queue.RunDue(), 1);
  EXPECT_EQ(stored().status, appserver::kQueued);
  EXPECT_EQ(when(stored().moment), "2024/05/15 08:05");
  EXPECT_EQ(VarToStr(stored().job[2][1]), "20240514");

  clock = stored().moment;
  ASSERT_EQ(queue.RunDue(), 1);
  EXPECT_EQ(stored().status, appserver::kDone);  // the second of two runs
  EXPECT_EQ(stored().runs, 2);
}

TEST_F(ServerSubmitTest, APeriodicJobReachesTheServerOverTcp) {
  const SocketTransport previous = net::InstallSocketTransport();
  Configure("localhost", server.StartDaemon());
  Open();
  EXPECT_FALSE(form->LocalServer);
  SubmitAndCheckStored(true);
  form->FormDestroy(form.get());
  SetSocketTransport(previous);
}

}  // namespace
}  // namespace ox
