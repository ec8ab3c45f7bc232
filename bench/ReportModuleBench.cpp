// The report's server module over 10,000 work orders of one month: the query, the
// layout and the three files (HTML, CSV, workbook).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "outside/module/ReportFiles.h"

namespace {

namespace fs = std::filesystem;

// A database of `orders` work orders costed in January 2024.
fs::path MakeDatabase(const fs::path& folder, int orders) {
  // Each call rebuilds the file from scratch, so a database left by an earlier run never meets the
  // CREATE TABLE statements or the key constraints of the inserts.
  const fs::path file = folder / "bench-erp.db";
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The recursive CTE counts i from 1 to `orders`, and each i becomes one order of type '01' in
  // month 202401. For example, i = 7 gives number "000007" and planned 7 % 9 + 1 = 8, so its cost
  // row holds 100 standard and 102 actual material.
  const std::string script =
      "CREATE TABLE work_orders (type TEXT, number TEXT, year_month TEXT, item TEXT,"
      " planned REAL, status TEXT, PRIMARY KEY (type, number));"
      "CREATE TABLE items (code TEXT PRIMARY KEY, name TEXT, unit TEXT);"
      "INSERT INTO items VALUES ('A1001', '产品一', 'PCS');"
      "CREATE TABLE settings (company TEXT, name TEXT, value TEXT, PRIMARY KEY (company, name));"
      "CREATE TABLE work_order_costs (type TEXT, number TEXT, year_month TEXT,"
      " std_material REAL, act_material REAL, std_labour REAL, act_labour REAL,"
      " std_overhead REAL, act_overhead REAL, PRIMARY KEY (type, number, year_month));"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(orders) +
      ") INSERT INTO work_orders SELECT '01', printf('%06d', i), '202401', 'A1001', i % 9 + 1,"
      " 'N' FROM n;"
      "INSERT INTO work_order_costs SELECT type, number, year_month, planned * 12.5,"
      " planned * 12.75, planned * 3, planned * 3.5, planned, planned * 0.9 FROM work_orders;";
  sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return file;
}

void BM_ReportOf10000WorkOrders(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / "mvar52s-bench";
  fs::create_directories(folder);
  const fs::path database = MakeDatabase(folder, 10000);
  ox::module::VarianceConditions conditions;
  conditions.yearMonth = "202401";
  conditions.lookupMode = "A";
  // Arg(0) and Arg(1) time the same report with `apart` off and on.
  conditions.apart = state.range(0) != 0;
  for (auto _ : state) {
    // Loading, layout and writing all sit inside the timed loop, so every iteration pays for the
    // query and for all three output files.
    const auto report = ox::module::LoadVarianceReport(database, conditions);
    benchmark::DoNotOptimize(
        ox::module::WriteReportFiles(ox::module::LayOut(report), folder / "report"));
  }
  // This removes the database together with the report files written beside it.
  fs::remove_all(folder);
}
BENCHMARK(BM_ReportOf10000WorkOrders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
