// The words of a script line of the host: blanks separate words, "#" starts a comment,
// double quotes hold blanks (a backslash inside them takes the next character as it is).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"

namespace ox::host {

// A script line that cannot run: the message names the line.
class EScriptError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EScriptError"; }
};

// The words of a line; raises for an unclosed quote.
std::vector<std::string> SplitScriptLine(const std::string& line);

// NAME=VALUE words as pairs; raises for a word without "=".
std::vector<std::pair<std::string, std::string>> NamedValues(const std::vector<std::string>& words,
                                                             std::size_t from);

}  // namespace ox::host
