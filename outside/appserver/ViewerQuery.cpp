#include "outside/appserver/ViewerQuery.h"

#include <algorithm>
#include <optional>

#include "platform/AsciiText.h"

namespace ox::appserver {

namespace {

constexpr std::size_t kMaxParameters = 16;
constexpr std::size_t kMaxText = 100;  // of a name or value; a request number is ~14
constexpr std::size_t kMaxProgram = 16;
constexpr std::string_view kReportSuffix = "0001";
constexpr std::size_t kRequestPrefix = 8;  // characters of the request in the report ID

bool LetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool PlainName(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return LetterOrDigit(c) || c == '-' || c == '_'; });
}

// The report ID the client gives a report produced under `requestNo`.
std::string ReportIDOf(std::string_view requestNo) {
  return std::string(requestNo.substr(0, kRequestPrefix)) + std::string(kReportSuffix);
}

// The one value of a parameter; a parameter given twice is refused, since the viewer
// could not tell which one was meant.
std::variant<std::optional<std::string>, ViewerRefusal> Single(const QueryParameters& query,
                                                               const std::string& name) {
  const auto [first, last] = query.equal_range(name);
  if (first == last) return std::optional<std::string>();
  if (std::next(first) != last) return ViewerRefusal{400, name + " is given more than once"};
  return std::optional<std::string>(first->second);
}

// Splits "<request><report ID>" where the report ID is ReportIDOf(request). Its length
// grows with the request's, so at most one split fits.
std::optional<ViewerReport> SplitMainTable(std::string_view rest) {
  const std::size_t n = rest.size();
  const std::size_t fixed = kRequestPrefix + kReportSuffix.size();
  std::size_t length = 0;
  if (n > 2 * kRequestPrefix + kReportSuffix.size() - 1)
    length = n - fixed;
  else if (n > kReportSuffix.size() && (n - kReportSuffix.size()) % 2 == 0)
    length = (n - kReportSuffix.size()) / 2;
  if (length == 0) return std::nullopt;
  const std::string_view request = rest.substr(0, length);
  const std::string reportID = ReportIDOf(request);
  if (rest.substr(length) != reportID) return std::nullopt;
  return ViewerReport{{}, std::string(request), reportID};
}

}  // namespace

std::variant<ViewerReport, ViewerRefusal> ReadViewerQuery(const QueryParameters& query,
                                                          const KnownProgram& known) {
  if (query.size() > kMaxParameters) return ViewerRefusal{400, "too many parameters"};
  for (const auto& [name, value] : query)
    if (name.size() > kMaxText || value.size() > kMaxText)
      return ViewerRefusal{400, "a parameter is too long"};
  std::optional<std::string> values[3];
  const std::string names[] = {"ReportID", "MainTable", "ExtName"};
  for (int i = 0; i < 3; ++i) {
    auto single = Single(query, names[i]);
    if (const auto* refusal = std::get_if<ViewerRefusal>(&single)) return *refusal;
    values[i] = std::get<std::optional<std::string>>(std::move(single));
  }
  const auto& [program, mainTable, extension] = values;
  if (!program) return ViewerRefusal{400, "ReportID is missing"};
  if (!mainTable) return ViewerRefusal{400, "MainTable is missing"};
  if (program->empty() || program->size() > kMaxProgram ||
      !std::all_of(program->begin(), program->end(), LetterOrDigit))
    return ViewerRefusal{400, "ReportID is no program code"};
  const std::string upper = UpperAscii(*program);
  if (!known(upper)) return ViewerRefusal{400, "ReportID names no report of this server"};
  // The report extension text is always empty here; reports are found without it.
  if (extension && !extension->empty()) return ViewerRefusal{400, "ExtName must be empty"};
  if (!StartsWithTextAscii(*mainTable, upper))
    return ViewerRefusal{400, "MainTable does not begin with ReportID"};
  const std::string_view rest = std::string_view(*mainTable).substr(upper.size());
  if (!PlainName(rest))
    return ViewerRefusal{400, "MainTable holds other characters than letters, digits, - and _"};
  std::optional<ViewerReport> report = SplitMainTable(rest);
  if (!report) return ViewerRefusal{400, "MainTable names no request and report ID"};
  report->program = upper;
  return *report;
}

}  // namespace ox::appserver
