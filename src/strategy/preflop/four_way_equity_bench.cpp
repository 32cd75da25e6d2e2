// Cost of the four-way table: cells sampled per second on one thread over a
// spread of real quadruplets (the build runs this on every core).
#include <benchmark/benchmark.h>

#include "strategy/preflop/four_way_equity.h"

namespace vaskel {
namespace {

void FourWayCells(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  long cell = 0, cells = 0;
  for (auto _ : state) {
    // Walk the sorted quadruplets with a stride that visits every kind of cell.
    cell = (cell + 7919 * 131) % kQuadCount;
    int d = 0;
    while (quadIndex(0, 0, 0, d + 1) <= cell) ++d;
    long r = cell - quadIndex(0, 0, 0, d);
    int c = 0;
    while (c < d && quadIndex(0, 0, c + 1, 0) <= r) ++c;
    r -= quadIndex(0, 0, c, 0);
    int b = 0;
    while (b < c && quadIndex(0, b + 1, 0, 0) <= r) ++b;
    const int a = static_cast<int>(r - quadIndex(0, b, 0, 0));
    benchmark::DoNotOptimize(sampleQuad(a, b, c, d, samples, quadSeed(cell)));
    ++cells;
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(FourWayCells)->Name("six/four-way/cells")->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
