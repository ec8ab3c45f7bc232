// The new-file downloader: before a server module runs in the client, the copy on the
// server is compared with the local file and, when newer, fetched as a zip archive and
// unpacked over it. The work is done by the downloader library (OxDownLoad.dll); the
// whole check runs only while the company's upgrader is switched on in the registry.
#pragma once

#include <string>
#include <string_view>

#include "platform/Library.h"
#include "update/OxDownLoadApi.h"

namespace ox {

// The registry key below HKEY_LOCAL_MACHINE whose value GoAhead switches the upgrader.
inline constexpr std::string_view kUpgraderKey = "Software\\PLOD\\Vantrell";
// The name the downloader's alert-log lines are written under.
inline constexpr std::string_view kDownloaderLogName = "OxDownLoadNewFileU";

// What the host's file-list answer says of the server copy.
struct FileListAnswer {
  std::string modify;     // the server copy's modification stamp
  std::string serverDir;  // the folder of the server copy, ending in "\" (or empty)
};

// Reads a file-list answer in either form: "<Modify>M</Modify><Path>P</Path>" or
// "Modify = 'M' Path = 'P'" (the first form wins for each item); a missing item is empty.
FileListAnswer ReadFileListAnswer(std::string_view listAnswer);

// The downloader library, loaded for one use: the entry points are resolved when it is
// loaded (a missing library or entry leaves it empty) and it is unloaded with the object.
class TOxDownLoad {
 public:
  explicit TOxDownLoad(std::string_view libraryName = kOxDownLoadLibraryName);
  // Whether the server copy stamped `modify` is newer than `localFile`. Raises when the
  // library has no CompareFileToDown.
  bool CompareFile(const std::string& modify, const std::string& localFile) const;
  // Fetches `serverArchive` into `localArchive`; on false `errorText` says why.
  bool DownLoadFile(const std::string& serverArchive, const std::string& localArchive,
                    std::string& errorText) const;
  // Unpacks `archive` into `folder`; on false `errorText` says why.
  bool UnzipFile(const std::string& archive, const std::string& folder,
                 std::string& errorText) const;

 private:
  LibraryHandle library_;
  OxDownLoadFileExProc oxDownLoadFileEx_ = nullptr;
  UnZipFilesOrDirProc unZipFilesOrDir_ = nullptr;
  CompareFileToDownProc compareFileToDown_ = nullptr;
};

// Brings `localFile` up to date from the server copy a file-list answer describes.
// True when the local file may be used; on false `errorText` says why. `interactive`
// lets the user retry a failed download or unpacking.
bool DownLoadNewFile(std::string_view listAnswer, const std::string& localFile,
                     std::string& errorText, bool interactive);
// The check and update of `localFile` from the server copy stamped `modify` in `serverDir`.
bool UpdateFile(const std::string& modify, const std::string& serverDir,
                const std::string& localFile, bool interactive, std::string& errorText);
// Whether the company's upgrader is switched on (GoAhead is "1").
bool IsUpgraderOn();

}  // namespace ox
