// The address of the web report viewer page for a report produced under a request
// number. Every query value is percent-encoded, so a value holding "&", "#", "=" or a
// blank cannot add or cut parameters; values made only of letters, digits and the
// quote marks of IsPageBreak stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace ox {

struct WebReportRequest {
  std::string site;  // the report site's base address; may be empty
  std::string userID;
  std::string companyID;
  std::string dbName;
  std::string uiCodePage;  // "437" English, "936" Simplified, anything else Traditional
  std::string programCode;
  std::string requestNo;
  std::string extension;  // the report extension text
  std::string sendKey;    // the local time, "YYYYMMDDHHMMSS"
};

// "437" gives "en", "936" "zh-CHS", any other value "zh-CHT".
std::string WebReportCulture(std::string_view uiCodePage);

// Percent-encodes every byte except letters, digits and "-._~'" (the quotes of
// IsPageBreak='N' are kept so the viewer reads that parameter as it always has).
std::string EncodeQueryValue(std::string_view value);

std::string WebReportAddress(const WebReportRequest& request);

}  // namespace ox
