// The web report of the tests of the report site: February's work orders 01-00031 to
// 01-00052 written by the real server module under a request number and the report ID
// the report form gives it (the request's first 8 characters and "0001"), and the report
// form's view of it on a site.
#pragma once

#include <filesystem>
#include <string>

#include "framework/WebReportAddress.h"
#include "tests/support/SampleReport.h"

namespace ox::test {

inline constexpr char kWebRequestNo[] = "20240305000123";
inline constexpr char kWebReportID[] = "202403050001";

// Builds the sample database below $MVAR52_DATA and answers its cost rows.
inline std::vector<CostRow> MakeWebSample(const std::filesystem::path& data) {
  std::filesystem::create_directories(data / "host");
  return MakeSampleDatabase(data / "host/sample-erp.db",
                            std::filesystem::path(OX_SOURCE_DIR) / "outside/host/sample");
}

inline bool WriteWebReport(const ServerModuleFile& module, std::string& message) {
  const Variant range =
      VarArrayOf({std::string(1, '\x04'), Panel("01", "00031"), Panel("01", "00052")});
  return module.Run(ReportJob(kWebRequestNo, Values("202402", range, "A", true), kWebReportID),
                    message);
}

inline WebReportRequest WebRequest(const std::string& site) {
  WebReportRequest request;
  request.site = site;
  request.userID = "U1";
  request.companyID = "C1";
  request.dbName = "DB";
  request.uiCodePage = "936";
  request.programCode = "MVAR52";
  request.requestNo = kWebRequestNo;
  request.sendKey = "20240305102030";
  return request;
}

}  // namespace ox::test
