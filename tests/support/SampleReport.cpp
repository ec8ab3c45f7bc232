/*
 * Test helpers around a report server module and its expected figures. MakeSampleDatabase runs the
 * SQL scripts into a SQLite file and reads the cost rows back, and CostSums turns those rows into
 * expected totals. Values and ReportJob build the Variant arrays of a job, which
 * ServerModuleFile::Run hands to the module loaded from its shared library. TotalsLine and
 * ExpectFigure then read the report CSV's totals and compare them with the sums. Setup problems
 * are reported as non-fatal gtest expectations, so each function carries on after a failure.
 */
#include "tests/support/SampleReport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/CodePage.h"
#include "tests/support/TestMachine.h"

namespace ox::test {

std::vector<CostRow> MakeSampleDatabase(const std::filesystem::path& file,
                                        const std::filesystem::path& scripts) {
  sqlite3* db = nullptr;
  // A failed open is recorded as an expectation failure, and the function continues.
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(scripts))
    files.push_back(entry.path());
  // Directory iteration order is unspecified; sorting runs the scripts in lexicographic path
  // order.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& script : files)
    EXPECT_EQ(sqlite3_exec(db, ReadFileText(script).c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << script;
  std::vector<CostRow> rows;
  sqlite3_stmt* stmt = nullptr;
  // Columns are read by position (0 type, 1 number, 2 month, 3 to 8 the six costs), so the table's
  // column order matters.
  sqlite3_prepare_v2(db, "SELECT * FROM work_order_costs", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    CostRow row;
    row.type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    row.number = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    row.month = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    for (int i = 0; i < 6; ++i)
      row.cost[i] = sqlite3_column_double(stmt, 3 + i);
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

std::vector<double> CostSums(const std::vector<CostRow>& rows, const std::string& month,
                             const std::function<bool(const CostRow&)>& keep) {
  // The sums are in the same order as CostRow::cost; a month with no kept rows gives six zeros.
  std::vector<double> sums(6, 0.0);
  for (const CostRow& row : rows)
    if (row.month == month && keep(row))
      for (int i = 0; i < 6; ++i)
        sums[i] += row.cost[i];
  return sums;
}

std::string Panel(const std::string& type, const std::string& number) {
  // Pads to a fixed width of 16, for example Panel("AB", "123") gives "AB" plus 2 spaces, "-",
  // "123" plus 8 spaces.
  return type + std::string(4 - type.size(), ' ') + "-" + number +
         std::string(11 - number.size(), ' ');
}

namespace {

Variant Block(const std::string& code, const std::string& line) {
  // A six-element array with the code and the line third and fourth, and the last two elements
  // empty.
  return VarArrayOf({"每页打印", true, code, line, "", ""});
}

}  // namespace

Variant Values(const std::string& month, const Variant& orders, const std::string& mode,
               bool apart) {
  // Bounds 1 to 7, so the condition values are addressed 1-based.
  Variant values = VarArrayCreate({1, 7});
  values[1] = month;
  values[2] = orders;
  values[3] = mode;
  values[4] = apart ? "Y" : "N";
  // The client's texts: narrow in its code page (936), or wide.
  values[5] = Block("S01", Gb("审核：<王>"));
  values[6] = Block("N01", Gb("注：单位 元 & 角"));
  // Unlike the other elements, element 7 is itself a two-element array: a number and a wide
  // string.
  values[7] = VarArrayOf({2, u"按结账日"});
  return values;
}

Variant ReportJob(const std::string& requestNo, const Variant& values,
                  const std::string& reportID) {
  // Twelve elements, with the condition values sixth, followed by 7 (the values' upper bound), the
  // kind "R" and the report ID ninth.
  return VarArrayOf({requestNo, "", "C1", "U1", "DB", values, 7, "R", reportID, 1, 0, "936"});
}

std::vector<std::string> TotalsLine(const std::filesystem::path& csv) {
  std::ifstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    // A start position of 0 makes rfind a prefix test.
    if (line.rfind("合计", 0) != 0) continue;
    std::vector<std::string> fields;
    // Cutting at the carriage return makes CRLF and LF files give the same last field.
    std::stringstream cells(line.substr(0, line.find('\r')));
    for (std::string field; std::getline(cells, field, ',');)
      fields.push_back(field);
    // Only the first matching line is returned.
    return fields;
  }
  return {};
}

void ExpectFigure(const std::string& text, double expected) {
  // The tolerance of 0.006 accepts a figure rounded to the cent: 12.345 printed as 12.35 is off by
  // 0.005. std::stod throws when the text does not start with a number.
  EXPECT_NEAR(std::stod(text), expected, 0.006) << text;
}

ServerModuleFile::ServerModuleFile(const std::filesystem::path& folder)
    : library_(dlopen((folder / "MVAR52S.so").c_str(), RTLD_NOW)) {
  EXPECT_NE(library_, nullptr) << dlerror();
  // When the load fails, getController_ stays null, and Run then returns false.
  if (library_ != nullptr)
    getController_ = reinterpret_cast<GetSvrControllerProc>(dlsym(library_, "GetSvrController"));
  EXPECT_NE(getController_, nullptr);
}

ServerModuleFile::~ServerModuleFile() {
  if (library_ != nullptr) dlclose(library_);
}

bool ServerModuleFile::Run(const Variant& job, std::string& message) const {
  if (getController_ == nullptr) return false;
  // The controller is deleted when Run returns, after its message has been read.
  std::unique_ptr<TServerModuleController> controller(getController_());
  bool ok = true;
  // Only exceptions derived from std::exception are caught; the message is read even after a
  // failed Run.
  try {
    controller->Run(job);
  } catch (const std::exception&) {
    ok = false;
  }
  std::u16string wide;
  controller->GetMessage(wide);
  // The module's UTF-16 message is handed back as UTF-8.
  message = WideToUtf8(wide);
  return ok;
}

}  // namespace ox::test
