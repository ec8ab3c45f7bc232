/*
 * Loads one glyph from the bitmap library for a single call: load the library, find both entry
 * points, check the number against the highest known, then copy the glyph.
 */
#include "controls/BitmapLibrary.h"

#include "platform/Library.h"

namespace ox {

TLibraryGlyph LoadLibraryGlyph(int id, TBitmap& bitmap) {
  const LibraryHandle library(LoadLibrary(kBitmapLibraryName));
  if (!library) return TLibraryGlyph::Failed;
  auto maxId = reinterpret_cast<GetMaxBmpIDProc>(GetProcAddress(library.get(), "GetMaxBmpID"));
  auto load = reinterpret_cast<LoadBmpProc>(GetProcAddress(library.get(), "LoadBmp"));
  if (maxId == nullptr || load == nullptr) return TLibraryGlyph::Failed;
  // A number above the maximum is reported as Beyond, not Failed, so a caller can tell a missing
  // glyph from a broken library.
  if (id > maxId()) return TLibraryGlyph::Beyond;
  return LoadBmpInto(load, id, bitmap) ? TLibraryGlyph::Loaded : TLibraryGlyph::Failed;
}

}  // namespace ox
