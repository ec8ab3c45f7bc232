// The option form's schedule: run modes and the required lists they declare, the
// schedule button and the period page, the cycle pattern and first run dates, the
// dynamic fields, header entries 9-12 and the periodic arrays of the job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/OxSpin.h"
#include "lib/LibStrs.h"
#include "platform/CodePage.h"
#include "tests/framework/OptForm.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"

namespace ox {
namespace {

using test::OptFormTest;

// The byte 3 separator between the fields of a dynamic field entry and between the tokens of the
// periodic arrays.
const std::string kSep(1, '\x03');

// Fields joined by #3.
std::string Entry(std::initializer_list<std::string_view> fields) {
  // The separator goes between fields, never before the first or after the last: {"1", "edDay",
  // "N"} gives 1, #3, edDay, #3, N.
  std::string entry;
  for (std::string_view field : fields)
    entry += (entry.empty() ? "" : kSep) + std::string(field);
  return entry;
}

// Shortcuts over OptFormTest for the cycle choices, a ready-made weekly job, and reads of the
// first run date and the job header.
class BaseOptTest : public OptFormTest {
 protected:
  bool Enabled(std::string_view name) const { return Part<TControl>(name).Enabled(); }
  bool Visible(std::string_view name) const { return Part<TControl>(name).Visible(); }
  // The cycle: every week on `weekday`, every month on `day`, or on the k-th weekday.
  void Weekly(int weekday) {
    // The kind goes first so the weekday combo belongs to the visible week panel; index 3 is
    // Wednesday, as the tests use it.
    Check("rdoEveryWeek");
    Part<TComboBox>("cboDayofWeek").SetItemIndex(weekday);
  }
  void MonthlyOnDay(const std::string& day) {
    // Two choices: the monthly kind, then its day-of-month variant; the day goes in as text, so
    // the field's own exit rules clip it.
    Check("rdoEveryMonth");
    Check("rdomonth_1");
    Text("meMonth_D", day);
  }
  void MonthlyOnWeekday(int which, int weekday) {
    // `which` indexes the k-th combo and `weekday` the day combo; (4, 5) is the last Friday in the
    // cycle test.
    Check("rdoEveryMonth");
    Check("rdomonth_2");
    Part<TComboBox>("cbo1Month_M2").SetItemIndex(which);
    Part<TComboBox>("cbo2Month_M2").SetItemIndex(weekday);
  }
  // A periodic job of the form: every week on Wednesday from 2024/05/02 at 08:05.
  void MakeScheduled() {
    // 2024/05/02 is a Thursday, so weekly on Wednesday puts the first run at 2024/05/08, the date
    // later tests expect.
    Make();
    Period(true);
    Weekly(3);
    Text("meStartDate", "2024/05/02");
    Text("sePeriodHour", "8");
    Text("sePeriodMin", "5");
  }
  std::string FirstRun(const std::string& start) {
    // BuildPeriodParams must run after the start is typed, because ScheduleDate reports what that
    // build worked out: yyyymmdd text, or empty for an hourly cycle.
    Text("meStartDate", start);
    form->BuildPeriodParams();
    return form->ScheduleDate();
  }
  Variant Header() {
    // Bounds 1..12 match HeaderCount, so entries 9 to 12 are addressable. The array is returned
    // even when GetJobHeader fails, so a test can still read entry 10 as 0.
    Variant header = VarArrayCreate({1, 12});
    ok = form->GetJobHeader(header, 12);
    return header;
  }
  // The result of the last GetJobHeader call; false until Header is first called.
  bool ok = false;
};

// ---- run modes, the schedule button, required lists ------------------------------------

TEST_F(BaseOptTest, RunModesAndTheScheduleButtonDeclareTheScheduleControls) {
  Make();
  EXPECT_EQ(form->HeaderCount, 12u);
  EXPECT_EQ(form->F2Flags, 4);
  EXPECT_EQ(form->DateFieldNames, "edDay,spDates,edDate,meStartDate,meEndDate,edPrintDate");
  // A fresh form runs in the queue mode, with the time panel off and the period tab hidden.
  EXPECT_TRUE(form->rdoQueue()->Checked());
  EXPECT_FALSE(form->pnlTime()->Enabled());
  EXPECT_FALSE(form->tsPeriodOption()->TabVisible());

  // Only the except-time mode asks for a moment: it turns on the time panel and adds edDate to the
  // required list, and real-time takes it away again.
  Check("rdoExceptTime");
  EXPECT_TRUE(form->pnlTime()->Enabled());
  EXPECT_EQ(form->RequiredFields, "edDay,edDate");
  Check("rdoRealTime");
  EXPECT_FALSE(form->pnlTime()->Enabled());
  EXPECT_EQ(form->RequiredFields, "edDay");

  // Pressing the schedule button grows the form to at least 538 x 424, opens the period page,
  // locks the run modes on except-time and sets both dates to the test clock's day.
  Period(true);
  EXPECT_GE(form->Width(), 538);
  EXPECT_GE(form->Height(), 424);
  EXPECT_TRUE(form->tsPeriodOption()->TabVisible());
  EXPECT_EQ(form->pgOption()->ActivePage(), form->tsPeriodOption());
  EXPECT_FALSE(form->grpGenTime()->Enabled());
  EXPECT_TRUE(form->rdoExceptTime()->Checked());
  EXPECT_EQ(form->ConditionRequired, "edDay");
  EXPECT_EQ(Text("meStartDate"), "2024/03/05");  // today
  EXPECT_EQ(Text("edDate"), "2024/03/05");
  // meDay is required because every-day is the default cycle kind.
  EXPECT_EQ(form->RequiredFields, "edDay,meDay,meStartDate,edDate");

  const struct {
    const char* choice;
    const char* required;
  } choices[] = {
      {"rdoEveryWeek", "edDay,meWeek,meStartDate,edDate"},
      {"rdoEveryMonth", "edDay,meMonth_M1,meMonth_D,meStartDate,edDate"},
      {"rdomonth_2", "edDay,meMonth_M2,meStartDate,edDate"},
      {"rbEveryHour", "edDay,edEveryHour,meStartDate,edDate"},
      {"rbCycleRang_2", "edDay,edEveryHour,meStartDate,meCycleRang_2,edDate"},
      {"rbCycleRang_3", "edDay,edEveryHour,meStartDate,meEndDate,edDate"},
      {"rbCycleRang_1", "edDay,edEveryHour,meStartDate,edDate"},
      {"rdoEveryday", "edDay,meDay,meStartDate,edDate"},
  };
  // The choices are checked in turn, so each list builds on the one before. rbCycleRang_2 keeps
  // edEveryHour from the hourly kind and adds its count field. rdomonth_2 swaps meMonth_M1 and
  // meMonth_D for meMonth_M2.
  for (const auto& c : choices) {
    SCOPED_TRACE(c.choice);
    Check(c.choice);
    EXPECT_EQ(form->RequiredFields, c.required);
  }

  // Up again: the queue, unless the person chooses again.
  Period(false);
  // Leaving the schedule undoes everything the button set, including the forced except-time mode.
  EXPECT_FALSE(form->tsPeriodOption()->TabVisible());
  EXPECT_EQ(form->pgOption()->ActivePageIndex(), 0);
  EXPECT_TRUE(form->grpGenTime()->Enabled());
  EXPECT_TRUE(form->rdoQueue()->Checked());
  EXPECT_FALSE(form->pnlTime()->Enabled());
  EXPECT_EQ(form->RequiredFields, "edDay");
}

// The period page's pieces count only while the job is periodic: an end date chosen and
// left empty, then the schedule given up, never blocks a job run at once.
TEST_F(BaseOptTest, AScheduleGivenUpRequiresNoneOfItsFields) {
  Make();
  Period(true);
  // While periodic, this range would put meEndDate on the list; the loop below shows that none of
  // the period fields survive Period(false).
  Check("rbCycleRang_3");
  Period(false);
  const struct {
    const char* mode;
    const char* required;
  } modes[] = {{"rdoRealTime", "edDay"}, {"rdoExceptTime", "edDay,edDate"}, {"rdoQueue", "edDay"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    Check(m.mode);
    EXPECT_EQ(form->RequiredFields, m.required);
  }
  Check("rdoRealTime");
  // With real-time chosen, the empty end date is not on the list, so the required check finds
  // nothing empty.
  EXPECT_FALSE(form->CheckRequiredEmpty(form->RequiredFields));
}

TEST_F(BaseOptTest, TheSystemPageMakesRoomForTheRunModesAndNotification) {
  // The plain base form, not the derived test form. From 300 x 200, showing the system page grows
  // it to 340 x 275 and puts the notify button at left 108.
  Make<TfrmBaseOpt>();
  form->SetBounds(0, 0, 300, 200);
  form->tsOption2Show(nullptr);
  EXPECT_EQ(form->Width(), 340);
  EXPECT_EQ(form->Height(), 275);
  EXPECT_EQ(form->btnNotify()->Left(), 108);
  // The button stays off until chkNotify is ticked, as the header test shows.
  EXPECT_FALSE(form->btnNotify()->Enabled());
}

TEST_F(BaseOptTest, AFailedCheckOnOkKeepsThePersonsSchedule) {
  // Show comes before FillConditions so the texts go into masks that are already active.
  Make().Show();
  FillConditions();  // typed after the date mask came on
  Period(true);
  Text("edDay", "");
  // The empty required field stops OK with a single "required" box. The pressed button, the page,
  // the locked modes and the required list all stay as the schedule left them.
  form->btnOk()->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"required"});
  EXPECT_TRUE(form->btnPeriod()->Down());
  EXPECT_TRUE(form->tsPeriodOption()->TabVisible());
  EXPECT_FALSE(form->grpGenTime()->Enabled());
  EXPECT_TRUE(form->rdoExceptTime()->Checked());
  EXPECT_EQ(form->RequiredFields, "edDay,meDay,meStartDate,edDate");
}

// ---- the period page ---------------------------------------------------------------------

TEST_F(BaseOptTest, ThePeriodPageStartsFromItsDefaultsAndListsTheDynamicFields) {
  Make();
  // The 7 typed before opening the page is replaced by 1: opening the period page puts its
  // defaults back and clears PeriodPageFresh.
  Text("meDay", "7");
  Period(true);
  EXPECT_EQ(Text("meDay"), "1");
  EXPECT_EQ(Part<TComboBox>("cboDayofWeek").ItemIndex(), 0);
  EXPECT_EQ(Part<TComboBox>("cbo1Month_M2").ItemIndex(), 0);
  EXPECT_EQ(Text("sePeriodHour"), "0");
  EXPECT_TRUE(Part<TRadioButton>("rdoEveryday").Checked());
  EXPECT_TRUE(Part<TRadioButton>("rbCycleRang_1").Checked());
  EXPECT_FALSE(form->PeriodPageFresh);

  // The form's own dates (edDate, meStartDate, meEndDate, edPrintDate) are no conditions.
  ASSERT_EQ(form->DynamicFieldList.Count(), 3);
  // Each entry is a flag, the field name, N for unchanged, four numbers and a kind letter. spDates
  // carries two such change groups, so it has 13 fields.
  EXPECT_EQ(form->DynamicFieldList.Strings(0), Entry({"1", "edDay", "N", "0", "0", "0", "0", "D"}));
  EXPECT_EQ(form->DynamicFieldList.Strings(1),
            Entry({"0", "spDates", "N", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"}));
  EXPECT_EQ(form->DynamicFieldList.Strings(2),
            Entry({"1", "edMonth", "N", "0", "1", "0", "0", "M"}));
  // The descriptions are listed in the same order as the entries, so a combo index selects an
  // entry.
  const TStrings& items = *form->cbocondition()->Items();
  EXPECT_EQ(items.Text(), Gb("结账日期\r\n单据日期\r\n选择年月\r\n"));
  EXPECT_TRUE(form->gbDynamicFields()->Enabled());
  EXPECT_TRUE(Visible("pnEdit"));
  EXPECT_FALSE(Visible("pnSp"));

  // A kind shows its panel: day, week and month at 110, 13; hours at 103, 70.
  const struct {
    const char* kind;
    const char* panel;
    int left, top;
  } kinds[] = {{"rdoEveryWeek", "pnWeek", 110, 13},
               {"rdoEveryMonth", "pnMonth", 110, 13},
               {"rbEveryHour", "pnEveryHour", 103, 70},
               {"rdoEveryday", "pnDay", 110, 13}};
  // Each kind shows only its own panel: the day, week and month panels sit at 110, 13 and the
  // hours panel at 103, 70.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    Check(k.kind);
    for (const char* panel : {"pnDay", "pnWeek", "pnMonth", "pnEveryHour"})
      EXPECT_EQ(Visible(panel), std::string(panel) == k.panel) << panel;
    EXPECT_EQ(Part<TControl>(k.panel).Left(), k.left);
    EXPECT_EQ(Part<TControl>(k.panel).Top(), k.top);
  }
}

TEST_F(BaseOptTest, AFormWithoutDateConditionsHasNoDynamicFields) {
  // The base form has no date conditions, so the list is empty and the dynamic field group stays
  // off.
  Make<TfrmBaseOpt>();
  Period(true);
  EXPECT_EQ(form->DynamicFieldList.Count(), 0);
  EXPECT_FALSE(form->gbDynamicFields()->Enabled());
}

TEST_F(BaseOptTest, EditingADynamicFieldRewritesItsEntry) {
  Make();
  Period(true);
  auto& conditions = *form->cbocondition();
  conditions.SetItemIndex(1);
  // Index 1 is spDates: its change event swaps the single-date editor pnEdit for the two-date
  // panel pnSp.
  form->cboconditionChange(&conditions);
  EXPECT_TRUE(Visible("pnSp"));
  EXPECT_FALSE(Visible("pnEdit"));
  EXPECT_FALSE(Enabled("seDay_B1"));  // the row opens with its changes box

  // Enter must come first so the checkbox is tied to the spDates entry being rewritten.
  form->DynamicFieldEnter(&Part<TCheckBox>("spChangeDate_B"));
  Part<TCheckBox>("spChangeDate_B").SetChecked(true);
  EXPECT_TRUE(Enabled("seDay_B1"));
  EXPECT_TRUE(Enabled("seDay_B2"));
  // Choosing combo item 2 writes 2 into the sixth field and closes seDay_B2. The -1 typed next
  // goes into the fourth field, and the flag turns from N to Y.
  Part<TComboBox>("cboDay_B2").SetItemIndex(2);
  form->DynamicFieldChange(&Part<TComboBox>("cboDay_B2"));
  EXPECT_FALSE(Enabled("seDay_B2"));  // days count only with plus or minus
  Text("seDay_B1", "-1");
  EXPECT_EQ(form->DynamicFieldList.Strings(1),
            Entry({"0", "spDates", "Y", "-1", "0", "2", "0", "N", "0", "0", "0", "0", "D"}));

  // A year-month shifts by months: only its count opens.
  conditions.SetItemIndex(2);
  // Index 2 is the year-month entry edMonth. Only its count seDay1 opens, and -2 lands in the
  // fourth field.
  form->cboconditionChange(&conditions);
  Part<TCheckBox>("edChangeDate").SetChecked(true);
  EXPECT_TRUE(Enabled("seDay1"));
  EXPECT_FALSE(Enabled("cboDay1"));
  EXPECT_FALSE(Enabled("seDay2"));
  Text("seDay1", "-2");
  EXPECT_EQ(form->DynamicFieldList.Strings(2),
            Entry({"1", "edMonth", "Y", "-2", "1", "0", "0", "M"}));
}

TEST_F(BaseOptTest, LeavingThePeriodFieldsPutsTheirTextsRight) {
  Make();
  const struct {
    const char* field;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"meDay", "0", "1"},           {"meWeek", "x", "1"},      {"meCycleRang_2", "-3", "1"},
      {"meMonth_D", "40", "31"},     {"meMonth_D", "0", "1"},   {"meMonth_D", "15", "15"},
      {"sePeriodHour", "a", "0"},    {"seDay_B2", "-5", "-5"},  {"edEveryHour", "0", "1"},
      {"edEveryHour", "1.5", "1.5"}, {"edEveryHour", ".", "1"},
  };
  // OnExit is called directly, as leaving the field would call it. Counts below 1 or unreadable
  // become 1, the hour becomes 0, and a month day is clipped to 1..31. A fractional hour is kept,
  // while seDay_B2 accepts negatives.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    auto& field = Part<TWinControl>(c.field);
    Text(c.field, c.typed);
    field.OnExit(&field);
    EXPECT_EQ(Text(c.field), c.kept);
  }

  // The hours take digits and one point after something.
  auto& hours = Part<TWinControl>("edEveryHour");
  // The handler clears the key to 0 when it refuses it, so the lambda returns what got through. A
  // point is refused in an empty field or after one point; backspace always passes.
  const auto press = [&](char key) {
    form->edEveryHourKeyPress(&hours, key);
    return key;
  };
  Text("edEveryHour", "");
  EXPECT_EQ(press('.'), 0);
  EXPECT_EQ(press('7'), '7');
  EXPECT_EQ(press('a'), 0);
  Text("edEveryHour", "7");
  EXPECT_EQ(press('.'), '.');
  Text("edEveryHour", "7.5");
  EXPECT_EQ(press('.'), 0);
  EXPECT_EQ(press('\b'), '\b');

  // Typing a count or an end date chooses its range.
  Text("meCycleRang_2", "4");
  // Typing into a range's field selects that range, so the field's value counts without a separate
  // click.
  EXPECT_TRUE(Part<TRadioButton>("rbCycleRang_2").Checked());
  Text("meEndDate", "2024/12/31");
  EXPECT_TRUE(Part<TRadioButton>("rbCycleRang_3").Checked());
}

TEST_F(BaseOptTest, TheEndDateMayNotComeBeforeTheStartInAnyLayout) {
  Make();
  // In a month-first layout the texts sort the other way from the dates, so only a comparison of
  // read dates can pass the first case. An equal or empty end passes; a refusal sets CheckFailed
  // and shows one box.
  UseLayout("2", "/");  // month first
  Check("rbCycleRang_3");
  auto& end = *form->meEndDate();
  const struct {
    const char* start;
    const char* end;
    bool refused;
  } cases[] = {
      {"12/01/2024", "01/15/2025", false},  // the texts sort the other way
      {"12/01/2024", "11/30/2024", true},
      {"12/01/2024", "12/01/2024", false},
      {"12/01/2024", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    HeadlessMessages().Reset();
    Text("meStartDate", c.start);
    Text("meEndDate", c.end);
    form->meEndDateExit(&end);
    EXPECT_EQ(form->CheckFailed, c.refused);
    EXPECT_EQ(BoxTexts().size(), c.refused ? 1u : 0u);
  }
  // The loop ended on an empty end date, which passes; 11/30/2024 then fails again with the end
  // and start labels in the message.
  form->meEndDateExit(&end);
  Text("meEndDate", "11/30/2024");
  form->meEndDateExit(&end);
  EXPECT_EQ(BoxTexts().back(), Gb("E100082 退出日期|开始日期"));
  // The count-free range has no end date, so the earlier date left in the field is not checked.
  Check("rbCycleRang_1");  // no end date: no check
  form->meEndDateExit(&end);
  EXPECT_FALSE(form->CheckFailed);
}

// ---- the cycle pattern and the first run ---------------------------------------------------

TEST_F(BaseOptTest, TheCyclePatternGivesTheFirstRunDate) {
  Make();
  Weekly(3);  // Wednesday
  // From Thursday 05/02 the next Wednesday is 05/08; from Monday 04/29 it is 05/01. The pattern
  // holds kind 1, "1" and weekday 3.
  EXPECT_EQ(FirstRun("2024/05/02"), "20240508");
  EXPECT_EQ(FirstRun("2024/04/29"), "20240501");
  EXPECT_EQ(form->CyclePattern[0].asInteger(), 1);
  EXPECT_EQ(form->CyclePattern[1][0].asString(), "1");
  EXPECT_EQ(form->CyclePattern[1][1].asInteger(), 3);

  MonthlyOnDay("31");
  // April has no 31st, so day 31 becomes 2024/04/30; sub-kind 0 marks the day-of-month variant.
  EXPECT_EQ(FirstRun("2024/04/10"), "20240430");
  EXPECT_EQ(form->CyclePattern[1][0].asInteger(), 0);

  MonthlyOnWeekday(4, 5);  // the last Friday
  // 2024/05/31 is itself the last Friday. From 2024/06/29, past June's last Friday the 28th, the
  // next is 2024/07/26.
  EXPECT_EQ(FirstRun("2024/05/31"), "20240531");
  EXPECT_EQ(FirstRun("2024/06/29"), "20240726");
  EXPECT_EQ(VarArrayHighBound(form->CyclePattern[1], 1), 3);

  Check("rdoEveryday");
  Text("meDay", "3");
  // Every three days starts on the start date itself, and the pattern holds the interval "3".
  EXPECT_EQ(FirstRun("2024/06/29"), "20240629");
  EXPECT_EQ(form->CyclePattern[1].asString(), "3");

  Check("rbEveryHour");
  Text("edEveryHour", "1.5");
  // An hourly cycle gives no first date: kind 3 with the interval 1.5 as a double.
  EXPECT_EQ(FirstRun("2024/06/29"), "");
  EXPECT_EQ(form->CyclePattern[0].asInteger(), 3);
  EXPECT_DOUBLE_EQ(form->CyclePattern[1].asDouble(), 1.5);
}

TEST_F(BaseOptTest, ChangingPagesWhileScheduledShowsTheFirstRunAsTheRunMoment) {
  MakeScheduled();
  // The page change copies the first run into the run moment: 2024/05/08 at 8:05.
  form->pgOptionChange(form->pgOption());
  EXPECT_EQ(Text("edDate"), "2024/05/08");
  EXPECT_EQ(Text("edHour"), "8");
  EXPECT_EQ(Text("edMin"), "5");

  Check("rbEveryHour");
  form->pgOptionChange(form->pgOption());
  // Hourly has no first run date, so the fields show the test clock's current moment instead.
  EXPECT_EQ(Text("edDate"), "2024/03/05");
  EXPECT_EQ(Text("edHour"), "10");
  EXPECT_EQ(Text("edMin"), "20");
}

// ---- header entries ------------------------------------------------------------------------

TEST_F(BaseOptTest, TheHeaderCarriesTheRunModeMomentAndRecipients) {
  // The process's own format is set before the form exists, so the later check can show that the
  // form reads dates without changing it.
  Machine().shortDateFormat = "dd.mm.yyyy";
  Make();
  Variant header = Header();
  ASSERT_TRUE(ok);
  // The queue default: lowercase is never used here, mode 0, the moment is now, and there are no
  // recipients.
  EXPECT_EQ(header[9].asString(), "R");
  EXPECT_EQ(header[10].asInteger(), 0);
  EXPECT_DOUBLE_EQ(header[11].asDate(), Now());
  EXPECT_EQ(header[12].asString(), "");

  Check("rdoExceptTime");
  Text("edDate", "2024/06/01");
  Text("edHour", "9");
  Text("edMin", "30");
  Text("edSec", "15");
  header = Header();
  ASSERT_TRUE(ok);
  // Except-time gives mode 2, with the moment joined from edDate, edHour, edMin and edSec.
  EXPECT_EQ(header[10].asInteger(), 2);
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", header[11].asDate()), "2024/06/01 09:30:15");

  UseLayout("2", "-");  // month first: read in the company's layout
  // Under the month-first layout with "-", 06-02-2024 is read as June 2.
  Text("edDate", "06-02-2024");
  header = Header();
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", header[11].asDate()), "2024/06/02 09:30:15");
  // The process's own date format stays as the host set it.
  EXPECT_EQ(Machine().shortDateFormat, "dd.mm.yyyy");

  // The quote and ampersand in the user ID must come out as &quot; and &amp; in the recipient XML.
  form->UserID = "a\"b&";
  form->chkNotify()->SetChecked(true);
  EXPECT_TRUE(form->btnNotify()->Enabled());
  header = Header();
  EXPECT_EQ(header[12].asString(),
            R"(<?xml version="1.0" encoding="GB2312"?><Root><R1 ID="a&quot;b&amp;" Name="" )"
            R"(Type="5" Msg="YNN"/></Root>)");
  form->chkNotify()->SetChecked(false);
  EXPECT_FALSE(form->btnNotify()->Enabled());
}

TEST_F(BaseOptTest, AMomentThatCannotBeReadStopsTheJob) {
  Make();
  Check("rdoExceptTime");
  // An impossible month, an empty text and letters each fail the header. Entry 10 stays 0 and the
  // box shows E5, so BuildJobParams fails too.
  for (const char* date : {"2024/13/01", "", "abc"}) {
    SCOPED_TRACE(date);
    HeadlessMessages().Reset();
    Text("edDate", date);
    const Variant header = Header();
    EXPECT_FALSE(ok);
    EXPECT_EQ(header[10].asInteger(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"E5 date|time"});
  }
  EXPECT_FALSE(form->BuildJobParams());
}

TEST_F(BaseOptTest, APeriodicHeaderRunsAtTheFirstRunDate) {
  MakeScheduled();
  Variant header = Header();
  ASSERT_TRUE(ok);
  // Lowercase r marks a periodic job. The moment is the first run date at 08:05:00, FirstRunDate
  // keeps that date, and edSec is filled with "00".
  EXPECT_EQ(header[9].asString(), "r");
  EXPECT_EQ(header[10].asInteger(), 2);
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", header[11].asDate()), "2024/05/08 08:05:00");
  EXPECT_EQ(form->FirstRunDate, "20240508");
  EXPECT_EQ(Text("edSec"), "00");

  Check("rbEveryHour");
  Text("edEveryHour", "2");
  header = Header();
  ASSERT_TRUE(ok);
  // Hourly again has no first date: the moment is now and FirstRunDate is emptied.
  EXPECT_DOUBLE_EQ(header[11].asDate(), Now());
  EXPECT_EQ(form->FirstRunDate, "");
}

// ---- the periodic arrays -------------------------------------------------------------------

TEST_F(BaseOptTest, APeriodicJobCarriesThePeriodAndTheDynamicFields) {
  MakeScheduled();
  // Typing the count selects rbCycleRang_2, which the job reports as range index 1 with count "6".
  Text("meCycleRang_2", "6");
  // The day moves with the run: one day before it.
  form->DynamicFieldEnter(&Part<TCheckBox>("edChangeDate"));
  Part<TCheckBox>("edChangeDate").SetChecked(true);
  Text("seDay2", "-1");
  const std::string dayEntry = Entry({"1", "edDay", "Y", "0", "0", "0", "-1", "D"});
  ASSERT_EQ(form->DynamicFieldList.Strings(0), dayEntry);

  // Built twice from a form kept open: one index per description each time.
  for (int build = 0; build < 2; ++build) {
    // A second build must not pile up: each description gets its index appended again, while the
    // entry in DynamicFieldList stays without it.
    SCOPED_TRACE(build);
    ASSERT_TRUE(form->BuildJobParams());
    const Variant& job = form->JobParams;
    ASSERT_EQ(VarArrayHighBound(job, 1), 4);
    // The period array holds the flag, the time as hh:nn, the cycle kind (1 for weekly) and the
    // start, range index and count.
    const Variant& period = job[3];
    EXPECT_EQ(period[0].asString(), "Y");
    EXPECT_EQ(period[1].asString(), "08:05");
    EXPECT_EQ(period[2][0].asInteger(), 1);
    EXPECT_EQ(period[3][0].asString(), "20240502");
    EXPECT_EQ(period[3][1].asInteger(), 1);
    EXPECT_EQ(period[3][2].asString(), "6");
    const Variant& dynamic = job[4];
    // The spDates entry has 13 fields, so its index 2 is token 14. The edMonth entry has 8 fields,
    // so its index 3 is token 9.
    ASSERT_EQ(dynamic[0].asInteger(), 3);
    EXPECT_EQ(dynamic[1].asString(), dayEntry + kSep + "1");
    EXPECT_EQ(GetToken(dynamic[2].asString(), kSep, 14), "2");
    EXPECT_EQ(NumToken(dynamic[2].asString(), kSep), 14);
    EXPECT_EQ(GetToken(dynamic[3].asString(), kSep, 9), "3");
    // The first run, 20240508, moved back one day by the -1 shift.
    EXPECT_EQ(job[2][1].asString(), "20240507");  // the first run, one day back
    EXPECT_EQ(job[2][3].asString(), "202404");    // unchanged: no shift asked
    EXPECT_EQ(form->DynamicFieldList.Strings(0), dayEntry);
  }

  Check("rbCycleRang_3");
  Text("meEndDate", "2024/12/31");
  ASSERT_TRUE(form->BuildJobParams());
  // The end-date range is index 2, and its date goes in as yyyymmdd.
  EXPECT_EQ(form->JobParams[3][3][1].asInteger(), 2);
  EXPECT_EQ(form->JobParams[3][3][2].asString(), "20241231");
}

TEST_F(BaseOptTest, F2OnTheScheduleDatesPicksADate) {
  Make();
  // Picker answers ShowInputDay with a fixed yyyymmdd date.
  class Picker : public AutoObject {
   public:
    Picker() {
      AddMethod("ShowInputDay", 1, [](std::span<Variant>) { return Variant("20240601"); });
    }
  };
  form->F2Window = Variant(DispatchPtr(std::make_shared<Picker>()));
  for (TWinControl* date :
       {static_cast<TWinControl*>(form->edDate()), static_cast<TWinControl*>(form->meStartDate()),
        static_cast<TWinControl*>(form->meEndDate())}) {
    date->SetText("");
    // 113 is the F2 key code. Each of the form's own dates shows the reply in the form's layout,
    // while edDay does not get the picked date.
    form->F2KeyPressed(113, date);
    EXPECT_EQ(date->Text(), "2024/06/01") << date->Name();
  }
  auto& day = Part<TWinControl>("edDay");
  form->F2KeyPressed(113, &day);  // a condition of the report's own: not this form's
  EXPECT_EQ(day.Text(), "2024/05/01");
}

}  // namespace
}  // namespace ox
