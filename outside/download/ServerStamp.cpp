#include "outside/download/ServerStamp.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/Library.h"

namespace ox::download {

namespace {

constexpr std::string_view kSeparators = " -/:.T";

// The runs of digits of `stamp`; nothing when it holds anything but digits and separators
// or a run too long to be a number of a stamp.
std::optional<std::vector<std::string_view>> DigitRuns(std::string_view stamp) {
  std::vector<std::string_view> runs;
  std::size_t pos = 0;
  while (pos < stamp.size()) {
    if (kSeparators.find(stamp[pos]) != std::string_view::npos) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    while (pos < stamp.size() && stamp[pos] >= '0' && stamp[pos] <= '9')
      ++pos;
    if (pos == start || pos - start > 14) return std::nullopt;
    runs.push_back(stamp.substr(start, pos - start));
  }
  return runs;
}

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits)
    value = value * 10 + (c - '0');
  return value;
}

// The parts year, month, day, hour, minute, second of the runs.
std::optional<std::vector<int>> StampParts(const std::vector<std::string_view>& runs) {
  std::vector<int> parts;
  if (runs.size() == 1 && (runs[0].size() == 8 || runs[0].size() == 14)) {
    const std::string_view compact = runs[0];
    parts = {Number(compact.substr(0, 4)), Number(compact.substr(4, 2)),
             Number(compact.substr(6, 2))};
    for (std::size_t pos = 8; pos < compact.size(); pos += 2)
      parts.push_back(Number(compact.substr(pos, 2)));
  } else if (runs.size() >= 3 && runs.size() <= 7) {
    for (std::size_t i = 0; i < 6 && i < runs.size(); ++i) {
      if (runs[i].size() > (i == 0 ? 4 : 2)) return std::nullopt;
      parts.push_back(Number(runs[i]));
    }
  } else {
    return std::nullopt;
  }
  parts.resize(6, 0);
  return parts;
}

}  // namespace

std::optional<std::time_t> ReadServerStamp(std::string_view stamp) {
  const auto runs = DigitRuns(stamp);
  if (!runs) return std::nullopt;
  const auto parts = StampParts(*runs);
  if (!parts) return std::nullopt;
  std::tm moment{};
  moment.tm_year = (*parts)[0] - 1900;
  moment.tm_mon = (*parts)[1] - 1;
  moment.tm_mday = (*parts)[2];
  moment.tm_hour = (*parts)[3];
  moment.tm_min = (*parts)[4];
  moment.tm_sec = (*parts)[5];
  moment.tm_isdst = -1;
  std::tm normalised = moment;
  const std::time_t time = std::mktime(&normalised);
  // mktime moves a day 31 of a short month into the next one: such a stamp names no day.
  if (time == -1 || normalised.tm_mday != moment.tm_mday || normalised.tm_mon != moment.tm_mon ||
      (*parts)[0] < 1970 || (*parts)[3] > 23 || (*parts)[4] > 59 || (*parts)[5] > 59)
    return std::nullopt;
  return time;
}

bool IsServerCopyNewer(std::string_view modify, std::string_view localFile) {
  const auto stamp = ReadServerStamp(modify);
  if (!stamp) return false;
  const auto file = LibraryFile(localFile);
  struct stat status {};
  if (!file || ::stat(file->c_str(), &status) != 0) return true;
  return status.st_mtime < *stamp;
}

}  // namespace ox::download
