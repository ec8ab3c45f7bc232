// The report option form on a small report form with one condition of its own, against
// the reference server made in this process (or over TCP, for a server elsewhere): the
// output choices and their header entry, the date types, the footnote and sign-off
// blocks with their lookups and checks, the buttons' enabling, the host's commands and
// the controls condition schemes save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/BtChkBox.h"
#include "framework/BaseRpt.h"
#include "net/SocketTransport.h"
#include "platform/CodePage.h"
#include "platform/Machine.h"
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
  OX_CLASS_INFO()
  using TfrmBaseRpt::TfrmBaseRpt;

  void InitProgram() override {
    TfrmBaseRpt::InitProgram();
    AddEntries(1);
  }
  bool GetParamDescriptions(Variant& descs, int offset) override {
    if (!TfrmBaseRpt::GetParamDescriptions(descs, offset)) return false;
    descs[1] = VarArrayOf({"Code", "edCode"});
    return true;
  }
  bool GetParamValues(Variant& values, int offset) override {
    if (!TfrmBaseRpt::GetParamValues(values, offset)) return false;
    values[1] = "X";
    return true;
  }
  template <typename T = TEdit>
  T& Edit(std::string_view name) const {
    auto* found = dynamic_cast<T*>(FindComponent(name));
    if (found == nullptr) throw EComponentError("No " + std::string(name));
    return *found;
  }
  void Clicked(TObject* sender) { clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
  // With recordModule the module is not run; its request, report and job kind are kept.
  bool RunServerModule(const std::string& requestNo, const std::string& programCode,
                       const std::string& reportID, int count, const Variant& values,
                       const std::string& dbName, const std::string& jobKind,
                       const std::string& serverProgID, const std::string& userID,
                       const std::string& companyID, const std::string& extra) override {
    if (!recordModule)
      return TfrmBaseRpt::RunServerModule(requestNo, programCode, reportID, count, values, dbName,
                                          jobKind, serverProgID, userID, companyID, extra);
    moduleRuns.push_back(requestNo + ";" + reportID + ";" + jobKind);
    return true;
  }

  std::vector<std::string> clicks;
  bool recordModule = false;
  std::vector<std::string> moduleRuns;

 protected:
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

const ClassInfo& TfrmMVArpt::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmMVArpt>("TfrmMVArpt", &TfrmBaseRpt::StaticClassInfo()).build();
  return info;
}

class BaseRptTest : public ::testing::Test {
 protected:
  BaseRptTest() {
    HeadlessMessages().Reset();
    appserver::RegisterReportCounterClass(server.database());
    Configure("127.0.0.1", 1);  // the server object of this process
    host->validator = validator;
    host->lookupWindow = lookupWindow;
    host->messages = {{"W000004", "unknown %s"},
                      {"R100235", "footnote"},
                      {"R100236", "sign-off"},
                      {"I000005", "nothing to produce%s"}};
  }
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
    auto* made = CreateForm<TfrmMVArpt>(nullptr);
    form = made;
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    made->HostObject = Variant(DispatchPtr(host));
    EXPECT_TRUE(made->InitForm(VarArrayOf({"tester", "C01", "DB01", 0, "reserved"})))
        << made->MessageTexts();
    HeadlessMessages().ClearRecords();
    validator->calls.clear();
    return *made;
  }

  // Presses the web report button with the report site at `site`, the module recorded
  // instead of run; answers what the shell was asked to open, as "<verb>:<file>".
  std::vector<std::string> PressWebReport(TfrmMVArpt& made, const std::string& site) {
    validator->rows["CMSMA;02;"] = VarArrayOf({site});
    std::vector<std::string> opened;
    Machine().shellExecute = [&opened](std::string_view verb, std::string_view file) {
      opened.push_back(std::string(verb) + ":" + std::string(file));
      return true;
    };
    made.recordModule = true;
    made.btnWebDesign()->Click();
    Machine().shellExecute = nullptr;
    return opened;
  }

  test::TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  std::shared_ptr<test::Settings> settings = std::make_shared<test::Settings>();
  std::shared_ptr<test::Host> host = std::make_shared<test::Host>(settings);
  std::shared_ptr<test::Validator> validator = std::make_shared<test::Validator>();
  std::shared_ptr<test::LookupWindow> lookupWindow = std::make_shared<test::LookupWindow>();
  ComponentRef<TfrmMVArpt> form;
};

// ---- the job -------------------------------------------------------------------------------

TEST_F(BaseRptTest, TheJobCarriesTheOutputsTheDateTypeAndBothBlocks) {
  validator->rows["CMSMT;01;MVAR52"] =
      VarArrayOf({"N1", "Y", "", "note one", "note two", "note three", "S1", "Y", "", "sign one",
                  "sign two", "sign three"});
  settings->values["Sys001"] = "2";
  TfrmMVArpt& made = Ready();
  made.chkHTML()->Click();
  made.Edit<TBitCheckBox>("chkNoteEPPrint").SetChecked(true);

  ASSERT_EQ(made.EntryCount, 5);
  ASSERT_TRUE(made.BuildJobParams()) << made.MessageTexts();
  const Variant& header = made.JobParams[0];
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
  ASSERT_EQ(made.OutputOptions, TfrmBaseRpt::kGenerateReport);
  made.chkHTML()->Click();
  made.chkView()->Click();
  EXPECT_EQ(made.OutputOptions, TfrmBaseRpt::kWebPage);
  EXPECT_TRUE(Boxes().empty());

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
    settings->values["Sys001"] = "3";
    TfrmMVArpt& made = Ready();
    TComboBox& types = *made.cboDateType();
    EXPECT_EQ(types.Items()->Count(), c.types);
    EXPECT_EQ(types.Items()->Strings(c.types - 1),
              Gb(c.types == 3 ? "公历 DDMMYYYY" : "民国年 YYYMMDD"));
    ASSERT_TRUE(made.BuildJobParams());
    EXPECT_EQ(made.JobParams[2][4][0].asInteger(), 3);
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
  for (const TControl* block : {made.grpNote(), made.grpSignIn()}) {
    EXPECT_EQ(block->Width(), 420);
    EXPECT_EQ(block->Height(), 99);
  }
}

// ---- footnote and sign-off -------------------------------------------------------------------

TEST_F(BaseRptTest, TheProgramsDefaultsFillTheBlocksAndMayLockThem) {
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
  made.F2KeyPressed(113, made.edNoteID());
  EXPECT_EQ(lookupWindow->requests, std::vector<std::string>{"CMSMS;01;1;single"});
  EXPECT_EQ(made.edNoteID()->Text(), "N2");
  EXPECT_EQ(made.Edit("edNote3").Text(), "line c");
  EXPECT_EQ(made.EnteredID, "N2");
}

TEST_F(BaseRptTest, ACodeIsCheckedWhenChangedAndAnUnknownOneIsRefused) {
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
  line.SetFocus();
  EXPECT_EQ(validator->calls, (std::vector<std::string>{"CMSMS;01;1|ZZ", "CMSMS;01;2|S7"}));

  // A code chosen from the list is known: leaving is no check.
  lookupWindow->answer = VarArrayOf({VarArrayOf({"S9", "x", "a", "b", "c"})});
  signInID.SetFocus();
  made.F2KeyPressed(113, &signInID);
  line.SetFocus();
  EXPECT_EQ(validator->calls.size(), 2u);
  EXPECT_EQ(made.Edit("edSignIn1").Text(), "a");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(BaseRptTest, AnEmptyCodeClearsTheBlockAndIsAccepted) {
  TfrmMVArpt& made = Ready();
  made.Edit("edNote1").SetText("old");
  EXPECT_TRUE(made.ValidateNoteID("", true));
  EXPECT_EQ(made.Edit("edNote1").Text(), "");
  EXPECT_TRUE(made.ValidateSignInID("nope", false));  // unknown, but no warning asked
  EXPECT_FALSE(made.ValidateSignInID("nope", true));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtWarning, "unknown sign-off")});
  EXPECT_TRUE(validator->calls.size() == 2u);
}

TEST_F(BaseRptTest, SchemesSaveTheConditionsThenBothBlocksInChildOrder) {
  TfrmMVArpt& made = Ready();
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
  const SocketTransport previous = net::InstallSocketTransport();
  const int port = server.StartDaemon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    Configure(c.local ? "127.0.0.1" : "localhost", port);
    validator->rows.erase("ADMMB;11;MVAR52");
    if (c.refused) validator->rows["ADMMB;11;MVAR52"] = VarArrayOf({"", "", "", "Y"});
    TfrmMVArpt& made = Ready();
    made.Show();
    ASSERT_EQ(made.LocalServer, c.local);
    const auto states = [&made] {
      return std::vector<bool>{made.btnQuery()->Enabled(), made.btnDesign()->Enabled(),
                               made.btnWebDesign()->Enabled()};
    };
    const std::vector<bool> idle{c.query, c.design, true};
    EXPECT_EQ(states(), idle);
    // A press toggles the schedule button, then clicks it.
    const auto press = [&made] {
      made.btnPeriod()->SetDown(!made.btnPeriod()->Down());
      made.btnPeriod()->Click();
    };
    press();
    ASSERT_TRUE(made.btnPeriod()->Down());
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
    EXPECT_EQ(made.btnWebDesign()->Visible(), std::string(setting) != "N");
    EXPECT_EQ(made.btnNote()->F2Control(), made.edNoteID());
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
    for (TButton* button : {made.btnQuery(), made.btnDesign()})
      button->OnClick = MakeMethod<&TfrmMVArpt::Clicked>(&made);
    EXPECT_TRUE(made.HostCommand(c.mode));
    EXPECT_EQ(made.clicks, c.clicks);
    ProcessMessages();
    EXPECT_EQ(form.get(), nullptr);  // closed and freed
  }
}

TEST_F(BaseRptTest, AnUnreachableReportSiteIsToldAndNoBrowserOpens) {
  TfrmMVArpt& made = Ready();
  const std::vector<std::string> opened =
      PressWebReport(made, "http://127.0.0.1:1");  // nobody listens

  ASSERT_EQ(made.moduleRuns.size(), 1U) << made.MessageTexts();
  const std::string requestNo = made.moduleRuns[0].substr(0, made.moduleRuns[0].find(';'));
  EXPECT_EQ(made.moduleRuns[0], requestNo + ";" + requestNo.substr(0, 8) + "0001;CR");
  EXPECT_EQ(made.JobKind, "R");
  EXPECT_TRUE(made.btnWebDesign()->Enabled());
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].rfind(Box(mtError, Gb("web报表网址配置不正确或无法访问！") + "\r"), 0), 0U)
      << boxes[0];
  EXPECT_TRUE(opened.empty());
}

TEST_F(BaseRptTest, AReachedViewerPageIsHandedToTheShell) {
  test::WebFolder site(machine.driveC().path());
  TfrmMVArpt& made = Ready();
  const std::vector<std::string> opened = PressWebReport(made, site.Address());

  EXPECT_TRUE(Boxes().empty()) << made.MessageTexts();
  EXPECT_EQ(site.Asked(), std::vector<std::string>{"/Server/ReportView.aspx"});
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened[0].rfind("open:" + site.Address() + "/Server/ReportView.aspx?UserID=tester&" +
                                "CompanyID=C01&DbName=DB01&Culture=zh-CHS&ReportID=MVAR52&",
                            0),
            0U)
      << opened[0];
}

}  // namespace
}  // namespace ox
