// The material variance summary form against the reference server made in this
// process, driven by keys and clicks: its resource, its four condition entries, the
// work-order lookup in both panel modes, the page-end check box, and the inputs that
// must never reach the server.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "platform/CodePage.h"
#include "report/MVAR52CF.h"
#include "tests/report/MVAR52Form.h"
#include "tests/ui/ControlInput.h"
#include "tests/ui/RecordingBackend.h"
#include "ui/ComboBox.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

namespace ox {
namespace {

// Wires the host's lookups before any test opens the form. The form queries a fresh validator, and
// lookupWindow is the same object the host holds, so a test sets its answers and reads its
// requests.
class MVAR52Test : public test::MVAR52FormTest {
 protected:
  MVAR52Test() {
    host->validator = std::make_shared<test::Validator>();
    host->lookupWindow = lookupWindow;
  }
  // The year-month typed into ed01 and the focus moved on to the work orders.
  static void TypeYearMonth(TfrmMVAR52& shown, std::string_view typed) {
    // Focus comes first so the typed keys land in ed01. Moving on to Sp02's begin edit is the step
    // that leaves ed01, as a person tabbing on would.
    shown.ed01()->SetFocus();
    test::Type(*shown.ed01(), typed);
    shown.Sp02()->edBegin()->SetFocus();
  }
  // Zero after a refused OK, one after a good one.
  std::size_t StoredJobs() const { return server.store().Entries().size(); }

  std::shared_ptr<test::LookupWindow> lookupWindow = std::make_shared<test::LookupWindow>();
};

// The family of peer each kind of control needs.
PeerFamily FamilyOf(const TControl& control) {
  if (dynamic_cast<const TCustomForm*>(&control)) return PeerFamily::Window;
  if (dynamic_cast<const TCustomEdit*>(&control)) return PeerFamily::Edit;
  if (dynamic_cast<const TButton*>(&control) || dynamic_cast<const TCheckBox*>(&control) ||
      dynamic_cast<const TRadioButton*>(&control) || dynamic_cast<const TSpeedButton*>(&control) ||
      dynamic_cast<const TToolButton*>(&control) || dynamic_cast<const TBitCheckBox*>(&control))
    return PeerFamily::Button;
  if (dynamic_cast<const TComboBox*>(&control)) return PeerFamily::List;
  if (dynamic_cast<const TListView*>(&control)) return PeerFamily::ListView;
  if (dynamic_cast<const TCustomTabControl*>(&control)) return PeerFamily::PageControl;
  return PeerFamily::Control;
}

// Booleans as "1" or "0", the form the recorded values are compared in.
std::string Flag(bool value) {
  return value ? "1" : "0";
}

// What the model holds of the values a peer shows, as the recording backend writes them.
std::map<std::string, std::string> ModelValues(const TControl& control) {
  // Six values that every control has, with the font compared through PeerFontOf. Kind-specific
  // values are added below by the first cast that matches.
  std::map<std::string, std::string> values{
      {"Bounds", test::ToText(control.BoundsRect())},
      {"Visible", Flag(control.Visible())},
      {"Enabled", Flag(control.Enabled())},
      {"Text", control.Text()},
      {"Color", std::to_string(control.Color())},
      {"Font", test::ToText(PeerFontOf(*control.Font()))},
  };
  // A check box's three-way state as its enum ordinal.
  const auto state = [](TCheckBoxState s) { return std::to_string(static_cast<int>(s)); };
  if (const auto* edit = dynamic_cast<const TCustomEdit*>(&control)) {
    // SelStart 2 with SelLength 3 gives "2+3".
    values["Selection"] =
        std::to_string(edit->SelStart()) + "+" + std::to_string(edit->SelLength());
    values["MaxLength"] = std::to_string(edit->MaxLength());
    values["ReadOnly"] = Flag(edit->ReadOnly());
  } else if (const auto* check = dynamic_cast<const TBitCheckBox*>(&control)) {
    values["State"] = state(check->State());
  } else if (const auto* radio = dynamic_cast<const TRadioButton*>(&control)) {
    values["State"] = Flag(radio->Checked());
  } else if (const auto* box = dynamic_cast<const TComboBox*>(&control)) {
    values["ItemIndex"] = std::to_string(box->ItemIndex());
  } else if (const auto* tabs = dynamic_cast<const TCustomTabControl*>(&control)) {
    values["TabIndex"] = std::to_string(tabs->TabIndex());
  }
  return values;
}

// Pre-order walk: a control comes before its children, and only TWinControl children are followed.
void CollectControls(TControl& control, std::vector<TControl*>& controls) {
  controls.push_back(&control);
  if (auto* windowed = dynamic_cast<TWinControl*>(&control))
    for (int i = 0; i < windowed->ControlCount(); ++i)
      CollectControls(*windowed->Controls(i), controls);
}

TEST_F(MVAR52Test, InRealWindowsEveryControlHasAPeerShowingOnlyTheModelsValues) {
  test::RecordingBackend backend;
  // The backend is installed before Open, so every peer the form makes is recorded.
  const test::InstalledBackend installed(backend);
  TfrmMVAR52& shown = Open();
  // A person's steps through the peers: the year-month typed, the box ticked, the next
  // page by Ctrl+Tab.
  const auto input = [&](const TControl& control) -> const PeerInput& {
    return backend.Of(control)->traits.input;
  };
  input(*shown.ed01()).Focus();
  input(*shown.ed01()).Type("202401");
  input(*shown.chk03()).Mouse(WM_LBUTTONDOWN, 4, 4);
  input(*shown.chk03()).Mouse(WM_LBUTTONUP, 4, 4);
  // Typed "202401" shows as "2024/01", with the slash coming from the edit and not from the keys.
  EXPECT_EQ(shown.ed01()->Text(), "2024/01");
  EXPECT_TRUE(shown.chk03()->Checked());
  const PeerInput& focused = input(*shown.chk03());
  // Ctrl+Tab as two key-downs and two key-ups sent to the check box's peer, which should move
  // pgOption from page 0 to page 1.
  focused.KeyDown(VK_CONTROL);
  focused.KeyDown(VK_TAB);
  focused.KeyUp(VK_TAB);
  focused.KeyUp(VK_CONTROL);
  EXPECT_EQ(shown.pgOption()->ActivePageIndex(), 1);

  std::vector<TControl*> controls;
  CollectControls(shown, controls);
  // A floor on the count catches a walk that stops early.
  EXPECT_GT(controls.size(), 20u);
  for (const TControl* control : controls) {
    SCOPED_TRACE(control->ClassName() + std::string(" ") + control->Name());
    const test::PeerRecord* record = backend.Of(*control);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->traits.family, FamilyOf(*control));
    for (const auto& [property, value] : ModelValues(*control))
      EXPECT_EQ(record->values.count(property) ? record->values.at(property) : "<none>", value)
          << property;
  }

  // What forwarding kept up to date is what a fresh replay gives.
  std::map<const TControl*, std::map<std::string, std::string>> forwarded;
  for (const TControl* control : controls)
    forwarded[control] = backend.Of(*control)->values;
  test::RecordingBackend fresh;
  InstallBackend(&fresh);
  // Whole maps are compared per control, so an extra or missing property fails as well as a wrong
  // value.
  for (const TControl* control : controls)
    EXPECT_EQ(fresh.Of(*control)->values, forwarded[control])
        << control->ClassName() << " " << control->Name();
}

TEST_F(MVAR52Test, TheFormIsTheReportsOwn) {
  TfrmMVAR52& made = Open();
  EXPECT_EQ(made.ProgramCode, "MVAR52");
  EXPECT_EQ(made.ServerProgID, "MVAR52S.Class1");
  EXPECT_EQ(made.HeaderCount, 14u);
  EXPECT_EQ(made.EntryCount, 8);
  EXPECT_EQ(made.BaseEntryCount, 4);
  EXPECT_EQ(made.Width(), 542 + 80);  // the report options widen every report form
  EXPECT_EQ(made.lbl01()->Caption(), Gb("选择年月"));
  const TSelectPanel& orders = *made.Sp02();
  EXPECT_EQ(orders.Style(), TSelectStyle::sp_UserChoice);
  EXPECT_TRUE(orders.UserChoice());
  EXPECT_EQ(orders.OtherWidth(), 353);
  EXPECT_EQ(orders.ChildHints()->Count(), 9);
  EXPECT_EQ(orders.edBegin()->EditMask(), "!aaaa-aaaaaaaaaaa;0; ");
  EXPECT_EQ(orders.edFinal()->MaxLength(), 16);
  EXPECT_EQ(made.ed01()->MaxLength(), 6);
  EXPECT_EQ(made.chk03()->Caption(), Gb("料工费分离"));
  EXPECT_EQ(made.btnOk()->Caption(), Gb("后台处理"));

  // A tabOrder of -1 marks the label, which has no tab order, so the cast below is skipped for it.
  // 32 + 52 + 4 = 88 places it beside ed01.
  const struct Place {
    const TControl* control;
    int left, top, width, height, tabOrder;
  } places[] = {
      // Centred on ed01: its 15 pixels of text put it at 24 (25 for a 13-pixel line).
      {made.lbl01(), 32, 24, 52, 15, -1},
      {made.ed01(), 88, 21, 86, 21, 0},
      {made.Sp02(), 34, 56, 191, 103, 1},
      {made.chk03(), 34, 175, 311, 17, 2},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.control->Name());
    EXPECT_EQ(place.control->Left(), place.left);
    EXPECT_EQ(place.control->Top(), place.top);
    EXPECT_EQ(place.control->Width(), place.width);
    EXPECT_EQ(place.control->Height(), place.height);
    if (place.tabOrder >= 0) {
      EXPECT_EQ(dynamic_cast<const TWinControl*>(place.control)->TabOrder(), place.tabOrder);
    }
  }
  // The label sits 4 pixels left of the year-month, not over it.
  EXPECT_EQ(made.lbl01()->Left() + made.lbl01()->Width() + 4, made.ed01()->Left());
}

TEST_F(MVAR52Test, TheConditionsAreTheFirstFourEntries) {
  TfrmMVAR52& made = Open();
  TypeYearMonth(made, "202403");
  TSelectPanel& orders = *made.Sp02();
  // The range is set directly rather than typed; chk03 is clicked once, so it reads "Y" below.
  orders.edBegin()->SetText("01  -00001");
  orders.edFinal()->SetText("01  -00009");
  made.chk03()->Click();
  ASSERT_TRUE(made.BuildJobParams()) << made.MessageTexts();
  // Both arrays are indexed per condition from 1: ed01 is 1, Sp02 takes 2 for its range and 3 for
  // its mode, and chk03 is 4.
  const Variant& descs = made.JobParams[1];
  const Variant& values = made.JobParams[2];
  EXPECT_EQ(descs[1][0].asString(), Gb("选择年月"));
  EXPECT_EQ(descs[1][1].asString(), "ed01");
  for (int i : {2, 3}) {
    EXPECT_EQ(descs[i][0].asString(), Gb("选择工单单号"));
    EXPECT_EQ(descs[i][1].asString(), "Sp02");
  }
  EXPECT_EQ(descs[4][1].asString(), "chk03");
  EXPECT_EQ(values[1].asString(), "2024/03");
  EXPECT_EQ(values[2][0].asString(), "\x04");
  // In range mode, value 2 holds the kind, then the begin and end as the edits hold them.
  EXPECT_EQ(values[2][1].asString(), "01  -00001");
  EXPECT_EQ(values[2][2].asString(), "01  -00009");
  EXPECT_EQ(values[3].asString(), "A");
  EXPECT_EQ(values[4].asString(), "Y");
  EXPECT_EQ(descs[5][1].asString(), "grpSignIn");  // the framework's after them

  // As a list, the rows and mode "B".
  orders.SetUserChoice(false);
  orders.AddItem({"01  -00005"});
  made.chk03()->Click();
  ASSERT_TRUE(made.BuildJobParams());
  EXPECT_EQ(made.JobParams[2][2][0].asString(), "\x05");
  EXPECT_EQ(made.JobParams[2][2][1][0].asString(), "01  -00005");
  EXPECT_EQ(made.JobParams[2][3].asString(), "B");
  EXPECT_EQ(made.JobParams[2][4].asString(), "N");
}

TEST_F(MVAR52Test, F2InTheRangeFillsTheEditWithThePaddedWorkOrder) {
  TfrmMVAR52& made = Open();
  TypeYearMonth(made, "202403");
  // One row of three columns, of which only the first two reach the edit.
  lookupWindow->answer = VarArrayOf({VarArrayOf({"01", "12345", "more"})});
  made.Sp02()->edFinal()->SetFocus();
  test::Press(VK_F2);
  EXPECT_EQ(lookupWindow->requests, std::vector<std::string>{"CSTTB;01;202403;single"});
  // Each column is padded: "01" to 4 characters, a dash, then "12345" to 11, filling the edit's
  // 16.
  EXPECT_EQ(made.Sp02()->edFinal()->Text(), "01  -12345      ");
  EXPECT_EQ(made.LookupMode, "A");
}

TEST_F(MVAR52Test, F2InTheListAddsEveryRowAnsweredAndSetsModeB) {
  TfrmMVAR52& made = Open();
  TSelectPanel& orders = *made.Sp02();
  orders.SetUserChoice(false);
  // Each case starts with an empty list and no mode, so it shows only its own effects. Even an
  // empty answer sets mode "B".
  const struct Case {
    Variant answer;
    int rows;
  } cases[] = {
      {VarArrayOf({VarArrayOf({"01", "1"}), VarArrayOf({"02", "22"}), VarArrayOf({"3", "333"})}),
       3},
      {Variant(), 0},
  };
  for (const Case& c : cases) {
    orders.Items()->Clear();
    made.LookupMode.clear();
    lookupWindow->answer = c.answer;
    orders.ListBox()->SetFocus();
    test::Press(VK_F2);
    ASSERT_EQ(orders.Items()->Count(), c.rows);
    EXPECT_EQ(made.LookupMode, "B");
    if (c.rows == 3) {
      // "3" is padded to 4 characters and "333" to 11, as in the range edit.
      EXPECT_EQ((*orders.Items())[2]->Caption(), "3   -333        ");
    }
  }
  EXPECT_EQ(lookupWindow->requests.back(), "CSTTB;01;;multi");  // ed01 empty: [""]
}

TEST_F(MVAR52Test, F2OutsideTheWorkOrdersStartsNoWorkOrderLookup) {
  TfrmMVAR52& made = Open();
  for (TWinControl* control :
       {static_cast<TWinControl*>(made.ed01()), static_cast<TWinControl*>(made.chk03())}) {
    control->SetFocus();
    test::Press(VK_F2);
  }
  // Other lookups may still be asked for, so only requests starting with "CSTTB" count. rfind at
  // position 0 is a prefix test.
  for (const std::string& request : lookupWindow->requests)
    EXPECT_EQ(request.rfind("CSTTB", 0), std::string::npos) << request;
  EXPECT_EQ(made.LookupMode, "");
}

TEST_F(MVAR52Test, EnterOnTheLastConditionMovesToTheSystemPage) {
  TfrmMVAR52& made = Open();
  made.chk03()->SetFocus();
  // Enter on chk03, the last condition, selects the page with that caption.
  test::Press(VK_RETURN);
  EXPECT_EQ(made.pgOption()->ActivePage()->Caption(), Gb("系统选项"));
}

TEST_F(MVAR52Test, F1AsksTheHostForTheReportsHelpTopic) {
  TfrmMVAR52& made = Open();
  made.Sp02()->edBegin()->SetFocus();
  test::Press(VK_F1);
  // Exactly one help request, carrying this topic string.
  EXPECT_EQ(host->helpAsked, std::vector<std::string>{"MVA;12520000"});
}

// Nothing reaches the server; the form stays open with what was typed.
TEST_F(MVAR52Test, BadConditionsAreSaidAndNeverSubmitted) {
  // Empty and letter input leave the edit's blanks and one code. A full year with month 13 or 00
  // keeps its text and gives another code.
  const struct Case {
    const char* typed;
    const char* code;
    const char* shown;
  } cases[] = {
      {"", "E;000037", "    /  "},
      {"abcd", "E;000037", "    /  "},
      {"202413", "E;000005", "2024/13"},
      {"202400", "E;000005", "2024/00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new form per case, freed at the end of it, so one case's messages and text never carry
    // into the next.
    TfrmMVAR52& made = Open();
    TypeYearMonth(made, c.typed);
    test::ClickAt(*made.btnOk(), 2, 2);
    // Lets the click's queued handling run before the checks.
    ProcessMessages();
    // The fixture still holding a form shows the form stayed open.
    ASSERT_NE(form.get(), nullptr);
    EXPECT_NE(made.MessageCodes().find(c.code), std::string::npos) << made.MessageCodes();
    EXPECT_EQ(made.ActiveControl(), made.ed01());
    EXPECT_EQ(made.ed01()->Text(), c.shown);
    EXPECT_EQ(made.ResultCode, 0u);
    EXPECT_EQ(StoredJobs(), 0u);
    made.Free();
  }
}

// A periodic job ending before it starts: said as the person leaves the end date for
// OK, and never sent.
TEST_F(MVAR52Test, AnEndDateBeforeTheStartIsSaidAndNeverSubmitted) {
  TfrmMVAR52& made = Open();
  TypeYearMonth(made, "202403");
  auto& bottom = dynamic_cast<TWinControl&>(*made.FindComponent("Panel1"));
  // The click goes to Panel1 at btnPeriod's position plus 2, so the panel's hit test must find the
  // button.
  test::ClickAt(bottom, made.btnPeriod()->Left() + 2, made.btnPeriod()->Top() + 2);
  ASSERT_TRUE(made.btnPeriod()->Down());
  EXPECT_EQ(made.meStartDate()->Text(), "2024/03/05");
  auto& endDate = dynamic_cast<TRadioButton&>(*made.FindComponent("rbCycleRang_3"));
  // The end-date option is picked before the end date is typed.
  test::ClickAt(endDate, 2, 2);
  made.meEndDate()->SetFocus();
  // "20240301" shows as 2024/03/01, four days before the 2024/03/05 start.
  test::Type(*made.meEndDate(), "20240301");
  test::ClickAt(*made.btnOk(), 2, 2);
  ProcessMessages();
  ASSERT_NE(form.get(), nullptr);
  EXPECT_NE(made.MessageCodes().find("E;100082;"), std::string::npos) << made.MessageCodes();
  EXPECT_EQ(made.ActiveControl(), made.meEndDate());
  EXPECT_EQ(made.meEndDate()->Text(), "2024/03/01");
  EXPECT_EQ(made.ResultCode, 0u);
  EXPECT_EQ(StoredJobs(), 0u);
}

// The panel puts a backwards range in order as the focus leaves it, so the job carries
// the range the person meant.
TEST_F(MVAR52Test, AWorkOrderRangeTypedBackwardsIsPutInOrder) {
  TfrmMVAR52& made = Open();
  TypeYearMonth(made, "202403");
  TSelectPanel& orders = *made.Sp02();
  // The begin is typed above the end: 02 against 01.
  test::Type(*orders.edBegin(), "02  00009");
  orders.edFinal()->SetFocus();
  test::Type(*orders.edFinal(), "01  00001");
  test::ClickAt(*made.btnOk(), 2, 2);
  ProcessMessages();
  // Exactly one job, whose range's first seven characters show the ends swapped into order.
  ASSERT_EQ(StoredJobs(), 1u);
  const Variant job = server.store().Entries().front().job;
  EXPECT_EQ(VarToStr(job[2][2][1]).substr(0, 7), "0100001");
  EXPECT_EQ(VarToStr(job[2][2][2]).substr(0, 7), "0200009");
}

}  // namespace
}  // namespace ox
