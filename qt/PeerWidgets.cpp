/*
 * Widgets and an event filter behind the Qt peers. InputFilter sits on a widget (and on a combo
 * box's line edit) and sends its keys and mouse events to the model through ForwardInput. It
 * handles focus, close, context-menu and wheel events itself. ControlWidget and TabStripWidget
 * paint either a look drawn from the palette or the display list returned by their paint callback,
 * replayed with PaintOperations. Their setters store state and call update(), so the next
 * paintEvent uses it.
 */
#include "qt/PeerWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "qt/CanvasPainter.h"
#include "qt/QtInput.h"
#include "qt/QtText.h"

namespace ox::qtui {

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      input_.Focus();
      // The model is told of the focus, but Qt still handles the event.
      return false;
    case QEvent::Close:
      // The model decides whether the form closes; its Hide comes back to the peer.
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        // Ignoring the event keeps Qt from closing the window on its own.
        event->ignore();
        input_.Close();
        return true;
      }
      return false;
    case QEvent::ContextMenu:
    case QEvent::Wheel:
      return true;  // the model has its own menus and scrolling
    case QEvent::MouseButtonPress:
      // A click focuses a control that takes the focus before the button goes down,
      // also while the window system has not activated the window.
      if (watched->isWidgetType() &&
          (static_cast<QWidget*>(watched)->focusPolicy() & Qt::ClickFocus) != 0)
        input_.Focus();
      // The click still reaches the model as a mouse message.
      return ForwardInput(input_, *event);
    default:
      // ForwardInput returns false for events it does not translate, so Qt handles those.
      return ForwardInput(input_, *event);
  }
}

void InputFilter::Install(QWidget& widget, const PeerInput& input) {
  // The filter is parented to the widget, so it is deleted with it. The same filter also serves
  // the line edit.
  auto* filter = new InputFilter(input, &widget);
  widget.installEventFilter(filter);
  // An editable combo's line edit takes keys itself, so without its own filter typing there would
  // bypass the model.
  if (auto* combo = qobject_cast<QComboBox*>(&widget); combo != nullptr && combo->lineEdit())
    combo->lineEdit()->installEventFilter(filter);
}

ControlLook LookOf(const PeerTraits& traits) {
  // A control that paints itself keeps that look, whatever its class name.
  if (traits.paintsItself) return ControlLook::SelfPainted;
  const std::string& name = traits.className;
  // Names containing GroupBox or RadioGroup, or exactly TSelectPanel, get the group-box frame.
  if (name.find("GroupBox") != std::string::npos || name.find("RadioGroup") != std::string::npos ||
      name == "TSelectPanel")
    return ControlLook::GroupBox;
  return ControlLook::Plain;
}

ControlWidget::ControlWidget(ControlLook look, std::function<std::vector<TCanvasOp>()> paint,
                             QWidget* parent)
    : QWidget(parent), look_(look), paint_(std::move(paint)) {
  // Qt fills the background from the palette's window colour before each paintEvent.
  setAutoFillBackground(true);
}

void ControlWidget::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void ControlWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  switch (look_) {
    case ControlLook::GroupBox: {
      // A sunken line round the box, broken by the caption at the top left.
      const QFontMetrics metrics(font());
      // The frame's top is half a text line down, so the caption runs through the line's middle.
      const int top = metrics.height() / 2;
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(rect().adjusted(0, top, -1, -1));
      if (!caption_.isEmpty()) {
        // The caption box starts 8 pixels in, with 2 pixels either side of the text. It is filled
        // with the window colour to break the line behind it.
        const QRect text(8, 0, metrics.horizontalAdvance(caption_) + 4, metrics.height());
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
      }
      break;
    }
    case ControlLook::SelfPainted:
      // The callback is called on every repaint, so the display list is always fresh.
      PaintOperations(painter, paint_());
      break;
    case ControlLook::Plain:
      break;
  }
}

TabStripWidget::TabStripWidget(std::function<std::vector<TCanvasOp>()> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
  setAutoFillBackground(true);
}

void TabStripWidget::SetTabs(std::vector<PeerTab> tabs) {
  tabs_ = std::move(tabs);
  update();
}

void TabStripWidget::SetTabIndex(int index) {
  tabIndex_ = index;
  update();
}

void TabStripWidget::SetOwnerDraw(bool ownerDraw) {
  ownerDraw_ = ownerDraw;
  update();
}

void TabStripWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  int bottom = 0;
  // The page starts at the lowest tab bottom. With no tabs, bottom stays 0 and the page frame
  // spans the whole widget.
  for (const PeerTab& tab : tabs_)
    bottom = std::max(bottom, tab.rect.Bottom);
  // The page's frame below the tabs.
  const QRect page(0, bottom, width(), height() - bottom);
  // Light top and left edges with dark bottom and right edges give a raised look.
  painter.setPen(light);
  painter.drawLine(page.topLeft(), page.topRight());
  painter.drawLine(page.topLeft(), page.bottomLeft());
  painter.setPen(dark);
  painter.drawLine(page.bottomLeft(), page.bottomRight());
  painter.drawLine(page.topRight(), page.bottomRight());
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    QRect box = ToQRect(tabs_[static_cast<std::size_t>(i)].rect);
    // The active tab grows 2 pixels out on each side and up, and 1 down, onto the page's top line.
    // A tabIndex_ of -1 raises none.
    if (i == tabIndex_) box.adjust(-2, -2, 2, 1);  // the active tab stands out
    painter.fillRect(box, palette().color(QPalette::Window));
    painter.setPen(light);
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.topLeft(), box.topRight());
    painter.setPen(dark);
    painter.drawLine(box.topRight(), box.bottomRight());
    if (!ownerDraw_) {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(box, Qt::AlignCenter | Qt::TextShowMnemonic,
                       FromNarrow(tabs_[static_cast<std::size_t>(i)].caption));
    }
  }
  // Owner drawing is replayed after every tab frame, over them; built-in captions are skipped in
  // that case.
  if (ownerDraw_) PaintOperations(painter, paint_());
}

}  // namespace ox::qtui
