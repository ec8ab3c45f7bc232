/*
 * Lays out a VarianceReport as a ReportTable that all three writers share. The apart flag decides
 * whether each row carries material, labour and overhead cost pairs or a single total cost pair.
 * Header and rows both follow that choice, so each row has 4 + 3 per part cells. A totals row is
 * always appended last, and the closing lines come from the note block, then the sign-in block.
 */
#include "outside/module/ReportTable.h"

#include <cstdio>

namespace ox::module {

namespace {

std::string OrderText(const OrderKey& key) {
  // An order key of {"5101","0001"} prints as "5101-0001".
  return key.first + "-" + key.second;
}

std::string OrdersLine(const VarianceConditions& c) {
  std::string line = "工单：";
  // Without a list the line shows the range as "begin ~ final". With a list it shows every order,
  // separated by commas.
  if (!c.orderList) return line + OrderText(c.rangeBegin) + " ~ " + OrderText(c.rangeFinal);
  for (std::size_t i = 0; i < c.orders.size(); ++i)
    line += (i == 0 ? "" : ", ") + OrderText(c.orders[i]);
  return line;
}

// Each pair adds three number cells: standard, actual and the pair's Variance().
void AddPair(std::vector<Cell>& cells, const CostPair& cost) {
  cells.emplace_back(cost.standard);
  cells.emplace_back(cost.actual);
  cells.emplace_back(cost.Variance());
}

std::vector<Cell> CellsOf(const VarianceRow& row, bool apart) {
  // Four text cells come first, then 9 numbers when apart or 3 when not.
  std::vector<Cell> cells{row.type, row.number, row.item, row.itemName};
  if (apart) {
    AddPair(cells, row.material);
    AddPair(cells, row.labour);
    AddPair(cells, row.overhead);
  } else {
    AddPair(cells, row.Total());
  }
  return cells;
}

void AddBlock(std::vector<std::string>& lines, const PrintBlock& block) {
  // Empty lines of a block are dropped.
  for (const std::string& line : block.lines)
    if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::string FigureText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value + 0.0);  // + 0.0: no "-0.00"
  return text;
}

ReportTable LayOut(const VarianceReport& report) {
  const VarianceConditions& c = report.conditions;
  ReportTable table;
  table.title = "材料差异汇总表";
  table.conditionLines = {"年月：" + c.yearMonth, OrdersLine(c), "查询方式：" + c.lookupMode,
                          std::string("料工费分离：") + (c.apart ? "是" : "否")};
  // The date type line appears only when the job gave one.
  if (!c.dateType.empty()) table.conditionLines.push_back("日期类型：" + c.dateType);
  table.header = {"工单类别", "工单号", "产品", "品名"};
  const std::vector<std::string> parts =
      c.apart ? std::vector<std::string>{"材料", "人工", "制费"} : std::vector<std::string>{"成本"};
  for (const std::string& part : parts)
    table.header.insert(table.header.end(), {"标准" + part, "实际" + part, part + "差异"});
  for (const VarianceRow& row : report.rows)
    table.rows.push_back(CellsOf(row, c.apart));
  // The totals row is a copy, so its label can be set without changing the report.
  VarianceRow totals = report.totals;
  totals.type = "合计";
  table.rows.push_back(CellsOf(totals, c.apart));
  AddBlock(table.closingLines, c.note);
  AddBlock(table.closingLines, c.signIn);
  return table;
}

}  // namespace ox::module
