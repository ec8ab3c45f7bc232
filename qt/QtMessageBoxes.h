// Message boxes as real dialogs: the request's caption, text, icon, buttons (in their
// order, with their captions), default and cancel buttons, font and position, answered
// with the model's result of the button pressed. A program of the same process that
// answers boxes through the activation hook still answers them first.
#pragma once

#include "ui/Dialogs.h"

namespace ox::qtui {

class QtMessageBoxes : public MessageBoxService {
 public:
  TModalResult Show(const MessageBoxRequest& request) override;
};

}  // namespace ox::qtui
