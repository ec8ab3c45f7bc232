// The desktop's shell on this system: "open" hands a file or address to xdg-open, which
// starts the user's default program for it. Without a display there is nobody to show
// it to, and no other verb has a meaning here.
#pragma once

#include <string_view>

namespace ox {

// True when xdg-open took the file; false for other verbs, without a display, or when
// xdg-open is missing or refuses it. The text goes to xdg-open as one argument, never
// through a command interpreter.
bool DesktopShellOpen(std::string_view verb, std::string_view file);

}  // namespace ox
