// The host's script language (docs/host.md): one command a line, "#" starts a comment,
// arguments separated by blanks, a text with blanks in double quotes. Every command
// answers one JSON line; a bad line stops the script with an error naming it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "outside/host/HostSession.h"

namespace ox::host {

// A script line that cannot run: the message names the line.
class EScriptError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EScriptError"; }
};

// The words of a line; raises for an unclosed quote.
std::vector<std::string> SplitScriptLine(const std::string& line);

// Runs the script; answers 0 when every line ran, 1 when a line failed (its error is
// the last JSON line written).
int RunScript(HostSession& session, std::istream& script, std::ostream& out);

// NAME=VALUE words as pairs; raises for a word without "=".
std::vector<std::pair<std::string, std::string>> NamedValues(const std::vector<std::string>& words,
                                                             std::size_t from);

}  // namespace ox::host
