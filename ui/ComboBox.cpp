/*
 * Implements the combo box: a list of lines with a current index and, in the csDropDown and
 * csSimple styles, an inner edit part that holds the text. Its state lives in items_ (the lines
 * and the current index), text_, droppedDown_ and the edit part, and the Forward methods copy each
 * change to a List peer; UpdatePeer sends all of them. ChangeEdit tags every change to the edit
 * part with an EditSource, and EditChanged uses that tag to tell typing by the person (index
 * reset, OnChange), a change by code (index reset, no event) and the display of a selection
 * (neither). Keyboard selections go through SelectByPerson. While loading, ItemIndex is held in
 * loadedIndex_ until Loaded applies it.
 */
#include "ui/ComboBox.h"

#include <algorithm>
#include <utility>

#include "ui/Canvas.h"
#include "ui/Peers.h"
#include "ui/TakeFocus.h"

namespace ox {

namespace {

// The drop-down button: as wide as a scroll bar, inside the 2-pixel border.
constexpr int kButtonWidth = 17 + 2;

}  // namespace

// The edit part of csDropDown and csSimple: an edit without a window of its own that
// takes the keys and characters the combo box passes on and reports its changes.
class TComboBox::EditPart final : public TCustomEdit {
 public:
  // The edit part is created with no owner component and reports back to the box it was given.
  explicit EditPart(TComboBox& box) : TCustomEdit(nullptr), box_(box) {}
  // Key and Char expose the edit's default key handling, so the box can pass on the keys it does
  // not use itself.
  void Key(std::uint16_t key, TShiftState shift) { DefaultKeyDown(key, shift); }
  void Char(char key) { DefaultKeyPress(key); }

 protected:
  // Each text change of the edit reaches EditChanged, which reads editSource_ to decide the index
  // and the event.
  void Change() override { box_.EditChanged(); }
  void SelectionChanged() override { box_.ForwardEditSelection(); }

 private:
  TComboBox& box_;
};

const std::vector<std::string>& ComboBoxStyleNames() {
  static const std::vector<std::string> names{"csDropDown", "csSimple", "csDropDownList",
                                              "csOwnerDrawFixed", "csOwnerDrawVariable"};
  return names;
}

const ClassInfo& TComboBox::StaticClassInfo() {
  using C = TComboBox;
  // The resource property reads ItemHeightSet rather than ItemHeight, because ItemHeight answers
  // the font's line height for styles that are not owner-drawn.
  static const ClassInfo info =
      ClassBuilder<C>("TComboBox", &TWinControl::StaticClassInfo())
          .creatable()
          .enumeration("Style", &C::Style, &C::SetStyle, ComboBoxStyleNames())
          .defaultValue(static_cast<int>(TComboBoxStyle::csDropDown))
          .enumeration("CharCase", &C::CharCase, &C::SetCharCase, EditCharCaseNames())
          .defaultValue(static_cast<int>(TEditCharCase::ecNormal))
          .property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount)
          .defaultValue(8)
          .property("ItemHeight", &C::ItemHeightSet, &C::SetItemHeight)
          .defaultValue(kDefaultItemHeight)
          .property("ItemIndex", &C::ItemIndex, &C::SetItemIndex)
          .defaultValue(-1)
          .property("MaxLength", &C::MaxLength, &C::SetMaxLength)
          .defaultValue(0)
          .property("Sorted", &C::Sorted, &C::SetSorted)
          .defaultValue(0)
          .property("Text", &C::Text, &C::SetText)
          .event("OnChange", &C::OnChange)
          .event("OnCloseUp", &C::OnCloseUp)
          .event("OnDropDown", &C::OnDropDown)
          .event("OnSelect", &C::OnSelect)
          .object<TStrings>("Items", &C::Items, &C::SetItems)
          .build();
  return info;
}

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner),
      items_(std::make_unique<TListControlItems>()),
      edit_(new EditPart(*this)) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  // Every change to the lines reaches ItemsChanged, which refreshes the shown text and the peer.
  items_->OnChange = MakeMethod<&TComboBox::ItemsChanged>(this);
}

TComboBox::~TComboBox() {
  // The lines go with the box: no peer is told of them.
  DestroyPeers();
}

bool TComboBox::HasEditPart() const {
  return style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple;
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  if (value == style_) return;
  const bool hadEditPart = HasEditPart();
  style_ = value;
  // SetDroppedDown refuses csSimple, so the flag is cleared here and cannot stay set.
  if (style_ == TComboBoxStyle::csSimple) droppedDown_ = false;
  ForwardStyle();
  ForwardDroppedDown();
  ForwardItemHeight();
  // Switching to a list style shows the selected line. Switching from a list style to an edit
  // style loads text_ into the edit as a Selection change, so no OnChange fires and the index
  // stays. Between two edit styles the edit keeps its text.
  if (!HasEditPart())
    ShowSelection();
  else if (!hadEditPart)
    SetEditText(text_, EditSource::Selection);
}

void TComboBox::SetItems(TStrings* items) {
  if (items != nullptr) items_->Assign(*items);
}

int TComboBox::ItemIndex() const {
  // While loading, the index read back is the one stored from the resource, because the lines may
  // not have been read yet.
  return IsLoading() ? loadedIndex_ : items_->Current();
}

void TComboBox::SetItemIndex(int index) {
  if (IsLoading()) {
    loadedIndex_ = index;
    return;
  }
  items_->SetCurrent(index);
  ShowSelection();
  ForwardItemIndex();
}

void TComboBox::SetText(const std::string& text) {
  // With an edit part the text goes in as Code. EditChanged then sets the index to -1, or, while
  // the list is dropped down, to the first line with that prefix; no OnChange fires.
  if (HasEditPart()) {
    SetEditText(text, EditSource::Code);
  } else if (!IsLoading()) {  // a resource's ItemIndex decides once the lines are read
    // Without an edit part, whatever IndexOf answers for the text becomes the current index.
    items_->SetCurrent(items_->IndexOf(text));
    ShowSelection();
    ForwardItemIndex();
  }
}

int TComboBox::ItemHeight() const {
  const bool ownerDrawn =
      style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable;
  // Only owner-drawn styles use the stored height. For the others SetItemHeight still stores a
  // value, but the font's line height is what gets forwarded.
  return ownerDrawn ? itemHeight_ : FontTextHeight(*Font());
}

void TComboBox::SetItemHeight(int value) {
  // A zero or negative height is ignored, but the current height is still forwarded.
  if (value > 0) itemHeight_ = value;
  ForwardItemHeight();
}

int TComboBox::MaxLength() const {
  return edit_->MaxLength();
}
void TComboBox::SetMaxLength(int value) {
  edit_->SetMaxLength(value);
}
TEditCharCase TComboBox::CharCase() const {
  return edit_->CharCase();
}
void TComboBox::SetCharCase(TEditCharCase value) {
  // The box is made anew in the new case; the selection stays.
  ChangeEdit(EditSource::Selection, [&] { edit_->SetCharCase(value); });
}

int TComboBox::SelStart() const {
  // Without an edit part there is no selection: both values read 0, and setting them does nothing.
  return HasEditPart() ? edit_->SelStart() : 0;
}
void TComboBox::SetSelStart(int value) {
  if (HasEditPart()) edit_->SetSelStart(value);
}
int TComboBox::SelLength() const {
  return HasEditPart() ? edit_->SelLength() : 0;
}
void TComboBox::SetSelLength(int value) {
  if (HasEditPart()) edit_->SetSelLength(value);
}

void TComboBox::SetDroppedDown(bool value) {
  // csSimple never drops down, and setting the value it already has fires no event.
  if (style_ == TComboBoxStyle::csSimple || value == droppedDown_) return;
  // OnDropDown runs before the list shows (handlers often fill it), OnCloseUp after
  // it has gone.
  if (value) OnDropDown(this);
  droppedDown_ = value;
  ForwardDroppedDown();
  if (!value) OnCloseUp(this);
}

void TComboBox::EditChanged() {
  text_ = edit_->Text();
  ForwardText();
  // The source is read once, so both decisions below use the tag that was in force when the change
  // arrived.
  const EditSource source = editSource_;
  if (source != EditSource::Selection) {
    // Traced: typing "ap" with the list dropped down selects the first line starting with "ap";
    // with the list closed the index becomes -1.
    items_->SetCurrent(droppedDown_ ? items_->FindPrefix(text_) : -1);
    ForwardItemIndex();
  }
  if (source == EditSource::Person) OnChange(this);
}

void TComboBox::SetEditText(const std::string& text, EditSource source) {
  ChangeEdit(source, [&] { edit_->SetText(text); });
}

void TComboBox::ChangeEdit(EditSource source, const std::function<void()>& change) {
  // editSource_ is reset to Person after the change, and also when the change throws, so later
  // keystrokes count as the person's.
  editSource_ = source;
  try {
    change();
  } catch (...) {
    editSource_ = EditSource::Person;
    throw;
  }
  editSource_ = EditSource::Person;
}

void TComboBox::ShowSelection() {
  const int index = items_->Current();
  // With no current line (index -1) the shown text becomes empty.
  const std::string line = index >= 0 ? items_->Strings(index) : std::string();
  if (!HasEditPart()) {
    text_ = line;
    ForwardText();
    return;
  }
  SetEditText(line, EditSource::Selection);
  // When the box has focus, the newly shown text is selected whole.
  if (Focused()) edit_->SelectAll();
}

void TComboBox::SelectByPerson(int index) {
  // Choosing the line that is already current does nothing and fires no event.
  if (index == items_->Current()) return;
  items_->SetCurrent(index);
  ShowSelection();
  ForwardItemIndex();
  Click();
  // When OnSelect is not assigned, the selection is reported through OnChange instead.
  if (OnSelect)
    OnSelect(this);
  else
    OnChange(this);
}

void TComboBox::ItemsChanged(TObject*) {
  // An edit part keeps its text when lines go; a list style shows what is selected.
  if (!HasEditPart()) ShowSelection();
  ForwardItems();
  ForwardItemIndex();
}

void TComboBox::ForwardStyle() const {
  if (auto* peer = PeerAs<ListPeer>()) peer->SetStyle(style_);
}

void TComboBox::ForwardItems() const {
  auto* peer = PeerAs<ListPeer>();
  if (peer == nullptr) return;
  // The peer receives a full copy of the lines on every change, not just the difference.
  std::vector<std::string> lines;
  for (int i = 0; i < items_->Count(); ++i)
    lines.push_back(items_->Strings(i));
  peer->SetItems(lines);
}

void TComboBox::ForwardItemIndex() const {
  if (auto* peer = PeerAs<ListPeer>()) peer->SetItemIndex(items_->Current());
}

void TComboBox::ForwardDroppedDown() const {
  if (auto* peer = PeerAs<ListPeer>()) peer->SetDroppedDown(droppedDown_);
}

void TComboBox::ForwardItemHeight() const {
  if (auto* peer = PeerAs<ListPeer>()) peer->SetItemHeight(ItemHeight());
}

void TComboBox::ForwardEditSelection() const {
  if (auto* peer = PeerAs<ListPeer>()) peer->SetSelection(SelStart(), SelLength());
}

void TComboBox::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::List;
}

void TComboBox::UpdatePeer() {
  TWinControl::UpdatePeer();
  ForwardStyle();
  ForwardItems();
  ForwardItemIndex();
  ForwardDroppedDown();
  ForwardItemHeight();
  ForwardEditSelection();
}

void TComboBox::Loaded() {
  TWinControl::Loaded();
  // loadedIndex_ is taken and reset to -1. An index of -1 is applied only to list styles, where it
  // empties the text; an edit style keeps the Text read from the resource.
  const int index = std::exchange(loadedIndex_, -1);
  if (index != -1 || !HasEditPart()) SetItemIndex(index);
}

bool TComboBox::WantsKey(std::uint16_t key, TShiftState) const {
  // Return and Escape are wanted only while the list is dropped down; otherwise they are left to
  // others. The arrow keys are always wanted.
  if (key == VK_RETURN || key == VK_ESCAPE) return droppedDown_;
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    // A focus kept elsewhere (an OnExit that refused to let go) leaves the list alone.
    const bool focused = !CanTakeFocus(*this) || TakeFocus(*this);
    // Edit styles drop down only from the button strip at the right edge: on a box 145 pixels wide
    // that is x >= 126.
    if (focused && (!HasEditPart() || x >= Width() - kButtonWidth)) SetDroppedDown(!droppedDown_);
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Only OnMouseUp fires here; the base class's MouseUp is not called.
  OnMouseUp(this, button, shift, x, y);
}

void TComboBox::DoEnter() {
  // Entering a box with an edit style selects its whole text.
  if (HasEditPart()) edit_->SelectAll();
  TWinControl::DoEnter();
}

void TComboBox::DoExit() {
  // Leaving the box closes the list, which fires OnCloseUp if the list was open.
  SetDroppedDown(false);
  TWinControl::DoExit();
}

void TComboBox::DefaultKeyDown(std::uint16_t key, TShiftState shift) {
  const bool alt = (shift & ssAlt) != 0;
  // F4 without Alt, or Alt with Up or Down, toggles the list.
  if ((key == VK_F4 && !alt) || (alt && (key == VK_DOWN || key == VK_UP))) {
    SetDroppedDown(!droppedDown_);
    return;
  }
  if ((key == VK_RETURN || key == VK_ESCAPE) && droppedDown_) {
    SetDroppedDown(false);
    return;
  }
  const int last = items_->Count() - 1;
  const int current = items_->Current();
  // Without an edit part Left and Right step like Up and Down, Home and End go to
  // the ends; with one they move the caret.
  const bool listKeys = !HasEditPart();
  // -2 marks "not a navigation key", because -1 is a real index meaning no selection.
  int target = -2;
  // Traced: with no current line (-1), Down gives min(0, last) = 0, the first line, and Up gives
  // max(-2, 0) = 0 as well.
  if (key == VK_UP || (listKeys && key == VK_LEFT)) target = std::max(current - 1, 0);
  if (key == VK_DOWN || (listKeys && key == VK_RIGHT)) target = std::min(current + 1, last);
  if (listKeys && key == VK_HOME) target = 0;
  if (listKeys && key == VK_END) target = last;
  if (target != -2) {
    // With no lines, last is -1, so the key is used up but selects nothing.
    if (last >= 0) SelectByPerson(target);
    return;
  }
  // Any remaining keys go to the edit part; a list style ignores them.
  if (HasEditPart()) edit_->Key(key, shift);
}

void TComboBox::DefaultKeyPress(char key) {
  if (HasEditPart()) {
    edit_->Char(key);
    return;
  }
  // Control characters are ignored in list styles.
  if (static_cast<unsigned char>(key) < 0x20) return;
  // A printable character selects the line that NextStartingWith finds from the current index; if
  // nothing is found, the selection stays.
  const int found = items_->NextStartingWith(key, items_->Current());
  if (found >= 0) SelectByPerson(found);
}

}  // namespace ox
