// The final table's ICM coach as the hero meets it: one shove judged against
// the live ICM push/fold equilibrium of a nine-handed final table, solved on
// the first call and then read from the per-table cache; and a decision
// judged from the stored ICM solutions of a five-handed table, their files
// loaded. Run with ./vaskel bench coach.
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
  for (Chips s : stacks) {
    const std::string id = "p" + std::to_string(in.seats.size());
    in.seats.push_back(SeatInput{id, id, s});
  }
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

// Five players at 15 BB, reference payout shape, the button facing a
// cutoff's shove: matched to 5_15_eq, whose two files the first call loads.
void libraryVerdict(benchmark::State& state) {
  HandInput in;
  in.handId = 5;
  in.button = 0;
  in.sb = 50;
  in.bb = 100;
  in.ante = 100;
  in.anteType = AnteType::BigBlind;
  for (int i = 0; i < 5; ++i) in.seats.push_back(SeatInput{"p" + std::to_string(i), "p" + std::to_string(i), 1500});
  Rng deal(4);
  HandState h = *startHand(in, deal);
  const bool fold = applyAction(h, Action{ActionType::Fold, std::nullopt}).ok();  // the hijack
  const bool jam = applyAction(h, Action{ActionType::Raise, 1500.0}).ok();      // the cutoff
  PreflopCoachOptions o;
  o.payouts = std::vector<double>{398, 218, 155, 124, 105};
  auto first = preflopVerdict(h, h.toAct, Action{ActionType::Call, std::nullopt}, o);
  if (!fold || !jam || !first || first->kind != "icm") {
    state.SkipWithError("the ICM library does not judge this spot");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(preflopVerdict(h, h.toAct, Action{ActionType::Call, std::nullopt}, o));
}
BENCHMARK(libraryVerdict)->Name("coach/icmLibrary/five-handed-call")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
