// The host's lookup objects as tests stand them in: the data check the forms query and
// the lookup window their F2 opens. Both record what they were asked as
// "prog;query;param|param..." and need nothing beyond the platform library, so a host
// program loading the plug-in uses them as well as the forms' own tests.
#pragma once

#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/OleAuto.h"

namespace ox::test {

// "prog;query;param|param...".
inline std::string RequestKey(const Variant& prog, const Variant& query, const Variant& params) {
  std::string key = prog.asString() + ";" + query.asString() + ";";
  if (!params.isArray()) return key;
  for (int i = VarArrayLowBound(params, 1); i <= VarArrayHighBound(params, 1); ++i)
    key += (i == VarArrayLowBound(params, 1) ? "" : "|") + VarToStr(params[i]);
  return key;
}

// The host's data check: answers the rows it holds by request key and records every
// call's key.
class Validator : public AutoObject {
 public:
  Validator() {
    for (const char* method : {"QueryData", "CheckValue"}) {
      AddMethod(method, 5, [this](std::span<Variant> args) {
        const std::string key = RequestKey(args[0], args[1], args[3]);
        calls.push_back(key);
        const auto found = rows.find(key);
        if (found == rows.end()) return Variant(false);
        args[4] = found->second;
        return Variant(true);
      });
    }
  }
  std::map<std::string, Variant> rows;
  std::vector<std::string> calls;
};

// The host's lookup window: answers the queued answers in turn, then `answer`; keeps
// every request as its key and ";single" or ";multi".
class LookupWindow : public AutoObject {
 public:
  LookupWindow() {
    AddMethod("F2GetData", 1, [this](std::span<Variant> args) {
      const Variant& request = args[0];
      requests.push_back(RequestKey(request[0], request[1], request[2]) +
                         (request[3].asBoolean() ? ";multi" : ";single"));
      if (answers.empty()) return answer;
      Variant next = answers.front();
      answers.pop_front();
      return next;
    });
  }
  std::deque<Variant> answers;
  Variant answer;
  std::vector<std::string> requests;
};

}  // namespace ox::test
