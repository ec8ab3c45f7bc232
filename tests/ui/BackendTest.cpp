// The backend seam: which backend runs, and how peers mirror the model through their
// life: replay on creation, forwarding while they live, fresh values after re-creation,
// and input that takes the headless path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/ControlInput.h"
#include "tests/ui/RecordingBackend.h"
#include "ui/BackendChoice.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

namespace ox {
namespace {

using test::InstalledBackend;
using test::RecordingBackend;

// The fields are, in order, the backend variable, DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM. In
// these cases, with the backend variable empty, any one of the other three being set gives true.
// Each backend value tried ("none", "null", "qt") gives false, even with a display.
TEST(BackendChoiceTest, WindowsOnlyWithADisplayAndNotRefused) {
  struct Case {
    BackendEnvironment environment;
    bool wanted;
  };
  const Case cases[] = {
      {{"", "", "", ""}, false},         {{"", ":0", "", ""}, true},
      {{"", "", "wayland-0", ""}, true}, {{"", "", "", "offscreen"}, true},
      {{"none", ":0", "", ""}, false},   {{"null", "", "wayland-0", "xcb"}, false},
      {{"qt", "", "", ""}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WantsWindows(c.environment), c.wanted)
        << c.environment.oxBackend << "|" << c.environment.display << "|"
        << c.environment.waylandDisplay << "|" << c.environment.qpaPlatform;
}

// Sets an environment variable while it lives, then puts the old value back.
class ScopedVariable {
 public:
  // The old value is captured before Set so that the destructor can restore it; an absent variable
  // is kept as nullopt, and the destructor then unsets it.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // A null value unsets the variable; setenv with 1 replaces an existing value.
  void Set(const char* value) {
    if (value != nullptr)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }
  // The name is kept as a pointer, so it must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(BackendChoiceTest, ARegisteredBackendRunsOnlyWhenTheEnvironmentAsksForWindows) {
  // DISPLAY is set and the other display variables are cleared, so only OX_BACKEND decides the
  // outcome.
  const ScopedVariable display("DISPLAY", ":0");
  const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
  RecordingBackend backend;
  {
    const ScopedVariable refuse("OX_BACKEND", "none");
    // A refused registration answers false and leaves a different backend current.
    EXPECT_FALSE(RegisterBackend(backend));
    EXPECT_NE(&CurrentBackend(), &backend);
  }
  // This is declared after the refusing scope has ended, so OX_BACKEND is unset from here on.
  const ScopedVariable unset("OX_BACKEND", nullptr);
  EXPECT_TRUE(RegisterBackend(backend));
  EXPECT_EQ(&CurrentBackend(), &backend);
  // Uninstalling stops CurrentBackend from answering the recording backend before that backend is
  // destroyed.
  InstallBackend(nullptr);
  EXPECT_NE(&CurrentBackend(), &backend);
}

// A form with a panel holding an edit, a label and a check box on the form.
struct SmallForm {
  // Every control is owned by the form, so the raw pointers stay valid as long as form does;
  // SetParent gives the visual nesting, with the edit inside the panel.
  SmallForm() : form(CreateForm<TForm>(nullptr)) {
    form->SetName("frm");
    form->SetCaption("Form");
    form->SetBounds(10, 20, 300, 200);
    panel = new TPanel(form.get());
    panel->SetName("pnl");
    panel->SetParent(form.get());
    panel->SetBounds(5, 5, 200, 100);
    edit = new TEdit(form.get());
    edit->SetName("edt");
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 120, 21);
    edit->SetText("abc");
    label = new TLabel(form.get());
    label->SetName("lbl");
    label->SetParent(form.get());
    label->SetCaption("Name");
    // The label gets no SetBounds, so the test below compares with its BoundsRect instead of a
    // fixed rectangle.
    label->SetLeft(8);
    label->SetTop(120);
    check = new TCheckBox(form.get());
    check->SetName("chk");
    check->SetParent(form.get());
    check->SetBounds(8, 150, 100, 17);
    check->SetCaption("Tick");
  }
  Owned<TForm> form;
  TPanel* panel;
  TEdit* edit;
  TLabel* label;
  TCheckBox* check;
};

// Bounds are recorded as left,top,right,bottom: SetBounds(10, 20, 300, 200) gives "10,20,310,220".
// Creation goes parents first and otherwise in creation order.
TEST(BackendPeerTest, ShowingAFormReplaysEveryValueParentsFirst) {
  RecordingBackend backend;
  const InstalledBackend installed(backend);
  SmallForm small;
  EXPECT_TRUE(backend.Records().empty());  // no peers before the form shows
  small.form->Show();

  std::vector<std::string> creations;
  // Only the journal entries with the "create:" prefix are kept.
  for (const std::string& entry : backend.journal)
    if (entry.rfind("create:", 0) == 0) creations.push_back(entry);
  EXPECT_EQ(test::Join(creations), "create:frm|create:pnl|create:edt|create:lbl|create:chk");

  const struct {
    const char* name;
    const char* property;
    std::string value;
  } expected[] = {
      {"frm", "Text", "Form"},
      {"frm", "Bounds", "10,20,310,220"},
      {"frm", "Visible", "1"},
      {"pnl", "Bounds", "5,5,205,105"},
      {"edt", "Text", "abc"},
      {"edt", "Bounds", "10,10,130,31"},
      {"edt", "TabOrder", "0/1"},
      {"lbl", "Text", "Name"},
      {"lbl", "Bounds", test::ToText(small.label->BoundsRect())},
      {"lbl", "ZOrder", "1"},
      {"chk", "Text", "Tick"},
      {"chk", "Font", test::ToText(PeerFontOf(*small.form->Font()))},
  };
  for (const auto& e : expected) {
    const test::PeerRecord* record = backend.Live(e.name);
    ASSERT_NE(record, nullptr) << e.name;
    EXPECT_EQ(record->values.count(e.property) ? record->values.at(e.property) : "<none>", e.value)
        << e.name << "." << e.property;
  }
  // Both the panel and the label get the generic Control family.
  const std::pair<const char*, PeerFamily> families[] = {{"frm", PeerFamily::Window},
                                                         {"pnl", PeerFamily::Control},
                                                         {"edt", PeerFamily::Edit},
                                                         {"lbl", PeerFamily::Control},
                                                         {"chk", PeerFamily::Button}};
  for (const auto& [name, family] : families)
    EXPECT_EQ(backend.Live(name)->traits.family, family) << name;
  EXPECT_EQ(backend.Live("chk")->values.at("State"), "0");
  // The unchecked state and the unset MaxLength are still replayed, so default values reach the
  // peer too.
  EXPECT_EQ(backend.Live("edt")->values.at("MaxLength"), "0");
  // The edit's peer is created under the panel's peer, not the form's.
  EXPECT_EQ(backend.Live("edt")->traits.parent, small.panel->Peer());
}

// Take() empties the journal before each change, so each change must produce exactly its listed
// entries, in order.
TEST(BackendPeerTest, AChangeWhileThePeerLivesForwardsExactlyThatChange) {
  RecordingBackend backend;
  const InstalledBackend installed(backend);
  SmallForm small;
  small.form->Show();
  // With auto-size off, the caption change forwards only Text, not new bounds.
  small.label->SetAutoSize(false);
  const struct {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> forwarded;
  } cases[] = {
      {"check", [&] { small.check->SetChecked(true); }, {"chk.State=1"}},
      {"enable", [&] { small.edit->SetEnabled(false); }, {"edt.Enabled=0"}},
      {"hide", [&] { small.panel->SetVisible(false); }, {"pnl.Visible=0"}},
      {"move", [&] { small.check->SetLeft(9); }, {"chk.Bounds=9,150,109,167"}},
      {"caption", [&] { small.label->SetCaption("Full"); }, {"lbl.Text=Full"}},
      {"hint", [&] { small.edit->SetHint("Year"); }, {"edt.Hint=Year/0"}},
      {"read-only", [&] { small.edit->SetReadOnly(true); }, {"edt.ReadOnly=1"}},
      {"selection", [&] { small.edit->SetSelStart(1); }, {"edt.Selection=1+0"}},
      {"text", [&] { small.edit->SetText("xy"); }, {"edt.Text=xy", "edt.Selection=0+0"}},
      {"colour", [&] { small.panel->SetColor(clRed); }, {"pnl.Color=255"}},
  };
  // For example, moving the check box to left 9 keeps its 100 by 17 size, hence "9,150,109,167";
  // new edit text also resets the selection to 0+0.
  for (const auto& c : cases) {
    backend.Take();
    c.change();
    EXPECT_EQ(test::Join(backend.Take()), test::Join(c.forwarded)) << c.what;
  }
}

// The values of every live peer, by component name.
std::map<std::string, std::map<std::string, std::string>> LiveValues(
    const RecordingBackend& backend) {
  // Dead records are left out, and keying by name lets values from two backends be compared
  // without regard to peer identity.
  std::map<std::string, std::map<std::string, std::string>> values;
  for (const auto& record : backend.Records())
    if (record->alive) values[record->traits.name] = record->values;
  return values;
}

TEST(BackendPeerTest, ARecreatedPeerShowsTheModelsCurrentValues) {
  RecordingBackend first;
  // Installed without a guard, so InstallBackend(nullptr) below is what takes it off.
  InstallBackend(&first);
  SmallForm small;
  small.form->Show();
  small.edit->SetText("while shown");
  // Without a backend the controls have no peers; the changes stay in the model.
  InstallBackend(nullptr);
  EXPECT_EQ(small.edit->Peer(), nullptr);
  // Removing the backend destroys the peers: the first backend has no live edit left.
  EXPECT_FALSE(first.Live("edt"));
  small.edit->SetText("meanwhile");
  small.check->SetState(TCheckBoxState::cbChecked);
  small.panel->SetVisible(false);
  small.form->SetCaption("Renamed");

  RecordingBackend second;
  // Installing the second backend gives the shown form fresh peers built from the model's current
  // values.
  const InstalledBackend installed(second);
  const struct {
    const char* name;
    const char* property;
    const char* value;
  } expected[] = {
      {"edt", "Text", "meanwhile"},
      {"chk", "State", "1"},
      {"pnl", "Visible", "0"},
      {"frm", "Text", "Renamed"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(second.Live(e.name)->values.at(e.property), e.value) << e.name << "." << e.property;

  // A control taken off the form loses its peer, its children's first; put back, it gets
  // a new one with what changed meanwhile.
  second.Take();
  // After the panel's removal, the form's remaining children are renumbered: the label moves to
  // z-order 0, and the check box becomes 1 in z-order and the only tab stop, 0/1.
  small.panel->SetParent(nullptr);
  EXPECT_EQ(test::Join(second.Take()),
            "destroy:edt|destroy:pnl|lbl.ZOrder=0|chk.ZOrder=1|chk.TabOrder=0/1");
  // The edit has no peer at this point, so the change exists only in the model.
  small.edit->SetMaxLength(4);
  small.panel->SetParent(small.form.get());
  EXPECT_EQ(second.Live("edt")->values.at("MaxLength"), "4");
  EXPECT_EQ(second.Live("edt")->traits.parent, small.panel->Peer());

  // Kept up to date by forwarding, the peers hold what a fresh replay gives.
  const auto forwarded = LiveValues(second);
  RecordingBackend third;
  // Installed over the second backend without removing it; the maps are equal only if forwarding
  // kept the second backend's values the same as a fresh replay.
  InstallBackend(&third);
  EXPECT_EQ(LiveValues(third), forwarded);
}

// The log of the events a person's input raises.
struct InputLog {
  std::string log;
  void FormKey(TObject*, std::uint16_t& key, TShiftState) {
    log += "formkey:" + std::to_string(key) + " ";
  }
  void Clicked(TObject* sender) {
    log += "click:" + static_cast<TComponent*>(sender)->Name() + " ";
  }
  void Changed(TObject* sender) { log += "change:" + static_cast<TControl*>(sender)->Text() + " "; }
  void Entered(TObject* sender) {
    log += "enter:" + static_cast<TComponent*>(sender)->Name() + " ";
  }
  void Closed(TObject*, TCloseAction&) { log += "close "; }
};

// Each step once through the peers' input and once as the headless tests send it.
struct InputStep {
  const char* what;
  const char* outcome;  // part of the log both paths give
  std::function<void(RecordingBackend&)> throughPeer;
  std::function<void(SmallForm&)> headless;
};

// Each call builds a fresh form, so both input paths start from the same state. The button is the
// default, key preview lets the form's OnKeyDown see keys first, and the edit has focus before the
// step runs. The result joins the event log with the edit's text and the check box state.
std::string RunInput(const InputStep& step, RecordingBackend* backend) {
  SmallForm small;
  auto* button = new TButton(small.form.get());
  button->SetName("btn");
  button->SetParent(small.form.get());
  button->SetBounds(200, 150, 75, 25);
  button->SetDefault(true);
  InputLog log;
  small.form->SetKeyPreview(true);
  small.form->OnKeyDown = MakeMethod<&InputLog::FormKey>(&log);
  small.form->OnClose = MakeMethod<&InputLog::Closed>(&log);
  button->OnClick = MakeMethod<&InputLog::Clicked>(&log);
  small.label->OnClick = MakeMethod<&InputLog::Clicked>(&log);
  small.edit->OnChange = MakeMethod<&InputLog::Changed>(&log);
  small.check->OnEnter = MakeMethod<&InputLog::Entered>(&log);
  small.form->Show();
  small.edit->SetFocus();
  // A null backend selects the headless path; otherwise the caller must have installed the backend
  // so that peers exist.
  if (backend != nullptr)
    step.throughPeer(*backend);
  else
    step.headless(small);
  return log.log + "| text=" + small.edit->Text() +
         " check=" + std::to_string(static_cast<int>(small.check->State()));
}

// The headless run must contain the step's outcome. The same step through the peers must then give
// the identical whole string: events, edit text and check state.
TEST(BackendPeerTest, InputThroughThePeersRunsTheHeadlessPath) {
  const auto input = [](RecordingBackend& backend, const char* name) -> const PeerInput& {
    return backend.Live(name)->traits.input;
  };
  const InputStep steps[] = {
      {"Enter for the default button", "click:btn",
       [&](RecordingBackend& b) {
         // Through the peer, Enter arrives as a key down, a typed "\r" and a key up, while the
         // headless path uses one Press.
         input(b, "edt").KeyDown(VK_RETURN);
         input(b, "edt").Type("\r");
         input(b, "edt").KeyUp(VK_RETURN);
       },
       [](SmallForm& s) { test::Press(*s.edit, VK_RETURN); }},
      {"F2 with key preview", "formkey:113",
       [&](RecordingBackend& b) {
         // The log shows 113, the value of VK_F2, from the form's OnKeyDown, because key preview
         // gives the form the key.
         input(b, "edt").KeyDown(VK_F2);
         input(b, "edt").KeyUp(VK_F2);
       },
       [](SmallForm& s) { test::Press(*s.edit, VK_F2); }},
      {"typing", "change:x change:xy", [&](RecordingBackend& b) { input(b, "edt").Type("xy"); },
       [](SmallForm& s) { test::Type(*s.edit, "xy"); }},
      {"a click on the check box", "enter:chk",
       [&](RecordingBackend& b) {
         // Peer mouse positions are in the control's own coordinates, and ClickAt takes form
         // coordinates: the check box at 8,150 plus 3,3 is 11,153.
         input(b, "chk").Mouse(WM_LBUTTONDOWN, 3, 3);
         input(b, "chk").Mouse(WM_LBUTTONUP, 3, 3);
       },
       [](SmallForm& s) { test::ClickAt(*s.form, 11, 153); }},
      {"a click on the label", "click:lbl",
       [&](RecordingBackend& b) {
         // The headless click is placed in the same way, from the label's position plus 2,2.
         input(b, "lbl").Mouse(WM_LBUTTONDOWN, 2, 2);
         input(b, "lbl").Mouse(WM_LBUTTONUP, 2, 2);
       },
       [](SmallForm& s) { test::ClickAt(*s.form, s.label->Left() + 2, s.label->Top() + 2); }},
      {"the close button", "close", [&](RecordingBackend& b) { input(b, "frm").Close(); },
       [](SmallForm& s) { SendMessage(s.form->Handle(), WM_CLOSE, 0, 0); }},
  };
  for (const InputStep& step : steps) {
    const std::string headless = RunInput(step, nullptr);
    EXPECT_NE(headless.find(step.outcome), std::string::npos) << step.what << ": " << headless;
    RecordingBackend backend;
    const InstalledBackend installed(backend);
    EXPECT_EQ(RunInput(step, &backend), headless) << step.what;
  }
}

// Focusing the edit selected "abc", so typing "d" replaces it. The model's text and a caret at
// start 1, length 0 are then forwarded back to the peer.
TEST(BackendPeerTest, TypedTextComesBackToThePeerAsTheModelsText) {
  RecordingBackend backend;
  const InstalledBackend installed(backend);
  SmallForm small;
  small.form->Show();
  small.edit->SetFocus();
  backend.Take();
  backend.Live("edt")->traits.input.Type("d");
  EXPECT_EQ(small.edit->Text(), "d");  // the focus selected the whole text
  EXPECT_EQ(test::Join(backend.Take()), "edt.Text=d|edt.Selection=1+0");
}

// Tabs are recorded as caption@rectangle, joined by "|".
TEST(BackendPeerTest, OwnerDrawnTabsAreRepaintedFromTheModelsPainting) {
  RecordingBackend backend;
  const InstalledBackend installed(backend);
  SmallForm small;
  auto* pages = new TPageControl(small.form.get());
  pages->SetName("pgc");
  pages->SetParent(small.form.get());
  pages->SetBounds(0, 0, 200, 100);
  pages->SetOwnerDraw(true);
  for (const char* caption : {"One", "Two"}) {
    // The sheets are owned by the form but belong to the page control through SetPageControl.
    auto* sheet = new TTabSheet(small.form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  small.form->Show();
  const test::PeerRecord& record = *backend.Of(*pages);
  EXPECT_EQ(record.values.at("Tabs"),
            "One@" + test::ToText(pages->TabRect(0)) + "|Two@" + test::ToText(pages->TabRect(1)));
  EXPECT_EQ(record.values.at("OwnerDraw"), "1");

  backend.Take();
  // Changing the active page forwards TabIndex, and the journal ends with an invalidate so that
  // the peer repaints.
  pages->SetActivePageIndex(1);
  const std::vector<std::string> journal = backend.Take();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "pgc.TabIndex=1"), journal.end());
  EXPECT_EQ(journal.back(), "pgc.invalidate");
  // The peer repaints with what the model paints now: the default owner drawing fills
  // each tab's rectangle.
  std::vector<TRect> filled;
  // paint() answers the model's drawing at the time of the call, so the fill rectangles reflect
  // the newly active page.
  for (const TCanvasOp& op : record.traits.paint())
    if (op.kind == TCanvasOpKind::FillRect) filled.push_back(op.rect);
  EXPECT_EQ(filled, (std::vector<TRect>{pages->TabRect(0), pages->TabRect(1)}));
}

TEST(BackendPeerTest, PanelsAndLabelsArePaintedByTheModel) {
  RecordingBackend backend;
  const InstalledBackend installed(backend);
  SmallForm small;
  small.panel->SetCaption("Inside");
  small.form->Show();
  const test::PeerRecord& panel = *backend.Of(*small.panel);
  const test::PeerRecord& label = *backend.Of(*small.label);
  EXPECT_TRUE(panel.traits.paintsItself);
  EXPECT_TRUE(label.traits.paintsItself);

  // A raised bevel: highlight along the top and left, shadow along the bottom and right,
  // then the face and the caption centred.
  const std::vector<TCanvasOp> ops = panel.traits.paint();
  ASSERT_EQ(ops.size(), 6u);
  // The panel is 200 by 100: one-pixel highlight lines along row 0 and column 0, shadow lines
  // along row 99 and column 199, and the face fills the inside from 1,1 to 199,99. The order
  // matters, because the drawing steps are compared by index.
  const std::pair<TRect, TColor> edges[] = {{{0, 0, 199, 1}, clBtnHighlight},
                                            {{0, 0, 1, 99}, clBtnHighlight},
                                            {{0, 99, 200, 100}, clBtnShadow},
                                            {{199, 0, 200, 100}, clBtnShadow},
                                            {{1, 1, 199, 99}, clBtnFace}};
  for (std::size_t i = 0; i < std::size(edges); ++i) {
    EXPECT_EQ(ops[i].rect, edges[i].first) << i;
    EXPECT_EQ(ops[i].brush.Color(), edges[i].second) << i;
  }
  EXPECT_EQ(ops[5].text, "Inside");
  EXPECT_EQ(ops[5].format, DT_CENTER | DT_SINGLELINE | DT_VCENTER);

  backend.Take();
  // Changing the alignment forwards no property, only an invalidate; the label's next painting
  // draws the caption last with DT_RIGHT.
  small.label->SetAlignment(TAlignment::taRightJustify);
  EXPECT_EQ(test::Join(backend.Take()), "lbl.invalidate");
  const std::vector<TCanvasOp> text = label.traits.paint();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back().text, "Name");
  EXPECT_EQ(text.back().format, DT_RIGHT);
}

}  // namespace
}  // namespace ox
