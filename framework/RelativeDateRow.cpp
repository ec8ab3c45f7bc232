/*
 * Fills a row's five controls from an entry's fields and builds entries back from rows. Fields are
 * split and joined on the code-3 separator through the token helpers. Load and RelativeDateEntry
 * handle the same five fields per row in the same order, so an entry built from rows loads back
 * into them field for field.
 */
#include "framework/RelativeDateRow.h"

#include <cstdint>

#include "lib/LibStrs.h"
#include "platform/AsciiText.h"

namespace ox {

namespace {

const std::string kFieldSep(1, '\x03');

// Field numbers count from 1. A number past the end, or a field that does not read as an integer
// once trimmed, gives 0, the list's first line.
int IndexOf(const std::vector<std::string>& fields, std::size_t number) {
  std::int64_t value = 0;
  if (number > fields.size() || !TryStrToInt64(TrimText(fields[number - 1]), value)) return 0;
  return static_cast<int>(value);
}

}  // namespace

void RelativeDateRow::Load(const std::vector<std::string>& fields, std::size_t first) const {
  const auto field = [&fields](std::size_t number) {
    // A field past the end reads as empty text, so a short entry blanks the row's text controls
    // instead of failing.
    return number <= fields.size() ? fields[number - 1] : std::string();
  };
  changes->SetChecked(field(first) == "Y");
  count->SetText(field(first + 1));
  unit->SetItemIndex(IndexOf(fields, first + 2));
  mode->SetItemIndex(IndexOf(fields, first + 3));
  days->SetText(field(first + 4));
}

std::vector<std::string> EntryFields(const std::string& entry) {
  std::vector<std::string> fields;
  for (int i = 1, count = NumToken(entry, kFieldSep); i <= count; ++i)
    fields.push_back(GetToken(entry, kFieldSep, i));
  return fields;
}

std::string RelativeDateEntry(const std::string& control,
                              std::initializer_list<RelativeDateRow> rows,
                              const std::string& kind) {
  // The flag is "0" for more than one row and "1" otherwise. Two rows give 2 + 5 + 5 + 1 = 13
  // fields, and one row gives 2 + 5 + 1 = 8.
  std::string entry = (rows.size() > 1 ? "0" : "1") + kFieldSep + control;
  for (const RelativeDateRow& row : rows) {
    entry += kFieldSep + (row.changes->Checked() ? "Y" : "N");
    entry += kFieldSep + row.count->Text();
    entry += kFieldSep + std::to_string(row.unit->ItemIndex());
    entry += kFieldSep + std::to_string(row.mode->ItemIndex());
    entry += kFieldSep + row.days->Text();
  }
  return entry + kFieldSep + kind;
}

}  // namespace ox
