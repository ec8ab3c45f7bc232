// A host program's side of the plug-in for tests: the built MVAR52C.so opened by path
// with dlopen and its controller found by name, the host application object the forms
// talk to, and the controller's events as the host receives them. The host shares only
// the platform library with the plug-in.
#pragma once

#include <dlfcn.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Machine.h"
#include "platform/OleAuto.h"
#include "plugin/include/MVAR52Controller.h"

namespace ox::test {

// The host's lookup window: answers the queued answers in turn (Empty when none is
// left) and records the requests as "prog;query;param|param...;single|multi".
class HostLookupWindow : public AutoObject {
 public:
  HostLookupWindow() {
    AddMethod("F2GetData", 1, [this](std::span<Variant> args) {
      const Variant& request = args[0];
      std::string key = request[0].asString() + ";" + request[1].asString() + ";";
      const Variant& params = request[2];
      for (int i = VarArrayLowBound(params, 1); i <= VarArrayHighBound(params, 1); ++i)
        key += (i == VarArrayLowBound(params, 1) ? "" : "|") + VarToStr(params[i]);
      requests.push_back(key + ";" + (request[3].asBoolean() ? "multi" : "single"));
      if (answers.empty()) return Variant();
      Variant answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  std::deque<Variant> answers;
  std::vector<std::string> requests;
};

// The host application object: answers message texts and records which were asked; its
// lookup window answers the forms' F2.
class HostApplication : public AutoObject {
 public:
  HostApplication() {
    AddMethod("GetMessage", 2, [this](std::span<Variant> args) {
      asked.push_back(args[0].asString() + ";" + args[1].asString());
      return Variant("text of " + args[0].asString() + args[1].asString());
    });
    AddMethod("VersionType", 0, [](std::span<Variant>) { return Variant(1); });
    AddMethod("ProductID", 0, [](std::span<Variant>) { return Variant(3); });
    AddMethod("Com_Counter", 0, [](std::span<Variant>) { return Variant(); });
    AddMethod("Com_Validator", 0, [](std::span<Variant>) { return Variant(); });
    AddMethod("Com_F2Window", 0,
              [this](std::span<Variant>) { return Variant(DispatchPtr(lookupWindow)); });
  }
  std::vector<std::string> asked;
  std::shared_ptr<HostLookupWindow> lookupWindow = std::make_shared<HostLookupWindow>();
};

// The plug-in, opened by its file name beside the test programs.
class Plugin {
 public:
  Plugin() {
    const std::string path = (RunningProgramFile().parent_path() / "MVAR52C.so").string();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw Exception(std::string("dlopen: ") + dlerror());
    getController_ = reinterpret_cast<TDLLBaseController* (*)()>(dlsym(handle_, "GetController"));
  }
  ~Plugin() { dlclose(handle_); }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  TDLLBaseController* GetController() const { return getController_(); }
  bool Exports() const { return getController_ != nullptr; }

 private:
  void* handle_ = nullptr;
  TDLLBaseController* (*getController_)() = nullptr;
};

struct Events {
  std::vector<int> codes;
  static void Note(void* data, std::int32_t code, TDLLBaseController*) {
    static_cast<Events*>(data)->codes.push_back(code);
  }
};

// The host's parameters of CreateForm, the first `count` of them.
inline Variant HostParams(int count) {
  const Variant all[] = {"tester", "C01", "DB01", 0, "reserved"};
  Variant params = VarArrayCreate({0, count - 1});
  for (int i = 0; i < count; ++i)
    params[i] = all[i];
  return params;
}

}  // namespace ox::test
