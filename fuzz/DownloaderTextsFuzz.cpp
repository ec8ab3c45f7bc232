// The texts the downloader reads from outside, of arbitrary bytes: the host's file-list
// answer, the server stamp, archive entry names and the address of a server archive.
// Nothing crashes; the server folder ends in "\", an entry's parts never climb or hold a
// separator, and an address holds only bytes an address may hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "outside/download/ArchiveFetch.h"
#include "outside/download/ArchiveUnpack.h"
#include "outside/download/ServerStamp.h"
#include "update/OxDownLoadNewFileU.h"

namespace {

using ox::fuzz::Check;

bool IsAddressByte(char c) {
  return c > ' ' && c < 0x7F && c != '\\' && c != '"' && c != '<' && c != '>' && c != '^' &&
         c != '`' && c != '{' && c != '|' && c != '}';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = ox::fuzz::TextUnderCodePage(data, size);

  const ox::FileListAnswer answer = ox::ReadFileListAnswer(text);
  Check(answer.serverDir.empty() || answer.serverDir.back() == '\\');
  Check(answer.modify.size() <= text.size() && answer.serverDir.size() <= text.size());

  ox::download::ReadServerStamp(text);

  if (const auto parts = ox::download::EntryParts(text)) {
    for (const std::string& part : *parts)
      Check(!part.empty() && part != "." && part != ".." &&
            part.find_first_of("/\\") == std::string::npos);
  }

  for (const char c : ox::download::WebAddress(text))
    Check(IsAddressByte(c));
  return 0;
}
