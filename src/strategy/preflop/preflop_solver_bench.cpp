// CFR+ speed on the coach data's largest tree, and the pieces around it.
#include <benchmark/benchmark.h>

#include "core/assets.h"
#include "strategy/preflop/coach_data.h"
#include "strategy/preflop/preflop_solver.h"
#include "strategy/preflop/preflop_tree.h"
#include "core/deflate.h"

namespace vaskel {
namespace {

// Iterations per second once the strategies have settled (after 500
// iterations most reaches are exactly zero, as they stay while solving).
void SolverIterations(benchmark::State& state, int n, double S) {
  PreflopSolver solver = std::move(*PreflopSolver::create({n, S, 0}));
  solver.run(500);
  for (auto _ : state) solver.run(1);
  state.counters["iterations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(SolverIterations, 9p_100bb, 9, 100)->Name("solver/iterations/9p_100bb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolverIterations, 2p_10bb, 2, 10)->Name("solver/iterations/2p_10bb")->Unit(benchmark::kMicrosecond);

void SolverExploitability(benchmark::State& state) {
  PreflopSolver solver = std::move(*PreflopSolver::create({9, 100, 0}));
  solver.run(500);
  for (auto _ : state) benchmark::DoNotOptimize(solver.exploitability());
}
BENCHMARK(SolverExploitability)->Name("solver/exploitability/9p_100bb")->Unit(benchmark::kMillisecond);

void SolverPrepare(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PreflopSolver::create({9, 100, 0}));
}
BENCHMARK(SolverPrepare)->Name("solver/prepare/9p_100bb")->Unit(benchmark::kMillisecond);

void BuildPreflopTree(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(buildPreflopTree(6, 100, 1));
}
BENCHMARK(BuildPreflopTree)->Name("solver/build_tree/6p_100bb")->Unit(benchmark::kMillisecond);

// Inflating the whole file, then decoding one configuration (9 players,
// 100 BB) from the inflated image with an empty cache.
void CoachInflate(benchmark::State& state) {
  AssetBytes file = findAsset("preflop.bin");
  if (!file) return state.SkipWithError("no data/preflop.bin");
  for (auto _ : state) benchmark::DoNotOptimize(inflateRaw(file->data(), file->size(), size_t{64} << 20));
}
BENCHMARK(CoachInflate)->Name("solver/coach_inflate")->Unit(benchmark::kMillisecond);

void CoachDecode(benchmark::State& state) {
  AssetBytes file = findAsset("preflop.bin");
  if (!file) return state.SkipWithError("no data/preflop.bin");
  std::vector<uint8_t> image = *inflateRaw(file->data(), file->size(), size_t{64} << 20);
  for (auto _ : state) {
    state.PauseTiming();
    setCoachData(image);
    hasCoachData();
    state.ResumeTiming();
    benchmark::DoNotOptimize(coachSolution(9, 100, 1));
  }
  resetCoachData();
}
BENCHMARK(CoachDecode)->Name("solver/coach_decode/9p_100bb")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
