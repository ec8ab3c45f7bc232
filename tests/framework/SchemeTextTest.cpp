// The value text of condition schemes on a small job form (a date, a date range and a
// year-month): the control list, a line per kind of control, the relative dates the
// save dialog asks for, and applying texts that are short, damaged or name controls
// the form no longer has.
#include <gtest/gtest.h>

#include <string>

#include "controls/SelectPnl.h"
#include "framework/GeneConditionCF.h"
#include "outside/appserver/ReportCounter.h"
#include "outside/appserver/ServerStore.h"
#include "platform/CodePage.h"
#include "tests/framework/OptForm.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Forms.h"
#include "ui/GroupBox.h"

namespace ox::test {
namespace {

// A relative-date row: changes, count, unit (0 weeks, 1 months), mode (0 plus or minus,
// 1 first day, 2 last day), days.
std::string Row(const char* changes, int count, int unit, int mode, int days) {
  return std::string(changes) + "\x03" + std::to_string(count) + "\x03" + std::to_string(unit) +
         "\x03" + std::to_string(mode) + "\x03" + std::to_string(days);
}
std::string Single(const std::string& control, const std::string& row) {
  return "1\x03" + control + "\x03" + row +
         "\x03"
         "D";
}
std::string Range(const std::string& control, const std::string& begin, const std::string& final) {
  return "0\x03" + control + "\x03" + begin + "\x03" + final +
         "\x03"
         "D";
}

// A job form without conditions of its own.
class TfrmMVAbare : public TfrmBaseOpt {
 public:
  OX_CLASS_INFO()
  using TfrmBaseOpt::TfrmBaseOpt;

 protected:
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseOpt::ResourceTexts(texts);
    texts.push_back("inherited frmMVAbare: TfrmMVAbare\nend\n");
  }
};

const ClassInfo& TfrmMVAbare::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmMVAbare>("TfrmMVAbare", &TfrmBaseOpt::StaticClassInfo()).build();
  return info;
}

class SchemeTextTest : public OptFormTest {
 protected:
  ~SchemeTextTest() override { Application().SetModalDriver(nullptr); }
};

TEST_F(SchemeTextTest, TheConditionPagesGiveOneEntryPerControlAndOneLinePerEntry) {
  TfrmMVAopt& made = Make();
  made.BuildSchemeControlList();
  EXPECT_EQ(made.SchemeControls, "edDay.text;spDates.style;edMonth.text;");
  // Without relative-date entries the dates are not saved; the year-month is normalised.
  EXPECT_EQ(made.SchemeValueText(made.SchemeControls), "\r\nsp_Range\x03\r\n202404\r\n");
  // Names the form does not have give empty lines; a combo box without the property its
  // item index; other properties by their type.
  Part<TComboBox>("cboDay1").SetItemIndex(1);
  Part<TCheckBox>("edChangeDate").SetChecked(true);
  EXPECT_EQ(made.SchemeValueText("edGone.text;.text;cboDay1.nothing;cboDay1.itemindex;"
                                 "edChangeDate.checked;edChangeDate.alignment;noPoint;"),
            "\r\n\r\n1\r\n1\r\nTrue\r\ntaRightJustify\r\n\r\n");
}

TEST_F(SchemeTextTest, TheSchemePaneShowsOnlyWhenThereIsSomethingToSave) {
  TfrmMVAopt& conditions = Make();
  conditions.ApplyPower(Variant());
  EXPECT_TRUE(conditions.pnlCondition()->Visible());
  EXPECT_FALSE(conditions.SaveScheme(conditions.SchemeControls, "s", false));  // no server
  conditions.Free();

  TfrmMVAbare& bare = Make<TfrmMVAbare>();
  bare.ApplyPower(Variant());
  EXPECT_EQ(bare.SchemeControls, "");
  EXPECT_FALSE(bare.pnlCondition()->Visible());
}

TEST_F(SchemeTextTest, DatesAreSavedShiftedByTheirRelativeDateEntry) {
  TfrmMVAopt& made = Make();
  const struct Case {
    const char* typed;
    std::string row;
    const char* saved;
  } cases[] = {
      {"2024/05/15", Row("Y", 1, 1, 1, 0), "20240601"},   // next month's first day
      {"2024/02/15", Row("Y", 0, 1, 2, 0), "20240229"},   // this month's last day
      {"2024/01/31", Row("Y", 1, 1, 0, 0), "20240229"},   // a month on, the day lowered
      {"2024/05/15", Row("Y", 1, 0, 1, 0), "20240519"},   // next week's Sunday
      {"2024/05/15", Row("Y", -1, 0, 2, 0), "20240511"},  // last week's Saturday
      {"2024/05/15", Row("Y", 0, 0, 0, -3), "20240512"},  // three days back
      {"2024/05/15", Row("Y", 0, 0, 0, 0), "20240515"},   // checked, nothing to shift
      {"2024/05/15", Row("N", 1, 1, 1, 0), "20240515"},   // not checked
      {"", Row("Y", 1, 1, 1, 0), ""},                     // nothing typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Text("edDay", c.typed);
    made.RelativeDateList.Clear();
    made.RelativeDateList.Add(Single("edDay", c.row));
    EXPECT_EQ(made.SchemeValueText("edDay.text;"), std::string(c.saved) + "\r\n");
  }
  // A range shifts each end by its own row; an end left blank stays blank.
  made.RelativeDateList.Clear();
  made.RelativeDateList.Add(Range("spDates", Row("Y", -1, 0, 2, 0), Row("Y", 1, 1, 1, 0)));
  Text("edDay", "2024/05/15");
  auto& dates = Part<TSelectPanel>("spDates");
  dates.edBegin()->SetText("2024/05/15");
  dates.edFinal()->SetText("");
  EXPECT_EQ(made.SchemeValueText("spDates.style;"),
            "sp_Range\x03"
            "20240511\x03\r\n");
}

TEST_F(SchemeTextTest, PanelsSaveTheirModeAndRowsAndComeBackFromThem) {
  TfrmMVAopt& made = Make();
  auto& dates = Part<TSelectPanel>("spDates");
  dates.SetStyle(TSelectStyle::sp_UserChoice);
  dates.SetUserChoice(false);
  EXPECT_EQ(made.SchemeValueText("spDates.style;"),
            "sp_UserChoice\x03"
            "False\x03\r\n");
  dates.AddItem({"A", "B"});
  dates.AddItem({"C"});
  const std::string rows =
      "sp_UserChoice\x03"
      "False\x03"
      "A\x01"
      "B\x04"
      "C\x01\x04\r\n";
  EXPECT_EQ(made.SchemeValueText("spDates.style;"), rows);

  dates.Clear();
  ASSERT_TRUE(made.ApplySchemeText("spDates.style;", rows));
  ASSERT_EQ(dates.Items()->Count(), 2);
  EXPECT_EQ((*dates.Items())[1]->Caption(), "C");
  EXPECT_EQ((*dates.Items())[1]->SubItems()->Strings(0), "");

  // A discrete text with no rows clears them; the style itself never changes.
  ASSERT_TRUE(made.ApplySchemeText("spDates.style;", "sp_Discrete\x03\r\n"));
  EXPECT_EQ(dates.Items()->Count(), 0);
  EXPECT_EQ(dates.Style(), TSelectStyle::sp_UserChoice);
  ASSERT_TRUE(made.ApplySchemeText("spDates.style;", "sp_UserChoice\x03True\x03x\x03y\r\n"));
  EXPECT_TRUE(dates.UserChoice());
  EXPECT_EQ(dates.edFinal()->Text(), "y");
}

TEST_F(SchemeTextTest, DatesComeBackInTheCompanysLayout) {
  TfrmMVAopt& made = Make();
  UseLayout("3", "-");
  ASSERT_TRUE(made.ApplySchemeText("edDay.text;spDates.style;edMonth.text;",
                                   "20240601\r\nsp_Range\x03"
                                   "20240401\x03junk\r\n202312\r\n"));
  EXPECT_EQ(Text("edDay"), "01-06-2024");
  EXPECT_EQ(Part<TSelectPanel>("spDates").edBegin()->Text(), "01-04-2024");
  EXPECT_EQ(Part<TSelectPanel>("spDates").edFinal()->Text(), "  -  -    ");
  EXPECT_EQ(Text("edMonth"), "12-2023");
}

TEST_F(SchemeTextTest, ApplyingSkipsWhatIsGoneAndStopsAtTheFirstBadValue) {
  TfrmMVAopt& made = Make();
  auto& unit = Part<TComboBox>("cboDay1");
  // A control the form no longer has is skipped; later lines still reach theirs.
  ASSERT_TRUE(made.ApplySchemeText("edGone.text;cboDay1.itemindex;", "x\r\n1\r\n"));
  EXPECT_EQ(unit.ItemIndex(), 1);
  // Fewer lines than entries: a text becomes empty, an integer fails.
  Text("edMonth", "2024/04");
  EXPECT_FALSE(made.ApplySchemeText("edChangeDate.caption;cboDay1.itemindex;", ""));
  EXPECT_EQ(Part<TCheckBox>("edChangeDate").Caption(), "");
  // What was applied before the failing entry stays.
  EXPECT_FALSE(made.ApplySchemeText("cboDay1.itemindex;edChangeDate.checked;cboDay2.itemindex;",
                                    "0\r\nTrue\r\nnine\r\n"));
  EXPECT_EQ(unit.ItemIndex(), 0);
  EXPECT_TRUE(Part<TCheckBox>("edChangeDate").Checked());
  for (const char* damaged : {"sp_UserChoice\x03maybe\x03", "\xff\xfe\x03\x04\x01", "True"}) {
    SCOPED_TRACE(damaged);
    made.ApplySchemeText("spDates.style;edChangeDate.checked;cboDay1.itemindex;",
                         std::string(damaged) + "\r\n" + damaged);
  }
}

// The value of a text holding the format's own separators is saved with blanks in their
// place, so the lines and fields after it stay where they are.
TEST_F(SchemeTextTest, SeparatorsInsideValuesBecomeBlanks) {
  TfrmMVAopt& made = Make();
  Part<TCheckBox>("edChangeDate")
      .SetCaption(
          "a\r\nb\x03"
          "c");
  auto& dates = Part<TSelectPanel>("spDates");
  dates.SetStyle(TSelectStyle::sp_Discrete);
  dates.AddItem(
      {"r\x04"
       "1",
       "x\x01y\r\n"});
  Part<TComboBox>("cboDay1").SetItemIndex(0);
  const std::string text =
      made.SchemeValueText("edChangeDate.caption;spDates.style;cboDay1.itemindex;");
  EXPECT_EQ(text,
            "a  b\x03"
            "c\r\nsp_Discrete\x03r 1\x01x y  \x04\r\n0\r\n");
  Part<TComboBox>("cboDay1").SetItemIndex(1);
  ASSERT_TRUE(made.ApplySchemeText("edChangeDate.caption;spDates.style;cboDay1.itemindex;", text));
  EXPECT_EQ(Part<TComboBox>("cboDay1").ItemIndex(), 0);
  ASSERT_EQ(dates.Items()->Count(), 1);
  EXPECT_EQ((*dates.Items())[0]->Caption(), "r 1");
}

TEST_F(SchemeTextTest, TheSaveDialogOffersTheReportsDatesAndFillsTheirEntries) {
  TfrmMVAopt& made = Make();
  Application().SetModalDriver([](TCustomForm& modal) {
    auto& dialog = dynamic_cast<TfrmGeneCondition&>(modal);
    EXPECT_TRUE(dialog.gbDateFields()->Enabled());
    TComboBox& conditions = *dialog.cbodatecondition();
    EXPECT_EQ(conditions.Items()->Count(), 2);
    EXPECT_EQ(conditions.Items()->Strings(0), Gb("结账日期"));
    EXPECT_EQ(conditions.Items()->Strings(1), Gb("单据日期"));
    conditions.SetItemIndex(1);
    conditions.OnClick(&conditions);
    EXPECT_TRUE(dialog.pnSp()->Visible());
    auto& begin = dynamic_cast<TCheckBox&>(*dialog.FindComponent("spDate_B"));
    begin.SetFocus();
    begin.SetChecked(true);
    dynamic_cast<TWinControl&>(*dialog.FindComponent("seSetDay_B1")).SetText("-1");
    dynamic_cast<TComboBox&>(*dialog.FindComponent("cboSetDay_B2")).SetItemIndex(2);
    auto& mode = dynamic_cast<TComboBox&>(*dialog.FindComponent("cboSetDay_B2"));
    mode.OnClick(&mode);
    EXPECT_FALSE(dynamic_cast<TWinControl&>(*dialog.FindComponent("seSetDay_B2")).Enabled());
    dialog.btnOk()->Click();  // no name: refused
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    dialog.edConName()->SetText(Gb("月末"));
    dialog.btnOk()->Click();
    return true;
  });
  const Variant answer = ShowSchemeSaveDialog(made, made.DateFieldNames, 4);
  EXPECT_EQ(answer[0].asString(), Gb("月末"));
  EXPECT_EQ(answer[1].asString(), made.DateFieldNames);
  EXPECT_FALSE(answer[2].asBoolean());
  ASSERT_EQ(made.RelativeDateList.Count(), 2);
  EXPECT_EQ(made.RelativeDateList.Strings(0), Single("edDay", Row("N", 0, 0, 0, 0)));
  EXPECT_EQ(made.RelativeDateList.Strings(1),
            Range("spDates", Row("Y", -1, 0, 2, 0), Row("N", 0, 0, 0, 0)));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Gb("方案名不可空白!") + "      "});

  // Cancelled: three empty texts.
  Application().SetModalDriver([](TCustomForm& modal) {
    modal.SetModalResult(mrCancel);
    return true;
  });
  const Variant cancelled = ShowSchemeSaveDialog(made, made.DateFieldNames, 4);
  EXPECT_EQ(cancelled[0].asString(), "");
  EXPECT_EQ(cancelled[2].asString(), "");
}

// Saved through the scheme pane: the dialog's relative dates decide what the server
// keeps, dated today.
TEST_F(SchemeTextTest, TheSavedSchemeHoldsTheShiftedDatesOnTheServer) {
  const std::filesystem::path database = machine.driveC().path() / "schemes.db";
  appserver::RegisterReportCounterClass(database);
  machine.SetClock(EncodeDate(2024, 5, 20));
  TfrmMVAopt& made = Make();
  // Connected as to a server in this process.
  made.AppServer = CreateOleObject(std::string(appserver::kReportCounterProgId));
  made.MainMidas()->SetAppServer(made.AppServer);
  made.BuildSchemeControlList();
  Text("edDay", "2024/05/15");
  Part<TSelectPanel>("spDates").edBegin()->SetText("2024/05/15");
  Application().SetModalDriver([](TCustomForm& modal) {
    auto& dialog = dynamic_cast<TfrmGeneCondition&>(modal);
    const auto part = [&dialog](const char* name) -> TWinControl& {
      return dynamic_cast<TWinControl&>(*dialog.FindComponent(name));
    };
    auto& changes = dynamic_cast<TCheckBox&>(part("edSetDate"));
    changes.SetFocus();
    changes.SetChecked(true);
    part("seSetDay1").SetText("1");
    dynamic_cast<TComboBox&>(part("cboSetDay1")).SetItemIndex(1);
    auto& mode = dynamic_cast<TComboBox&>(part("cboSetDay2"));
    mode.SetItemIndex(1);
    mode.OnClick(&mode);
    dialog.edConName()->SetText("next");
    dialog.btnOk()->Click();
    return true;
  });
  made.btnInsert()->Click();
  const std::vector<appserver::SchemeRow> rows =
      appserver::ServerStore(database).Schemes("tester", "MVAR52");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].controls, "edDay.text;spDates.style;edMonth.text;");
  EXPECT_EQ(rows[0].values,
            "20240601\r\nsp_Range\x03"
            "20240515\x03"
            "20240430\r\n202404\r\n");
  EXPECT_EQ(rows[0].createDate, "20240520");
  ASSERT_EQ(made.lstCondition()->Items()->Count(), 1);
  EXPECT_EQ(made.lstCondition()->Items()->Item(0)->SubItems()->Strings(0), "2024/05/20");
  UnregisterOleClass(appserver::kReportCounterProgId);
}

}  // namespace
}  // namespace ox::test
