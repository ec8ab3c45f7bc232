/*
 * Runs an httplib server on a loopback port in its own thread. Each GET is recorded first, then
 * answered with the oldest queued failure status if there is one, otherwise with the named file's
 * bytes. The constructor binds, starts the listening thread and waits until the server runs; the
 * destructor stops it and joins. One mutex guards the path list and failure queue, which the
 * server thread and the test thread share.
 */
#include "tests/support/WebFolder.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ox::test {

WebFolder::WebFolder(std::filesystem::path folder)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
  // The pattern matches every path and captures everything after the leading slash as the file
  // name.
  server_->Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard guard(lock_);
      asked_.push_back(request.path);
      // One queued failure is used up by one request, whatever its path; the request is still
      // recorded.
      if (!failures_.empty()) {
        response.status = failures_.front();
        failures_.pop_front();
        return;
      }
    }
    // The lock has been released, so reading the file does not block FailNext or Asked.
    const std::string name = request.matches[1].str();
    std::ifstream in(folder_ / name, std::ios::binary);
    // A name containing ".." gets 404 even when the file exists.
    if (name.find("..") != std::string::npos || !in) {
      response.status = 404;
      return;
    }
    // Every file is sent with the zip content type.
    response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/zip");
  });
  // The system picks the port; a value of zero or less means binding failed.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping a server that has not begun to listen would leave it listening for ever.
  while (!server_->is_running())
    std::this_thread::yield();
}

WebFolder::~WebFolder() {
  // stop ends listen_after_bind, which lets the join below return.
  server_->stop();
  thread_.join();
}

std::string WebFolder::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void WebFolder::FailNext(int status) {
  const std::lock_guard guard(lock_);
  failures_.push_back(status);
}

std::vector<std::string> WebFolder::Asked() const {
  const std::lock_guard guard(lock_);
  return asked_;
}

}  // namespace ox::test
