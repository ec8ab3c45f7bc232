// The figures of the material variance summary: each work order's standard and actual
// material, labour and overhead cost in the month, read from the ERP database.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "outside/module/VarianceConditions.h"

namespace ox::module {

struct CostPair {
  double standard = 0;
  double actual = 0;
  double Variance() const { return actual - standard; }
};

struct VarianceRow {
  std::string type, number, item, itemName;
  CostPair material, labour, overhead;
  CostPair Total() const;
};

struct VarianceReport {
  VarianceConditions conditions;
  std::vector<VarianceRow> rows;
  VarianceRow totals;  // the sums of every row
};

// The report's rows in order of type and number, the year-month read in the date layout
// of the job's company; raises Exception when the database cannot be read or the
// year-month is none. Conditions reach the database as bound parameters only.
VarianceReport LoadVarianceReport(const std::filesystem::path& database,
                                  const VarianceConditions& conditions);

}  // namespace ox::module
