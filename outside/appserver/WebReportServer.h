// The report site of the application server: an HTTP listener that serves the generated
// reports at the viewer page "/Server/ReportView.aspx", which the report form's web
// report opens. The query names the report (ViewerQuery.h); the page is the HTML file
// the report's server module wrote into the report folder under its naming rule. A
// query that names no report gets 400, a report that is not there 404, each with a
// short plain text that repeats nothing of the query.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "outside/appserver/ViewerQuery.h"

namespace httplib {
class Server;
}

namespace ox::appserver {

struct WebOptions {
  std::string address = "127.0.0.1";  // loopback unless configured
  int port = 0;                       // in the configuration 0 is off; here any free port
};

inline constexpr std::string_view kViewerPage = "/Server/ReportView.aspx";

class WebReportServer {
 public:
  WebReportServer(WebOptions options, std::filesystem::path reportFolder, KnownProgram known);
  ~WebReportServer();
  WebReportServer(const WebReportServer&) = delete;
  WebReportServer& operator=(const WebReportServer&) = delete;

  // Binds and starts serving; raises Exception when the address cannot be bound.
  void Start();
  int Port() const { return port_; }
  // "http://<address>:<port>": the site a client puts before the viewer page.
  std::string Site() const;
  // Stops listening and waits for the requests being answered.
  void Stop();

 private:
  WebOptions options_;
  std::filesystem::path reportFolder_;
  KnownProgram known_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
  int port_ = 0;
};

// "http://<address>:<port>" of a site listening with these options; a site on every
// address is reached on loopback.
std::string SiteAddress(const WebOptions& options);

// The programs whose server module "<program>S.so" is installed in `folder`.
KnownProgram InstalledModules(std::filesystem::path folder);

// The HTML page of a report in `folder`, found by the server module's naming rule; 404
// when there is none, or when the name leads out of the folder (a link).
std::variant<std::filesystem::path, ViewerRefusal> FindReportPage(
    const std::filesystem::path& folder, const ViewerReport& report);

}  // namespace ox::appserver
