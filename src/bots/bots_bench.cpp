// Bot decisions as the tournament asks for them. Run with ./vaskel bench bots.
#include <benchmark/benchmark.h>

#include "bots/decision.h"
#include "core/equity.h"

namespace vaskel {
namespace {

// Six players see a flop; the first to act decides against five estimated ranges.
HandState sixWayFlop() {
  HandInput in;
  in.handId = 3;
  in.button = 5;
  in.sb = 50;
  in.bb = 100;
  for (int c = 0; c < 6; ++c) {
    std::string id = "p";
    id += std::to_string(c);
    in.seats.push_back(SeatInput{id, id, 10000});
  }
  Rng rng(5);
  HandState h = *startHand(in, rng);
  // Each seat checks when it can and calls otherwise, so nobody folds and the loop stops with all
  // six seats still in on the flop.
  while (h.street == Street::Preflop) {
    auto L = *legalActions(h);
    (void)applyAction(h, {L.canCheck ? ActionType::Check : ActionType::Call, std::nullopt});
  }
  return h;
}

void postflopSixWay(benchmark::State& state) {
  HandState h = sixWayFlop();
  Persona p;
  DecisionContext ctx;
  SeatRanges ranges(6);
  // The estimates widen with the seat, from 0.2 for seat 0 to 0.45 for seat 5. The entry of the
  // seat to act is skipped by postflopDecision, which leaves five opponents.
  for (int c = 0; c < 6; ++c) ranges[c] = topOfOrder(playabilityOrder(), 0.2 + 0.05 * c);
  // One generator runs through all iterations, so they draw different numbers and may take
  // different branches, while the hand itself stays unchanged.
  Rng rng(9);
  for (auto _ : state) benchmark::DoNotOptimize(botDecision(h, h.toAct, p, ctx, ranges, rng));
}
BENCHMARK(postflopSixWay)->Name("bots/botDecision/flop-five-opponents")->Unit(benchmark::kMicrosecond);

void preflopOpen(benchmark::State& state) {
  HandInput in;
  in.handId = 4;
  in.button = 5;
  in.sb = 50;
  in.bb = 100;
  for (int c = 0; c < 6; ++c) in.seats.push_back(SeatInput{"p", "p", 4000});
  Rng deal(2);
  HandState h = *startHand(in, deal);
  Persona p;
  DecisionContext ctx;
  Rng rng(3);
  // The ranges can be empty here because botDecision reads them only after the flop.
  for (auto _ : state) benchmark::DoNotOptimize(botDecision(h, h.toAct, p, ctx, {}, rng));
}
BENCHMARK(preflopOpen)->Name("bots/botDecision/preflop-open")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
