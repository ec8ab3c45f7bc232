/*
 * Draws page tabs itself unless an OnDrawTab handler is set, in which case the base class draws
 * them. The active tab gets a fill inset by 2 pixels in the active caption colours with bold text.
 * Inactive tabs fill their whole rectangle in the inactive colours, with the text shifted 2 pixels
 * down.
 */
#include "controls/ExtPage.h"

#include "ui/Canvas.h"
#include "ui/Graphics.h"

namespace ox {

const ClassInfo& TExtPageControl::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TExtPageControl>("TExtPageControl", &TPageControl::StaticClassInfo())
          .creatable()
          .inherited("OwnerDraw")
          .defaultValue(1)  // it draws its own tabs
          .build();
  return info;
}

TExtPageControl::TExtPageControl(TComponent* owner) : TPageControl(owner) {
  // Owner drawing must be on for DrawTab to be called; this matches the default of 1 declared for
  // OwnerDraw.
  SetOwnerDraw(true);
}

void TExtPageControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab) {
    TPageControl::DrawTab(tabIndex, rect, active);
    return;
  }
  TCanvas& canvas = Canvas();
  TRect fill = rect;
  TRect text = rect;
  if (active) {
    fill = {rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    text = fill;
    canvas.Brush().SetColor(clActiveCaption);
    canvas.Font().SetColor(clCaptionText);
    // Bold is added or removed on each tab, because the canvas font carries over from the tab
    // drawn before it.
    canvas.Font().SetStyle(canvas.Font().Style() | fsBold);
  } else {
    text = {rect.Left, rect.Top + 2, rect.Right, rect.Bottom + 2};
    canvas.Brush().SetColor(clInactiveCaption);
    canvas.Font().SetColor(clInactiveCaptionText);
    canvas.Font().SetStyle(canvas.Font().Style() & ~fsBold);
  }
  canvas.FillRect(fill);
  // Tab positions count only the pages whose tab is visible.
  const TTabSheet* page = PageForTab(tabIndex);
  if (page != nullptr)
    canvas.DrawText(page->Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

}  // namespace ox
