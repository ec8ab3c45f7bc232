// The web report viewer's address: its fixed order and texts, the culture of the
// interface code page, and values that would otherwise change the address's meaning.
#include <gtest/gtest.h>

#include <string>

#include "framework/WebReportAddress.h"

namespace ox {
namespace {

// Every field but site is filled; the other tests change one field at a time.
WebReportRequest Sample() {
  WebReportRequest request;
  request.userID = "U1";
  request.companyID = "C1";
  request.dbName = "DB";
  request.uiCodePage = "936";
  request.programCode = "MVAR52";
  request.requestNo = "R0000001234";
  request.sendKey = "20261213093000";
  return request;
}

// MainTable joins the program code, the request number and "R00000010001": "MVAR52" +
// "R0000001234" + "R00000010001". ExtName stays empty and the quotes around 'N' are part of the
// value.
TEST(WebReportAddressTest, PlainValuesGiveTheViewerAddressByteForByte) {
  WebReportRequest request = Sample();
  request.site = "http://reports.example";
  EXPECT_EQ(WebReportAddress(request),
            "http://reports.example/Server/ReportView.aspx?UserID=U1&CompanyID=C1&DbName=DB"
            "&Culture=zh-CHS&ReportID=MVAR52&ExtName=&MainTable=MVAR52R0000001234R00000010001"
            "&IsPageBreak='N'&SendKey=20261213093000");
}

TEST(WebReportAddressTest, AnEmptySiteStartsWithTheViewerPage) {
  // rfind starting at position 0 can only match at the start, so comparing with 0 checks for a
  // prefix.
  EXPECT_EQ(WebReportAddress(Sample()).rfind("/Server/ReportView.aspx?UserID=U1&", 0), 0U);
}

TEST(WebReportAddressTest, TheCultureFollowsTheInterfaceCodePage) {
  const struct {
    const char* codePage;
    const char* culture;
  } cases[] = {{"437", "en"}, {"936", "zh-CHS"}, {"950", "zh-CHT"}, {"", "zh-CHT"}};
  for (const auto& c : cases) {
    WebReportRequest request = Sample();
    request.uiCodePage = c.codePage;
    // Matching through the next "&" makes sure the culture value is complete, not just a prefix of
    // a longer one.
    EXPECT_NE(WebReportAddress(request).find(std::string("&Culture=") + c.culture + "&"),
              std::string::npos)
        << c.codePage;
  }
}

TEST(WebReportAddressTest, ValuesCannotAddOrCutParameters) {
  WebReportRequest request = Sample();
  request.userID = "U1&ReportID=X";
  request.companyID = "C 1#top";
  request.dbName = "D=B%\xB2\xE2";  // GB bytes of a Chinese character
  request.programCode = "mvar52";
  const std::string address = WebReportAddress(request);
  // Each value is percent-encoded with uppercase hex: "&" becomes %26, "=" %3D, space %20, "#"
  // %23, "%" %25, and raw high bytes such as \xB2 become %B2.
  EXPECT_EQ(address.substr(0, address.find("&Culture=")),
            "/Server/ReportView.aspx?UserID=U1%26ReportID%3DX&CompanyID=C%201%23top"
            "&DbName=D%3DB%25%B2%E2");
  // ReportID upper-cases the program code, while MainTable keeps it as given.
  EXPECT_NE(address.find("&ReportID=MVAR52&"), std::string::npos);
  EXPECT_NE(address.find("&MainTable=mvar52R0000001234R00000010001&"), std::string::npos);
  EXPECT_EQ(address.find('#'), std::string::npos);
  EXPECT_EQ(address.find(' '), std::string::npos);
}

}  // namespace
}  // namespace ox
