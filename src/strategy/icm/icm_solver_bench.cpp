// ICM library speed: CFR+ iterations and exploitability on the largest tree
// (6 players, 30 BB), the finishing-order table, and reading a solution.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "core/assets.h"
#include "strategy/icm/icm_library.h"
#include "strategy/icm/icm_solver.h"

namespace vaskel {
namespace {

// The generator's cached table when there is one, else a one-deal table.
std::shared_ptr<const ThreeWayOrderTable> table() {
  static const std::shared_ptr<const ThreeWayOrderTable> t = [] {
    std::ifstream in("build/native/icm-three-way.bin", std::ios::binary);
    if (in) {
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (auto r = ThreeWayOrderTable::deserialise(bytes); r.ok()) return *r;
    }
    return ThreeWayOrderTable::compute(1, 4);
  }();
  return t;
}

// The name must be one parseIcmConfigName accepts, because its result is dereferenced at once.
// Tree, table and solver are built outside the timed loop, so only the run(1) calls are measured,
// each carrying on from the strategies the last one left.
void IcmIterations(benchmark::State& state, const char* name, ValueMode mode) {
  const IcmConfig cfg = *parseIcmConfigName(name);
  IcmSolver solver(*buildIcmTree(cfg.stacks, 1), mode, firstReferencePayouts(cfg.n), table());
  solver.run(500);  // settled strategies, as most of a solve sees them
  for (auto _ : state) solver.run(1);
  // kIsRate makes the library divide the iteration count by the measured time, so the report shows
  // a speed beside the time per iteration.
  state.counters["iterations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(IcmIterations, 6_30_eq_c, "6_30_eq", ValueMode::Chip)
    ->Name("icmlib/iterations/6_30_eq_c")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IcmIterations, 6_30_eq_i, "6_30_eq", ValueMode::Icm)
    ->Name("icmlib/iterations/6_30_eq_i")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IcmIterations, 3_10_eq_c, "3_10_eq", ValueMode::Chip)
    ->Name("icmlib/iterations/3_10_eq_c")
    ->Unit(benchmark::kMicrosecond);

void IcmExploitability(benchmark::State& state) {
  const IcmConfig cfg = *parseIcmConfigName("6_30_eq");
  IcmSolver solver(*buildIcmTree(cfg.stacks, 1), ValueMode::Icm, firstReferencePayouts(6), table());
  solver.run(500);
  // DoNotOptimize keeps the compiler from dropping a result nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(solver.exploitability());
}
BENCHMARK(IcmExploitability)->Name("icmlib/exploitability/6_30_eq_i")->Unit(benchmark::kMillisecond);

void IcmParse(benchmark::State& state) {
  const IcmConfig cfg = *parseIcmConfigName("6_30_eq");
  AssetBytes file = findAsset("icm/6_30_eq_i.bin");
  // The asset is looked up once, before timing starts. After SkipWithError the function has to
  // return without entering the loop.
  if (!file) {
    state.SkipWithError("icm/6_30_eq_i.bin missing");
    return;
  }
  // The mode passed here must match the file, whose name ends in i for the Icm solution.
  for (auto _ : state) benchmark::DoNotOptimize(parseIcmSolution(cfg, IcmMode::Icm, *file));
}
BENCHMARK(IcmParse)->Name("icmlib/parse/6_30_eq_i")->Unit(benchmark::kMillisecond);

void IcmClosestConfig(benchmark::State& state) {
  std::vector<IcmConfig> configs;
  // Names are parsed ahead of the loop, leaving only the search itself in the timing.
  for (const std::string& n : icmIndexNames()) configs.push_back(*parseIcmConfigName(n));
  const std::vector<double> live = {31, 12, 44, 29, 17, 30};
  for (auto _ : state) benchmark::DoNotOptimize(closestIcmConfigIn(configs, live));
}
BENCHMARK(IcmClosestConfig)->Name("icmlib/closest/6_players")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
