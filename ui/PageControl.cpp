/*
 * Implements the tab strip's geometry, painting and input, the tab sheets, and the page control
 * that stacks them. A sheet becomes a page only through TTabSheet::SetParent, which calls the
 * control's InsertPage or RemovePage, so pages_ and each sheet's pageControl_ change together. Tab
 * positions count only sheets whose tab is visible, and TabRect derives every rectangle from one
 * shared TabSize. The Forward methods push captions, rectangles and the selection to the peer
 * after each layout change. Tab clicks, arrow keys and Ctrl+Tab pass through CanChange and Change,
 * while SetActivePage fires no event.
 */
#include "ui/PageControl.h"

#include <algorithm>

#include "ui/Forms.h"
#include "ui/ImageList.h"
#include "ui/Peers.h"

namespace ox {

namespace {

constexpr int kTabMargin = 2;       // between the control's edge and the first tab
constexpr int kTabPadding = 6;      // on each side of a caption
constexpr int kImageSpacing = 3;    // between a tab's image and its caption
constexpr int kFrameWidth = 4;      // the border around the pages
constexpr int kHeightPadding = 5;   // a tab's height beyond its caption's
constexpr int kMaxTabSide = 32767;  // tab sizes are 16-bit on the platform

const std::vector<std::string> kTabPositionNames{"tpTop", "tpBottom", "tpLeft", "tpRight"};
const std::vector<std::string> kTabStyleNames{"tsTabs", "tsButtons", "tsFlatButtons"};

// Measures with a canvas made for this one call, so the result depends only on the font passed in;
// TabSize calls it once per tab.
TSize TextSize(const TFont& font, std::string_view text) {
  TCanvas canvas;
  canvas.Font().Assign(font);
  return canvas.TextExtent(text);
}

}  // namespace

// ---- TCustomTabControl -----------------------------------------------------

const ClassInfo& TCustomTabControl::StaticClassInfo() {
  using T = TCustomTabControl;
  // Built once, on the first call, and shared by every later call; the TabIndex default of -1
  // means no tab is selected.
  static const ClassInfo info =
      ClassBuilder<T>("TCustomTabControl", &TWinControl::StaticClassInfo())
          .property("HotTrack", &T::HotTrack, &T::SetHotTrack)
          .defaultValue(0)
          .object<TCustomImageList>("Images", &T::Images, &T::SetImages)
          .property("MultiLine", &T::MultiLine, &T::SetMultiLine)
          .defaultValue(0)
          .property("OwnerDraw", &T::OwnerDraw, &T::SetOwnerDraw)
          .defaultValue(0)
          .property("RaggedRight", &T::RaggedRight, &T::SetRaggedRight)
          .defaultValue(0)
          .property("ScrollOpposite", &T::ScrollOpposite, &T::SetScrollOpposite)
          .defaultValue(0)
          .enumeration("Style", &T::Style, &T::SetStyle, kTabStyleNames)
          .defaultValue(0)
          .property("TabHeight", &T::TabHeight, &T::SetTabHeight)
          .defaultValue(0)
          .property("TabIndex", &T::TabIndex, &T::SetTabIndex)
          .defaultValue(-1)
          .enumeration("TabPosition", &T::TabPosition, &T::SetTabPosition, kTabPositionNames)
          .defaultValue(0)
          .property("TabWidth", &T::TabWidth, &T::SetTabWidth)
          .defaultValue(0)
          .event("OnChange", &T::OnChange)
          .event("OnChanging", &T::OnChanging)
          .event("OnDrawTab", &T::OnDrawTab)
          .build();
  return info;
}

// canvas_ is what Canvas() hands out outside a paint; TabStop lets the strip take the focus, which
// the arrow keys need.
TCustomTabControl::TCustomTabControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  SetTabStop(true);
}

TCustomTabControl::~TCustomTabControl() = default;

void TCustomTabControl::SetOwnerDraw(bool value) {
  ownerDraw_ = value;
  // Forwarded even when the value is unchanged; the peer is invalidated either way.
  ForwardOwnerDraw();
}

void TCustomTabControl::AlignControls() {
  TWinControl::AlignControls();
  // Pages come and go, tabs show and hide: the places of the tabs and the selected
  // tab's position change with them.
  ForwardTabs();
  ForwardTabIndex();
}

// Does nothing until a page-control peer exists; after that the peer receives the whole list on
// every call, each tab's rectangle computed from the same layout as TabRect.
void TCustomTabControl::ForwardTabs() const {
  auto* peer = PeerAs<PageControlPeer>();
  if (peer == nullptr) return;
  std::vector<PeerTab> tabs;
  for (int tab = 0; tab < TabCount(); ++tab)
    tabs.push_back({TabCaption(tab), TabRect(tab)});
  peer->SetTabs(tabs);
  // Only owner-drawn tabs are invalidated here: DrawTab paints those, while the platform paints
  // the others.
  if (ownerDraw_) peer->Invalidate();
}

void TCustomTabControl::ForwardTabIndex() const {
  auto* peer = PeerAs<PageControlPeer>();
  if (peer == nullptr) return;
  peer->SetTabIndex(TabIndex());
  if (ownerDraw_) peer->Invalidate();
}

void TCustomTabControl::ForwardOwnerDraw() const {
  auto* peer = PeerAs<PageControlPeer>();
  if (peer == nullptr) return;
  peer->SetOwnerDraw(ownerDraw_);
  peer->Invalidate();
}

void TCustomTabControl::DescribePeer(PeerTraits& traits) const {
  // Asks for the peer kind that PeerAs<PageControlPeer> looks for in the Forward methods.
  traits.family = PeerFamily::PageControl;
}

// Sends the full tab state once the base peer is updated; each Forward step returns early when no
// page-control peer exists.
void TCustomTabControl::UpdatePeer() {
  TWinControl::UpdatePeer();
  ForwardOwnerDraw();
  ForwardTabs();
  ForwardTabIndex();
}

void TCustomTabControl::SetMultiLine(bool value) {
  multiLine_ = value;
  AlignControls();
}

void TCustomTabControl::SetTabHeight(int value) {
  // Clamped into 0..32767, so -5 becomes 0 (the size then comes from the font or the captions) and
  // 40000 becomes 32767.
  tabHeight_ = std::clamp(value, 0, kMaxTabSide);
  AlignControls();
}

void TCustomTabControl::SetTabWidth(int value) {
  tabWidth_ = std::clamp(value, 0, kMaxTabSide);
  AlignControls();
}

TCustomImageList* TCustomTabControl::Images() const {
  return images_.get();
}

void TCustomTabControl::SetImages(TCustomImageList* images) {
  // An image list widens every tab by its image width, so the tabs are laid out again.
  images_ = images;
  AlignControls();
}

// The height is TabHeight or the font's text height plus 5. The width is TabWidth, or else the
// widest caption plus 6 on each side plus any image. Example: captions 40 and 55 px wide with
// 16-px images give 55 + 12 + 16 + 3 = 86.
TSize TCustomTabControl::TabSize() const {
  const int text = std::min(TextSize(*Font(), "").cy, kMaxTabSide);
  const int height = tabHeight_ > 0 ? tabHeight_ : text + kHeightPadding;
  // A fixed TabWidth is used as it stands; no image width is added to it.
  if (tabWidth_ > 0) return {tabWidth_, height};
  int caption = 0;
  for (int tab = 0; tab < TabCount(); ++tab)
    caption = std::max(caption, std::min(TextSize(*Font(), TabCaption(tab)).cx, kMaxTabSide));
  const int image = images_ ? images_->Width() + kImageSpacing : 0;
  return {std::min(caption + 2 * kTabPadding, kMaxTabSide) + image, height};
}

// A single row holds all tabs, with at least 1 per row so the divisions in TabRect and DisplayRect
// never divide by zero. With several rows, as many tabs fit as the client width between the
// margins allows. Example: (289 - 4) / 86 = 3 per row.
int TCustomTabControl::TabsPerRow() const {
  if (!multiLine_) return std::max(TabCount(), 1);
  return std::max((ClientWidth() - 2 * kTabMargin) / TabSize().cx, 1);
}

// Lays tabs out row by row from the margin. Example: 3 per row and 86x20 tabs put tab 4 in column
// 1, row 1, at {88, 22, 174, 42}.
TRect TCustomTabControl::TabRect(int tabIndex) const {
  if (tabIndex < 0 || tabIndex >= TabCount()) return {};
  const TSize size = TabSize();
  const int perRow = TabsPerRow();
  const int left = kTabMargin + (tabIndex % perRow) * size.cx;
  const int top = kTabMargin + (tabIndex / perRow) * size.cy;
  return {left, top, left + size.cx, top + size.cy};
}

// Returns the first tab whose rectangle contains the point; each TabRect call measures the tab
// size again.
int TCustomTabControl::IndexOfTabAt(int x, int y) const {
  for (int tab = 0; tab < TabCount(); ++tab)
    if (TabRect(tab).Contains(x, y)) return tab;
  return -1;
}

// Rows are rounded up, and there is at least one row even with no tabs. Example: 4 tabs, 3 per row
// and 20-px tabs give 2 rows and top = 2 + 40 + 4 = 46. Right and bottom are never less than left
// and top.
TRect TCustomTabControl::DisplayRect() const {
  const int perRow = TabsPerRow();
  const int rows = std::max((TabCount() + perRow - 1) / perRow, 1);
  const int top = kTabMargin + rows * TabSize().cy + kFrameWidth;
  return {kFrameWidth, top, std::max(ClientWidth() - kFrameWidth, kFrameWidth),
          std::max(ClientHeight() - kFrameWidth, top)};
}

TCanvas& TCustomTabControl::Canvas() {
  return painting_ != nullptr ? *painting_ : *canvas_;
}

// For a tab strip that is not owner-drawn, Paint draws nothing.
void TCustomTabControl::Paint(TCanvas& canvas) {
  if (!ownerDraw_) return;
  painting_ = &canvas;
  // The guard clears painting_ on every exit, including an exception from OnDrawTab, so Canvas()
  // never returns a canvas whose paint has ended.
  struct PaintEnd {
    TCanvas*& painting;
    ~PaintEnd() { painting = nullptr; }
  } paintEnd{painting_};
  // The font and brush are set before the tabs are drawn, so the default DrawTab fills each tab in
  // the control's colour.
  canvas.Font().Assign(*Font());
  canvas.Brush().SetColor(Color());
  for (int tab = 0; tab < TabCount(); ++tab)
    DrawTab(tab, TabRect(tab), tab == TabIndex());
}

void TCustomTabControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab)
    OnDrawTab(this, tabIndex, rect, active);
  else
    Canvas().FillRect(rect);
}

bool TCustomTabControl::CanChange() {
  // Starts as true, so the change goes ahead unless an OnChanging handler clears the flag.
  bool allowChange = true;
  OnChanging(this, allowChange);
  return allowChange;
}

void TCustomTabControl::Change() {
  OnChange(this);
}

void TCustomTabControl::SelectTabByUser(int tabIndex) {
  // Out-of-range and already-selected tabs are rejected before OnChanging is asked, so the handler
  // only sees real changes.
  if (tabIndex < 0 || tabIndex >= TabCount() || tabIndex == TabIndex() || !CanChange()) return;
  SetTabIndex(tabIndex);
  Change();
}

// Only a left press on a tab selects it; the base handler then runs for every button and every
// point.
void TCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const int tab = IndexOfTabAt(x, y);
  if (button == TMouseButton::mbLeft && tab >= 0) {
    // The tab strip takes the focus on the press, before the selection changes.
    if (const TCustomForm* form = ParentForm(); form != nullptr && form->Visible() && CanFocus())
      SetFocus();
    SelectTabByUser(tab);
  }
  TWinControl::MouseDown(button, shift, x, y);
}

// Claims the four arrow keys so that they reach DefaultKeyDown.
bool TCustomTabControl::WantsKey(std::uint16_t key, TShiftState shift) const {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
         TWinControl::WantsKey(key, shift);
}

// No wrap: Left on tab 0 asks for -1, and SelectTabByUser rejects that. With nothing selected,
// Right asks for tab 0.
void TCustomTabControl::DefaultKeyDown(std::uint16_t key, TShiftState shift) {
  if (key == VK_LEFT || key == VK_UP)
    SelectTabByUser(TabIndex() - 1);
  else if (key == VK_RIGHT || key == VK_DOWN)
    SelectTabByUser(TabIndex() + 1);
  else
    TWinControl::DefaultKeyDown(key, shift);
}

// ---- TTabSheet -------------------------------------------------------------

const ClassInfo& TTabSheet::StaticClassInfo() {
  // The Visible default of 0 agrees with InitVisible(false) in the constructor.
  static const ClassInfo info =
      ClassBuilder<TTabSheet>("TTabSheet", &TWinControl::StaticClassInfo())
          .creatable()
          .inherited("Visible")
          .defaultValue(0)  // hidden until its page control shows it
          .enumeration("Align", &TTabSheet::Align, &TTabSheet::SetAlign, AlignNames())
          .defaultValue(static_cast<int>(TAlign::alClient))
          .object<TPageControl>("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl)
          .property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex)
          .property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible)
          .defaultValue(1)
          .property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex)
          .defaultValue(0)
          .property("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted)
          .defaultValue(0)
          .event("OnShow", &TTabSheet::OnShow)
          .event("OnHide", &TTabSheet::OnHide)
          .build();
  return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  InitVisible(false);  // until its page control shows it
  SetAlign(TAlign::alClient);
}

// Detaching through SetParent removes the sheet from its page control's pages_, and another page
// becomes active if this one was.
TTabSheet::~TTabSheet() {
  SetParent(nullptr);
}

void TTabSheet::SetParent(TWinControl* parent) {
  // Setting the same parent again returns here, so the sheet is not removed and appended to the
  // end.
  if (parent == Parent()) return;
  // The page leaves its page control while still its child, so the focus can move out.
  if (TPageControl* old = pageControl_) {
    old->RemovePage(this);
    pageControl_ = nullptr;
  }
  TWinControl::SetParent(parent);
  // A page control as the new parent appends the sheet as its last page. Any other parent, or
  // none, leaves pageControl_ null.
  if (auto* pageControl = dynamic_cast<TPageControl*>(parent)) {
    pageControl_ = pageControl;
    pageControl->InsertPage(this);
  }
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
  SetParent(pageControl);
}

void TTabSheet::SetParentComponent(TComponent* parent) {
  // Parents that are not windowed controls are ignored.
  if (auto* windowed = dynamic_cast<TWinControl*>(parent)) SetParent(windowed);
}

// A sheet with a page control is always in that control's pages_, because InsertPage and
// RemovePage run next to every change of pageControl_.
int TTabSheet::PageIndex() const {
  if (pageControl_ == nullptr) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
  if (pageControl_ != nullptr) pageControl_->MovePage(this, index);
}

// Counts the visible tabs before this sheet. Example: with A visible, B hidden and C visible, C
// gets 1 and B gets -1.
int TTabSheet::TabIndex() const {
  if (pageControl_ == nullptr || !tabVisible_) return -1;
  int tab = 0;
  for (const TTabSheet* page : pageControl_->pages_) {
    if (page == this) return tab;
    if (page->tabVisible_) ++tab;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool value) {
  if (value == tabVisible_) return;
  // Read before the flag changes, because a hidden tab's TabIndex is -1 and the page control needs
  // the old position to choose a neighbouring tab.
  const int oldTabIndex = TabIndex();
  tabVisible_ = value;
  if (pageControl_ != nullptr) pageControl_->TabVisibilityChanged(this, oldTabIndex);
}

void TTabSheet::TextChanged() {
  // A caption change can widen every tab, so all captions and rectangles are sent again.
  if (pageControl_ != nullptr) pageControl_->ForwardTabs();
}

void TTabSheet::VisibleChanged() {
  TWinControl::VisibleChanged();
  // OnShow and OnHide fire only while the parent is showing; a change without a parent, or under a
  // hidden parent, fires neither.
  if (Parent() == nullptr || !Parent()->Showing()) return;
  if (Visible())
    OnShow(this);
  else
    OnHide(this);
}

// ---- TPageControl ----------------------------------------------------------

const ClassInfo& TPageControl::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TPageControl>("TPageControl", &TCustomTabControl::StaticClassInfo())
          .creatable()
          .object<TTabSheet>("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
          .build();
  return info;
}

// Sized here, not in the tab strip's constructor: the layout asks for the tabs.
TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {
  // Default size of a new page control.
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // The pages stay alive (their owner frees them) but are no longer pages.
  for (TTabSheet* page : pages_)
    page->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount())
    throw EListError("Page index out of bounds (" + std::to_string(index) + ")");
  return pages_[static_cast<std::size_t>(index)];
}

// A page of another control is ignored, as is the page already active.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page == activePage_ || (page != nullptr && page->pageControl_ != this)) return;
  TTabSheet* old = activePage_;
  TCustomForm* form = ParentForm();
  // When the focus is inside the old page, it is first moved onto the page itself. If an OnExit
  // keeps it inside, the switch is abandoned and the old page stays.
  if (form != nullptr && old != nullptr && old->ContainsControl(form->ActiveControl())) {
    form->SetActiveControl(old);
    if (form->ActiveControl() != old) return;
  }
  if (page != nullptr) {
    // The new page is shown before the focus moves, so CanFocus sees it visible. The old page is
    // hidden only after the focus has left it.
    page->SetVisible(true);
    if (form != nullptr && old != nullptr && form->ActiveControl() == old)
      form->SetActiveControl(page->CanFocus() ? static_cast<TWinControl*>(page) : this);
  }
  if (old != nullptr) old->SetVisible(false);
  activePage_ = page;
  ForwardTabIndex();
  // Focus that landed on the page goes on to the first control inside it.
  if (form != nullptr && page != nullptr && form->ActiveControl() == page) SelectFirst(page);
}

// Focuses the first control of the page's tab order, preferring tab stops.
void TPageControl::SelectFirst(TTabSheet* page) {
  TCustomForm* form = ParentForm();
  const std::vector<TWinControl*> order = page->TabOrderList();
  // Two passes: the first accepts only focusable tab stops, the second any focusable control. When
  // neither finds one, the focus stays on the page.
  for (const bool needTabStop : {true, false})
    for (TWinControl* control : order)
      if (control->CanFocus() && (!needTabStop || control->TabStop()))
        return form->SetActiveControl(control);
}

int TPageControl::ActivePageIndex() const {
  return activePage_ != nullptr ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
  // An index outside the pages deactivates the current page and does not raise, unlike Pages(); -1
  // hides the active page.
  SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

// Counts down over visible pages only. Example: for tab 1 with A visible, B hidden and C visible,
// A takes the count to 0, B is skipped without a decrement, and C matches.
TTabSheet* TPageControl::PageForTab(int tabIndex) const {
  if (tabIndex < 0) return nullptr;
  for (TTabSheet* page : pages_)
    if (page->tabVisible_ && tabIndex-- == 0) return page;
  return nullptr;
}

// When current is not among the pages (null included), the start is set so the first step lands on
// the first page going forward or the last page going back. Example: for 4 pages, forward from 3
// gives (3+1)%4 = 0 and back from 0 gives (0+3)%4 = 3.
TTabSheet* TPageControl::FindNextPage(const TTabSheet* current, bool goForward,
                                      bool checkTabVisible) const {
  const int count = PageCount();
  if (count == 0) return nullptr;
  const auto found = std::find(pages_.begin(), pages_.end(), current);
  int start = static_cast<int>(found - pages_.begin());
  if (found == pages_.end()) start = goForward ? count - 1 : 0;
  int index = start;
  do {
    // Stepping back adds count - 1 rather than subtracting 1, so the modulo never goes negative.
    index = (index + (goForward ? 1 : count - 1)) % count;
    TTabSheet* page = pages_[static_cast<std::size_t>(index)];
    // The loop ends back at start, so current itself is returned when it is the only page that
    // qualifies; RemovePage relies on this.
    if (!checkTabVisible || page->tabVisible_) return page;
  } while (index != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* page = FindNextPage(activePage_, goForward, checkTabVisible);
  // OnChanging is asked only for a real move, and OnChange follows only when it allows the change.
  if (page == nullptr || page == activePage_ || !CanChange()) return;
  SetActivePage(page);
  Change();
}

int TPageControl::TabCount() const {
  return static_cast<int>(std::count_if(pages_.begin(), pages_.end(),
                                        [](const TTabSheet* p) { return p->tabVisible_; }));
}

std::string TPageControl::TabCaption(int tabIndex) const {
  const TTabSheet* page = PageForTab(tabIndex);
  return page != nullptr ? page->Caption() : std::string();
}

int TPageControl::TabIndex() const {
  return activePage_ != nullptr ? activePage_->TabIndex() : -1;
}

void TPageControl::SetTabIndex(int tabIndex) {
  // During loading the index is kept, because the pages may not be inserted yet; Loaded replays
  // it. An unknown tab is ignored rather than clearing the active page.
  if (IsLoading()) loadedTabIndex_ = tabIndex;
  if (TTabSheet* page = PageForTab(tabIndex)) SetActivePage(page);
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  if (loadedTabIndex_ >= 0) SetTabIndex(loadedTabIndex_);
  // Reset after the replay so that a later Loaded does not select the tab again.
  loadedTabIndex_ = -1;
}

bool TPageControl::DialogKey(std::uint16_t key, TShiftState shift) {
  const TCustomForm* form = ParentForm();
  // Alt must not be held, and the focus must be inside this control. The key counts as handled
  // even when no page changes.
  if (key == VK_TAB && (shift & ssCtrl) != 0 && (shift & ssAlt) == 0 && form != nullptr &&
      ContainsControl(form->ActiveControl())) {
    SelectNextPage((shift & ssShift) == 0);
    return true;
  }
  return TCustomTabControl::DialogKey(key, shift);
}

void TPageControl::InsertPage(TTabSheet* page) {
  // The new page goes last; the layout is redone because the tab count may have changed.
  pages_.push_back(page);
  AlignControls();
  // The first tab of an empty strip is selected.
  if (activePage_ == nullptr && page->tabVisible_ && TabCount() == 1) SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
  if (page == activePage_) {
    // The next visible tab forward, wrapping around, takes over. The page itself, or null, means
    // no other tab is visible, so nothing becomes active. This runs before the erase so
    // FindNextPage can still locate the page.
    TTabSheet* next = FindNextPage(page, true, true);
    SetActivePage(next != page ? next : nullptr);
  }
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  // SetActivePage refuses when the focus cannot leave the old page; the page is then hidden and
  // dropped anyway.
  if (activePage_ == page) {
    // The focus could not leave it: it goes with the page all the same.
    page->SetVisible(false);
    activePage_ = nullptr;
  }
  AlignControls();
}

// The index is clamped after the erase, so it ranges over the remaining pages plus the end.
// Example: moving one of 3 pages to index 10 clamps it to 2, the last place. Only positions
// change, so the tabs are forwarded again without a new layout.
void TPageControl::MovePage(TTabSheet* page, int index) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  pages_.erase(found);
  index = std::clamp(index, 0, PageCount());
  pages_.insert(pages_.begin() + index, page);
  ForwardTabs();
  ForwardTabIndex();
}

void TPageControl::TabVisibilityChanged(TTabSheet* page, int oldTabIndex) {
  // Hiding the active page's tab activates a neighbour. Showing a tab selects it only when it is
  // now the only visible tab and no page is active.
  AlignControls();
  if (page == activePage_ && !page->tabVisible_)
    ActivateTabNear(oldTabIndex);
  else if (activePage_ == nullptr && page->tabVisible_ && TabCount() == 1)
    SetActivePage(page);
}

// Example: tabs A B C with B active; hiding B (old index 1) activates C, now at index 1. Hiding C
// (old index 2) picks min(2, 1) = 1. With no tabs left, min(x, -1) = -1 gives null, so no page is
// active.
void TPageControl::ActivateTabNear(int tabIndex) {
  TTabSheet* page = PageForTab(std::min(tabIndex, TabCount() - 1));
  SetActivePage(page);
}

}  // namespace ox
