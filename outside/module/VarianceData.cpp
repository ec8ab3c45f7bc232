/*
 * Loads the month's per-order standard and actual costs from an SQLite database opened read-only.
 * The job's year-month is first normalized with the company's date layout, then bound with the
 * range ends into one query. Rows are filtered against an order list if the job has one, and
 * summed into the totals as they are read. Any open, prepare or step failure raises Exception; the
 * handles are released by unique_ptr deleters.
 */
#include "outside/module/VarianceData.h"

#include <sqlite3.h>

#include <memory>

#include "platform/Exceptions.h"

namespace ox::module {

namespace {

// The range ends compare the joined "type-number" text, so "01-00001" admits "01-00005". An empty
// bound drops that side of the range.
constexpr const char* kSelect =
    "SELECT c.type, c.number, w.item, COALESCE(i.name, ''), c.std_material, c.act_material, "
    "c.std_labour, c.act_labour, c.std_overhead, c.act_overhead "
    "FROM work_order_costs c JOIN work_orders w ON w.type = c.type AND w.number = c.number "
    "LEFT JOIN items i ON i.code = w.item "
    "WHERE c.year_month = ?1 AND (?2 = '' OR c.type || '-' || c.number >= ?2) "
    "AND (?3 = '' OR c.type || '-' || c.number <= ?3) "
    "ORDER BY c.type, c.number";

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// Only a key with both parts empty gives "", which leaves the range open. {"01", ""} gives "01-".
std::string KeyText(const OrderKey& key) {
  return key.first.empty() && key.second.empty() ? std::string() : key.first + "-" + key.second;
}

void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Text(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void Add(CostPair& sum, const CostPair& cost) {
  sum.standard += cost.standard;
  sum.actual += cost.actual;
}

// A listed key with an empty type matches an order of that number in any type.
bool Listed(const std::vector<OrderKey>& orders, const VarianceRow& row) {
  for (const OrderKey& key : orders)
    if (key.second == row.number && (key.first.empty() || key.first == row.type)) return true;
  return false;
}

// The company's date layout: "Sys001" (format) and "Sys002" (separator), each of its
// default when the company has none.
DateSettings CompanyDateLayout(sqlite3* db, const std::string& company) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(
          db,
          "SELECT (SELECT value FROM settings WHERE company = ?1 AND name = 'Sys001'),"
          " (SELECT value FROM settings WHERE company = ?1 AND name = 'Sys002')",
          -1, &raw, nullptr) != SQLITE_OK)
    throw Exception(std::string("数据库查询失败：") + sqlite3_errmsg(db));
  // Wrapped right after prepare, so the statement is finalized if the step below throws.
  std::unique_ptr<sqlite3_stmt, Finalize> stmt(raw);
  Bind(stmt.get(), 1, company);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW)
    throw Exception(std::string("数据库查询失败：") + sqlite3_errmsg(db));
  return ReadDateSettings(Text(stmt.get(), 0), Text(stmt.get(), 1));
}

}  // namespace

// Each side sums material, labour and overhead, so Variance() on the result is the order's total
// variance.
CostPair VarianceRow::Total() const {
  return {material.standard + labour.standard + overhead.standard,
          material.actual + labour.actual + overhead.actual};
}

VarianceReport LoadVarianceReport(const std::filesystem::path& database,
                                  const VarianceConditions& conditions) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is wrapped before the
  // check to close it on the throw.
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  if (opened != SQLITE_OK) throw Exception("无法打开数据库：" + database.string());
  VarianceReport report{conditions, {}, {}};
  // The stored year-month becomes "YYYYMM" and is what ?1 binds.
  report.conditions.yearMonth =
      YearMonthOf(conditions.yearMonth, CompanyDateLayout(db.get(), conditions.company));
  sqlite3_stmt* rawStmt = nullptr;
  if (sqlite3_prepare_v2(db.get(), kSelect, -1, &rawStmt, nullptr) != SQLITE_OK)
    throw Exception(std::string("数据库查询失败：") + sqlite3_errmsg(db.get()));
  std::unique_ptr<sqlite3_stmt, Finalize> stmt(rawStmt);
  Bind(stmt.get(), 1, report.conditions.yearMonth);
  // For an order list the range stays open and the rows are filtered at the loop instead.
  Bind(stmt.get(), 2, conditions.orderList ? std::string() : KeyText(conditions.rangeBegin));
  Bind(stmt.get(), 3, conditions.orderList ? std::string() : KeyText(conditions.rangeFinal));
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    VarianceRow row{Text(stmt.get(), 0),
                    Text(stmt.get(), 1),
                    Text(stmt.get(), 2),
                    Text(stmt.get(), 3),
                    {},
                    {},
                    {}};
    // Columns 4 to 9 hold standard/actual pairs; for i = 1 (labour) columns 6 and 7 are read.
    CostPair* costs[] = {&row.material, &row.labour, &row.overhead};
    for (int i = 0; i < 3; ++i)
      *costs[i] = {sqlite3_column_double(stmt.get(), 4 + 2 * i),
                   sqlite3_column_double(stmt.get(), 5 + 2 * i)};
    // The filter runs before summing, so the totals count only the listed orders.
    if (conditions.orderList && !Listed(conditions.orders, row)) continue;
    Add(report.totals.material, row.material);
    Add(report.totals.labour, row.labour);
    Add(report.totals.overhead, row.overhead);
    report.rows.push_back(std::move(row));
  }
  // Any code other than SQLITE_ROW ends the loop; only SQLITE_DONE means every row was read.
  if (step != SQLITE_DONE)
    throw Exception(std::string("数据库查询失败：") + sqlite3_errmsg(db.get()));
  return report;
}

}  // namespace ox::module
