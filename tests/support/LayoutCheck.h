// What a person sees wrong on a shown form, from its geometry alone: a control that
// reaches outside its parent's client area, two sibling controls on top of each other,
// a caption cut off by its control. The geometry is a tree of plain boxes, so the same
// check runs on the control model and on a backend's native widgets.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ox::test {

struct LayoutRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// One visible control.
struct LayoutBox {
  std::string name;
  LayoutRect bounds;  // in the parent's client coordinates
  int clientWidth = 0, clientHeight = 0;
  // The rectangle the form resource gives the control, when it gives one: what the
  // designer put outside its parent or over a sibling is meant so.
  std::optional<LayoutRect> declared;
  // The caption's extent (0 wide: no caption) and the part of the control it is drawn
  // in, in the control's own coordinates.
  int textWidth = 0, textHeight = 0;
  LayoutRect textArea;
  std::vector<LayoutBox> children;  // the visible ones
};

// One line per fault, naming the controls by their path from the top box.
std::vector<std::string> LayoutFaults(const LayoutBox& top);

}  // namespace ox::test
