// The glyphs of the bitmap resource library, drawn from character pictures: one
// character a pixel, '.' the background (also the bottom-left pixel, so a glyph drawn
// transparent leaves it out).
#include <algorithm>
#include <array>
#include <string_view>

#include "controls/BitmapLibrary.h"

namespace {

// Glyphs are square cells this many pixels wide and high; a glyph of two cells is 32 pixels wide.
constexpr int kCell = 16;
// The only characters a picture row may hold; WellFormed refuses any other, so ColorOf never sees
// one outside this set.
constexpr std::string_view kPalette = ".kwbyrgn";
constexpr std::uint32_t kBackground = 0x00FF00FF;
constexpr std::uint32_t kDisabled = 0x00808080;

// One glyph: the id callers ask for, its cell count, and a single 16-row picture that both cells
// are drawn from.
struct Glyph {
  int id;
  int cells;  // 2: a disabled image follows the normal one
  std::array<std::string_view, kCell> rows;
};

// Searched linearly by id; ids need not be contiguous or sorted, and the largest one is what
// GetMaxBmpID reports.
constexpr Glyph kGlyphs[] = {
    {4,  // arrow back: clear, delete
     2,
     {"................", "................", "................", "......k.........",
      ".....kk.........", "....kbk.........", "...kbbkkkkkkkk..", "..kbbbbbbbbbbk..",
      ".kbbbbbbbbbbbk..", "..kbbbbbbbbbbk..", "...kbbkkkkkkkk..", "....kbk.........",
      ".....kk.........", "......k.........", "................", "................"}},
    {8,  // ellipsis: open the lookup window
     1,
     {"................", "................", "................", "................",
      "................", "................", "................", "..kk...kk...kk..",
      "..kk...kk...kk..", "................", "................", "................",
      "................", "................", "................", "................"}},
    {9,  // calendar: date lookup
     1,
     {"................", "....k.....k.....", ".kkkkkkkkkkkkkk.", ".krrrrrrrrrrrrk.",
      ".krrrrrrrrrrrrk.", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwkwkwkwkwkwwk.",
      ".kwwwwwwwwwwwwk.", ".kwkwkwkwkwkwwk.", ".kwwwwwwwwwwwwk.", ".kwkwkwkwkwrwwk.",
      ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................", "................"}},
    {39,  // envelope: notification
     1,
     {"................", "................", "................", ".kkkkkkkkkkkkkk.",
      ".kkwwwwwwwwwwkk.", ".kwkwwwwwwwwkwk.", ".kwwkwwwwwwkwwk.", ".kwwwkwwwwkwwwk.",
      ".kwwwwkwwkwwwwk.", ".kwwwwwkkwwwwwk.", ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwwwk.",
      ".kkkkkkkkkkkkkk.", "................", "................", "................"}},
    {47,  // folder
     1,
     {"................", "................", "................", ".kkkkk..........",
      "kyyyyyk.........", "kyyyyyykkkkkkk..", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.",
      "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.",
      "kyyyyyyyyyyyyyk.", "knnnnnnnnnnnnnk.", "kkkkkkkkkkkkkkk.", "................"}},
    {85,  // check mark: save, confirm
     1,
     {"................", "................", "................", ".............gg.",
      "............ggg.", "...........ggg..", "..........ggg...", ".........ggg....",
      ".gg.....ggg.....", ".ggg...ggg......", "..ggg.ggg.......", "...ggggg........",
      "....ggg.........", ".....g..........", "................", "................"}},
};

// Every row a full cell wide, in palette colours, with a background bottom-left pixel.
constexpr bool WellFormed() {
  // Runs at compile time through the static_assert below, so a short row, a stray character or a
  // wrong cell count stops the build.
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.cells < 1 || glyph.cells > 2 || glyph.rows[kCell - 1][0] != '.') return false;
    for (std::string_view row : glyph.rows)
      if (row.size() != kCell || row.find_first_not_of(kPalette) != std::string_view::npos)
        return false;
  }
  return true;
}
static_assert(WellFormed());

// Maps a palette character to its 32-bit pixel value; '.' takes the default branch and so yields
// kBackground.
std::uint32_t ColorOf(char c) {
  switch (c) {
    case 'k':
      return 0x00000000;
    case 'w':
      return 0x00FFFFFF;
    case 'b':
      return 0x00800000;
    case 'y':
      return 0x0000FFFF;
    case 'r':
      return 0x000000FF;
    case 'g':
      return 0x00008000;
    case 'n':
      return 0x00808080;
    default:
      return kBackground;
  }
}

// Null for an id that is not in the table, which LoadBmp turns into false.
const Glyph* FindGlyph(int id) {
  const auto* found = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                   [id](const Glyph& glyph) { return glyph.id == id; });
  return found == std::end(kGlyphs) ? nullptr : found;
}

}  // namespace

// With the table as drawn this is 85; ids below it without a glyph, such as 5, still make LoadBmp
// fail.
int GetMaxBmpID() {
  return std::max_element(std::begin(kGlyphs), std::end(kGlyphs),
                          [](const Glyph& a, const Glyph& b) { return a.id < b.id; })
      ->id;
}

bool LoadBmp(int id, OxBmpPixels* picture) {
  const Glyph* glyph = FindGlyph(id);
  if (glyph == nullptr || picture == nullptr) return false;
  // The size is set before the buffer is checked, so a call with no pixel buffer, or one smaller
  // than width times height, returns true with only the size filled in; a caller can size its
  // buffer from that and call again.
  picture->width = kCell * glyph->cells;
  picture->height = kCell;
  if (picture->pixels == nullptr || picture->capacity < picture->width * picture->height)
    return true;
  for (int cell = 0; cell < glyph->cells; ++cell) {
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const char c = glyph->rows[y][x];
        // The disabled image is the normal one in grey.
        const bool grey = cell > 0 && c != '.';
        // Rows lie width pixels apart and the second cell sits right of the first: for glyph 4
        // (width 32), cell 1, y 1, x 3 lands at 1*32 + 16 + 3 = 51.
        picture->pixels[y * picture->width + cell * kCell + x] = grey ? kDisabled : ColorOf(c);
      }
    }
  }
  return true;
}
