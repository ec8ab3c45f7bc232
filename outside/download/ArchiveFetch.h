// Fetching the server's archive of a module: from a folder path (a Windows path text)
// or from an http(s) address. The archive lands in the target file only when it was
// fetched whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ox::download {

// The largest archive fetched; a larger one is refused.
inline constexpr std::uint64_t kMaxArchiveBytes = 256ull << 20;

struct FetchOptions {
  std::string proxy;         // proxy for addresses; empty: none (the environment's neither)
  std::string agent;         // product name the request carries
  long timeoutSeconds = 60;  // the most a whole transfer may take
};

struct FetchResult {
  std::string reason;  // why it failed (UTF-8); empty on success
  std::uint64_t bytes = 0;
  long status = 0;  // the server's HTTP status; 0 for a folder path
  bool ok() const { return reason.empty(); }
};

// Reads the seconds of a timeout text; a text that is no number from 1 to 3600 gives 60.
long ReadTimeout(std::string_view text);

// Whether `source` is an http or https address (any letter case).
bool IsWebAddress(std::string_view source);

// The address to ask for `source`: "\" separators read as "/" (one right after a "/"
// dropped), the text decoded from the system code page, and every byte that may not
// stand in an address percent-encoded.
std::string WebAddress(std::string_view source);

// Fetches `source` into `target` (Windows path texts, system code page).
FetchResult FetchArchive(std::string_view source, std::string_view target,
                         const FetchOptions& options);

}  // namespace ox::download
