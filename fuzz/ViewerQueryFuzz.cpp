// The viewer page's query as the report site receives it: lines "name=value" of any
// bytes. A query is either refused with 400 or names a report whose file name stays a
// plain name inside the report folder, and whose main table is the one asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "outside/appserver/ViewerQuery.h"
#include "outside/module/ModuleFolders.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ox::appserver::QueryParameters query;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const std::size_t equals = line.find('=');
    query.emplace(std::string(line.substr(0, equals)),
                  equals == std::string_view::npos ? "" : std::string(line.substr(equals + 1)));
    start = end + 1;
  }
  const auto read = ox::appserver::ReadViewerQuery(
      query, [](std::string_view program) { return program == "MVAR52"; });
  if (const auto* refusal = std::get_if<ox::appserver::ViewerRefusal>(&read)) {
    ox::fuzz::Check(refusal->status == 400 && !refusal->reason.empty());
    return 0;
  }
  const auto& report = std::get<ox::appserver::ViewerReport>(read);
  ox::fuzz::Check(report.program == "MVAR52");
  const std::string asked = query.find("MainTable")->second;
  ox::fuzz::Check(asked.size() ==
                      report.program.size() + report.requestNo.size() + report.reportID.size() &&
                  asked.ends_with(report.requestNo + report.reportID));
  try {
    const std::string stem = ox::module::ReportStem(report.requestNo, report.reportID);
    ox::fuzz::Check(stem.find_first_of("/.\\") == std::string::npos);
  } catch (const ox::Exception&) {
    __builtin_trap();  // a query read as a report must name a plain file
  }
  return 0;
}
