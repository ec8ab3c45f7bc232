// The downloader library (OxDownLoad.dll): compares the server copy's stamp with the
// local file, fetches the server's archive and unpacks it. Reasons are handed back in
// the system code page, cut to the caller's buffer without splitting a character.
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <string_view>

#include "outside/download/ArchiveFetch.h"
#include "outside/download/ArchiveUnpack.h"
#include "outside/download/ServerStamp.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "update/OxDownLoadApi.h"

namespace {

std::string_view Text(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// Writes the reason (UTF-8) into the buffer of kOxDownLoadReasonSize bytes; a reason that
// cannot be converted leaves the buffer empty.
void PutReason(char* buffer, std::string_view reason) noexcept {
  if (buffer == nullptr) return;
  buffer[0] = '\0';
  try {
    const std::string text = ox::Utf8ToAnsi(reason);
    std::size_t length = 0;
    const auto limit = static_cast<std::size_t>(ox::kOxDownLoadReasonSize - 1);
    while (length < text.size()) {
      const std::size_t next = length + ox::NarrowCharLength(text, length);
      if (next > limit) break;
      length = next;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
  } catch (const std::exception&) {
    buffer[0] = '\0';
  }
}

void Put(int* out, std::uint64_t value) {
  if (out != nullptr) *out = static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

}  // namespace

extern "C" int CompareFileToDown(const char* modify, const char* localFile) {
  try {
    return ox::download::IsServerCopyNewer(Text(modify), Text(localFile)) ? 1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

extern "C" int OxDownLoadFileEx(int, const char* proxy, const char* agent, const char* timeout,
                                const char* source, const char* target, int* bytes, char* reason,
                                int* status, int) {
  Put(bytes, 0);
  Put(status, 0);
  try {
    const ox::download::FetchOptions options{std::string(Text(proxy)), std::string(Text(agent)),
                                             ox::download::ReadTimeout(Text(timeout))};
    const auto result = ox::download::FetchArchive(Text(source), Text(target), options);
    Put(bytes, result.bytes);
    Put(status, static_cast<std::uint64_t>(std::max(result.status, 0L)));
    PutReason(reason, result.reason);
    return result.ok() ? 1 : 0;
  } catch (const std::exception& error) {
    PutReason(reason, error.what());
    return 0;
  }
}

extern "C" int UnZipFilesOrDir(const char* archive, const char* folder, char* reason, int* files) {
  Put(files, 0);
  try {
    const auto result = ox::download::UnpackArchive(Text(archive), Text(folder));
    Put(files, static_cast<std::uint64_t>(result.files));
    PutReason(reason, result.reason);
    return result.ok() ? 1 : 0;
  } catch (const std::exception& error) {
    PutReason(reason, error.what());
    return 0;
  }
}
