/*
 * Tests the code-page converter of a client installed on a simulated machine. It covers the
 * language library's GB/Big5 translation, reading the code pages from the client or server
 * configuration, converting Variants and arrays, the interface and data wrappers with their
 * recovery, font choice, translating a whole form, and the message dialog. Each test first fixes
 * the system code page and writes the client configuration through Install. It then builds a
 * TCodeConverter, which reads the code pages when it is made. The form tests fill a SampleForm
 * with GB texts and afterwards expect each text in either its GB or its Big5 form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "lang/CodeConverter.h"
#include "platform/CodePage.h"
#include "tests/support/TestMachine.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/StatusBar.h"
#include "ui/TabSet.h"
#include "ui/TreeView.h"

namespace ox {
namespace {

namespace fs = std::filesystem;

// Big5 bytes of a UTF-8 text, for comparison with what the converter gives.
std::string Big5(std::string_view utf8) {
  return Utf8ToAnsi(utf8, 950);
}

// Texts in both forms: GB with Simplified characters, Big5 with Traditional ones.
struct Chinese {
  const char* simplified;
  const char* traditional;
};
// The last pair checks that ASCII letters, spaces and digits pass through translation unchanged.
constexpr Chinese kTexts[] = {
    {"简体中文", "簡體中文"}, {"报表", "報表"},         {"编号", "編號"},
    {"名称", "名稱"},         {"选择日期", "選擇日期"}, {"确定 OK 123", "確定 OK 123"},
};

// A client installation at C:\App\ whose CorvaneC.ini names the code pages, on a
// machine of the given system code page.
class CodeConverterTest : public ::testing::Test {
 protected:
  // Each test starts with no queued answers and no recorded boxes, since the dialog tests count
  // the records.
  void SetUp() override { HeadlessMessages().Reset(); }

  // The system code page is set before the configuration is written. A converter made afterwards
  // reads both, so Install must come before the converter is constructed.
  void Install(int acp, std::string_view uiCodePage, std::string_view dbCodePage) const {
    Machine().ansiCodePage = acp;
    machine.InstallClient("[CodePage]\r\nUICodePage=" + std::string(uiCodePage) +
                          "\r\nDBCodePage=" + std::string(dbCodePage) + "\r\n");
  }

  // Code page 936 stays the system code page until Install sets another.
  test::TestMachine machine{936};
};

// Round trip for every pair: simplified GB to traditional Big5 and back. An empty text stays
// empty.
TEST_F(CodeConverterTest, LanguageLibraryTurnsSimplifiedGbIntoTraditionalBig5AndBack) {
  const TTranslator translator;
  for (const Chinese& text : kTexts) {
    SCOPED_TRACE(text.simplified);
    EXPECT_EQ(translator.GBtoBIG5(Gb(text.simplified)), Big5(text.traditional));
    EXPECT_EQ(translator.BIG5toGB(Big5(text.traditional)), Gb(text.simplified));
  }
  EXPECT_EQ(translator.GBtoBIG5(""), "");
}

// A library that loads but lacks the entry points gives one message, and a path with no file gives
// another. The .dll name still finds the .so copied into the simulated C:\App.
TEST_F(CodeConverterTest, TranslatorReportsALibraryWithoutItsEntryPoints) {
  // The platform tests' library under the language library's name.
  fs::create_directories(machine.driveC().path() / "App");
  fs::copy_file(OX_DECOY_LIB_FILE, machine.driveC().path() / "App/Oxlanguage.so");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"C:\\App\\Oxlanguage.dll", "Get Library Procedure Address Error!"},
      {"C:\\Nowhere\\Oxlanguage.dll", "Load Library C:\\Nowhere\\Oxlanguage.dll Error!"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    try {
      // Construction alone has to throw; reaching the next line counts as a failure.
      TTranslator translator(name);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

// The client configuration asks for a Big5 interface and GB data on a GB system, which gives modes
// 2 and 2. After the switch to server design and a reload, the server's interface page 936 equals
// the system page, giving mode 0, and its data page 950 gives mode 1.
TEST_F(CodeConverterTest, ReadsItsCodePagesFromTheClientOrTheServerConfiguration) {
  Install(936, "950", "936");
  machine.WriteRegistry(
      "[HKEY_LOCAL_MACHINE\\Software\\QMX\\Corvane]\r\n\"ClientPath\"=\"C:\\\\App\\\\\"\r\n"
      "\"ServerPath\"=\"C:\\\\Srv\\\\\"\r\n");
  machine.WriteFile("C:\\Srv\\CorvaneS.ini", "[CodePage]\r\nUICodePage=936\r\nDBCodePage=950\r\n");
  TCodeConverter converter(nullptr);
  EXPECT_EQ(converter.DesignType(), dtClient);
  EXPECT_EQ(converter.FUICodePage(), "950");
  EXPECT_EQ(converter.FUIConvertMode(), 2);
  EXPECT_EQ(converter.FDBConvertMode(), 2);
  ASSERT_NE(converter.FTranslator(), nullptr);

  // A design type set later takes effect only with the next reading.
  converter.SetDesignType(dtServer);
  EXPECT_EQ(converter.FUICodePage(), "950");
  // Rereads the code pages, this time through the server path in the registry.
  converter.LoadCodePages();
  EXPECT_EQ(converter.FSysCodePage(), "936");
  EXPECT_EQ(converter.FUICodePage(), "936");
  EXPECT_EQ(converter.FDBCodePage(), "950");
  EXPECT_EQ(converter.FUIConvertMode(), 0);
  EXPECT_EQ(converter.FDBConvertMode(), 1);
}

// DesignType can be reached by name through the class info. Writing its enum name "dtServer"
// changes the created converter.
TEST_F(CodeConverterTest, DesignTypeIsPublishedAndTheClassCreatable) {
  Install(936, "936", "936");
  const ClassInfo& info = TCodeConverter::StaticClassInfo();
  ASSERT_TRUE(info.IsCreatable());
  Owned<TComponent> created(info.Create(nullptr));
  const PropInfo* prop = info.FindProperty("DesignType");
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->names, (std::vector<std::string>{"dtClient", "dtServer"}));
  SetPropValue(*created, *prop, "dtServer");
  EXPECT_EQ(static_cast<TCodeConverter&>(*created).DesignType(), dtServer);
}

// Builds a 1-D array with bounds low..low+n-1, filled in order. For example, four values with low
// 1 give bounds 1..4.
Variant Array1(std::initializer_list<Variant> values, int low = 0) {
  Variant array = VarArrayCreate({low, low + static_cast<int>(values.size()) - 1});
  int i = low;
  for (const Variant& value : values)
    array[i++] = value;
  return array;
}

// Rows start at 0 and columns at 1, so input column c lands at c+1. The first row sets the column
// count, so rows must not be empty.
Variant Array2(const std::vector<std::vector<Variant>>& rows) {
  Variant array = VarArrayCreate(
      {0, static_cast<int>(rows.size()) - 1, 1, static_cast<int>(rows.front().size())});
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      array(r, c + 1) = rows[r][c];
  return array;
}

// Mode 1 turns Big5 into GB and mode 2 turns GB into Big5, while modes 0, 3 and 4 keep texts.
// Empty and null values pass through. A number becomes a text in modes 2 and 1 but is kept in mode
// 4. This holds at any nesting, and arrays keep their bounds and shape.
TEST_F(CodeConverterTest, ConvertCodePageConvertsTextsAloneAndInArraysOfAnyNesting) {
  Install(936, "950", "936");
  const TCodeConverter converter(nullptr);
  const Variant gb = Gb("报表"), big5 = Big5("報表");
  const Variant gb2 = Gb("编号"), big52 = Big5("編號");
  const struct Case {
    const char* what;
    TCodePageChangeType mode;
    Variant in, out;
  } cases[] = {
      {"mode 0", 0, gb, gb},
      {"GB to Big5", 2, gb, big5},
      {"Big5 to GB", 1, big5, gb},
      {"mode 3 keeps texts", 3, gb, gb},
      {"mode 4 keeps texts", 4, gb, gb},
      {"unassigned", 2, Variant(), Variant()},
      {"null", 1, Variant::Null(), Variant::Null()},
      {"a number alone becomes a text", 2, Variant(12), Variant("12")},
      {"1-D with bounds 1..4", 2, Array1({gb, 7, Variant::Null(), gb2}, 1),
       Array1({big5, "7", Variant::Null(), big52}, 1)},
      {"1-D nested", 1, Array1({big5, Array1({big52, Array1({big5})})}),
       Array1({gb, Array1({gb2, Array1({gb})})})},
      {"1-D in mode 4 keeps its numbers", 4, Array1({gb, 7}), Array1({gb, 7})},
      {"2-D", 2, Array2({{gb, 3}, {Variant(), gb2}}), Array2({{big5, "3"}, {Variant(), big52}})},
      {"2-D holding a 1-D", 1, Array2({{Array1({big5, big52})}}), Array2({{Array1({gb, gb2})}})},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    const Variant result = converter.ConvertCodePage(t.mode, t.in);
    EXPECT_EQ(result, t.out);
    // The Variant type is compared too, so a number turned into text is told apart from one left
    // as a number.
    EXPECT_EQ(VarType(result), VarType(t.out));
  }

  // A typed array whose elements come back as narrow texts is typed for them.
  const auto typed = [](std::uint16_t type, std::initializer_list<int> bounds,
                        std::initializer_list<Variant> values) {
    // Creates an array of the given element type and bounds and fills it in the order elements()
    // lists them. For bounds {0,0,0,1}, the two values fill a 1 by 2 grid.
    Variant array = VarArrayCreate(bounds, type);
    std::copy(values.begin(), values.end(), array.array().elements().begin());
    return array;
  };
  const struct Typed {
    const char* what;
    Variant in, out;
  } typedCases[] = {
      {"wide texts", typed(varOleStr, {0, 1}, {Variant(u"报表"), Variant(u"编号")}),
       typed(varString, {0, 1}, {big5, big52})},
      {"numbers", typed(varInteger, {1, 2}, {7, 8}), typed(varString, {1, 2}, {"7", "8"})},
      {"2-D numbers", typed(varInteger, {0, 0, 0, 1}, {3, 4}),
       typed(varString, {0, 0, 0, 1}, {"3", "4"})},
  };
  // Whatever the element type going in, wide texts or integers, mode 2 returns an array of narrow
  // strings. The wide GB texts come out as Big5.
  for (const Typed& t : typedCases) {
    SCOPED_TRACE(t.what);
    const Variant result = converter.ConvertCodePage(2, t.in);
    EXPECT_EQ(VarType(result), varArray | varString);
    EXPECT_EQ(result, t.out);
  }
}

// In the second case, interface mode 4 leaves texts alone both ways, while data mode 1 turns Big5
// into GB and recovery turns GB back into Big5. The third case's setup gets no translator, so
// every text stays as it was.
TEST_F(CodeConverterTest, WrappersFollowTheirModesAndRecoverGoesTheOtherWay) {
  const Variant gb = Gb("名称"), big5 = Big5("名稱");
  struct InOut {
    Variant in, out;
  };
  const struct Case {
    const char* what;
    int acp;
    const char* ui;
    const char* db;
    InOut convertUI, convertData, recoverUI, recoverData;
  } cases[] = {
      {"Big5 interface, GB database: modes 2 and 2",
       936,
       "950",
       "936",
       {gb, big5},
       {gb, big5},
       {big5, gb},
       {big5, gb}},
      {"GB interface, Big5 database and Windows: modes 4 and 1",
       950,
       "936",
       "950",
       {gb, gb},
       {big5, gb},
       {big5, big5},
       {gb, big5}},
      {"GB interface, Big5 database, GB Windows: no translator",
       936,
       "936",
       "950",
       {gb, gb},
       {big5, big5},
       {big5, big5},
       {gb, gb}},
  };
  // A converter is built per case after Install, because it takes its modes from the configuration
  // present when it is made.
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Install(t.acp, t.ui, t.db);
    const TCodeConverter converter(nullptr);
    EXPECT_EQ(converter.ConvertUIString(t.convertUI.in), t.convertUI.out);
    EXPECT_EQ(converter.ConvertDataString(t.convertData.in), t.convertData.out);
    EXPECT_EQ(converter.RecoverUIString(t.recoverUI.in), t.recoverUI.out);
    EXPECT_EQ(converter.RecoverDataString(t.recoverData.in), t.recoverData.out);
  }
}

// Modes 0, 1 and 4 give the GB charset and modes 2 and 3 give Big5. Other modes, such as 5 and
// 255, leave the name and charset the case set up. The size never changes.
TEST_F(CodeConverterTest, SetUIFontPicksSimSunWithTheCharsetOfTheMode) {
  Install(936, "936", "936");
  const TCodeConverter converter(nullptr);
  const struct {
    TCodePageChangeType mode;
    const char* name;
    int charset;
  } cases[] = {{0, "SimSun", GB2312_CHARSET},      {1, "SimSun", GB2312_CHARSET},
               {2, "SimSun", CHINESEBIG5_CHARSET}, {3, "SimSun", CHINESEBIG5_CHARSET},
               {4, "SimSun", GB2312_CHARSET},      {5, "Arial", ANSI_CHARSET},
               {255, "Arial", ANSI_CHARSET}};
  for (const auto& [mode, name, charset] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    // A fresh font per case, so every mode starts from the same name, charset and size.
    TFont font;
    font.SetName("Arial");
    font.SetCharset(ANSI_CHARSET);
    font.SetSize(12);
    converter.SetUIFont(mode, font);
    EXPECT_EQ(font.Name(), name);
    EXPECT_EQ(font.Charset(), charset);
    EXPECT_EQ(font.Size(), 12);
  }
}

// A form with one control of each kind the converter knows, holding GB texts.
struct SampleForm {
  // Every control is made with the form as owner and placed on the form. The combo and tab indices
  // are set after their items, so the tests can check that conversion keeps them.
  SampleForm() {
    form->SetCaption(Gb("报表"));
    form->SetHint(Gb("名称"));
    auto place = [this](TControl* control) { control->SetParent(form.get()); };
    label = new TLabel(form.get());
    place(label);
    label->SetCaption(Gb("编号"));
    label->SetHint(Gb("选择日期"));
    edit = new TEdit(form.get());
    place(edit);
    edit->SetText(Gb("简体中文"));
    listCombo = new TComboBox(form.get());
    place(listCombo);
    listCombo->SetStyle(TComboBoxStyle::csDropDownList);
    // A drop-down list with item 1 selected, so its Text is the second line, which Texts() reads
    // as the combo text.
    listCombo->Items()->SetText(Gb("报表\r\n编号\r\n"));
    listCombo->SetItemIndex(1);
    // Left in the default style with no selection, so the owner-draw case can check that it moves
    // to the first line.
    editCombo = new TComboBox(form.get());
    place(editCombo);
    editCombo->Items()->SetText(Gb("名称\r\n报表\r\n"));
    listBox = new TListBox(form.get());
    place(listBox);
    listBox->Items()->Add(Gb("名称"));
    memo = new TMemo(form.get());
    place(memo);
    memo->Lines()->Add(Gb("确定 OK 123"));
    view = new TListView(form.get());
    place(view);
    view->Columns()->Add()->SetCaption(Gb("编号"));
    TListItem* item = view->Items()->Add();
    item->SetCaption(Gb("报表"));
    item->SubItems()->Add(Gb("名称"));
    panel = new TSelectPanel(form.get());
    place(panel);
    // Texts() reads the last child hint, which is this one.
    panel->ChildHints()->Add(Gb("选择日期"));
    panel->BeginWords()->SetStrings(0, Gb("编号"));
    panel->FinalWords()->SetStrings(0, Gb("名称"));
    panel->SetHintWord(Gb("报表"));
    panel->AddItem({Gb("简体中文"), Gb("名称")});
    panel->Columns()->Items(0)->SetCaption(Gb("编号"));
    tree = new TTreeView(form.get());
    place(tree);
    // The child node comes after its parent, so Contents() reads it as Item(1).
    tree->Items()->AddChild(tree->Items()->AddChild(nullptr, Gb("报表")), Gb("名称"));
    grid = new TStringGrid(form.get());
    place(grid);
    grid->SetCells(1, 2, Gb("编号"));
    status = new TStatusBar(form.get());
    place(status);
    static_cast<TStatusPanel*>(status->Panels()->Add())->SetText(Gb("选择日期"));
    tabs = new TTabSet(form.get());
    place(tabs);
    tabs->Tabs()->SetText(Gb("报表\r\n名称\r\n"));
    tabs->SetTabIndex(1);
    menu = new TPopupMenu(form.get());
    menuItem = new TMenuItem(form.get());
    menu->Items()->Add(menuItem);
    menuItem->SetCaption(Gb("确定 OK 123"));
  }

  // Every converted text: where it is, how it reads now, and its Chinese.
  struct Text {
    const char* where;
    std::function<std::string()> now;
    Chinese chinese;
  };
  // Each entry reads its control at the moment of the call, so one list serves before and after
  // conversion. The form caption is left out because it follows the system code page rather than
  // the interface.
  std::vector<Text> Texts() const {
    return {
        {"form hint", [this] { return form->Hint(); }, {"名称", "名稱"}},
        {"label caption", [this] { return label->Caption(); }, {"编号", "編號"}},
        {"label hint", [this] { return label->Hint(); }, {"选择日期", "選擇日期"}},
        {"edit text", [this] { return edit->Text(); }, {"简体中文", "簡體中文"}},
        {"combo items", [this] { return listCombo->Items()->Strings(0); }, {"报表", "報表"}},
        {"combo text", [this] { return listCombo->Text(); }, {"编号", "編號"}},
        {"list box items", [this] { return listBox->Items()->Strings(0); }, {"名称", "名稱"}},
        {"memo lines",
         [this] { return memo->Lines()->Strings(0); },
         {"确定 OK 123", "確定 OK 123"}},
        {"list column", [this] { return view->Column(0)->Caption(); }, {"编号", "編號"}},
        {"list item", [this] { return view->Items()->Item(0)->Caption(); }, {"报表", "報表"}},
        {"list sub-item",
         [this] { return view->Items()->Item(0)->SubItems()->Strings(0); },
         {"名称", "名稱"}},
        {"panel child hints",
         [this] { return panel->ChildHints()->Strings(panel->ChildHints()->Count() - 1); },
         {"选择日期", "選擇日期"}},
        {"panel begin words", [this] { return panel->BeginWords()->Strings(0); }, {"编号", "編號"}},
        {"panel final words", [this] { return panel->FinalWords()->Strings(0); }, {"名称", "名稱"}},
        {"panel hint word", [this] { return panel->HintWord(); }, {"报表", "報表"}},
        {"panel column",
         [this] { return panel->Columns()->Items(0)->Caption(); },
         {"编号", "編號"}},
        {"panel cell",
         [this] { return panel->Items()->Item(0)->SubItems()->Strings(0); },
         {"名称", "名稱"}},
        {"status panel",
         [this] { return static_cast<TStatusPanel*>(status->Panels()->Items(0))->Text(); },
         {"选择日期", "選擇日期"}},
        {"tab", [this] { return tabs->Tabs()->Strings(1); }, {"名称", "名稱"}},
        {"menu item", [this] { return menuItem->Caption(); }, {"确定 OK 123", "確定 OK 123"}},
    };
  }
  // The texts only a conversion of the contents touches.
  std::vector<Text> Contents() const {
    return {
        {"tree node", [this] { return tree->Items()->Item(1)->Text(); }, {"名称", "名稱"}},
        {"grid cell", [this] { return grid->Cells(1, 2); }, {"编号", "編號"}},
    };
  }

  // Declared first, so the form exists before the constructor body creates the controls below with
  // it as their owner.
  Owned<TForm> form{CreateForm<TForm>(nullptr)};
  TLabel* label;
  TEdit* edit;
  TComboBox* listCombo;
  TComboBox* editCombo;
  TListBox* listBox;
  TMemo* memo;
  TListView* view;
  TSelectPanel* panel;
  TTreeView* tree;
  TStringGrid* grid;
  TStatusBar* status;
  TTabSet* tabs;
  TPopupMenu* menu;
  TMenuItem* menuItem;
};

// A converted text must read as the traditional Big5; an unconverted one must still be the
// simplified GB.
void ExpectTexts(const std::vector<SampleForm::Text>& texts, bool converted) {
  for (const SampleForm::Text& text : texts) {
    SCOPED_TRACE(text.where);
    EXPECT_EQ(text.now(), converted ? Big5(text.chinese.traditional) : Gb(text.chinese.simplified));
  }
}

// With GB data throughout, texts become Big5 only for a Big5 interface. The caption becomes Big5
// whenever the system code page is 950, whatever the interface. Fonts and owner drawing change in
// every case except GB on GB.
TEST_F(CodeConverterTest, DoTranslateConvertsAFormByItsUserInterfaceAndSystemCodePages) {
  const struct Case {
    const char* what;
    int acp;
    const char* ui;
    bool texts;    // texts become Big5
    bool caption;  // the form caption becomes Big5
    int charset;   // of the fonts; 0: fonts unchanged
    bool ownerDraw;
  } cases[] = {
      {"Big5 interface on GB Windows", 936, "950", true, false, CHINESEBIG5_CHARSET, true},
      {"Big5 interface on Big5 Windows", 950, "950", true, true, CHINESEBIG5_CHARSET, true},
      {"GB interface on Big5 Windows", 950, "936", false, true, GB2312_CHARSET, true},
      {"GB interface on GB Windows", 936, "936", false, false, 0, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Install(t.acp, t.ui, "936");
    SampleForm sample;
    // Created with the form as owner and not deleted here.
    auto* converter = new TCodeConverter(sample.form.get());
    // A copy taken before translation, so the all-GB case can show the hint font was left
    // untouched.
    const TFont hintFontBefore = *Screen().HintFont();

    // An empty second argument, and true, so the tree and grid contents convert as well; the next
    // test passes false.
    converter->DoTranslate(*sample.form, "", true);

    EXPECT_EQ(sample.form->Caption(), t.caption ? Big5("報表") : Gb("报表"));
    ExpectTexts(sample.Texts(), t.texts);
    ExpectTexts(sample.Contents(), t.texts);
    EXPECT_EQ(sample.listCombo->ItemIndex(), 1);
    EXPECT_EQ(sample.tabs->TabIndex(), 1);
    // When a charset applies, the label's font and the screen's hint, menu and icon fonts all take
    // the named Chinese font with that charset.
    if (t.charset != 0) {
      for (const TFont* font :
           {sample.label->Font(), Screen().HintFont(), Screen().MenuFont(), Screen().IconFont()}) {
        EXPECT_EQ(font->Name(), "SimSun");
        EXPECT_EQ(font->Charset(), t.charset);
      }
    } else {
      EXPECT_EQ(sample.label->Font()->Name(), "MS Sans Serif");
      EXPECT_EQ(*Screen().HintFont(), hintFontBefore);
    }
    // Owner drawing replaces the style of both combo boxes and the list box, and switches on the
    // popup menu's owner drawing.
    const auto fixed =
        t.ownerDraw ? TComboBoxStyle::csOwnerDrawFixed : TComboBoxStyle::csDropDownList;
    EXPECT_EQ(sample.listCombo->Style(), fixed);
    EXPECT_EQ(sample.editCombo->Style(),
              t.ownerDraw ? TComboBoxStyle::csOwnerDrawFixed : TComboBoxStyle::csDropDown);
    // An owner-drawn combo box without a selection shows its first line.
    EXPECT_EQ(sample.editCombo->ItemIndex(), t.ownerDraw ? 0 : -1);
    EXPECT_EQ(sample.listBox->Style(),
              t.ownerDraw ? TListBoxStyle::lbOwnerDrawFixed : TListBoxStyle::lbStandard);
    EXPECT_EQ(sample.menu->OwnerDraw(), t.ownerDraw);
    // Hints are on after translation in every case.
    EXPECT_TRUE(Application().ShowHint());
  }
}

// Without contents, the control texts still become Big5, but the tree node and grid cell keep
// their GB.
TEST_F(CodeConverterTest, DoTranslateWithoutContentsLeavesTreesAndGrids) {
  Install(936, "950", "936");
  SampleForm sample;
  auto* converter = new TCodeConverter(sample.form.get());
  converter->DoTranslate(*sample.form, "", false);
  ExpectTexts(sample.Texts(), true);
  ExpectTexts(sample.Contents(), false);
}

// The text gets six trailing spaces unless both the system and the interface are Big5. The charset
// follows the interface code page, the caption comes from the form, and the minimised form is
// restored before the box shows.
TEST_F(CodeConverterTest, MessageDialogWidensGbTextsAndTakesTheFormsCaptionAndFont) {
  const struct Case {
    int acp;
    const char* ui;
    const char* shown;  // "#" for the text
    int charset;
  } cases[] = {
      {936, "936", "#      ", GB2312_CHARSET},
      {950, "936", "#      ", GB2312_CHARSET},
      {936, "950", "#      ", CHINESEBIG5_CHARSET},
      {950, "950", "#", CHINESEBIG5_CHARSET},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.ui) + " on " + std::to_string(t.acp));
    Install(t.acp, t.ui, "936");
    HeadlessMessages().Reset();
    Owned<TForm> form(CreateForm<TForm>(nullptr));
    form->SetCaption(Gb("报表"));
    form->SetWindowState(TWindowState::wsMinimized);
    auto* converter = new TCodeConverter(form.get());
    // Queues the answer the headless box gives, so the dialog returns mrNo.
    HeadlessMessages().Push(mrNo);

    const std::string text = Gb("确定");
    EXPECT_EQ(converter->MessageDialog(text, mtConfirmation, {mbYes, mbNo}), mrNo);

    ASSERT_EQ(HeadlessMessages().Records().size(), 1u);
    const MessageBoxRequest& box = HeadlessMessages().Records()[0].request;
    std::string shown = t.shown;
    // Puts the GB text in place of "#" and keeps any trailing spaces after it.
    shown.replace(0, 1, text);
    EXPECT_EQ(box.text, shown);
    EXPECT_EQ(box.caption, Gb("报表"));
    EXPECT_EQ(box.type, mtConfirmation);
    EXPECT_EQ(box.buttons, (std::vector<TMsgDlgBtn>{mbYes, mbNo}));
    EXPECT_EQ(box.font.name, "SimSun");
    EXPECT_EQ(box.font.charset, t.charset);
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
  }
}

// An empty text returns 0 without showing a box and without restoring the minimised form.
TEST_F(CodeConverterTest, MessageDialogShowsNothingForAnEmptyText) {
  Install(936, "936", "936");
  Owned<TForm> form(CreateForm<TForm>(nullptr));
  form->SetWindowState(TWindowState::wsMinimized);
  auto* converter = new TCodeConverter(form.get());
  EXPECT_EQ(converter->MessageDialog("", mtError, {mbOK}), 0);
  EXPECT_TRUE(HeadlessMessages().Records().empty());
  EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
}

}  // namespace
}  // namespace ox
