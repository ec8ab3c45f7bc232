/*
 * Serves generated HTML reports over HTTP on one viewer route. The query is read by
 * ReadViewerQuery, FindReportPage resolves it to a file directly inside the report folder, and
 * ReadPage reads that file whole. A bad query answers 400 and a missing or unreadable page 404,
 * each as short plain text. Start binds, runs the listener on its own thread and returns once it
 * listens; Stop, also run by the destructor, ends and joins it.
 */
#include "outside/appserver/WebReportServer.h"

#include <httplib.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "outside/module/ModuleFolders.h"
#include "platform/Exceptions.h"

namespace ox::appserver {

namespace {

namespace fs = std::filesystem;

constexpr time_t kReadTimeoutSeconds = 5;
constexpr std::size_t kMaxBody = 4096;  // the page takes GET only

void Refuse(httplib::Response& response, const ViewerRefusal& refusal) {
  response.status = refusal.status;
  response.set_content(refusal.reason + "\n", "text/plain; charset=utf-8");
}

ViewerRefusal NoReport() {
  return {404, "no such report"};
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadPage(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace

std::string SiteAddress(const WebOptions& options) {
  std::string host = options.address;
  if (host == "0.0.0.0") host = "127.0.0.1";
  if (host == "::") host = "::1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(options.port);
}

KnownProgram InstalledModules(fs::path folder) {
  return [folder = std::move(folder)](std::string_view program) {
    std::error_code error;
    // The error_code overload does not throw, so a folder that cannot be read makes every program
    // unknown; program "ABC" is known when "ABCS.so" is a regular file there.
    return fs::is_regular_file(folder / (std::string(program) + "S.so"), error);
  };
}

std::variant<fs::path, ViewerRefusal> FindReportPage(const fs::path& folder,
                                                     const ViewerReport& report) {
  std::string stem;
  // A request number and report ID that ReportStem refuses by throwing get the same 400 that
  // ReadViewerQuery gives for a malformed MainTable.
  try {
    stem = module::ReportStem(report.requestNo, report.reportID);
  } catch (const Exception&) {
    return ViewerRefusal{400, "MainTable names no request and report ID"};
  }
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  if (error) return NoReport();
  const fs::path page = fs::canonical(root / (stem + ".html"), error);
  // canonical resolves links and "..", and fails for a missing file, so comparing the page's
  // parent with the canonical root keeps every page directly inside the report folder.
  if (error || page.parent_path() != root || !fs::is_regular_file(page, error)) return NoReport();
  return page;
}

WebReportServer::WebReportServer(WebOptions options, fs::path reportFolder, KnownProgram known)
    : options_(std::move(options)),
      reportFolder_(std::move(reportFolder)),
      known_(std::move(known)),
      server_(std::make_unique<httplib::Server>()) {
  server_->set_read_timeout(kReadTimeoutSeconds);
  server_->set_payload_max_length(kMaxBody);
  server_->set_default_headers(
      {{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
  // The route is a pattern: its dot must match only a dot.
  server_->Get(R"(/Server/ReportView\.aspx)",
               [this](const httplib::Request& request, httplib::Response& response) {
                 const auto query = ReadViewerQuery(request.params, known_);
                 if (const auto* refusal = std::get_if<ViewerRefusal>(&query))
                   return Refuse(response, *refusal);
                 const auto found = FindReportPage(reportFolder_, std::get<ViewerReport>(query));
                 if (const auto* refusal = std::get_if<ViewerRefusal>(&found))
                   return Refuse(response, *refusal);
                 const std::optional<std::string> page = ReadPage(std::get<fs::path>(found));
                 if (!page) return Refuse(response, NoReport());
                 response.set_content(*page, "text/html; charset=utf-8");
               });
}

WebReportServer::~WebReportServer() {
  Stop();
}

void WebReportServer::Start() {
  // With port 0 the library picks a free port and answers it, or -1 on failure; a fixed port is
  // kept as given once bound, so port_ <= 0 always means binding failed.
  port_ = options_.port == 0
              ? server_->bind_to_any_port(options_.address)
              : (server_->bind_to_port(options_.address, options_.port) ? options_.port : -1);
  if (port_ <= 0)
    throw Exception("cannot listen for web reports on " + options_.address + ":" +
                    std::to_string(options_.port));
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // A server stopped before it begins to listen would listen for ever.
  while (!server_->is_running())
    std::this_thread::yield();
}

std::string WebReportServer::Site() const {
  return SiteAddress({options_.address, port_});
}

void WebReportServer::Stop() {
  // With no listener thread, as before Start, after a failed Start or after an earlier Stop, there
  // is nothing to stop, so the destructor may call Stop again without harm.
  if (!listener_.joinable()) return;
  server_->stop();
  listener_.join();
}

}  // namespace ox::appserver
