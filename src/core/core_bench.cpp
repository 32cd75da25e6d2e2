// Hot paths of the poker core. Run with ./vaskel bench core.
#include <benchmark/benchmark.h>

#include <thread>

#include "core/equity.h"
#include "core/eval.h"

namespace vaskel {
namespace {

// All 133,784,560 seven-card hands in enumeration order, each through the
// plain evaluateHand(cards, 7) call.
void evalEnumeration(benchmark::State& state) {
  for (auto _ : state) {
    uint64_t sum = 0;
    forEachSevenCards([&](const Card* h) { sum += evaluateHand(h, 7); });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 133784560LL);
}
BENCHMARK(evalEnumeration)->Name("core/evaluateHand/enumeration")->Unit(benchmark::kMillisecond);

// The same enumeration with the additive keys carried down the loops, as the
// exact-equity enumerations use them.
void evalEnumerationIncremental(benchmark::State& state) {
  for (auto _ : state) {
    uint64_t sum = 0;
    forEachSevenCardKey([&](const HandKey& k) { sum += evaluateKey(k); });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 133784560LL);
}
BENCHMARK(evalEnumerationIncremental)->Name("core/evaluateHand/enumeration-incremental")->Unit(benchmark::kMillisecond);

// Pre-drawn random seven-card hands (16 M of them, far more than any cache).
void evalRandom(benchmark::State& state) {
  constexpr int kHands = 1 << 24;
  static const std::vector<Card> hands = randomSevenCardHands(kHands, 11);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (int i = 0; i < kHands; ++i) sum += evaluateHand(&hands[static_cast<size_t>(i) * 7], 7);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(evalRandom)->Name("core/evaluateHand/random")->Unit(benchmark::kMillisecond);

// AA against KK on all 1,712,304 boards.
void exactAllBoards(benchmark::State& state) {
  auto aa = *parseCards("As Ah"), kk = *parseCards("Ks Kd");
  for (auto _ : state) benchmark::DoNotOptimize(headsUpAllBoards({aa[0], aa[1]}, {kk[0], kk[1]}));
}
BENCHMARK(exactAllBoards)->Name("core/equityExact/AAvsKK-all-boards")->Unit(benchmark::kMillisecond);

void exactPreflopSampled(benchmark::State& state) {
  auto aa = *parseCards("As Ah"), kk = *parseCards("Ks Kd");
  Rng rng(3);
  for (auto _ : state) benchmark::DoNotOptimize(equityExact({{aa[0], aa[1]}, {kk[0], kk[1]}}, {}, rng, 6000));
}
BENCHMARK(exactPreflopSampled)->Name("core/equityExact/AAvsKK-6000-samples")->Unit(benchmark::kMicrosecond);

// 2,500 trials against three ranges of typical width, on a flop.
void monteCarlo(benchmark::State& state) {
  auto hero = *parseCards("Ah Qh");
  auto board = *parseCards("Qs 7h 2c");
  std::vector<Range> ranges = {topOfOrder(equityOrder(), 0.15), topOfOrder(equityOrder(), 0.3),
                               topOfOrder(playabilityOrder(), 0.5)};
  Rng rng(8);
  for (auto _ : state) benchmark::DoNotOptimize(equityMonteCarlo({hero[0], hero[1]}, board, ranges, 2500, rng));
}
BENCHMARK(monteCarlo)->Name("core/equityMonteCarlo/2500x3")->Unit(benchmark::kMicrosecond);

void monteCarloPreflop(benchmark::State& state) {
  auto hero = *parseCards("Ah Qh");
  std::vector<Range> ranges = {topOfOrder(equityOrder(), 0.15), topOfOrder(equityOrder(), 0.3),
                               topOfOrder(playabilityOrder(), 0.5)};
  Rng rng(8);
  for (auto _ : state) benchmark::DoNotOptimize(equityMonteCarlo({hero[0], hero[1]}, {}, ranges, 2500, rng));
}
BENCHMARK(monteCarloPreflop)->Name("core/equityMonteCarlo/2500x3-preflop")->Unit(benchmark::kMicrosecond);

void equityVsRangeBench(benchmark::State& state) {
  Range r = topOfOrder(equityOrder(), 0.3);
  int cls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(equityVsRange(cls, r));
    cls = (cls + 1) % kClassCount;
  }
}
BENCHMARK(equityVsRangeBench)->Name("core/equityVsRange");

// The whole exact matrix on every core (tens of seconds).
void wholeMatrix(benchmark::State& state) {
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  for (auto _ : state) benchmark::DoNotOptimize(computeEquityMatrix(threads));
  state.counters["threads"] = threads;
}
BENCHMARK(wholeMatrix)->Name("core/equityMatrix/all-cores")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace vaskel
