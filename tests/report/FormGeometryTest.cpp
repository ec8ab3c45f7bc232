// Every form of the plug-in as a person sees it, after creation, showing and layout:
// each control inside its parent, no two siblings over each other unless the form
// resource places them so, and every caption whole inside its control.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/OxRadioButton.h"
#include "controls/SelectPnl.h"
#include "framework/GeneConditionCF.h"
#include "framework/RunningWinCF.h"
#include "report/MVAR52CF.h"
#include "tests/report/MVAR52Form.h"
#include "tests/support/LayoutCheck.h"
#include "tests/ui/ControlInput.h"
#include "ui/BitBtn.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/FormParser.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

namespace ox {
namespace {

using test::LayoutBox;
using test::LayoutRect;

LayoutRect Rect(const TRect& r) {
  return {r.Left, r.Top, r.Right, r.Bottom};
}

// The bounds properties each component's resources give, the most derived last.
using DeclaredBounds = std::map<std::string, std::map<std::string, int>>;

void CollectBounds(const FormObject& object, DeclaredBounds& bounds) {
  for (const FormProperty& property : object.properties)
    if (property.value.kind == FormValueKind::Integer &&
        (property.name == "Left" || property.name == "Top" || property.name == "Width" ||
         property.name == "Height"))
      bounds[object.name][property.name] = static_cast<int>(property.value.integer);
  for (const FormObject& child : object.children)
    CollectBounds(child, bounds);
}

DeclaredBounds DeclaredBoundsOf(const TCustomForm& form) {
  DeclaredBounds bounds;
  std::vector<std::string_view> texts;
  for (const ClassInfo* info = &form.classInfo(); info != nullptr; info = info->parent())
    if (!info->resource().empty()) texts.insert(texts.begin(), info->resource());
  for (std::string_view text : texts)
    CollectBounds(ParseForm(text), bounds);
  return bounds;
}

// The rectangle the resources give a control, when they give all four sides; sizes that
// come from layout (auto-sized labels, aligned panels) are not the designer's.
std::optional<LayoutRect> Declared(const TControl& control, const TCustomForm& form,
                                   const DeclaredBounds& declared) {
  const auto found = declared.find(control.Name());
  if (control.Name().empty() || form.FindComponent(control.Name()) != &control ||
      found == declared.end())
    return std::nullopt;
  const auto& given = found->second;
  for (const char* side : {"Left", "Top", "Width", "Height"})
    if (!given.contains(side)) return std::nullopt;
  const int left = given.at("Left"), top = given.at("Top");
  return LayoutRect{left, top, left + given.at("Width"), top + given.at("Height")};
}

// Glyph cell width of a button's glyph, with the spacing to its caption; 0 without.
int GlyphRoom(const TButtonGlyph& button) {
  const TBitmap& glyph = *button.Glyph();
  if (glyph.Empty()) return 0;
  return glyph.Width() / button.NumGlyphs() + std::max(button.Spacing(), 0);
}

// Where each kind of control draws its caption (the model's own painting where it paints
// it, the system's button and box metrics otherwise); nothing for controls whose text
// is not a caption (edits) or is drawn elsewhere (tab sheets).
void MeasureCaption(const TControl& control, LayoutBox& box) {
  if (control.Caption().empty()) return;
  const int w = control.Width(), h = control.Height();
  int glyph = 0;
  std::optional<LayoutRect> area;
  if (dynamic_cast<const TLabel*>(&control) != nullptr) {
    area = LayoutRect{0, 0, w, h};
  } else if (const auto* bitBox = dynamic_cast<const TBitCheckBox*>(&control)) {
    const int cell = bitBox->UncheckedGlyph()->Width() / bitBox->UncheckedNumGlyphs();
    area = LayoutRect{cell + 4, 0, w, h};
  } else if (dynamic_cast<const TOxRadioButton*>(&control) != nullptr) {
    area = LayoutRect{RadioCaptionOffset(control.Font()->Size()), 0, w, h};
  } else if (dynamic_cast<const TCheckBox*>(&control) != nullptr ||
             dynamic_cast<const TRadioButton*>(&control) != nullptr) {
    area = LayoutRect{17, 0, w, h};  // a 13-pixel box and its gap
  } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
    if (const auto* bitBtn = dynamic_cast<const TBitBtn*>(button)) glyph = GlyphRoom(*bitBtn);
    area = LayoutRect{2, 2, w - 2, h - 2};  // inside the raised frame
  } else if (const auto* speed = dynamic_cast<const TSpeedButton*>(&control)) {
    glyph = GlyphRoom(*speed);
    area = LayoutRect{1, 1, w - 1, h - 1};
  } else if (dynamic_cast<const TCustomGroupBox*>(&control) != nullptr) {
    area = LayoutRect{8, 0, w - 8, h};  // the caption breaks the frame's top line
  }
  if (!area) return;
  TCanvas canvas;
  canvas.Font().Assign(*control.Font());
  const TRect extent =
      canvas.DrawText(control.Caption(), {0, 0, 0, 0}, DT_CALCRECT | DT_SINGLELINE);
  box.textWidth = extent.Width() + glyph;
  box.textHeight = extent.Height();
  box.textArea = *area;
}

LayoutBox ModelBox(const TControl& control, const TCustomForm& form,
                   const DeclaredBounds& declared) {
  LayoutBox box;
  box.name = control.Name().empty() ? control.classInfo().name() : control.Name();
  box.bounds = Rect(control.BoundsRect());
  box.clientWidth = control.ClientWidth();
  box.clientHeight = control.ClientHeight();
  box.declared = Declared(control, form, declared);
  MeasureCaption(control, box);
  if (const auto* parent = dynamic_cast<const TWinControl*>(&control))
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (const TControl* child = parent->Controls(i); child->Visible())
        box.children.push_back(ModelBox(*child, form, declared));
  return box;
}

// The geometry of a shown form of the control model.
LayoutBox ModelLayout(const TCustomForm& form) {
  return ModelBox(form, form, DeclaredBoundsOf(form));
}

using FormGeometryTest = test::MVAR52FormTest;

void ClickPeriod(TfrmMVAR52& made) {
  auto& bottom = dynamic_cast<TWinControl&>(*made.FindComponent("Panel1"));
  test::ClickAt(bottom, made.btnPeriod()->Left() + 2, made.btnPeriod()->Top() + 2);
}
// The period needs the conditions filled in first.
void GoPeriodic(TfrmMVAR52& made) {
  made.ed01()->SetFocus();
  test::Type(*made.ed01(), "202403");
  ClickPeriod(made);
  EXPECT_EQ(made.pgOption()->ActivePage(), made.tsPeriodOption());
}
// Opens the running window over the report form, as the report's opening shows it.
TCustomForm& ShowRunningWindow(TfrmMVAR52& made) {
  auto* running = CreateForm<TfrmRunningWinC>(&made);
  running->Show();
  running->SetAnimateActive(true);
  return *running;
}
// Opens the dialog that saves the conditions as a scheme.
TCustomForm& ShowSchemeDialog(TfrmMVAR52& made) {
  auto* dialog = CreateForm<TfrmGeneCondition>(&made);
  dialog->Prepare(made, made.DateFieldNames, 4);
  dialog->Show();
  return *dialog;
}

// One step of a person on the report form: "periodic" (the conditions filled in and the
// period button pressed), "period button", "next page" (Ctrl+Tab), "list" (the work-order
// panel's switch), "running window" or "scheme dialog" (shown over the form), or the name
// of a button to click. Answers the form now in front.
TCustomForm& Take(TfrmMVAR52& made, std::string_view step, TCustomForm& front) {
  if (step == "periodic") {
    GoPeriodic(made);
  } else if (step == "period button") {
    ClickPeriod(made);
  } else if (step == "next page") {
    made.pgOption()->SelectNextPage(true);
  } else if (step == "list") {
    made.Sp02()->Switch()->Click();
    EXPECT_FALSE(made.Sp02()->UserChoice());
  } else if (step == "running window") {
    return ShowRunningWindow(made);
  } else if (step == "scheme dialog") {
    return ShowSchemeDialog(made);
  } else {
    dynamic_cast<TControl&>(*made.FindComponent(step)).Click();
  }
  return front;
}

// A state of the plug-in's forms a person can bring about from the opened report form.
struct FormState {
  const char* name;
  std::vector<std::string_view> steps;
  std::vector<std::string> known = {};  // faults the layout rules themselves make
};

const FormState kStates[] = {
    {"report, conditions", {}},
    {"report, conditions as a list",
     {"list"},
     // The list layout stacks three 23-pixel buttons from the page's top; the panel's
     // designed height less two 15-pixel lines of the model's font (caption and switch)
     // leaves the page 68 pixels high.
     {"frmMVAR52.pgOption.tsOption1.Sp02.TPanel.TGSpeedButton at (163,46)-(186,69) leaves the "
      "client area (0,0)-(187,68)"}},
    {"report, system options", {"next page"}},
    {"periodic, every day", {"periodic"}},
    {"periodic, every week", {"periodic", "rdoEveryWeek"}},
    {"periodic, every month", {"periodic", "rdoEveryMonth"}},
    {"periodic, every hour", {"periodic", "rbEveryHour"}},
    {"periodic, conditions", {"periodic", "next page"}},
    {"periodic, system options", {"periodic", "next page", "next page"}},
    {"periodic off again", {"periodic", "period button"}},
    {"running window", {"running window"}},
    {"scheme dialog", {"scheme dialog"}},
};

// What the resource places outside or over a sibling is the designer's; what layout
// moves there, or a caption longer than its control, is a fault.
TEST(LayoutCheckTest, OnlyWhatTheResourceDoesNotPlaceIsAFault) {
  const auto box = [](const char* name, LayoutRect bounds, bool declared) {
    LayoutBox made;
    made.name = name;
    made.bounds = bounds;
    if (declared) made.declared = bounds;
    return made;
  };
  LayoutBox top = box("frm", {0, 0, 100, 50}, false);
  top.clientWidth = 100;
  top.clientHeight = 50;
  top.children = {box("edge", {90, 0, 110, 10}, true), box("a", {0, 20, 20, 40}, true),
                  box("b", {10, 30, 30, 45}, true), box("moved", {95, 20, 105, 30}, false)};
  LayoutBox& label = top.children[1];
  label.textWidth = 21;
  label.textHeight = 15;
  label.textArea = {0, 0, 20, 20};
  EXPECT_EQ(test::LayoutFaults(top),
            (std::vector<std::string>{
                "frm.moved at (95,20)-(105,30) leaves the client area (0,0)-(100,50)",
                "frm.a: caption needs 21x15, has (0,0)-(20,20) in 20x20"}));
  top.children[2].declared.reset();  // b now overlaps a by layout
  EXPECT_EQ(test::LayoutFaults(top).size(), 3u);
}

TEST_F(FormGeometryTest, EveryFormShowsEachControlWhole) {
  for (const FormState& state : kStates) {
    SCOPED_TRACE(state.name);
    TfrmMVAR52& made = Open();
    TCustomForm* front = &made;
    for (std::string_view step : state.steps)
      front = &Take(made, step, *front);
    EXPECT_EQ(test::LayoutFaults(ModelLayout(*front)), state.known);
  }
}

}  // namespace
}  // namespace ox
