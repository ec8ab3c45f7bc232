/*
 * Tests the owner-drawn radio button. The cases cover the caption offset it computes from a font
 * size, its starting state, and how checking one button unchecks only its sibling buttons of the
 * same class. They also check its two-step painting, its accelerator handling and its creation
 * from a form resource. The fixture stacks three named buttons on a plain panel inside a form and
 * sends every OnClick to a recorder. Take hands over the recorded clicks, so each expectation sees
 * only the clicks since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlClasses.h"
#include "controls/OxRadioButton.h"
#include "tests/ui/ControlInput.h"
#include "ui/Canvas.h"
#include "ui/FormReader.h"
#include "ui/Forms.h"

namespace ox {
namespace {

using test::ClickAt;

// Cases sit at both ends of each step so every boundary is pinned: 17 up to 8 points, then 19, 20,
// 21, 23, 25, 27, 29, 31 and 39 for 61 to 80. Zero, negative sizes and sizes above 80 all fall to
// 44.
TEST(OxRadioButton, CaptionOffsetGrowsWithTheFontSize) {
  struct Case {
    int points;
    int offset;
  };
  for (const Case& c : std::vector<Case>{{0, 44},  {1, 17},  {8, 17},  {9, 19},  {15, 19}, {16, 20},
                                         {17, 20}, {18, 21}, {23, 21}, {24, 23}, {29, 23}, {30, 25},
                                         {35, 25}, {36, 27}, {41, 27}, {42, 29}, {43, 29}, {44, 31},
                                         {60, 31}, {61, 39}, {80, 39}, {81, 44}, {-9, 44}}) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(RadioCaptionOffset(c.points), c.offset);
  }
}

class OxRadioButtonTest : public ::testing::Test {
 protected:
  OxRadioButtonTest() {
    form->SetBounds(0, 0, 300, 200);
    auto* panel = new TWinControl(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 200, 100);
    for (const char* name : {"rbA", "rbB", "rbC"}) {
      auto* button = new TOxRadioButton(form.get());
      button->SetName(name);
      button->SetParent(panel);
      // buttons.size() is read before push_back, so rbA gets top 0, rbB 20 and rbC 40.
      button->SetBounds(0, 20 * static_cast<int>(buttons.size()), 113, 17);
      button->OnClick = MakeMethod<&test::Recorder::Clicked>(&recorder);
      buttons.push_back(button);
    }
  }

  // Names the checked buttons in creation order, each followed by a space: "rbC " means only the
  // third is checked, and "" means none.
  std::string Checked() const {
    std::string names;
    for (const TOxRadioButton* button : buttons)
      if (button->Checked()) names += button->Name() + " ";
    return names;
  }

  // Declared before form, so the recorder outlives the form and the buttons whose OnClick points
  // at it.
  test::Recorder recorder;
  Owned<TForm> form{CreateForm<TForm>(nullptr)};
  std::vector<TOxRadioButton*> buttons;
};

TEST_F(OxRadioButtonTest, StartsAsThePlatformButtonDoes) {
  const TOxRadioButton& button = *buttons[0];
  EXPECT_EQ(button.Width(), 113);
  EXPECT_EQ(button.Height(), 17);
  EXPECT_FALSE(button.Checked());
  // An unchecked button takes no tab stop; the checked one gets it, as the next test shows.
  EXPECT_FALSE(button.TabStop());
  EXPECT_EQ(button.Alignment(), TAlignment::taRightJustify);
}

TEST_F(OxRadioButtonTest, CheckingOneUnchecksItsSiblingsWithOneClick) {
  // Checking from code already fires OnClick, even before the form is shown.
  buttons[0]->SetChecked(true);
  EXPECT_EQ(recorder.Take(), "click:rbA ");
  form->Show();
  // ClickAt needs a shown form; the point 5,5 lies inside the 113 x 17 button.
  ClickAt(*buttons[2], 5, 5);
  EXPECT_EQ(Checked(), "rbC ");
  EXPECT_EQ(recorder.Take(), "click:rbC ");
  EXPECT_TRUE(buttons[2]->TabStop());
  EXPECT_FALSE(buttons[0]->TabStop());
  ClickAt(*buttons[2], 5, 5);  // already checked: nothing to report
  EXPECT_EQ(recorder.Take(), "");
}

// The plain TRadioButton sibling stays checked, so unchecking reaches only TOxRadioButton
// siblings.
TEST_F(OxRadioButtonTest, CheckingOneLeavesPlainRadioButtonsAlone) {
  auto* plain = new TRadioButton(form.get());
  plain->SetParent(buttons[0]->Parent());
  plain->SetChecked(true);
  buttons[1]->SetChecked(true);
  EXPECT_TRUE(plain->Checked());
  EXPECT_EQ(Checked(), "rbB ");
}

TEST_F(OxRadioButtonTest, PaintsTheCaptionOverAFilledTextArea) {
  TOxRadioButton& button = *buttons[1];
  button.SetCaption("&Monthly");
  button.SetColor(clAqua);
  button.Font()->SetSize(20);  // offset 21
  TCanvas canvas;
  button.Paint(canvas);
  const std::vector<TCanvasOp>& ops = canvas.Operations();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, TCanvasOpKind::Rectangle);
  // The fill is the text rectangle below grown by 4 on each side: 21-4=17, 0-4=-4, 113+4=117 and
  // 17+4=21.
  EXPECT_EQ(ops[0].rect, (TRect{17, -4, 117, 21}));
  EXPECT_EQ(ops[0].brush.Color(), clAqua);
  EXPECT_EQ(ops[0].pen.Color(), clAqua);
  EXPECT_EQ(ops[1].kind, TCanvasOpKind::TextRect);
  EXPECT_EQ(ops[1].rect, (TRect{21, 0, 113, 17}));
  EXPECT_EQ(ops[1].text, "&Monthly");
  // No DT_NOPREFIX, so DrawText underlines the letter after "&" rather than printing the
  // ampersand.
  EXPECT_EQ(ops[1].format, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  EXPECT_EQ(ops[1].font->Size(), 20);
}

TEST_F(OxRadioButtonTest, TheAcceleratorFocusesAndChecksTheButton) {
  buttons[1]->SetCaption("&Weekly");
  form->Show();
  // Alt+W matches the "&Weekly" accelerator, which both focuses rbB and checks it with a single
  // click.
  test::PressAlt(*form, 'w');
  EXPECT_EQ(form->ActiveControl(), buttons[1]);
  EXPECT_EQ(Checked(), "rbB ");
  EXPECT_EQ(recorder.Take(), "click:rbB ");
}

TEST(OxRadioButtonResource, AFormResourceCreatesTheButton) {
  RegisterControlClasses();
  Owned<TForm> form{new TForm(nullptr)};
  ReadComponentResource(*form, R"(object F: TForm
  object rb: TOxRadioButton
    Caption = 'Daily'
    Checked = True
  end
end)");
  // dynamic_cast yields null for a component of another class, and the ASSERT then stops the test.
  auto* rb = dynamic_cast<TOxRadioButton*>(form->FindComponent("rb"));
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->Checked());
  // A button read as checked gets the tab stop, the same rule a click applies.
  EXPECT_TRUE(rb->TabStop());
}

}  // namespace
}  // namespace ox
