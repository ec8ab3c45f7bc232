/*
 * Fetches an archive either by copying a local file or by downloading an http(s) address with
 * libcurl; FetchArchive picks the way from the source's prefix. Both ways write through a part
 * file that OpenTarget opens beside the target, and only Commit renames it over the target, so a
 * failed copy or transfer leaves the part to be removed when the PartFile is destroyed. Both
 * refuse archives over kMaxArchiveBytes, and any failure fills result.reason in UTF-8 while bytes
 * counts what was received.
 */
#include "outside/download/ArchiveFetch.h"

#include <curl/curl.h>

#include <array>
#include <charconv>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

#include "outside/download/PartFile.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/WinPath.h"

namespace ox::download {

namespace fs = std::filesystem;

namespace {

// Bytes that stand in an address as they are: the unreserved ones and the delimiters
// an address is built of ("%" included, so that an address already encoded stays so).
bool StandsAsIs(unsigned char byte) {
  // A byte outside these sets is percent-encoded by WebAddress: a space becomes "%20", and a UTF-8
  // lead byte 0xC3 becomes "%C3".
  if (byte >= 'a' && byte <= 'z') return true;
  if (byte >= 'A' && byte <= 'Z') return true;
  if (byte >= '0' && byte <= '9') return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(byte)) !=
         std::string_view::npos;
}

// The part file for the target, in a folder made when missing.
std::unique_ptr<PartFile> OpenTarget(std::string_view target, FetchResult& result) {
  // The folder is made before the part file is opened, since opening cannot create missing
  // folders.
  const std::string folder = ExtractFilePath(target);
  if (!folder.empty()) ForceDirectories(folder);
  const fs::path native = ToNativePath(target);
  // A target with no native path is treated like a file that cannot be opened, without trying.
  auto part = native.empty() ? nullptr : std::make_unique<PartFile>(native);
  if (part == nullptr || !part->IsOpen()) {
    result.reason = "cannot write the archive " + AnsiToUtf8(target);
    return nullptr;
  }
  return part;
}

void Commit(PartFile& part, FetchResult& result) {
  // On failure the byte count is reset to 0, so a caller does not report bytes for an archive that
  // never reached the target.
  if (!part.Commit(result.reason)) result.bytes = 0;
}

// ---- a folder path ---------------------------------------------------------

void CopyArchive(std::string_view source, std::string_view target, FetchResult& result) {
  const fs::path native = ToNativePath(source);
  std::error_code error;
  if (native.empty() || !fs::is_regular_file(native, error)) {
    result.reason = "no archive at " + AnsiToUtf8(source);
    return;
  }
  // With an error code, file_size returns the largest value on failure, so an unreadable size is
  // refused here as too large.
  if (fs::file_size(native, error) > kMaxArchiveBytes) {
    result.reason = "the archive " + AnsiToUtf8(source) + " is too large";
    return;
  }
  std::ifstream in(native, std::ios::binary);
  if (!in) {
    result.reason = "cannot read the archive " + AnsiToUtf8(source);
    return;
  }
  const auto part = OpenTarget(target, result);
  if (part == nullptr) return;
  std::array<char, 1 << 16> buffer{};
  // The last read stops at end of file with gcount still giving the bytes read: a 100000-byte file
  // goes as 65536 then 34464 bytes.
  while (in) {
    in.read(buffer.data(), buffer.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (!part->Write(buffer.data(), got)) {
      result.reason = "cannot write the archive " + AnsiToUtf8(target);
      return;
    }
    result.bytes += got;
  }
  // bad() separates a read error from the end of file that ends every copy.
  if (in.bad()) {
    result.reason = "cannot read the archive " + AnsiToUtf8(source);
    return;
  }
  Commit(*part, result);
}

// ---- an address ------------------------------------------------------------

struct Transfer {
  // Shared with Receive through CURLOPT_WRITEDATA: the part written into, the bytes accepted so
  // far, and whether the limit stopped the transfer.
  PartFile* part = nullptr;
  std::uint64_t bytes = 0;
  bool tooLarge = false;
};

// libcurl's write callback; returning anything but length aborts the transfer, and tooLarge tells
// that case apart from a failed write.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // A server that sends no length is stopped here as soon as it sends too much.
  if (transfer.bytes + length > kMaxArchiveBytes) {
    transfer.tooLarge = true;
    return 0;
  }
  if (!transfer.part->Write(data, length)) return 0;
  transfer.bytes += length;
  return length;
}

struct CurlFree {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

void Download(std::string_view source, std::string_view target, const FetchOptions& options,
              FetchResult& result) {
  static std::once_flag initialised;
  // libcurl's global setup runs once per process, even when several threads download at once.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (curl == nullptr) {
    result.reason = "cannot start a transfer";
    return;
  }
  const auto part = OpenTarget(target, result);
  if (part == nullptr) return;
  const std::string address = WebAddress(source);
  Transfer transfer{part.get()};
  std::array<char, CURL_ERROR_SIZE> error{};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  // Only http and https may be fetched, redirects included, and at most 5 redirects are followed.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  // An HTTP status of 400 or above fails the transfer instead of saving the error page as the
  // archive.
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, options.timeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_PROXY, options.proxy.c_str());
  curl_easy_setopt(handle, CURLOPT_USERAGENT, options.agent.c_str());
  // Refuses at once a server that announces a length over the limit; Receive covers one that
  // announces none.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxArchiveBytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error.data());
  const CURLcode code = curl_easy_perform(handle);
  // Read even after a failure, so the caller sees a status such as 404.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
  result.bytes = transfer.bytes;
  // Either stop counts as too large: the announced length or the bytes Receive counted.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.reason = "the archive " + address + " is too large";
  } else if (code != CURLE_OK) {
    result.reason = "fetching " + address + " failed: " +
                    (error[0] != '\0' ? std::string(error.data()) : curl_easy_strerror(code));
  } else {
    Commit(*part, result);
  }
}

}  // namespace

long ReadTimeout(std::string_view text) {
  long seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  // "30" gives 30; "30s", "", "0" and "3601" give 60.
  return whole && seconds >= 1 && seconds <= 3600 ? seconds : 60;
}

bool IsWebAddress(std::string_view source) {
  return StartsWithTextAscii(source, "http://") || StartsWithTextAscii(source, "https://");
}

std::string WebAddress(std::string_view source) {
  std::string slashed;
  // Steps a whole character at a time, so the trail byte of a double-byte character is never taken
  // for a backslash.
  for (std::size_t pos = 0; pos < source.size(); pos += NarrowCharLength(source, pos)) {
    const std::size_t length = NarrowCharLength(source, pos);
    if (length == 1 && source[pos] == '\\') {
      if (slashed.empty() || slashed.back() != '/') slashed += '/';
    } else {
      slashed.append(source.substr(pos, length));
    }
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address;
  for (const char c : AnsiToUtf8(slashed)) {
    const auto byte = static_cast<unsigned char>(c);
    if (StandsAsIs(byte)) {
      address += c;
    } else {
      address += '%';
      address += kHex[byte >> 4];
      address += kHex[byte & 0xF];
    }
  }
  return address;
}

FetchResult FetchArchive(std::string_view source, std::string_view target,
                         const FetchOptions& options) {
  FetchResult result;
  if (IsWebAddress(source))
    Download(source, target, options, result);
  else
    CopyArchive(source, target, result);
  return result;
}

}  // namespace ox::download
