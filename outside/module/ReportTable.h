// The material variance summary laid out once as title, condition lines, a table and
// closing lines, for the HTML, CSV and workbook writers alike.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "outside/module/VarianceData.h"

namespace ox::module {

using Cell = std::variant<std::string, double>;

struct ReportTable {
  std::string title;
  std::vector<std::string> conditionLines;
  std::vector<std::string> header;
  std::vector<std::vector<Cell>> rows;    // the last one holds the totals
  std::vector<std::string> closingLines;  // footnote, then sign-off
};

ReportTable LayOut(const VarianceReport& report);

// A figure as the report prints it: two decimals.
std::string FigureText(double value);

}  // namespace ox::module
