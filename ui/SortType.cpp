/*
 * Names the sort types for resources and orders item texts: first by their upper-cased bytes, then
 * by the raw bytes to break a tie.
 */
#include "ui/SortType.h"

#include "platform/AsciiText.h"

namespace ox {

namespace {

int CompareBytes(std::string_view a, std::string_view b) {
  // Bytes compare unsigned, so the high bytes of GB texts sort after ASCII.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // A shorter text that is a prefix of the other sorts first: "ab" against "abc" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

const std::vector<std::string>& SortTypeNames() {
  static const std::vector<std::string> names{"stNone", "stData", "stText", "stBoth"};
  return names;
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  return CompareBytes(UpperNarrow(a), UpperNarrow(b));
}

int CompareItemText(std::string_view a, std::string_view b) {
  // "Abc" against "abc" ties once folded, then 'A' (65) before 'a' (97) gives -1.
  if (const int folded = CompareTextIgnoringCase(a, b); folded != 0) return folded;
  return CompareBytes(a, b);
}

}  // namespace ox
