// The plug-in file opened by path: dlopen, then its one export "GetController".
#pragma once

#include <filesystem>

#include "platform/Exceptions.h"
#include "plugin/include/MVAR52Controller.h"

namespace ox::host {

// A path that names no file, a file that does not load, or a library without the export.
class EPluginError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EPluginError"; }
};

class PluginLibrary {
 public:
  explicit PluginLibrary(const std::filesystem::path& file);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // A new controller, owned by the caller; the plug-in's own error passes as EPluginError.
  TDLLBaseController* NewController() const;

 private:
  void* handle_ = nullptr;
  TDLLBaseController* (*getController_)() = nullptr;
};

}  // namespace ox::host
