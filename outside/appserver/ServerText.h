// The application server's narrow texts: in the code page of its configuration (936
// unless set), never the locale's, so that what a client sent comes back byte for byte
// whatever the process's locale.
#pragma once

#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace ox::appserver {

class ServerText {
 public:
  explicit ServerText(int codePage) : codePage_(codePage) {}
  // A value as a narrow text: wide texts converted, others as VarToStr gives them.
  std::string Narrow(const Variant& v) const;
  // A value as UTF-8: narrow texts taken in the code page.
  std::string Utf8(const Variant& v) const;
  // A text of the server (UTF-8 in the source) as a narrow text.
  std::string Of(std::string_view utf8) const;

 private:
  int codePage_;
};

}  // namespace ox::appserver
