/*
 * Implements the list box's selection model on top of TListControlItems, whose current line serves
 * as the selected line or the caret and whose marks hold a multi-selection. Mouse presses,
 * navigation keys and typed characters go through PickFor and Extends to SelectAt. SelectAt
 * applies the pick, keeps the Shift anchor and scrolls the line into view. It reports whether
 * anything changed, and callers fire Click only then. Geometry (client size, rows per column,
 * TopIndex) comes from the border, ItemHeight and Columns, and ItemAtPos, ScrollIntoView and
 * KeyTarget all rely on it. SetItemIndex and SetSelected change state without firing Click.
 */
#include "ui/ListBox.h"

#include <algorithm>
#include <vector>

#include "ui/Canvas.h"
#include "ui/TakeFocus.h"

namespace ox {

// The names are in the order of TListBoxStyle's enumerators, so an enumerator's integer value
// indexes its name.
const std::vector<std::string>& ListBoxStyleNames() {
  static const std::vector<std::string> names{"lbStandard", "lbOwnerDrawFixed",
                                              "lbOwnerDrawVariable"};
  return names;
}

// ItemHeight is published through ItemHeightSet, so the stored value is the one set, never the
// font-derived height that ItemHeight answers for a standard box.
const ClassInfo& TListBox::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TListBox>("TListBox", &TWinControl::StaticClassInfo())
          .creatable()
          .enumeration("Style", &TListBox::Style, &TListBox::SetStyle, ListBoxStyleNames())
          .defaultValue(static_cast<int>(TListBoxStyle::lbStandard))
          .enumeration("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle,
                       BorderStyleNames())
          .defaultValue(static_cast<int>(TBorderStyle::bsSingle))
          .property("Columns", &TListBox::Columns, &TListBox::SetColumns)
          .defaultValue(0)
          .property("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect)
          .defaultValue(1)
          .property("ItemHeight", &TListBox::ItemHeightSet, &TListBox::SetItemHeight)
          .defaultValue(kDefaultItemHeight)
          .object<TStrings>("Items", &TListBox::Items, &TListBox::SetItems)
          .property("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect)
          .defaultValue(0)
          .property("Sorted", &TListBox::Sorted, &TListBox::SetSorted)
          .defaultValue(0)
          .build();
  return info;
}

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TListControlItems>()) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

// The lines are copied into the box's own list, which it keeps owning; a null source leaves the
// lines as they are.
void TListBox::SetItems(TStrings* items) {
  if (items != nullptr) items_->Assign(*items);
}

// A single-select box with no current line answers -1. For example, a multi-select box with 3
// lines and no current line answers 0.
int TListBox::ItemIndex() const {
  // The caret of a multi-select box starts on the first line.
  if (multiSelect_ && items_->Current() < 0 && items_->Count() > 0) return 0;
  return items_->Current();
}

void TListBox::SetItemIndex(int index) {
  // SetCurrent clamps, so the line to scroll to is read back from Current rather than taken from
  // `index`: 10 in a 5-line box becomes 4.
  items_->SetCurrent(index);
  if (items_->Current() >= 0) ScrollIntoView(items_->Current());
}

bool TListBox::Selected(int index) const {
  if (index < 0 || index >= items_->Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // Multi-select boxes answer from the marks; single-select boxes compare with the one current
  // line.
  return multiSelect_ ? items_->Marked(index) : index == items_->Current();
}

void TListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= items_->Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // In a single-select box, selecting makes the line current and deselecting leaves no line
  // current.
  if (multiSelect_)
    items_->SetMarked(index, selected);
  else
    items_->SetCurrent(selected ? index : -1);
}

int TListBox::SelCount() const {
  return multiSelect_ ? items_->MarkCount() : -1;
}

void TListBox::SetMultiSelect(bool value) {
  // The window control is made anew: the lines and ItemIndex stay, the marks go.
  if (value == multiSelect_) return;
  multiSelect_ = value;
  // Only the marks are cleared; the current line, and with it ItemIndex, is kept.
  items_->ClearMarks();
}

void TListBox::SetColumns(int value) {
  // A negative count becomes 0, the single vertically scrolling column.
  columns_ = std::max(value, 0);
}

int TListBox::ItemHeight() const {
  // itemHeight_ matters only for owner-drawn styles; a standard box follows its font.
  return style_ == TListBoxStyle::lbStandard ? FontTextHeight(*Font()) : itemHeight_;
}

void TListBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored, so RowsPerColumn never divides by a set height of 0.
  if (value > 0) itemHeight_ = value;
}

int TListBox::TopIndex() const {
  // topIndex_ may point past lines deleted since it was set, so it is clamped to the last line on
  // read; an empty list answers 0.
  return std::min(topIndex_, std::max(items_->Count() - 1, 0));
}

void TListBox::SetTopIndex(int index) {
  topIndex_ = std::clamp(index, 0, std::max(items_->Count() - 1, 0));
}

int TListBox::ClientWidth() const {
  // A single border takes 4 pixels off the width (and off the height below); the result never goes
  // below 0.
  return std::max(Width() - (borderStyle_ == TBorderStyle::bsSingle ? 4 : 0), 0);
}

int TListBox::ClientHeight() const {
  return std::max(Height() - (borderStyle_ == TBorderStyle::bsSingle ? 4 : 0), 0);
}

int TListBox::RowsPerColumn() const {
  // At least one row, even when the client area is shorter than one item, so callers can use it as
  // a step and a divisor.
  return std::max(ClientHeight() / std::max(ItemHeight(), 1), 1);
}

// For example, with ItemHeight 16, TopIndex 2, Columns 2, ClientWidth 200 and 6 rows per column,
// the point (130, 40) is row 2 of column 1, so index = 2 + 2 + 1 * 6 = 10; it answers -1 unless
// there are at least 11 lines.
int TListBox::ItemAtPos(int x, int y) const {
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return -1;
  const int row = y / std::max(ItemHeight(), 1);
  int index = TopIndex() + row;
  if (columns_ > 0) index += (x / std::max(ClientWidth() / columns_, 1)) * RowsPerColumn();
  return index < items_->Count() ? index : -1;
}

void TListBox::ScrollIntoView(int index) {
  // Multi-column boxes scroll by whole columns.
  const int rows = RowsPerColumn();
  const int step = columns_ > 0 ? rows : 1;
  const int page = columns_ > 0 ? rows * columns_ : rows;
  // Starts from the clamped top, so the comparisons below never use a stale topIndex_.
  topIndex_ = TopIndex();
  if (index < topIndex_)
    topIndex_ = index - index % step;
  else if (index >= topIndex_ + page)
    topIndex_ = (index - page + step) - (index - page + step) % step;
}

// Single-select always selects. Plain multi-select toggles on a click and only moves the caret
// with a key. With ExtendedSelect, Ctrl behaves like plain multi-select and anything else selects.
TListBox::Pick TListBox::PickFor(TShiftState shift, bool click) const {
  if (!multiSelect_) return Pick::Select;
  if (!extendedSelect_) return click ? Pick::Toggle : Pick::Caret;
  if ((shift & ssCtrl) != 0) return click ? Pick::Toggle : Pick::Caret;
  return Pick::Select;
}

bool TListBox::Extends(TShiftState shift) const {
  return multiSelect_ && extendedSelect_ && (shift & ssShift) != 0;
}

// The marks and the caret are recorded first, so the change can be judged once the pick is
// applied.
bool TListBox::SelectAt(int index, Pick pick, bool extend) {
  const int count = items_->Count();
  std::vector<bool> before(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    before[static_cast<std::size_t>(i)] = items_->Marked(i);
  const int caretBefore = ItemIndex();

  // The caret always moves, whatever the pick; a Caret pick changes nothing else.
  items_->SetCurrent(index);
  if (multiSelect_ && pick == Pick::Toggle) {
    items_->SetMarked(index, !items_->Marked(index));
  } else if (multiSelect_ && pick == Pick::Select) {
    items_->ClearMarks();
    const int from = extend && anchor_ >= 0 && anchor_ < count ? anchor_ : index;
    for (int i = std::min(from, index); i <= std::max(from, index); ++i)
      items_->SetMarked(i, true);
  }
  // The anchor moves only on a plain selection or toggle, so Shift-extensions and Ctrl-key caret
  // moves keep extending from the same line.
  if (!extend && pick != Pick::Caret) anchor_ = index;
  ScrollIntoView(index);

  // True when the caret moved or any mark differs from before; callers fire Click only then.
  if (ItemIndex() != caretBefore) return true;
  for (int i = 0; i < count; ++i)
    if (items_->Marked(i) != before[static_cast<std::size_t>(i)]) return true;
  return false;
}

bool TListBox::WantsKey(std::uint16_t key, TShiftState) const {
  return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    // The box takes the focus before the selection changes.
    TakeFocus(*this);
    const int index = ItemAtPos(x, y);
    // Only a press on a line starts tracking, so a press on empty space never ends in Click.
    tracking_ = index >= 0;
    if (tracking_) SelectAt(index, PickFor(shift, true), Extends(shift));
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Any left release ends tracking, wherever it happens, and Click fires before OnMouseUp.
  const bool clicked = button == TMouseButton::mbLeft && tracking_;
  if (button == TMouseButton::mbLeft) tracking_ = false;
  if (clicked) Click();
  OnMouseUp(this, button, shift, x, y);
}

// Callers must make sure the box has lines: with none, `last` is -1 and the clamp's upper bound
// would be below its lower one.
int TListBox::KeyTarget(std::uint16_t key) const {
  const int last = items_->Count() - 1;
  const int caret = ItemIndex();
  const int rows = RowsPerColumn();
  // A page moves one line less than the visible lines, and at least 1. For example, 6 rows and no
  // columns give 5; 6 rows and 2 columns give 11.
  const int page = std::max((columns_ > 0 ? rows * columns_ : rows) - 1, 1);
  // Without a caret line every move lands on the first line.
  const auto step = [&](int delta) { return caret < 0 ? 0 : std::clamp(caret + delta, 0, last); };
  switch (key) {
    case VK_UP:
      return step(-1);
    case VK_DOWN:
      return step(1);
    case VK_LEFT:
      // In a multi-column box, Left and Right move a whole column, jumping by the rows per column.
      return step(columns_ > 0 ? -rows : -1);
    case VK_RIGHT:
      return step(columns_ > 0 ? rows : 1);
    case VK_PRIOR:
      return step(-page);
    case VK_NEXT:
      return step(page);
    case VK_HOME:
      return 0;
    case VK_END:
      return last;
    default:
      return -1;
  }
}

void TListBox::DefaultKeyDown(std::uint16_t key, TShiftState shift) {
  // An empty box takes no key at all, which also keeps KeyTarget's precondition.
  if (items_->Count() == 0) return;
  if (key == VK_SPACE && multiSelect_) {
    const int caret = ItemIndex();
    // Space acts on the caret line: with ExtendedSelect it selects only that line, otherwise it
    // toggles the line's mark.
    if (SelectAt(caret, extendedSelect_ ? Pick::Select : Pick::Toggle, false)) Click();
    return;
  }
  const int target = KeyTarget(key);
  if (target >= 0 && SelectAt(target, PickFor(shift, false), Extends(shift))) Click();
}

void TListBox::DefaultKeyPress(char key) {
  // Control characters (below 0x20) do not search.
  if (static_cast<unsigned char>(key) < 0x20) return;
  // The search starts after the current line and wraps, so typing the same letter again walks
  // through the lines that start with it.
  const int found = items_->NextStartingWith(key, items_->Current());
  // With no shift, PickFor selects in single-select and extended boxes but only moves the caret in
  // a plain multi-select box.
  if (found >= 0 && SelectAt(found, PickFor(0, false), false)) Click();
}

}  // namespace ox
