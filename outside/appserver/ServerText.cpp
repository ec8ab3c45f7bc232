/*
 * Converts Variant values to narrow text in the configured code page or to UTF-8, and UTF-8 server
 * texts back to narrow; texts not held wide are taken as already in that code page.
 */
#include "outside/appserver/ServerText.h"

#include "platform/CodePage.h"

namespace ox::appserver {

std::string ServerText::Narrow(const Variant& v) const {
  if (const std::u16string* wide = v.wideText()) return WideToMultiByte(codePage_, *wide);
  return VarToStr(v);
}

std::string ServerText::Utf8(const Variant& v) const {
  if (const std::u16string* wide = v.wideText()) return WideToUtf8(*wide);
  return AnsiToUtf8(VarToStr(v), codePage_);
}

std::string ServerText::Of(std::string_view utf8) const {
  return Utf8ToAnsi(utf8, codePage_);
}

}  // namespace ox::appserver
