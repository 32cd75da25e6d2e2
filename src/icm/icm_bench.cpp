#include <benchmark/benchmark.h>

#include "icm/icm.h"
#include "icm/icm_pushfold.h"
#include "training/icm_tab.h"

namespace vaskel {
namespace {

void icmEquity10(benchmark::State& state) {
  const double stacks[10] = {31, 5, 12, 18, 7, 25, 9, 14, 3, 22};
  const double payouts[10] = {30, 20, 14, 10, 8, 6, 5, 3.5, 2.2, 1.3};
  double out[10];
  for (auto _ : state) {
    icmEquityInto(stacks, 10, payouts, 10, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(icmEquity10)->Name("icm/equity/10players10paid")->Unit(benchmark::kMicrosecond);

// A nine-handed final table solved as the coach does (400 iterations at most),
// without the cache. Counters: iterations reached and exploitability in
// thousandths of the prize pool.
void icmPushFold9(benchmark::State& state) {
  IcmPushFoldSpec spec{{12, 8, 15, 10, 20, 9, 11, 14, 13}, {50, 30, 20, 12, 9, 7, 5, 4, 3}, 1, "bb"};
  const double target = state.range(0) / 1000.0;
  IcmPushFoldResult last;
  for (auto _ : state) {
    auto r = solveIcmPushFold(spec, 400, target);
    benchmark::DoNotOptimize(r);
    last = std::move(*r);
  }
  state.counters["iters"] = last.iters;
  state.counters["exploit"] = last.exploit;
}
BENCHMARK(icmPushFold9)->Name("icm/pushFold/9players400")->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void icmPushFoldBubble(benchmark::State& state) {
  IcmPushFoldSpec spec{{6, 14, 9, 22, 4, 11}, {50, 30, 20}, 0.125, "classic"};
  IcmPushFoldResult last;
  for (auto _ : state) {
    auto r = solveIcmPushFold(spec, 1000, 0.02);
    last = std::move(*r);
  }
  state.counters["iters"] = last.iters;
  state.counters["exploit"] = last.exploit;
}
BENCHMARK(icmPushFoldBubble)->Name("icm/pushFold/6playersBubble1000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel

namespace vaskel {
namespace {

// The final table calculator as a player uses it: nine typed stacks and
// payouts read, then the equilibrium at its own budget (1,000 iterations,
// target 0.02), without the cache.
void icmCalculator9(benchmark::State& state) {
  IcmPushFoldResult last;
  for (auto _ : state) {
    const CalcInput in = readCalcInput("12 8 15 10 20 9 11 14 13", "50 30 20 12 9 7 5 4 3");
    auto r = solveIcmPushFold(IcmPushFoldSpec{in.stacks, in.payouts, 1, "bb"}, 1000, 0.02);
    last = std::move(*r);
  }
  state.counters["iters"] = last.iters;
  state.counters["exploit"] = last.exploit;
}
BENCHMARK(icmCalculator9)->Name("icm/calculator/9players1000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
