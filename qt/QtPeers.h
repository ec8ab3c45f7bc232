// The Qt peers of the control families: a top-level widget for a form, native widgets
// for edits, buttons, check boxes, radio buttons, list and combo boxes and list views,
// painted widgets for plain controls, labels, panels, group boxes, tab strips and the
// controls that paint themselves. Each is placed at the model's bounds inside its
// parent's peer and shows exactly the values the model forwards.
#pragma once

#include <memory>

#include "ui/Peers.h"

class QWidget;

namespace ox::qtui {

// The peer of a control; null when its parent has no Qt peer.
std::unique_ptr<ControlPeer> CreateQtPeer(const PeerTraits& traits);
// The widget showing a peer made here; null for another backend's peer.
QWidget* WidgetOf(const ControlPeer* peer);

}  // namespace ox::qtui
