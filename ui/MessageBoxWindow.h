// A message box as windows of the shared window layer, for a program of the same
// process that answers boxes by handle: a top-level window of class "TMessageForm"
// (its text the caption) with a label "Message" (the text) and one button a choice,
// named as the framework names them ("OK", "Cancel", "Yes", "No", "Abort", "Retry",
// "Ignore", "All", "NoToAll", "YesToAll", "Help"). A click or BM_CLICK on a button
// answers the box.
#pragma once

#include <optional>

#include "ui/Dialogs.h"

namespace ox {

// Shows the box to the activation hook; the answer of the button it clicked, none when
// no hook is installed or it clicked none.
std::optional<TModalResult> AnswerByActivationHook(const MessageBoxRequest& request);

}  // namespace ox
