// The web report: the report is produced in this process under a request number, as
// design does, then the report site is asked for its viewer page once and the page is
// opened in a browser.
#include <exception>
#include <string>

#include "framework/BaseRpt.h"
#include "framework/RunningWinCF.h"
#include "framework/WebReportAddress.h"
#include "lang/CodeConverter.h"
#include "lib/LibStrs.h"
#include "net/HttpGet.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/Machine.h"
#include "platform/OleAuto.h"
#include "platform/ScopeGuard.h"
#include "ui/Button.h"

namespace ox {
namespace {

constexpr char kCR = '\r';

// The browser window of the viewer page, driven through automation.
void OpenInBrowser(const std::string& address) {
  const Variant browser = CreateOleObject("InternetExplorer.Application");
  OlePropertySet(browser, "Visible", true);
  OlePropertySet(browser, "left", 0);
  OlePropertySet(browser, "top", 0);
  OlePropertySet(browser, "height", 720);
  OlePropertySet(browser, "width", 1024);
  OlePropertySet(browser, "menubar", 0);
  OlePropertySet(browser, "addressbar", 0);
  OlePropertySet(browser, "toolbar", 0);
  OleCall(browser, "Navigate", {address});
}

}  // namespace

void TfrmBaseRpt::btnWebDesignClick(TObject*) {
  btnWebDesign()->SetEnabled(false);
  // Every way out leaves the job kind of a queued job and the button usable again.
  const ScopeGuard restore([this] {
    JobKind = "R";
    btnWebDesign()->SetEnabled(true);
  });
  const std::optional<std::string> requestNo = ProduceReport("CR", ReportExtension);
  if (!requestNo) return;
  TfrmRunningWinC* running = ShowRunningWindow();
  if (!OpenWebReport(*requestNo)) ShowFailure("sFailedOpenRep", "开启报表失败! ");
  running->Free();
}

bool TfrmBaseRpt::OpenWebReport(const std::string& requestNo) {
  std::string address;
  try {
    Variant row;
    if (!CheckValueExists("CMSMA", "02", VarArrayOf({""}), "N", -1, row)) {
      ShowMessageBox("WebReportSiteUrl not Exists, Please Check the table WebReportConfig", mtError,
                     {mbOK});
      return false;
    }
    WebReportRequest request;
    if (VarIsArray(row) && VarArrayHighBound(row, 1) >= VarArrayLowBound(row, 1))
      request.site = VarToStr(row[0]);
    request.userID = UserID;
    request.companyID = CompanyID;
    request.dbName = DbName;
    GetUICodePage(request.uiCodePage);
    request.programCode = ProgramCode;
    request.requestNo = requestNo;
    request.extension = ReportExtension;
    request.sendKey = FormatDateTime("yyyymmddhhnnss", Now());
    address = WebReportAddress(request);
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    return false;
  }
  try {
    HttpGet(address);
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    std::string reason;
    GetLangText("TfrmBaseRpt", "sFailedReason", reason, false,
                Gb("web报表网址配置不正确或无法访问！"));
    ShowMessageBox(UiText(reason + kCR + MessageTexts()), mtError, {mbOK});
    return true;
  }
  try {
    OpenInBrowser(address);
  } catch (const std::exception&) {
    // No browser automation here: the shell opens the address in the default browser.
    ShellExecute("open", address);
  }
  return true;
}

}  // namespace ox
