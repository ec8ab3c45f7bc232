// Unpacking a module archive into its folder, all of it or nothing. An archive is
// refused before anything is written when an entry's name leaves the folder (a ".."
// part, an absolute path, a drive) or the sizes it records are beyond the bounds below;
// while unpacking, an entry that yields more than it recorded is refused too, so an
// archive that lies about its sizes cannot fill the disk. Every file is written beside
// its destination and renamed over it only when the whole archive was unpacked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ox::download {

inline constexpr std::uint64_t kMaxEntryBytes = 256ull << 20;
inline constexpr std::uint64_t kMaxUnpackedBytes = 512ull << 20;
inline constexpr std::uint64_t kMaxEntries = 10000;

struct UnpackResult {
  std::string reason;  // why it failed (UTF-8); empty on success
  int files = 0;       // files written
  bool ok() const { return reason.empty(); }
};

// The parts of an entry name ("/" or "\" separated, UTF-8) below the target folder;
// nothing when the name is empty, absolute, names a drive or climbs with "..". Empty
// and "." parts are dropped.
std::optional<std::vector<std::string>> EntryParts(std::string_view name);

// Unpacks the zip archive `archive` into `folder` (Windows path texts, system code page),
// creating the folder when missing.
UnpackResult UnpackArchive(std::string_view archive, std::string_view folder);

}  // namespace ox::download
