/*
 * Creates the Qt widgets that stand for the model's controls and passes each setter the model
 * calls on to its widget. Every peer derives from Peer<View, W>, which implements the common
 * ControlPeer setters on the widget held by PeerBase. A family-specific subclass builds its
 * widget, routes its input through InputFilter and overrides what differs. CreateQtPeer picks the
 * subclass by family, and for lists by class name. Where a person changes a widget (a combo row,
 * an edit selection), the change is undone or replayed to the model as key presses, and the
 * model's setters then draw the result.
 */
#include "qt/QtPeers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/CodePage.h"
#include "qt/CanvasPainter.h"
#include "qt/PeerWidgets.h"
#include "qt/QtApplication.h"
#include "qt/QtFonts.h"
#include "qt/QtText.h"

namespace ox::qtui {

namespace {

// What every peer shares: the widget (owned: destroyed with the peer, after its
// children's peers destroyed theirs) and the values that reach any widget.
class PeerBase {
 public:
  // The widget goes once Qt's event loop runs again: a handler may free the form from
  // inside the widget's own event (a click that closes it).
  virtual ~PeerBase() {
    // QPointer becomes null if Qt has already destroyed the widget, for example along with a
    // parent deleted earlier, so only a live widget is scheduled for deletion.
    if (QWidget* widget = widget_.data()) {
      // Hiding takes the widget off the screen at once, even though deleteLater waits for the
      // event loop.
      widget->hide();
      widget->deleteLater();
    }
  }
  QWidget* Widget() const { return widget_.data(); }

 protected:
  // Called once from each subclass constructor; the object name comes from traits.name, and the
  // installed filter hands the widget's input to traits.input.
  void Adopt(QWidget* widget, const PeerTraits& traits) {
    widget_ = widget;
    widget->setObjectName(QString::fromStdString(traits.name));
    InputFilter::Install(*widget, traits.input);
  }
  QPointer<QWidget> widget_;
};

QColor FontColor(const PeerFont& font) {
  return ToQColor(font.color);
}

// Builds a TFont from the peer font and reuses the TFont overload of qtui::ToQFont; the style is
// the union of the four flags, so bold plus underline gives fsBold | fsUnderline.
QFont ToQFont(const PeerFont& peerFont) {
  TFont font;
  font.SetName(peerFont.name);
  font.SetCharset(peerFont.charset);
  font.SetHeight(peerFont.height);
  font.SetStyle((peerFont.bold ? fsBold : 0) | (peerFont.italic ? fsItalic : 0) |
                (peerFont.underline ? fsUnderline : 0) | (peerFont.strikeOut ? fsStrikeOut : 0));
  return qtui::ToQFont(font);
}

// The ControlPeer part of every family, on the widget W.
template <typename View, typename W>
class Peer : public View, public PeerBase {
 public:
  // The cast holds because each subclass adopts a widget of type W or of a class derived from W.
  W* widget() const { return static_cast<W*>(widget_.data()); }

  void SetBounds(const TRect& bounds) override { widget()->setGeometry(ToQRect(bounds)); }
  void SetVisible(bool visible) override { widget()->setVisible(visible); }
  void SetEnabled(bool enabled) override { widget()->setEnabled(enabled); }
  void SetText(const std::string& text) override { ShowText(FromNarrow(text)); }
  // The same colour goes to the Window, Base and Button roles, so plain widgets, edit fields and
  // buttons all take it as their background.
  void SetColor(TColor color) override {
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    palette.setColor(QPalette::Base, ToQColor(color));
    palette.setColor(QPalette::Button, ToQColor(color));
    widget()->setPalette(palette);
  }
  // The font colour is set for the three text roles in both the Active and Inactive groups, so
  // text keeps the model's colour when the window loses activation; the Disabled group is left as
  // the style has it.
  void SetFont(const PeerFont& font) override {
    widget()->setFont(ToQFont(font));
    QPalette palette = widget()->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(QPalette::Active, role, FontColor(font)),
          palette.setColor(QPalette::Inactive, role, FontColor(font));
    widget()->setPalette(palette);
  }
  void SetHint(const std::string& hint, bool showHint) override {
    // An empty tooltip shows nothing, so showHint false hides the hint while the model still keeps
    // its text.
    widget()->setToolTip(showHint ? FromNarrow(hint) : QString());
  }
  void SetTabOrder(int, bool tabStop) override {
    // Tab is the model's: it moves the focus and the peer follows. Only a control with
    // a tab stop takes the focus from the keyboard.
    widget()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  // Only two cases are handled: index 0 puts the widget below its siblings, and any other index
  // puts it on top.
  void SetZOrder(int index) override {
    if (index == 0)
      widget()->lower();
    else
      widget()->raise();
  }
  void SetFocused() override {
    if (!widget()->hasFocus()) widget()->setFocus(Qt::OtherFocusReason);
  }
  void Invalidate() override { widget()->update(); }

 protected:
  // By default the text becomes the window title, which is where a form shows it; peers that show
  // text elsewhere override this.
  virtual void ShowText(const QString& text) { widget()->setWindowTitle(text); }
};

QWidget* ParentWidget(const PeerTraits& traits) {
  return WidgetOf(traits.parent);
}

// ---- forms ---------------------------------------------------------------------

class WindowWidget : public QWidget {
 public:
  // The paint function is asked for a fresh display list on every paint event; auto-fill first
  // paints the palette's Window colour, so a colour from SetColor shows beneath the list.
  explicit WindowWidget(std::function<std::vector<TCanvasOp>()> paint) : paint_(std::move(paint)) {
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintOperations(painter, paint_());
  }

 private:
  std::function<std::vector<TCanvasOp>()> paint_;
};

class QtWindowPeer : public Peer<WindowPeer, WindowWidget> {
 public:
  explicit QtWindowPeer(const PeerTraits& traits) {
    EnsureApplication();
    Adopt(new WindowWidget(traits.paint), traits);
  }
  void SetBounds(const TRect& bounds) override {
    // The model's form has no frame: its size is the client area's.
    bounds_ = bounds;
    if (sizeable_)
      widget()->resize(bounds.Width(), bounds.Height());
    else
      widget()->setFixedSize(bounds.Width(), bounds.Height());
    Place();
  }
  void SetBorder(TFormBorderStyle style, int icons) override {
    // bsDialog makes a dialog window and every other style a normal window, with bsNone also
    // frameless. Title and close button are always requested; minimize and maximize buttons are
    // added only for biMinimize and biMaximize.
    Qt::WindowFlags flags = style == TFormBorderStyle::bsDialog ? Qt::Dialog : Qt::Window;
    if (style == TFormBorderStyle::bsNone) flags |= Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    // setWindowFlags hides a shown widget, so the change goes through ChangeWindow, which shows it
    // again.
    ChangeWindow([&] { widget()->setWindowFlags(flags); });
    // A border that cannot be dragged keeps the window at the model's size.
    sizeable_ = style == TFormBorderStyle::bsSizeable || style == TFormBorderStyle::bsSizeToolWin;
    if (sizeable_) {
      widget()->setMinimumSize(0, 0);
      widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
      // Uses the size from the most recent SetBounds.
      widget()->setFixedSize(bounds_.Width(), bounds_.Height());
    }
  }
  void SetPosition(TPosition position) override {
    position_ = position;
    Place();
  }
  void SetWindowState(TWindowState state) override {
    widget()->setWindowState(state == TWindowState::wsMaximized   ? Qt::WindowMaximized
                             : state == TWindowState::wsMinimized ? Qt::WindowMinimized
                                                                  : Qt::WindowNoState);
  }
  void SetModal(bool modal) override {
    ChangeWindow([&] { widget()->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal); });
  }

 private:
  // Window flags and modality take effect when the window shows again.
  template <typename Change>
  void ChangeWindow(Change change) {
    const bool shown = widget()->isVisible();
    if (shown) widget()->hide();
    change();
    if (shown) widget()->show();
  }
  // For the four centred positions, the window is centred in its screen's available area. For
  // example, a 400×300 window on a 1920×1040 area has centre (959, 519) and so goes to (760, 370).
  // Any other position uses the model's Left and Top.
  void Place() {
    const bool centred =
        position_ == TPosition::poScreenCenter || position_ == TPosition::poDesktopCenter ||
        position_ == TPosition::poMainFormCenter || position_ == TPosition::poOwnerFormCenter;
    QScreen* screen = widget()->screen();
    // With no screen, the window goes to the model's position even when centring was asked for.
    if (centred && screen != nullptr) {
      QRect frame(QPoint(), widget()->size());
      frame.moveCenter(screen->availableGeometry().center());
      widget()->move(frame.topLeft());
    } else {
      widget()->move(bounds_.Left, bounds_.Top);
    }
  }
  TRect bounds_;
  TPosition position_ = TPosition::poDesigned;
  bool sizeable_ = true;
};

// ---- plain controls ------------------------------------------------------------

class QtControlPeer : public Peer<ControlPeer, ControlWidget> {
 public:
  explicit QtControlPeer(const PeerTraits& traits) {
    // The ControlWidget takes its look from the traits, the paint function and the parent's
    // widget; text reaches it through SetCaption instead of the window title.
    Adopt(new ControlWidget(LookOf(traits), traits.paint, ParentWidget(traits)), traits);
  }

 protected:
  void ShowText(const QString& text) override { widget()->SetCaption(text); }
};

// ---- edits ---------------------------------------------------------------------

// Byte offsets of a narrow text as character offsets.
int CharactersIn(const std::string& text, int bytes) {
  const std::size_t end =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(bytes, 0)), text.size());
  return static_cast<int>(FromNarrow(std::string_view(text).substr(0, end)).size());
}

// An edit that shows its selection only while it has the focus, as the system's edits
// do; the peer says what to show when the focus comes.
class PeerLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // Set by the owning peer and called after every focus-in and focus-out.
  std::function<void()> focusChanged;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (focusChanged) focusChanged();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (focusChanged) focusChanged();
  }
};

class QtEditPeer : public Peer<EditPeer, QLineEdit> {
 public:
  explicit QtEditPeer(const PeerTraits& traits) {
    auto* edit = new PeerLineEdit(ParentWidget(traits));
    // On each focus change, the model's remembered selection is applied again.
    edit->focusChanged = [this] { ShowSelection(); };
    edit->setMaxLength(32767);  // the model enforces its own maximum
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    Adopt(edit, traits);
  }
  // start and length are byte offsets into the narrow text, as the model counts them;
  // ShowSelection converts them to characters.
  void SetSelection(int start, int length) override {
    selection_ = {start, length};
    ShowSelection();
  }
  void SetReadOnly(bool readOnly) override { widget()->setReadOnly(readOnly); }
  void SetMaxLength(int) override {}
  void SetPasswordChar(char passwordChar) override {
    // Any nonzero password character hides the text behind Qt's own echo character, not the
    // character given.
    widget()->setEchoMode(passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal);
  }

 protected:
  void ShowText(const QString& text) override {
    // The narrow copy is kept because the selection offsets count its bytes.
    text_ = ToNarrow(text);
    widget()->setText(text);
    ShowSelection();
  }

 private:
  // With focus and a non-empty range, the range is selected; otherwise nothing is selected and the
  // cursor sits at the range's end. For example, start 2 and length 3 in "abcdef" without focus
  // put the cursor at 5.
  void ShowSelection() {
    const int from = CharactersIn(text_, selection_.first);
    const int to = CharactersIn(text_, selection_.first + selection_.second);
    if (widget()->hasFocus() && to != from) {
      widget()->setSelection(from, to - from);
    } else {
      widget()->deselect();
      widget()->setCursorPosition(to);
    }
  }
  std::string text_;
  std::pair<int, int> selection_{0, 0};
};

// ---- buttons -------------------------------------------------------------------

// A native button that also shows the control's own display list over its look (the
// system's radio buttons paint their caption themselves).
template <typename Button>
class PaintedButton : public Button {
 public:
  PaintedButton(std::function<std::vector<TCanvasOp>()> paint, bool paintsItself, QWidget* parent)
      : Button(parent), paint_(std::move(paint)), paintsItself_(paintsItself) {}

 protected:
  // The native look is drawn first, and the display list is drawn over it only when the control
  // paints itself.
  void paintEvent(QPaintEvent* event) override {
    Button::paintEvent(event);
    if (!paintsItself_) return;
    QPainter painter(this);
    PaintOperations(painter, paint_());
  }

 private:
  std::function<std::vector<TCanvasOp>()> paint_;
  bool paintsItself_;
};

// Any kind not listed gets a push button.
QAbstractButton* MakeButton(const PeerTraits& traits) {
  QWidget* parent = ParentWidget(traits);
  switch (traits.buttonKind) {
    case PeerButtonKind::Check:
      return new PaintedButton<QCheckBox>(traits.paint, traits.paintsItself, parent);
    case PeerButtonKind::Radio: {
      auto* radio = new PaintedButton<QRadioButton>(traits.paint, traits.paintsItself, parent);
      radio->setAutoExclusive(false);  // the model unchecks the others of the group
      return radio;
    }
    case PeerButtonKind::Speed: {
      auto* button = new PaintedButton<QToolButton>(traits.paint, traits.paintsItself, parent);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setAutoRaise(true);
      button->setCheckable(true);
      return button;
    }
    default:
      return new PaintedButton<QPushButton>(traits.paint, traits.paintsItself, parent);
  }
}

// The bitmap holds numGlyphs equal-width images side by side, and only the first becomes the icon:
// a 64-wide bitmap with 4 glyphs gives a 16-wide icon from columns 0 to 15. A missing or
// zero-width image gives an empty icon.
QIcon GlyphIcon(const PeerGlyph& glyph) {
  if (!glyph.image || glyph.image->width == 0) return {};
  const TBitmapImage& image = *glyph.image;
  // A glyph count below 1 counts as 1, which avoids a division by zero.
  const int width = image.width / std::max(glyph.numGlyphs, 1);
  QImage first(width, image.height, QImage::Format_ARGB32);
  // The transparent colour is reduced to 24 bits of 0x00BBGGRR so it can be compared with the
  // bitmap's pixels; it applies only when it is not clNone.
  const std::uint32_t transparent = ColorToRGB(glyph.transparentColor) & 0xFFFFFF;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = image.At(x, y);
      first.setPixel(x, y,
                     glyph.transparentColor != clNone && pixel == transparent ? qRgba(0, 0, 0, 0)
                                                                              : ToQRgb(pixel));
    }
  return QIcon(QPixmap::fromImage(first));
}

class QtButtonPeer : public Peer<ButtonPeer, QAbstractButton> {
 public:
  // Only a button whose class name is TToolButton gets the tool-bar caption handling.
  explicit QtButtonPeer(const PeerTraits& traits) : onToolBar_(traits.className == "TToolButton") {
    QAbstractButton* button = MakeButton(traits);
    // Every kind except a push button keeps a checked state, which the model sets through
    // SetState.
    button->setCheckable(traits.buttonKind != PeerButtonKind::Push);
    Adopt(button, traits);
  }
  // For a check box, cbGrayed turns three-state on and any other state turns it off; other buttons
  // are checked only for cbChecked.
  void SetState(TCheckBoxState state) override {
    if (auto* check = qobject_cast<QCheckBox*>(widget())) {
      check->setTristate(state == TCheckBoxState::cbGrayed);
      check->setCheckState(state == TCheckBoxState::cbChecked  ? Qt::Checked
                           : state == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
      return;
    }
    widget()->setChecked(state == TCheckBoxState::cbChecked);
  }
  void SetDefault(bool isDefault) override {
    if (auto* push = qobject_cast<QPushButton*>(widget())) push->setDefault(isDefault);
  }
  void SetCancel(bool) override {}  // Escape is the model's
  // The icon size is one glyph's size, so Qt draws it unscaled; since the icon height changes what
  // fits, the tool-bar style is worked out again.
  void SetGlyph(const PeerGlyph& glyph) override {
    const QIcon icon = GlyphIcon(glyph);
    widget()->setIcon(icon);
    if (glyph.image)
      widget()->setIconSize(
          QSize(glyph.image->width / std::max(glyph.numGlyphs, 1), glyph.image->height));
    ShowToolStyle();
  }
  void SetBounds(const TRect& bounds) override {
    Peer::SetBounds(bounds);
    // A new height can switch a tool-bar caption on or off.
    ShowToolStyle();
  }
  void SetGroupIndex(int) override {}  // the model keeps one button of a group down

 protected:
  void ShowText(const QString& text) override {
    // The text is kept for ShowToolStyle, which alone sets a tool-bar button's text.
    text_ = text;
    ShowToolStyle();
    if (!onToolBar_) widget()->setText(text);
  }

 private:
  // A tool bar's button shows its caption under the glyph where the button is tall
  // enough for both, else the glyph alone, as a bar without captions does.
  void ShowToolStyle() {
    auto* tool = qobject_cast<QToolButton*>(widget());
    if (tool == nullptr || !onToolBar_) return;
    // A 16-pixel icon with a 13-pixel font line needs 33 pixels, so a 32-high button shows the
    // glyph alone.
    const int needed = tool->iconSize().height() + tool->fontMetrics().height() + 4;
    const bool captioned = tool->height() >= needed;
    tool->setToolButtonStyle(captioned ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Qt shows the text of a button without an icon even then.
    tool->setText(captioned ? text_ : QString());
  }
  bool onToolBar_ = false;
  QString text_;
};

// ---- lists ---------------------------------------------------------------------

// The lines of a list or combo box, in place of those it showed.
template <typename List>
void ShowItems(List& list, const std::vector<std::string>& items) {
  // clear also drops the current index, so callers set the index again afterwards.
  list.clear();
  for (const std::string& item : items)
    list.addItem(FromNarrow(item));
}

class QtComboPeer : public Peer<ListPeer, QComboBox> {
 public:
  // The input handle is kept because both the activated handler and any later edit-part filter use
  // it after construction.
  explicit QtComboPeer(const PeerTraits& traits) : input_(traits.input) {
    auto* combo = new QComboBox(ParentWidget(traits));
    Adopt(combo, traits);
    // A row picked in the drop-down list reaches the model as the arrow keys a person
    // would press to get there; the model's new index comes back through SetItemIndex.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this](int row) {
      // The widget is first put back on the model's index. Then one key press and release is sent
      // per row moved: from 1 to 4 sends three VK_DOWN, and from 3 to 1 sends two VK_UP.
      const int from = index_;
      widget()->setCurrentIndex(index_);
      for (int step = from; step != row; step += row > step ? 1 : -1) {
        input_.KeyDown(row > step ? VK_DOWN : VK_UP);
        input_.KeyUp(row > step ? VK_DOWN : VK_UP);
      }
    });
  }
  void SetItems(const std::vector<std::string>& items) override {
    ShowItems(*widget(), items);
    // Restores the model's index, which clear removed.
    SetItemIndex(index_);
  }
  void SetItemIndex(int index) override {
    index_ = index;
    widget()->setCurrentIndex(index);
    // In editable mode setCurrentIndex replaces the edit text with the item's text, so the model's
    // text is written back.
    if (widget()->isEditable()) widget()->setEditText(text_);
  }
  void SetStyle(TComboBoxStyle style) override {
    // csDropDown and csSimple have an edit part, and the other styles do not; nothing happens when
    // editability is unchanged.
    const bool editable = style == TComboBoxStyle::csDropDown || style == TComboBoxStyle::csSimple;
    if (editable == widget()->isEditable()) return;
    widget()->setEditable(editable);
    if (editable) {
      // The new edit part passes its input on too.
      widget()->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
      // Each switch to editable creates a new line edit, so each one needs its own filter; the
      // filter is parented to the combo box.
      widget()->lineEdit()->installEventFilter(new InputFilter(input_, widget()));
      widget()->setEditText(text_);
    }
  }
  void SetDroppedDown(bool droppedDown) override {
    if (droppedDown)
      widget()->showPopup();
    else
      widget()->hidePopup();
  }
  void SetItemHeight(int) override {}
  void SetSelection(int start, int length) override {
    QLineEdit* edit = widget()->lineEdit();
    if (edit == nullptr) return;
    // The offsets count bytes of the model's text, so the text is narrowed again to convert them.
    const std::string text = ToNarrow(text_);
    const int from = CharactersIn(text, start);
    edit->setSelection(from, CharactersIn(text, start + length) - from);
  }

 protected:
  void ShowText(const QString& text) override {
    text_ = text;
    if (widget()->isEditable()) widget()->setEditText(text);
  }

 private:
  PeerInput input_;
  int index_ = -1;
  QString text_;
};

class QtListBoxPeer : public Peer<ListPeer, QListWidget> {
 public:
  explicit QtListBoxPeer(const PeerTraits& traits) {
    auto* list = new QListWidget(ParentWidget(traits));
    // The filter sits on the viewport, which is where the items' mouse events arrive.
    list->viewport()->installEventFilter(new InputFilter(traits.input, list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    Adopt(list, traits);
  }
  void SetItems(const std::vector<std::string>& items) override {
    ShowItems(*widget(), items);
    SetItemIndex(index_);
  }
  void SetItemIndex(int index) override {
    index_ = index;
    widget()->setCurrentRow(index);
  }
  // A list box has no style, drop-down, item height or edit selection to show.
  void SetStyle(TComboBoxStyle) override {}
  void SetDroppedDown(bool) override {}
  void SetItemHeight(int) override {}
  void SetSelection(int, int) override {}

 protected:
  void ShowText(const QString&) override {}

 private:
  int index_ = -1;
};

// ---- list views ----------------------------------------------------------------

class QtListViewPeer : public Peer<ListViewPeer, QTreeWidget> {
 public:
  explicit QtListViewPeer(const PeerTraits& traits) {
    auto* tree = new QTreeWidget(ParentWidget(traits));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->viewport()->installEventFilter(new InputFilter(traits.input, tree));
    Adopt(tree, traits);
  }
  void SetViewStyle(TViewStyle style) override {
    // Column headers appear only in report style.
    widget()->setHeaderHidden(style != TViewStyle::vsReport);
  }
  void SetCheckboxes(bool checkboxes) override {
    checkboxes_ = checkboxes;
    ShowRows();
  }
  void SetColumns(const std::vector<PeerColumn>& columns) override {
    QStringList captions;
    for (const PeerColumn& column : columns)
      captions << FromNarrow(column.caption);
    // At least one column is kept so row captions still show when no columns are given.
    widget()->setColumnCount(std::max<int>(static_cast<int>(columns.size()), 1));
    widget()->setHeaderLabels(captions);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
      widget()->setColumnWidth(i, columns[static_cast<std::size_t>(i)].width);
  }
  void SetRows(const std::vector<PeerRow>& rows) override {
    // The rows are kept so SetCheckboxes can rebuild them.
    rows_ = rows;
    ShowRows();
  }
  void SetSelection(const std::vector<int>& selected, int focused) override {
    selected_ = selected;
    focused_ = focused;
    ShowSelection();
  }

 protected:
  void ShowText(const QString&) override {}

 private:
  // Rebuilds every row from rows_ and then reapplies the selection, because clear removed it.
  void ShowRows() {
    widget()->clear();
    for (const PeerRow& row : rows_) {
      QStringList texts{FromNarrow(row.caption)};
      for (const std::string& sub : row.subItems)
        texts << FromNarrow(sub);
      auto* item = new QTreeWidgetItem(widget(), texts);
      if (checkboxes_) item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
    }
    ShowSelection();
  }
  // Indices outside the list are skipped because topLevelItem returns null; the focused row
  // becomes current without changing the selection.
  void ShowSelection() {
    widget()->clearSelection();
    for (int row : selected_)
      if (QTreeWidgetItem* item = widget()->topLevelItem(row)) item->setSelected(true);
    if (QTreeWidgetItem* item = widget()->topLevelItem(focused_))
      widget()->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  }
  std::vector<PeerRow> rows_;
  std::vector<int> selected_;
  int focused_ = -1;
  bool checkboxes_ = false;
};

// ---- tab strips ----------------------------------------------------------------

class QtPageControlPeer : public Peer<PageControlPeer, TabStripWidget> {
 public:
  explicit QtPageControlPeer(const PeerTraits& traits) {
    Adopt(new TabStripWidget(traits.paint, ParentWidget(traits)), traits);
  }
  void SetTabs(const std::vector<PeerTab>& tabs) override { widget()->SetTabs(tabs); }
  void SetTabIndex(int index) override { widget()->SetTabIndex(index); }
  void SetOwnerDraw(bool ownerDraw) override { widget()->SetOwnerDraw(ownerDraw); }

 protected:
  void ShowText(const QString&) override {}
};

}  // namespace

QWidget* WidgetOf(const ControlPeer* peer) {
  // dynamic_cast gives null for a peer that does not derive from PeerBase.
  const auto* base = dynamic_cast<const PeerBase*>(peer);
  return base != nullptr ? base->Widget() : nullptr;
}

std::unique_ptr<ControlPeer> CreateQtPeer(const PeerTraits& traits) {
  // Every widget other than a window is created inside its parent's widget, so a child whose
  // parent has no widget gets no peer.
  if (traits.family != PeerFamily::Window && ParentWidget(traits) == nullptr) return nullptr;
  switch (traits.family) {
    case PeerFamily::Window:
      return std::make_unique<QtWindowPeer>(traits);
    case PeerFamily::Edit:
      return std::make_unique<QtEditPeer>(traits);
    case PeerFamily::Button:
      return std::make_unique<QtButtonPeer>(traits);
    case PeerFamily::List:
      // Any List class name containing "Combo" gets a combo box; all others get a list box.
      if (traits.className.find("Combo") != std::string::npos)
        return std::make_unique<QtComboPeer>(traits);
      return std::make_unique<QtListBoxPeer>(traits);
    case PeerFamily::ListView:
      return std::make_unique<QtListViewPeer>(traits);
    case PeerFamily::PageControl:
      return std::make_unique<QtPageControlPeer>(traits);
    case PeerFamily::Control:
      return std::make_unique<QtControlPeer>(traits);
  }
  // Reached only for a family value not handled above.
  return nullptr;
}

}  // namespace ox::qtui
