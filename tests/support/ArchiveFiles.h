// Zip archives made for the downloader's tests with libzip: ordinary ones, one that
// unpacks to a great many zero bytes (made while compressing, never held whole), and
// the same with its recorded size made to lie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ox::test {

struct ArchiveEntry {
  std::string name;  // as recorded; a name ending in "/" is a folder
  std::string content;
};

// Writes the archive, entries deflated in the order given.
void WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries);

// Writes an archive of the one entry `name` that unpacks to `bytes` zero bytes.
void WriteZeroArchive(const std::filesystem::path& file, const std::string& name,
                      std::uint64_t bytes);

// Makes the only entry of the archive record `size` as its unpacked size, in its local
// header and in the central directory alike, so the archive still looks consistent.
void RecordUnpackedSize(const std::filesystem::path& file, std::uint32_t size);

}  // namespace ox::test
