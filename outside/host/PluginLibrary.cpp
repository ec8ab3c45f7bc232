/*
 * Loads the plug-in library by absolute path and keeps its GetController entry point until the
 * object goes, when the library is unloaded.
 */
#include "outside/host/PluginLibrary.h"

#include <dlfcn.h>

namespace ox::host {

PluginLibrary::PluginLibrary(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw EPluginError("plug-in " + file.string() + ": no such file");
  // A path with a slash is loaded as it is, never searched for.
  const std::filesystem::path path = std::filesystem::absolute(file, error);
  // RTLD_NOW resolves every symbol at load, so unresolved symbols fail here rather than at a later
  // call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw EPluginError("plug-in " + file.string() + ": " + dlerror());
  getController_ = reinterpret_cast<TDLLBaseController* (*)()>(dlsym(handle_, "GetController"));
  if (getController_ == nullptr) {
    dlclose(handle_);
    throw EPluginError("plug-in " + file.string() + ": not a plug-in (no GetController)");
  }
}

PluginLibrary::~PluginLibrary() {
  dlclose(handle_);
}

TDLLBaseController* PluginLibrary::NewController() const {
  // Only std::exception types are rewrapped; anything else thrown passes through as it is.
  try {
    return getController_();
  } catch (const std::exception& error) {
    throw EPluginError(std::string("GetController: ") + error.what());
  }
}

}  // namespace ox::host
