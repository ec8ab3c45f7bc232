// The report option form on a small report form with one condition of its own, against
// the reference server made in this process (or over TCP, for a server elsewhere): the
// output choices and their header entry, the date types, the footnote and sign-off
// blocks with their lookups and checks, the buttons' enabling, the host's commands, the
// controls condition schemes save, and the direct query and report design flows (the
// server module, the request server and the queue manager stood in for).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/BtChkBox.h"
#include "framework/BaseRpt.h"
#include "framework/RunningWinCF.h"
#include "net/SocketTransport.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Machine.h"
#include "platform/OleAuto.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/framework/FormHost.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WebFolder.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/SpeedButton.h"

namespace ox {
namespace {

using test::Box;
using test::Boxes;

// A report of program "MVAR52" with one condition, edCode, before the framework's.
class TfrmMVArpt : public TfrmBaseRpt {
 public:
  // Pairs with the StaticClassInfo definition below, which registers TfrmMVArpt with TfrmBaseRpt's
  // class info as its parent.
  OX_CLASS_INFO()
  using TfrmBaseRpt::TfrmBaseRpt;

  // Adds one entry for edCode after the base class's own. The job test then counts five entries,
  // with the framework's at indices 2 to 5.
  void InitProgram() override {
    TfrmBaseRpt::InitProgram();
    AddEntries(1);
  }
  // The base fills its descriptions first, and a failure there is passed on. Slot 1 is then
  // written whatever `offset` is.
  bool GetParamDescriptions(Variant& descs, int offset) override {
    if (!TfrmBaseRpt::GetParamDescriptions(descs, offset)) return false;
    descs[1] = VarArrayOf({"Code", "edCode"});
    return true;
  }
  // Value 1 is always "X". It is the "value 1" field that moduleRuns records, so each recorded run
  // shows "|X|".
  bool GetParamValues(Variant& values, int offset) override {
    if (!TfrmBaseRpt::GetParamValues(values, offset)) return false;
    values[1] = "X";
    return true;
  }
  // Looks a component up by name and casts it to T. A missing name or a component of another type
  // throws EComponentError, so a misspelt control fails the test instead of being dereferenced as
  // null.
  template <typename T = TEdit>
  T& Edit(std::string_view name) const {
    auto* found = dynamic_cast<T*>(FindComponent(name));
    if (found == nullptr) throw EComponentError("No " + std::string(name));
    return *found;
  }
  // Records the sender's Name. The host-command test points the query and design buttons here, so
  // their real flows never run.
  void Clicked(TObject* sender) { clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
  // Keeps what the server module was given instead of running one; raises when told.
  bool RunServerModule(const std::string& requestNo, const std::string& programCode,
                       const std::string& reportID, int count, const Variant& values,
                       const std::string&, const std::string& jobKind, const std::string&,
                       const std::string&, const std::string&, const std::string& extra) override {
    // Records the call as one '|'-separated string. The unnamed parameters are dropped, and
    // `extra` is the report extension the web report tests look for.
    moduleRuns.push_back(requestNo + "|" + programCode + "|" + reportID + "|" +
                         std::to_string(count) + "|" + VarToStr(values[1]) + "|" + jobKind + "|" +
                         extra);
    // Snapshots the two buttons while the module is running. The flow tests expect only the
    // pressed button to be disabled at this moment.
    moduleButtons = {btnQuery()->Enabled(), btnDesign()->Enabled()};
    // Throws after the call and the buttons are recorded, but before any text is added. The
    // failure box then carries only "module failed".
    if (moduleFails) throw Exception("module failed");
    // Hands the text to the form's messages. "3 work orders" comes back in an information box as
    // "3 work orders; ", and " ;later part" shows no box at all.
    AddMessageText(moduleMessage);
    return true;
  }

  // Names of the clicked buttons, in click order.
  std::vector<std::string> clicks;
  std::vector<std::string> moduleRuns;  // "request|program|report|count|value 1|kind|extra"
  std::vector<bool> moduleButtons;      // query and design enabled while the module ran
  // When set, RunServerModule throws instead of returning true.
  bool moduleFails = false;
  // Text added to the form's messages on a successful run. It is empty unless a test sets it.
  std::string moduleMessage;

 protected:
  // Appends this form's resource after the base's. The resource puts edCode in the inherited
  // tsOption1 page at 8,8 with tab order 0, ahead of the framework's conditions.
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseRpt::ResourceTexts(texts);
    texts.push_back(R"(inherited frmMVArpt: TfrmMVArpt
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object edCode: TEdit
        Left = 8
        Top = 8
        TabOrder = 0
      end
    end
  end
end
)");
  }
};

// Built once, on the first call, and then served from the function-local static.
const ClassInfo& TfrmMVArpt::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmMVArpt>("TfrmMVArpt", &TfrmBaseRpt::StaticClassInfo()).build();
  return info;
}

// The application server as the flows see it: Request1 answers `reply` and keeps the
// computer name and the job's text kind; the statuses recorded.
class RequestServer : public AutoObject {
 public:
  // Registers three automation methods by name and argument count, which the flows call through
  // the AppServer variant.
  RequestServer() {
    // args[1] is the computer name and args[0][2][1] is value 1 of the job's values array. wideJob
    // lets the tests see that the text was widened only for this call.
    AddMethod("Request1", 2, [this](std::span<Variant> args) {
      computer = VarToStr(args[1]);
      wideJob = args[0][2][1].isWideText();
      return Variant(reply);
    });
    // Always answers "disk full". A refused request therefore shows as "refused disk full" through
    // the E000013 template.
    AddMethod("ErrorDescript", 0, [](std::span<Variant>) { return Variant("disk full"); });
    // Records "request|messages" before it may throw, so the design failure test still sees a
    // status that was refused.
    AddMethod("UpdateStatus1", 3, [this](std::span<Variant> args) {
      statuses.push_back(VarToStr(args[0]) + "|" + VarToStr(args[1]));
      if (statusFails) throw Exception("status refused");
      return Variant();
    });
  }
  // The default reply is taken as a request number. The replies "ERROR" and "error" are treated as
  // refusals by the design flow.
  std::string reply = "R0000001234";
  std::string computer;
  bool wideJob = false;
  // When set, UpdateStatus1 throws after recording the status.
  bool statusFails = false;
  std::vector<std::string> statuses;  // "request|messages"
};

// The queue manager: answers OpenReport with `result` and keeps what it was asked to open.
class QueueManager : public AutoObject {
 public:
  QueueManager() {
    // args[0][0] is a four-item report array; args[0][1] and args[0][2] follow it in the record.
    AddMethod("OpenReport", 1, [this](std::span<Variant> args) {
      const Variant& report = args[0][0];
      opened.push_back(VarToStr(report[0]) + "|" + VarToStr(report[1]) + "|" + VarToStr(report[2]) +
                       "|" + VarToStr(report[3]) + "|" + VarToStr(args[0][1]) + "|" +
                       VarToStr(args[0][2]));
      return Variant(result);
    });
  }
  // The design tests treat 0 as opened; 5 brings up the open-failure box.
  int result = 0;
  std::vector<std::string> opened;  // "request|report|user|product|user|flag"
};

// Each test gets a fresh machine, server database, settings, host, validator and lookup window,
// and is freed of whatever form it last made.
class BaseRptTest : public ::testing::Test {
 protected:
  BaseRptTest() {
    // Clears the headless message records so that boxes left by an earlier test are not counted.
    HeadlessMessages().Reset();
    appserver::RegisterReportCounterClass(server.database());
    Configure("127.0.0.1", 1);  // the server object of this process
    // The form reaches the validator and the lookup window through the host, so both must be
    // attached before Ready calls InitForm.
    host->validator = validator;
    host->lookupWindow = lookupWindow;
    // Templates are filled through %s. W000004 with "footnote" gives "unknown footnote", and
    // I000005 with nothing gives "nothing to produce".
    host->messages = {{"W000004", "unknown %s"},
                      {"R100235", "footnote"},
                      {"R100236", "sign-off"},
                      {"I000005", "nothing to produce%s"}};
  }
  // form.get() is null once the form has been freed elsewhere, as the host-command test checks, so
  // only a live form is freed here.
  ~BaseRptTest() override {
    if (form.get() != nullptr) form->Free();
    HeadlessMessages().Reset();
  }

  void Configure(const std::string& address, int port) const {
    machine.InstallClient("[Server Information]\r\nComputerName=" + address +
                          "\r\nServerPort=" + std::to_string(port) + "\r\n");
  }

  // An initialised form, its messages so far forgotten.
  TfrmMVArpt& Ready() {
    // Made without an owner. `form` keeps the latest one so the destructor can free it.
    auto* made = CreateForm<TfrmMVArpt>(nullptr);
    form = made;
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    made->HostObject = Variant(DispatchPtr(host));
    // User "tester", company "C01" and database "DB01" reappear in the queue records and in the
    // web viewer's address.
    EXPECT_TRUE(made->InitForm(VarArrayOf({"tester", "C01", "DB01", 0, "reserved"})))
        << made->MessageTexts();
    // Forgets what initialisation produced, so tests count only the boxes and validator calls
    // caused by their own actions.
    HeadlessMessages().ClearRecords();
    validator->calls.clear();
    return *made;
  }

  // Presses the web report button with the report site at `site`, the module recorded
  // instead of run; answers what the shell was asked to open, as "<verb>:<file>".
  std::vector<std::string> PressWebReport(TfrmMVArpt& made, const std::string& site) {
    // The "CMSMA;02;" row supplies the report site address.
    validator->rows["CMSMA;02;"] = VarArrayOf({site});
    std::vector<std::string> opened;
    // Records shell requests instead of launching anything. The hook is cleared after the click
    // because it holds a reference to the local `opened`.
    Machine().shellExecute = [&opened](std::string_view verb, std::string_view file) {
      opened.push_back(std::string(verb) + ":" + std::string(file));
      return true;
    };
    made.btnWebDesign()->Click();
    Machine().shellExecute = nullptr;
    return opened;
  }

  // Declared before `server`, whose database path lies on this machine's drive C; members are
  // built in declaration order.
  test::TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  // Host and tests share one Settings object, so values written before Ready reach the form.
  std::shared_ptr<test::Settings> settings = std::make_shared<test::Settings>();
  std::shared_ptr<test::Host> host = std::make_shared<test::Host>(settings);
  std::shared_ptr<test::Validator> validator = std::make_shared<test::Validator>();
  std::shared_ptr<test::LookupWindow> lookupWindow = std::make_shared<test::LookupWindow>();
  ComponentRef<TfrmMVArpt> form;
};

// ---- the job -------------------------------------------------------------------------------

TEST_F(BaseRptTest, TheJobCarriesTheOutputsTheDateTypeAndBothBlocks) {
  // Twelve values: the footnote's code, lock flag, a blank and three lines, then the same six for
  // the sign-off block.
  validator->rows["CMSMT;01;MVAR52"] =
      VarArrayOf({"N1", "Y", "", "note one", "note two", "note three", "S1", "Y", "", "sign one",
                  "sign two", "sign three"});
  // Selects date type 2, which appears in values[4].
  settings->values["Sys001"] = "2";
  TfrmMVArpt& made = Ready();
  // Adds the web page to the default report output, giving 3 in header[13].
  made.chkHTML()->Click();
  made.Edit<TBitCheckBox>("chkNoteEPPrint").SetChecked(true);

  // Five entries: edCode at 1 and the framework's sign-off, footnote, date type and print date at
  // 2 to 5.
  ASSERT_EQ(made.EntryCount, 5);
  ASSERT_TRUE(made.BuildJobParams()) << made.MessageTexts();
  const Variant& header = made.JobParams[0];
  // The header runs from index 0 to 14, and header[2] carries that same 14. header[3] carries the
  // entry count, 5.
  EXPECT_EQ(VarArrayHighBound(header, 1), 14);
  EXPECT_EQ(header[2].asInteger(), 14);
  EXPECT_EQ(header[3].asInteger(), 5);
  EXPECT_EQ(header[9].asString(), "R");
  EXPECT_EQ(header[13].asInteger(), 3);  // report and web page
  EXPECT_EQ(header[14].asString(), "");

  const Variant& descs = made.JobParams[1];
  const Variant& values = made.JobParams[2];
  const struct Entry {
    int index;
    std::string caption, control;
  } entries[] = {{2, Gb("签核"), "grpSignIn"},
                 {3, Gb("页脚"), "grpNote"},
                 {4, Gb("日期类型"), "cboDateType"},
                 {5, Gb("制表日期"), "edPrintDate"}};
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.control);
    EXPECT_EQ(descs[entry.index][0].asString(), entry.caption);
    EXPECT_EQ(descs[entry.index][1].asString(), entry.control);
  }
  // Each block's value holds a caption, the per-page flag, the code and then the three lines. Only
  // the footnote's checkbox was ticked, so only it is true.
  const Variant& signIn = values[2];
  EXPECT_EQ(signIn[0].asString(), Gb("每页打印签核"));
  EXPECT_FALSE(signIn[1].asBoolean());
  EXPECT_EQ(signIn[2].asString(), "S1");
  EXPECT_EQ(signIn[5].asString(), "sign three");
  const Variant& note = values[3];
  EXPECT_EQ(note[0].asString(), Gb("每页打印页脚"));
  EXPECT_TRUE(note[1].asBoolean());
  EXPECT_EQ(note[2].asString(), "N1");
  EXPECT_EQ(note[3].asString(), "note one");
  EXPECT_EQ(values[4][0].asInteger(), 2);  // the company's date format, MMDDYYYY
  EXPECT_EQ(values[4][1].asString(), Gb("公历 MMDDYYYY"));
}

TEST_F(BaseRptTest, UncheckingTheLastOutputKeepsTheFormerChoice) {
  TfrmMVArpt& made = Ready();
  // A new form produces the report alone.
  ASSERT_EQ(made.OutputOptions, TfrmBaseRpt::kGenerateReport);
  made.chkHTML()->Click();
  // Turning HTML on and View off leaves the web page as the only output.
  made.chkView()->Click();
  EXPECT_EQ(made.OutputOptions, TfrmBaseRpt::kWebPage);
  EXPECT_TRUE(Boxes().empty());

  // The box is shown and the checkbox stays unchecked, but OutputOptions keeps the web page. The
  // job therefore still gets 2 rather than nothing.
  made.chkHTML()->Click();  // none left
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtInformation, "nothing to produce")});
  EXPECT_FALSE(made.chkHTML()->Checked());
  EXPECT_EQ(made.OutputOptions, TfrmBaseRpt::kWebPage);
  ASSERT_TRUE(made.BuildJobParams());
  EXPECT_EQ(made.JobParams[0][13].asInteger(), 2);
}

TEST_F(BaseRptTest, WithoutTheRocCalendarThreeDateTypesRemain) {
  const struct Case {
    const char* calendar;
    int types;
  } cases[] = {{"1", 5}, {"2", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calendar);
    settings->values["SYS026"] = c.calendar;
    // Date type 3 is asked for in both cases and is present in both lists.
    settings->values["Sys001"] = "3";
    TfrmMVArpt& made = Ready();
    TComboBox& types = *made.cboDateType();
    EXPECT_EQ(types.Items()->Count(), c.types);
    EXPECT_EQ(types.Items()->Strings(c.types - 1),
              Gb(c.types == 3 ? "公历 DDMMYYYY" : "民国年 YYYMMDD"));
    ASSERT_TRUE(made.BuildJobParams());
    EXPECT_EQ(made.JobParams[2][4][0].asInteger(), 3);
    // Each pass makes a new form through Ready, so the one before is freed here.
    made.Free();
  }
}

TEST_F(BaseRptTest, TheSystemPageMakesRoomForTheReportOptions) {
  TfrmMVArpt& made = Ready();
  made.Show();
  made.pgOption()->SetActivePageIndex(1);  // laid out when first shown
  EXPECT_GE(made.Width(), 585);
  EXPECT_GE(made.Height(), 460);
  const struct Place {
    const char* name;
    int left, top, tabOrder;
  } places[] = {
      {"edPrintDate", 70, 5, 0},     {"cboDateType", 280, 5, 1},  {"grpGenTime", 8, 31, 2},
      {"grpGenType", 242, 31, 3},    {"chkNotify", 241, 120, 4},  {"grpNote", 8, 152, 5},
      {"grpSignIn", 8, 256, 6},      {"chkHTML", 8, 28, -1},      {"btnNotify", 350, 116, -1},
      {"lblToday", 8, 9, -1},        {"lblDateType", 224, 9, -1}, {"chkView", 8, 13, -1},
      {"chkDirectPrint", 8, 43, -1},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const auto& control = made.Edit<TControl>(place.name);
    EXPECT_EQ(control.Left(), place.left);
    EXPECT_EQ(control.Top(), place.top);
    if (place.tabOrder >= 0) {
      EXPECT_EQ(dynamic_cast<const TWinControl&>(control).TabOrder(), place.tabOrder);
    }
  }
  EXPECT_EQ(made.edPrintDate()->Width(), 75);
  EXPECT_EQ(made.Edit<TControl>("grpGenTime").Width(), 225);
  const auto& outputs = made.Edit<TControl>("grpGenType");
  EXPECT_EQ(outputs.Width(), 146);
  EXPECT_EQ(outputs.Height(), 62);
  // The footnote and sign-off blocks share one size.
  for (const TControl* block : {made.grpNote(), made.grpSignIn()}) {
    EXPECT_EQ(block->Width(), 420);
    EXPECT_EQ(block->Height(), 99);
  }
}

// ---- footnote and sign-off -------------------------------------------------------------------

TEST_F(BaseRptTest, TheProgramsDefaultsFillTheBlocksAndMayLockThem) {
  // The footnote flag "N" locks its block: btnNote is disabled and its edits are read-only. The
  // sign-off's "Y" leaves that block editable.
  validator->rows["CMSMT;01;MVAR52"] =
      VarArrayOf({"N1", "N", "", "n1", "n2", "n3", "S1", "Y", "", "s1", "s2", "s3"});
  TfrmMVArpt& made = Ready();
  EXPECT_FALSE(made.btnNote()->Enabled());
  EXPECT_TRUE(made.btnSignIn()->Enabled());
  for (const char* name : {"edNoteID", "edNote1", "edNote2", "edNote3"})
    EXPECT_TRUE(made.Edit(name).ReadOnly()) << name;
  for (const char* name : {"edSignInID", "edSignIn1", "edSignIn2", "edSignIn3"})
    EXPECT_FALSE(made.Edit(name).ReadOnly()) << name;
  EXPECT_EQ(made.Edit("edNote2").Text(), "n2");
  EXPECT_EQ(made.Edit("edSignIn3").Text(), "s3");

  // A locked block still offers its lookup on F2.
  lookupWindow->answer = VarArrayOf({VarArrayOf({"N2", "x", "line a", "line b", "line c"})});
  // The lookup request ends in ";1;single" for the footnote; the validator keys below use 2 for
  // the sign-off. The answer is code, one more item, then three lines, so edNote3 gets the fifth
  // item, "line c".
  made.F2KeyPressed(113, made.edNoteID());
  EXPECT_EQ(lookupWindow->requests, std::vector<std::string>{"CMSMS;01;1;single"});
  EXPECT_EQ(made.edNoteID()->Text(), "N2");
  EXPECT_EQ(made.Edit("edNote3").Text(), "line c");
  EXPECT_EQ(made.EnteredID, "N2");
}

TEST_F(BaseRptTest, ACodeIsCheckedWhenChangedAndAnUnknownOneIsRefused) {
  // Only sign-off code S7 is known; any other code looked up finds no row.
  validator->rows["CMSMS;01;2|S7"] = VarArrayOf({"S7", "first", "second", "third"});
  TfrmMVArpt& made = Ready();
  made.Show();
  made.pgOption()->SetActivePageIndex(1);
  TEdit& noteID = *made.edNoteID();
  TEdit& signInID = *made.edSignInID();
  TEdit& line = made.Edit("edNote1");

  // Unknown footnote code: said, the block cleared, the focus back on the code.
  noteID.SetFocus();
  noteID.SetText("ZZ");
  made.Edit("edNote2").SetText("typed");
  // Moving the focus away from the code edit is what triggers the check.
  line.SetFocus();
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtWarning, "unknown footnote")});
  EXPECT_EQ(made.ActiveControl(), &noteID);
  EXPECT_EQ(noteID.Text(), "");
  EXPECT_EQ(made.Edit("edNote2").Text(), "");
  EXPECT_EQ(validator->calls, std::vector<std::string>{"CMSMS;01;1|ZZ"});

  // A known sign-off code fills its lines; left again unchanged it is not asked again.
  signInID.SetFocus();
  signInID.SetText("S7");
  line.SetFocus();
  EXPECT_EQ(made.Edit("edSignIn2").Text(), "second");
  signInID.SetFocus();
  // Leaving again without a change adds no validator call.
  line.SetFocus();
  EXPECT_EQ(validator->calls, (std::vector<std::string>{"CMSMS;01;1|ZZ", "CMSMS;01;2|S7"}));

  // A code chosen from the list is known: leaving is no check.
  lookupWindow->answer = VarArrayOf({VarArrayOf({"S9", "x", "a", "b", "c"})});
  signInID.SetFocus();
  // A code chosen from the lookup list counts as known, so the next focus change asks nothing. The
  // one box is still the earlier footnote warning.
  made.F2KeyPressed(113, &signInID);
  line.SetFocus();
  EXPECT_EQ(validator->calls.size(), 2u);
  EXPECT_EQ(made.Edit("edSignIn1").Text(), "a");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(BaseRptTest, AnEmptyCodeClearsTheBlockAndIsAccepted) {
  TfrmMVArpt& made = Ready();
  made.Edit("edNote1").SetText("old");
  // An empty code clears the lines and asks nothing. Both validator calls counted below come from
  // the two "nope" checks.
  EXPECT_TRUE(made.ValidateNoteID("", true));
  EXPECT_EQ(made.Edit("edNote1").Text(), "");
  // With `false` an unknown code is still accepted and no warning is shown; with `true` it is
  // refused with a box.
  EXPECT_TRUE(made.ValidateSignInID("nope", false));  // unknown, but no warning asked
  EXPECT_FALSE(made.ValidateSignInID("nope", true));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtWarning, "unknown sign-off")});
  EXPECT_TRUE(validator->calls.size() == 2u);
}

TEST_F(BaseRptTest, SchemesSaveTheConditionsThenBothBlocksInChildOrder) {
  TfrmMVArpt& made = Ready();
  // Cleared first, so the string holds only what BuildSchemeControlList writes: the condition
  // edCode, then each block's code, checkbox and lines.
  made.SchemeControls.clear();
  made.BuildSchemeControlList();
  EXPECT_EQ(
      made.SchemeControls,
      "edCode.text;edNoteID.text;chkNoteEPPrint.checked;edNote1.text;edNote2.text;edNote3.text;"
      "edSignInID.text;chkSignInEPPrint.checked;edSignIn1.text;edSignIn2.text;"
      "edSignIn3.text;");
}

// ---- the buttons --------------------------------------------------------------------------

TEST_F(BaseRptTest, QueryAndDesignNeedALocalServerAndNoSchedule) {
  const struct Case {
    const char* situation;
    bool local, refused;
    bool query, design;
  } cases[] = {
      {"local server", true, false, true, true},
      {"local server, query refused", true, true, false, true},
      {"remote server", false, false, false, false},
  };
  // A real socket transport reaches the daemon; the one it replaces is restored after the loop.
  const SocketTransport previous = net::InstallSocketTransport();
  const int port = server.StartDaemon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    // The daemon's port is the same in every case; only the address decides whether the server
    // counts as local.
    Configure(c.local ? "127.0.0.1" : "localhost", port);
    // Erased so that an earlier case's refusal does not carry over.
    validator->rows.erase("ADMMB;11;MVAR52");
    // "Y" in the fourth slot of the "ADMMB;11;MVAR52" row disables the query button only.
    if (c.refused) validator->rows["ADMMB;11;MVAR52"] = VarArrayOf({"", "", "", "Y"});
    TfrmMVArpt& made = Ready();
    made.Show();
    ASSERT_EQ(made.LocalServer, c.local);
    const auto states = [&made] {
      return std::vector<bool>{made.btnQuery()->Enabled(), made.btnDesign()->Enabled(),
                               made.btnWebDesign()->Enabled()};
    };
    // The web button is enabled whenever no schedule is set, whatever the server.
    const std::vector<bool> idle{c.query, c.design, true};
    EXPECT_EQ(states(), idle);
    // A press toggles the schedule button, then clicks it.
    const auto press = [&made] {
      made.btnPeriod()->SetDown(!made.btnPeriod()->Down());
      made.btnPeriod()->Click();
    };
    press();
    ASSERT_TRUE(made.btnPeriod()->Down());
    // While the schedule button is down, all three buttons are disabled. Raising it again restores
    // the idle states.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    press();
    ASSERT_FALSE(made.btnPeriod()->Down());
    EXPECT_EQ(states(), idle);
    made.Free();
  }
  SetSocketTransport(previous);
}

TEST_F(BaseRptTest, TheWebButtonHidesWhenTheCompanyHasNoWebReports) {
  for (const char* setting : {"Y", "N"}) {
    settings->values["SYS181"] = setting;
    TfrmMVArpt& made = Ready();
    made.Show();
    // SYS181 "N" hides the web button; "Y" shows it.
    EXPECT_EQ(made.btnWebDesign()->Visible(), std::string(setting) != "N");
    EXPECT_EQ(made.btnNote()->F2Control(), made.edNoteID());
    // The web button sits 15 pixels to the right of the schedule button.
    EXPECT_EQ(made.btnWebDesign()->Left(),
              made.btnPeriod()->Left() + made.btnPeriod()->Width() + 15);
    made.Free();
  }
}

TEST_F(BaseRptTest, HostCommandsPressDesignOrQueryAndAlwaysClose) {
  const struct Case {
    int mode;
    std::vector<std::string> clicks;
  } cases[] = {{3, {"btnDesign"}}, {4, {"btnQuery"}}, {5, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TfrmMVArpt& made = Ready();
    made.Show();
    // Rerouted to Clicked, so a press is recorded instead of starting a flow.
    for (TButton* button : {made.btnQuery(), made.btnDesign()})
      button->OnClick = MakeMethod<&TfrmMVArpt::Clicked>(&made);
    EXPECT_TRUE(made.HostCommand(c.mode));
    EXPECT_EQ(made.clicks, c.clicks);
    // Lets the posted close and free run before `form` is checked.
    ProcessMessages();
    EXPECT_EQ(form.get(), nullptr);  // closed and freed
  }
}

// ---- direct query and report design ---------------------------------------------------------

class BaseRptFlowTest : public BaseRptTest {
 protected:
  BaseRptFlowTest() {
    // Every creation of this OLE class hands out the fixture's one QueueManager, so its records
    // survive between creations.
    RegisterOleClass("QueueManagerC.Class1", [this] { return queue; });
  }
  ~BaseRptFlowTest() override { UnregisterOleClass("QueueManagerC.Class1"); }

  // A ready form talking to `appServer`, its message texts empty.
  TfrmMVArpt& Flowing() {
    TfrmMVArpt& made = Ready();
    made.AppServer = Variant(DispatchPtr(appServer));
    // Clears the form's message texts so that statuses carry only what the flow adds.
    made.Messages.Clear();
    return made;
  }
  static bool ButtonsEnabled(const TfrmMVArpt& made) {
    return made.btnQuery()->Enabled() && made.btnDesign()->Enabled();
  }
  static TComponent* RunningWindow(const TfrmMVArpt& made) {
    // The running window is found as a component of the form named "frmRunningWinC".
    return made.FindComponent("frmRunningWinC");
  }

  std::shared_ptr<RequestServer> appServer = std::make_shared<RequestServer>();
  std::shared_ptr<QueueManager> queue = std::make_shared<QueueManager>();
};

TEST_F(BaseRptFlowTest, DirectQueryRunsTheModuleUnderTheLoggedRequestNumber) {
  const struct Case {
    bool wantLog;
    std::string reply;
    std::string run;
  } cases[] = {
      {false, "R0000001234", "|MVAR52|0001|1|X|R|"},
      {true, "R0000001234", "R0000001234|MVAR52|R00000010001|1|X|R|"},
      {true, "R1234", "R1234|MVAR52|R12340001|1|X|R|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    TfrmMVArpt& made = Flowing();
    made.WantLog = c.wantLog;
    appServer->reply = c.reply;
    // This sentinel stays only if Request1 was never called.
    appServer->computer = "not asked";
    made.btnQuery()->Click();
    EXPECT_EQ(made.moduleRuns, std::vector<std::string>{c.run});
    EXPECT_EQ(appServer->computer, c.wantLog ? "TESTPC" : "not asked");
    // Value 1 is wide while the request is made and narrow again once the module runs.
    EXPECT_EQ(appServer->wideJob, c.wantLog);
    EXPECT_TRUE(made.JobParams[2][1].isNarrowText());
    EXPECT_EQ(made.moduleButtons, (std::vector<bool>{false, true}));
    EXPECT_TRUE(made.btnQuery()->Enabled());
    EXPECT_TRUE(Boxes().empty());  // the module said nothing
    EXPECT_TRUE(appServer->statuses.empty());
    made.Free();
  }
}

TEST_F(BaseRptFlowTest, DirectQueryShowsTheModulesMessageOrWhyItFailed) {
  const struct Case {
    bool fails;
    std::string message;
    std::string box;
  } cases[] = {
      {false, "3 work orders", Box(mtInformation, "3 work orders; ")},
      {false, " ;later part", ""},
      {true, "", Box(mtError, Gb("产生报表失败! 原因: ") + "\rmodule failed; ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TfrmMVArpt& made = Flowing();
    made.moduleFails = c.fails;
    made.moduleMessage = c.message;
    made.btnQuery()->Click();
    EXPECT_EQ(Boxes(),
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_TRUE(ButtonsEnabled(made));
    HeadlessMessages().ClearRecords();
    made.Free();
  }
}

TEST_F(BaseRptFlowTest, TheComputerNameMustFitSixteenBytes) {
  const struct Case {
    std::string name;
    std::string told;
  } cases[] = {
      {"WORKSTATION-015", "WORKSTATION-015"}, {"WORKSTATION-0016", "Unknown"}, {"", "Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine().computerName = c.name;
    TfrmMVArpt& made = Flowing();
    made.btnDesign()->Click();
    EXPECT_EQ(appServer->computer, c.told);
    made.Free();
  }
}

TEST_F(BaseRptFlowTest, DesignRunsTheModuleThenHasTheQueueManagerOpenTheReport) {
  TfrmMVArpt& made = Flowing();
  made.moduleMessage = "done";
  made.btnDesign()->Click();
  EXPECT_EQ(made.moduleRuns, std::vector<std::string>{"R0000001234|MVAR52|R00000010001|1|X|R|"});
  // During design only the design button is disabled.
  EXPECT_EQ(made.moduleButtons, (std::vector<bool>{true, false}));
  // Success leaves ResultCode 1 and the request number in ResultValue. The status carries the
  // module's message with "; " added.
  EXPECT_EQ(made.ResultCode, 1u);
  EXPECT_EQ(VarToStr(made.ResultValue), "R0000001234");
  EXPECT_TRUE(made.JobParams[2][1].isNarrowText());
  EXPECT_FALSE(made.RunLocallyFlag);
  EXPECT_EQ(appServer->statuses, std::vector<std::string>{"R0000001234|done; "});
  EXPECT_EQ(queue->opened,
            std::vector<std::string>{"R0000001234|R00000010001|tester|3|tester|True"});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(RunningWindow(made), nullptr);
  EXPECT_TRUE(made.btnDesign()->Enabled());
}

TEST_F(BaseRptFlowTest, DesignAfterARefusedRequestStillRecordsAndOpensIt) {
  // Either spelling of the reply is a refusal. The status and the queue call still go ahead, using
  // the reply as the request number and reply + "0001" as the report ID.
  for (const std::string reply : {"ERROR", "error"}) {
    SCOPED_TRACE(reply);
    host->messages["E000013"] = "refused %s";
    TfrmMVArpt& made = Flowing();
    appServer->reply = reply;
    appServer->statuses.clear();
    queue->opened.clear();
    made.btnDesign()->Click();
    EXPECT_TRUE(made.moduleRuns.empty());
    EXPECT_EQ(made.ResultCode, 0u);
    // The module never ran, so value 1 stays wide.
    EXPECT_TRUE(made.JobParams[2][1].isWideText());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtError, "refused disk full")});
    EXPECT_EQ(appServer->statuses, std::vector<std::string>{reply + "|refused disk full; "});
    EXPECT_EQ(queue->opened,
              std::vector<std::string>{reply + "|" + reply + "0001|tester|3|tester|True"});
    EXPECT_TRUE(made.btnDesign()->Enabled());
    HeadlessMessages().ClearRecords();
    made.Free();
  }
}

TEST_F(BaseRptFlowTest, DesignFailuresSayWhereTheyStopped) {
  enum class Fault { Module, NoQueueManager, NotOpened, StatusRefused };
  const struct Case {
    Fault fault;
    std::string box;
    std::size_t opened;
    bool windowStays;
  } cases[] = {
      {Fault::Module, Gb("产生报表失败! 原因: ") + "\rmodule failed; ", 0, false},
      {Fault::NoQueueManager, Gb("启动队列管理员失败! "), 0, true},
      {Fault::NotOpened, Gb("开启报表失败! "), 1, false},
      {Fault::StatusRefused, "", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    TfrmMVArpt& made = Flowing();
    made.moduleFails = c.fault == Fault::Module;
    appServer->statusFails = c.fault == Fault::StatusRefused;
    queue->result = c.fault == Fault::NotOpened ? 5 : 0;
    queue->opened.clear();
    // Makes the queue manager impossible to create. It is registered again at the end of every
    // pass, so later cases and the destructor find it.
    if (c.fault == Fault::NoQueueManager) UnregisterOleClass("QueueManagerC.Class1");
    made.btnDesign()->Click();
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{Box(mtError, c.box)});
    EXPECT_EQ(queue->opened.size(), c.opened);
    EXPECT_EQ(RunningWindow(made) != nullptr, c.windowStays);
    if (c.windowStays) {
      auto* running = dynamic_cast<TfrmRunningWinC*>(RunningWindow(made));
      ASSERT_NE(running, nullptr);
      EXPECT_TRUE(running->Animate1()->Active());
      EXPECT_TRUE(running->Visible());
    }
    EXPECT_TRUE(ButtonsEnabled(made));
    RegisterOleClass("QueueManagerC.Class1", [this] { return queue; });
    HeadlessMessages().ClearRecords();
    made.Free();
  }
}

TEST_F(BaseRptFlowTest, TheRunningWindowIsASmallCentredNoticeWithItsAnimationOff) {
  TfrmMVArpt& made = Flowing();
  // Gives the owner a position for poOwnerFormCenter to centre on.
  made.SetBounds(100, 100, 600, 460);
  // Owned frees the window at the end of the test, before the form.
  Owned<TfrmRunningWinC> running{CreateForm<TfrmRunningWinC>(&made)};
  EXPECT_EQ(running->Name(), "frmRunningWinC");
  EXPECT_EQ(running->Caption(), Gb("报表开启中，请稍候..."));
  EXPECT_EQ(running->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_EQ(running->ClientWidth(), 158);
  EXPECT_EQ(running->ClientHeight(), 51);
  EXPECT_EQ(running->Color(), clAqua);
  EXPECT_EQ(running->Position(), TPosition::poOwnerFormCenter);
  const TLabel& label = *running->Label1();
  EXPECT_EQ(label.Caption(), running->Caption());
  EXPECT_EQ(label.Font()->Color(), clRed);
  EXPECT_EQ(label.Font()->Name(), Gb("宋体"));
  EXPECT_EQ(label.Font()->Height(), -13);
  EXPECT_EQ(label.Font()->Charset(), GB2312_CHARSET);
  TAnimate& animate = *running->Animate1();
  EXPECT_EQ(animate.CommonAVI(), TCommonAVI::aviFindFile);
  EXPECT_EQ(animate.StopFrame(), 8);
  EXPECT_EQ(animate.Width(), 16);
  // The animation stays off until SetAnimateActive turns it on.
  EXPECT_FALSE(animate.Active());
  running->SetAnimateActive(true);
  EXPECT_TRUE(animate.Active());
}

TEST_F(BaseRptTest, AnUnreachableReportSiteIsToldAndNoBrowserOpens) {
  TfrmMVArpt& made = Ready();
  const std::vector<std::string> opened =
      PressWebReport(made, "http://127.0.0.1:1");  // nobody listens

  ASSERT_EQ(made.moduleRuns.size(), 1U) << made.MessageTexts();
  const std::string& run = made.moduleRuns[0];
  // The request number is the text before the first '|'.
  const std::string requestNo = run.substr(0, run.find('|'));
  // rfind(..., 0) == 0 checks for a prefix: request, program, the first eight characters of the
  // request plus "0001", and count 1.
  EXPECT_EQ(run.rfind(requestNo + "|MVAR52|" + requestNo.substr(0, 8) + "0001|1|", 0), 0U) << run;
  // The module runs with job kind "CR", while the form's JobKind reads "R" afterwards.
  EXPECT_TRUE(run.ends_with("|CR|")) << run;
  EXPECT_EQ(made.JobKind, "R");
  EXPECT_TRUE(made.btnWebDesign()->Enabled());
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1U);
  // The box begins with the unreachable-site message and a carriage return; the detail after it is
  // not fixed.
  EXPECT_EQ(boxes[0].rfind(Box(mtError, Gb("web报表网址配置不正确或无法访问！") + "\r"), 0), 0U)
      << boxes[0];
  EXPECT_TRUE(opened.empty());
}

TEST_F(BaseRptTest, AReachedViewerPageIsHandedToTheShell) {
  // Serves pages from drive C and records each path it is asked for.
  test::WebFolder site(machine.driveC().path());
  TfrmMVArpt& made = Ready();
  const std::vector<std::string> opened = PressWebReport(made, site.Address());

  EXPECT_TRUE(Boxes().empty()) << made.MessageTexts();
  // The viewer page is fetched once before the shell is asked to open it.
  EXPECT_EQ(site.Asked(), std::vector<std::string>{"/Server/ReportView.aspx"});
  ASSERT_EQ(opened.size(), 1U);
  // The address starts with the viewer page, then the user, company and database from InitForm,
  // the culture and the program as ReportID.
  EXPECT_EQ(opened[0].rfind("open:" + site.Address() + "/Server/ReportView.aspx?UserID=tester&" +
                                "CompanyID=C01&DbName=DB01&Culture=zh-CHS&ReportID=MVAR52&",
                            0),
            0U)
      << opened[0];
}

TEST_F(BaseRptTest, TheWebReportsModuleAndAddressCarryTheSameReportExtension) {
  test::WebFolder site(machine.driveC().path());
  TfrmMVArpt& made = Ready();
  made.ReportExtension = "X1";
  const std::vector<std::string> opened = PressWebReport(made, site.Address());

  ASSERT_EQ(made.moduleRuns.size(), 1U) << made.MessageTexts();
  const std::string& run = made.moduleRuns[0];
  const std::string requestNo = run.substr(0, run.find('|'));
  EXPECT_TRUE(run.ends_with("|CR|X1")) << run;
  ASSERT_EQ(opened.size(), 1U);
  // MainTable joins the program, the request number, its first eight characters plus "0001", and
  // the extension. The extension also appears as ExtName and as the module's extra argument.
  EXPECT_NE(opened[0].find("&ExtName=X1&MainTable=MVAR52" + requestNo + requestNo.substr(0, 8) +
                           "0001X1&"),
            std::string::npos)
      << opened[0];
}

}  // namespace
}  // namespace ox
