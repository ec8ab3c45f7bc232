/*
 * Carries out the toolbar buttons and the toolbar that lays them out. Each button records its bar
 * in toolBar_, and the bar keeps buttons_ in the order they joined; SetParent keeps the two in
 * step, and both destructors break the link. Changes to a button's style, wrap or caption, and to
 * the bar's sizes, indent, captions or wrapping, call AlignControls, which places every visible
 * button in rows. Check buttons share a down state with the adjacent grouped check buttons, and
 * drop-down buttons open their menu from the arrow area.
 */
#include "ui/ToolBar.h"

#include <algorithm>

#include "platform/ToolBarMessages.h"
#include "ui/Canvas.h"
#include "ui/ImageList.h"
#include "ui/Menus.h"
#include "ui/Peers.h"

namespace ox {

namespace {

constexpr int kDropDownArrowWidth = 11;
constexpr int kSeparatorWidth = 8;
constexpr int kCaptionPadding = 4;  // on each side of a shown caption
// Sizes from the setters and from caption widths are clamped to this.
constexpr int kMaxExtent = 32767;   // button sizes are 16-bit on the platform

const std::vector<std::string> kButtonStyleNames{"tbsButton", "tbsCheck", "tbsDropDown",
                                                 "tbsSeparator", "tbsDivider"};
const std::vector<std::string> kEdgeStyleNames{"esNone", "esRaised", "esLowered"};
const std::vector<std::string> kEdgeBorderNames{"ebLeft", "ebTop", "ebRight", "ebBottom"};

// Separators and dividers take their width from ownWidth_ instead of the common button width.
bool IsSeparator(TToolButtonStyle style) {
  return style == TToolButtonStyle::tbsSeparator || style == TToolButtonStyle::tbsDivider;
}

}  // namespace

// ---- TToolButton -----------------------------------------------------------

const ClassInfo& TToolButton::StaticClassInfo() {
  using T = TToolButton;
  static const ClassInfo info =
      ClassBuilder<T>("TToolButton", &TGraphicControl::StaticClassInfo())
          .creatable()
          .property("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp)
          .defaultValue(0)
          .property("Down", &T::Down, &T::SetDown)
          .defaultValue(0)
          .object<TPopupMenu>("DropdownMenu", &T::DropdownMenu, &T::SetDropdownMenu)
          .property("Grouped", &T::Grouped, &T::SetGrouped)
          .defaultValue(0)
          .property("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
          .defaultValue(-1)
          .property("Indeterminate", &T::Indeterminate, &T::SetIndeterminate)
          .defaultValue(0)
          .property("Marked", &T::Marked, &T::SetMarked)
          .defaultValue(0)
          .object<TMenuItem>("MenuItem", &T::MenuItem, &T::SetMenuItem)
          .enumeration("Style", &T::Style, &T::SetStyle, kButtonStyleNames)
          .defaultValue(0)
          .property("Wrap", &T::Wrap, &T::SetWrap)
          .defaultValue(0)
          .build();
  return info;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
  // Leaving the parent removes the button from its bar's list, so the bar holds no pointer to a
  // destroyed button.
  SetParent(nullptr);
}

void TToolButton::SetParent(TWinControl* parent) {
  // The same parent again changes nothing, so a button is never added to buttons_ twice.
  if (parent == Parent()) return;
  if (toolBar_ != nullptr) {
    auto& buttons = toolBar_->buttons_;
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
    toolBar_ = nullptr;
  }
  // Only a toolbar parent records the button; any other parent leaves toolBar_ null.
  if (auto* toolBar = dynamic_cast<TToolBar*>(parent)) {
    toolBar_ = toolBar;
    toolBar->buttons_.push_back(this);
  }
  TGraphicControl::SetParent(parent);
}

int TToolButton::Index() const {
  if (toolBar_ == nullptr) return -1;
  const auto& buttons = toolBar_->buttons_;
  // The position in the bar's list, which is the order of joining; -1 when the button is on no
  // bar.
  return static_cast<int>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

void TToolButton::SetBounds(int left, int top, int width, int height) {
  // Widths the bar sets while it lays out are not kept, so a separator keeps its own width: one
  // set to 8 is placed at 8 again on every layout.
  if (toolBar_ == nullptr || !toolBar_->laying_) ownWidth_ = width;
  TGraphicControl::SetBounds(left, top, width, height);
}

void TToolButton::SetStyle(TToolButtonStyle style) {
  if (style == style_) return;
  style_ = style;
  // A resource gives a separator's width before its style.
  if (IsSeparator(style) && !IsLoading()) SetWidth(kSeparatorWidth);
  // A separator's width change and a style change both alter the row layout, so the bar is laid
  // out again.
  Relayout();
}

void TToolButton::SetDown(bool value) {
  if (value == down_) return;
  down_ = value;
  ForwardState();
  // Only a grouped check button going down brings up the others of its run; going up touches no
  // other button.
  if (down_ && grouped_ && style_ == TToolButtonStyle::tbsCheck)
    for (TToolButton* other : Group())
      if (other != this && other->down_) {
        other->down_ = false;
        other->ForwardState();
      }
}

void TToolButton::SetImageIndex(int value) {
  imageIndex_ = value;
  ForwardGlyph();
}

void TToolButton::ForwardState() const {
  if (auto* peer = PeerAs<ButtonPeer>())
    peer->SetState(down_ ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TToolButton::ForwardGlyph() const {
  auto* peer = PeerAs<ButtonPeer>();
  if (peer == nullptr) return;
  PeerGlyph glyph;
  TBitmap image;
  // The images come from the bar; off a bar, with no image list, or with an index the list can't
  // give, the peer gets an empty glyph.
  const TCustomImageList* images = toolBar_ != nullptr ? toolBar_->Images() : nullptr;
  if (images != nullptr && images->GetBitmap(imageIndex_, image)) {
    glyph.image = image.Snapshot();
    glyph.transparentColor = image.TransparentColor();
    // Toolbar images sit above the caption.
    glyph.layout = TButtonLayout::blGlyphTop;
  }
  peer->SetGlyph(glyph);
}

void TToolButton::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Button;
  traits.buttonKind = PeerButtonKind::Speed;
}

void TToolButton::UpdatePeer() {
  TGraphicControl::UpdatePeer();
  ForwardState();
  ForwardGlyph();
}

// The run of grouped check buttons around this one, in bar order.
std::vector<TToolButton*> TToolButton::Group() {
  // Off a bar the group is the button alone.
  if (toolBar_ == nullptr) return {this};
  const auto& buttons = toolBar_->buttons_;
  const auto grouped = [](const TToolButton* b) {
    return b->grouped_ && b->style_ == TToolButtonStyle::tbsCheck;
  };
  auto first = std::find(buttons.begin(), buttons.end(), this);
  auto last = first;
  // Walks outwards from this button while the neighbours are grouped check buttons: with grouped
  // checks A and B, a plain C, then a grouped check D, the group of B is {A, B}.
  while (first != buttons.begin() && grouped(*(first - 1)))
    --first;
  while (last + 1 != buttons.end() && grouped(*(last + 1)))
    ++last;
  return {first, last + 1};
}

void TToolButton::SetWrap(bool value) {
  wrap_ = value;
  Relayout();
}

TPopupMenu* TToolButton::DropdownMenu() const {
  return dropdownMenu_.get();
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
  dropdownMenu_ = menu;
}

TMenuItem* TToolButton::MenuItem() const {
  return menuItem_.get();
}

void TToolButton::SetMenuItem(TMenuItem* item) {
  menuItem_ = item;
  // Clearing the item keeps the values copied earlier; a new item's caption, checked state,
  // enabled state, hint, image index and visibility are copied here.
  if (item == nullptr) return;
  SetCaption(item->Caption());
  SetDown(item->Checked());
  SetEnabled(item->Enabled());
  SetHint(item->Hint());
  SetImageIndex(item->ImageIndex());
  SetVisible(item->Visible());
}

void TToolButton::Click() {
  // An up check button always goes down; a down one comes up only when it is ungrouped or
  // AllowAllUp is set.
  if (style_ == TToolButtonStyle::tbsCheck) {
    if (!down_)
      SetDown(true);
    else if (!grouped_ || allowAllUp_)
      SetDown(false);
  }
  // An OnClick handler takes precedence; the menu item is clicked only when no handler is set.
  if (OnClick)
    TGraphicControl::Click();
  else if (TMenuItem* item = menuItem_.get())
    item->Click();
}

bool TToolButton::CheckMenuDropdown() {
  TPopupMenu* menu = dropdownMenu_.get();
  if (menu == nullptr) return false;
  // The menu pops up at the button's bottom-left corner, in screen coordinates.
  const TRect screen = BoundsIn(nullptr);
  menu->SetPopupComponent(this);
  menu->Popup(screen.Left, screen.Bottom);
  // true tells DialogChar that the key opened a menu.
  return true;
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The arrow is the rightmost 11 pixels: for a width of 34, x from 23 on.
  const bool onArrow = button == TMouseButton::mbLeft && style_ == TToolButtonStyle::tbsDropDown &&
                       Enabled() && x >= Width() - kDropDownArrowWidth;
  if (!onArrow) return TGraphicControl::MouseDown(button, shift, x, y);
  // Not passed on to the click tracking: the release makes no click.
  OnMouseDown(this, button, shift, x, y);
  CheckMenuDropdown();
}

void TToolButton::TextChanged() {
  Relayout();
}

void TToolButton::Relayout() {
  if (toolBar_ != nullptr) toolBar_->AlignControls();
}

// ---- TToolBar --------------------------------------------------------------

const ClassInfo& TToolBar::StaticClassInfo() {
  using T = TToolBar;
  static const ClassInfo info =
      ClassBuilder<T>("TToolBar", &TWinControl::StaticClassInfo())
          .creatable()
          .enumeration("Align", &T::Align, &T::SetAlign, AlignNames())
          .defaultValue(static_cast<int>(TAlign::alTop))
          .property("AutoSize", &T::AutoSize, &T::SetAutoSize)
          .defaultValue(0)
          .property("ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight)
          .defaultValue(22)
          .property("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth)
          .defaultValue(23)
          .object<TCustomImageList>("DisabledImages", &T::DisabledImages, &T::SetDisabledImages)
          .set("EdgeBorders", &T::EdgeBorders, &T::SetEdgeBorders, kEdgeBorderNames)
          .defaultValue(ebTop)
          .enumeration("EdgeInner", &T::EdgeInner, &T::SetEdgeInner, kEdgeStyleNames)
          .defaultValue(static_cast<int>(TEdgeStyle::esRaised))
          .enumeration("EdgeOuter", &T::EdgeOuter, &T::SetEdgeOuter, kEdgeStyleNames)
          .defaultValue(static_cast<int>(TEdgeStyle::esLowered))
          .property("Flat", &T::Flat, &T::SetFlat)
          .defaultValue(0)
          .object<TCustomImageList>("HotImages", &T::HotImages, &T::SetHotImages)
          .object<TCustomImageList>("Images", &T::Images, &T::SetImages)
          .property("Indent", &T::Indent, &T::SetIndent)
          .defaultValue(0)
          .property("List", &T::List, &T::SetList)
          .defaultValue(0)
          .property("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions)
          .defaultValue(0)
          .property("Transparent", &T::Transparent, &T::SetTransparent)
          .defaultValue(0)
          .property("Wrapable", &T::Wrapable, &T::SetWrapable)
          .defaultValue(1)
          .build();
  return info;
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(TAlign::alTop);
}

TToolBar::~TToolBar() {
  // The buttons stay alive (their owner frees them) but leave the bar.
  for (TToolButton* button : buttons_)
    button->toolBar_ = nullptr;
  buttons_.clear();
}

TToolButton* TToolBar::Buttons(int index) const {
  // An index out of range throws EListError instead of reading past buttons_.
  if (index < 0 || index >= ButtonCount())
    throw EListError("Button index out of bounds (" + std::to_string(index) + ")");
  return buttons_[static_cast<std::size_t>(index)];
}

void TToolBar::SetButtonWidth(int value) {
  // Negative values become 0 and large ones 32767.
  buttonWidth_ = std::clamp(value, 0, kMaxExtent);
  AlignControls();
}

void TToolBar::SetButtonHeight(int value) {
  buttonHeight_ = std::clamp(value, 0, kMaxExtent);
  AlignControls();
}

void TToolBar::SetShowCaptions(bool value) {
  showCaptions_ = value;
  AlignControls();
}

void TToolBar::SetIndent(int value) {
  indent_ = std::clamp(value, 0, kMaxExtent);
  AlignControls();
}

void TToolBar::SetWrapable(bool value) {
  wrapable_ = value;
  AlignControls();
}

TCustomImageList* TToolBar::Images() const {
  return images_.get();
}
void TToolBar::SetImages(TCustomImageList* images) {
  images_ = images;
}
TCustomImageList* TToolBar::HotImages() const {
  return hotImages_.get();
}
void TToolBar::SetHotImages(TCustomImageList* images) {
  hotImages_ = images;
}
TCustomImageList* TToolBar::DisabledImages() const {
  return disabledImages_.get();
}
void TToolBar::SetDisabledImages(TCustomImageList* images) {
  disabledImages_ = images;
}

int TToolBar::CommonButtonWidth() const {
  // Without captions every button uses ButtonWidth.
  if (!showCaptions_) return buttonWidth_;
  TCanvas canvas;
  canvas.Font().Assign(*Font());
  int width = buttonWidth_;
  // The widest caption plus 4 pixels on each side, never narrower than ButtonWidth: ButtonWidth 23
  // and a caption 40 pixels wide give 48. Separators don't count.
  for (const TToolButton* button : buttons_)
    if (!IsSeparator(button->style_))
      width = std::max(
          width, std::min(canvas.TextWidth(button->Caption()), kMaxExtent) + 2 * kCaptionPadding);
  return std::min(width, kMaxExtent);
}

void TToolBar::AlignControls() {
  TWinControl::AlignControls();
  // Placing a button asks its parent to align again; one pass places them all.
  if (laying_) return;
  // While laying_ is set, each button's SetBounds also leaves ownWidth_ alone.
  laying_ = true;
  // Resets laying_ on every exit, an exception from SetBounds included, so later layouts are not
  // skipped.
  struct LayoutEnd {
    bool& laying;
    ~LayoutEnd() { laying = false; }
  } layoutEnd{laying_};
  const int common = CommonButtonWidth();
  int x = indent_;
  int y = 0;
  // Iterates a copy, so the loop stays valid if buttons_ changes during the placing.
  for (TToolButton* button : std::vector<TToolButton*>(buttons_)) {
    if (!button->Visible()) continue;
    // A drop-down button gets the arrow on top of the common width: 23 becomes 34.
    int width = IsSeparator(button->style_) ? std::min(button->ownWidth_, kMaxExtent) : common;
    if (button->style_ == TToolButtonStyle::tbsDropDown) width += kDropDownArrowWidth;
    // Wraps only past the row start, so a button wider than the bar still takes its own row. With
    // indent 0, width 23 and a client width of 50, buttons land at x 0 and 23, and the third (46 +
    // 23 > 50) goes to x 0, y ButtonHeight.
    if (wrapable_ && x > indent_ && x + width > ClientWidth()) {
      x = indent_;
      y += buttonHeight_;
    }
    button->SetBounds(x, y, width, buttonHeight_);
    x += width;
    // Wrap starts a new row after this button, whether or not the bar is Wrapable.
    if (button->wrap_) {
      x = indent_;
      y += buttonHeight_;
    }
  }
}

LRESULT TToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answers these toolbar queries from the model's own buttons.
  if (message == TB_BUTTONCOUNT) return ButtonCount();
  if (message == TB_GETITEMRECT) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    // wParam is the button index; a null rect or an index past the end answers 0.
    if (rect == nullptr || wParam >= buttons_.size()) return 0;
    const TToolButton& button = *buttons_[wParam];
    *rect = {button.Left(), button.Top(), button.Left() + button.Width(),
             button.Top() + button.Height()};
    return 1;
  }
  return TWinControl::WindowProc(message, wParam, lParam);
}

bool TToolBar::DialogChar(char key, TShiftState shift) {
  // Button accelerators work only while captions show and the bar is enabled and showing; the
  // first visible, enabled button in bar order whose caption matches takes the key.
  if (Enabled() && Showing() && showCaptions_)
    for (TToolButton* button : buttons_) {
      if (!button->Visible() || !button->Enabled() || !IsAccel(key, button->Caption())) continue;
      // A button other than a drop-down one opens its dropdown menu if it has one; otherwise, and
      // for drop-down buttons, the key clicks it.
      if (button->style_ != TToolButtonStyle::tbsDropDown && button->CheckMenuDropdown())
        return true;
      button->Click();
      return true;
    }
  // With no matching button the key goes to the base handling.
  return TWinControl::DialogChar(key, shift);
}

}  // namespace ox
