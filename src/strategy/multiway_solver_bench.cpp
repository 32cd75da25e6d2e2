// Multiway CFR+ speed on the six library's trees (needs the three-way table
// that ./vaskel data six caches under build/native/six-cache).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include "core/assets.h"
#include "core/deflate.h"
#include "strategy/multiway_solver.h"
#include "strategy/six_solution.h"
#include "strategy/three_way_equity.h"

namespace vaskel {
namespace {

// Sets the process-wide table once: a table that is already set is kept, so later benchmarks skip
// the file read. The path of the running binary comes from /proc/self/exe, which lets six-cache be
// found beside it from whatever working directory.
bool loadTable() {
  if (threeWayTable()) return true;
  std::error_code ec;
  const auto dir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
  auto t = loadThreeWayTable((dir / "six-cache" / "equity3.bin").string());
  if (!t) return false;
  setThreeWayTable(std::make_shared<const ThreeWayTable>(std::move(*t)));
  return true;
}

// Iterations per second once the strategies have settled (after 200
// iterations most reaches are exactly zero, as they stay while solving).
void SixIterations(benchmark::State& state, const char* name) {
  if (!loadTable()) {
    state.SkipWithError("no three-way table: run ./vaskel data six first");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  auto solver = std::move(MultiwaySolver::create(*solutionTree(*parseConfigName(name)), threads).value());
  solver->run(200);
  // The same solver keeps advancing, so the timed iterations continue from number 201 and set-up
  // stays outside the measurement.
  for (auto _ : state) solver->run(1);
  // kIsRate divides the count by the elapsed time: 50 iterations in 2 seconds show as 25.
  state.counters["iterations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["nodes"] = static_cast<double>(solver->tree().nodes.size());
}
// Wall time is needed because the CPU time of the benchmark's own thread would miss work done on
// other solver threads.
BENCHMARK_CAPTURE(SixIterations, 6_20_1, "6_20_1")->Name("six/iterations/6_20_1")->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SixIterations, m6_20_1, "m-6_20_1")->Name("six/iterations/m-6_20_1")->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

void SixEvaluate(benchmark::State& state) {
  if (!loadTable()) {
    state.SkipWithError("no three-way table");
    return;
  }
  // Creating and settling the solver happens before the loop, so only evaluate() is timed.
  auto solver = std::move(MultiwaySolver::create(*solutionTree(*parseConfigName("6_20_1")), 15).value());
  solver->run(200);
  for (auto _ : state) benchmark::DoNotOptimize(solver->evaluate());
}
BENCHMARK(SixEvaluate)->Name("six/evaluate/6_20_1")->Unit(benchmark::kMillisecond)->UseRealTime();

void SixParse(benchmark::State& state) {
  // The asset is fetched once up front, which keeps file access out of the parse time.
  AssetBytes file = findAsset("six/6_20_1.bin");
  if (!file) {
    state.SkipWithError("data/six/6_20_1.bin missing");
    return;
  }
  const SolutionConfig cfg = *parseConfigName("6_20_1");
  for (auto _ : state) benchmark::DoNotOptimize(parseSolution(cfg, *file));
}
BENCHMARK(SixParse)->Name("six/parse/6_20_1")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
