// A file written beside its destination under a passing name and put in place by one
// rename when it is complete, so that a reader (or a process that has the old file
// loaded) never sees half a file. Removed unless committed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace ox::download {

class PartFile {
 public:
  // Creates "<destination>.oxpart"; IsOpen tells whether that worked.
  explicit PartFile(std::filesystem::path destination);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool IsOpen() const { return stream_ != nullptr; }
  const std::filesystem::path& Destination() const { return destination_; }
  bool Write(const void* data, std::size_t size);
  // Closes the part file (it is complete); false when the last bytes cannot be written.
  bool Close();
  // Closes the part file if still open and renames it over the destination; false with
  // `reason` set when a step fails.
  bool Commit(std::string& reason);

 private:
  std::filesystem::path destination_;
  std::filesystem::path part_;
  std::FILE* stream_ = nullptr;
  bool written_ = true;  // every write and the close succeeded
  bool committed_ = false;
};

}  // namespace ox::download
