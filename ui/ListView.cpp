/*
 * Models a list view: columns (TListColumn in a TListColumns collection), items (TListItem, owned
 * by TListItems through unique_ptr) and the TListView that coordinates them and mirrors them to a
 * ListViewPeer. Item setters ask ItemChanging, where OnChanging may refuse, and then report
 * through ItemChanged. ItemChanged records the change while the items are in an update, and
 * otherwise forwards all rows and fires OnChange. Structural changes go through TListItems::Touch,
 * which also forwards the rows. Text-sorted lists move one changed item by binary search, and
 * fitted and AutoSize column widths are recomputed and forwarded after column, text or bounds
 * changes. Mouse, keys and window messages drive selection, focus, header clicks and in-place
 * caption editing in an editor the view keeps.
 */
#include "ui/ListView.h"

#include <algorithm>
#include <utility>

#include "platform/ListViewMessages.h"
#include "ui/Canvas.h"
#include "ui/Peers.h"
#include "ui/TakeFocus.h"

namespace ox {

namespace {

// Shared by Item and Insert; being noreturn, callers need no value after it.
[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

const std::vector<std::string>& ViewStyleNames() {
  // In the order of TViewStyle, so an enumerator's value indexes its name.
  static const std::vector<std::string> names{"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
  return names;
}

// ---- TListColumn -----------------------------------------------------------

const ClassInfo& TListColumn::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TListColumn>("TListColumn", &TCollectionItem::StaticClassInfo())
          .enumeration("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment,
                       AlignmentNames())
          .defaultValue(0)
          .property("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize)
          .defaultValue(0)
          .property("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
          .property("MaxWidth", &TListColumn::MaxWidth, &TListColumn::SetMaxWidth)
          .defaultValue(0)
          .property("MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth)
          .defaultValue(0)
          .property("Width", &TListColumn::Width, &TListColumn::SetWidth)
          .defaultValue(50)
          .build();
  return info;
}

void TListColumn::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Changed lets the owning view recompute fitted and AutoSize widths and forward the columns.
  Changed();
}

void TListColumn::SetWidth(int width) {
  // widthType_ keeps the value requested. A negative value asks for a fitted width (-2 also counts
  // the caption, see FittedWidth) and leaves width_ for UpdateColumnWidths to measure; a
  // non-negative value is bounded and used at once.
  widthType_ = width;
  if (width >= 0) width_ = Bounded(width);
  Changed();
}

void TListColumn::SetAutoSize(bool value) {
  autoSize_ = value;
  Changed();
}

void TListColumn::SetMinWidth(int value) {
  // Negative limits become 0, which means no limit. The current width is re-bounded at once.
  minWidth_ = std::max(value, 0);
  width_ = Bounded(width_);
  Changed();
}

void TListColumn::SetMaxWidth(int value) {
  maxWidth_ = std::max(value, 0);
  width_ = Bounded(width_);
  Changed();
}

// Min applies first and max second, so max wins when they cross: min 80, max 60 and width 70 give
// 80, then 60.
int TListColumn::Bounded(int width) const {
  if (minWidth_ > 0 && width < minWidth_) width = minWidth_;
  if (maxWidth_ > 0 && width > maxWidth_) width = maxWidth_;
  return width;
}

void TListColumn::Changed() {
  // Only a column inside a TListColumns reaches its view; a loose column notifies nobody.
  if (auto* columns = dynamic_cast<TListColumns*>(Collection()))
    columns->Owner()->UpdateColumnWidths();
}

// A source that is not a column falls back to the base Assign.
void TListColumn::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TListColumn*>(&source);
  if (other == nullptr) return TCollectionItem::Assign(source);
  caption_ = other->caption_;
  alignment_ = other->alignment_;
  autoSize_ = other->autoSize_;
  minWidth_ = other->minWidth_;
  maxWidth_ = other->maxWidth_;
  // The raw width is copied first, so a fitted column keeps the source's measured width until
  // remeasured. SetWidth then re-applies the width type under the copied bounds and fires Changed
  // once.
  width_ = other->width_;
  SetWidth(other->widthType_);
}

const ClassInfo& TListColumns::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TListColumns>("TListColumns", &TCollection::StaticClassInfo()).build();
  return info;
}

// The factory makes every item of the collection a TListColumn. owner_ is what Changed reaches the
// view through.
TListColumns::TListColumns(TListView* owner)
    : TCollection(TListColumn::StaticClassInfo(),
                  [](TCollection* columns) -> std::unique_ptr<TCollectionItem> {
                    return std::make_unique<TListColumn>(columns);
                  }),
      owner_(owner) {}

// ---- TListItem -------------------------------------------------------------

const ClassInfo& TListItem::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TListItem>("TListItem", &TPersistent::StaticClassInfo())
          .property("Caption", &TListItem::Caption, &TListItem::SetCaption)
          .property("ImageIndex", &TListItem::ImageIndex, &TListItem::SetImageIndex)
          .property("StateIndex", &TListItem::StateIndex, &TListItem::SetStateIndex)
          .property("Checked", &TListItem::Checked, &TListItem::SetChecked)
          .object<TStrings>("SubItems", &TListItem::SubItems, &TListItem::SetSubItems)
          .build();
  return info;
}

TListItem::TListItem(TListItems* owner)
    : owner_(owner), subItems_(std::make_unique<TStringList>()) {
  // Any edit of the sub-items goes through SubItemsChanged, so the rows are forwarded and fitted
  // widths follow.
  subItems_->OnChange = MakeMethod<&TListItem::SubItemsChanged>(this);
}

TListItem::~TListItem() = default;

TListView* TListItem::ListView() const {
  return owner_->Owner();
}

int TListItem::Index() const {
  // A linear search, so Index costs time in proportion to the number of items.
  return owner_->IndexOf(this);
}

void TListItem::SetCaption(const std::string& caption) {
  // An equal caption changes nothing and fires no events. OnChanging may refuse the change, and
  // the caption then stays.
  if (caption == caption_) return;
  TListView* view = ListView();
  if (!view->ItemChanging(this, TItemChange::ctText)) return;
  caption_ = caption;
  // The caption is stored before ItemTextChanged, because Reposition sorts by the new text.
  owner_->Touch();
  view->ItemChanged(this, TItemChange::ctText);
  view->ItemTextChanged(this);
}

void TListItem::SetSubItems(TStrings* value) {
  if (value != nullptr) subItems_->Assign(*value);
}

void TListItem::SubItemsChanged(TObject*) {
  // Sub-item edits are not offered to OnChanging: the list has already changed when this runs.
  owner_->Touch();
  TListView* view = ListView();
  view->ItemChanged(this, TItemChange::ctText);
  view->UpdateColumnWidths();
}

void TListItem::SetImageIndex(int index) {
  // The image index is not offered to Touch, so the change stamp stays; ItemChanged still forwards
  // the rows unless an update is open.
  if (index == imageIndex_) return;
  TListView* view = ListView();
  if (!view->ItemChanging(this, TItemChange::ctImage)) return;
  imageIndex_ = index;
  view->ItemChanged(this, TItemChange::ctImage);
}

void TListItem::SetStateIndex(int index) {
  if (index == stateIndex_) return;
  TListView* view = ListView();
  if (!view->ItemChanging(this, TItemChange::ctState)) return;
  stateIndex_ = index;
  view->ItemChanged(this, TItemChange::ctState);
}

void TListItem::SetData(void* data) {
  // Data changes pass no OnChanging and fire no OnChange; they only re-sort a list sorted by data.
  if (data == data_) return;
  data_ = data;
  ListView()->ItemDataChanged();
}

// Changes one state flag through OnChanging and OnChange; false when refused.
bool TListItem::ChangeState(bool TListItem::*flag, bool value) {
  // Through the member pointer, one path serves the checked, selected and focused flags; it
  // answers true only when the flag really changed.
  if (this->*flag == value) return false;
  TListView* view = ListView();
  if (!view->ItemChanging(this, TItemChange::ctState)) return false;
  this->*flag = value;
  view->ItemChanged(this, TItemChange::ctState);
  return true;
}

void TListItem::SetChecked(bool value) {
  ChangeState(&TListItem::checked_, value);
}

void TListItem::SetSelected(bool value) {
  if (value == selected_) return;
  TListView* view = ListView();
  // A single-select list loses its other selection first, as the control does.
  if (value && !view->MultiSelect()) {
    for (int i = 0; i < owner_->Count(); ++i)
      if (TListItem* other = owner_->Item(i); other != this) other->SetSelected(false);
  }
  // OnSelectItem fires only when the change went through.
  if (ChangeState(&TListItem::selected_, value)) view->ItemSelected(this, value);
}

void TListItem::SetFocused(bool value) {
  if (value == focused_) return;
  if (value) {
    // The previously focused item is asked to give up the focus first.
    if (TListItem* other = ListView()->ItemFocused()) other->SetFocused(false);
  }
  ChangeState(&TListItem::focused_, value);
}

void TListItem::Delete() {
  // The owner's Delete destroys this item once it is erased, so nothing may touch the item after
  // this call.
  owner_->Delete(Index());
}

void TListItem::Update() {
  TListView* view = ListView();
  // A text sort moves just this item; any other sort type except stNone re-sorts the whole list.
  if (SortsByText(view->SortType()))
    view->Reposition(this);
  else if (view->SortType() != TSortType::stNone)
    view->AlphaSort();
  view->UpdateColumnWidths();
}

bool TListItem::EditCaption() {
  return ListView()->StartEdit(this);
}

void TListItem::MakeVisible() {
  TListView* view = ListView();
  // topIndex_ is set directly. For example, with 5 visible rows, top 0 and index 7, the top
  // becomes 3, showing 3..7.
  if (view->ViewStyle() == TViewStyle::vsIcon) return;  // icon cells do not scroll here
  const int index = Index();
  const int rows = view->VisibleRowCount();
  if (index < view->topIndex_)
    view->topIndex_ = index;
  else if (index >= view->topIndex_ + rows)
    view->topIndex_ = index - rows + 1;
}

// The fields go through the setters, so OnChanging may refuse each of them; selection and focus
// are not copied.
void TListItem::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TListItem*>(&source);
  if (other == nullptr) return TPersistent::Assign(source);
  SetCaption(other->caption_);
  subItems_->Assign(*other->subItems_);
  SetImageIndex(other->imageIndex_);
  SetStateIndex(other->stateIndex_);
  SetData(other->data_);
  SetChecked(other->checked_);
}

// ---- TListItems ------------------------------------------------------------

const ClassInfo& TListItems::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TListItems>("TListItems", &TPersistent::StaticClassInfo()).build();
  return info;
}

TListItems::~TListItems() = default;

TListItem* TListItems::Item(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[static_cast<std::size_t>(index)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
  // The search runs from the end and answers -1 for an item not in this list.
  for (int i = Count() - 1; i >= 0; --i)
    if (items_[static_cast<std::size_t>(i)].get() == item) return i;
  return -1;
}

TListItem* TListItems::Add() {
  return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
  // `index` may equal Count, which appends.
  if (index < 0 || index > Count()) IndexError(index);
  auto* item = new TListItem(this);
  items_.insert(items_.begin() + index, std::unique_ptr<TListItem>(item));
  // The rows are forwarded before OnInsert fires, so the peer already holds the new row when the
  // handler runs.
  Touch();
  owner_->ItemInserted(item);
  return item;
}

void TListItems::Delete(int index) {
  // Item throws for a bad index before any handler runs.
  TListItem* item = Item(index);
  owner_->ItemDeleting(item);
  // OnDeletion may have changed the list; remove the item wherever it is now.
  if (const int now = IndexOf(item); now >= 0) items_.erase(items_.begin() + now);
  Touch();
  // The view's top row is clamped to the lines left; an empty list gives 0.
  owner_->topIndex_ = std::clamp(owner_->topIndex_, 0, std::max(Count() - 1, 0));
}

void TListItems::Clear() {
  // Pointers are taken first because OnDeletion may delete other items. Items a handler has
  // already removed get no second OnDeletion.
  std::vector<TListItem*> doomed;
  for (const auto& item : items_)
    doomed.push_back(item.get());
  for (TListItem* item : doomed)
    if (IndexOf(item) >= 0) owner_->ItemDeleting(item);
  items_.clear();
  Touch();
  owner_->topIndex_ = 0;
}

void TListItems::Touch() {
  // The stamp counts every structural change; ForwardItems does nothing while an update is open.
  ++changeStamp_;
  owner_->ForwardItems();
}

void TListItems::EndUpdate() {
  // An EndUpdate with no open update is ignored, and only the outermost one forwards.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  owner_->ForwardItems();
  if (!changedInUpdate_) return;
  changedInUpdate_ = false;
  // However many items changed during the update, one OnChange fires, with a null item.
  owner_->OnChange(owner_, nullptr, TItemChange::ctText);
}

void TListItems::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TListItems*>(&source);
  if (other == nullptr) return TPersistent::Assign(source);
  // Assigning a list to itself would clear the source before copying, so it is skipped.
  if (other == this) return;
  // The update makes the peer get the copied rows once, at EndUpdate, instead of after every added
  // item.
  BeginUpdate();
  try {
    Clear();
    for (const auto& item : other->items_)
      Add()->Assign(*item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- TListView -------------------------------------------------------------

const ClassInfo& TListView::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TListView>("TListView", &TWinControl::StaticClassInfo())
          .creatable()
          .object<TListColumns>("Columns", &TListView::Columns)
          .property("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes)
          .defaultValue(0)
          .property("ColumnClick", &TListView::ColumnClick, &TListView::SetColumnClick)
          .defaultValue(1)
          .property("GridLines", &TListView::GridLines, &TListView::SetGridLines)
          .defaultValue(0)
          .property("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection)
          .defaultValue(1)
          .object<TListItems>("Items", &TListView::Items,
                              [](TListView& view, TListItems* items) {
                                if (items != nullptr) view.Items()->Assign(*items);
                              })
          .object<TCustomImageList>("LargeImages", &TListView::LargeImages,
                                    &TListView::SetLargeImages)
          .property("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect)
          .defaultValue(0)
          .property("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly)
          .defaultValue(0)
          .property("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect)
          .defaultValue(0)
          .property("ShowColumnHeaders", &TListView::ShowColumnHeaders,
                    &TListView::SetShowColumnHeaders)
          .defaultValue(1)
          .object<TCustomImageList>("SmallImages", &TListView::SmallImages,
                                    &TListView::SetSmallImages)
          .enumeration("SortType", &TListView::SortType, &TListView::SetSortType, SortTypeNames())
          .defaultValue(0)
          .object<TCustomImageList>("StateImages", &TListView::StateImages,
                                    &TListView::SetStateImages)
          .enumeration("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle,
                       ViewStyleNames())
          .defaultValue(0)
          .event("OnChange", &TListView::OnChange)
          .event("OnChanging", &TListView::OnChanging)
          .event("OnColumnClick", &TListView::OnColumnClick)
          .event("OnCompare", &TListView::OnCompare)
          .event("OnDeletion", &TListView::OnDeletion)
          .event("OnEdited", &TListView::OnEdited)
          .event("OnEditing", &TListView::OnEditing)
          .event("OnInsert", &TListView::OnInsert)
          .event("OnSelectItem", &TListView::OnSelectItem)
          .build();
  return info;
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner),
      columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(this)),
      editor_(new TEdit(nullptr)) {
  // Column edits reach ColumnsChanged, which recomputes the widths.
  columns_->OnChange = MakeMethod<&TListView::ColumnsChanged>(this);
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 250, 150);
}

TListView::~TListView() {
  // The items go with the view: no peer is told of them.
  DestroyPeers();
}

void TListView::SetViewStyle(TViewStyle style) {
  // Changing the view style scrolls back to the first item.
  viewStyle_ = style;
  topIndex_ = 0;
  ForwardViewStyle();
}

void TListView::SetCheckboxes(bool value) {
  checkboxes_ = value;
  ForwardCheckboxes();
}

void TListView::ForwardViewStyle() const {
  // Without a peer nothing is sent; the model keeps the state, and UpdatePeer sends it later.
  if (auto* peer = PeerAs<ListViewPeer>()) peer->SetViewStyle(viewStyle_);
}

void TListView::ForwardCheckboxes() const {
  if (auto* peer = PeerAs<ListViewPeer>()) peer->SetCheckboxes(checkboxes_);
}

void TListView::ForwardColumns() const {
  auto* peer = PeerAs<ListViewPeer>();
  if (peer == nullptr) return;
  std::vector<PeerColumn> columns;
  for (int i = 0; i < columns_->Count(); ++i) {
    const TListColumn* column = columns_->Items(i);
    columns.push_back({column->Caption(), column->Width(), column->Alignment()});
  }
  peer->SetColumns(columns);
}

void TListView::ForwardItems() const {
  auto* peer = PeerAs<ListViewPeer>();
  // During an update nothing is sent; EndUpdate forwards once at the end.
  if (peer == nullptr || items_->Updating()) return;
  std::vector<PeerRow> rows;
  std::vector<int> selected;
  int focused = -1;
  for (int i = 0; i < items_->Count(); ++i) {
    const TListItem& item = *items_->Item(i);
    PeerRow row{item.Caption(), {}, item.Checked(), item.ImageIndex()};
    for (int sub = 0; sub < item.SubItems()->Count(); ++sub)
      row.subItems.push_back(item.SubItems()->Strings(sub));
    rows.push_back(std::move(row));
    if (item.Selected()) selected.push_back(i);
    // Each call sends the full rows, the selected indices and the focused index; if several items
    // are focused, the last one wins.
    if (item.Focused()) focused = i;
  }
  peer->SetRows(rows);
  peer->SetSelection(selected, focused);
}

void TListView::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::ListView;
}

void TListView::UpdatePeer() {
  // After the base update, the whole model (style, checkboxes, columns, rows) is pushed to the
  // peer.
  TWinControl::UpdatePeer();
  ForwardViewStyle();
  ForwardCheckboxes();
  ForwardColumns();
  ForwardItems();
}

void TListView::SetMultiSelect(bool value) {
  if (value == multiSelect_) return;
  multiSelect_ = value;
  // Leaving multi-select keeps only the first selected item in list order; each of the others is
  // deselected through OnChanging.
  if (TListItem* first = Selected(); first != nullptr && !value) {
    for (int i = 0; i < items_->Count(); ++i)
      if (TListItem* item = items_->Item(i); item != first) item->SetSelected(false);
  }
}

void TListView::SetSortType(TSortType type) {
  if (type == sortType_) return;
  sortType_ = type;
  // The list is sorted at once for a text sort, and for a data sort only when OnCompare is set.
  if (SortsByText(type) || (SortsByData(type) && OnCompare)) AlphaSort();
}

bool TListView::AlphaSort() {
  // A null compare function makes Order fall back to OnCompare or, without it, to the captions.
  return CustomSort(nullptr, 0);
}

bool TListView::CustomSort(TLVCompare compare, std::intptr_t data) {
  Sort(compare, data);
  return true;
}

int TListView::Order(TListItem* a, TListItem* b, TLVCompare compare, std::intptr_t data) {
  // The order is taken from the compare function if one is given, else from OnCompare, else from
  // the caption text. OnCompare receives `data` narrowed to int.
  if (compare != nullptr) return compare(a, b, data);
  if (!OnCompare) return CompareItemText(a->Caption(), b->Caption());
  int result = 0;
  OnCompare(this, a, b, static_cast<int>(data), result);
  return result;
}

void TListView::Sort(TLVCompare compare, std::intptr_t data) {
  // A stable merge sort stays within bounds even when a handler's order is
  // inconsistent.
  std::stable_sort(items_->items_.begin(), items_->items_.end(), [&](const auto& a, const auto& b) {
    return Order(a.get(), b.get(), compare, data) < 0;
  });
  // The sort moves the pointers in place; Touch then forwards the new order once.
  items_->Touch();
}

// The place a stable sort gives the item: after the items that sort before it, and
// among those that compare equal after the ones that stood before it. Binary search
// keeps adding to a long sorted list fast; it stays within bounds for any handler.
void TListView::Reposition(TListItem* item) {
  // For example, after B's caption changes in [A, C, D, B], upper_bound over A, C and D finds C,
  // and the rotate gives [A, B, C, D]. With Z first in [Z, B, C], no earlier item sorts after it,
  // so lower_bound finds the end and the rotate gives [B, C, Z].
  auto& items = items_->items_;
  const int from = items_->IndexOf(item);
  if (from < 0) return;
  const auto at = items.begin() + from;
  const auto before = [&](const std::unique_ptr<TListItem>& other, TListItem* x) {
    return Order(other.get(), x, nullptr, 0) < 0;
  };
  const auto after = [&](TListItem* x, const std::unique_ptr<TListItem>& other) {
    return Order(x, other.get(), nullptr, 0) < 0;
  };
  // The others are in order: when some before the item sort after it, it goes before
  // the first of them; otherwise after those behind it that sort before it.
  if (const auto place = std::upper_bound(items.begin(), at, item, after); place != at) {
    std::rotate(place, at, at + 1);
    items_->Touch();
    return;
  }
  const auto place = std::lower_bound(at + 1, items.end(), item, before);
  if (place != at + 1) {
    std::rotate(at, at + 1, place);
    items_->Touch();
  }
}

TListItem* TListView::Selected() const {
  // The first selected item in list order, or null when none is selected.
  for (const auto& item : items_->items_)
    if (item->Selected()) return item.get();
  return nullptr;
}

void TListView::SetSelected(TListItem* item) {
  // A null item clears the selection; an item of another view is ignored.
  if (item == nullptr) return ClearSelection();
  if (item->ListView() == this) item->SetSelected(true);
}

int TListView::ItemIndex() const {
  const TListItem* item = Selected();
  return item != nullptr ? item->Index() : -1;
}

void TListView::SetItemIndex(int index) {
  // -1 clears the selection; any other index outside the list throws through Item.
  if (index == -1) return ClearSelection();
  items_->Item(index)->SetSelected(true);
}

TListItem* TListView::ItemFocused() const {
  for (const auto& item : items_->items_)
    if (item->Focused()) return item.get();
  return nullptr;
}

void TListView::SetItemFocused(TListItem* item) {
  // A null item or an item of another view takes the focus away from the focused item.
  if (item != nullptr && item->ListView() == this) {
    item->SetFocused(true);
  } else if (TListItem* focused = ItemFocused()) {
    focused->SetFocused(false);
  }
}

int TListView::SelCount() const {
  return static_cast<int>(std::count_if(items_->items_.begin(), items_->items_.end(),
                                        [](const auto& item) { return item->Selected(); }));
}

void TListView::ClearSelection() {
  for (int i = 0; i < items_->Count(); ++i)
    items_->Item(i)->SetSelected(false);
}

// ---- notifications ---------------------------------------------------------

bool TListView::ItemChanging(TListItem* item, TItemChange change) {
  // OnChanging may set allow to false; with no handler the change is allowed.
  bool allow = true;
  OnChanging(this, item, change, allow);
  return allow;
}

void TListView::ItemChanged(TListItem* item, TItemChange change) {
  // While an update is open, only the flag is set; EndUpdate later fires the one OnChange.
  if (items_->Updating()) {
    items_->changedInUpdate_ = true;
    return;
  }
  ForwardItems();
  OnChange(this, item, change);
}

void TListView::ItemSelected(TListItem* item, bool selected) {
  OnSelectItem(this, item, selected);
}

void TListView::ItemInserted(TListItem* item) {
  OnInsert(this, item);
}

void TListView::ItemDeleting(TListItem* item) {
  // The edit is dropped first, so EndEdit never touches an item that is being deleted.
  if (editing_ == item) editing_ = nullptr;
  OnDeletion(this, item);
}

void TListView::ItemTextChanged(TListItem* item) {
  // A text sort moves the item to its new place before the fitted widths are measured.
  if (SortsByText(sortType_)) Reposition(item);
  UpdateColumnWidths();
}

void TListView::ItemDataChanged() {
  if (SortsByData(sortType_)) AlphaSort();
}

void TListView::ColumnsChanged(TObject*) {
  UpdateColumnWidths();
}

// ---- column widths ---------------------------------------------------------

void TListView::UpdateColumnWidths() {
  // The canvas is created once, and only when some column needs fitting; it carries a copy of the
  // view's font.
  std::unique_ptr<TCanvas> canvas;  // measured with only when a column fits its texts
  for (int i = 0; i < columns_->Count(); ++i) {
    TListColumn* column = columns_->Items(i);
    // A non-negative width type is a fixed width, which is left as it stands.
    if (column->widthType_ >= 0) continue;
    if (!canvas) {
      canvas = std::make_unique<TCanvas>();
      canvas->Font().Assign(*Font());
    }
    column->width_ = column->Bounded(FittedWidth(*column, *canvas));
  }
  ShareAutoSizeWidth();
  ForwardColumns();
}

// Column 0 measures the captions, and column n measures sub-item n - 1 of each item that has one.
// For example, width type -2, a caption of 40 and texts of 30 and 55 give 55 + kTextMargin.
int TListView::FittedWidth(const TListColumn& column, TCanvas& canvas) const {
  const int index = column.Index();
  int widest = column.widthType_ == -2 ? canvas.TextWidth(column.Caption()) : 0;
  for (const auto& item : items_->items_) {
    if (index == 0) {
      widest = std::max(widest, canvas.TextWidth(item->Caption()));
    } else if (index - 1 < item->SubItems()->Count()) {
      widest = std::max(widest, canvas.TextWidth(item->SubItems()->Strings(index - 1)));
    }
  }
  return widest + kTextMargin;
}

// AutoSize columns share what the other columns leave of the client width, the first
// taking the remainder of the division.
void TListView::ShareAutoSizeWidth() {
  std::vector<TListColumn*> sharing;
  // For example, a client width of 300 with fixed columns of 100 and 50 leaves 150 for two
  // AutoSize columns, 75 each; 151 would give 76 and 75. Bounded may then push either one past its
  // share.
  int rest = ClientWidth();
  for (int i = 0; i < columns_->Count(); ++i) {
    TListColumn* column = columns_->Items(i);
    if (column->AutoSize())
      sharing.push_back(column);
    else
      rest -= column->Width();
  }
  if (sharing.empty()) return;
  // Fixed columns wider than the client leave 0 to share, never a negative width.
  rest = std::max(rest, 0);
  const int count = static_cast<int>(sharing.size());
  for (int i = 0; i < count; ++i)
    sharing[static_cast<std::size_t>(i)]->width_ =
        sharing[static_cast<std::size_t>(i)]->Bounded(rest / count + (i == 0 ? rest % count : 0));
}

void TListView::BoundsChanged() {
  TWinControl::BoundsChanged();
  // A new client width changes what the AutoSize columns share.
  ShareAutoSizeWidth();
  ForwardColumns();
}

// ---- layout, mouse and keys ------------------------------------------------

int TListView::HeaderHeight() const {
  // Only a report view with its headers shown has a header.
  return viewStyle_ == TViewStyle::vsReport && showColumnHeaders_ ? kHeaderHeight : 0;
}

int TListView::VisibleRowCount() const {
  // At least 1, so paging and MakeVisible always move.
  return std::max(1, (ClientHeight() - HeaderHeight()) / kRowHeight);
}

int TListView::IndexAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return -1;
  if (viewStyle_ == TViewStyle::vsIcon) {
    // In icon view the cells fill rows left to right, and a point right of the last whole cell
    // hits nothing.
    const int perRow = std::max(1, ClientWidth() / kIconCellWidth);
    if (x / kIconCellWidth >= perRow) return -1;
    return (y / kIconCellHeight) * perRow + x / kIconCellWidth;
  }
  if (y < HeaderHeight()) return -1;
  // Without whole-row selection only the caption column of a report takes clicks.
  if (viewStyle_ == TViewStyle::vsReport && !rowSelect_ && columns_->Count() > 0 &&
      x >= columns_->Items(0)->Width())
    return -1;
  // The index may lie past the last item; GetItemAt checks it against Count.
  return topIndex_ + (y - HeaderHeight()) / kRowHeight;
}

TListItem* TListView::GetItemAt(int x, int y) const {
  const int index = IndexAt(x, y);
  return index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr;
}

int TListView::ColumnAt(int x) const {
  // The column edges are the running sums of the widths. For example, widths 50 and 80 put x 60 in
  // column 1, and x 130 outside every column (-1).
  for (int i = 0, left = 0; i < columns_->Count(); ++i) {
    left += columns_->Items(i)->Width();
    if (x < left) return i;
  }
  return -1;
}

// Deselects every other item, then selects, focuses and scrolls to `item`, each through its
// setter.
void TListView::SelectOnly(TListItem* item) {
  for (int i = 0; i < items_->Count(); ++i)
    if (TListItem* other = items_->Item(i); other != item) other->SetSelected(false);
  item->SetSelected(true);
  item->SetFocused(true);
  item->MakeVisible();
}

void TListView::SelectRange(TListItem* to) {
  const TListItem* from = ItemFocused();
  // The range runs from the focused item, or from the first item when none is focused. For
  // example, focus on 2 and a Shift-click on 5 select 2..5 and deselect the rest; 5 then takes the
  // focus.
  const int a = from != nullptr ? from->Index() : 0;
  const int b = to->Index();
  for (int i = 0; i < items_->Count(); ++i)
    items_->Item(i)->SetSelected(i >= std::min(a, b) && i <= std::max(a, b));
  to->SetFocused(true);
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Editing ends, keeping the typed text, before the press changes selection or focus.
  EndEdit(true);  // a click anywhere ends caption editing
  TakeFocus(*this);
  if (y >= 0 && y < HeaderHeight()) {
    // The header is a window of its own: its press is no press of the list.
    if (button == TMouseButton::mbLeft) pressedColumn_ = ColumnAt(x);
    return;
  }
  TListItem* item = GetItemAt(x, y);
  // In multi-select, Ctrl or Shift keeps the selection when the press lands on no item.
  const bool extend = multiSelect_ && (shift & (ssCtrl | ssShift)) != 0;
  if (button != TMouseButton::mbLeft) {
    // A press with another button on an unselected item selects just that item, and one on a
    // selected item keeps a multi-selection.
    if (item != nullptr && !item->Selected()) SelectOnly(item);
  } else if (item == nullptr) {
    if (!extend) ClearSelection();
  } else if (multiSelect_ && (shift & ssCtrl) != 0) {
    item->SetSelected(!item->Selected());
    item->SetFocused(true);
  } else if (multiSelect_ && (shift & ssShift) != 0) {
    SelectRange(item);
  } else {
    SelectOnly(item);
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft && pressedColumn_ >= 0) {
    // The pressed column is cleared on any left release. OnColumnClick needs ColumnClick, a
    // release inside the header and the same column as the press.
    const int pressed = std::exchange(pressedColumn_, -1);
    if (columnClick_ && y >= 0 && y < HeaderHeight() && ColumnAt(x) == pressed)
      OnColumnClick(this, columns_->Items(pressed));
    return;
  }
  TWinControl::MouseUp(button, shift, x, y);
}

bool TListView::WantsKey(std::uint16_t key, TShiftState shift) const {
  // While a caption is being edited, Enter and Escape are claimed so they end the edit.
  if (editing_ != nullptr && (key == VK_RETURN || key == VK_ESCAPE)) return true;
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
         TWinControl::WantsKey(key, shift);
}

void TListView::MoveFocusTo(int index) {
  // An empty list ignores the key; otherwise the target is clamped. For example, Up with nothing
  // focused asks for -2 and lands on item 0.
  if (items_->Count() == 0) return;
  SelectOnly(items_->Item(std::clamp(index, 0, items_->Count() - 1)));
}

void TListView::DefaultKeyDown(std::uint16_t key, TShiftState shift) {
  TListItem* focused = ItemFocused();
  const int current = focused != nullptr ? focused->Index() : -1;
  switch (key) {
    case VK_UP:
      return MoveFocusTo(current - 1);
    case VK_DOWN:
      return MoveFocusTo(current + 1);
    case VK_HOME:
      return MoveFocusTo(0);
    case VK_END:
      return MoveFocusTo(items_->Count() - 1);
    case VK_PRIOR:
      return MoveFocusTo(current - VisibleRowCount());
    case VK_NEXT:
      return MoveFocusTo(current + VisibleRowCount());
    case VK_SPACE:
      // Space toggles the checkbox of the focused item only when checkboxes are shown.
      if (checkboxes_ && focused != nullptr) focused->SetChecked(!focused->Checked());
      return;
    case VK_F2:
      if (focused != nullptr) StartEdit(focused);
      return;
    default:
      return TWinControl::DefaultKeyDown(key, shift);
  }
}

// An item's caption (sub-item 0) or sub-item text; empty for one it does not have.
std::string TListView::ItemText(WPARAM index, int subItem) const {
  // WPARAM is unsigned, so one comparison against Count rejects every index outside the list.
  // Sub-item 1 reads SubItems entry 0.
  if (index >= static_cast<WPARAM>(items_->Count()) || subItem < 0) return std::string();
  const TListItem& item = *items_->Item(static_cast<int>(index));
  if (subItem == 0) return item.Caption();
  return subItem <= item.SubItems()->Count() ? item.SubItems()->Strings(subItem - 1)
                                             : std::string();
}

LRESULT TListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The item count and item texts are answered from the model, not from the peer.
  if (message == LVM_GETITEMCOUNT) return items_->Count();
  if (message == LVM_GETITEMTEXT) {
    auto* request = reinterpret_cast<LVITEM*>(lParam);
    if (request == nullptr || request->cchTextMax <= 0) return 0;
    return AnswerGetText(ItemText(wParam, request->iSubItem),
                         static_cast<WPARAM>(request->cchTextMax),
                         reinterpret_cast<LPARAM>(request->pszText));
  }
  const bool key = message == WM_KEYDOWN || message == WM_CHAR;
  // The flag lasts for one key message only. The '\r' or Escape character that follows the keydown
  // ending an edit is dropped.
  if (key && swallowEndChar_) {
    swallowEndChar_ = false;
    if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) return 0;
  }
  // The caption editor is a window of the list's own: its keys reach neither the
  // form's key preview nor the list's key events.
  if (key && editing_ != nullptr) {
    EditorKey(message, wParam, lParam);
    return 0;
  }
  return TWinControl::WindowProc(message, wParam, lParam);
}

// Leaving the control keeps the typed caption.
void TListView::DoExit() {
  EndEdit(true);
  TWinControl::DoExit();
}

// ---- in-place caption editing ----------------------------------------------

bool TListView::StartEdit(TListItem* item) {
  // Read-only views and items of other views never start an edit. An edit in progress ends first,
  // keeping its text.
  if (readOnly_ || item == nullptr || item->ListView() != this) return false;
  EndEdit(true);
  bool allow = true;
  OnEditing(this, item, allow);
  // OnEditing may refuse the edit or delete the item, and either case starts no edit.
  if (!allow || items_->IndexOf(item) < 0) return false;
  editing_ = item;
  editor_->SetText(item->Caption());
  editor_->SelectAll();
  item->MakeVisible();
  return true;
}

void TListView::EndEdit(bool accept) {
  // editing_ is cleared before any handler runs, so a nested EndEdit or a caption change sees no
  // edit in progress.
  TListItem* item = std::exchange(editing_, nullptr);
  if (item == nullptr || !accept) return;
  std::string text = editor_->Text();
  OnEdited(this, item, text);
  // The handler may have deleted the item.
  if (items_->IndexOf(item) >= 0) item->SetCaption(text);
}

// Enter keeps the edited caption, Escape drops it; other keys edit the text.
void TListView::EditorKey(UINT message, WPARAM key, LPARAM lParam) {
  // The keydown of Enter or Escape ends the edit; other messages go to the editor as they are.
  if (message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE)) {
    swallowEndChar_ = true;
    EndEdit(key == VK_RETURN);
  } else {
    editor_->Perform(message, key, lParam);
  }
}

}  // namespace ox
