// The new-file downloader before a server module runs: the usual case, a module that is
// current (the registry switch, the library loaded, the stamp compared), and a newer
// module of 16 MiB fetched from a web server on 127.0.0.1 and unpacked over the old one.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/WinPath.h"
#include "tests/support/ArchiveFiles.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WebFolder.h"
#include "update/OxDownLoadNewFileU.h"

namespace {

// A client with the upgrader on, its module in C:\App\S_PKG\, and a web server offering
// a module archive.
struct Client {
  Client() {
    machine.WriteRegistry(
        "[HKEY_LOCAL_MACHINE\\Software\\PLOD\\Vantrell]\r\n\"GoAhead\"=\"1\"\r\n");
    machine.WriteFile("C:\\App\\S_PKG\\MOD.so", "old module");
    std::string module(16u << 20, '\0');
    std::mt19937 random(52);
    for (char& byte : module)
      byte = static_cast<char>(random() % 16);  // compresses about as a library does
    ox::test::WriteArchive(served.path() / "pkg" / "mod.dll.zip", {{"MOD.so", module}});
  }
  bool Update(const std::string& stamp) {
    std::string errorText;
    return ox::DownLoadNewFile(
        "Modify = '" + stamp + "' Path = '" + web.Address() + "/pkg\\MOD.DLL'",
        "C:\\App\\S_PKG\\MOD.DLL", errorText, false);
  }

  ox::test::TestMachine machine{936};
  ox::test::TempDir served;
  ox::test::WebFolder web{served.path()};
};

void BM_CurrentModuleChecked(benchmark::State& state) {
  Client client;
  for (auto _ : state)
    benchmark::DoNotOptimize(client.Update("2000-01-01 00:00:00"));
}
BENCHMARK(BM_CurrentModuleChecked);

void BM_NewerModuleFetchedAndUnpacked(benchmark::State& state) {
  Client client;
  for (auto _ : state) {
    if (!client.Update("2999-01-01 00:00:00")) state.SkipWithError("update failed");
  }
  state.SetBytesProcessed(state.iterations() * (16 << 20));
}
BENCHMARK(BM_NewerModuleFetchedAndUnpacked)->Unit(benchmark::kMillisecond);

}  // namespace
