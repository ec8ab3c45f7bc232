/*
 * Walks a tree of plain boxes and collects one text line per layout fault it finds. LayoutFaults
 * checks the top box's caption and then hands it to CheckChildren, which recurses through the
 * tree. For each parent, CheckChildren tests every child against the parent's client area and
 * every pair of siblings for overlap, and only then descends into each child with a dotted path. A
 * placement fault is excused when the declared rectangles already show it: a child declared
 * outside the parent's declared client area, or two siblings whose declared rectangles overlap.
 * All faults go into one vector that is passed down by reference.
 */
#include "tests/support/LayoutCheck.h"

#include <algorithm>

namespace ox::test {
namespace {

// Edges count as inside, so a rectangle equal to the outer one, or one touching its border, is
// contained.
bool Contains(const LayoutRect& outer, const LayoutRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The strict comparisons mean rectangles that only share an edge do not overlap: for {0,0,10,10}
// and {10,0,20,10}, max left 10 < min right 10 is false.
bool Overlap(const LayoutRect& a, const LayoutRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Renders as "(left,top)-(right,bottom)", for example "(5,5)-(205,105)".
std::string Text(const LayoutRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The client area the resource gives a parent: its declared size less its frame.
LayoutRect DeclaredClient(const LayoutBox& parent) {
  // Without a declared rectangle, the parent's actual bounds stand in for it.
  const LayoutRect& outer = parent.declared.value_or(parent.bounds);
  // The frame is the actual bounds less the actual client size. For example, declared 300 wide
  // with bounds 300 and client 292 gives a frame of 8 and a declared client width of 292. The
  // origin is 0,0 because children's rectangles are in client coordinates.
  return {0, 0, outer.Width() - (parent.bounds.Width() - parent.clientWidth),
          outer.Height() - (parent.bounds.Height() - parent.clientHeight)};
}

void CheckText(const LayoutBox& box, const std::string& path, std::vector<std::string>& faults) {
  // A caption width of zero or less means there is no caption to check.
  if (box.textWidth <= 0) return;
  const LayoutRect& area = box.textArea;
  const LayoutRect own{0, 0, box.bounds.Width(), box.bounds.Height()};
  // The text area must be at least the caption's size in both directions and must lie within the
  // control's own rectangle, taken at origin 0,0.
  if (area.Width() < box.textWidth || area.Height() < box.textHeight || !Contains(own, area))
    faults.push_back(path + ": caption needs " + std::to_string(box.textWidth) + "x" +
                     std::to_string(box.textHeight) + ", has " + Text(area) + " in " +
                     std::to_string(own.right) + "x" + std::to_string(own.bottom));
}

void CheckChildren(const LayoutBox& parent, const std::string& path,
                   std::vector<std::string>& faults) {
  // Children's bounds are in the parent's client coordinates, so the client area starts at 0,0.
  const LayoutRect client{0, 0, parent.clientWidth, parent.clientHeight};
  const auto& children = parent.children;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const LayoutBox& child = children[i];
    // Only a child with a declared rectangle can be excused; a child without one is always checked
    // against the actual client area.
    const bool placedOutside = child.declared && !Contains(DeclaredClient(parent), *child.declared);
    if (!Contains(client, child.bounds) && !placedOutside)
      faults.push_back(path + "." + child.name + " at " + Text(child.bounds) +
                       " leaves the client area " + Text(client));
    // Starting j after i visits each pair once, so an overlap is reported once, under the earlier
    // child's name.
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      const LayoutBox& other = children[j];
      // The excuse needs both siblings to have a declared rectangle.
      const bool placedOver =
          child.declared && other.declared && Overlap(*child.declared, *other.declared);
      if (Overlap(child.bounds, other.bounds) && !placedOver)
        faults.push_back(path + "." + child.name + " " + Text(child.bounds) + " overlaps " +
                         other.name + " " + Text(other.bounds));
    }
  }
  // A second loop, so all of this parent's placement faults come before those of any descendant.
  for (const LayoutBox& child : children) {
    const std::string childPath = path + "." + child.name;
    CheckText(child, childPath, faults);
    CheckChildren(child, childPath, faults);
  }
}

}  // namespace

// The top box has no parent, so its own bounds are compared with nothing; only its caption and its
// descendants are checked. The result is empty when nothing is wrong.
std::vector<std::string> LayoutFaults(const LayoutBox& top) {
  std::vector<std::string> faults;
  CheckText(top, top.name, faults);
  CheckChildren(top, top.name, faults);
  return faults;
}

}  // namespace ox::test
