/*
 * Tests the toolbar model. It covers button layout with wrapping, hidden buttons, indent and shown
 * captions; check and grouped buttons; clicks through the bar's handle with toolbar messages; the
 * drop-down arrow's menu; Alt accelerators; buttons that take a menu item's look and click; and
 * reading a bar from a form resource. The fixture's Recorder appends each clicked sender's name
 * and a space to one log, so tests check which clicks arrived and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ToolBarMessages.h"
#include "platform/WinMessages.h"
#include "tests/ui/ControlInput.h"
#include "ui/FormReader.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/ToolBar.h"

namespace ox {
namespace {

struct Recorder {
  std::string log;
  // Casts the sender to a component. In the menu-item test the sender is the item, so the item's
  // name is logged.
  void Clicked(TObject* sender) { log += static_cast<TComponent*>(sender)->Name() + " "; }
};

class ToolBarTest : public ::testing::Test {
 protected:
  // The bar is owned by the form, so it is freed along with it.
  ToolBarTest() {
    form->SetBounds(50, 60, 400, 300);
    bar = new TToolBar(form.get());
    bar->SetParent(form.get());
  }
  // Buttons are owned by the form but parented to the bar. Their order of adding is their index in
  // Buttons, and each one's click goes to the shared recorder.
  TToolButton* AddButton(const char* name, TToolButtonStyle style = TToolButtonStyle::tbsButton) {
    auto* button = new TToolButton(form.get());
    button->SetName(name);
    button->SetStyle(style);
    button->SetParent(bar);
    button->OnClick = MakeMethod<&Recorder::Clicked>(&recorder);
    return button;
  }

  Recorder recorder;
  Owned<TForm> form{CreateForm<TForm>(nullptr)};
  TToolBar* bar = nullptr;
};

TEST_F(ToolBarTest, ButtonsLineUpLeftToRightAndWrap) {
  EXPECT_EQ(bar->BoundsRect(), (TRect{0, 0, 400, 29}));  // aligned to the top
  AddButton("a");
  AddButton("sep", TToolButtonStyle::tbsSeparator);
  AddButton("drop", TToolButtonStyle::tbsDropDown);
  AddButton("b")->SetWrap(true);
  AddButton("c");
  // Plain buttons here are 23 by 22. The separator is 8 wide (23 to 31), the drop-down 34 (31 to
  // 65), and b's wrap moves c to the second row at y 22.
  const std::vector<TRect> expected{
      {0, 0, 23, 22}, {23, 0, 31, 22}, {31, 0, 65, 22}, {65, 0, 88, 22}, {0, 22, 23, 44}};
  for (int i = 0; i < bar->ButtonCount(); ++i)
    EXPECT_EQ(bar->Buttons(i)->BoundsRect(), expected[static_cast<std::size_t>(i)]) << i;

  // Too narrow a bar wraps; a hidden button takes no room; the indent moves them all.
  bar->Buttons(3)->SetWrap(false);
  bar->SetAlign(TAlign::alNone);
  // Width 80 holds a, sep and drop (up to 65) but not b, which would end at 88, so b wraps.
  bar->SetBounds(0, 0, 80, 29);
  EXPECT_EQ(bar->Buttons(3)->BoundsRect(), (TRect{0, 22, 23, 44}));
  bar->Buttons(1)->Hide();
  // With sep hidden and an indent of 5, drop runs from 5+23=28 to 62. b still wraps because
  // 62+23=85 is over 80, and it starts at the indent.
  bar->SetIndent(5);
  EXPECT_EQ(bar->Buttons(2)->BoundsRect(), (TRect{28, 0, 62, 22}));
  EXPECT_EQ(bar->Buttons(3)->BoundsRect(), (TRect{5, 22, 28, 44}));
  // A hidden button keeps its index. Buttons(5) is past the five buttons and throws.
  EXPECT_EQ(bar->Buttons(4)->Index(), 4);
  EXPECT_THROW(bar->Buttons(5), EListError);

  // Shown captions widen every button to the widest caption.
  bar->SetIndent(0);
  bar->SetBounds(0, 0, 400, 29);
  bar->Buttons(0)->SetCaption("Wide caption");
  bar->SetShowCaptions(true);
  // The caption width depends on measured text, so the test only checks that it exceeds 23. c has
  // no caption and must still match it.
  const int wide = bar->Buttons(0)->Width();
  EXPECT_GT(wide, 23);
  EXPECT_EQ(bar->Buttons(4)->Width(), wide);
}

TEST_F(ToolBarTest, CheckButtonsToggleAndGroupsKeepOneDown) {
  TToolButton* plain = AddButton("plain", TToolButtonStyle::tbsCheck);
  std::vector<TToolButton*> group;
  for (const char* name : {"g1", "g2", "g3"}) {
    group.push_back(AddButton(name, TToolButtonStyle::tbsCheck));
    group.back()->SetGrouped(true);
  }
  plain->Click();
  EXPECT_TRUE(plain->Down());
  plain->Click();
  EXPECT_FALSE(plain->Down());

  struct Step {
    int click;
    bool allowAllUp;
    std::vector<bool> down;
  };
  // Each step sets AllowAllUp on the clicked button, clicks it and checks the group. g1 goes down,
  // then g3 takes over. Clicking the down g3 again leaves it down while AllowAllUp is false, and
  // with AllowAllUp true it goes up.
  for (const Step& step : std::vector<Step>{{0, false, {true, false, false}},
                                            {2, false, {false, false, true}},
                                            {2, false, {false, false, true}},  // stays down
                                            {2, true, {false, false, false}}}) {
    group[static_cast<std::size_t>(step.click)]->SetAllowAllUp(step.allowAllUp);
    group[static_cast<std::size_t>(step.click)]->Click();
    for (std::size_t i = 0; i < group.size(); ++i)
      EXPECT_EQ(group[i]->Down(), step.down[i]) << step.click << i;
  }
  EXPECT_FALSE(plain->Down());  // not of the group
  // Each click fires OnClick, even the one that leaves g3 down, so the four group clicks log g1
  // and then g3 three times.
  EXPECT_EQ(recorder.log, "plain plain g1 g3 g3 g3 ");
}

// Automation finds a button's place by handle and clicks the bar there.
TEST_F(ToolBarTest, ButtonsArePlacedAndClickedByHandle) {
  AddButton("a");
  AddButton("sep", TToolButtonStyle::tbsSeparator);
  AddButton("b");
  form->Show();
  const HWND handle = bar->Handle();
  // The separator counts as a button, so three.
  EXPECT_EQ(SendMessage(handle, TB_BUTTONCOUNT, 0, 0), 3);
  RECT place;
  // TB_GETITEMRECT returns 1 and fills the rectangle of index 2, which must equal the model's
  // bounds for b.
  ASSERT_EQ(SendMessage(handle, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&place)), 1);
  EXPECT_EQ((TRect{place.left, place.top, place.right, place.bottom}),
            bar->Buttons(2)->BoundsRect());
  // MAKELPARAM packs x in the low word and y in the high word. A press and release at b's centre
  // clicks b alone.
  const LPARAM middle = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  SendMessage(handle, WM_LBUTTONDOWN, 0, middle);
  SendMessage(handle, WM_LBUTTONUP, 0, middle);
  EXPECT_EQ(recorder.log, "b ");
  // An index past the last button and a null rectangle pointer both return 0.
  EXPECT_EQ(SendMessage(handle, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&place)), 0);
  EXPECT_EQ(SendMessage(handle, TB_GETITEMRECT, 0, 0), 0);
}

TEST_F(ToolBarTest, TheArrowOfADropDownButtonDropsItsMenuDownWithoutAClick) {
  TToolButton* drop = AddButton("drop", TToolButtonStyle::tbsDropDown);
  auto* menu = new TPopupMenu(form.get());
  drop->SetDropdownMenu(menu);
  // Two pixels in from the right edge hits the arrow. The popup point is the form's 50,60 offset
  // plus the 22-pixel button height, and the arrow logs no click.
  const int right = drop->Width() - 2;
  test::ClickAt(*bar, right, 5);
  EXPECT_TRUE(menu->PoppedUp());
  EXPECT_EQ(menu->PopupComponent(), drop);
  EXPECT_EQ(menu->PopupPoint(), (TPoint{50, 60 + 22}));  // below the button's left edge
  EXPECT_EQ(recorder.log, "");

  menu->CloseMenu();
  // x 3 is on the button body, so the menu stays closed and the button's click is logged.
  test::ClickAt(*bar, 3, 5);
  EXPECT_FALSE(menu->PoppedUp());
  EXPECT_EQ(recorder.log, "drop ");
}

TEST_F(ToolBarTest, AcceleratorsOfShownCaptionsClickTheirButton) {
  // The caption carries an &S accelerator. The disabled Off button's &O must not click it.
  TToolButton* save = AddButton("btnInsert");
  save->SetCaption(Gb("保存(&S)"));
  TToolButton* off = AddButton("off");
  off->SetCaption("&Off");
  off->SetEnabled(false);
  form->Show();
  test::PressAlt(*bar, 's');
  EXPECT_EQ(recorder.log, "");  // captions not shown
  bar->SetShowCaptions(true);
  test::PressAlt(*bar, 's');
  test::PressAlt(*bar, 'o');
  EXPECT_EQ(recorder.log, "btnInsert ");
}

TEST_F(ToolBarTest, AMenuItemLendsItsLookAndItsClick) {
  auto* item = new TMenuItem(form.get());
  item->SetName("miOpen");
  item->SetCaption("Open");
  item->SetChecked(true);
  item->SetImageIndex(3);
  item->SetHint("Opens");
  item->OnClick = MakeMethod<&Recorder::Clicked>(&recorder);
  TToolButton* button = AddButton("btnOpen");
  // The button's own handler is cleared, so a logged click can only come from the menu item's
  // handler, with the item as sender.
  button->OnClick = TMethod{};
  button->SetMenuItem(item);
  EXPECT_EQ(button->Caption(), "Open");
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->ImageIndex(), 3);
  EXPECT_EQ(button->Hint(), "Opens");
  button->Click();
  EXPECT_EQ(recorder.log, "miOpen ");
  // Freeing the item clears the button's link to it.
  item->Free();
  EXPECT_EQ(button->MenuItem(), nullptr);
}

TEST(ToolBarResource, AToolBarReadsWithItsButtonsInOrder) {
  Owned<TForm> form(CreateForm<TForm>(nullptr));
  ReadComponentResource(*form, R"(
object Form1: TForm
  Width = 400
  Height = 300
  object ToolBar1: TToolBar
    ButtonHeight = 36
    ButtonWidth = 55
    EdgeBorders = []
    Flat = True
    object btnInsert: TToolButton
      Left = 0
      Caption = 'Save'
      ImageIndex = 0
    end
    object sep: TToolButton
      Left = 55
      Width = 10
      Style = tbsSeparator
    end
    object ToolButton1: TToolButton
      Left = 65
      Style = tbsDropDown
    end
  end
end)");
  auto* bar = dynamic_cast<TToolBar*>(form->FindComponent("ToolBar1"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->ButtonCount(), 3);
  // EdgeBorders = [] reads as an empty set, 0.
  EXPECT_EQ(bar->EdgeBorders(), 0);
  EXPECT_EQ(bar->Buttons(1)->Width(), 10);  // a separator keeps the width it was given
  // The drop-down is 66 wide, the 55 button width plus 11, just as 23 gave 34 in the first test;
  // it is 36 high and starts after the 10-wide separator.
  EXPECT_EQ(bar->Buttons(2)->BoundsRect(), (TRect{65, 0, 131, 36}));
}

}  // namespace
}  // namespace ox
