// The views a windowing backend gives the controls: one native peer per control, of
// one family per kind of widget. A peer only shows what the model tells it. The
// control keeps every value itself and forwards each change to its peer while it has
// one; when a peer is made, the control replays all its values into it. Nothing here
// answers state back: a person's input reaches the model as window messages
// (ui/PeerInput.h), and the model's resulting change comes back through these calls.
//
// Everything that crosses is plain data: texts as the model holds them (bytes of the
// system code page, platform/CodePage converts them), colours as TColor (ColorToRGB
// resolves the system colours), geometry in pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/ButtonGlyph.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/PeerInput.h"

namespace ox {

// The kinds of peer, each with its view interface:
// - Window: a top-level form (WindowPeer);
// - Control: containers and plain controls (panels, group boxes, labels, tab sheets,
//   splitters, tool bars, animations) and the controls that paint themselves
//   (ControlPeer);
// - Edit: edits, masked edits, spin edits (EditPeer);
// - Button: push buttons, check boxes, radio buttons, speed and tool buttons
//   (ButtonPeer, with a PeerButtonKind);
// - List: combo boxes (ListPeer; list boxes, which no form uses, still get a plain
//   ControlPeer);
// - ListView: list views (ListViewPeer);
// - PageControl: tab strips (PageControlPeer).
enum class PeerFamily { Window, Control, Edit, Button, List, ListView, PageControl };

enum class PeerButtonKind { Push, Check, Radio, Speed };

// A font as plain values: Height in pixels (negative: the character height, as form
// resources store it), Size in points at 96 pixels per inch.
struct PeerFont {
  std::string name;
  int height = 0;
  int size = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  TColor color = clWindowText;
  int charset = DEFAULT_CHARSET;
  bool operator==(const PeerFont&) const = default;
};

PeerFont PeerFontOf(const TFont& font);

// A button's glyph: the bitmap's pixels (one to four images side by side: up,
// disabled, pressed, down) and where it sits beside the caption. No image: no glyph.
// Pixels of transparentColor are left out.
struct PeerGlyph {
  std::shared_ptr<const TBitmapImage> image;
  TColor transparentColor = clNone;
  int numGlyphs = 1;
  TButtonLayout layout = TButtonLayout::blGlyphLeft;
  int margin = -1;
  int spacing = 4;
};

PeerGlyph PeerGlyphOf(const TButtonGlyph& glyph);

// A column of a list view's report style.
struct PeerColumn {
  std::string caption;
  int width = 0;
  TAlignment alignment = TAlignment::taLeftJustify;
  bool operator==(const PeerColumn&) const = default;
};

// An item of a list view: its caption, then the texts of the further columns.
struct PeerRow {
  std::string caption;
  std::vector<std::string> subItems;
  bool checked = false;
  int imageIndex = -1;
  bool operator==(const PeerRow&) const = default;
};

// A tab of a tab strip, where the model lays it out (client coordinates), so that
// replayed owner drawing lands on it.
struct PeerTab {
  std::string caption;
  TRect rect;
  bool operator==(const PeerTab&) const = default;
};

class ControlPeer;

// What a backend gets to make the peer of one control.
struct PeerTraits {
  PeerFamily family = PeerFamily::Control;
  PeerButtonKind buttonKind = PeerButtonKind::Push;  // for the Button family
  ControlPeer* parent = nullptr;                     // null for a top-level form
  std::string className;
  std::string name;
  // The control's look is all its own painting: the peer shows the display list of
  // `paint` instead of a native look. Any other peer draws a display list that is not
  // empty over its native look (owner-drawn tabs, captions a radio button paints).
  bool paintsItself = false;
  // Runs the control's Paint and answers the display list, in the control's client
  // coordinates. Valid while the peer lives.
  std::function<std::vector<TCanvasOp>()> paint;
  // Where the peer's user input goes.
  PeerInput input;
};

// Every peer: the window or control part.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;

  // In the parent's client coordinates; a top-level form's on the screen.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The caption of labels, buttons and forms, the text of edits and combo boxes.
  virtual void SetText(const std::string& text) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetFont(const PeerFont& font) = 0;
  virtual void SetHint(const std::string& hint, bool showHint) = 0;
  // The place among the windowed siblings in the tab order, and whether Tab stops.
  virtual void SetTabOrder(int order, bool tabStop) = 0;
  // The place among the siblings, 0 at the bottom.
  virtual void SetZOrder(int index) = 0;
  // The model's focus is on this control now.
  virtual void SetFocused() = 0;
  // The control's painting changed: the peer repaints (asking PeerTraits::paint).
  virtual void Invalidate() = 0;
};

class WindowPeer : public ControlPeer {
 public:
  virtual void SetBorder(TFormBorderStyle style, int borderIcons) = 0;
  virtual void SetPosition(TPosition position) = 0;
  virtual void SetWindowState(TWindowState state) = 0;
  // Whether the form is showing modally (the rest of the application is disabled).
  virtual void SetModal(bool modal) = 0;
};

// The text of a masked edit is its display text, literals and blanks included.
class EditPeer : public ControlPeer {
 public:
  // Byte offsets into the text; the caret is at the selection's end. Sent after every
  // SetText as well.
  virtual void SetSelection(int start, int length) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetMaxLength(int maxLength) = 0;
  // The character shown for each character (0: the text itself).
  virtual void SetPasswordChar(char passwordChar) = 0;
};

class ButtonPeer : public ControlPeer {
 public:
  // Check boxes and radio buttons: their state; speed and tool buttons: down is
  // cbChecked.
  virtual void SetState(TCheckBoxState state) = 0;
  // Enter presses the default button, Escape the cancel button.
  virtual void SetDefault(bool isDefault) = 0;
  virtual void SetCancel(bool isCancel) = 0;
  virtual void SetGlyph(const PeerGlyph& glyph) = 0;
  // Speed buttons with the same group index other than 0 stay down one at a time.
  virtual void SetGroupIndex(int groupIndex) = 0;
};

class ListPeer : public ControlPeer {
 public:
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual void SetItemIndex(int index) = 0;
  // The style and whether the list shows.
  virtual void SetStyle(TComboBoxStyle style) = 0;
  virtual void SetDroppedDown(bool droppedDown) = 0;
  virtual void SetItemHeight(int height) = 0;
  // The selection of a combo box's edit part.
  virtual void SetSelection(int start, int length) = 0;
};

class ListViewPeer : public ControlPeer {
 public:
  virtual void SetViewStyle(TViewStyle style) = 0;
  virtual void SetCheckboxes(bool checkboxes) = 0;
  virtual void SetColumns(const std::vector<PeerColumn>& columns) = 0;
  virtual void SetRows(const std::vector<PeerRow>& rows) = 0;
  // The selected rows (ascending) and the focused row (-1: none).
  virtual void SetSelection(const std::vector<int>& selected, int focused) = 0;
};

class PageControlPeer : public ControlPeer {
 public:
  virtual void SetTabs(const std::vector<PeerTab>& tabs) = 0;
  virtual void SetTabIndex(int index) = 0;
  // Owner-drawn tabs are painted by replaying PeerTraits::paint.
  virtual void SetOwnerDraw(bool ownerDraw) = 0;
};

}  // namespace ox
