// The tool bar's own messages, with their Windows numbers: its buttons are no windows,
// so automation finds where a button lies and clicks the bar there.
#pragma once

#include "platform/WinMessages.h"

namespace ox {

enum : UINT {
  TB_GETITEMRECT = 0x041D,  // WPARAM: button index, LPARAM: RECT*; false for no such button
  TB_BUTTONCOUNT = 0x0418,  // answers the number of buttons
};

// A button's place in the bar's client area.
struct RECT {
  int left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace ox
