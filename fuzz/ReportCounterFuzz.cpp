// What a client can send to the server object over the network: every method called
// with arbitrary arguments on a store in memory. No input may crash the server; a
// method either answers or raises an Exception, as the daemon expects.
//
// Input: the first byte picks the method, the rest is one encoded Variant; an array
// gives the arguments (cut or padded with Empty to the method's count), anything else
// is the first argument.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "net/WireCodec.h"
#include "outside/appserver/ReportCounter.h"

namespace {

using namespace ox;
using namespace ox::appserver;

struct Method {
  std::string_view name;
  std::size_t argCount;
};

constexpr Method kMethods[] = {{"Request", 1},       {"Request1", 2},       {"ErrorDescript", 0},
                               {"UpdateStatus1", 3}, {"GetPower", 1},       {"SQLType", 0},
                               {"LoadTable", 1},     {"InsertConTable", 1}, {"DeleteConTable", 1},
                               {"ChangeConName", 2}, {"AS_GetRecords", 7},  {"AS_ApplyUpdates", 5}};

constexpr net::WireLimits kLimits{.maxDepth = 16, .maxElements = 4096};

// One store and object for the whole run, as a daemon keeps them.
ReportCounter& Server() {
  static const auto context = [] {
    auto made = std::make_shared<ServerContext>();
    made->store = std::make_shared<ServerStore>(":memory:");
    made->clock = [] { return 45356.75; };
    return made;
  }();
  static ReportCounter server(context);
  return server;
}

std::vector<Variant> Arguments(Variant value, std::size_t count) {
  std::vector<Variant> args;
  if (value.isArray() && value.array().dimCount() == 1)
    args = std::move(value.array().elements());
  else
    args.push_back(std::move(value));
  args.resize(count);
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Method& method = kMethods[data[0] % std::size(kMethods)];
  Variant value;
  try {
    value = net::DecodeVariant(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                               kLimits);
  } catch (const net::EWireError&) {
    return 0;
  }
  std::vector<Variant> args = Arguments(std::move(value), method.argCount);
  try {
    Server().Invoke(method.name, InvokeKind::Method, args);
  } catch (const Exception&) {
    // A method that raises answers the client an Error for that call.
  }
  return 0;
}
