// The widgets the Qt peers show. Every one passes a person's input to the model
// (PeerInput) instead of acting on it, and paints only what the model told its peer.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/Peers.h"

namespace ox::qtui {

// Catches the input of a native widget (and of the parts it is made of) for the model:
// keys, mouse buttons and typed text become window messages, the native focus becomes
// the model's focus change, the close button asks the model to close the form.
class InputFilter : public QObject {
 public:
  InputFilter(PeerInput input, QObject* parent) : QObject(parent), input_(std::move(input)) {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Catches the input of the widget and of its native parts (a combo box's edit).
  static void Install(QWidget& widget, const PeerInput& input);

 private:
  PeerInput input_;
};

// The look of a control-family widget: the control's own painting, else from the
// model's class name.
enum class ControlLook { Plain, GroupBox, SelfPainted };
ControlLook LookOf(const PeerTraits& traits);

// A plain control: background in the control's colour, then by its look the frame
// and caption of a group box or the control's own display list.
class ControlWidget : public QWidget {
 public:
  ControlWidget(ControlLook look, std::function<std::vector<TCanvasOp>()> paint, QWidget* parent);
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ControlLook look_;
  std::function<std::vector<TCanvasOp>()> paint_;
  QString caption_;
};

// A tab strip: the tabs where the model lays them out, the active one raised, their
// captions or the control's owner drawing, and the frame of the page below.
class TabStripWidget : public QWidget {
 public:
  TabStripWidget(std::function<std::vector<TCanvasOp>()> paint, QWidget* parent);
  void SetTabs(std::vector<PeerTab> tabs);
  void SetTabIndex(int index);
  void SetOwnerDraw(bool ownerDraw);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<std::vector<TCanvasOp>()> paint_;
  std::vector<PeerTab> tabs_;
  int tabIndex_ = -1;
  bool ownerDraw_ = false;
};

}  // namespace ox::qtui
