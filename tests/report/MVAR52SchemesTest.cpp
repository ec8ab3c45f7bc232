// Condition schemes of the material variance form against the reference application
// server over TCP: saved through the save dialog, listed, opened back into every
// control, renamed, deleted; texts in GB and Big5 byte for byte; damaged texts on the
// server; each user seeing only his own schemes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "framework/GeneConditionCF.h"
#include "net/SocketTransport.h"
#include "platform/CodePage.h"
#include "report/MVAR52CF.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/framework/FormHost.h"
#include "tests/support/TestMachine.h"
#include "tests/ui/ControlInput.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/GroupBox.h"
#include "ui/ListView.h"

namespace ox {
namespace {

// The text the headless message service records when opening a scheme fails; the damaged-texts
// test compares each case's first recorded message with it.
constexpr const char* kOpenFailed = "msg R200235";

// Each test gets its own machine on code page 936 and a scheme server over a database file on that
// machine's drive C, reached through the socket transport, with every form it opens kept alive
// until teardown.
class MVAR52SchemesTest : public ::testing::Test {
 protected:
  // StartDaemon answers the port the client settings must name, so the server starts before any
  // form reads them; the validator is handed to the host here so rows a test adds to it later are
  // seen by forms opened afterwards.
  MVAR52SchemesTest() {
    HeadlessMessages().Reset();
    machine.InstallClient("[Server Information]\r\nComputerName=localhost\r\nServerPort=" +
                          std::to_string(server.StartDaemon()) + "\r\n");
    host->validator = validator;
  }
  // Forms go first, then the modal driver is cleared so no later modal form is answered by a
  // lambda of this test, and the transport saved at construction is put back.
  ~MVAR52SchemesTest() override {
    for (ComponentRef<TfrmMVAR52>& form : forms)
      if (form.get() != nullptr) form->Free();
    Application().SetModalDriver(nullptr);
    HeadlessMessages().Reset();
    SetSocketTransport(previous);
  }

  // The form as the controller opens it for the user, shown with its scheme list.
  TfrmMVAR52& Open(const std::string& user = "tester") {
    // Unlike the shared report-form fixture, an earlier form is not freed here, so two users'
    // forms can stay open side by side; all of them are freed at teardown.
    auto* made = CreateForm<TfrmMVAR52>(nullptr);
    forms.emplace_back(made);
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    made->HostObject = Variant(DispatchPtr(host));
    // The user is the first element of the array, the one the per-user test varies.
    EXPECT_TRUE(made->InitForm(VarArrayOf({user, "C01", "DB01", 0, "reserved"})))
        << made->MessageTexts();
    EXPECT_FALSE(made->LocalServer);
    made->Show();
    return *made;
  }
  template <typename T>
  static T& Part(TfrmMVAR52& form, std::string_view name) {
    auto* found = dynamic_cast<T*>(form.FindComponent(name));
    if (found == nullptr) throw EComponentError("No " + std::string(name));
    return *found;
  }
  // Saves through btnInsert, the dialog answering `name` (and OK to replacing).
  void Save(TfrmMVAR52& form, const std::string& name) {
    // The driver answers the dialog that btnInsert shows modally, typing the name and pressing OK;
    // it is cleared after the click so later modal forms are not answered with this name.
    Application().SetModalDriver([name](TCustomForm& modal) {
      auto& dialog = dynamic_cast<TfrmGeneCondition&>(modal);
      EXPECT_FALSE(dialog.gbDateFields()->Enabled());  // the report has no date conditions
      dialog.edConName()->SetText(name);
      dialog.btnOk()->Click();
      return true;
    });
    form.btnInsert()->Click();
    Application().SetModalDriver(nullptr);
  }
  // Answers the first item whose caption matches, or nullptr when none does; callers check with
  // ASSERT_NE before relying on it.
  static TListItem* Item(TfrmMVAR52& form, const std::string& caption) {
    TListItems& items = *form.lstCondition()->Items();
    for (int i = 0; i < items.Count(); ++i)
      if (items[i]->Caption() == caption) return items[i];
    return nullptr;
  }
  static std::vector<std::string> Captions(TfrmMVAR52& form) {
    std::vector<std::string> captions;
    TListItems& items = *form.lstCondition()->Items();
    for (int i = 0; i < items.Count(); ++i)
      captions.push_back(items[i]->Caption());
    return captions;
  }
  // btnOpen acts on the selected item, so selecting comes first.
  static void OpenScheme(TfrmMVAR52& form, const std::string& name) {
    form.lstCondition()->SetSelected(Item(form, name));
    form.btnOpen()->Click();
  }
  // Reads the store directly, bypassing the form, for one user and the MVAR52 report.
  std::vector<appserver::SchemeRow> Stored(const std::string& user = "tester") const {
    return server.store().Schemes(user, "MVAR52");
  }

  test::TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  // Declared after the server so the socket transport is installed once the harness exists; the
  // destructor restores the value saved here.
  SocketTransport previous = net::InstallSocketTransport();
  std::shared_ptr<test::Host> host =
      std::make_shared<test::Host>(std::make_shared<test::Settings>());
  std::shared_ptr<test::Validator> validator = std::make_shared<test::Validator>();
  std::vector<ComponentRef<TfrmMVAR52>> forms;
};

// The conditions and the note and sign-off blocks, all set to values made from `v`.
struct Conditions {
  std::string month, begin, final, row1, row2, block;
  bool split;
};

// Clears the work-order rows before adding two, so each fill leaves exactly two rows, as
// ExpectRestored asserts, whatever an earlier mode left.
void Fill(TfrmMVAR52& form, const Conditions& c) {
  form.ed01()->SetText(c.month);
  TSelectPanel& orders = *form.Sp02();
  orders.edBegin()->SetText(c.begin);
  orders.edFinal()->SetText(c.final);
  orders.Clear();
  orders.AddItem({c.row1, c.block});
  orders.AddItem({c.row2});
  form.chk03()->SetChecked(c.split);
  for (const char* block : {"Note", "SignIn"}) {
    const std::string b = block;
    // Names are built per block: block "Note" with c.block "A" sets edNoteID to "AID" and edNote1
    // to edNote3 to "A1" to "A3", and likewise for SignIn.
    dynamic_cast<TEdit&>(*form.FindComponent("ed" + b + "ID")).SetText(c.block + "ID");
    for (const char* line : {"1", "2", "3"})
      dynamic_cast<TEdit&>(*form.FindComponent("ed" + b + line)).SetText(c.block + line);
    dynamic_cast<TBitCheckBox&>(*form.FindComponent("chk" + b + "EPPrint")).SetChecked(c.split);
  }
}

// What a scheme of that panel style restores of the conditions.
void ExpectRestored(TfrmMVAR52& form, const Conditions& c, TSelectStyle style) {
  // The month is compared as its first four characters, a slash and characters five and six:
  // "2024/03" gives "2024" + "/" + "03".
  EXPECT_EQ(form.ed01()->Text(), c.month.substr(0, 4) + "/" + c.month.substr(5, 2));
  const TSelectPanel& orders = *form.Sp02();
  // Range edits are checked only when the panel opened in range mode; rows are checked when the
  // saved style is the list style or the panel ended in list mode, so a range scheme need not
  // bring back rows.
  if (orders.IsRangeMode()) {
    EXPECT_EQ(orders.edBegin()->Text(), c.begin);
    EXPECT_EQ(orders.edFinal()->Text(), c.final);
  }
  if (style == TSelectStyle::sp_Discrete || !orders.IsRangeMode()) {
    ASSERT_EQ(orders.Items()->Count(), 2);
    EXPECT_EQ((*orders.Items())[0]->Caption(), c.row1);
    EXPECT_EQ((*orders.Items())[0]->SubItems()->Strings(0), c.block);
    EXPECT_EQ((*orders.Items())[1]->Caption(), c.row2);
  }
  EXPECT_EQ(form.chk03()->Checked(), c.split);
  for (const char* block : {"Note", "SignIn"}) {
    const std::string b = block;
    EXPECT_EQ(dynamic_cast<TEdit&>(*form.FindComponent("ed" + b + "ID")).Text(), c.block + "ID");
    for (const char* line : {"1", "2", "3"})
      EXPECT_EQ(dynamic_cast<TEdit&>(*form.FindComponent("ed" + b + line)).Text(), c.block + line);
    EXPECT_EQ(dynamic_cast<TBitCheckBox&>(*form.FindComponent("chk" + b + "EPPrint")).Checked(),
              c.split);
  }
}

TEST_F(MVAR52SchemesTest, EveryConditionComesBackFromTheServerInEachPanelStyle) {
  TfrmMVAR52& form = Open();
  EXPECT_TRUE(form.pnlCondition()->Visible());
  // Only the first 40 characters are checked: the opening entries of the scheme's control list, in
  // the order the values are stored.
  EXPECT_EQ(form.SchemeControls.substr(0, 40), "ed01.text;Sp02.style;chk03.checked;edNot");
  const Conditions saved{"2024/03",    "01  -00001", "01  -00009", "01  -00005",
                         "02  -00006", "A",          true};
  const Conditions changed{"2023/11", "09  -1", "09  -2", "x", "y", "B", false};
  const struct Mode {
    const char* name;
    TSelectStyle style;
    bool range;
  } modes[] = {{"range", TSelectStyle::sp_Range, true},
               {"list", TSelectStyle::sp_Discrete, false},
               {"choice, range", TSelectStyle::sp_UserChoice, true},
               {"choice, list", TSelectStyle::sp_UserChoice, false}};
  // For each mode: fill, save, overwrite with other values and flip the range choice, then open;
  // every value seen afterwards must have come back from the server.
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    form.Sp02()->SetStyle(m.style);
    form.Sp02()->SetUserChoice(m.range);
    Fill(form, saved);
    Save(form, m.name);
    ASSERT_NE(Item(form, m.name), nullptr);
    Fill(form, changed);
    form.Sp02()->SetUserChoice(!m.range);
    OpenScheme(form, m.name);
    ExpectRestored(form, saved, m.style);
  }
  EXPECT_EQ(Stored().size(), 4u);
  EXPECT_TRUE(HeadlessMessages().Records().empty());

  // The same texts reach a form opened later.
  TfrmMVAR52& later = Open();
  later.Sp02()->SetStyle(TSelectStyle::sp_UserChoice);
  later.Sp02()->SetUserChoice(true);
  OpenScheme(later, "choice, list");
  EXPECT_FALSE(later.Sp02()->UserChoice());
  ExpectRestored(later, saved, TSelectStyle::sp_UserChoice);
}

TEST_F(MVAR52SchemesTest, GbAndBig5TextsTravelByteForByte) {
  TfrmMVAR52& form = Open();
  // The Big5 texts are made with code page 950 explicitly, while the machine runs on 936, so both
  // encodings pass through the same client unchanged.
  const std::string gbName = Gb("月末结账"), big5Name = Utf8ToAnsi("月末結帳", 950);
  const std::string big5Text = Utf8ToAnsi("備註：料工費", 950), gbText = Gb("备注：料工费");
  for (const auto& [name, text] : {std::pair{gbName, gbText}, std::pair{big5Name, big5Text}}) {
    form.edNoteID()->SetText(text);
    Save(form, name);
    form.edNoteID()->SetText("");
    OpenScheme(form, name);
    EXPECT_EQ(form.edNoteID()->Text(), text);
  }
  std::vector<std::string> names;
  for (const appserver::SchemeRow& row : Stored())
    names.push_back(row.name);
  EXPECT_EQ(names.size(), 2u);
  // The Big5 name must be stored with exactly the bytes sent.
  EXPECT_NE(std::find(names.begin(), names.end(), big5Name), names.end());
  EXPECT_EQ(Captions(form).size(), 2u);
}

TEST_F(MVAR52SchemesTest, EachUserSeesOnlyHisOwnSchemes) {
  TfrmMVAR52& mine = Open("tester");
  Save(mine, "same");
  TfrmMVAR52& theirs = Open("other");
  EXPECT_TRUE(Captions(theirs).empty());
  theirs.chk03()->SetChecked(true);
  Save(theirs, "same");  // the name is free for another user
  mine.chk03()->SetChecked(true);
  OpenScheme(mine, "same");
  // Opening restores the box as it was when "same" was first saved by this user, not the other
  // user's checked box nor the value just set.
  EXPECT_FALSE(mine.chk03()->Checked());
  EXPECT_EQ(Stored("tester").size(), 1u);
  EXPECT_EQ(Stored("other").size(), 1u);
  EXPECT_EQ(Captions(mine), std::vector<std::string>{"same"});
}

TEST_F(MVAR52SchemesTest, AnExistingNameIsReplacedOnlyWhenTheUserSaysSo) {
  TfrmMVAR52& form = Open();
  Save(form, "m");
  // A validator row for this key makes the dialog treat "m" as taken.
  validator->rows["GENES;01;m|tester|MVAR52"] = VarArrayOf({"m"});
  form.chk03()->SetChecked(true);
  // Answers are consumed in the order pushed: Cancel to the first replace question, OK to the
  // second; PendingAnswers at the end shows both were used.
  HeadlessMessages().Push(mrCancel, Gb("此方案名已存在"));
  HeadlessMessages().Push(mrOk, Gb("此方案名已存在"));
  Application().SetModalDriver([](TCustomForm& modal) {
    auto& dialog = dynamic_cast<TfrmGeneCondition&>(modal);
    dialog.edConName()->SetText("m");
    dialog.btnOk()->Click();  // cancelled: the dialog stays
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    dialog.btnOk()->Click();
    EXPECT_TRUE(dialog.Replace());
    return true;
  });
  form.btnInsert()->Click();
  ASSERT_EQ(Stored().size(), 1u);
  // The single row now holds the checked box, so the replacement overwrote rather than added.
  EXPECT_NE(Stored()[0].values.find("True"), std::string::npos);
  EXPECT_EQ(HeadlessMessages().PendingAnswers(), 0u);
}

TEST_F(MVAR52SchemesTest, RenamesAreCheckedBeforeTheServerIsAsked) {
  TfrmMVAR52& form = Open();
  Save(form, "ab");
  Save(form, "cd");
  TListItem* item = Item(form, "ab");
  const struct Case {
    std::string typed;
    std::string kept;
    const char* told;
  } cases[] = {
      {" ", "ab", "方案名不可空白!"},
      {Gb("一二三四五六七八九十零"), "ab", "方案名长度不可大于20!"},
      {"cd", "ab", "此方案名称已经存在！"},
      {"AB", "AB", nullptr},  // differs only in case: accepted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    HeadlessMessages().ClearRecords();
    std::string text = c.typed;
    // The handler is called directly with the text by reference; on rejection it puts back the old
    // caption, which `kept` records.
    form.lstConditionEdited(form.lstCondition(), item, text);
    EXPECT_EQ(text, c.kept);
    if (c.told != nullptr) {
      ASSERT_EQ(HeadlessMessages().Records().size(), 1u);
      EXPECT_EQ(HeadlessMessages().Records()[0].request.text, Gb(c.told));
    } else {
      EXPECT_TRUE(HeadlessMessages().Records().empty());
    }
  }
  std::vector<std::string> names;
  for (const appserver::SchemeRow& row : Stored())
    names.push_back(row.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AB", "cd"}));
  // The renamed scheme opens from the list's data under its new name.
  item->SetCaption("AB");
  form.chk03()->SetChecked(true);
  OpenScheme(form, "AB");
  EXPECT_FALSE(form.chk03()->Checked());

  // Edited in place in the list, as a person does.
  TListItem* other = Item(form, "cd");
  TListView& list = *form.lstCondition();
  list.SetFocus();
  list.SetItemFocused(other);
  // F2 starts the in-place edit; the typed text and Return finish it, and the rename must reach
  // the server.
  test::Press(list, VK_F2);
  ASSERT_TRUE(list.IsEditing());
  test::Type("ef");
  test::Press(VK_RETURN);
  EXPECT_EQ(other->Caption(), "ef");
  const std::vector<appserver::SchemeRow> rows = Stored();
  ASSERT_EQ(rows.size(), 2u);
  // The store's row order is not fixed, so either row may hold the new name.
  EXPECT_TRUE(rows[0].name == "ef" || rows[1].name == "ef");
}

TEST_F(MVAR52SchemesTest, DeletingAsksFirstAndNoSendsNothing) {
  TfrmMVAR52& form = Open();
  Save(form, "gone");
  form.lstCondition()->SetSelected(Item(form, "gone"));
  // The pushed answer carries the expected question, the prompt followed by the scheme's name; No
  // must leave the server row.
  HeadlessMessages().Push(mrNo, Gb("确实要删除此方案吗？") + "gone");
  form.btnDelete()->Click();
  EXPECT_EQ(Stored().size(), 1u);
  HeadlessMessages().Push(mrYes);
  form.btnDelete()->Click();
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(Captions(form).empty());
}

TEST_F(MVAR52SchemesTest, TheViewButtonStepsThroughTheFourViews) {
  TfrmMVAR52& form = Open();
  TListView& list = *form.lstCondition();
  EXPECT_EQ(list.Columns()->Count(), 2);
  EXPECT_EQ(list.Column(0)->Caption(), Gb("方案名称"));
  EXPECT_EQ(list.Column(1)->Caption(), Gb("创建时间"));
  const TViewStyle expected[] = {TViewStyle::vsSmallIcon, TViewStyle::vsList, TViewStyle::vsReport,
                                 TViewStyle::vsIcon};
  for (int i = 0; i < 4; ++i) {
    form.ToolButton1()->Click();
    EXPECT_EQ(list.ViewStyle(), expected[i]);
    // After click i the menu item (i + 1) % 4 is checked: the first click checks item 1, the
    // fourth wraps to item 0.
    EXPECT_TRUE(form.mnList()->Items()->Items((i + 1) % 4)->Checked());
  }
}

// Texts changed on the server behind the client's back: the bad entry fails or is
// skipped, the entries before it stay applied, and nothing else is touched.
TEST_F(MVAR52SchemesTest, DamagedTextsOnTheServerFailOrAreSkippedButNeverCrash) {
  // Four control entries; each case's values are lines ended by CR LF, one per entry, and each
  // case breaks that shape in a different way.
  const std::string controls = "ed01.text;Sp02.style;chk03.checked;edNoteID.text;";
  const struct Case {
    const char* name;
    std::string values;
    bool fails;
  } cases[] = {
      {"truncated", "202403\r\nsp_UserChoice\x03Tr", true},
      {"junk", std::string("\xff\x00\x03\x04\x01\r\n\r\n\x80", 10), true},
      {"lines missing", "202403\r\n", true},
      {"not a panel text", "202403\r\nhello\r\nFalse\r\nN9\r\n", false},
      {"no line ends", "202403sp_Discrete", true},
  };
  // Rows go straight into the store, so the client has never seen these texts before opening them.
  for (const Case& c : cases)
    server.store().SaveScheme({c.name, "tester", "MVAR52", controls, c.values, "20240101"}, false);
  TfrmMVAR52& form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessMessages().ClearRecords();
    OpenScheme(form, c.name);
    // A case counts as failed only when the first recorded message is the open-failure text.
    const bool told = !HeadlessMessages().Records().empty() &&
                      HeadlessMessages().Records()[0].request.text == kOpenFailed;
    EXPECT_EQ(told, c.fails);
  }
  // The "not a panel text" case does not fail, and its fourth line still lands in edNoteID; the
  // later failing case leaves it there.
  EXPECT_EQ(form.edNoteID()->Text(), "N9");
  // Opening never changes the server: all five damaged rows remain.
  EXPECT_EQ(Stored().size(), 5u);
}

}  // namespace
}  // namespace ox
