// The lookup window as a real dialog, for a host that shows the form in a window: the
// rows in a table, a search line that keeps the rows containing its text, one or many
// rows picked, OK or Cancel. Its parts are named for the programs that drive it:
// "search", "rows", "ok", "cancel".
#pragma once

#include <string>
#include <vector>

#include "outside/host/HostObjects.h"

namespace ox::host {

// The 1-based positions of the rows picked, in the rows' order; none when cancelled.
std::vector<int> ChooseLookupRows(const std::string& title, const LookupWindow::Rows& rows,
                                  bool multi);

}  // namespace ox::host
