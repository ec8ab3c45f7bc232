// A host for option-form tests: the company's system settings and the message texts,
// which is all a form needs from its host to check fields and build jobs; and the
// message boxes the form showed.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/OleAuto.h"
#include "tests/support/HostLookup.h"
#include "ui/Dialogs.h"

namespace ox::test {

// The host's settings object: the company's system settings as name/value columns.
class Settings : public AutoObject {
 public:
  Settings() {
    AddMethod("GetSysInfo", 1, [this](std::span<Variant>) {
      Variant info = VarArrayCreate({0, 1, 0, static_cast<int>(values.size()) - 1});
      int column = 0;
      for (const auto& [name, value] : values) {
        info(0, column) = name;
        info(1, column) = value;
        ++column;
      }
      return info;
    });
  }
  std::map<std::string, std::string> values{{"Sys001", "1"}, {"Sys002", "/"}};
};

// The host application object: the settings, the data check and the lookup window
// when given, message texts "msg <type><id>" unless `messages` holds another text
// under "<type><id>", and the help it was asked for.
class Host : public AutoObject {
 public:
  explicit Host(DispatchPtr settings) {
    AddMethod("Com_Validator", 0,
              [this](std::span<Variant>) { return validator ? Variant(validator) : Variant(); });
    AddMethod("Com_F2Window", 0, [this](std::span<Variant>) {
      return lookupWindow ? Variant(lookupWindow) : Variant();
    });
    AddMethod("GetMessage", 2, [this](std::span<Variant> args) {
      const std::string key = args[0].asString() + args[1].asString();
      const auto found = messages.find(key);
      return Variant(found != messages.end() ? found->second : "msg " + key);
    });
    AddMethod("Com_Counter", 0, [settings](std::span<Variant>) { return Variant(settings); });
    AddMethod("CallHelp", 1, [this](std::span<Variant> args) {
      helpAsked.push_back(VarToStr(args[0][0]) + ";" + VarToStr(args[0][1]));
      return Variant();
    });
  }
  std::map<std::string, std::string> messages;
  std::vector<std::string> helpAsked;  // "<prefix>;<topic>" of each help request
  DispatchPtr validator;
  DispatchPtr lookupWindow;
};

// The boxes shown so far, as "<kind>:<text>".
inline std::string Box(TMsgDlgType type, const std::string& text) {
  return std::to_string(type) + ":" + text;
}
inline std::vector<std::string> Boxes() {
  std::vector<std::string> boxes;
  for (const HeadlessMessageBoxes::Record& record : HeadlessMessages().Records())
    boxes.push_back(Box(record.request.type, record.request.text));
  return boxes;
}

}  // namespace ox::test
