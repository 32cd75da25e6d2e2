// Multiway CFR+ speed on the six library's trees (needs the three-way table
// that ./vaskel data six caches under build/native/six-cache).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include "core/assets.h"
#include "core/deflate.h"
#include "strategy/preflop/four_way_equity.h"
#include "strategy/preflop/four_way_flop.h"
#include "strategy/preflop/multiway_solver.h"
#include "strategy/preflop/multiway_valuation.h"
#include "strategy/preflop/six_solution.h"
#include "strategy/preflop/three_way_equity.h"

namespace vaskel {
namespace {

// Resolved from the running executable through /proc/self/exe, so the benchmark finds its tables
// from whatever directory it is started in. If that lookup fails, canonical() returns an empty
// path and the result is the relative "six-cache".
std::filesystem::path cacheDir() {
  std::error_code ec;
  return std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "six-cache";
}

// The table is installed process-wide, so the first benchmark that needs it pays for the load and
// later ones return at once. Call this before MultiwaySolver::create, which fails for a tree that
// needs a missing table.
bool loadTable() {
  if (threeWayTable()) return true;
  auto t = loadThreeWayTable((cacheDir() / "equity3.bin").string());
  if (!t) return false;
  setThreeWayTable(std::make_shared<const ThreeWayTable>(std::move(*t)));
  return true;
}

// Same load-once scheme as loadTable(), for the table that four-player flops read.
bool loadFourWay() {
  if (fourWayTable()) return true;
  auto t = loadFourWayTable((cacheDir() / "equity4.bin").string());
  if (!t) return false;
  setFourWayTable(std::make_shared<const FourWayTable>(std::move(*t)));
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
  // Only names starting with 'q' ask for the four-way table, so "m-6_20_1" runs with the three-way
  // one alone.
  if (name[0] == 'q' && !loadFourWay()) {
    state.SkipWithError("no four-way table: run ./vaskel data six for a q- tree first");
    return;
  }
  auto solver = std::move(MultiwaySolver::create(*solutionTree(*parseConfigName(name)), threads).value());
  solver->run(200);
  // The solver keeps advancing: the first timed pass is iteration 201, and later ones build on it.
  for (auto _ : state) solver->run(1);
  state.counters["iterations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["nodes"] = static_cast<double>(solver->tree().nodes.size());
}
// Arg is the solver's thread count. Real time matters because the benchmark's default CPU time
// covers the main thread only, and would miss work done on pool threads.
BENCHMARK_CAPTURE(SixIterations, 6_20_1, "6_20_1")->Name("six/iterations/6_20_1")->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SixIterations, m6_20_1, "m-6_20_1")->Name("six/iterations/m-6_20_1")->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SixIterations, q6_20_1, "q-6_20_1")->Name("six/iterations/q-6_20_1")->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// One seat of a four-player flop, 169 classes x 256 opponent triples against
// full reaches (the widest case: every triple is a random cell).
void QuadFlopSeatValues(benchmark::State& state) {
  if (!loadFourWay()) {
    state.SkipWithError("no four-way table");
    return;
  }
  const auto model = quadFlopModel(0.8);
  std::vector<double> reach(kClassCount, 1.0);
  QuadFlopSeat seat;
  seat.pot = 10;
  seat.bet = 2.5;
  // All three opponents share one reach array, which must outlive the sampling since the seat
  // holds only pointers.
  for (int j = 0; j < 3; ++j) seat.opp[j] = reach.data();
  seat.oppIp[2] = true;
  double out[kClassCount];
  uint64_t seed = 0;
  for (auto _ : state) {
    // A new seed each pass draws different triples, so the timing does not settle on one repeated
    // set of table cells.
    sampleQuadFlop(*fourWayTable(), *model, seat, kQuadSolveSamples, ++seed, out);
    benchmark::DoNotOptimize(out);
  }
  // One pass counts 169 x 256 = 43264 samples.
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kClassCount * kQuadSolveSamples,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(QuadFlopSeatValues)->Name("six/four-way/seat")->Unit(benchmark::kMicrosecond);

void SixEvaluate(benchmark::State& state) {
  if (!loadTable()) {
    state.SkipWithError("no three-way table");
    return;
  }
  auto solver = std::move(MultiwaySolver::create(*solutionTree(*parseConfigName("6_20_1")), 15).value());
  // Solving stays outside the timed loop, which then evaluates the same 200-iteration state each
  // time.
  solver->run(200);
  for (auto _ : state) benchmark::DoNotOptimize(solver->evaluate());
}
BENCHMARK(SixEvaluate)->Name("six/evaluate/6_20_1")->Unit(benchmark::kMillisecond)->UseRealTime();

void SixParse(benchmark::State& state) {
  AssetBytes file = findAsset("six/6_20_1.bin");
  if (!file) {
    state.SkipWithError("data/six/6_20_1.bin missing");
    return;
  }
  const SolutionConfig cfg = *parseConfigName("6_20_1");
  // The asset lookup and name parsing are done beforehand, so only parseSolution is timed.
  for (auto _ : state) benchmark::DoNotOptimize(parseSolution(cfg, *file));
}
BENCHMARK(SixParse)->Name("six/parse/6_20_1")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
