// The entry points of the downloader library (OxDownLoad.dll), loaded by name by
// TOxDownLoad. Texts are narrow, zero-terminated, in the system code page; paths are
// Windows path texts. An answer of 0 is false, anything else true. A reason buffer
// holds kOxDownLoadReasonSize bytes and always comes back zero-terminated.
#pragma once

extern "C" {
// Whether the server copy stamped `modify` is newer than `localFile` and must be fetched.
int CompareFileToDown(const char* modify, const char* localFile);
// Fetches the archive `source` (a folder path or an http(s) address) into the file
// `target`. `window`: the owner window of a progress display (0: none); `proxy`: the
// proxy to fetch addresses through ("": none); `agent`: the product name the request
// carries; `timeout`: the seconds a whole transfer may take, as text; `flags`: 0.
// `bytes` receives the size written, `status` the server's HTTP status (0 for a folder
// path); on false `reason` says why.
int OxDownLoadFileEx(int window, const char* proxy, const char* agent, const char* timeout,
                     const char* source, const char* target, int* bytes, char* reason, int* status,
                     int flags);
// Unpacks the zip archive `archive` into the folder `folder`, all of it or nothing.
// `files` receives the number of files written; on false `reason` says why.
int UnZipFilesOrDir(const char* archive, const char* folder, char* reason, int* files);
}

namespace ox {

// The library's Windows name, the size of its reason buffers and the types of its
// entry points, for GetProcAddress.
inline constexpr const char* kOxDownLoadLibraryName = "OxDownLoad.dll";
inline constexpr int kOxDownLoadReasonSize = 256;
using CompareFileToDownProc = decltype(&CompareFileToDown);
using OxDownLoadFileExProc = decltype(&OxDownLoadFileEx);
using UnZipFilesOrDirProc = decltype(&UnZipFilesOrDir);

}  // namespace ox
