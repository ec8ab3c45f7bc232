// The host's script language (docs/host.md): one command a line, "#" starts a comment,
// arguments separated by blanks, a text with blanks in double quotes. Every command
// answers one JSON line; a bad line stops the script with an error naming it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "outside/host/HostSession.h"
#include "outside/host/ScriptWords.h"

namespace ox::host {

// Runs the script; answers 0 when every line ran, 1 when a line failed (its error is
// the last JSON line written).
int RunScript(HostSession& session, std::istream& script, std::ostream& out);

}  // namespace ox::host
