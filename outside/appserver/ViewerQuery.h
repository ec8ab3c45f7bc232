// The query of the web report viewer page "/Server/ReportView.aspx": which generated
// report the address names. The client builds it as
//   ReportID=<program>&ExtName=&MainTable=<program><request><report ID>&...
// with the report ID the first 8 characters of the request number followed by "0001";
// the other parameters (user, company, database, culture, page break, send key) do not
// choose the report. Only names made of letters, digits, "-" and "_" are taken, so a
// query can never name a file outside the report folder.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ox::appserver {

// The query's parameters, percent-decoded, as the HTTP library hands them over.
using QueryParameters = std::multimap<std::string, std::string>;

struct ViewerReport {
  std::string program;    // upper case
  std::string requestNo;  // the request the report was produced under
  std::string reportID;
};

// A query that names no report: the HTTP status and a short plain reason that never
// repeats a query value.
struct ViewerRefusal {
  int status = 400;
  std::string reason;
};

// Whether a program code (letters and digits) has a report on this server.
using KnownProgram = std::function<bool(std::string_view program)>;

// The report the query names, or why it names none (400).
std::variant<ViewerReport, ViewerRefusal> ReadViewerQuery(const QueryParameters& query,
                                                          const KnownProgram& known);

}  // namespace ox::appserver
