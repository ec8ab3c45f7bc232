/*
 * Runs the control tree: links between parents and children, bounds and alignment, colour, font
 * and hint inherited from parents, backend peers made and fed values, and window messages turned
 * into key, character and mouse calls. A key message passes through one fixed order in
 * HandleKeyDown: modifier tracking, pop-up menu short cuts, the form's dialog keys, the form's
 * KeyPreview, then the control's KeyDown and DefaultKeyDown. All controls share one modifier
 * state, kept from key messages. SetParent inserts the control, makes it inherit font and colour,
 * and only then creates peers, so each new peer receives the inherited values.
 */
#include "ui/Controls.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "ui/BackendChoice.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Peers.h"

namespace ox {

namespace {

// The Shift, Ctrl and Alt bits, shared by every control; key messages update it, and key and mouse
// handlers read it; it starts at 0.
TShiftState keyboardShift = 0;

// A right click pops up the menu of the control, else of the nearest parent that has
// one (with AutoPopup), at the point on the screen, for that control.
void PopupContextMenu(TControl& control, int x, int y) {
  // The first control upward with a menu whose AutoPopup is on wins. The point is placed from the
  // clicked control's own screen bounds: a click at (5,7) on a control at screen (100,40) pops up
  // at (105,47). The popup component is the control that owns the menu.
  for (TControl* c = &control; c != nullptr; c = c->Parent()) {
    TPopupMenu* menu = c->PopupMenu();
    if (menu == nullptr || !menu->AutoPopup()) continue;
    const TRect screen = control.BoundsIn(nullptr);
    menu->SetPopupComponent(c);
    menu->Popup(screen.Left + x, screen.Top + y);
    return;
  }
}

// A key that is the short cut of an item of the pop-up menu of the control or of one
// of its parents clicks that item; true when the key is taken so.
bool IsMenuKey(TControl& control, std::uint16_t key, TShiftState shift) {
  // Menus that do not claim the key are skipped; the first one that does ends the walk with true.
  for (TControl* c = &control; c != nullptr; c = c->Parent())
    if (TPopupMenu* menu = c->PopupMenu(); menu != nullptr && menu->IsShortCut(key, shift))
      return true;
  return false;
}

// Keeps the modifier state from the key messages of Shift, Ctrl and Alt.
void TrackModifier(WPARAM key, bool down) {
  // Any other key gives bit 0, which leaves the state unchanged. Ctrl down then Shift down gives
  // 5; Ctrl up then leaves 1.
  const TShiftState bit = key == VK_SHIFT     ? ssShift
                          : key == VK_CONTROL ? ssCtrl
                          : key == VK_MENU    ? ssAlt
                                              : 0;
  keyboardShift = down ? (keyboardShift | bit) : (keyboardShift & ~bit);
}

// The keys HandleKeyDown offers to the form's DialogKey when the focused control's WantsKey
// declines them.
bool IsDialogKey(std::uint16_t key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_LEFT ||
         key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// Removes every entry equal to item and does nothing when it is absent; InsertControl adds a
// control only once, so this removes a single entry.
template <typename T>
void EraseOne(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TShiftState KeyboardShiftState() {
  return keyboardShift;
}

// Listed in the order of the TAlign enumerators.
const std::vector<std::string>& AlignNames() {
  static const std::vector<std::string> names{"alNone", "alTop",   "alBottom",
                                              "alLeft", "alRight", "alClient"};
  return names;
}

// In the order of TAlignment.
const std::vector<std::string>& AlignmentNames() {
  static const std::vector<std::string> names{"taLeftJustify", "taRightJustify", "taCenter"};
  return names;
}

// In the order of TBorderStyle.
const std::vector<std::string>& BorderStyleNames() {
  static const std::vector<std::string> names{"bsNone", "bsSingle"};
  return names;
}

// Only the first single "&" decides. "&&" is skipped as a pair, and a trailing "&" is never
// examined. Key 's' with "&Save" gives true; with "A&&B" it gives false; with "&a&b" and key 'b'
// it gives false. Key 0 never matches.
bool IsAccel(char key, std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return key != 0 && UpperAscii(caption[i + 1]) == UpperAscii(key);
    ++i;  // "&&" is a plain "&"
  }
  return false;
}

// ---- TControl --------------------------------------------------------------

const ClassInfo& TControl::StaticClassInfo() {
  // Each defaultValue or stored call follows the property it qualifies. The stored test writes
  // ShowHint only when ParentShowHint is off.
  static const ClassInfo info =
      ClassBuilder<TControl>("TControl", &TComponent::StaticClassInfo())
          .property("Left", &TControl::Left, &TControl::SetLeft)
          .property("Top", &TControl::Top, &TControl::SetTop)
          .property("Width", &TControl::Width, &TControl::SetWidth)
          .property("Height", &TControl::Height, &TControl::SetHeight)
          .property("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth)
          .property("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight)
          .enumeration("Align", &TControl::Align, &TControl::SetAlign, AlignNames())
          .defaultValue(0)
          .property("Visible", &TControl::Visible, &TControl::SetVisible)
          .defaultValue(1)
          .property("Enabled", &TControl::Enabled, &TControl::SetEnabled)
          .defaultValue(1)
          .integer("Color", &TControl::Color, &TControl::SetColor, ColorIdents())
          .property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
          .object<TFont>("Font", &TControl::Font, &TControl::SetFont)
          .property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
          .defaultValue(1)
          .property("Hint", &TControl::Hint, &TControl::SetHint)
          .property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
          .stored([](const TControl& c) { return !c.ParentShowHint(); })
          .property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
          .defaultValue(1)
          .object<TPopupMenu>("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
          .property("Caption", &TControl::Caption, &TControl::SetCaption)
          .event("OnClick", &TControl::OnClick)
          .event("OnDblClick", &TControl::OnDblClick)
          .event("OnMouseDown", &TControl::OnMouseDown)
          .event("OnMouseUp", &TControl::OnMouseUp)
          .event("OnMouseMove", &TControl::OnMouseMove)
          .build();
  return info;
}

// Every change to the own font goes through FontChangedBySelf, including the copies
// ParentFontChanged makes.
TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  font_->OnChange = MakeMethod<&TControl::FontChangedBySelf>(this);
}

// Takes the control out of its parent's lists so the parent holds no pointer to it.
TControl::~TControl() {
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

// The old peers go before the control leaves its old parent. In the new parent, font and colour
// are inherited before CreatePeers, so UpdatePeer replays the inherited values.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_ != nullptr) {
    DestroyPeers();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->InsertControl(this);
  ParentFontChanged();
  ParentColorChanged();
  CreatePeers();
}

// A parent component that is not windowed is ignored.
void TControl::SetParentComponent(TComponent* parent) {
  if (auto* windowed = dynamic_cast<TWinControl*>(parent)) SetParent(windowed);
}

TComponent* TControl::GetParentComponent() const {
  return parent_;
}

// Unchanged bounds return before anything is forwarded. Width and height are clamped to 0
// (SetBounds(10,10,-5,20) stores width 0), but left and top may be negative. The parent then
// realigns its children.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  ForwardBounds();
  BoundsChanged();
  if (parent_ != nullptr) parent_->AlignControls();
}

// Keeps the frame, which is the gap between Width and ClientWidth: with width 100 and client width
// 96, SetClientWidth(50) sets width 54.
void TControl::SetClientWidth(int value) {
  SetWidth(value + (width_ - ClientWidth()));
}
void TControl::SetClientHeight(int value) {
  SetHeight(value + (height_ - ClientHeight()));
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_ != nullptr) parent_->AlignControls();
}

// VisibleChanged runs before the parent realigns, and AlignControls skips hidden children.
void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  ForwardVisible();
  VisibleChanged();
  if (parent_ != nullptr) parent_->AlignControls();
}

// Walks to the root, so a hidden ancestor at any depth makes the control not showing.
bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

// Has no equality check, so every call forwards to the peer.
void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ForwardEnabled();
}

// An explicit colour turns ParentColor off. Windowed children are then told, and each one with
// ParentColor on takes the colour and passes it further down.
void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  ForwardColor();
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < self->ControlCount(); ++i)
      self->Controls(i)->ParentColorChanged();
}

void TControl::SetParentColor(bool value) {
  parentColor_ = value;
  ParentColorChanged();
}

// SetColor clears parentColor_, so the flag is restored after the copy.
void TControl::ParentColorChanged() {
  if (!parentColor_ || parent_ == nullptr) return;
  SetColor(parent_->Color());
  parentColor_ = true;
}

// Copies values into the control's own TFont, which stays the same object; null is ignored.
void TControl::SetFont(TFont* font) {
  if (font != nullptr) font_->Assign(*font);
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  ParentFontChanged();
}

// updatingFromParent_ is set around the copy so that a change notice raised during it leaves
// ParentFont on.
void TControl::ParentFontChanged() {
  if (!parentFont_ || parent_ == nullptr) return;
  updatingFromParent_ = true;
  font_->Assign(*parent_->Font());
  updatingFromParent_ = false;
}

// Only a change made directly, not during a parent copy, turns ParentFont off. Windowed children
// with ParentFont on then copy the font, cascading down the tree.
void TControl::FontChangedBySelf(TObject*) {
  if (!updatingFromParent_) parentFont_ = false;
  ForwardFont();
  FontChanged();
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < self->ControlCount(); ++i)
      self->Controls(i)->ParentFontChanged();
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  ForwardHint();
}

void TControl::SetShowHint(bool value) {
  showHint_ = value;
  parentShowHint_ = false;
  ForwardHint();
}

// Turning the flag on takes the parent's current ShowHint; turning it off keeps showHint_ as it
// is.
void TControl::SetParentShowHint(bool value) {
  parentShowHint_ = value;
  if (value && parent_ != nullptr) showHint_ = parent_->ShowHint();
  ForwardHint();
}

// Equal text returns early, so TextChanged runs only on a real change.
void TControl::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ForwardText();
  TextChanged();
}

// An existing peer is kept, but the children are still visited, so a later call makes peers for
// children added since. A non-form without a parent, or a child whose parent has no peer, gets
// nothing, and neither do its children. The paint callback paints into a fresh canvas on each
// call. DescribePeer runs after the common traits so descendants can add to them or override them.
void TControl::CreatePeers() {
  if (peer_ == nullptr) {
    // Only forms stand at the top of a tree of peers.
    const bool topLevel = parent_ == nullptr;
    if (topLevel ? dynamic_cast<TCustomForm*>(this) == nullptr : parent_->peer_ == nullptr) return;
    PeerTraits traits;
    traits.parent = topLevel ? nullptr : parent_->peer_.get();
    traits.className = ClassName();
    traits.name = Name();
    traits.paint = [this] {
      TCanvas canvas;
      Paint(canvas);
      return canvas.Operations();
    };
    traits.input = PeerInput(this);
    DescribePeer(traits);
    peer_ = CurrentBackend().CreatePeer(traits);
    // With no peer from the backend, the children are skipped as well.
    if (peer_ == nullptr) return;
    UpdatePeer();
  }
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* child : self->controls_)
      child->CreatePeers();
}

// Children go in reverse z order and before this control's own peer, so no child peer outlives its
// parent's.
void TControl::DestroyPeers() {
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (auto it = self->controls_.rbegin(); it != self->controls_.rend(); ++it)
      (*it)->DestroyPeers();
  peer_.reset();
}

void TControl::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Control;
}

// Replays every value into a newly made peer. Descendants call this before adding their family's
// values.
void TControl::UpdatePeer() {
  ForwardBounds();
  ForwardVisible();
  ForwardEnabled();
  ForwardText();
  ForwardColor();
  ForwardFont();
  ForwardHint();
  ForwardZOrder();
}

// Each Forward function does nothing while the control has no peer.
void TControl::ForwardBounds() const {
  if (peer_ != nullptr) peer_->SetBounds(BoundsRect());
}

void TControl::ForwardVisible() const {
  if (peer_ != nullptr) peer_->SetVisible(visible_);
}

void TControl::ForwardEnabled() const {
  if (peer_ != nullptr) peer_->SetEnabled(enabled_);
}

void TControl::ForwardColor() const {
  if (peer_ != nullptr) peer_->SetColor(color_);
}

void TControl::ForwardText() const {
  if (peer_ != nullptr) peer_->SetText(text_);
}

void TControl::ForwardFont() const {
  if (peer_ != nullptr) peer_->SetFont(PeerFontOf(*font_));
}

void TControl::ForwardHint() const {
  if (peer_ != nullptr) peer_->SetHint(hint_, showHint_);
}

// The z order is the index among the parent's children, the topmost last: the third child sends 2.
void TControl::ForwardZOrder() const {
  if (peer_ == nullptr || parent_ == nullptr) return;
  const auto& siblings = parent_->controls_;
  peer_->SetZOrder(
      static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin()));
}

void TControl::Invalidate() const {
  if (peer_ != nullptr) peer_->Invalidate();
}

// Returns the root when it is a form (a form returns itself), otherwise null.
TCustomForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->parent_ != nullptr)
    top = top->parent_;
  return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(top));
}

// Adds the offsets of this control and of each ancestor below `ancestor`; null adds them all the
// way to the root. A control at (5,5) in a panel at (10,20) on a form at (100,50) gives left 15,
// top 25 relative to the form, and 115, 75 relative to null.
TRect TControl::BoundsIn(const TWinControl* ancestor) const {
  TRect rect{0, 0, width_, height_};
  for (const TControl* c = this; c != nullptr && c != ancestor; c = c->parent_) {
    rect.Left += c->left_;
    rect.Top += c->top_;
  }
  rect.Right = rect.Left + width_;
  rect.Bottom = rect.Top + height_;
  return rect;
}

void TControl::Paint(TCanvas&) {}

bool TControl::DialogChar(char, TShiftState) {
  return false;
}

void TControl::Click() {
  OnClick(this);
}
void TControl::DblClick() {
  OnDblClick(this);
}

// Records a left press so MouseUp can pair it with a release.
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) mousePressed_ = true;
  OnMouseDown(this, button, shift, x, y);
}

// A click needs a left press on this control, a release inside the bounds (x < width_, so x = 80
// on a width of 80 misses), and the control enabled. A right release pops up the menu after
// OnMouseUp.
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const bool click = button == TMouseButton::mbLeft && mousePressed_;
  if (button == TMouseButton::mbLeft) mousePressed_ = false;
  OnMouseUp(this, button, shift, x, y);
  // A press and release inside the control is a click.
  if (click && x >= 0 && y >= 0 && x < width_ && y < height_ && enabled_) Click();
  if (button == TMouseButton::mbRight) PopupContextMenu(*this, x, y);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  popupMenu_ = menu;
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  OnMouseMove(this, shift, x, y);
}

// ---- TWinControl -----------------------------------------------------------

const ClassInfo& TWinControl::StaticClassInfo() {
  // Adds the tab, focus and key properties to those of TControl.
  static const ClassInfo info =
      ClassBuilder<TWinControl>("TWinControl", &TControl::StaticClassInfo())
          .property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
          .property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
          .event("OnEnter", &TWinControl::OnEnter)
          .event("OnExit", &TWinControl::OnExit)
          .event("OnKeyDown", &TWinControl::OnKeyDown)
          .event("OnKeyUp", &TWinControl::OnKeyUp)
          .event("OnKeyPress", &TWinControl::OnKeyPress)
          .build();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // The peers go first, the children's before this one's. Then leave the parent while
  // this is still a windowed control, and let the children go: they may be owned
  // elsewhere and outlive this control.
  DestroyPeers();
  SetParent(nullptr);
  DestroyHandle();
  // Iterates over a copy because each child's SetParent(nullptr) erases it from controls_.
  for (TControl* child : std::vector<TControl*>(controls_))
    child->SetParent(nullptr);
}

// A bad index throws EListError.
TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError("Control index out of bounds (" + std::to_string(index) + ")");
  return controls_[static_cast<std::size_t>(index)];
}

// Searches from the end, so the topmost child wins. Points are in the parent's client coordinates,
// as BoundsRect gives them.
TControl* TWinControl::ControlAtPos(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().Contains(x, y)) return *it;
  return nullptr;
}

// Also true when control is this control itself; null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (c == this) return true;
  return false;
}

// A new child goes on top of the z order and last in the tab order; then the parent realigns.
void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) tabList_.push_back(windowed);
  AlignControls();
}

// The windowed child's handle goes with it. The remaining siblings resend their z order and tab
// orders because their places shift. The form is told, and the parent realigns.
void TWinControl::RemoveControl(TControl* control) {
  EraseOne(controls_, control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    EraseOne(tabList_, windowed);
    windowed->DestroyHandle();
  }
  // The siblings after it move down a place.
  for (const TControl* child : controls_)
    child->ForwardZOrder();
  ForwardTabOrders();
  if (TCustomForm* form = ParentForm()) form->ControlRemoved(control);
  AlignControls();
}

// The index in the parent's tab list; -1 without a parent.
int TWinControl::TabOrder() const {
  const TWinControl* parent = Parent();
  if (parent == nullptr) return -1;
  const auto& list = parent->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The position is clamped: with 3 other siblings, order 10 goes to 3 (last) and -2 goes to 0.
// Every sibling then resends its place.
void TWinControl::SetTabOrder(int order) {
  TWinControl* parent = Parent();
  if (parent == nullptr) return;
  auto& list = parent->tabList_;
  EraseOne(list, this);
  const auto position = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + position, this);
  parent->ForwardTabOrders();
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  ForwardTabOrder();
}

void TWinControl::ForwardTabOrders() const {
  for (const TWinControl* child : tabList_)
    child->ForwardTabOrder();
}

void TWinControl::UpdatePeer() {
  TControl::UpdatePeer();
  ForwardTabOrder();
}

// Sent only with both a peer and a parent.
void TWinControl::ForwardTabOrder() const {
  if (Peer() != nullptr && Parent() != nullptr) Peer()->SetTabOrder(TabOrder(), tabStop_);
}

// The walk stops below the form, so the form's own visibility is not checked; without a form it
// runs to the root.
bool TWinControl::CanFocus() const {
  const TCustomForm* form = ParentForm();
  for (const TControl* c = this; c != nullptr && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// A control without a handle is never focused; this does not create one.
bool TWinControl::Focused() const {
  return handle_ != nullptr && GetFocusWindow() == handle_;
}

// A control on a form hands the focus request to the form. A form, or a control without one,
// checks Showing and Enabled and then focuses its handle, creating the handle if needed.
void TWinControl::SetFocus() {
  if (TCustomForm* form = ParentForm(); form != nullptr && form != this) {
    form->FocusControl(this);
    return;
  }
  if (!Showing() || !Enabled())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetFocusWindow(Handle());
}

// Depth first: children A (with B and C) and D give A, B, C, D.
std::vector<TWinControl*> TWinControl::TabOrderList() const {
  std::vector<TWinControl*> list;
  for (TWinControl* child : tabList_) {
    list.push_back(child);
    const auto inner = child->TabOrderList();
    list.insert(list.end(), inner.begin(), inner.end());
  }
  return list;
}

// Parent handles are created first, through the recursive Handle call.
HWND TWinControl::Handle() {
  if (handle_ == nullptr) {
    HWND parent = Parent() != nullptr ? Parent()->Handle() : nullptr;
    handle_ = CreateWindowHandle(this, parent, ClassName(), Name());
  }
  return handle_;
}

// Children's handles go first. handle_ is cleared before the window is destroyed, so code run
// during destruction already sees no handle.
void TWinControl::DestroyHandle() {
  if (handle_ == nullptr) return;
  for (TWinControl* child : tabList_)
    child->DestroyHandle();
  HWND handle = handle_;
  handle_ = nullptr;
  DestroyWindowHandle(handle);
}

LRESULT TWinControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

// Messages not listed, and most listed ones, answer 0. WM_SETTEXT answers 1 and goes through the
// virtual SetText, so overrides apply; a null lParam sets empty text.
LRESULT TWinControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (TCustomForm* form = ParentForm(); form != nullptr && form != this)
        form->SetFocusedControl(this);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      HandleKeyDown(wParam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // The modifier is cleared first, so a released Shift is not in its own KeyUp's shift state.
      // A form preview that sets the key to 0 skips the control.
      TrackModifier(wParam, false);
      auto key = static_cast<std::uint16_t>(wParam);
      TCustomForm* form = ParentForm();
      if (form != nullptr && form != this && form->KeyPreview()) form->KeyUp(key, keyboardShift);
      if (key != 0) KeyUp(key, keyboardShift);
      return 0;
    }
    case WM_CHAR:
      HandleChar(wParam);
      return 0;
    case WM_SYSCHAR:
      if (TCustomForm* form = ParentForm())
        form->DialogChar(static_cast<char>(wParam), keyboardShift | ssAlt);
      return 0;
    case WM_SETTEXT:
      SetText(lParam != 0 ? std::string(reinterpret_cast<const char*>(lParam)) : std::string());
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT:
      return AnswerGetText(text_, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
      HandleMouse(message, lParam);
      return 0;
    case WM_NEXTDLGCTL:
      if (TCustomForm* form = ParentForm())
        form->SelectNext(form->ActiveControl(), wParam == 0, true);
      return 0;
    case WM_DESTROY:
      handle_ = nullptr;
      return 0;
    default:
      return 0;
  }
}

// The modifier is tracked first, so pressing Shift reports ssShift in its own KeyDown. Example:
// Tab on a control whose WantsKey is false goes to the form's DialogKey, and if the form handles
// it the control never sees it.
void TWinControl::HandleKeyDown(WPARAM wParam) {
  TrackModifier(wParam, true);
  auto key = static_cast<std::uint16_t>(wParam);
  const TShiftState shift = keyboardShift;
  if (IsMenuKey(*this, key, shift)) return;
  TCustomForm* form = ParentForm();
  // Special keys the control does not take go to the form's dialog handling first
  // (Tab moves on, Enter clicks the default button, Escape the cancel button).
  if (form != nullptr && IsDialogKey(key) && !WantsKey(key, shift) && form->DialogKey(key, shift))
    return;
  if (form != nullptr && form != this && form->KeyPreview()) {
    form->KeyDown(key, shift);
    if (key == 0) return;
  }
  KeyDown(key, shift);
  if (key != 0) DefaultKeyDown(key, shift);
}

// The same order as keys without the menu and dialog steps: the form preview can zero the
// character, then KeyPress, then DefaultKeyPress.
void TWinControl::HandleChar(WPARAM wParam) {
  auto key = static_cast<char>(wParam);
  TCustomForm* form = ParentForm();
  if (form != nullptr && form != this && form->KeyPreview()) {
    form->KeyPress(key);
    if (key == 0) return;
  }
  KeyPress(key);
  if (key != 0) DefaultKeyPress(key);
}

// The loop runs at most once. A click at (30,40) over a child at (10,10) reaches it at (20,30). A
// windowed child repeats the routing with a repacked lParam; a windowless child takes the message
// itself.
void TWinControl::HandleMouse(UINT message, LPARAM lParam) {
  int x = LOWORD_SIGNED(lParam);
  int y = HIWORD_SIGNED(lParam);
  // A point over a child goes to the child, as the window manager routes it.
  TControl* target = this;
  for (TControl* child = ControlAtPos(x, y); child != nullptr;) {
    x -= child->Left();
    y -= child->Top();
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      windowed->HandleMouse(message, MAKELPARAM(x, y));
      return;
    }
    target = child;
    break;
  }
  target->MouseMessage(message, x, y);
}

// Presses add ssLeft or ssRight; releases carry only the keyboard bits. A double click calls only
// DblClick. Any other message is treated as a move.
void TControl::MouseMessage(UINT message, int x, int y) {
  const TShiftState shift = keyboardShift;
  switch (message) {
    case WM_LBUTTONDOWN:
      MouseDown(TMouseButton::mbLeft, shift | ssLeft, x, y);
      break;
    case WM_LBUTTONUP:
      MouseUp(TMouseButton::mbLeft, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      DblClick();
      break;
    case WM_RBUTTONDOWN:
      MouseDown(TMouseButton::mbRight, shift | ssRight, x, y);
      break;
    case WM_RBUTTONUP:
      MouseUp(TMouseButton::mbRight, shift, x, y);
      break;
    default:
      MouseMove(shift, x, y);
      break;
  }
}

void TWinControl::SetText(const std::string& text) {
  TControl::SetText(text);
}

// The handle belongs to the old parent's window, so it is dropped; the next Handle call makes it
// under the new parent.
void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  DestroyHandle();
  TControl::SetParent(parent);
}

// A window that already exists gets the new name.
void TWinControl::SetName(std::string_view name) {
  TComponent::SetName(name);
  if (handle_ != nullptr) SetWindowName(handle_, Name());
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char& key) {
  OnKeyPress(this, key);
}
// The default takes no special key, so every dialog key reaches the form first.
bool TWinControl::WantsKey(std::uint16_t, TShiftState) const {
  return false;
}

// Iterates over a copy because a handler may change the children. Only showing windowed children
// are asked, depth first, and the first true stops the search.
bool TWinControl::DialogKey(std::uint16_t key, TShiftState shift) {
  for (TControl* child : std::vector<TControl*>(controls_))
    if (auto* windowed = dynamic_cast<TWinControl*>(child);
        windowed != nullptr && windowed->Showing() && windowed->DialogKey(key, shift))
      return true;
  return false;
}

// Windowless children such as labels take part here too.
bool TWinControl::DialogChar(char key, TShiftState shift) {
  for (TControl* child : std::vector<TControl*>(controls_))
    if (child->Showing() && child->DialogChar(key, shift)) return true;
  return false;
}
void TWinControl::DoEnter() {
  OnEnter(this);
}
void TWinControl::DoExit() {
  OnExit(this);
}
void TWinControl::DefaultKeyDown(std::uint16_t, TShiftState) {}
void TWinControl::DefaultKeyPress(char) {}

void TWinControl::BoundsChanged() {
  AlignControls();
}

// alNone children are left alone; within each pass, children are placed in z order. Client 200x100
// with an alTop of height 20, an alLeft of width 50 and an alClient gives (0,0,200,20),
// (0,20,50,100) and (50,20,200,100). Fields are written directly, bypassing SetBounds, so no
// child's parent realigns again; each moved child still forwards and realigns its own children.
void TWinControl::AlignControls() {
  // Top and bottom first, then left and right in the space left, then the client.
  TRect space{0, 0, ClientWidth(), ClientHeight()};
  AdjustClientRect(space);
  for (TAlign pass :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : controls_) {
      if (c->align_ != pass || !c->visible_) continue;
      TRect r = c->BoundsRect();
      switch (pass) {
        case TAlign::alTop:
          r = {space.Left, space.Top, space.Right, space.Top + c->height_};
          space.Top = r.Bottom;
          break;
        case TAlign::alBottom:
          r = {space.Left, space.Bottom - c->height_, space.Right, space.Bottom};
          space.Bottom = r.Top;
          break;
        case TAlign::alLeft:
          r = {space.Left, space.Top, space.Left + c->width_, space.Bottom};
          space.Left = r.Right;
          break;
        case TAlign::alRight:
          r = {space.Right - c->width_, space.Top, space.Right, space.Bottom};
          space.Right = r.Left;
          break;
        default:
          r = space;
          break;
      }
      if (r == c->BoundsRect()) continue;
      c->left_ = r.Left;
      c->top_ = r.Top;
      c->width_ = std::max(r.Width(), 0);
      c->height_ = std::max(r.Height(), 0);
      c->ForwardBounds();
      c->BoundsChanged();
    }
  }
}

// ---- graphic and custom controls -------------------------------------------

const ClassInfo& TGraphicControl::StaticClassInfo() {
  // Adds no properties of its own to TControl's.
  static const ClassInfo info =
      ClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClassInfo()).build();
  return info;
}

// Adds no properties of its own to TWinControl's.
const ClassInfo& TCustomControl::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClassInfo()).build();
  return info;
}

}  // namespace ox
