/*
 * Builds zip archives through libzip. Create makes the file's folders and opens it, truncating any
 * old archive. Add deflates each entry, and Close writes the archive, with each step throwing
 * runtime_error and libzip's message on failure. WriteArchive feeds entries from memory, while
 * WriteZeroArchive feeds a callback source that makes zeros on demand, so a huge entry is never
 * held whole. RecordUnpackedSize then patches the written file's bytes directly.
 */
#include "tests/support/ArchiveFiles.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ox::test {

namespace {

zip_t* Create(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("cannot create " + file.string());
  return zip;
}

void Add(zip_t* zip, const std::string& name, zip_source_t* source) {
  // libzip takes ownership of the source only on success, so a failed add must free it here before
  // throwing.
  const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    throw std::runtime_error("cannot add " + name + ": " + zip_strerror(zip));
  }
  // Level 1 is the fastest deflate.
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
}

void Close(zip_t* zip) {
  // The handle stays valid after a failed zip_close, so the message is copied before zip_discard
  // releases it.
  if (zip_close(zip) != 0) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    throw std::runtime_error("cannot write the archive: " + why);
  }
}

// A source of `total` zero bytes.
struct Zeros {
  // total is the entry's size, left is what the current read pass still owes, and error backs
  // ZIP_SOURCE_ERROR.
  std::uint64_t total = 0;
  std::uint64_t left = 0;
  zip_error_t error{};
};

zip_int64_t ZeroSource(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& zeros = *static_cast<Zeros*>(user);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Each open restarts the count, so libzip may read the source more than once.
      zeros.left = zeros.total;
      return 0;
    case ZIP_SOURCE_READ: {
      // With total 100 and reads of 64, the first read gives 64, the second 36, and the third 0,
      // which ends the data.
      const zip_uint64_t count = std::min<zip_uint64_t>(length, zeros.left);
      std::memset(data, 0, count);
      zeros.left -= count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_STAT: {
      auto* status = static_cast<zip_stat_t*>(data);
      zip_stat_init(status);
      status->size = zeros.total;
      status->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SUPPORTS:
      // The -1 ends the list of supported commands.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&zeros.error, data, length);
    default:
      // Close, free and anything else need no work, because the Zeros belongs to the caller.
      return 0;
  }
}

// Little-endian: 0x01020304 is stored as bytes 04 03 02 01. at() throws if the file is too short.
void Put32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t Get32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
  return value;
}

}  // namespace

void WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries) {
  zip_t* zip = Create(file);
  for (const ArchiveEntry& entry : entries) {
    if (!entry.name.empty() && entry.name.back() == '/') {
      zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The buffer is not copied, so each entry's content must outlive Close.
    zip_source_t* source = zip_source_buffer(zip, entry.content.data(), entry.content.size(), 0);
    Add(zip, entry.name, source);
  }
  Close(zip);
}

void WriteZeroArchive(const std::filesystem::path& file, const std::string& name,
                      std::uint64_t bytes) {
  zip_t* zip = Create(file);
  // zeros lives in this frame and is read during Close, so Close must come before the error is
  // finalised and the frame ends.
  Zeros zeros{bytes, bytes};
  zip_error_init(&zeros.error);
  zip_source_t* source = zip_source_function_create(&ZeroSource, &zeros, &zeros.error);
  Add(zip, name, source);
  Close(zip);
  zip_error_fini(&zeros.error);
}

void RecordUnpackedSize(const std::filesystem::path& file, std::uint32_t size) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The local header's size field, then the central directory's, which the end record
  // (the last 22 bytes of an archive without a comment) points to.
  Put32(bytes, 22, size);
  // If the directory starts at 1000, the second patch writes at 1024. The data and CRC are left as
  // they were.
  const std::uint32_t directory = Get32(bytes, bytes.size() - 22 + 16);
  Put32(bytes, directory + 24, size);
  // The whole file is rewritten from the patched copy.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace ox::test
