// The option form's job arrays: the header that says what runs for whom, the condition
// values for the server and, beside them, the descriptions that name the control and
// label of each value. Every class of the form fills its own entries; a job leaves the
// form only when every entry is filled.
#include <algorithm>
#include <iterator>
#include <string>

#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Machine.h"

namespace ox {

namespace {

// The marks that open a selection panel's value: a range, or a list of rows.
const std::string kRangeMark(1, '\x04');
const std::string kListMark(1, '\x05');

// An array with bounds 1..count, every element Null.
Variant NullArray(int count) {
  Variant array = VarArrayCreate({1, std::max(count, 0)});
  for (int i = 1; i <= count; ++i)
    array[i] = Variant::Null();
  return array;
}

// The high bound of a one-dimensional array; -1 for anything else.
int HighBound(const Variant& array) {
  return VarArrayDimCount(array) == 1 ? VarArrayHighBound(array, 1) : -1;
}

// The first of 1..count that is missing, empty or Null; 0 when all are filled.
int FirstMissing(const Variant& array, int count) {
  const int low = VarArrayLowBound(array, 1);
  for (int i = 1; i <= count; ++i)
    if (i < low || array[i].isEmpty() || array[i].isNull()) return i;
  return 0;
}

// Whether an array a class of the form filled is whole: `count` entries, none left
// empty. Otherwise the person is told which array (the label of language key `key`),
// how many entries it should have, and its bound or the empty entry.
bool Complete(TfrmBaseGene& form, const Variant& array, int count, const char* key,
              std::string_view fallback) {
  std::string label;
  form.GetLangText("TfrmBaseGene", key, label, true, Gb(fallback));
  const int high = HighBound(array);
  if (high != count) {
    const Variant args[] = {label, std::to_string(count), std::to_string(high)};
    form.ShowCodedMessage("W", "000002", {}, args);
    return false;
  }
  if (const int missing = FirstMissing(array, count); missing != 0) {
    const Variant args[] = {label, std::to_string(count), std::to_string(missing)};
    form.ShowCodedMessage("W", "000003", {}, args);
    return false;
  }
  return true;
}

// One row of a list-mode panel: [caption, sub-item 1, ..., sub-item m].
Variant RowValue(const TListItem& row) {
  const TStrings& subItems = *row.SubItems();
  Variant value = VarArrayCreate({0, subItems.Count()});
  value[0] = row.Caption();
  for (int i = 0; i < subItems.Count(); ++i)
    value[i + 1] = subItems.Strings(i);
  return value;
}

}  // namespace

bool TfrmBaseGene::BuildJobParams() {
  const int headers = static_cast<int>(HeaderCount);
  const int entries = EntryCount;
  if (headers <= 0 || (entries <= 0 && !AutoConfirm)) {
    const Variant args[] = {""};
    ShowCodedMessage("I", "000003", {}, args);
    return false;
  }
  Variant header = NullArray(headers);
  Variant descs = NullArray(entries);
  Variant values = NullArray(entries);
  const int offset = entries - BaseEntryCount;
  if (!GetParamDescriptions(descs, offset) ||
      !Complete(*this, descs, entries, "sOption", "选择条件文字"))
    return false;
  if (!GetParamValues(values, offset) ||
      !Complete(*this, values, entries, "sOptionInf", "选择条件信息"))
    return false;
  if (!GetJobHeader(header, headers) ||
      !Complete(*this, header, headers, "sEnvSetting", "环境设置"))
    return false;
  // The server keeps the texts in the database's code page.
  if (const TCodeConverter* converter = OxConverter()) {
    descs = converter->RecoverDataString(descs);
    values = converter->RecoverDataString(values);
  }
  JobParams = VarArrayOf({header, descs, values});
  return true;
}

bool TfrmBaseGene::GetJobHeader(Variant& header, int count) {
  // The moment is a date-time value: no text, so no date format of the process is
  // involved.
  const Variant entries[] = {UpperAscii(ProgramCode),
                             static_cast<int>(HeaderCount),
                             EntryCount,
                             CompanyID,
                             UserID,
                             DbName,
                             Variant::FromDate(Now()),
                             ServerProgID,
                             UpperAscii(JobKind)};
  const int last = std::min(count, static_cast<int>(std::size(entries)));
  for (int i = 1; i <= last; ++i)
    header[i] = entries[i - 1];
  return true;
}

bool TfrmBaseGene::GetParamDescriptions(Variant& descs, int offset) {
  try {
    RunLocallyFlag = true;
    const TDBLabel* label = lblToday();
    if (label == nullptr) throw Exception("lblToday");
    descs[offset + BaseEntryCount] = VarArrayOf({label->Caption(), "edPrintDate"});
    return true;
  } catch (const std::exception&) {
    std::string text;
    LookupMessage("I", "000011", text);
    ShowMessageCode("E;000030;" + text);
    return false;
  }
}

bool TfrmBaseGene::GetParamValues(Variant& values, int offset) {
  try {
    values[offset + BaseEntryCount] = PrintDateValue();
    return true;
  } catch (const std::exception&) {
    ShowMessageCode("E;000030");
    return false;
  }
}

void TfrmBaseGene::GetPanelValue(const TSelectPanel& panel, Variant& values, int index) const {
  Variant value;
  if (panel.IsRangeMode()) {
    value = VarArrayOf({kRangeMark, panel.edBegin()->Text(), panel.edFinal()->Text()});
  } else {
    const TListItems& rows = *panel.Items();
    value = VarArrayCreate({0, rows.Count()});
    value[0] = kListMark;
    for (int r = 0; r < rows.Count(); ++r)
      value[r + 1] = RowValue(*rows[r]);
  }
  if (index < 0)
    values = std::move(value);
  else
    values[index] = std::move(value);
}

std::string TfrmBaseGene::PrintDateValue() {
  const TMaskEdit* edit = edPrintDate();
  const std::string text = edit != nullptr ? edit->Text() : std::string();
  const std::string_view trimmed = TrimText(text);
  if (trimmed.empty()) return {};
  std::string separator;
  GetDateSeparator(separator);
  // A separator at either end: the mask is only partly filled.
  if (trimmed.starts_with(separator) || trimmed.ends_with(separator)) return {};
  return NormalizeDate(text);
}

}  // namespace ox
