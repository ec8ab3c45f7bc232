// Relative-date entries: how a date condition shifts, kept as one text whose fields are
// separated by code 3. A range entry is "0", the control, the begin row, the final row
// and the kind (13 fields); a single entry "1", the control, its row and the kind (8).
// A row is: changes ("Y"/"N"), count, unit (0 weeks, 1 months), mode (0 plus or minus
// days, 1 first day, 2 last day), days. The period page's dynamic fields and the scheme
// save dialog edit such entries with the same five controls per row.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "controls/OxSpin.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"

namespace ox {

// The five controls of one row.
struct RelativeDateRow {
  TCheckBox* changes;
  TOxSpinEdit* count;
  TComboBox* unit;
  TComboBox* mode;
  TOxSpinEdit* days;

  // Shows the row's fields of an entry, the first being field number `first` (from 1).
  void Load(const std::vector<std::string>& fields, std::size_t first) const;
};

// The fields of an entry, in order.
std::vector<std::string> EntryFields(const std::string& entry);
// The entry the rows' controls make now: "0" with two rows, "1" with one.
std::string RelativeDateEntry(const std::string& control,
                              std::initializer_list<RelativeDateRow> rows, const std::string& kind);

}  // namespace ox
