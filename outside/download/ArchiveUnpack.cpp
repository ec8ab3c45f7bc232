/*
 * Unpacks a zip archive in three passes: Plan checks every entry's name, destination, duplicates
 * and recorded sizes against the limits before anything is written; UnpackPlan makes folders and
 * extracts each file into a part file beside its destination; UnpackArchive then commits the part
 * files in turn. Every path is resolved against a canonical root so that links cannot lead outside
 * it. On an early return the parts vector goes out of scope and each uncommitted PartFile removes
 * its part file, while the zip handle is discarded without writing to the archive.
 */
#include "outside/download/ArchiveUnpack.h"

#include <zip.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "outside/download/PartFile.h"
#include "platform/CodePage.h"
#include "platform/WinPath.h"

namespace ox::download {

namespace fs = std::filesystem;

namespace {

struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// One entry of the archive as it will be written.
struct PlannedEntry {
  // Index of the entry in the archive, used again by Extract to open it.
  zip_uint64_t index = 0;
  std::string name;  // as recorded, UTF-8
  // Native path the entry is written to; the folder itself for an entry whose parts are empty.
  fs::path destination;
  bool directory = false;
  std::uint64_t size = 0;  // as recorded
};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Whether `path` lies below `root`, following every link of it that exists.
bool Inside(const fs::path& root, const fs::path& path) {
  std::error_code error;
  // Links that exist are resolved; the rest of the path is kept as it is.
  const fs::path real = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path relative = real.lexically_relative(root);
  // Refused when the relative path is empty (another root), starts with "..", or is "." (the root
  // itself): with root /m, a path /m/link/x where link leads to /etc becomes /etc/x and is
  // refused.
  return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// The file of this system an entry's parts name below the folder (a Windows path text),
// letter case resolved as for every Windows path.
fs::path Destination(std::string_view folder, const std::vector<std::string>& parts) {
  // Parts are joined with backslashes after the folder and each is converted from UTF-8 to the
  // system code page: folder "C:\Mods" and parts bin, a.so give "C:\Mods\bin\a.so" before
  // ToNativePath.
  std::string path = IncludeTrailingBackslash(folder);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '\\';
    path += Utf8ToAnsi(parts[i]);
  }
  return ToNativePath(path);
}

std::string SizeText(std::uint64_t bytes) {
  return std::to_string(bytes) + " bytes";
}

// The entry `index`, checked; false with `reason` set when it may not be unpacked.
bool PlanEntry(zip_t* zip, zip_uint64_t index, std::string_view folder, const fs::path& root,
               PlannedEntry& entry, std::string& reason) {
  zip_stat_t status;
  zip_stat_init(&status);
  // ZIP_FL_ENC_GUESS has libzip hand back the name in UTF-8; an entry without a name or size
  // cannot be checked, so it is refused.
  if (zip_stat_index(zip, index, ZIP_FL_ENC_GUESS, &status) != 0 ||
      (status.valid & ZIP_STAT_NAME) == 0 || (status.valid & ZIP_STAT_SIZE) == 0) {
    reason = "cannot read entry " + std::to_string(index) + ": " + zip_strerror(zip);
    return false;
  }
  entry.index = index;
  entry.name = status.name;
  entry.size = status.size;
  // Names ending in "/" or "\" are folders: they are made, not extracted.
  entry.directory = !entry.name.empty() && IsSeparator(entry.name.back());
  const auto parts = EntryParts(entry.name);
  // "./" has no parts but is a folder and maps to the root; a file whose name has no parts is
  // refused.
  if (!parts || (parts->empty() && !entry.directory)) {
    reason = "the entry " + entry.name + " leaves the target folder";
    return false;
  }
  entry.destination = parts->empty() ? root : Destination(folder, *parts);
  // The root itself is not checked, since Inside refuses a path equal to the root.
  if (!parts->empty() && !Inside(root, entry.destination)) {
    reason = "the entry " + entry.name + " leaves the target folder";
    return false;
  }
  // The recorded size is checked here; Extract holds the entry to it while unpacking.
  if (entry.size > kMaxEntryBytes) {
    reason = "the entry " + entry.name + " is too large (" + SizeText(entry.size) + ")";
    return false;
  }
  return true;
}

// Every entry checked, with their sizes bounded, before anything is written.
bool Plan(zip_t* zip, std::string_view folder, const fs::path& root,
          std::vector<PlannedEntry>& plan, std::string& reason) {
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  // A negative count is libzip's error and is refused the same way.
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxEntries) {
    reason = "the archive holds too many entries";
    return false;
  }
  std::uint64_t total = 0;
  std::set<fs::path> destinations;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    PlannedEntry entry;
    if (!PlanEntry(zip, index, folder, root, entry, reason)) return false;
    // Destinations are compared after resolution, so "a/b" and "a\b", or "./a" and "a", count as
    // the same file; folders may repeat.
    if (!entry.directory && !destinations.insert(entry.destination).second) {
      reason = "the entry " + entry.name + " is in the archive twice";
      return false;
    }
    // The recorded sizes are summed, so kMaxUnpackedBytes is checked before any data is read.
    total += entry.size;
    if (total > kMaxUnpackedBytes) {
      reason = "the archive unpacks to more than " + SizeText(kMaxUnpackedBytes);
      return false;
    }
    plan.push_back(std::move(entry));
  }
  return true;
}

// Unpacks one file entry into its part file, never more bytes than it records.
bool Extract(zip_t* zip, const PlannedEntry& entry, PartFile& part, std::string& reason) {
  const std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(zip, entry.index, 0));
  if (file == nullptr) {
    reason = "cannot unpack " + entry.name + ": " + zip_strerror(zip);
    return false;
  }
  std::array<char, 1 << 16> buffer{};
  std::uint64_t written = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      reason = "cannot unpack " + entry.name + ": " + zip_file_strerror(file.get());
      return false;
    }
    if (got == 0) break;
    written += static_cast<std::uint64_t>(got);
    // Checked before writing, so an entry recording 100 bytes that yields 65536 on the first read
    // is refused before any of it reaches the disk.
    if (written > entry.size) {
      reason = "the entry " + entry.name + " unpacks to more than the " + SizeText(entry.size) +
               " it records";
      return false;
    }
    if (!part.Write(buffer.data(), static_cast<std::size_t>(got))) {
      reason = "cannot write " + entry.destination.string();
      return false;
    }
  }
  // An entry that yields fewer bytes than it records is refused as well.
  if (written != entry.size) {
    reason = "the entry " + entry.name + " unpacks to less than it records";
    return false;
  }
  // Closed now, so that an archive of many entries never holds many files open.
  if (!part.Close()) {
    reason = "cannot write " + entry.destination.string();
    return false;
  }
  return true;
}

// Unpacks the planned files beside their destinations and makes the planned folders.
bool UnpackPlan(zip_t* zip, const std::vector<PlannedEntry>& plan,
                std::vector<std::unique_ptr<PartFile>>& parts, std::string& reason) {
  std::error_code error;
  for (const PlannedEntry& entry : plan) {
    const fs::path folder = entry.directory ? entry.destination : entry.destination.parent_path();
    // Each entry makes its own parent folders, so files may come before their folders in the
    // archive; the is_directory test catches both a failed creation and a file already standing at
    // that path.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
      reason = "cannot make the folder " + folder.string();
      return false;
    }
    if (entry.directory) continue;
    auto part = std::make_unique<PartFile>(entry.destination);
    if (!part->IsOpen()) {
      reason = "cannot write " + entry.destination.string();
      return false;
    }
    if (!Extract(zip, entry, *part, reason)) return false;
    // Kept, already closed, until every entry is unpacked; only then does UnpackArchive commit
    // them.
    parts.push_back(std::move(part));
  }
  return true;
}

// Turns a zip_open error code into libzip's text for it.
std::string OpenError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

std::optional<std::vector<std::string>> EntryParts(std::string_view name) {
  // A name starting with a separator or holding a colon anywhere, such as "/x", "C:x" or "a:b", is
  // refused.
  if (name.empty() || IsSeparator(name.front()) || name.find(':') != std::string_view::npos)
    return std::nullopt;
  std::vector<std::string> parts;
  std::string current;
  const auto flush = [&] {
    // A ".." part refuses the whole name: "a/../b" gives nothing, while "a\./b//c" gives a, b, c.
    if (current == "..") return false;
    if (!current.empty() && current != ".") parts.push_back(current);
    current.clear();
    return true;
  };
  for (const char c : name) {
    if (!IsSeparator(c)) {
      current += c;
    } else if (!flush()) {
      return std::nullopt;
    }
  }
  if (!flush()) return std::nullopt;
  return parts;
}

UnpackResult UnpackArchive(std::string_view archive, std::string_view folder) {
  UnpackResult result;
  const fs::path nativeArchive = ToNativePath(archive);
  // Starts as "no such file" so that a path with no native form is reported as such without
  // calling zip_open.
  int code = ZIP_ER_NOENT;
  const ZipHandle zip(nativeArchive.empty()
                          ? nullptr
                          : zip_open(nativeArchive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (zip == nullptr) {
    result.reason = "cannot open the archive " + AnsiToUtf8(archive) + ": " + OpenError(code);
    return result;
  }
  std::error_code error;
  const fs::path root =
      ForceDirectories(folder) ? fs::canonical(ToNativePath(folder), error) : fs::path();
  if (root.empty()) {
    result.reason = "cannot make the folder " + AnsiToUtf8(folder);
    return result;
  }
  std::vector<PlannedEntry> plan;
  std::vector<std::unique_ptr<PartFile>> parts;
  if (!Plan(zip.get(), folder, root, plan, result.reason) ||
      !UnpackPlan(zip.get(), plan, parts, result.reason))
    return result;
  for (const auto& part : parts) {
    // Part files are committed in plan order; files counts those committed before any failure.
    if (!part->Commit(result.reason)) return result;
    ++result.files;
  }
  return result;
}

}  // namespace ox::download
