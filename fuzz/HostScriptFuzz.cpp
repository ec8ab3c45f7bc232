// The host's script lines over arbitrary bytes: a line splits into words or raises
// EScriptError (an unclosed quote), and the words after the first read as NAME=VALUE
// pairs or raise EScriptError. No word is empty unless quoted, no word holds a blank
// unless quoted; any other way out stops the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "outside/host/ScriptWords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  try {
    words = ox::host::SplitScriptLine(line);
  } catch (const ox::host::EScriptError&) {
    return 0;
  }
  ox::fuzz::Check(line.find('"') != std::string::npos ||
                  std::none_of(words.begin(), words.end(), [](const std::string& w) {
                    return w.empty() || w.find(' ') != std::string::npos;
                  }));
  try {
    for (const auto& [name, value] : ox::host::NamedValues(words, 1))
      ox::fuzz::Check(!name.empty());
  } catch (const ox::host::EScriptError&) {
  }
  return 0;
}
