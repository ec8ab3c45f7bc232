// The client configuration with a long host list: reading it grows with the number of
// hosts, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "config/CorvaneINI.h"
#include "platform/Variant.h"
#include "tests/support/TestMachine.h"

namespace {

void BM_ClientConfigWithManyHosts(benchmark::State& state) {
  const ox::test::TestMachine machine;
  std::string hosts;
  for (int i = 0; i < state.range(0); ++i)
    hosts += "host" + std::to_string(i) + ";";
  machine.InstallClient("[Server Information]\r\nComputerName=" + hosts + "\r\nServerPort=211\r\n");
  for (auto _ : state) {
    const ox::TCorvaneIniC config;
    benchmark::DoNotOptimize(config.FServerList);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClientConfigWithManyHosts)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A two-row grid grown one column at a time, as host lists were built.
void BM_RedimGridColumnByColumn(benchmark::State& state) {
  for (auto _ : state) {
    ox::Variant grid = ox::VarArrayCreate({0, 1, 0, -1});
    for (int column = 0; column < state.range(0); ++column) {
      ox::VarArrayRedim(grid, column);
      grid(0, column) = column;
    }
    benchmark::DoNotOptimize(grid);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedimGridColumnByColumn)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
