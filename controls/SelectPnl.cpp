/*
 * Implements a group box that takes either a begin-to-end range, through two masked edits, or a
 * list of chosen rows, through a report list view, and in sp_UserChoice style lets a check box
 * choose between the two. The constructor builds every child once; afterwards the style, the
 * switch and IsRangeMode only decide which of the two pages shows, and Relayout places the
 * children for the style. Child click and mouse events are forwarded to the panel's own events,
 * with the edits and the list as their own senders. Rows added through AddItem keep equal sub-item
 * counts and, under a duplicate check, unique captions, helped by facts_ (sub-item maximum,
 * longest texts) and cleanUnder_. On leaving the panel the two range texts are trimmed and put in
 * order according to the value type.
 */
#include "controls/SelectPnl.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Variant.h"
#include "ui/Canvas.h"
#include "ui/Forms.h"
#include "ui/SortType.h"

namespace ox {

namespace {

// Side of the square open-window, delete and clear buttons in pixels; the horizontal layout
// reserves room for two of them.
constexpr int kButtonSize = 23;
// Height given to both range edits; the layouts read it back through Height().
constexpr int kEditHeight = 24;

// The hints of the children by position, and the children in that order.
constexpr std::array<const char*, 9> kDefaultHints = {
    "用户自定输入方式",  "区间选择-起始信息",     "区间选择-起始信息开窗",
    "区间选择-截止信息", "区间选择-截止信息开窗", "多选-己选择的信息",
    "多选-信息开窗",     "多选-删除一笔信息",     "多选-删除己选信息"};

// True when the final text reads as a smaller whole number than the begin text, e.g. begin "20"
// and final "7".
bool NumberLess(const std::string& final, const std::string& begin) {
  const auto read = [](const std::string& text) {
    std::int64_t value = 0;
    // A text that is no integer, or lies outside the 32-bit range, counts as 0: final "3000000000"
    // against begin "5" compares 0 < 5.
    if (!TryStrToInt64(text, value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
      return std::int64_t{0};
    return value;
  };
  return read(final) < read(begin);
}

// Both texts must read as numbers; a text that does not is left as typed.
bool FloatLess(const std::string& final, const std::string& begin) {
  // E.g. begin "2.5" and final "1.25" read as 1.25 < 2.5 and give true.
  double f = 0, b = 0;
  return TryStrToFloat(final, f) && TryStrToFloat(begin, b) && f < b;
}

// True when a is a later date than b; a real a is also later than a missing b, so a readable begin
// against an unreadable final gives true.
bool DateLater(const std::optional<TDateTime>& a, const std::optional<TDateTime>& b) {
  // No date counts as earlier than every real date.
  if (!a) return false;
  return !b || *a > *b;
}

// Counts the separators of a typed date, by characters (a trail byte is never one).
int CountSeparators(std::string_view text, std::string_view sign) {
  // An empty separator would match at every position without advancing, so it counts nothing and
  // ReadPanelDate then rejects the text.
  if (sign.empty()) return 0;
  int count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, sign.size()) == sign) {
      ++count;
      pos += sign.size();
    } else {
      pos += NarrowCharLength(text, pos);
    }
  }
  // E.g. "2023/05/01" with "/" counts 2, and "2023/05" counts 1.
  return count;
}

// Completes a year-month to a whole date with day 01, where the type puts the day.
std::string WithFirstDay(std::string_view text, std::string_view sign, TDateType type) {
  // With "/": dt_MMDDYYYY turns "05/2023" into "05/01/2023", dt_DDMMYYYY turns "05/2023" into
  // "01/05/2023", and any other type turns "2023/05" into "2023/05/01".
  const std::string day = "01";
  switch (type) {
    case TDateType::dt_MMDDYYYY:
      // The min keeps the substr start within the text for a text shorter than two characters.
      return std::string(text.substr(0, 2)) + std::string(sign) + day +
             std::string(text.substr(std::min<std::size_t>(2, text.size())));
    case TDateType::dt_DDMMYYYY:
      return day + std::string(sign) + std::string(text);
    default:
      return std::string(text) + std::string(sign) + day;
  }
}

// Splits at every occurrence of a non-empty sign, stepping by whole characters as CountSeparators
// does, so n separators give n + 1 fields; empty fields are kept, e.g. "2023//01" gives "2023", ""
// and "01".
std::vector<std::string> SplitAt(std::string_view text, std::string_view sign) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, sign.size()) == sign) {
      fields.emplace_back(text.substr(start, pos - start));
      pos += sign.size();
      start = pos;
    } else {
      pos += NarrowCharLength(text, pos);
    }
  }
  // The text after the last separator, or the whole text when none occurs, is the last field.
  fields.emplace_back(text.substr(start));
  return fields;
}

// Reads one date field as an int, or nothing for an empty, non-numeric or out-of-range field.
std::optional<int> FieldValue(std::string_view field) {
  std::int64_t value = 0;
  const std::string_view trimmed = TrimText(field);
  // Only decimal digits with an optional sign: "$1F" is no date field.
  if (trimmed.empty() || trimmed.find_first_not_of("+-0123456789") != std::string_view::npos ||
      !TryStrToInt64(trimmed, value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

// Names of the enumeration values, handed to the enumeration properties registered in
// TSelectPanel::StaticClassInfo.
const std::vector<std::string>& SelectStyleNames() {
  static const std::vector<std::string> names = {"sp_Range", "sp_Discrete", "sp_UserChoice"};
  return names;
}

const std::vector<std::string>& ValueTypeNames() {
  static const std::vector<std::string> names = {"vt_String", "vt_Number", "vt_Date",
                                                 "vt_Time",   "vt_Float",  "vt_OtherMask"};
  return names;
}

const std::vector<std::string>& DateTypeNames() {
  static const std::vector<std::string> names = {"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY",
                                                 "dt_DDMMYYYY", "dt_YYMMDD",   "dt_YYYMMDD"};
  return names;
}

const std::vector<std::string>& CheckDuplicateNames() {
  static const std::vector<std::string> names = {"cd_None", "cd_CheckCase", "cd_CaseInsensitive"};
  return names;
}

// Reads a typed date in the layout of type; gives nothing for an empty text, the mask's blank
// rendering, dt_NoneCare, a wrong separator count, a non-numeric field or an impossible date.
std::optional<TDateTime> ReadPanelDate(std::string_view text, std::string_view sign, TDateType type,
                                       std::string_view blankMaskText) {
  // Text and blank mask text are both compared trimmed, so a mask's padding does not make an
  // untouched edit look filled.
  text = TrimText(text);
  if (text.empty() || text == TrimText(blankMaskText) || type == TDateType::dt_NoneCare)
    return std::nullopt;
  std::string whole;
  // One separator means a year and month, completed to day 01; two mean a whole date; any other
  // count is no date.
  switch (CountSeparators(text, sign)) {
    case 1:
      whole = WithFirstDay(text, sign, type);
      break;
    case 2:
      whole = text;
      break;
    default:
      return std::nullopt;
  }
  // sign is non-empty here, since CountSeparators returns 0 for an empty one, and one or two
  // separators give exactly three fields.
  const std::vector<std::string> fields = SplitAt(whole, sign);
  std::array<int, 3> v{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<int> value = i < fields.size() ? FieldValue(fields[i]) : std::nullopt;
    if (!value) return std::nullopt;
    v[i] = *value;
  }
  // Fields are read as year, month and day unless the type reorders them: dt_MMDDYYYY "05/01/2023"
  // gives month 5, day 1 and year 2023.
  int year = v[0], month = v[1], day = v[2];
  if (type == TDateType::dt_MMDDYYYY) {
    year = v[2], month = v[0], day = v[1];
  } else if (type == TDateType::dt_DDMMYYYY) {
    year = v[2], month = v[1], day = v[0];
  } else if (type == TDateType::dt_YYMMDD || type == TDateType::dt_YYYMMDD) {
    // Both short-year types add 1911 to the first field, so "112/05/01" gives the year 2023.
    year += 1911;
  }
  TDateTime date = 0;
  // TryEncodeDate rejects impossible values such as month 13 or 31 April, which then read as no
  // date.
  if (!TryEncodeDate(year, month, day, date)) return std::nullopt;
  return date;
}

// ---- the children's classes ---------------------------------------------------

const ClassInfo& TZelCheckBox::StaticClassInfo() {
  // The three child classes register only their names and bases, without creatable() or
  // properties.
  static const ClassInfo info =
      ClassBuilder<TZelCheckBox>("TZelCheckBox", &TBitCheckBox::StaticClassInfo()).build();
  return info;
}

const ClassInfo& TZelMaskEdit::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TZelMaskEdit>("TZelMaskEdit", &TMaskEdit::StaticClassInfo()).build();
  return info;
}

void TZelMaskEdit::Change() {
  // While suppressed_ is set, text rewrites do not reach TMaskEdit::Change, so SetEditMask can
  // rework the text without raising the change event.
  if (!suppressed_) TMaskEdit::Change();
}

const ClassInfo& TZelListView::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TZelListView>("TZelListView", &TListView::StaticClassInfo()).build();
  return info;
}

void TZelListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A left click first takes the focus when the list can take it and is showing; if the list still
  // has no focus, the click goes no further, so an unfocused list never changes its selection by
  // mouse.
  if (button == TMouseButton::mbLeft && !Focused() && CanFocus() && Showing()) SetFocus();
  if (button == TMouseButton::mbLeft && !Focused()) return;
  TListView::MouseDown(button, shift, x, y);
}

// ---- the panel --------------------------------------------------------------------

const ClassInfo& TSelectPanel::StaticClassInfo() {
  using P = TSelectPanel;
  // Published properties with their defaults, and the panel's events; each property goes through
  // the getter and setter named beside it.
  static const ClassInfo info =
      ClassBuilder<P>("TSelectPanel", &TCustomGroupBox::StaticClassInfo())
          .creatable()
          .property("AutoChangeDateSite", &P::AutoChangeDateSite, &P::SetAutoChangeDateSite)
          .defaultValue(1)
          .object<TStrings>("BeginWords", &P::BeginWords, &P::SetBeginWords)
          .property("ColumnsAutoSize", &P::ColumnsAutoSize, &P::SetColumnsAutoSize)
          .defaultValue(1)
          .property("CanOpenWin", &P::CanOpenWin, &P::SetCanOpenWin)
          .defaultValue(1)
          .enumeration("CheckDuplicate", &P::CheckDuplicate, &P::SetCheckDuplicate,
                       CheckDuplicateNames())
          .defaultValue(0)
          .object<TStrings>("ChildHints", &P::ChildHints, &P::SetChildHints)
          .object<TStrings>("ColumnCaptions", &P::ColumnCaptions, &P::SetColumnCaptions)
          .object<TListColumns>("Columns", &P::Columns, &P::SetColumns)
          .enumeration("DateType", &P::DateType, &P::SetDateType, DateTypeNames())
          .defaultValue(0)
          .property("DateSign", &P::DateSign, &P::SetDateSign)
          .property("Discard", &P::Discard, &P::SetDiscard)
          .property("EditMask", &P::EditMask, &P::SetEditMask)
          .object<TStrings>("FinalWords", &P::FinalWords, &P::SetFinalWords)
          .property("GlyphIndex", &P::GlyphIndex, &P::SetGlyphIndex)
          .defaultValue(8)
          .property("HintWord", &P::HintWord, &P::SetHintWord)
          .property("HideSelection", &P::HideSelection, &P::SetHideSelection)
          .defaultValue(0)
          .object<TListItems>("Items", &P::Items, &P::SetItems)
          .property("OtherHeight", &P::OtherHeight, &P::SetOtherHeight)
          .defaultValue(105)
          .property("OtherWidth", &P::OtherWidth, &P::SetOtherWidth)
          .defaultValue(200)
          .property("ShowColumnHeader", &P::ShowColumnHeader, &P::SetShowColumnHeader)
          .defaultValue(0)
          .property("SortListBox", &P::SortListBox, &P::SetSortListBox)
          .defaultValue(0)
          .enumeration("Style", &P::Style, &P::SetStyle, SelectStyleNames())
          .defaultValue(0)
          .property("UseDiscard", &P::UseDiscard, &P::SetUseDiscard)
          .defaultValue(0)
          .property("UserChoice", &P::UserChoice, &P::SetUserChoice)
          .defaultValue(1)
          .property("UseVertical", &P::UseVertical, &P::SetUseVertical)
          .defaultValue(0)
          .enumeration("ValueType", &P::ValueType, &P::SetValueType, ValueTypeNames())
          .defaultValue(0)
          .event("OnOpenWinClick", &P::OnOpenWinClick)
          .event("OnClearClick", &P::OnClearClick)
          .event("OnDeleteClick", &P::OnDeleteClick)
          .event("OnTypeClick", &P::OnTypeClick)
          .event("OnStyleChanging", &P::OnStyleChanging)
          .event("OnStyleChange", &P::OnStyleChange)
          .event("OnItemSelect", &P::OnItemSelect)
          .event("OnItemChange", &P::OnItemChange)
          .event("OnItemChanging", &P::OnItemChanging)
          .build();
  return info;
}

TSelectPanel::TSelectPanel(TComponent* owner)
    : TCustomGroupBox(owner),
      beginWords_(std::make_unique<TStringList>()),
      finalWords_(std::make_unique<TStringList>()),
      childHints_(std::make_unique<TStringList>()),
      columnCaptions_(std::make_unique<TStringList>()) {
  // Sets the starting size before any child exists; any BoundsChanged this causes reaches
  // Relayout, which returns at once while built_ is false.
  SetBounds(Left(), Top(), 353, 45);
  // Children come first, because the word lists' captions and the hints below need the labels,
  // edits and buttons.
  CreateChildren();
  // Each word list gets two entries: entry 0 for the horizontal layout, entry 1 for the vertical
  // and sp_UserChoice ones.
  beginWords_->Add(Gb("起"));
  beginWords_->Add(Gb("起"));
  finalWords_->Add(Gb("止"));
  finalWords_->Add(Gb("止"));
  for (const char* hint : kDefaultHints)
    childHints_->Add(Gb(hint));
  // The handlers are attached after the first entries, so filling the lists raises no WordsChanged
  // before the panel is built.
  beginWords_->OnChange = MakeMethod<&TSelectPanel::BeginWordsChanged>(this);
  finalWords_->OnChange = MakeMethod<&TSelectPanel::FinalWordsChanged>(this);
  childHints_->OnChange = MakeMethod<&TSelectPanel::ApplyChildHints>(this);
  columnCaptions_->OnChange = MakeMethod<&TSelectPanel::ColumnCaptionsChanged>(this);
  SetHintWord(Gb("区间选择"));
  ApplyChildHints(nullptr);
  // From here on Relayout does its work; the captions and visibility are set once by hand before
  // the first layout.
  built_ = true;
  CaptionFromWords(*lbBegin_, *beginWords_, 0);
  CaptionFromWords(*lbFinal_, *finalWords_, 0);
  ApplyVisibility();
  Relayout();
}

TSelectPanel::~TSelectPanel() = default;

template <typename T>
T* TSelectPanel::MakeChild(TWinControl* parent, const char* name) {
  // Each child is owned by the panel, whatever page it sits on, and gets the panel's event hooks.
  auto* child = new T(this);
  child->SetName(name);
  child->SetParent(parent);
  HookChildEvents(child);
  return child;
}

void TSelectPanel::CreateChildren() {
  switch_ = MakeChild<TZelCheckBox>(this);
  switch_->SetBounds(16, 17, switch_->Width(), switch_->Height());
  // The switch starts in the state userChoice_ holds.
  switch_->SetChecked(userChoice_);

  // Both pages later get the same bounds; ApplyVisibility shows one at a time.
  rangePage_ = MakeChild<TPanel>(this);
  lbBegin_ = MakeChild<TLabel>(rangePage_);
  edBegin_ = MakeChild<TZelMaskEdit>(rangePage_, "edBegin");
  btnBegin_ = MakeChild<TF2Button>(rangePage_);
  lbFinal_ = MakeChild<TLabel>(rangePage_);
  edFinal_ = MakeChild<TZelMaskEdit>(rangePage_, "edFinal");
  btnFinal_ = MakeChild<TF2Button>(rangePage_);

  listPage_ = MakeChild<TPanel>(this);
  btnList_ = MakeChild<TF2Button>(listPage_);
  btnDelete_ = MakeChild<TGSpeedButton>(listPage_);
  btnClear_ = MakeChild<TGSpeedButton>(listPage_);
  listBox_ = MakeChild<TZelListView>(listPage_, "ListBox");

  for (TPanel* page : {rangePage_, listPage_}) {
    page->SetBevelInner(TBevelCut::bvNone);
    page->SetBevelOuter(TBevelCut::bvNone);
    page->SetCaption(" ");
  }
  for (TZelMaskEdit* edit : {edBegin_, edFinal_})
    edit->SetHeight(kEditHeight);
  for (TF2Button* button : {btnBegin_, btnFinal_, btnList_}) {
    button->SetBounds(0, 0, kButtonSize, kButtonSize);
    button->SetNumGlyphs(1);
  }
  btnList_->SetAutoAlign(false);
  btnDelete_->SetFlat(true);
  btnDelete_->SetBounds(0, 0, kButtonSize, kButtonSize);
  // SetNumGlyphs after SetGlyphIndex overrides the count LoadGlyph derived from the bitmap's
  // shape.
  btnDelete_->SetGlyphIndex(47);
  btnDelete_->SetNumGlyphs(1);
  btnClear_->SetFlat(true);
  btnClear_->SetBounds(0, 0, kButtonSize, kButtonSize);
  btnClear_->SetGlyphIndex(4);
  btnClear_->SetNumGlyphs(2);

  // A read-only, multi-select report list without headers, unsorted until SortListBox or a
  // duplicate check turns sorting on.
  listBox_->SetViewStyle(TViewStyle::vsReport);
  listBox_->SetMultiSelect(true);
  listBox_->SetRowSelect(true);
  listBox_->SetReadOnly(true);
  listBox_->SetShowColumnHeaders(false);
  listBox_->SetSortType(TSortType::stNone);
  listBox_->SetHideSelection(false);
  // The list's own events go through these handlers to the panel's item events and to its sorting.
  listBox_->OnSelectItem = MakeMethod<&TSelectPanel::ListSelectItem>(this);
  listBox_->OnChange = MakeMethod<&TSelectPanel::ListChange>(this);
  listBox_->OnChanging = MakeMethod<&TSelectPanel::ListChanging>(this);
  listBox_->OnColumnClick = MakeMethod<&TSelectPanel::ListColumnClick>(this);
  listBox_->OnCompare = MakeMethod<&TSelectPanel::ListCompare>(this);
}

void TSelectPanel::HookChildEvents(TControl* child) {
  // The click, double-click and mouse events of every child reach the panel's handlers, which
  // forward them to the panel's own events.
  child->OnClick = MakeMethod<&TSelectPanel::ChildClick>(this);
  child->OnDblClick = MakeMethod<&TSelectPanel::ChildDblClick>(this);
  child->OnMouseDown = MakeMethod<&TSelectPanel::ChildMouseDown>(this);
  child->OnMouseUp = MakeMethod<&TSelectPanel::ChildMouseUp>(this);
  child->OnMouseMove = MakeMethod<&TSelectPanel::ChildMouseMove>(this);
  // Keys of the two edits and the list are the panel's.
  if (auto* edit = dynamic_cast<TZelMaskEdit*>(child);
      edit != nullptr || dynamic_cast<TZelListView*>(child)) {
    // The static_cast relies on both classes deriving from TWinControl, as OpenWinClick's casts
    // also do.
    auto* control = static_cast<TWinControl*>(child);
    control->OnKeyDown = MakeMethod<&TSelectPanel::ChildKeyDown>(this);
    control->OnKeyUp = MakeMethod<&TSelectPanel::ChildKeyUp>(this);
    control->OnKeyPress = MakeMethod<&TSelectPanel::ChildKeyPress>(this);
  }
}

void TSelectPanel::ApplyChildHints(TObject*) {
  // Hint k of childHints_ goes to the k-th child here, in the order of kDefaultHints.
  const std::array<TControl*, 9> children = {switch_,  edBegin_, btnBegin_,  edFinal_, btnFinal_,
                                             listBox_, btnList_, btnDelete_, btnClear_};
  // Fewer than nine hints leave the remaining children's hints as they are; entries past the ninth
  // are ignored.
  const int count = std::min<int>(childHints_->Count(), static_cast<int>(children.size()));
  for (int k = 0; k < count; ++k)
    children[static_cast<std::size_t>(k)]->SetHint(childHints_->Strings(k));
}

// ---- properties -------------------------------------------------------------------

void TSelectPanel::SetBeginWords(TStrings* words) {
  // A null list leaves the words unchanged; Assign copies the entries, and the list's OnChange
  // then reaches BeginWordsChanged.
  if (words != nullptr) beginWords_->Assign(*words);
}

void TSelectPanel::SetFinalWords(TStrings* words) {
  if (words != nullptr) finalWords_->Assign(*words);
}

void TSelectPanel::BeginWordsChanged(TObject*) {
  WordsChanged(*beginWords_, *lbBegin_);
}

void TSelectPanel::FinalWordsChanged(TObject*) {
  WordsChanged(*finalWords_, *lbFinal_);
}

// The list keeps at most the two entries the layouts use; its label takes entry 1 in
// sp_UserChoice, entry 0 otherwise, before the layout picks its own.
void TSelectPanel::WordsChanged(TStringList& words, TLabel& label) {
  // E.g. three entries assigned: the delete leaves two, the nested call relabels and lays out, and
  // this outer call only returns.
  if (words.Count() > 2) {
    words.Delete(2);  // changes the list again, which comes back here
    return;
  }
  CaptionFromWords(label, words, style_ == TSelectStyle::sp_UserChoice ? 1 : 0);
  Relayout();
}

void TSelectPanel::CaptionFromWords(TLabel& label, const TStrings& words, int entry) {
  // An empty list leaves the caption; an entry past the end falls back to the last, so entry 1 of
  // a one-entry list shows entry 0.
  if (words.Count() == 0) return;
  label.SetCaption(words.Strings(std::min(entry, words.Count() - 1)));
}

void TSelectPanel::SetCanOpenWin(bool value) {
  canOpenWin_ = value;
  // The three open-window buttons show or hide together; the next layout gives the range edits the
  // room they leave.
  for (TF2Button* button : {btnBegin_, btnFinal_, btnList_})
    button->SetVisible(value);
  Relayout();
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate value) {
  checkDuplicate_ = value;
  if (value == TCheckDuplicate::cd_None) return;
  // Any duplicate check turns sorting on, so equal captions become neighbours, which
  // RemoveDuplicates relies on.
  SetSortListBox(true);
  // In list mode the rows are pruned now with a full scan (no added row); otherwise the next
  // AddItem scans them all, since cleanUnder_ does not yet match the new check.
  if (!IsRangeMode()) RemoveDuplicates(nullptr);
}

void TSelectPanel::SetChildHints(TStrings* hints) {
  if (hints != nullptr) childHints_->Assign(*hints);
}

TStrings* TSelectPanel::ColumnCaptions() const {
  // The getter rebuilds the scratch list from the current columns on every read;
  // refreshingCaptions_ keeps the resulting OnChange from rebuilding the columns in turn.
  refreshingCaptions_ = true;
  columnCaptions_->BeginUpdate();
  columnCaptions_->Clear();
  for (int i = 0; i < Columns()->Count(); ++i)
    columnCaptions_->Add(Columns()->Items(i)->Caption());
  columnCaptions_->EndUpdate();
  refreshingCaptions_ = false;
  return columnCaptions_.get();
}

void TSelectPanel::SetColumnCaptions(TStrings* captions) {
  // Writing back the very list the getter returned does nothing.
  if (captions != nullptr && captions != columnCaptions_.get()) columnCaptions_->Assign(*captions);
}

// The scratch list changed through the property (a form resource or code writing into
// it): the columns follow it, one per entry, each as wide as its texts and caption.
void TSelectPanel::ColumnCaptionsChanged(TObject*) {
  // Ignores the change raised while the getter refills the list.
  if (refreshingCaptions_) return;
  TListColumns* columns = Columns();
  // The previous columns are all dropped; one new column per entry follows, captions in order.
  columns->Clear();
  for (int i = 0; i < columnCaptions_->Count(); ++i) {
    TListColumn* column = columns->Add();
    column->SetCaption(columnCaptions_->Strings(i));
    column->SetWidth(-2);
  }
}

void TSelectPanel::SetColumns(TListColumns* columns) {
  if (columns != nullptr) Columns()->Assign(*columns);
}

void TSelectPanel::SetEditMask(const std::string& mask) {
  // The begin edit's Change is suppressed while its text is rewritten below.
  edBegin_->SetSuppressed(true);
  const std::string previous = edBegin_->Text();
  // With the text emptied first, the text after SetEditMask is the mask's blank rendering, kept in
  // blankMaskText_ to tell an untouched edit from a filled one.
  edBegin_->SetText("");
  edBegin_->SetEditMask(mask);
  edFinal_->SetEditMask(mask);
  blankMaskText_ = edBegin_->Text();
  // The begin text comes back as it was before the mask changed.
  edBegin_->SetText(previous);
  edBegin_->SetSuppressed(false);
  editMask_ = mask;
}

void TSelectPanel::SetGlyphIndex(int value) {
  bool loaded = true;
  for (TF2Button* button : {btnBegin_, btnFinal_, btnList_})
    loaded = button->ChangeGlyphIndexQuietly(value) && loaded;
  if (!loaded) {
    TGSpeedButton::ReportGlyphError();  // once for the three buttons
    // After a failure all three buttons go back to index 0, which releases the glyph, and
    // glyphIndex_ keeps its previous value.
    for (TF2Button* button : {btnBegin_, btnFinal_, btnList_})
      button->SetGlyphIndex(0);
    return;
  }
  glyphIndex_ = value;
}

void TSelectPanel::SetHintWord(const std::string& value) {
  // The switch is resized to the new caption at once, before any layout.
  switch_->SetCaption(value);
  SizeSwitch();
}

void TSelectPanel::SetItems(TListItems* items) {
  if (items != nullptr) Items()->Assign(*items);
}

void TSelectPanel::SetSortListBox(bool value) {
  sortListBox_ = value;
  // stNone stops the list's sorting; stText sorts it, with OnCompare wired to ListCompare and thus
  // CompareRows.
  listBox_->SetSortType(value ? TSortType::stText : TSortType::stNone);
}

void TSelectPanel::SetStyle(TSelectStyle value) {
  TSelectStyle proposed = value;
  bool accept = true;
  // A handler may veto through accept or substitute another style through proposed; it sees the
  // current style as the old one.
  OnStyleChanging(this, style_, proposed, accept);
  if (!accept) return;
  const TSelectStyle old = style_;
  // ApplyVisibility and Relayout get the proposed style explicitly, since style_ still holds the
  // old one until the end.
  ApplyVisibility(proposed);
  const bool rangeChanged = (old == TSelectStyle::sp_Range) != (proposed == TSelectStyle::sp_Range);
  // The size swaps only when entering or leaving sp_Range: sp_Discrete to sp_UserChoice keeps the
  // size, sp_Range to sp_Discrete swaps it; vertical range panels and a panel still loading keep
  // theirs.
  if (rangeChanged && !useVertical_ && !IsLoading()) SwapSize();
  Relayout(proposed);
  OnStyleChange(this, old, proposed);
  style_ = proposed;  // last: the change handler still reads the old style
}

void TSelectPanel::SetUserChoice(bool value) {
  // Only in sp_UserChoice does the property move the switch; in other styles the value is dropped.
  if (style_ != TSelectStyle::sp_UserChoice) return;
  switch_->SetChecked(value);
  SwitchClick();
}

void TSelectPanel::SetUseVertical(bool value) {
  // Vertical layout is switched for sp_Range only; in other styles, or for an unchanged value, the
  // call does nothing.
  if (style_ != TSelectStyle::sp_Range || value == useVertical_) return;
  useVertical_ = value;
  if (!IsLoading()) SwapSize();
  Relayout();
}

void TSelectPanel::SwapSize() {
  // Exchanges the current size with the stored other size: 353 by 45 with 200 by 105 stored
  // becomes 200 by 105, with 353 by 45 stored for the way back.
  const int width = Width(), height = Height();
  SetBounds(Left(), Top(), otherWidth_, otherHeight_);
  otherWidth_ = width;
  otherHeight_ = height;
}

bool TSelectPanel::IsRangeMode() const {
  // Range input applies in sp_Range, and in sp_UserChoice when userChoice_, the switch's last
  // recorded state, is set.
  return style_ == TSelectStyle::sp_Range || (style_ == TSelectStyle::sp_UserChoice && userChoice_);
}

void TSelectPanel::SetEnabled(bool enabled) {
  TCustomGroupBox::SetEnabled(enabled);
  // The base call covers the panel itself; the recursion also reaches the children of the pages,
  // which are window controls with controls of their own.
  SetEnabledInside(*this, enabled);
}

void TSelectPanel::SetEnabledInside(TWinControl& parent, bool enabled) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* child = parent.Controls(i);
    child->SetEnabled(enabled);
    if (auto* inner = dynamic_cast<TWinControl*>(child)) SetEnabledInside(*inner, enabled);
  }
}

void TSelectPanel::SetFocus() {
  TCustomGroupBox::SetFocus();
  // In list mode focus moves on to the list, so keys reach it at once.
  if (!IsRangeMode() && listBox_->CanFocus()) listBox_->SetFocus();
}

// ---- visibility and layout --------------------------------------------------------

void TSelectPanel::ApplyVisibility(TSelectStyle style) {
  switch_->SetVisible(style == TSelectStyle::sp_UserChoice);
  // switch_->Visible() was just set from style, so range is true for sp_Range, or for
  // sp_UserChoice with the switch checked.
  const bool range = style == TSelectStyle::sp_Range || (switch_->Visible() && switch_->Checked());
  rangePage_->SetVisible(range);
  listPage_->SetVisible(!range);
}

void TSelectPanel::BoundsChanged() {
  TCustomGroupBox::BoundsChanged();
  // Every size change places the pages and children again.
  Relayout();
}

void TSelectPanel::FontChanged() {
  TCustomGroupBox::FontChanged();
  // A font change alters caption heights and label widths, so the layout runs again.
  Relayout();
}

void TSelectPanel::SizeSwitch() {
  // The caption is measured in the switch's own font on a scratch canvas; the switch gets 24
  // pixels more width and 2 more height, e.g. a 52 by 12 caption gives 76 by 14.
  TCanvas canvas;
  canvas.Font().Assign(*switch_->Font());
  const TSize size = canvas.TextExtent(switch_->Caption());
  switch_->SetBounds(switch_->Left(), switch_->Top(), size.cx + 24, size.cy + 2);
}

void TSelectPanel::Relayout(TSelectStyle style) {
  // Nothing is placed before the constructor sets built_, while children and word lists may still
  // be incomplete.
  if (!built_) return;
  SizeSwitch();
  // In the range and list styles pages start 3 pixels below the height of the frame caption's
  // text.
  const int captionHeight = FontTextHeight(*Font());
  switch (style) {
    case TSelectStyle::sp_Range:
      // Both pages get the same bounds in every style, so whichever ApplyVisibility shows is
      // already in place.
      PlacePage(rangePage_, captionHeight + 3);
      PlacePage(listPage_, captionHeight + 3);
      if (useVertical_)
        LayoutVerticalRange();
      else
        LayoutHorizontalRange();
      break;
    case TSelectStyle::sp_Discrete:
      PlacePage(listPage_, captionHeight + 3);
      PlacePage(rangePage_, captionHeight + 3);
      LayoutList();
      break;
    case TSelectStyle::sp_UserChoice: {
      // In sp_UserChoice the switch sits on the frame caption's line, and both pages start 2
      // pixels below the switch's text.
      switch_->SetBounds(16, captionHeight + 1, switch_->Width(), switch_->Height());
      const int top = switch_->Top() + FontTextHeight(*switch_->Font()) + 2;
      PlacePage(rangePage_, top);
      PlacePage(listPage_, top);
      // Both layouts run, since the switch can show either page.
      LayoutVerticalRange();
      LayoutList();
      break;
    }
  }
}

// Left 2, from `top` down to 2 pixels above the frame's bottom, 2 pixels inside the
// frame at either side.
void TSelectPanel::PlacePage(TPanel* page, int top) {
  // E.g. a 353 by 45 panel with top 16 gives a page at 2,16 sized 349 by 27; the max keeps a very
  // small panel from giving negative sizes.
  page->SetBounds(2, top, std::max(Width() - 4, 0), std::max(Height() - top - 2, 0));
}

// One row, centred: label, edBegin, button, label, edFinal, button; the edits share
// what the labels, gaps and buttons leave.
void TSelectPanel::LayoutHorizontalRange() {
  // Entry 0 of each word list is the horizontal caption; the label widths read below are taken
  // after the captions are set.
  CaptionFromWords(*lbBegin_, *beginWords_, 0);
  CaptionFromWords(*lbFinal_, *finalWords_, 0);
  const int width = rangePage_->ClientWidth();
  const int height = rangePage_->ClientHeight();
  const int labels = lbBegin_->Width() + lbFinal_->Width();
  // E.g. page width 349 and labels 24 wide together: with buttons (349 - 24 - 3 - 46 - 8) / 2 =
  // 134, without them (349 - 24 - 4) / 2 = 160.
  const int editWidth = std::max(
      canOpenWin_ ? (width - labels - 3 - 2 * kButtonSize - 8) / 2 : (width - labels - 4) / 2, 0);
  // Edits and buttons are centred on the page height separately, since their heights differ.
  const int editTop = (height - edBegin_->Height()) / 2;
  const int buttonTop = (height - btnBegin_->Height()) / 2;

  lbBegin_->SetBounds(2, (height - lbBegin_->Height()) / 2, lbBegin_->Width(), lbBegin_->Height());
  edBegin_->SetBounds(lbBegin_->Left() + lbBegin_->Width() + 1, editTop, editWidth,
                      edBegin_->Height());
  const int beginRight = edBegin_->Left() + edBegin_->Width();
  btnBegin_->SetBounds(beginRight + 2, buttonTop, btnBegin_->Width(), btnBegin_->Height());
  // Hidden buttons are still given bounds; without them the final label starts 4 pixels after the
  // begin edit instead.
  const int finalLabelLeft =
      canOpenWin_ ? btnBegin_->Left() + btnBegin_->Width() + 2 : beginRight + 4;
  lbFinal_->SetBounds(finalLabelLeft, (height - lbFinal_->Height()) / 2, lbFinal_->Width(),
                      lbFinal_->Height());
  edFinal_->SetBounds(lbFinal_->Left() + lbFinal_->Width() + 2, editTop, editWidth,
                      edBegin_->Height());
  btnFinal_->SetBounds(edFinal_->Left() + edFinal_->Width() + 2, buttonTop, btnFinal_->Width(),
                       btnFinal_->Height());
}

// Two rows a third of the free height apart; both edits start 2 right of the begin
// label and reach their buttons, 4 pixels short of the page's right edge.
void TSelectPanel::LayoutVerticalRange() {
  // Entry 1 of each word list is the vertical caption.
  CaptionFromWords(*lbBegin_, *beginWords_, 1);
  CaptionFromWords(*lbFinal_, *finalWords_, 1);
  const int width = rangePage_->ClientWidth();
  const int editHeight = edBegin_->Height();
  // E.g. page height 100 and edits 24 tall: third = (100 - 48) / 3 = 17, so the rows start at 17
  // and 58.
  const int third = (rangePage_->ClientHeight() - 2 * editHeight) / 3;
  const int rows[2] = {third, third + editHeight + third};
  // Both edits start from the begin label's width.
  const int editLeft = 2 + lbBegin_->Width() + 2;
  const int buttonRoom = canOpenWin_ ? kButtonSize + 2 : 0;
  // E.g. width 349, begin label 12 wide and buttons shown: editLeft 16 and edit width 349 - 4 - 25
  // - 16 = 304.
  const int editWidth = std::max(width - 4 - buttonRoom - editLeft, 0);
  const std::array<std::tuple<TLabel*, TZelMaskEdit*, TF2Button*>, 2> lines = {
      std::tuple{lbBegin_, edBegin_, btnBegin_}, std::tuple{lbFinal_, edFinal_, btnFinal_}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto [label, edit, button] = lines[i];
    label->SetBounds(2, rows[i] + (editHeight - label->Height()) / 2, label->Width(),
                     label->Height());
    edit->SetBounds(editLeft, rows[i], editWidth, editHeight);
    button->SetBounds(editLeft + editWidth + 2, rows[i], button->Width(), button->Height());
  }
}

// The list fills the page but for the buttons' column at its right.
void TSelectPanel::LayoutList() {
  const int width = listPage_->ClientWidth();
  // E.g. page width 200 and buttons 23 wide: the list is 174 wide and the buttons stand at x 176.
  listBox_->SetBounds(0, 0, std::max(width - btnList_->Width() - 3, 0), listPage_->ClientHeight());
  const int left = listBox_->Width() + 2;
  btnList_->SetBounds(left, 0, btnList_->Width(), btnList_->Height());
  // The delete and clear buttons stack directly under the open-window button.
  btnDelete_->SetBounds(left, btnList_->Height(), btnDelete_->Width(), btnDelete_->Height());
  btnClear_->SetBounds(left, btnDelete_->Top() + btnDelete_->Height(), btnClear_->Width(),
                       btnClear_->Height());
}

// ---- child events -------------------------------------------------------------------

// The two edits and the list speak for themselves; every other child through the panel.
TObject* TSelectPanel::SenderFor(TObject* child) {
  // Clicks on the switch or any button therefore reach OnClick with the panel as sender.
  if (child == edBegin_ || child == edFinal_ || child == listBox_) return child;
  return this;
}

// The sender and point a child's mouse event takes as the panel's: a child that speaks
// through the panel has its point moved into the panel's coordinates.
TSelectPanel::MouseAt TSelectPanel::AsPanelMouse(TObject* child, int x, int y) {
  TObject* sender = SenderFor(child);
  if (sender != this) return {sender, {x, y}};
  // The offset is the child's rectangle within the panel: a point 5,5 in a button whose rectangle
  // starts at 180,20 becomes 185,25.
  const TRect bounds = static_cast<TControl*>(child)->BoundsIn(this);
  return {sender, {x + bounds.Left, y + bounds.Top}};
}

void TSelectPanel::ChildClick(TObject* sender) {
  if (sender == switch_)
    SwitchClick();
  else if (sender == btnBegin_ || sender == btnFinal_ || sender == btnList_)
    OpenWinClick(static_cast<TF2Button*>(sender));
  else if (sender == btnDelete_)
    DeleteClick();
  else if (sender == btnClear_)
    ClearClick();
  // The panel handles its own children first and then raises OnClick for any child, so a handler
  // sees the state after the switch, delete, clear or open-window action.
  OnClick(SenderFor(sender));
}

void TSelectPanel::ChildDblClick(TObject* sender) {
  OnDblClick(SenderFor(sender));
}

void TSelectPanel::ChildMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x,
                                  int y) {
  const MouseAt at = AsPanelMouse(sender, x, y);
  OnMouseDown(at.sender, button, shift, at.point.X, at.point.Y);
}

void TSelectPanel::ChildMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x,
                                int y) {
  const MouseAt at = AsPanelMouse(sender, x, y);
  OnMouseUp(at.sender, button, shift, at.point.X, at.point.Y);
}

void TSelectPanel::ChildMouseMove(TObject* sender, TShiftState shift, int x, int y) {
  const MouseAt at = AsPanelMouse(sender, x, y);
  OnMouseMove(at.sender, shift, at.point.X, at.point.Y);
}

void TSelectPanel::ChildKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift) {
  // Key events keep the child as sender; only the two edits and the list have them hooked.
  OnKeyDown(sender, key, shift);
}

void TSelectPanel::ChildKeyUp(TObject* sender, std::uint16_t& key, TShiftState shift) {
  OnKeyUp(sender, key, shift);
}

void TSelectPanel::ChildKeyPress(TObject* sender, char& key) {
  OnKeyPress(sender, key);
}

void TSelectPanel::ListSelectItem(TObject* sender, TListItem* item, bool selected) {
  // A null item is reported with index -1.
  OnItemSelect(sender, item, item != nullptr ? item->Index() : -1, selected);
}

void TSelectPanel::ListChange(TObject* sender, TListItem* item, TItemChange change) {
  OnItemChange(sender, item, change);
}

void TSelectPanel::ListChanging(TObject* sender, TListItem* item, TItemChange change, bool& allow) {
  OnItemChanging(sender, item, change, allow);
}

void TSelectPanel::ListColumnClick(TObject*, TListColumn* column) {
  // Clicking a header re-sorts by that column; see ColumnClick.
  ColumnClick(column->Index());
}

void TSelectPanel::ListCompare(TObject*, TListItem* a, TListItem* b, int, int& result) {
  // The list's own comparison data is ignored; rows are ordered by CompareRows alone.
  result = CompareRows(a, b);
}

// ---- the buttons --------------------------------------------------------------------

void TSelectPanel::SwitchClick() {
  if (style_ != TSelectStyle::sp_UserChoice) {
    // The switch only means something in sp_UserChoice; elsewhere it keeps the mode.
    switch_->SetChecked(userChoice_);
    return;
  }
  // userChoice_ follows the switch, then pages and layout follow, before OnTypeClick reports the
  // new mode.
  userChoice_ = switch_->Checked();
  ApplyVisibility();
  Relayout();
  OnTypeClick(this);
}

void TSelectPanel::OpenWinClick(TF2Button* button) {
  // Each range button serves its own edit; the list's button serves the list.
  TWinControl* target = button == btnBegin_   ? static_cast<TWinControl*>(edBegin_)
                        : button == btnFinal_ ? static_cast<TWinControl*>(edFinal_)
                                              : static_cast<TWinControl*>(listBox_);
  // The target is focused first, so it already has the focus when the message and the event
  // arrive.
  if (target->CanFocus() && target->Showing()) target->SetFocus();
  if (auto* owner = dynamic_cast<TWinControl*>(Owner()))
    SendMessage(owner->Handle(), WM_OPENWIN, 0, reinterpret_cast<LPARAM>(target));
  OnOpenWinClick(this, target);
}

void TSelectPanel::DeleteClick() {
  bool accept = true;
  // A handler can cancel the deletion through accept.
  OnDeleteClick(this, accept);
  if (!accept) return;
  // Going from the last row down, a deletion leaves the indices still to visit unchanged.
  for (int i = Items()->Count() - 1; i >= 0; --i)
    if (Items()->Item(i)->Selected()) Items()->Delete(i);
}

void TSelectPanel::ClearClick() {
  Clear();
  // After clearing, the list takes the focus when it can and is showing.
  if (listBox_->CanFocus() && listBox_->Showing()) listBox_->SetFocus();
  OnClearClick(this);
}

// ---- rows ---------------------------------------------------------------------------

void TSelectPanel::Clear() {
  Items()->Clear();
}

bool TSelectPanel::AddItem(const std::vector<std::string>& values) {
  // An empty row is refused; values[0] becomes the caption and the rest become sub-items.
  if (values.empty()) return false;
  try {
    // Whether facts_ matched the rows before this call decides how far PadRows must go.
    const bool current = facts_.CurrentFor(*Items());
    // Stale facts are recounted from the rows first, so the maximum read next is the real one
    // before the new row.
    CatchUpWithRows();
    const int subItemsBefore = facts_.MaxSubItems();
    // Columns are only added here, never removed, until there is one per value.
    AddColumnsFor(values.size());
    TListItem* added = AddRow(values);
    facts_.Add(*added);
    // Stale facts, or a new row with more sub-items than any before, pad every row; otherwise only
    // the new one.
    PadRows(added, !current || facts_.MaxSubItems() > subItemsBefore);
    // The check may delete the new row or a neighbour, taking it out of facts_ as well.
    RemoveDuplicates(added);
    // Rows and facts_ now agree, so the next call can skip the recount.
    facts_.Stamp(*Items());
    if (ColumnsAutoSize()) AutoSizeColumns();
    return true;
  } catch (...) {
    // Any exception marks facts_ stale, so the next call recounts; the call then reports false.
    facts_.Invalidate();
    return false;
  }
}

void TSelectPanel::CatchUpWithRows() {
  if (facts_.CurrentFor(*Items())) return;
  facts_.Recount(*Items());
  // Rows changed out of the panel's sight have an unknown duplicate state too, so the next
  // RemoveDuplicates scans them all.
  cleanUnder_ = TCheckDuplicate::cd_None;
}

void TSelectPanel::AddColumnsFor(std::size_t valueCount) {
  TListColumns* columns = Columns();
  // Named from the count that includes the new column: with no columns, two values add "Data1" and
  // "Data2".
  while (static_cast<std::size_t>(columns->Count()) < valueCount)
    columns->Add()->SetCaption("Data" + std::to_string(columns->Count()));
}

// The texts go in before the caption, so that a sorted list places the row by all of
// them at once.
TListItem* TSelectPanel::AddRow(const std::vector<std::string>& values) {
  TListItem* item = Items()->Add();
  TStrings* subItems = item->SubItems();
  // BeginUpdate and EndUpdate bundle the sub-item additions into one change.
  subItems->BeginUpdate();
  for (std::size_t i = 1; i < values.size(); ++i)
    subItems->Add(values[i]);
  subItems->EndUpdate();
  item->SetCaption(values[0]);
  // An empty caption is no change: the row still has to take its place.
  if (values[0].empty()) item->Update();
  return item;
}

// Every row gets as many sub-items as the row with the most; empty texts fill up.
void TSelectPanel::PadRows(TListItem* added, bool raised) {
  // most comes from facts_ and already includes the new row.
  const int most = facts_.MaxSubItems();
  const auto pad = [most](TListItem& item) {
    TStrings* subItems = item.SubItems();
    // Rows already long enough are left untouched, so they raise no change.
    if (subItems->Count() >= most) return;
    subItems->BeginUpdate();
    while (subItems->Count() < most)
      subItems->Add("");
    subItems->EndUpdate();
  };
  if (!raised) return pad(*added);
  // The new row raised the count: the others follow.
  for (int i = 0; i < Items()->Count(); ++i)
    pad(*Items()->Item(i));
}

// In a sorted list the row is found by its order, among the rows that compare equal;
// otherwise it was added at the end.
int TSelectPanel::IndexOfAdded(TListItem* added) const {
  const TListItems& items = *Items();
  if (!sortListBox_) return items.IndexOf(added);
  // Lower-bound search for the first row not ordered before added: with rows A, B, B, C and added
  // equal to B the scan starts at index 1.
  int low = 0, high = items.Count();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (CompareRows(items.Item(mid), added) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  // Within the run of equal rows the item is matched by pointer; if it is not found there, IndexOf
  // scans the whole list.
  for (int i = low; i < items.Count() && CompareRows(items.Item(i), added) == 0; ++i)
    if (items.Item(i) == added) return i;
  return items.IndexOf(added);
}

bool TSelectPanel::SameCaption(const TListItem& a, const TListItem& b) const {
  // cd_CaseInsensitive compares the captions upper-cased; every other setting compares them
  // exactly.
  if (checkDuplicate_ == TCheckDuplicate::cd_CaseInsensitive)
    return UpperNarrow(a.Caption()) == UpperNarrow(b.Caption());
  return a.Caption() == b.Caption();
}

// From the last row to the second, a row whose caption equals the one just before it
// goes. Rows known to be clean under this check can only pair with the new row, so
// only its neighbours are looked at, in the same order.
void TSelectPanel::RemoveDuplicates(TListItem* added) {
  if (checkDuplicate_ == TCheckDuplicate::cd_None) {
    cleanUnder_ = TCheckDuplicate::cd_None;  // rows now come unchecked
    return;
  }
  TListItems& items = *Items();
  // A new row can skip the full scan when the rows were left clean under this check, or under
  // cd_CaseInsensitive, which also rules out every exact duplicate.
  const bool clean = added != nullptr && (cleanUnder_ == checkDuplicate_ ||
                                          cleanUnder_ == TCheckDuplicate::cd_CaseInsensitive);
  int first = 1, last = items.Count() - 1;
  if (clean) {
    // E.g. the new row at index 5 of 10: rows 6 and 5 are compared with their predecessors; at
    // index 0 only row 1 is compared with row 0.
    const int at = IndexOfAdded(added);
    first = std::max(at, 1);
    last = std::min(at + 1, items.Count() - 1);
  }
  // Going downward, a deletion shifts only rows already visited.
  for (int i = last; i >= first; --i) {
    if (SameCaption(*items.Item(i), *items.Item(i - 1))) {
      // The row leaves facts_ before Delete removes it.
      facts_.Remove(*items.Item(i));
      items.Delete(i);
    }
  }
  // Whichever scan ran, the rows are now clean under this check.
  cleanUnder_ = checkDuplicate_;
}

void TSelectPanel::AutoSizeColumns() {
  CatchUpWithRows();
  TCanvas canvas;
  canvas.Font().Assign(*listBox_->Font());
  // Widths are counted in widths of "W" in the list's font.
  const int charWidth = canvas.TextWidth("W");
  TListColumns* columns = Columns();
  for (int i = 0; i < columns->Count(); ++i) {
    TListColumn* column = columns->Items(i);
    // E.g. "W" 8 pixels wide, caption "Data1" and longest text 12: width 8 * 12 = 96.
    column->SetWidth(charWidth *
                     std::max(static_cast<int>(column->Caption().size()), facts_.Longest(i)));
  }
}

// ---- sorting ------------------------------------------------------------------------

void TSelectPanel::ColumnClick(int column) {
  // A second click on the same column reverses the order; a new column starts ascending.
  if (column == sortColumn_) {
    sortAscending_ = !sortAscending_;
  } else {
    sortColumn_ = column;
    sortAscending_ = true;
  }
  SortItems();
}

void TSelectPanel::SortItems() {
  // AlphaSort re-sorts the rows through OnCompare, that is ListCompare and CompareRows.
  listBox_->AlphaSort();
}

namespace {

const std::string& ColumnText(const TListItem& item, int column) {
  // A static empty string lets a missing sub-item be returned by reference.
  static const std::string empty;
  if (column == 0) return item.Caption();
  const TStrings& subItems = *item.SubItems();
  // Column k above 0 is sub-item k - 1; a row with fewer sub-items gives the empty text.
  return column - 1 < subItems.Count() ? subItems.Strings(column - 1) : empty;
}

}  // namespace

// By the sort column ignoring case; ties go to column 1 (from column 0), to column 0
// (from column 1), or to column 0 and then column 1 (from any other). Case decides only
// between rows equal in all of these, so that rows that differ in nothing else stay
// together and the exact duplicate check finds them side by side.
int TSelectPanel::CompareRows(TListItem* a, TListItem* b) const {
  // Sort column 0 gives {0, 1, -1}, column 1 gives {1, 0, -1} and column 3 gives {3, 0, 1}; -1
  // marks no column.
  const int columns[] = {sortColumn_, sortColumn_ == 0 ? 1 : 0, sortColumn_ > 1 ? 1 : -1};
  // The first pass ignores case across all chosen columns; the case-aware pass runs only when the
  // first found every column equal.
  for (const auto compare : {CompareTextIgnoringCase, CompareItemText}) {
    for (const int column : columns) {
      if (column < 0) continue;
      if (const int result = compare(ColumnText(*a, column), ColumnText(*b, column)); result != 0)
        return sortAscending_ ? result : -result;
    }
  }
  return 0;
}

// ---- leaving the panel --------------------------------------------------------------

void TSelectPanel::DoExit() {
  // Unless the mask begins with '!', both texts are trimmed on leaving.
  if (editMask_.empty() || editMask_[0] != '!') {
    for (TZelMaskEdit* edit : {edBegin_, edFinal_})
      edit->SetText(std::string(TrimText(edit->Text())));
  }
  const std::string begin = edBegin_->Text();
  const std::string final = edFinal_->Text();
  // Only two filled texts can be out of order; the swap comes before the base DoExit, so exit
  // handlers see the ordered values.
  if (!begin.empty() && !final.empty() && ShouldSwap(begin, final)) {
    edBegin_->SetText(final);
    edFinal_->SetText(begin);
  }
  TCustomGroupBox::DoExit();
}

bool TSelectPanel::IsDiscarded(const std::string& begin, const std::string& final) const {
  // The discard word and both texts are compared trimmed; a match counts only with useDiscard_
  // set.
  const std::string_view discard = TrimText(discard_);
  return useDiscard_ && (TrimText(begin) == discard || TrimText(final) == discard);
}

bool TSelectPanel::ShouldSwap(const std::string& begin, const std::string& final) const {
  // A text equal to the mask's blank rendering counts as unfilled.
  const bool blank = begin == blankMaskText_ || final == blankMaskText_;
  switch (valueType_) {
    case TValueType::vt_Number:
      // Numbers are ordered regardless of blank or discard texts.
      return NumberLess(final, begin);
    case TValueType::vt_Date:
      if (!autoChangeDateSite_ || blank || IsDiscarded(begin, final)) return false;
      // Without a date layout the texts compare as strings: begin "2023-05" and final "2023-04"
      // swap.
      if (dateType_ == TDateType::dt_NoneCare) return begin > final;
      // E.g. dt_YYYYMMDD with "/": begin "2023/05/01" and final "2023/04/30" swap; an unreadable
      // final also swaps, an unreadable begin never does.
      return DateLater(ReadPanelDate(begin, dateSign_, dateType_, blankMaskText_),
                       ReadPanelDate(final, dateSign_, dateType_, blankMaskText_));
    case TValueType::vt_Float:
      // The texts stay as typed: only their order changes.
      return FloatLess(final, begin);
    case TValueType::vt_String:
    case TValueType::vt_Time:
      // Byte-wise comparison: begin "b" and final "a" swap.
      return !blank && !IsDiscarded(begin, final) && begin > final;
    case TValueType::vt_OtherMask:
      // Texts under any other mask keep their order.
      return false;
  }
  return false;
}

}  // namespace ox
