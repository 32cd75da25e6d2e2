// The stored-solution reference as bots and the coach ask for it: the spot
// matcher on loaded solutions, and a bot's whole preflop decision with it.
// Run with ./vaskel bench bots.
#include <benchmark/benchmark.h>

#include "bots/decision.h"
#include "bots/stored_reference.h"
#include "strategy/preflop/live_hand_of.h"

namespace vaskel {
namespace {

// Six players 25 BB deep with a big blind ante: the cutoff opens, the big
// blind decides (the solution is loaded by the first call, outside the loop).
HandState bigBlindFacingAnOpen() {
  HandInput in;
  in.handId = 4;
  in.button = 0;
  in.sb = 50;
  in.bb = 100;
  in.ante = 100;
  in.anteType = AnteType::BigBlind;
  for (int c = 0; c < 6; ++c) in.seats.push_back(SeatInput{"p", "p", 2500});
  Rng deal(2);
  HandState h = *startHand(in, deal);
  (void)applyAction(h, {ActionType::Fold, std::nullopt});
  (void)applyAction(h, {ActionType::Raise, 200.0});
  (void)applyAction(h, {ActionType::Fold, std::nullopt});
  (void)applyAction(h, {ActionType::Fold, std::nullopt});
  (void)applyAction(h, {ActionType::Fold, std::nullopt});
  return h;
}

void spotAdviceLoaded(benchmark::State& state) {
  HandState h = bigBlindFacingAnOpen();
  const SeatState& me = h.seat(h.toAct);
  const int cls = classOf(me.hole[0], me.hole[1]);
  LiveHand live = liveHandOf(h);
  if (!spotAdvice(live, h.toAct, cls).advice) state.SkipWithError("no stored solution for the spot");
  for (auto _ : state) benchmark::DoNotOptimize(spotAdvice(live, h.toAct, cls));
}
BENCHMARK(spotAdviceLoaded)->Name("bots/spotAdvice/bb-vs-open-loaded")->Unit(benchmark::kMicrosecond);

void botPreflopStored(benchmark::State& state) {
  HandState h = bigBlindFacingAnOpen();
  Persona p;
  DecisionContext ctx;
  ctx.persona = p;
  Rng rng(3);
  if (preflopReference(h, h.toAct, &ctx).source != "solveur") state.SkipWithError("no stored solution for the spot");
  for (auto _ : state) benchmark::DoNotOptimize(botDecision(h, h.toAct, p, ctx, {}, rng));
}
BENCHMARK(botPreflopStored)->Name("bots/botDecision/preflop-stored-solution")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
