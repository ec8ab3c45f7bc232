// The report's server module as the client loads it (by file name, GetSvrController),
// and what its figures are checked against: the sample ERP database built from the
// reference host's scripts and sums the tests make themselves from its raw cost rows.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/ServerModule.h"
#include "platform/Variant.h"

namespace ox::test {

struct CostRow {
  std::string type, number, month;
  double cost[6];  // standard and actual material, labour, overhead
};

// Builds the sample database from the SQL scripts of `scripts` into `file` and answers
// every cost row, read back with a query of its own.
std::vector<CostRow> MakeSampleDatabase(const std::filesystem::path& file,
                                        const std::filesystem::path& scripts);

// The sums of the month's rows the filter keeps: standard and actual of each part.
std::vector<double> CostSums(const std::vector<CostRow>& rows, const std::string& month,
                             const std::function<bool(const CostRow&)>& keep);

// A work order as the condition panel writes it: type padded to 4, "-", number to 11.
std::string Panel(const std::string& type, const std::string& number);

// The condition values of a report job: year-month, work orders, mode, parts apart, and
// a sign-off, footnote and date type holding texts the page must escape.
Variant Values(const std::string& month, const Variant& orders, const std::string& mode,
               bool apart);

// A report job (kind "R") as the client hands it to the module.
Variant ReportJob(const std::string& requestNo, const Variant& values,
                  const std::string& reportID = "0001");

// The fields of the report CSV's line that starts with "合计"; none when there is none.
std::vector<std::string> TotalsLine(const std::filesystem::path& csv);

// Expects a figure of the report to be the sum to the cent.
void ExpectFigure(const std::string& text, double expected);

// MVAR52S.so loaded from a folder as the client loads it.
class ServerModuleFile {
 public:
  explicit ServerModuleFile(const std::filesystem::path& folder);
  ~ServerModuleFile();
  ServerModuleFile(const ServerModuleFile&) = delete;
  ServerModuleFile& operator=(const ServerModuleFile&) = delete;

  // Runs the job as the client does: Run, then GetMessage. Answers whether Run succeeded.
  bool Run(const Variant& job, std::string& message) const;

 private:
  void* library_ = nullptr;
  GetSvrControllerProc getController_ = nullptr;
};

}  // namespace ox::test
