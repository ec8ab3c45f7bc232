// The period page of the option form: the cycle and its panels, the range, the checks
// of its fields, the cycle pattern and first run date, and the dynamic fields: date and
// year-month conditions whose values shift with every run.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/OxSpin.h"
#include "controls/SelectPnl.h"
#include "framework/BaseOpt.h"
#include "framework/DateFields.h"
#include "framework/RelativeDateRow.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"

namespace ox {

namespace {

// Fields of a dynamic-field entry are separated by the character with code 3.
const std::string kFieldSep(1, '\x03');

// Fields of a range entry: "0", name, begin row (5), final row (5), kind; of a single
// entry: "1", name, row (5), kind. Field numbers count from 1.
constexpr int kRangeKindField = 13;
// Field numbers follow the layout above: a single entry has 1 ("1") + 1 (name) + 5 (row) + 1
// (kind) = 8 fields, so its kind is field 8; a range entry has 1 + 1 + 5 + 5 + 1 = 13.
constexpr int kSingleKindField = 8;

// The unit "月" (month) of the unit boxes.
constexpr int kMonthUnit = 1;

bool ReadInteger(std::string_view text, std::int64_t& value) {
  // The text is trimmed before parsing, so " 5 " reads as 5; an empty or non-numeric text returns
  // false.
  return TryStrToInt64(TrimText(text), value);
}

// The label of the description naming the control, or nothing.
bool DescriptionLabel(const Variant& descs, const std::string& control, std::string& label) {
  // Each description is expected as [label, control name, ...]; entries that are not arrays or
  // have no element 1 are skipped, and the first match wins.
  if (!descs.isArray()) return false;
  for (int i = VarArrayLowBound(descs, 1); i <= VarArrayHighBound(descs, 1); ++i) {
    const Variant& desc = descs[i];
    if (!desc.isArray() || VarArrayHighBound(desc, 1) < 1) continue;
    if (VarToStr(desc[1]) != control) continue;
    label = VarToStr(desc[0]);
    return true;
  }
  return false;
}

}  // namespace

// ---- the cycle ---------------------------------------------------------------------------

bool TfrmBaseOpt::HourlyCycle() const {
  return FrbEveryHour->Checked();
}

void TfrmBaseOpt::BuildPeriodParams() {
  // The pattern is replaced by a fresh two-element array on every call, so nothing from an earlier
  // cycle kind survives; with no cycle kind checked it stays empty.
  CyclePattern = VarArrayCreate({0, 1});
  // The kind codes written below are 0 daily, 1 weekly, 2 monthly and 3 hourly; the monthly
  // parameters lead with 0 for a day of the month or 1 for the two-box form.
  try {
    if (FrdoEveryday->Checked()) {
      CyclePattern[0] = 0;
      CyclePattern[1] = FmeDay->Text();
    } else if (FrdoEveryWeek->Checked()) {
      CyclePattern[0] = 1;
      CyclePattern[1] = VarArrayOf({FmeWeek->Text(), FcboDayofWeek->ItemIndex()});
    } else if (FrdoEveryMonth->Checked()) {
      CyclePattern[0] = 2;
      if (Frdomonth_1->Checked())
        CyclePattern[1] = VarArrayOf({0, FmeMonth_M1->Text(), FmeMonth_D->Text()});
      else
        CyclePattern[1] = VarArrayOf(
            {1, FmeMonth_M2->Text(), Fcbo1Month_M2->ItemIndex(), Fcbo2Month_M2->ItemIndex()});
    } else if (HourlyCycle()) {
      CyclePattern[0] = 3;
      double hours = 0;
      // An hours text that does not parse leaves element 1 unset.
      if (TryStrToFloat(TrimText(FedEveryHour->Text()), hours)) CyclePattern[1] = hours;
    }
  } catch (const std::exception&) {
    // What was set so far stays.
  }
}

std::string TfrmBaseOpt::ScheduleDate() {
  // Reads CyclePattern as it stands, so BuildPeriodParams must run first, as SynchroniseRunFields
  // does.
  return ClientScheduleDate(NormalizeDate(meStartDate()->Text()), CyclePattern);
}

RelativeDateRow TfrmBaseOpt::BeginRow() const {
  // Each row bundles the changes box, count, unit, mode and days controls in the order
  // RelativeDateRow takes them; the entries' five row fields follow this order.
  return {FspChangeDate_B.get(), FseDay_B1.get(), FcboDay_B1.get(), FcboDay_B2.get(),
          FseDay_B2.get()};
}
RelativeDateRow TfrmBaseOpt::FinalRow() const {
  return {FspChangeDate_E.get(), FseDay_E1.get(), FcboDay_E1.get(), FcboDay_E2.get(),
          FseDay_E2.get()};
}
RelativeDateRow TfrmBaseOpt::SingleRow() const {
  return {FedChangeDate.get(), FseDay1.get(), FcboDay1.get(), FcboDay2.get(), FseDay2.get()};
}

void TfrmBaseOpt::ShowCycleKind(const TOxRadioButton* kind) {
  const std::pair<const TOxRadioButton*, TPanel*> kinds[] = {
      {FrdoEveryday.get(), FpnDay.get()},
      {FrdoEveryWeek.get(), FpnWeek.get()},
      {FrdoEveryMonth.get(), FpnMonth.get()},
      {FrbEveryHour.get(), FpnEveryHour.get()}};
  // Only the checked kind's panel stays visible; a kind matching no button hides all four.
  for (const auto& [button, panel] : kinds)
    panel->SetVisible(button == kind);
  if (kind == FrdoEveryday.get())
    CycleRequired = "meDay,meStartDate";
  else if (kind == FrdoEveryWeek.get())
    CycleRequired = "meWeek,meStartDate";
  else if (kind == FrbEveryHour.get())
    CycleRequired = "edEveryHour,meStartDate";
  else if (Frdomonth_1->Checked())
    CycleRequired = "meMonth_M1,meMonth_D,meStartDate";
  else
    CycleRequired = "meMonth_M2,meStartDate";
}

void TfrmBaseOpt::CycleKindClick(TObject* sender) {
  const auto* kind = dynamic_cast<TOxRadioButton*>(sender);
  // A radio button also reports the click that clears it; only the newly checked one is acted on.
  if (kind == nullptr || !kind->Checked()) return;
  ShowCycleKind(kind);
  DeclareSchedule(true);
}

void TfrmBaseOpt::MonthKindClick(TObject*) {
  // The month sub-options change the required pieces only while the monthly cycle is the chosen
  // one.
  if (!FrdoEveryMonth->Checked()) return;
  ShowCycleKind(FrdoEveryMonth.get());
  DeclareSchedule(true);
}

void TfrmBaseOpt::CycleRangeClick(TObject*) {
  if (FrbCycleRang_2->Checked())
    RangeRequired = "meCycleRang_2";
  else if (FrbCycleRang_3->Checked())
    RangeRequired = "meEndDate";
  else
    RangeRequired.clear();
  DeclareSchedule(true);
}

// ---- checks of the period page's fields --------------------------------------------------

void TfrmBaseOpt::CountExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  std::int64_t count = 0;
  // An empty, non-numeric or below-1 count becomes "1"; for example "0" and "-3" both become "1".
  if (edit != nullptr && (!ReadInteger(edit->Text(), count) || count < 1)) edit->SetText("1");
}

void TfrmBaseOpt::meMonth_DExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  if (edit == nullptr) return;
  std::int64_t day = 0;
  // The day of the month is clamped to 1..31: "abc" or "0" gives "1", "40" gives "31", and "15"
  // stays.
  if (!ReadInteger(edit->Text(), day) || day < 1)
    edit->SetText("1");
  else if (day >= 32)
    edit->SetText("31");
}

void TfrmBaseOpt::IntegerExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  std::int64_t value = 0;
  // A non-numeric text becomes "0", and a zero such as "00" is rewritten as "0"; negative values
  // are kept.
  if (edit != nullptr && (!ReadInteger(edit->Text(), value) || value == 0)) edit->SetText("0");
}

void TfrmBaseOpt::edEveryHourKeyPress(TObject* sender, char& key) {
  const auto* edit = dynamic_cast<TWinControl*>(sender);
  if ((key >= '0' && key <= '9') || key == '\b') return;
  const std::string text = edit != nullptr ? edit->Text() : std::string();
  // A single decimal point is let through only after at least one character and only when none is
  // present yet, so "1" then "." gives "1." but a second "." is refused; setting key to 0 swallows
  // any other key.
  if (key == '.' && !text.empty() && text.find('.') == std::string::npos) return;
  key = 0;
}

void TfrmBaseOpt::edEveryHourExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  double hours = 0;
  // An unparseable or zero period, such as "0.0", becomes "1".
  if (edit != nullptr && (!TryStrToFloat(TrimText(edit->Text()), hours) || hours == 0))
    edit->SetText("1");
}

void TfrmBaseOpt::meCycleRang_2Change(TObject*) {
  // Typing a run count selects the count-limited range option.
  FrbCycleRang_2->SetChecked(true);
}

void TfrmBaseOpt::meEndDateChange(TObject*) {
  // The date mask put on when the field is entered is no typing.
  if (NormalizeDate(meEndDate()->Text()).empty()) return;
  // Only a date that normalises to something non-empty selects the end-date range option.
  FrbCycleRang_3->SetChecked(true);
}

void TfrmBaseOpt::meEndDateExit(TObject*) {
  // CheckFailed records a failed check, so it is true when the end date falls before the start
  // date.
  CheckFailed = !CheckEndDate();
}

// An end date before the start date: the dates compare as "yyyymmdd", whatever order the
// company's layout shows their parts in.
bool TfrmBaseOpt::CheckEndDate() {
  // Only the end-date range option is checked; the other range options always pass.
  if (!FrbCycleRang_3->Checked()) return true;
  const std::string end = NormalizeDate(meEndDate()->Text());
  const std::string start = NormalizeDate(meStartDate()->Text());
  // A missing date on either side passes, and equal dates pass; equal-length "yyyymmdd" strings
  // compared as text follow calendar order.
  if (end.empty() || start.empty() || end >= start) return true;
  ShowMessageCode("E;100082;" + FrbCycleRang_3->Caption() + ";" + FlblPeriod11->Caption());
  // Confirming from another page: the end date is shown to be put right.
  if (pgOption()->ActivePage() != tsPeriodOption()) pgOption()->SetActivePage(tsPeriodOption());
  if (meEndDate()->Showing() && meEndDate()->CanFocus()) meEndDate()->SetFocus();
  return false;
}

// ---- setting the page up -----------------------------------------------------------------

void TfrmBaseOpt::InitPeriodPage() {
  // The first call sets up defaults and the dynamic-field list; every call resets the start date
  // to today.
  TComboBox* conditions = cbocondition();
  try {
    if (PeriodPageFresh) {
      for (TComboBox* box :
           {FcboDayofWeek.get(), Fcbo1Month_M2.get(), Fcbo2Month_M2.get(), FcboDay_B1.get(),
            FcboDay_B2.get(), FcboDay_E1.get(), FcboDay_E2.get(), FcboDay1.get(), FcboDay2.get()})
        box->SetItemIndex(0);
      for (TOxSpinEdit* count :
           {FmeDay.get(), FmeWeek.get(), FmeMonth_M1.get(), FmeMonth_D.get(), FmeMonth_M2.get()})
        count->SetText("1");
      BuildDynamicFieldList();
      const bool any = DynamicFieldList.Count() > 0;
      if (any) {
        conditions->SetItemIndex(0);
        LoadDynamicField(0);
      }
      // With no dynamic fields, the group is disabled and no entry is loaded.
      gbDynamicFields()->SetEnabled(any);
    }
    CheckDateField(meStartDate(), true);
    std::string separator;
    GetDateSeparator(separator);
    meStartDate()->SetText(DateToString(Today(), GetDateFormat(), separator));
    // Resets the required pieces to the daily cycle; on later calls, ShowCycleKind below replaces
    // them with those of the checked kind.
    CycleRequired = "meDay,meStartDate";
    if (!PeriodPageFresh) {
      if (DynamicFieldList.Count() > 0) LoadDynamicField(conditions->ItemIndex());
      for (const TOxRadioButton* kind :
           {FrdoEveryday.get(), FrdoEveryWeek.get(), FrdoEveryMonth.get(), FrbEveryHour.get()})
        if (kind->Checked()) ShowCycleKind(kind);
    }
  } catch (const std::exception&) {
    // On failure, the first condition is still selected when there is one, and the page counts as
    // set up either way.
    if (conditions->Items()->Count() > 0) conditions->SetItemIndex(0);
  }
  PeriodPageFresh = false;
}

// One entry per date control (the last four of the date list are the form's own: the
// run date, the range's dates and the print date) and per year-month control: a
// selection panel gives a range entry, an edit a single entry when a description names
// it.
void TfrmBaseOpt::BuildDynamicFieldList() {
  DynamicFieldList.Clear();
  TStrings& items = *cbocondition()->Items();
  // The list and the combo items are cleared and filled together, so item i of cbocondition always
  // describes entry i of DynamicFieldList.
  items.Clear();
  // The array is sized at least 1, so it can be created even when EntryCount is 0.
  Variant descs = VarArrayCreate({1, std::max(EntryCount, 1)});
  GetParamDescriptions(descs, EntryCount - BaseEntryCount);
  const auto add = [&](const std::string& name, const std::string& kind) {
    TComponent* control = FindComponent(name);
    std::string label;
    if (auto* panel = dynamic_cast<TSelectPanel*>(control)) {
      DynamicFieldList.Add(DynamicFieldEntry(name, true, kind));
      items.Add(panel->Caption());
    } else if (dynamic_cast<TCustomEdit*>(control) != nullptr &&
               DescriptionLabel(descs, name, label)) {
      DynamicFieldList.Add(DynamicFieldEntry(name, false, kind));
      items.Add(label);
    }
  };
  const std::vector<std::string> dates = ListEntries(DateFieldNames);
  // Writing i + 4 < size skips the last four names without unsigned underflow; six names give
  // entries for only the first two, and four or fewer give none.
  for (std::size_t i = 0; i + 4 < dates.size(); ++i)
    add(dates[i], "D");
  for (const std::string& name : ListEntries(YearMonthFieldNames)) {
    // Entries are built from the current control values, so the unit boxes are set to month before
    // each year-month entry is made.
    FcboDay_B1->SetItemIndex(kMonthUnit);
    FcboDay1->SetItemIndex(kMonthUnit);
    add(name, "M");
  }
}

std::string TfrmBaseOpt::DynamicFieldEntry(const std::string& control, bool range,
                                           const std::string& kind) const {
  // Builds the entry from the controls as they are now: begin and final rows for a range, the
  // single row otherwise.
  return range ? RelativeDateEntry(control, {BeginRow(), FinalRow()}, kind)
               : RelativeDateEntry(control, {SingleRow()}, kind);
}

// ---- editing the dynamic fields ------------------------------------------------------------

void TfrmBaseOpt::LoadDynamicField(int index) {
  // An index of -1, meaning no selection, or any other index outside the list is ignored.
  if (index < 0 || index >= DynamicFieldList.Count()) return;
  const std::vector<std::string> f = EntryFields(DynamicFieldList.Strings(index));
  const bool range = !f.empty() && f[0] == "0";
  // Filling the controls fires DynamicFieldChange, and this flag stops it from writing a
  // half-loaded entry back; the flag is cleared again even when loading throws.
  loadingField_ = true;
  try {
    FpnSp->SetVisible(range);
    FpnEdit->SetVisible(!range);
    if (range) {
      // Following the entry layout, the begin row takes fields 3 to 7 and the final row fields 8
      // to 12.
      BeginRow().Load(f, 3);
      FinalRow().Load(f, 8);
    } else {
      SingleRow().Load(f, 3);
    }
    EnableDynamicRows();
  } catch (...) {
    loadingField_ = false;
    throw;
  }
  loadingField_ = false;
}

// A row is open while its changes box is checked; a year-month shifts by months only, so
// its count alone is open; days count only with the mode "加/减".
void TfrmBaseOpt::EnableDynamicRows() {
  const int index = cbocondition()->ItemIndex();
  if (index < 0 || index >= DynamicFieldList.Count()) return;
  const std::vector<std::string> f = EntryFields(DynamicFieldList.Strings(index));
  const bool range = !f.empty() && f[0] == "0";
  const std::size_t kindField = range ? kRangeKindField : kSingleKindField;
  // Field numbers are 1-based, so a range entry's kind sits at f[12]; the size check makes a short
  // entry count as a date.
  const bool months = f.size() >= kindField && f[kindField - 1] == "M";
  const auto enableRow = [&](const RelativeDateRow& row) {
    const bool open = row.changes->Checked();
    row.count->SetEnabled(open);
    row.unit->SetEnabled(open && !months);
    row.mode->SetEnabled(open && !months);
    // The days box opens only with the first mode selected, and only for a date.
    row.days->SetEnabled(open && !months && row.mode->ItemIndex() == 0);
  };
  if (range) {
    // For a year-month range, the final row's unit is held at month, as BuildDynamicFieldList did
    // for the begin row.
    if (months) FcboDay_E1->SetItemIndex(kMonthUnit);
    enableRow(BeginRow());
    enableRow(FinalRow());
  } else {
    enableRow(SingleRow());
  }
}

void TfrmBaseOpt::UpdatePeriodControls() {
  const int index = cbocondition()->ItemIndex();
  if (index < 0 || index >= DynamicFieldList.Count()) return;
  const std::vector<std::string> f = EntryFields(DynamicFieldList.Strings(index));
  // Without field 2, the control name, there is nothing to rebuild.
  if (f.size() < 2) return;
  const bool range = f[0] == "0";
  const std::size_t kindField = range ? kRangeKindField : kSingleKindField;
  const std::string kind = f.size() >= kindField ? f[kindField - 1] : std::string();
  // Rewrites the selected entry from the controls, keeping its control name and kind.
  DynamicFieldList.SetStrings(index, DynamicFieldEntry(f[1], range, kind));
}

void TfrmBaseOpt::cboconditionChange(TObject*) {
  LoadDynamicField(cbocondition()->ItemIndex());
}

void TfrmBaseOpt::DynamicFieldEnter(TObject*) {
  // From this point on, changes to dynamic-field controls are written back to the list.
  EditingDynamicField = true;
}

void TfrmBaseOpt::DynamicFieldChange(TObject*) {
  if (loadingField_) return;
  EnableDynamicRows();
  // Enabling is always refreshed, but an entry is only rewritten once a dynamic-field control has
  // been entered, so changes made by the setup code leave the entries as they are.
  if (EditingDynamicField) UpdatePeriodControls();
}

// ---- the run-mode fields follow the schedule --------------------------------------------------

void TfrmBaseOpt::SynchroniseRunFields() {
  // The pattern and first run date are rebuilt first, because the run date shown below depends on
  // them.
  BuildPeriodParams();
  FirstRunDate = ScheduleDate();
  CheckDateField(edDate(), true);
  std::string separator;
  GetDateSeparator(separator);
  const int format = GetDateFormat();
  if (HourlyCycle()) {
    const TDateTime now = Now();
    edDate()->SetText(DateToString(now, format, separator));
    edHour()->SetText(FormatDateTime("hh", now));
    edMin()->SetText(FormatDateTime("nn", now));
    return;
  }
  const TDateTime first = TransDateIn(FirstRunDate);
  // A converted date of 0 leaves the run date empty; the hour and minute come from the period
  // page, and edSec is left as it is.
  edDate()->SetText(first != 0 ? DateToString(first, format, separator) : std::string());
  edHour()->SetText(FsePeriodHour->Text());
  edMin()->SetText(FsePeriodMin->Text());
}

}  // namespace ox
