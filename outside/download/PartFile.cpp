/*
 * Writes a file under a temporary ".oxpart" name beside its destination and puts it in place only
 * on Commit. written_ goes false at the first failed open, write or close and stays false, so
 * Commit refuses a file with any failed write. The destructor removes a part that was never
 * committed.
 */
#include "outside/download/PartFile.h"

#include <system_error>
#include <utility>

namespace ox::download {

namespace fs = std::filesystem;

PartFile::PartFile(fs::path destination)
    : destination_(std::move(destination)), part_(destination_.string() + ".oxpart") {
  // "wb" truncates any part left by an earlier run.
  stream_ = std::fopen(part_.c_str(), "wb");
  written_ = stream_ != nullptr;
}

PartFile::~PartFile() {
  Close();
  if (committed_) return;
  std::error_code error;
  fs::remove(part_, error);
}

bool PartFile::Write(const void* data, std::size_t size) {
  // Once a write fails, written_ stays false and later writes are skipped.
  written_ = written_ && stream_ != nullptr && std::fwrite(data, 1, size, stream_) == size;
  return written_;
}

bool PartFile::Close() {
  if (stream_ != nullptr) {
    // A failed close, such as a failed final flush, counts as a failed write; a second call does
    // nothing.
    written_ = std::fclose(stream_) == 0 && written_;
    stream_ = nullptr;
  }
  return written_;
}

bool PartFile::Commit(std::string& reason) {
  if (!Close()) {
    reason = "cannot write " + part_.string();
    return false;
  }
  std::error_code error;
  // Replaces an existing destination; committed_ is set only when the rename succeeds, so a failed
  // rename still leaves the part for the destructor to remove.
  fs::rename(part_, destination_, error);
  if (error) {
    reason = "cannot replace " + destination_.string() + ": " + error.message();
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace ox::download
