/*
 * Tests the selection panel, which takes either a begin/final range in two edits or a list of rows
 * in a multi-select report list. Style chooses between the two, and in the user-choice style a
 * switch check box lets the user pick. The fixture builds one panel at 10,10 on a lookup form,
 * plus an edit outside it that receives the focus when the panel is left. PanelLog turns each
 * event the panel raises into text, and its veto flags decide what the panel is answered. Several
 * tests drive rows, sorting and duplicate checks through AddItem and ColumnClick.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "controls/ControlClasses.h"
#include "controls/SelectPnl.h"
#include "platform/CodePage.h"
#include "tests/controls/LookupForm.h"
#include "tests/ui/ControlInput.h"
#include "ui/Canvas.h"
#include "ui/Dialogs.h"
#include "ui/FormReader.h"
#include "ui/TypeInfo.h"

namespace ox {
namespace {

using test::TLookupForm;

// Logs what the panel raises.
struct PanelLog {
  std::string log;
  // The answers given to the panel's veto events; a test sets one false to check that the panel
  // then leaves everything as it was.
  bool acceptDelete = true;
  bool acceptStyle = true;

  // An unnamed sender logs as "?", so an event from an unnamed inner child would still show up in
  // the log.
  void Named(const char* event, TObject* sender) {
    const std::string& name = static_cast<TComponent*>(sender)->Name();
    log += std::string(event) + ":" + (name.empty() ? "?" : name) + " ";
  }
  void Click(TObject* sender) { Named("click", sender); }
  void TypeClick(TObject* sender) { Named("type", sender); }
  void ClearClick(TObject* sender) { Named("clear", sender); }
  void DeleteClick(TObject* sender, bool& accept) {
    Named("delete", sender);
    accept = acceptDelete;
  }
  // Logs the target's name rather than the sender, so "open:edFinal" tells which child the button
  // serves.
  void OpenWin(TObject*, TWinControl* target) { Named("open", target); }
  // Styles are logged by their enumeration names, looked up by value, as
  // "changing:sp_Range>sp_Discrete".
  void StyleChanging(TObject*, TSelectStyle from, TSelectStyle& to, bool& accept) {
    log += "changing:" + SelectStyleNames()[static_cast<int>(from)] + ">" +
           SelectStyleNames()[static_cast<int>(to)] + " ";
    accept = acceptStyle;
  }
  void StyleChange(TObject*, TSelectStyle from, TSelectStyle to) {
    log += "change:" + SelectStyleNames()[static_cast<int>(from)] + ">" +
           SelectStyleNames()[static_cast<int>(to)] + " ";
  }
  void MouseDown(TObject* sender, TMouseButton, TShiftState, int x, int y) {
    Named("down", sender);
    log += std::to_string(x) + "," + std::to_string(y) + " ";
  }
  void KeyDown(TObject* sender, std::uint16_t&, TShiftState) { Named("key", sender); }
  // Logs caption, row index and "+" or "-" for selection, as "select:a@0+".
  void ItemSelect(TObject*, TListItem* item, int index, bool selected) {
    log += "select:" + item->Caption() + "@" + std::to_string(index) + (selected ? "+" : "-") + " ";
  }
  // std::exchange hands over the log and leaves it empty, so each Take sees only what happened
  // since the last one.
  std::string Take() { return std::exchange(log, std::string()); }
};

// Records the style the panel holds when it announces a change.
struct StyleReader {
  std::vector<TSelectStyle> seen;
  // Reads the panel's own Style() rather than the arguments, to show what the panel holds while
  // the handler runs.
  void StyleChange(TObject* sender, TSelectStyle, TSelectStyle) {
    seen.push_back(static_cast<TSelectPanel*>(sender)->Style());
  }
};

class SelectPanelTest : public ::testing::Test {
 protected:
  // The message log is cleared on both ends so each test counts only the message boxes it caused.
  void SetUp() override { HeadlessMessages().Reset(); }
  void TearDown() override { HeadlessMessages().Reset(); }

  // Every panel sits at 10,10 on the form; the click test adds this offset to turn panel
  // coordinates into form coordinates.
  TSelectPanel* MakePanel(const char* name = "Sp01") {
    auto* made = new TSelectPanel(form.get());
    made->SetName(name);
    made->SetParent(form.get());
    made->SetLeft(10);
    made->SetTop(10);
    made->SetCaption(Gb("工单"));
    return made;
  }
  // Joins each caption with its subitems by "|", so "B2||" is a row with two empty subitems.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < panel->Items()->Count(); ++i) {
      const TListItem* item = panel->Items()->Item(i);
      std::string row = item->Caption();
      for (int j = 0; j < item->SubItems()->Count(); ++j)
        row += "|" + item->SubItems()->Strings(j);
      rows.push_back(row);
    }
    return rows;
  }
  void Hook() {
    panel->OnClick = MakeMethod<&PanelLog::Click>(&events);
    panel->OnTypeClick = MakeMethod<&PanelLog::TypeClick>(&events);
    panel->OnClearClick = MakeMethod<&PanelLog::ClearClick>(&events);
    panel->OnDeleteClick = MakeMethod<&PanelLog::DeleteClick>(&events);
    panel->OnOpenWinClick = MakeMethod<&PanelLog::OpenWin>(&events);
    panel->OnStyleChanging = MakeMethod<&PanelLog::StyleChanging>(&events);
    panel->OnStyleChange = MakeMethod<&PanelLog::StyleChange>(&events);
    panel->OnMouseDown = MakeMethod<&PanelLog::MouseDown>(&events);
    panel->OnKeyDown = MakeMethod<&PanelLog::KeyDown>(&events);
    panel->OnItemSelect = MakeMethod<&PanelLog::ItemSelect>(&events);
  }
  // Leaves the panel with the focus for another edit of the form.
  void Leave() {
    // Focusing edBegin first puts the focus inside the panel, so moving it to the other edit is a
    // real exit that runs the panel's leave handling.
    form->Show();
    panel->edBegin()->SetFocus();
    other->SetFocus();
  }

  // Members are built in declaration order, so the form exists before MakePanel and the lambda
  // below give it children.
  Owned<TLookupForm> form{CreateForm<TLookupForm>(nullptr)};
  TSelectPanel* panel = MakePanel();
  // Called at once, so the edit is built as the member initializer after the panel.
  TEdit* other = [this] {
    auto* edit = new TEdit(form.get());
    edit->SetName("edOther");
    edit->SetParent(form.get());
    edit->SetBounds(10, 250, 100, 21);
    return edit;
  }();
  PanelLog events;
};

TEST_F(SelectPanelTest, StartsAsAHorizontalRangeWithItsChildren) {
  // The default size, 353 x 45, is also what the range style swaps back to.
  EXPECT_EQ(panel->Width(), 353);
  EXPECT_EQ(panel->Height(), 45);
  const struct {
    const char* property;
    Variant value;
  } defaults[] = {
      {"AutoChangeDateSite", true},
      {"ColumnsAutoSize", true},
      {"CanOpenWin", true},
      {"CheckDuplicate", "cd_None"},
      {"DateType", "dt_NoneCare"},
      {"DateSign", "/"},
      {"Discard", ""},
      {"EditMask", ""},
      {"GlyphIndex", 8},
      {"HintWord", Gb("区间选择")},
      {"HideSelection", false},
      {"OtherHeight", 105},
      {"OtherWidth", 200},
      {"ShowColumnHeader", false},
      {"SortListBox", false},
      {"Style", "sp_Range"},
      {"UseDiscard", false},
      {"UserChoice", true},
      {"UseVertical", false},
      {"ValueType", "vt_String"},
  };
  // Each default is read through the published property info and both sides go through VarToStr,
  // so enumerations compare by names such as "sp_Range".
  for (const auto& [property, value] : defaults) {
    SCOPED_TRACE(property);
    const PropInfo* prop = panel->classInfo().FindProperty(property);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(VarToStr(GetPropValue(*panel, *prop)), VarToStr(value));
  }
  // Each words list holds two lines; the test on the switch shows that the label takes the second.
  EXPECT_EQ(panel->BeginWords()->Text(), Gb("起\r\n起\r\n"));
  EXPECT_EQ(panel->FinalWords()->Text(), Gb("止\r\n止\r\n"));
  EXPECT_EQ(panel->FindComponent("edBegin"), panel->edBegin());
  EXPECT_EQ(panel->FindComponent("edFinal"), panel->edFinal());
  EXPECT_EQ(panel->FindComponent("ListBox"), panel->ListBox());
  EXPECT_EQ(panel->BeginLabel()->Caption(), Gb("起"));
  EXPECT_EQ(panel->ChildHints()->Count(), 9);
  EXPECT_EQ(panel->ListButton()->Hint(), Gb("多选-信息开窗"));
  EXPECT_EQ(panel->ClearButton()->Hint(), Gb("多选-删除己选信息"));
  // The switch is hidden outside the user-choice style, and the range page is the one shown for
  // sp_Range.
  EXPECT_FALSE(panel->Switch()->Visible());
  EXPECT_TRUE(panel->RangePage()->Visible());
  EXPECT_FALSE(panel->ListPage()->Visible());
  EXPECT_EQ(panel->DeleteButton()->GlyphIndex(), 47);
  EXPECT_EQ(panel->ClearButton()->NumGlyphs(), 2);
  EXPECT_TRUE(panel->ListBox()->MultiSelect());
  EXPECT_EQ(panel->ListBox()->ViewStyle(), TViewStyle::vsReport);

  // A changed hint list goes to the children by position, as far as it reaches.
  panel->ChildHints()->SetText("a\r\nb\r\n");
  // Only two lines were given, so the first goes to the switch and the second to edBegin, while
  // BeginButton keeps its own hint.
  EXPECT_EQ(panel->Switch()->Hint(), "a");
  EXPECT_EQ(panel->edBegin()->Hint(), "b");
  EXPECT_EQ(panel->BeginButton()->Hint(), Gb("区间选择-起始信息开窗"));
}

TEST_F(SelectPanelTest, TheHorizontalRowFillsThePageAndTheVerticalRowsSplitTheHeight) {
  const TPanel& page = *panel->RangePage();
  const int captionHeight = FontTextHeight(*panel->Font());
  // The page is inset 2 on the left, right and bottom (351 = 353-2, 43 = 45-2) and starts 3 below
  // the caption's text height.
  EXPECT_EQ(page.BoundsRect(), (TRect{2, captionHeight + 3, 351, 43}));
  const TF2Button& last = *panel->FinalButton();
  EXPECT_EQ(last.Left() + last.Width(), page.Width());
  EXPECT_EQ(panel->edBegin()->Width(), panel->edFinal()->Width());
  // The begin edit starts 1 pixel right of its label, which itself starts at the page's left inset
  // of 2.
  EXPECT_EQ(panel->edBegin()->Left(), 2 + panel->BeginLabel()->Width() + 1);

  panel->SetUseVertical(true);  // two rows take the other size
  // The vertical layout takes the other size, the OtherWidth and OtherHeight defaults of 200 and
  // 105.
  EXPECT_EQ(panel->Width(), 200);
  EXPECT_EQ(panel->Height(), 105);
  // Two 24-high rows leave the rest of the page in three equal gaps. For a page 81 high, third =
  // (81-48)/3 = 11, so edBegin sits at 11 and edFinal at 11+24+11 = 46.
  const int third = (page.Height() - 2 * 24) / 3;
  EXPECT_EQ(panel->edBegin()->Top(), third);
  EXPECT_EQ(panel->edFinal()->Top(), third + 24 + third);
  EXPECT_EQ(panel->edFinal()->Left(), panel->edBegin()->Left());
  // The begin button is 23 wide and ends 4 pixels short of the page's right edge.
  EXPECT_EQ(panel->BeginButton()->Left() + 23 + 4, page.Width());
}

TEST_F(SelectPanelTest, StyleChangesSwapTheSizeOnlyBetweenRangeAndList) {
  Hook();
  // Range to Discrete swaps the current size with the other one, so the 353 x 45 range size is
  // kept in OtherWidth and OtherHeight for the way back.
  panel->SetStyle(TSelectStyle::sp_Discrete);
  EXPECT_EQ(events.Take(), "changing:sp_Range>sp_Discrete change:sp_Range>sp_Discrete ");
  EXPECT_EQ(panel->Width(), 200);
  EXPECT_EQ(panel->Height(), 105);
  EXPECT_EQ(panel->OtherWidth(), 353);
  EXPECT_EQ(panel->OtherHeight(), 45);
  EXPECT_TRUE(panel->ListPage()->Visible());

  panel->SetStyle(TSelectStyle::sp_UserChoice);
  // Discrete to UserChoice keeps 200 wide, and UserChoice to Range below returns to 353, so
  // UserChoice keeps the list-side size.
  EXPECT_EQ(panel->Width(), 200);
  EXPECT_TRUE(panel->Switch()->Visible());
  EXPECT_TRUE(panel->RangePage()->Visible());  // UserChoice: the range
  events.Take();

  // A vetoed change leaves the style as it was, and no change is announced.
  events.acceptStyle = false;
  panel->SetStyle(TSelectStyle::sp_Range);
  EXPECT_EQ(panel->Style(), TSelectStyle::sp_UserChoice);
  events.acceptStyle = true;
  panel->SetStyle(TSelectStyle::sp_Range);
  EXPECT_EQ(panel->Width(), 353);
  EXPECT_EQ(panel->Height(), 45);
}

// The new style is stored last: the change handler still reads the old one.
TEST_F(SelectPanelTest, TheStyleIsStoredAfterTheChangeIsAnnounced) {
  StyleReader reader;
  panel->OnStyleChange = MakeMethod<&StyleReader::StyleChange>(&reader);
  panel->SetStyle(TSelectStyle::sp_Discrete);
  panel->SetStyle(TSelectStyle::sp_UserChoice);
  // The handler saw Range and then Discrete, the styles being left, never the one being set.
  EXPECT_EQ(reader.seen,
            (std::vector<TSelectStyle>{TSelectStyle::sp_Range, TSelectStyle::sp_Discrete}));
  EXPECT_EQ(panel->Style(), TSelectStyle::sp_UserChoice);
  EXPECT_TRUE(panel->Switch()->Visible());
  EXPECT_TRUE(panel->RangePage()->Visible());
}

TEST_F(SelectPanelTest, TheSwitchActsOnlyInUserChoice) {
  Hook();
  // Outside the user-choice style the setter is ignored and UserChoice stays true.
  panel->SetUserChoice(false);
  EXPECT_TRUE(panel->UserChoice());
  // In the range style the switch only raises the panel's click; it stays checked and no type
  // event fires.
  panel->Switch()->Click();
  EXPECT_TRUE(panel->IsRangeMode());
  EXPECT_TRUE(panel->Switch()->Checked());
  EXPECT_EQ(events.Take(), "click:Sp01 ");

  panel->SetStyle(TSelectStyle::sp_UserChoice);
  events.Take();
  // In the user-choice style the switch flips UserChoice, shows the list page and raises the type
  // event before the click.
  panel->Switch()->Click();
  EXPECT_FALSE(panel->UserChoice());
  EXPECT_FALSE(panel->IsRangeMode());
  EXPECT_TRUE(panel->ListPage()->Visible());
  EXPECT_FALSE(panel->RangePage()->Visible());
  EXPECT_EQ(events.Take(), "type:Sp01 click:Sp01 ");
  panel->SetUserChoice(true);
  EXPECT_TRUE(panel->IsRangeMode());
  EXPECT_TRUE(panel->RangePage()->Visible());
  // The vertical layout labels the edits with the second entry of the words.
  panel->SetBeginWords(nullptr);
  panel->BeginWords()->SetText("From\r\nFrom:\r\nignored\r\n");
  // The third line is dropped here, leaving two entries.
  EXPECT_EQ(panel->BeginWords()->Count(), 2);
  EXPECT_EQ(panel->BeginLabel()->Caption(), "From:");
}

TEST_F(SelectPanelTest, AddItemAddsColumnsAndPadsRows) {
  panel->ColumnCaptions()->SetText(Gb("工单\r\n"));
  // An empty row is refused and nothing is added.
  EXPECT_FALSE(panel->AddItem({}));
  // Three values against one column caption add columns 2 and 3, captioned "Data2" and "Data3" by
  // position.
  EXPECT_TRUE(panel->AddItem({"A1", "x", "y"}));
  EXPECT_TRUE(panel->AddItem({"B2"}));
  EXPECT_TRUE(panel->AddItem({"C3", "z"}));
  // Shorter rows are padded with empty subitems up to the column count.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|x|y", "B2||", "C3|z|"}));
  ASSERT_EQ(panel->Columns()->Count(), 3);
  EXPECT_EQ(panel->ColumnCaptions()->Text(), Gb("工单\r\nData2\r\nData3\r\n"));

  // A wider row later pads all the others.
  EXPECT_TRUE(panel->AddItem({"D4", "", "", "w"}));
  // A fourth value adds a fourth column, and every earlier row gets another empty subitem.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|x|y|", "B2|||", "C3|z||", "D4|||w"}));

  // Each column as wide as "W" times its longest text, caption included.
  TCanvas canvas;
  canvas.Font().Assign(*panel->ListBox()->Font());
  // Column widths are multiples of this "W" width in the list's font.
  const int w = canvas.TextWidth("W");
  EXPECT_EQ(panel->Columns()->Items(0)->Width(), w * 4);  // the caption: 4 GB bytes
  EXPECT_EQ(panel->Columns()->Items(1)->Width(), w * 5);  // "Data2"
  panel->AddItem({"E5", "a long text"});
  // "a long text" has 11 characters, so column 1 grows from 5 to 11 widths of "W".
  EXPECT_EQ(panel->Columns()->Items(1)->Width(), w * 11);
  panel->SetColumnsAutoSize(false);
  panel->AddItem({"F6", "an even longer text"});
  // With auto size off the width stays at 11 even for the longer text.
  EXPECT_EQ(panel->Columns()->Items(1)->Width(), w * 11);
}

TEST_F(SelectPanelTest, DuplicateChecksSortAndDropRepeatedFirstColumns) {
  const struct {
    TCheckDuplicate check;
    std::vector<std::string> rows;
  } cases[] = {
      {TCheckDuplicate::cd_None, {"b", "ABC", "abc", "ABC"}},
      {TCheckDuplicate::cd_CheckCase, {"ABC", "abc", "b"}},
      {TCheckDuplicate::cd_CaseInsensitive, {"ABC", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CheckDuplicateNames()[static_cast<int>(c.check)]);
    panel->Clear();
    panel->SetCheckDuplicate(c.check);
    for (const char* value : {"b", "ABC", "abc", "ABC"})
      EXPECT_TRUE(panel->AddItem({value}));
    // cd_None keeps insertion order and repeats; cd_CheckCase drops only the exact "ABC" repeat;
    // cd_CaseInsensitive keeps "ABC" and drops "abc".
    EXPECT_EQ(Rows(), c.rows);
  }
  // Setting a duplicate check turned sorting on, which is why the checked cases come out sorted.
  EXPECT_TRUE(panel->SortListBox());

  // Rows put in without AddItem are cleaned when the check is set in list mode.
  panel->SetCheckDuplicate(TCheckDuplicate::cd_None);
  panel->SetSortListBox(false);
  panel->Clear();
  for (const char* value : {"x", "X", "y"})
    panel->Items()->Add()->SetCaption(value);
  panel->SetCheckDuplicate(TCheckDuplicate::cd_CaseInsensitive);
  // In the range style the duplicate check set here removes nothing.
  EXPECT_EQ(Rows().size(), 3u);  // range mode: nothing removed
  panel->SetStyle(TSelectStyle::sp_Discrete);
  panel->SetCheckDuplicate(TCheckDuplicate::cd_CaseInsensitive);
  // In the list style the same check removes one of the case twins, leaving "X" and "y".
  EXPECT_EQ(Rows(), (std::vector<std::string>{"X", "y"}));
}

// The panel keeps what it knows of its rows between additions and checks only the new
// row's neighbours for duplicates. A twin panel whose list is touched before every
// addition works everything out afresh; both must always agree.
TEST_F(SelectPanelTest, AddingRowByRowAgreesWithWorkingEverythingOutAfresh) {
  TSelectPanel* twin = MakePanel("Sp02");
  // A fixed seed makes every run take the same steps, so a failing step number can be replayed.
  std::mt19937 random(52);
  // Texts of 0 to longest characters from four letters, so empty texts and case twins come up
  // often and the duplicate checks get work.
  const auto text = [&](int longest) {
    std::string made;
    for (int n = static_cast<int>(random() % static_cast<unsigned>(longest + 1)); n > 0; --n)
      made += "aAbB"[random() % 4];
    return made;
  };
  for (TCheckDuplicate check : {TCheckDuplicate::cd_CaseInsensitive, TCheckDuplicate::cd_CheckCase,
                                TCheckDuplicate::cd_None}) {
    SCOPED_TRACE(CheckDuplicateNames()[static_cast<int>(check)]);
    for (TSelectPanel* sp : {panel, twin}) {
      sp->Clear();
      sp->SetCheckDuplicate(check);
      // Sorting is on for both duplicate checks, to match what setting a check does.
      sp->SetSortListBox(check != TCheckDuplicate::cd_None);
    }
    for (int step = 0; step < 300; ++step) {
      // The first value is up to 3 characters; 0 to 3 further values of up to 6 characters make
      // rows of varying width.
      std::vector<std::string> values{text(3)};
      for (int n = static_cast<int>(random() % 4); n > 0; --n)
        values.push_back(text(6));
      // Every 50th step the panel alone gets a column click; the loop below clicks the twin's same
      // column until column and direction match, since repeated clicks toggle the direction.
      if (step % 50 == 49) panel->ColumnClick(static_cast<int>(random() % 3));
      // The twin follows the panel's sort order with clicks of its own.
      while (twin->SortColumn() != panel->SortColumn() ||
             twin->SortAscending() != panel->SortAscending())
        twin->ColumnClick(panel->SortColumn());
      // Both lists get the same edit of a row's caption now and then.
      if (step % 7 == 3 && panel->Items()->Count() > 0) {
        // The same row index is valid in both lists, because they hold the same rows at this
        // point.
        const int row = static_cast<int>(random() % static_cast<unsigned>(panel->Items()->Count()));
        const std::string caption = text(3);
        panel->Items()->Item(row)->SetCaption(caption);
        twin->Items()->Item(row)->SetCaption(caption);
      }
      // A row that comes and goes moves the change stamp: nothing known is kept.
      twin->Items()->Add();
      twin->Items()->Delete(twin->Items()->Count() - 1);
      panel->AddItem(values);
      twin->AddItem(values);
      // Rows() reads panel, so the swap reads the twin's rows, and swapping back restores the
      // names.
      std::swap(panel, twin);
      const std::vector<std::string> twinRows = Rows();
      std::swap(panel, twin);
      ASSERT_EQ(Rows(), twinRows) << "step " << step;
      // The column widths must agree as well as the rows.
      for (int c = 0; c < panel->Columns()->Count(); ++c)
        ASSERT_EQ(panel->Columns()->Items(c)->Width(), twin->Columns()->Items(c)->Width());
    }
  }
}

// A caption set on a row changes what the panel knows of its rows, even when the row
// keeps its place.
TEST_F(SelectPanelTest, AnEditedRowIsCheckedAgainOnTheNextAddition) {
  panel->SetCheckDuplicate(TCheckDuplicate::cd_CaseInsensitive);
  panel->AddItem({"X"});
  panel->AddItem({"y"});
  // The edited row is now a case twin of "X", though the list has not moved it.
  panel->Items()->Item(1)->SetCaption("x");  // stays where it is, after "X"
  // This addition checks the list again, drops "x" and adds "z".
  panel->AddItem({"z"});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"X", "z"}));

  // The column widths follow the edited text.
  panel->Items()->Item(0)->SetCaption("a longer caption");
  panel->AddItem({"w"});
  TCanvas canvas;
  canvas.Font().Assign(*panel->ListBox()->Font());
  // "a longer caption" has 16 characters, so the edited text sets the width of column 0 on the
  // next addition.
  EXPECT_EQ(panel->Columns()->Items(0)->Width(), canvas.TextWidth("W") * 16);
}

TEST_F(SelectPanelTest, SortingFollowsTheColumnAndItsTieRules) {
  panel->SetSortListBox(true);
  for (std::vector<std::string> row :
       {std::vector<std::string>{"b", "1", "k"}, {"a", "2", "k"}, {"a", "1", "k"}, {"c", "1", "j"}})
    panel->AddItem(row);
  // Sorted by caption, with ties broken by column 1, so "a|1" comes before "a|2".
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a|1|k", "a|2|k", "b|1|k", "c|1|j"}));
  const struct {
    int column;
    std::vector<std::string> rows;
  } clicks[] = {
      {2, {"c|1|j", "a|1|k", "a|2|k", "b|1|k"}},  // ties: caption, then column 1
      {2, {"b|1|k", "a|2|k", "a|1|k", "c|1|j"}},  // same column: reversed
      {1, {"a|1|k", "b|1|k", "c|1|j", "a|2|k"}},  // ties: caption
      {0, {"a|1|k", "a|2|k", "b|1|k", "c|1|j"}},  // ties: column 1
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.column);
    panel->ColumnClick(click.column);
    EXPECT_EQ(Rows(), click.rows);
  }
  // New rows take their place in the order in use.
  panel->ColumnClick(0);  // descending
  panel->AddItem({"bb", "0", "z"});
  // In descending order "bb" falls between "c" and "b".
  EXPECT_EQ(Rows(), (std::vector<std::string>{"c|1|j", "bb|0|z", "b|1|k", "a|2|k", "a|1|k"}));

  // Texts that differ only in case tie and go to the fallback column.
  panel->ColumnClick(0);  // ascending
  panel->Clear();
  for (std::vector<std::string> row :
       {std::vector<std::string>{"abc", "1"}, {"ABC", "2"}, {"Abc", "0"}})
    panel->AddItem(row);
  // The captions tie without case, so column 1 decides: 0, 1, 2.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Abc|0", "abc|1", "ABC|2"}));
}

// After the panel is left, begin and final swap when begin reads as the greater value. " 3 " comes
// back trimmed. Numbers compare as numbers, so 20 and 3 swap, though "20" < "3" as text. With
// dt_NoneCare dates compare as text, so "2024/5" > "2024/10". "2024/05" reads as the first of May,
// equal to "2024/05/01", so those two stay. An empty final and vt_OtherMask are never reordered.
TEST_F(SelectPanelTest, LeavingThePanelPutsTheRangeInOrder) {
  const struct {
    TValueType type;
    TDateType dateType;
    const char* begin;
    const char* final;
    const char* wantBegin;
    const char* wantFinal;
  } cases[] = {
      {TValueType::vt_Number, TDateType::dt_NoneCare, "20", "3", "3", "20"},
      {TValueType::vt_Number, TDateType::dt_NoneCare, "x", "-1", "-1", "x"},
      {TValueType::vt_Number, TDateType::dt_NoneCare, " 3 ", "20", "3", "20"},
      {TValueType::vt_Date, TDateType::dt_YYYYMMDD, "2024/05", "2024/04/30", "2024/04/30",
       "2024/05"},
      {TValueType::vt_Date, TDateType::dt_YYYYMMDD, "2024/05/01", "2024/05", "2024/05/01",
       "2024/05"},
      {TValueType::vt_Date, TDateType::dt_YYYYMMDD, "2024/05/01", "bad", "bad", "2024/05/01"},
      {TValueType::vt_Date, TDateType::dt_NoneCare, "2024/5", "2024/10", "2024/10", "2024/5"},
      {TValueType::vt_Date, TDateType::dt_YYYMMDD, "113/02/01", "112/12/31", "112/12/31",
       "113/02/01"},
      {TValueType::vt_Float, TDateType::dt_NoneCare, "10.5", "9.75", "9.75", "10.5"},
      {TValueType::vt_Float, TDateType::dt_NoneCare, "10.5", "abc", "10.5", "abc"},
      {TValueType::vt_String, TDateType::dt_NoneCare, "b", "a", "a", "b"},
      {TValueType::vt_String, TDateType::dt_NoneCare, "b", "", "b", ""},
      {TValueType::vt_Time, TDateType::dt_NoneCare, "12:00", "09:30", "09:30", "12:00"},
      {TValueType::vt_OtherMask, TDateType::dt_NoneCare, "b", "a", "b", "a"},
  };
  form->Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.begin) + " / " + c.final);
    // Value and date types are set before the texts, and each case leaves the panel again so its
    // exit runs once per case.
    panel->SetValueType(c.type);
    panel->SetDateType(c.dateType);
    panel->edBegin()->SetText(c.begin);
    panel->edFinal()->SetText(c.final);
    Leave();
    EXPECT_EQ(panel->edBegin()->Text(), c.wantBegin);
    EXPECT_EQ(panel->edFinal()->Text(), c.wantFinal);
  }
}

TEST_F(SelectPanelTest, DiscardAndBlankMaskTextAreNeverSwapped) {
  panel->SetValueType(TValueType::vt_String);
  panel->SetUseDiscard(true);
  // Compared once trimmed, begin "9999" matches the discard text " 9999 ", so it is not moved.
  panel->SetDiscard(" 9999 ");
  panel->edBegin()->SetText("9999");
  panel->edFinal()->SetText("0001");
  Leave();
  EXPECT_EQ(panel->edBegin()->Text(), "9999");
  panel->SetUseDiscard(false);
  Leave();
  // With the discard off the same pair is put in order.
  EXPECT_EQ(panel->edBegin()->Text(), "0001");

  // With AutoChangeDateSite off, dates in reverse order stay as typed.
  panel->SetAutoChangeDateSite(false);
  panel->SetValueType(TValueType::vt_Date);
  panel->SetDateType(TDateType::dt_YYYYMMDD);
  panel->edBegin()->SetText("2024/02/01");
  panel->edFinal()->SetText("2024/01/01");
  Leave();
  EXPECT_EQ(panel->edBegin()->Text(), "2024/02/01");
}

TEST_F(SelectPanelTest, EditMaskKeepsTheTextsAndRecordsTheBlankText) {
  panel->edBegin()->SetText("20240105");
  int changes = 0;
  struct Counter {
    int* count;
    void Changed(TObject*) { ++*count; }
  } counter{&changes};
  panel->edBegin()->OnChange = MakeMethod<&Counter::Changed>(&counter);
  // Setting the mask reformats the existing text into its literal slashes without raising
  // OnChange.
  panel->SetEditMask("9999/99/99;1;_");
  EXPECT_EQ(changes, 0);
  // The blank text is the mask with spaces in place of its digit places.
  EXPECT_EQ(panel->BlankMaskText(), "    /  /  ");
  EXPECT_EQ(panel->edBegin()->Text(), "2024/01/05");
  // The mask is passed to the final edit too.
  EXPECT_EQ(panel->edFinal()->EditMask(), "9999/99/99;1;_");

  // The blank text of an empty edit counts as no bound.
  panel->SetValueType(TValueType::vt_Date);
  panel->SetDateType(TDateType::dt_YYYYMMDD);
  // An emptied final edit counts as no bound, so begin is not moved.
  panel->edFinal()->SetText("");
  Leave();
  EXPECT_EQ(panel->edBegin()->Text(), "2024/01/05");
}

TEST_F(SelectPanelTest, ReadPanelDateFollowsTheDateType) {
  // Reading as in the cases below: year and month alone mean day 1, and text is trimmed.
  // Three-digit years add 1911 (113 becomes 2024), and so do two-digit ones (13 becomes 1924).
  const auto date = [](int y, int m, int d) { return EncodeDate(y, m, d); };
  const struct {
    const char* text;
    TDateType type;
    std::optional<TDateTime> want;
  } cases[] = {
      {"2024/05", TDateType::dt_YYYYMMDD, date(2024, 5, 1)},
      {" 2024/05/31 ", TDateType::dt_YYYYMMDD, date(2024, 5, 31)},
      {"05/2024", TDateType::dt_MMDDYYYY, date(2024, 5, 1)},
      {"12/25/2024", TDateType::dt_MMDDYYYY, date(2024, 12, 25)},
      {"05/2024", TDateType::dt_DDMMYYYY, date(2024, 5, 1)},
      {"25/12/2024", TDateType::dt_DDMMYYYY, date(2024, 12, 25)},
      {"113/02/29", TDateType::dt_YYYMMDD, date(2024, 2, 29)},
      {"13/02", TDateType::dt_YYMMDD, date(1924, 2, 1)},
      {"2024/02/30", TDateType::dt_YYYYMMDD, std::nullopt},
      {"2024/x/01", TDateType::dt_YYYYMMDD, std::nullopt},
      {"2024", TDateType::dt_YYYYMMDD, std::nullopt},
      {"2024/01/01/01", TDateType::dt_YYYYMMDD, std::nullopt},
      {"2024/01/01", TDateType::dt_NoneCare, std::nullopt},
      {"", TDateType::dt_YYYYMMDD, std::nullopt},
      {"____/__", TDateType::dt_YYYYMMDD, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Impossible days, non-digits, too few or too many parts, dt_NoneCare, empty text and the
    // blank mask text all give no date.
    EXPECT_EQ(ReadPanelDate(c.text, "/", c.type, "____/__ "), c.want);
  }
  // The separator is a parameter, so "-" splits just as "/" does.
  EXPECT_EQ(ReadPanelDate("2024-05", "-", TDateType::dt_YYYYMMDD, ""), date(2024, 5, 1));
}

TEST_F(SelectPanelTest, OpenWindowButtonsFocusTheirTargetAndAskTheForm) {
  Hook();
  form->Show();
  // The button focuses its edit first and then asks the form, whose log names the edit; the panel
  // raises the open event before its click.
  panel->FinalButton()->Click();
  EXPECT_TRUE(panel->edFinal()->Focused());
  EXPECT_EQ(form->log, "openwin:edFinal:0 ");
  EXPECT_EQ(events.Take(), "open:edFinal click:Sp01 ");

  panel->SetStyle(TSelectStyle::sp_Discrete);
  events.Take();
  form->log.clear();
  // In the list style the list button targets the list box the same way.
  panel->ListButton()->Click();
  EXPECT_TRUE(panel->ListBox()->Focused());
  EXPECT_EQ(form->log, "openwin:ListBox:0 ");

  // Turning CanOpenWin off hides the open buttons of both pages.
  panel->SetCanOpenWin(false);
  EXPECT_FALSE(panel->ListButton()->Visible());
  EXPECT_FALSE(panel->BeginButton()->Visible());
}

TEST_F(SelectPanelTest, DeleteAndClearButtons) {
  Hook();
  panel->SetStyle(TSelectStyle::sp_Discrete);
  for (const char* value : {"a", "b", "c"})
    panel->AddItem({value});
  events.Take();
  panel->Items()->Item(0)->SetSelected(true);
  panel->Items()->Item(2)->SetSelected(true);
  // Selecting rows from code raises OnItemSelect with each row's caption and index.
  EXPECT_EQ(events.Take(), "select:a@0+ select:c@2+ ");

  events.acceptDelete = false;
  // Vetoed: the rows stay, yet the delete and click events are still raised.
  panel->DeleteButton()->Click();
  EXPECT_EQ(Rows().size(), 3u);
  events.acceptDelete = true;
  // Accepted: the selected "a" and "c" go and "b" is left.
  panel->DeleteButton()->Click();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(events.Take(), "delete:Sp01 click:Sp01 delete:Sp01 click:Sp01 ");

  // The form must be shown for the clear button to focus the list box.
  form->Show();
  panel->ClearButton()->Click();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(panel->ListBox()->Focused());
  EXPECT_EQ(events.Take(), "clear:Sp01 click:Sp01 ");
}

TEST_F(SelectPanelTest, ChildEventsArriveAsThePanels) {
  Hook();
  form->Show();
  // The form point is the panel's 10,10 plus the edit's place in the panel plus 3, which arrives
  // as 3,3 in the edit's own coordinates.
  test::ClickAt(*form, 10 + panel->edBegin()->BoundsIn(panel).Left + 3,
                10 + panel->edBegin()->BoundsIn(panel).Top + 3);
  // Events of the edit arrive with the edit as sender.
  EXPECT_EQ(events.Take(), "down:edBegin 3,3 click:edBegin ");
  // A label speaks through the panel, at the panel's coordinates.
  const TRect label = panel->FinalLabel()->BoundsIn(panel);
  test::ClickAt(*form, 10 + label.Left + 1, 10 + label.Top + 1);
  // A label's mouse event arrives with the panel as sender, at the panel's coordinates.
  EXPECT_EQ(events.Take(), "down:Sp01 " + std::to_string(label.Left + 1) + "," +
                               std::to_string(label.Top + 1) + " click:Sp01 ");
  test::Press(*panel->edBegin(), VK_F5);
  EXPECT_EQ(events.Take(), "key:edBegin ");

  panel->SetEnabled(false);
  // Disabling the panel disables its children, and enabling it enables them again.
  EXPECT_FALSE(panel->edBegin()->Enabled());
  EXPECT_FALSE(panel->ClearButton()->Enabled());
  panel->SetEnabled(true);
  EXPECT_TRUE(panel->ListBox()->Enabled());
}

TEST_F(SelectPanelTest, AGlyphThatCannotBeLoadedLeavesTheButtonsWithout) {
  // Glyph 9 loads, and the panel passes it on to its buttons.
  panel->SetGlyphIndex(9);
  EXPECT_EQ(panel->GlyphIndex(), 9);
  EXPECT_EQ(panel->ListButton()->GlyphIndex(), 9);
  // A failed load keeps the panel's old index but clears the buttons' index and glyph.
  panel->SetGlyphIndex(5);  // a number the library has no picture for
  EXPECT_EQ(panel->GlyphIndex(), 9);
  EXPECT_EQ(panel->BeginButton()->GlyphIndex(), 0);
  EXPECT_TRUE(panel->BeginButton()->Glyph()->Empty());
  // A single error message covers all three buttons.
  ASSERT_EQ(HeadlessMessages().Records().size(), 1u);  // said once for the three buttons
  EXPECT_EQ(HeadlessMessages().Records()[0].request.text, Gb("读取 BMP 发生错误"));
}

TEST_F(SelectPanelTest, IsReadFromAFormResource) {
  RegisterControlClasses();
  Owned<TLookupForm> read{new TLookupForm(nullptr)};
  ReadComponentResource(*read, R"(object frm: TLookupForm
  object Sp02: TSelectPanel
    Left = 8
    Top = 8
    Width = 300
    Height = 120
    Caption = 'Orders'
    BeginWords.Strings = ('From' 'From:')
    ColumnCaptions.Strings = ('Order' 'Name')
    Style = sp_UserChoice
    UserChoice = False
    ValueType = vt_Number
    CheckDuplicate = cd_CaseInsensitive
  end
end)");
  auto* sp = static_cast<TSelectPanel*>(read->FindComponent("Sp02"));
  ASSERT_NE(sp, nullptr);
  // The width read from the resource is kept, although the style differs from sp_Range.
  EXPECT_EQ(sp->Width(), 300);  // no size swap while loading
  EXPECT_EQ(sp->Style(), TSelectStyle::sp_UserChoice);
  EXPECT_FALSE(sp->UserChoice());
  // UserChoice = False in the user-choice style puts the panel in list mode and shows the list
  // page.
  EXPECT_FALSE(sp->IsRangeMode());
  EXPECT_TRUE(sp->ListPage()->Visible());
  EXPECT_EQ(sp->BeginLabel()->Caption(), "From:");
  EXPECT_EQ(sp->Columns()->Count(), 2);
  // ColumnCaptions from the resource create one column per line.
  EXPECT_EQ(sp->Columns()->Items(1)->Caption(), "Name");
  // Reading a duplicate check from the resource turns sorting on, as setting it in code does.
  EXPECT_TRUE(sp->SortListBox());
}

}  // namespace
}  // namespace ox
