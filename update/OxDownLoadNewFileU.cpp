#include "update/OxDownLoadNewFileU.h"

#include <array>
#include <cstring>
#include <exception>
#include <functional>

#include "config/AlertLog.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "ui/Dialogs.h"

namespace ox {

namespace {

// The text between `open` and `close`: everything before `open` is cut away, then the
// text up to `close` is taken (all the rest when `close` is missing). Empty when `open`
// is missing.
std::string TextBetween(std::string_view answer, std::string_view open, std::string_view close) {
  std::string rest(answer);
  CutToken(rest, open);
  return CutToken(rest, close);
}

// One item of the answer: its first form, else (when that gives nothing) its second.
std::string AnswerItem(std::string_view answer, const std::string& name) {
  std::string item = TextBetween(answer, "<" + name + ">", "</" + name + ">");
  return item.empty() ? TextBetween(answer, name + " = '", "'") : item;
}

// A network path: the text holds "\\" anywhere.
bool IsNetworkPath(std::string_view path) {
  for (std::size_t pos = FindNarrowChar(path, '\\'); pos != std::string_view::npos;
       pos = FindNarrowChar(path, '\\', pos + 1)) {
    if (pos + 1 < path.size() && path[pos + 1] == '\\') return true;
  }
  return false;
}

void WriteDownloaderLog(std::string_view text) {
  WriteDownloaderAlertLog(kDownloaderLogName, text, "D");
}

// The error box of a failed step; true when the user chose to retry. Abort is the
// default button, so a box answered without a user ends the retries.
bool UserRetries(const std::string& text) {
  MessageBoxRequest request = CreateMessageRequest(text, mtError, {mbAbort, mbRetry});
  request.defaultButton = mbAbort;
  return ShowMessageRequest(request) == mrRetry;
}

// Runs `step` until it succeeds, each try with a fresh error text. A failure raises the
// text `failure` formats with the local file and the step's reason, unless the user,
// asked when `interactive`, chooses to retry.
void RepeatUntilDone(const std::function<bool(std::string&)>& step, std::string_view failure,
                     const std::string& localFile, bool interactive, std::string& errorText) {
  for (;;) {
    errorText.clear();
    if (step(errorText)) return;
    const std::array<Variant, 2> args{Variant(localFile), Variant(errorText)};
    const std::string text = Format(failure, args);
    if (!interactive || !UserRetries(text)) throw Exception(text);
  }
}

// Copies a library reason buffer into `errorText`, never reading past the buffer.
void TakeReason(const std::array<char, kOxDownLoadReasonSize>& reason, std::string& errorText) {
  errorText.assign(reason.data(), ::strnlen(reason.data(), reason.size()));
}

template <typename Proc>
Proc Resolve(OxModule* library, std::string_view name) {
  return reinterpret_cast<Proc>(GetProcAddress(library, name));
}

}  // namespace

FileListAnswer ReadFileListAnswer(std::string_view listAnswer) {
  FileListAnswer answer;
  answer.modify = AnswerItem(listAnswer, "Modify");
  const std::string location = AnswerItem(listAnswer, "Path");
  const std::size_t lastSeparator = FindLastNarrowChar(location, '\\');
  if (lastSeparator != std::string::npos) answer.serverDir = location.substr(0, lastSeparator + 1);
  return answer;
}

TOxDownLoad::TOxDownLoad(std::string_view libraryName) : library_(LoadLibrary(libraryName)) {
  if (!library_) return;
  oxDownLoadFileEx_ = Resolve<OxDownLoadFileExProc>(library_.get(), "OxDownLoadFileEx");
  unZipFilesOrDir_ = Resolve<UnZipFilesOrDirProc>(library_.get(), "UnZipFilesOrDir");
  compareFileToDown_ = Resolve<CompareFileToDownProc>(library_.get(), "CompareFileToDown");
}

bool TOxDownLoad::CompareFile(const std::string& modify, const std::string& localFile) const {
  if (compareFileToDown_ == nullptr)
    throw Exception("function OxDownLoad.CompareFileToDown not found!");
  return compareFileToDown_(modify.c_str(), localFile.c_str()) != 0;
}

bool TOxDownLoad::DownLoadFile(const std::string& serverArchive, const std::string& localArchive,
                               std::string& errorText) const {
  if (oxDownLoadFileEx_ == nullptr) {
    errorText = "function OxDownLoad.OxDownLoadFile not found!";
    return false;
  }
  std::array<char, kOxDownLoadReasonSize> reason{};
  int bytes = 0;
  int status = 0;
  const bool done = oxDownLoadFileEx_(0, "", "PLOD", "60", serverArchive.c_str(),
                                      localArchive.c_str(), &bytes, reason.data(), &status, 0) != 0;
  if (!done) TakeReason(reason, errorText);
  return done;
}

bool TOxDownLoad::UnzipFile(const std::string& archive, const std::string& folder,
                            std::string& errorText) const {
  if (unZipFilesOrDir_ == nullptr) {
    errorText = "function OxDownLoad.UnZipFilesOrDir not found!";
    return false;
  }
  std::array<char, kOxDownLoadReasonSize> reason{};
  int files = 0;
  const bool done = unZipFilesOrDir_(archive.c_str(), folder.c_str(), reason.data(), &files) != 0;
  if (!done) TakeReason(reason, errorText);
  return done;
}

bool DownLoadNewFile(std::string_view listAnswer, const std::string& localFile,
                     std::string& errorText, bool interactive) {
  errorText.clear();
  const FileListAnswer answer = ReadFileListAnswer(listAnswer);
  return UpdateFile(answer.modify, answer.serverDir, localFile, interactive, errorText);
}

bool UpdateFile(const std::string& modify, const std::string& serverDir,
                const std::string& localFile, bool interactive, std::string& errorText) {
  if (!IsUpgraderOn()) return true;
  const TOxDownLoad loader;
  try {
    if (!loader.CompareFile(modify, localFile)) return true;
    if (IsNetworkPath(localFile)) {
      const std::array<Variant, 1> args{Variant(localFile)};
      throw Exception(Format("Net File can't update![%s]", args));
    }
    // Named after the module, so that two modules never share an archive.
    const std::string fileName = ExtractFileName(localFile);
    const std::string localArchive =
        IncludeTrailingBackslash(GetLongTempPath()) + fileName + ".zip";
    const std::string serverArchive =
        LowerAscii(IncludeTrailingBackslash(TrimText(serverDir)) + fileName) + ".zip";
    RepeatUntilDone(
        [&](std::string& reason) {
          return loader.DownLoadFile(serverArchive, localArchive, reason);
        },
        "DownLoad new file[%s] failed. %s", localFile, interactive, errorText);
    RepeatUntilDone(
        [&](std::string& reason) {
          return loader.UnzipFile(localArchive, ExtractFilePath(localFile), reason);
        },
        "Unzip new file[%s] failed. %s", localFile, interactive, errorText);
    return true;
  } catch (const std::exception& error) {
    errorText = error.what();
    WriteDownloaderLog(errorText);
    return false;
  }
}

bool IsUpgraderOn() {
  TRegistry registry(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(kUpgraderKey)) {
    WriteDownloaderLog("Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH");
    return false;
  }
  return TrimText(registry.ReadString("GoAhead")) == "1";
}

}  // namespace ox
