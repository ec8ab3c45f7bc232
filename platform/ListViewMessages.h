// The list view's own messages, with their Windows numbers: automation reads a list's
// items by handle through them, as it reads any control's text with WM_GETTEXT.
#pragma once

#include "platform/WinMessages.h"

namespace ox {

enum : UINT {
  LVM_GETITEMCOUNT = 0x1004,  // answers the number of items
  LVM_GETITEMTEXT = 0x102D,   // WPARAM: item index, LPARAM: LVITEM*; answers the length copied
};

// The part of an item that LVM_GETITEMTEXT asks for (sub-item 0 is the caption) and the
// buffer that receives it.
struct LVITEM {
  int iSubItem = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
};

}  // namespace ox
