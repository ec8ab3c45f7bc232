// The option form's job arrays on a small report form with three conditions of its own
// (an edit, a selection panel, a check box) before the print date: the job's shape and
// entries, the checks that stop an incomplete job, the print date, the panel values and
// the texts handed to the server in the database's code page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "tests/framework/FormHost.h"
#include "tests/support/TestMachine.h"
#include "ui/CheckBox.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"

namespace ox {
namespace {

using test::Box;
using test::Boxes;

constexpr std::string_view kJobsResource = R"(inherited frmMVAjobs: TfrmJobs
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object lblName: TLabel
        Left = 8
        Top = 12
        Caption = 'Name'
      end
      object edName: TEdit
        Left = 60
        Top = 8
        TabOrder = 0
      end
      object spWork: TSelectPanel
        Left = 8
        Top = 40
        Caption = 'Work orders'
        TabOrder = 1
      end
      object chkAll: TCheckBox
        Left = 8
        Top = 120
        Caption = 'All'
        TabOrder = 2
      end
    end
  end
end
)";

// A report form's share of the job, with the slips a report form can make: an entry
// left out, an array of another size.
class TfrmJobs : public TfrmBaseGene {
 public:
  OX_CLASS_INFO()
  using TfrmBaseGene::TfrmBaseGene;

  void InitProgram() override {
    TfrmBaseGene::InitProgram();
    AddEntries(3);
  }
  bool GetParamDescriptions(Variant& descs, int offset) override {
    if (!TfrmBaseGene::GetParamDescriptions(descs, offset)) return false;
    Put(descs, 1, VarArrayOf({Find<TControl>("lblName")->Caption(), "edName"}), forgottenDesc);
    Put(descs, 2, VarArrayOf({Find<TControl>("spWork")->Caption(), "spWork"}), forgottenDesc);
    Put(descs, 3, VarArrayOf({Find<TControl>("chkAll")->Caption(), "chkAll"}), forgottenDesc);
    if (descsHigh >= 0) VarArrayRedim(descs, descsHigh);
    return true;
  }
  bool GetParamValues(Variant& values, int offset) override {
    if (!TfrmBaseGene::GetParamValues(values, offset)) return false;
    Put(values, 1, Find<TControl>("edName")->Text(), forgottenValue);
    if (forgottenValue != 2) GetPanelValue(*Find<TSelectPanel>("spWork"), values, 2);
    Put(values, 3, Find<TCheckBox>("chkAll")->Checked() ? "Y" : "N", forgottenValue);
    if (valuesHigh >= 0) VarArrayRedim(values, valuesHigh);
    return true;
  }

  template <typename T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  int forgottenDesc = 0;   // the description entry left out
  int forgottenValue = 0;  // the value entry left out
  int descsHigh = -1;      // the description array redimensioned to this bound
  int valuesHigh = -1;     // the value array redimensioned to this bound

 protected:
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseGene::ResourceTexts(texts);
    texts.push_back(kJobsResource);
  }

 private:
  static void Put(Variant& array, int index, const Variant& value, int forgotten) {
    if (index != forgotten) array[index] = value;
  }
};

const ClassInfo& TfrmJobs::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmJobs>("TfrmJobs", &TfrmBaseGene::StaticClassInfo()).build();
  return info;
}

// A variant as text: arrays as [low..high: elements], texts quoted with control
// characters as #code, dates as date(yyyy/mm/dd hh:nn:ss).
std::string Dump(const Variant& v) {
  if (v.isEmpty()) return "Empty";
  if (v.isNull()) return "Null";
  if (v.isArray()) {
    const int low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    std::string text = "[" + std::to_string(low) + ".." + std::to_string(high) + ":";
    for (int i = low; i <= high; ++i)
      text += (i == low ? " " : ", ") + Dump(v[i]);
    return text + "]";
  }
  if (v.type() == varDate) return "date(" + FormatDateTime("yyyy/mm/dd hh:nn:ss", v.asDate()) + ")";
  if (!v.isText()) return v.asString();
  std::string text = "\"";
  for (char c : v.asString())
    text += static_cast<unsigned char>(c) < 32 ? "#" + std::to_string(c) : std::string(1, c);
  return text + "\"";
}

class JobParamsTest : public ::testing::Test {
 protected:
  JobParamsTest() { HeadlessMessages().Reset(); }
  ~JobParamsTest() override {
    if (form != nullptr) form->Free();
    HeadlessMessages().Reset();
  }

  // A report form of program "MVAR52" for company C01 with the settings read, its
  // program initialised; the name "abc", the work orders A to Z, everything and the
  // print date 2024/05/01.
  TfrmJobs& Make() {
    form = CreateForm<TfrmJobs>(nullptr);
    host->messages = {{"W000002", "%s|%s|%s"}, {"W000003", "%s|%s|%s"}, {"I000003", "[%s]"}};
    form->HostObject = Variant(DispatchPtr(host));
    form->Counter = OleCall(form->HostObject, "Com_Counter", {});
    std::string allSettings;
    form->GetSystemSetting("", allSettings);
    form->UserID = "tester";
    form->CompanyID = "C01";
    form->DbName = "DB01";
    form->SetModulePath("C:\\Prog\\MVAR52C.so");
    form->InitProgram();
    form->Find<TControl>("edName")->SetText("abc");
    auto* panel = form->Find<TSelectPanel>("spWork");
    panel->edBegin()->SetText("A");
    panel->edFinal()->SetText("Z");
    form->Find<TCheckBox>("chkAll")->SetChecked(true);
    form->edPrintDate()->SetText("2024/05/01");
    return *form;
  }

  test::TestMachine machine{936};
  std::shared_ptr<test::Settings> settings = std::make_shared<test::Settings>();
  std::shared_ptr<test::Host> host = std::make_shared<test::Host>(settings);
  TfrmJobs* form = nullptr;
};

// ---- the job ---------------------------------------------------------------------------

TEST_F(JobParamsTest, TheJobCarriesTheHeaderAndEveryEntryInItsPlace) {
  Machine().shortDateFormat = "dd.mm.yyyy";
  TfrmJobs& made = Make();
  made.JobKind = "r";
  ASSERT_EQ(made.EntryCount, 4);
  ASSERT_TRUE(made.BuildJobParams());
  EXPECT_EQ(Dump(made.JobParams),
            "[0..2: "
            "[1..9: \"MVAR52\", 9, 4, \"C01\", \"tester\", \"DB01\", date(2024/03/05 10:20:30), "
            "\"MVAR52S.Class1\", \"R\"], "
            "[1..4: [0..1: \"Name\", \"edName\"], [0..1: \"Work orders\", \"spWork\"], "
            "[0..1: \"All\", \"chkAll\"], [0..1: \"" +
                Gb("制表日期") +
                "\", \"edPrintDate\"]], "
                "[1..4: \"abc\", [0..2: \"#4\", \"A\", \"Z\"], \"Y\", \"20240501\"]]");
  EXPECT_DOUBLE_EQ(made.JobParams[0][7].asDate(), Now());
  EXPECT_TRUE(made.RunLocallyFlag);
  EXPECT_TRUE(Boxes().empty());
  // The moment is a value, not a text: the process's date format stays as it was.
  EXPECT_EQ(Machine().shortDateFormat, "dd.mm.yyyy");
}

TEST_F(JobParamsTest, AnIncompleteJobIsSaidAndNotKept) {
  const std::string option = Gb("选择条件文字"), info = Gb("选择条件信息");
  const std::string environment = Gb("环境设置");
  const struct Case {
    const char* slip;
    int forgottenDesc, forgottenValue, descsHigh, valuesHigh;
    unsigned headerCount;
    std::string box;
  } cases[] = {
      {"description left out", 2, 0, -1, -1, 9, Box(mtWarning, option + "|4|2")},
      {"value left out", 0, 3, -1, -1, 9, Box(mtWarning, info + "|4|3")},
      {"descriptions longer", 0, 0, 5, -1, 9, Box(mtWarning, option + "|4|5")},
      {"values shorter", 0, 0, -1, 3, 9, Box(mtWarning, info + "|4|3")},
      {"header entry nobody fills", 0, 0, -1, -1, 10, Box(mtWarning, environment + "|10|10")},
      {"no header", 0, 0, -1, -1, 0, Box(mtInformation, "[]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slip);
    TfrmJobs& made = Make();
    made.forgottenDesc = c.forgottenDesc;
    made.forgottenValue = c.forgottenValue;
    made.descsHigh = c.descsHigh;
    made.valuesHigh = c.valuesHigh;
    made.HeaderCount = c.headerCount;
    EXPECT_FALSE(made.BuildJobParams());
    EXPECT_TRUE(made.JobParams.isEmpty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    made.Free();
    form = nullptr;
    HeadlessMessages().ClearRecords();
  }
}

// A framework class between the form and the print date owns the entries after the
// form's own: left unfilled, the job stops there, the print date being last.
TEST_F(JobParamsTest, ThePrintDateIsLastWhateverTheFrameworkAddsBeforeIt) {
  TfrmJobs& made = Make();
  made.BaseEntryCount = 2;
  made.EntryCount = 5;
  EXPECT_FALSE(made.BuildJobParams());
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtWarning, Gb("选择条件文字") + "|5|4")});
}

TEST_F(JobParamsTest, NoEntriesStopTheJobUnlessTheHostConfirmsIt) {
  TfrmJobs& made = Make();
  made.EntryCount = 0;
  EXPECT_FALSE(made.BuildJobParams());
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(mtInformation, "[]")});
  EXPECT_EQ(made.MessageCodes(), "");

  // Confirmed by the host, the job is built and fails at the print date's place.
  HeadlessMessages().ClearRecords();
  made.AutoConfirm = true;
  EXPECT_FALSE(made.BuildJobParams());
  EXPECT_EQ(made.MessageCodes(), "E;000030;msg I000011; ");
  EXPECT_TRUE(made.JobParams.isEmpty());
}

TEST_F(JobParamsTest, AnEntryThatCannotBeWrittenIsSaidAsE000030) {
  TfrmJobs& made = Make();
  Variant tooShort = VarArrayCreate({1, 2});
  EXPECT_FALSE(made.TfrmBaseGene::GetParamDescriptions(tooShort, 3));
  EXPECT_FALSE(made.TfrmBaseGene::GetParamValues(tooShort, 3));
  EXPECT_EQ(made.MessageCodes(), "E;000030;msg I000011; E;000030; ");
  EXPECT_EQ(Boxes(), std::vector<std::string>(2, Box(mtError, "msg E000030")));
}

// ---- the entries -----------------------------------------------------------------------

TEST_F(JobParamsTest, ThePrintDateTravelsAsYYYYMMDDOrEmptyUntilFullyTyped) {
  const struct Case {
    std::string format, separator, typed, value;
  } cases[] = {
      {"1", "/", "2024/05/01", "20240501"}, {"1", "/", " 2024/5/1 ", "20240501"},
      {"2", "-", "05-01-2024", "20240501"}, {"1", "/", "", ""},
      {"1", "/", "    /  /  ", ""},         {"1", "/", "2024/05/  ", ""},
      {"2", "-", "  -01-2024", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settings->values = {{"Sys001", c.format}, {"Sys002", c.separator}};
    TfrmJobs& made = Make();
    made.edPrintDate()->SetText(c.typed);
    // An empty date is a value all the same: the job goes.
    ASSERT_TRUE(made.BuildJobParams());
    EXPECT_EQ(Dump(made.JobParams[2][4]), "\"" + c.value + "\"");
    made.Free();
    form = nullptr;
  }
}

TEST_F(JobParamsTest, APanelGivesItsRangeOrItsRows) {
  TfrmJobs& made = Make();
  TSelectPanel& panel = *made.Find<TSelectPanel>("spWork");
  Variant value;
  made.GetPanelValue(panel, value, -1);
  EXPECT_EQ(Dump(value), "[0..2: \"#4\", \"A\", \"Z\"]");

  panel.SetStyle(TSelectStyle::sp_Discrete);
  made.GetPanelValue(panel, value, -1);
  EXPECT_EQ(Dump(value), "[0..0: \"#5\"]");

  panel.AddItem({"WO1", "first"});
  panel.AddItem({"WO2"});
  Variant values = VarArrayCreate({1, 3});
  made.GetPanelValue(panel, values, 2);
  EXPECT_EQ(Dump(values),
            "[1..3: Empty, [0..2: \"#5\", [0..1: \"WO1\", \"first\"], [0..1: \"WO2\", \"\"]], "
            "Empty]");
}

TEST_F(JobParamsTest, EntriesCountTheFrameworksShareOnce) {
  TfrmJobs& made = Make();
  made.BaseEntryCount = 4;
  made.EntryCount = 1;
  const struct Step { int added, count; } steps[] = {{0, 4}, {4, 8}, {4, 4}};
  for (const Step& step : steps) {
    made.AddEntries(step.added);
    EXPECT_EQ(made.EntryCount, step.count);
  }
}

// The server keeps texts in the database's code page: what the interface shows and
// what is typed in its code page is recovered into it.
TEST_F(JobParamsTest, DescriptionsAndValuesReachTheServerInTheDatabasesCodePage) {
  const std::string gbLabel = Gb("制表日期"), big5Label = Utf8ToAnsi("制表日期", 950);
  const std::string gbName = Gb("报表"), big5Name = Utf8ToAnsi("報表", 950);
  const struct Case {
    const char* installation;
    int acp;
    std::string ini, typed, label, name;
  } cases[] = {
      {"Big5 interface, GB database", 936, "UICodePage=950\r\nDBCodePage=936\r\n", big5Name,
       gbLabel, gbName},
      {"GB interface, Big5 database", 950, "UICodePage=936\r\nDBCodePage=950\r\n", gbName,
       big5Label, big5Name},
      {"GB throughout", 936, "UICodePage=936\r\nDBCodePage=936\r\n", gbName, gbLabel, gbName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installation);
    Machine().ansiCodePage = c.acp;
    machine.InstallClient("[CodePage]\r\n" + c.ini);
    TfrmJobs& made = Make();
    made.ConvertTexts();
    made.Find<TControl>("edName")->SetText(c.typed);
    ASSERT_TRUE(made.BuildJobParams());
    EXPECT_EQ(made.JobParams[1][4][0].asString(), c.label);
    EXPECT_EQ(made.JobParams[2][1].asString(), c.name);
    EXPECT_EQ(made.JobParams[2][4].asString(), "20240501");
    made.Free();
    form = nullptr;
  }
}

}  // namespace
}  // namespace ox
