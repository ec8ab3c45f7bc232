#include "framework/ServerModule.h"

#include <exception>
#include <mutex>
#include <utility>

#include "update/OxDownLoadNewFileU.h"

namespace ox {

namespace {

std::mutex downloaderLock;

ModuleDownloader& Installed() {
  static ModuleDownloader downloader;
  return downloader;
}

}  // namespace

ModuleDownloader SetModuleDownloader(ModuleDownloader downloader) {
  const std::lock_guard guard(downloaderLock);
  return std::exchange(Installed(), std::move(downloader));
}

bool DownloadModule(const Variant& serverCopy, const std::string& path, bool wait) {
  ModuleDownloader downloader;
  {
    const std::lock_guard guard(downloaderLock);
    downloader = Installed();
  }
  if (downloader) return downloader(serverCopy, path, wait);
  // An answer that has no text (an array, an object) describes nothing.
  std::string listAnswer;
  try {
    listAnswer = VarToStr(serverCopy);
  } catch (const std::exception&) {
    listAnswer.clear();
  }
  // A failure's reason is in the downloader's log; the caller goes on without it.
  std::string errorText;
  return DownLoadNewFile(listAnswer, path, errorText, wait);
}

}  // namespace ox
