/*
 * Builds the viewer page address from a request: the culture chosen by code page, then nine
 * name=value pairs with every value percent-encoded, joined by '?' before the first pair and '&'
 * before the rest.
 */
#include "framework/WebReportAddress.h"

#include "platform/AsciiText.h"

namespace ox {

std::string WebReportCulture(std::string_view uiCodePage) {
  if (uiCodePage == "437") return "en";
  if (uiCodePage == "936") return "zh-CHS";
  return "zh-CHT";
}

std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes are tested as unsigned, so every byte of 0x80 and above is escaped. A blank becomes
    // "%20".
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                       c == '~' || c == '\'';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      // The high nibble comes first, then the low: byte 0xE4 gives "%E4".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string WebReportAddress(const WebReportRequest& request) {
  const std::string program = UpperAscii(request.programCode);
  // The first eight characters of the request number, or all of them when it is shorter, then
  // "0001". "ABCDEFGHIJ" gives "ABCDEFGH0001".
  const std::string reportID = request.requestNo.substr(0, 8) + "0001";
  // ReportID carries the upper-cased program code, while MainTable joins the program code as
  // given, the request number, the report ID and the extension.
  const std::pair<const char*, std::string> parameters[] = {
      {"UserID", request.userID},
      {"CompanyID", request.companyID},
      {"DbName", request.dbName},
      {"Culture", WebReportCulture(request.uiCodePage)},
      {"ReportID", program},
      {"ExtName", request.extension},
      {"MainTable", request.programCode + request.requestNo + reportID + request.extension},
      {"IsPageBreak", "'N'"},
      {"SendKey", request.sendKey},
  };
  // An empty site leaves the address starting at "/Server/ReportView.aspx".
  std::string address = request.site + "/Server/ReportView.aspx";
  char separator = '?';
  for (const auto& [name, value] : parameters) {
    address += separator;
    address += name;
    address += '=';
    address += EncodeQueryValue(value);
    separator = '&';
  }
  return address;
}

}  // namespace ox
