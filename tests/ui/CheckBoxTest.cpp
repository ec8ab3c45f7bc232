/*
 * Tests TCheckBox by showing a form with two check boxes and driving the second one. Its OnClick
 * appends the box's state name to a StateLog, so each test compares that log with the sequence of
 * states it expects. Toggling by click, Space and the Alt accelerator is checked both with and
 * without AllowGrayed. The tests also cover BM_GETCHECK answers, presses that end up changing
 * nothing, states set by code, and a resource that is read and then written back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/ControlInput.h"
#include "ui/CheckBox.h"
#include "ui/FormReader.h"
#include "ui/FormWriter.h"
#include "ui/Forms.h"

namespace ox {
namespace {

using test::ClickAt;
using test::Press;

// Logs the state a check box has when its OnClick fires.
struct StateLog {
  // Must be set before OnClick first fires, because Clicked reads the state through it.
  TCheckBox* box = nullptr;
  std::string log;
  // The trailing space separates entries, so three toggles log, for example, "cbChecked
  // cbUnchecked cbChecked ".
  void Clicked(TObject*) { log += CheckBoxStateNames()[static_cast<int>(box->State())] + " "; }
};

class CheckBoxTest : public ::testing::Test {
 protected:
  CheckBoxTest() {
    // Created and parented first, so it is Controls(0), which the toggling test hands the focus
    // back to after each case.
    auto* other = new TCheckBox(form.get());  // takes the focus when the form shows
    other->SetParent(form.get());
    box = new TCheckBox(form.get());
    box->SetName("chkNotify");
    box->SetCaption("&Keep");
    box->SetParent(form.get());
    box->SetBounds(10, 40, 97, 17);
    states.box = box;
    box->OnClick = MakeMethod<&StateLog::Clicked>(&states);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
  }

  // Declared before form, so it is destroyed after the form and the box the form owns; OnClick
  // never points at a destroyed log.
  StateLog states;
  Owned<TForm> form{CreateForm<TForm>(nullptr)};
  TCheckBox* box = nullptr;
};

TEST_F(CheckBoxTest, EveryWayOfTogglingStepsThroughTheStatesAndReportsEachStep) {
  struct Case {
    const char* input;
    std::function<void(TCheckBox&)> toggle;
  };
  // The accelerator case relies on the & in "&Keep", which makes k the box's accelerator.
  const std::vector<Case> inputs{
      {"click", [](TCheckBox& b) { ClickAt(b, 5, 5); }},
      {"space",
       [](TCheckBox& b) {
         b.SetFocus();
         Press(b, VK_SPACE);  // its character toggles nothing more
       }},
      {"accelerator", [](TCheckBox& b) { test::PressAlt(b, 'k'); }},
  };
  for (const Case& input : inputs) {
    for (bool grayed : {false, true}) {
      SCOPED_TRACE(std::string(input.input) + (grayed ? " with grayed" : ""));
      box->SetAllowGrayed(grayed);
      box->SetState(TCheckBoxState::cbUnchecked);
      // Cleared after SetState, because a state change made by code also fires OnClick and would
      // otherwise put an entry in the log.
      states.log.clear();
      for (int i = 0; i < 3; ++i)
        input.toggle(*box);
      // Three toggles from unchecked: without AllowGrayed the box alternates between checked and
      // unchecked; with it the cycle runs grayed, checked, unchecked.
      EXPECT_EQ(states.log,
                grayed ? "cbGrayed cbChecked cbUnchecked " : "cbChecked cbUnchecked cbChecked ");
      EXPECT_TRUE(box->Focused());
      // Gives the focus back to the other box, so the next case again starts with the box
      // unfocused and proves that toggling focuses it.
      form->SetActiveControl(static_cast<TWinControl*>(form->Controls(0)));
    }
  }
}

TEST_F(CheckBoxTest, AutomationReadsTheStateWithBmGetCheck) {
  box->SetAllowGrayed(true);
  const HWND window = box->Handle();
  // BM_GETCHECK answers 0 for unchecked, 1 for checked and 2 for grayed.
  for (const auto& [state, answer] : {std::pair{TCheckBoxState::cbChecked, 1},
                                      {TCheckBoxState::cbGrayed, 2},
                                      {TCheckBoxState::cbUnchecked, 0}}) {
    box->SetState(state);
    EXPECT_EQ(SendMessage(window, BM_GETCHECK, 0, 0), answer);
  }
}

TEST_F(CheckBoxTest, APressReleasedOutsideOrRefusedTheFocusChangesNothing) {
  SendMessage(box->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  // Released at x 150, outside the box's 97-pixel width, so the press toggles nothing; the empty
  // log at the end shows it.
  SendMessage(box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
  // The control being left keeps the focus (a field check that failed).
  struct Keeper {
    // Setting the focus back on the control being left undoes the move, so the click on the box
    // that follows is dropped.
    void Exited(TObject* sender) { static_cast<TWinControl*>(sender)->SetFocus(); }
  } keeper;
  auto* first = static_cast<TWinControl*>(form->Controls(0));
  form->SetActiveControl(first);
  first->OnExit = MakeMethod<&Keeper::Exited>(&keeper);
  ClickAt(*box, 5, 5);
  EXPECT_EQ(form->ActiveControl(), first);
  EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
  EXPECT_EQ(states.log, "");
}

TEST_F(CheckBoxTest, CodeThatChangesTheStateFiresOnClickAndCheckedMeansOnlyChecked) {
  box->SetChecked(true);
  box->SetChecked(true);  // no change, no event
  EXPECT_EQ(states.log, "cbChecked ");
  box->SetState(TCheckBoxState::cbGrayed);
  // Checked is true only for cbChecked, so a grayed box reads as not checked.
  EXPECT_FALSE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(states.log, "cbChecked cbGrayed cbUnchecked ");
}

// A form whose check box is read from a form resource.
class TCheckForm : public TForm {
 public:
  OX_CLASS_INFO()
  using TForm::TForm;
  void chkClick(TObject*) { ++clicks; }
  int clicks = 0;
};

// Registers TCheckForm under its name with TForm as parent, and chkClick under the name the
// resource's OnClick uses; the static local is built once, on the first call.
const ClassInfo& TCheckForm::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<TCheckForm>("TCheckForm", &TForm::StaticClassInfo())
                                    .handler<&TCheckForm::chkClick>("chkClick")
                                    .build();
  return info;
}

TEST(CheckBoxResource, ReadingAStateFiresNothingAndOnlyTheStateIsWrittenBack) {
  Owned<TCheckForm> form{new TCheckForm(nullptr)};
  ReadComponentResource(*form, R"(object CheckForm: TCheckForm
  object chk: TCheckBox
    OnClick = chkClick
    Caption = 'Both'
    AllowGrayed = True
    State = cbGrayed
    Alignment = taLeftJustify
  end
end)");
  auto* chk = dynamic_cast<TCheckBox*>(form->FindComponent("chk"));
  ASSERT_NE(chk, nullptr);
  // OnClick is bound before State in the text, yet reading the grayed state fires nothing.
  EXPECT_EQ(form->clicks, 0);
  EXPECT_EQ(chk->State(), TCheckBoxState::cbGrayed);
  EXPECT_EQ(chk->Alignment(), TAlignment::taLeftJustify);
  const std::string text = WriteComponentResource(*form);
  EXPECT_NE(text.find("State = cbGrayed"), std::string::npos) << text;
  // Only the State property is written; no Checked line appears.
  EXPECT_EQ(text.find("Checked"), std::string::npos) << text;
  // Toggling after the read shows that the resource did bind chkClick to OnClick.
  chk->Toggle();
  EXPECT_EQ(form->clicks, 1);
}

}  // namespace
}  // namespace ox
