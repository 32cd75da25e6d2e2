/*
 * Times a full solve at three positions, a chart lookup and one shove valued against its
 * best-response calls, with spots and ranges prepared before the timed loops.
 */
#include <benchmark/benchmark.h>

#include "strategy/pushfold/pushfold.h"
#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {
namespace {

// One spot solved from scratch (90 iterations), as the cache and the chart do.
void pushfoldSolve(benchmark::State& state, int position) {
  PushFoldSpot spot = pushFoldSpot(10, position, 9, 0);
  solvePushFold(spot, 1);  // build the shared tables outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(solvePushFold(spot));
}
BENCHMARK_CAPTURE(pushfoldSolve, sb, -1)->Name("pushfold/solve/sb10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pushfoldSolve, btn, 0)->Name("pushfold/solve/btn10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pushfoldSolve, utg, 7)->Name("pushfold/solve/pos7_10")->Unit(benchmark::kMillisecond);

void pushfoldChartLookup(benchmark::State& state) {
  double stack = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pushChart(stack, 3, 9, 0.5));
    // After the start at 1, steps of 0.37 land between grid stacks, and the run passes 25 once, at
    // 25.05, before restarting. In a build without the embedded chart, the first visit to a record
    // also times its solve.
    stack = stack > 25 ? 1 : stack + 0.37;
  }
}
BENCHMARK(pushfoldChartLookup)->Name("pushfold/chart");

void pushfoldEvVsBestResponse(benchmark::State& state) {
  PushFoldSpot spot = pushFoldSpot(10, 2, 9, 0);
  Range push = pushChart(10, 2, 9, 0);
  for (auto _ : state) benchmark::DoNotOptimize(pushEvVsBestResponse(classByName("KJo"), spot, push));
}
BENCHMARK(pushfoldEvVsBestResponse)->Name("pushfold/pushEvVsBestResponse")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
