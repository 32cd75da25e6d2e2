// The final table's ICM coach as the hero meets it: one shove judged against
// the live ICM push/fold equilibrium of a nine-handed final table, solved on
// the first call and then read from the per-table cache. Run with
// ./vaskel bench coach.
#include <benchmark/benchmark.h>

#include "coach/preflop_coach.h"

namespace vaskel {
namespace {

HandState nineHandedFinalTable(Chips bigStack) {
  HandInput in;
  in.handId = 9;
  in.button = 0;
  in.sb = 50;
  in.bb = 100;
  in.ante = 100;
  in.anteType = AnteType::BigBlind;
  const Chips stacks[9] = {1000, 1200, 900, 1400, 800, 1100, 1300, 700, bigStack};
  for (Chips s : stacks) in.seats.push_back(SeatInput{"p", "p", s});
  Rng deal(4);
  return *startHand(in, deal);
}

void liveVerdict(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  PreflopCoachOptions o;
  o.payouts = std::vector<double>{30, 20, 14, 10, 8, 6, 5, 4, 3};
  Chips big = 1500;
  HandState h = nineHandedFinalTable(big);
  for (auto _ : state) {
    // A cold solve needs a table state never seen: the ninth stack moves by a chip.
    if (!cached) {
      state.PauseTiming();
      h = nineHandedFinalTable(++big);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(preflopVerdict(h, h.toAct, Action{ActionType::Raise, 1e9}, o));
  }
}
BENCHMARK(liveVerdict)->Name("coach/icmLive/nine-handed-shove")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
