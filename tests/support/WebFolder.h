// A small web server on 127.0.0.1 for the downloader's tests: it serves the files of a
// folder under their names, answers with a status of its script first when there is
// one, and records every path asked for.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace ox::test {

class WebFolder {
 public:
  explicit WebFolder(std::filesystem::path folder);
  ~WebFolder();
  WebFolder(const WebFolder&) = delete;
  WebFolder& operator=(const WebFolder&) = delete;

  // "http://127.0.0.1:<port>".
  std::string Address() const;
  // The next request is answered with `status` and no body, whatever it asks for.
  void FailNext(int status);
  // The paths asked for, in order.
  std::vector<std::string> Asked() const;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex lock_;
  std::deque<int> failures_;
  std::vector<std::string> asked_;
};

}  // namespace ox::test
