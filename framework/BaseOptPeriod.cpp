// The period page of the option form: the cycle and its panels, the range, the checks
// of its fields, the cycle pattern and first run date, and the dynamic fields: date and
// year-month conditions whose values shift with every run.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/OxSpin.h"
#include "controls/SelectPnl.h"
#include "framework/BaseOpt.h"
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

// The controls of one row of the dynamic-field editor: changes box, count, unit, mode,
// days.
struct FieldRow {
  const char* changes;
  const char* count;
  const char* unit;
  const char* mode;
  const char* days;
};
constexpr FieldRow kBeginRow{"spChangeDate_B", "seDay_B1", "cboDay_B1", "cboDay_B2", "seDay_B2"};
constexpr FieldRow kFinalRow{"spChangeDate_E", "seDay_E1", "cboDay_E1", "cboDay_E2", "seDay_E2"};
constexpr FieldRow kSingleRow{"edChangeDate", "seDay1", "cboDay1", "cboDay2", "seDay2"};

// Fields of a range entry: "0", name, begin row (5), final row (5), kind; of a single
// entry: "1", name, row (5), kind. Field numbers count from 1.
constexpr int kRangeKindField = 13;
constexpr int kSingleKindField = 8;

// The unit "月" (month) of the unit boxes.
constexpr int kMonthUnit = 1;

std::vector<std::string> Fields(const std::string& entry) {
  std::vector<std::string> fields;
  for (int i = 1, count = NumToken(entry, kFieldSep); i <= count; ++i)
    fields.push_back(GetToken(entry, kFieldSep, i));
  return fields;
}

bool ReadInteger(std::string_view text, std::int64_t& value) {
  return TryStrToInt64(TrimText(text), value);
}

// The names of a comma list, trimmed, empty ones left out.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  for (int i = 1, count = NumToken(list, ","); i <= count; ++i) {
    const std::string name(TrimText(GetToken(list, ",", i)));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// The label of the description naming the control, or nothing.
bool DescriptionLabel(const Variant& descs, const std::string& control, std::string& label) {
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
  return Part<TRadioButton>("rbEveryHour").Checked();
}

void TfrmBaseOpt::BuildPeriodParams() {
  CyclePattern = VarArrayCreate({0, 1});
  const auto text = [this](const char* name) { return Part<TWinControl>(name).Text(); };
  const auto index = [this](const char* name) { return Part<TComboBox>(name).ItemIndex(); };
  try {
    if (Part<TRadioButton>("rdoEveryday").Checked()) {
      CyclePattern[0] = 0;
      CyclePattern[1] = text("meDay");
    } else if (Part<TRadioButton>("rdoEveryWeek").Checked()) {
      CyclePattern[0] = 1;
      CyclePattern[1] = VarArrayOf({text("meWeek"), index("cboDayofWeek")});
    } else if (Part<TRadioButton>("rdoEveryMonth").Checked()) {
      CyclePattern[0] = 2;
      if (Part<TRadioButton>("rdomonth_1").Checked())
        CyclePattern[1] = VarArrayOf({0, text("meMonth_M1"), text("meMonth_D")});
      else
        CyclePattern[1] = VarArrayOf(
            {1, text("meMonth_M2"), index("cbo1Month_M2"), index("cbo2Month_M2")});
    } else if (HourlyCycle()) {
      CyclePattern[0] = 3;
      double hours = 0;
      if (TryStrToFloat(TrimText(text("edEveryHour")), hours)) CyclePattern[1] = hours;
    }
  } catch (const std::exception&) {
    // What was set so far stays.
  }
}

std::string TfrmBaseOpt::ScheduleDate() {
  return ClientScheduleDate(NormalizeDate(meStartDate()->Text()), CyclePattern);
}

void TfrmBaseOpt::ShowCycleKind(TRadioButton& kind) {
  const struct {
    const char* button;
    const char* panel;
  } kinds[] = {{"rdoEveryday", "pnDay"},
               {"rdoEveryWeek", "pnWeek"},
               {"rdoEveryMonth", "pnMonth"},
               {"rbEveryHour", "pnEveryHour"}};
  for (const auto& k : kinds)
    Part<TPanel>(k.panel).SetVisible(&Part<TRadioButton>(k.button) == &kind);
  if (kind.Name() == "rdoEveryday")
    CycleRequired = "meDay,meStartDate";
  else if (kind.Name() == "rdoEveryWeek")
    CycleRequired = "meWeek,meStartDate";
  else if (kind.Name() == "rbEveryHour")
    CycleRequired = "edEveryHour,meStartDate";
  else if (Part<TRadioButton>("rdomonth_1").Checked())
    CycleRequired = "meMonth_M1,meMonth_D,meStartDate";
  else
    CycleRequired = "meMonth_M2,meStartDate";
}

void TfrmBaseOpt::CycleKindClick(TObject* sender) {
  auto* kind = dynamic_cast<TRadioButton*>(sender);
  if (kind == nullptr || !kind->Checked()) return;
  ShowCycleKind(*kind);
  DeclareSchedule(true);
}

void TfrmBaseOpt::MonthKindClick(TObject*) {
  auto& month = Part<TRadioButton>("rdoEveryMonth");
  if (!month.Checked()) return;
  ShowCycleKind(month);
  DeclareSchedule(true);
}

void TfrmBaseOpt::CycleRangeClick(TObject*) {
  if (Part<TRadioButton>("rbCycleRang_2").Checked())
    RangeRequired = "meCycleRang_2";
  else if (Part<TRadioButton>("rbCycleRang_3").Checked())
    RangeRequired = "meEndDate";
  else
    RangeRequired.clear();
  DeclareSchedule(true);
}

// ---- checks of the period page's fields --------------------------------------------------

void TfrmBaseOpt::CountExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  std::int64_t count = 0;
  if (edit != nullptr && (!ReadInteger(edit->Text(), count) || count < 1)) edit->SetText("1");
}

void TfrmBaseOpt::meMonth_DExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  if (edit == nullptr) return;
  std::int64_t day = 0;
  if (!ReadInteger(edit->Text(), day) || day < 1)
    edit->SetText("1");
  else if (day >= 32)
    edit->SetText("31");
}

void TfrmBaseOpt::IntegerExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  std::int64_t value = 0;
  if (edit != nullptr && (!ReadInteger(edit->Text(), value) || value == 0)) edit->SetText("0");
}

void TfrmBaseOpt::edEveryHourKeyPress(TObject* sender, char& key) {
  const auto* edit = dynamic_cast<TWinControl*>(sender);
  if ((key >= '0' && key <= '9') || key == '\b') return;
  const std::string text = edit != nullptr ? edit->Text() : std::string();
  if (key == '.' && !text.empty() && text.find('.') == std::string::npos) return;
  key = 0;
}

void TfrmBaseOpt::edEveryHourExit(TObject* sender) {
  auto* edit = dynamic_cast<TWinControl*>(sender);
  double hours = 0;
  if (edit != nullptr && (!TryStrToFloat(TrimText(edit->Text()), hours) || hours == 0))
    edit->SetText("1");
}

void TfrmBaseOpt::meCycleRang_2Change(TObject*) {
  Part<TRadioButton>("rbCycleRang_2").SetChecked(true);
}

void TfrmBaseOpt::meEndDateChange(TObject*) {
  // The date mask put on when the field is entered is no typing.
  if (NormalizeDate(meEndDate()->Text()).empty()) return;
  Part<TRadioButton>("rbCycleRang_3").SetChecked(true);
}

// An end date before the start date: the dates compare as "yyyymmdd", whatever order the
// company's layout shows their parts in.
void TfrmBaseOpt::meEndDateExit(TObject*) {
  CheckFailed = false;
  if (!Part<TRadioButton>("rbCycleRang_3").Checked()) return;
  const std::string end = NormalizeDate(meEndDate()->Text());
  const std::string start = NormalizeDate(meStartDate()->Text());
  if (end.empty() || start.empty() || end >= start) return;
  CheckFailed = true;
  ShowMessageCode("E;100082;" + Part<TControl>("rbCycleRang_3").Caption() + ";" +
                  Part<TControl>("lblPeriod11").Caption());
  if (meEndDate()->CanFocus()) meEndDate()->SetFocus();
}

// ---- setting the page up -----------------------------------------------------------------

void TfrmBaseOpt::InitPeriodPage() {
  TComboBox* conditions = cbocondition();
  try {
    if (PeriodPageFresh) {
      for (const char* box : {"cboDayofWeek", "cbo1Month_M2", "cbo2Month_M2", "cboDay_B1",
                              "cboDay_B2", "cboDay_E1", "cboDay_E2", "cboDay1", "cboDay2"})
        Part<TComboBox>(box).SetItemIndex(0);
      for (const char* count : {"meDay", "meWeek", "meMonth_M1", "meMonth_D", "meMonth_M2"})
        Part<TWinControl>(count).SetText("1");
      BuildDynamicFieldList();
      const bool any = DynamicFieldList.Count() > 0;
      if (any) {
        conditions->SetItemIndex(0);
        LoadDynamicField(0);
      }
      gbDynamicFields()->SetEnabled(any);
    }
    CheckDateField(meStartDate(), true);
    std::string separator;
    GetDateSeparator(separator);
    meStartDate()->SetText(DateToString(Today(), GetDateFormat(), separator));
    CycleRequired = "meDay,meStartDate";
    if (!PeriodPageFresh) {
      if (DynamicFieldList.Count() > 0) LoadDynamicField(conditions->ItemIndex());
      for (const char* kind : {"rdoEveryday", "rdoEveryWeek", "rdoEveryMonth", "rbEveryHour"})
        if (auto& button = Part<TRadioButton>(kind); button.Checked()) ShowCycleKind(button);
    }
  } catch (const std::exception&) {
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
  items.Clear();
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
  const std::vector<std::string> dates = Names(DateFieldNames);
  for (std::size_t i = 0; i + 4 < dates.size(); ++i)
    add(dates[i], "D");
  for (const std::string& name : Names(YearMonthFieldNames)) {
    Part<TComboBox>(kBeginRow.unit).SetItemIndex(kMonthUnit);
    Part<TComboBox>(kSingleRow.unit).SetItemIndex(kMonthUnit);
    add(name, "M");
  }
}

std::string TfrmBaseOpt::DynamicFieldEntry(const std::string& control, bool range,
                                           const std::string& kind) const {
  std::string entry = (range ? "0" : "1") + kFieldSep + control;
  const auto addRow = [&](const FieldRow& row) {
    entry += kFieldSep + (Part<TCheckBox>(row.changes).Checked() ? "Y" : "N");
    entry += kFieldSep + Part<TWinControl>(row.count).Text();
    entry += kFieldSep + std::to_string(Part<TComboBox>(row.unit).ItemIndex());
    entry += kFieldSep + std::to_string(Part<TComboBox>(row.mode).ItemIndex());
    entry += kFieldSep + Part<TWinControl>(row.days).Text();
  };
  if (range) {
    addRow(kBeginRow);
    addRow(kFinalRow);
  } else {
    addRow(kSingleRow);
  }
  return entry + kFieldSep + kind;
}

// ---- editing the dynamic fields ------------------------------------------------------------

void TfrmBaseOpt::LoadDynamicField(int index) {
  if (index < 0 || index >= DynamicFieldList.Count()) return;
  const std::vector<std::string> f = Fields(DynamicFieldList.Strings(index));
  const bool range = !f.empty() && f[0] == "0";
  const auto field = [&f](std::size_t number) {
    return number <= f.size() ? f[number - 1] : std::string();
  };
  const auto loadRow = [&](const FieldRow& row, std::size_t first) {
    Part<TCheckBox>(row.changes).SetChecked(field(first) == "Y");
    Part<TWinControl>(row.count).SetText(field(first + 1));
    std::int64_t unit = 0, mode = 0;
    ReadInteger(field(first + 2), unit);
    ReadInteger(field(first + 3), mode);
    Part<TComboBox>(row.unit).SetItemIndex(static_cast<int>(unit));
    Part<TComboBox>(row.mode).SetItemIndex(static_cast<int>(mode));
    Part<TWinControl>(row.days).SetText(field(first + 4));
  };
  loadingField_ = true;
  try {
    Part<TPanel>("pnSp").SetVisible(range);
    Part<TPanel>("pnEdit").SetVisible(!range);
    if (range) {
      loadRow(kBeginRow, 3);
      loadRow(kFinalRow, 8);
    } else {
      loadRow(kSingleRow, 3);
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
  const std::vector<std::string> f = Fields(DynamicFieldList.Strings(index));
  const bool range = !f.empty() && f[0] == "0";
  const std::size_t kindField = range ? kRangeKindField : kSingleKindField;
  const bool months = f.size() >= kindField && f[kindField - 1] == "M";
  const auto enableRow = [&](const FieldRow& row) {
    const bool open = Part<TCheckBox>(row.changes).Checked();
    auto& mode = Part<TComboBox>(row.mode);
    Part<TWinControl>(row.count).SetEnabled(open);
    Part<TWinControl>(row.unit).SetEnabled(open && !months);
    mode.SetEnabled(open && !months);
    Part<TWinControl>(row.days).SetEnabled(open && !months && mode.ItemIndex() == 0);
  };
  if (range) {
    if (months) Part<TComboBox>(kFinalRow.unit).SetItemIndex(kMonthUnit);
    enableRow(kBeginRow);
    enableRow(kFinalRow);
  } else {
    enableRow(kSingleRow);
  }
}

void TfrmBaseOpt::UpdatePeriodControls() {
  const int index = cbocondition()->ItemIndex();
  if (index < 0 || index >= DynamicFieldList.Count()) return;
  const std::vector<std::string> f = Fields(DynamicFieldList.Strings(index));
  if (f.size() < 2) return;
  const bool range = f[0] == "0";
  const std::size_t kindField = range ? kRangeKindField : kSingleKindField;
  const std::string kind = f.size() >= kindField ? f[kindField - 1] : std::string();
  DynamicFieldList.SetStrings(index, DynamicFieldEntry(f[1], range, kind));
}

void TfrmBaseOpt::cboconditionChange(TObject*) {
  LoadDynamicField(cbocondition()->ItemIndex());
}

void TfrmBaseOpt::DynamicFieldEnter(TObject*) {
  EditingDynamicField = true;
}

void TfrmBaseOpt::DynamicFieldChange(TObject*) {
  if (loadingField_) return;
  EnableDynamicRows();
  if (EditingDynamicField) UpdatePeriodControls();
}

// ---- the run-mode fields follow the schedule --------------------------------------------------

void TfrmBaseOpt::SynchroniseRunFields() {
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
  edDate()->SetText(first != 0 ? DateToString(first, format, separator) : std::string());
  edHour()->SetText(Part<TWinControl>("sePeriodHour").Text());
  edMin()->SetText(Part<TWinControl>("sePeriodMin").Text());
}

}  // namespace ox
