// Random full hands: six players with random stacks, random legal actions
// (folds, checks and calls, raises of random size, all-ins) until the last pot is paid.
#include <benchmark/benchmark.h>

#include "engine/hand.h"
#include "engine/hand_json.h"

namespace vaskel {
namespace {

HandInput sixPlayers(Rng& r, int64_t handId) {
  HandInput in;
  in.handId = handId;
  in.button = r.integer(6);
  in.sb = 50;
  in.bb = 100;
  in.ante = 100;
  in.anteType = AnteType::BigBlind;
  for (int c = 0; c < 6; ++c) in.seats.push_back(SeatInput{"p", "Player", 100 * (5 + r.integer(100))});
  return in;
}

Action randomLegal(Rng& r, const LegalActions& l) {
  double u = r.next();
  if (u < 0.25 && l.canFold) return {ActionType::Fold, {}};
  if (u < 0.80 || !l.canRaise) return {l.canCheck ? ActionType::Check : ActionType::Call, {}};
  if (u < 0.95) return {ActionType::Raise, r.range(static_cast<double>(l.minTo), static_cast<double>(l.maxTo))};
  return {ActionType::Raise, static_cast<double>(l.maxTo)};
}

HandState playRandomHand(Rng& r, int64_t id) {
  HandInput in = sixPlayers(r, id);
  HandState h = std::move(startHand(in, r)).value();
  while (!h.done) {
    Status s = applyAction(h, randomLegal(r, *legalActions(h)));
    if (!s.ok()) std::abort();
  }
  return h;
}

void randomHands(benchmark::State& state) {
  Rng r(42);
  int64_t id = 0;
  for (auto _ : state) {
    HandState h = playRandomHand(r, ++id);
    benchmark::DoNotOptimize(h.pots.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(randomHands)->Name("engine/randomHands");

// A saved hand written and read back, mid-hand (as the tournament's saves do).
void handJsonRoundTrip(benchmark::State& state) {
  Rng r(7);
  HandInput in = sixPlayers(r, 1);
  HandState h = std::move(startHand(in, r)).value();
  for (int i = 0; i < 4 && !h.done; ++i) (void)applyAction(h, {ActionType::Call, {}});
  for (auto _ : state) {
    auto back = handFromText(handToText(h));
    benchmark::DoNotOptimize(back.ok());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(handJsonRoundTrip)->Name("engine/handJsonRoundTrip");

}  // namespace
}  // namespace vaskel
