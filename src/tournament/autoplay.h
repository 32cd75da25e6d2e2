// Playing a tournament without a page: the hero follows the reference
// strategy (a bot with the hero's persona, every factor at 1) on a simulated
// display clock. Used by the headless simulation, the tests and the benchmarks.
#pragma once
#include <cstdint>

#include "core/rng.h"
#include "tournament/tournament.h"

namespace vaskel {

// The hero's decision in the current spot; none when it is not his turn.
std::optional<Action> referenceHeroAction(const Tournament& t, Rng& rng);

struct AutoplayResult {
  int hands = 0;  // hands dealt at the hero's table
  int64_t ticks = 0;
  double simulatedMs = 0;  // display-clock time played
  bool finished = false;   // the hero busted or won
};

// Ticks every `frameMs` of simulated time, the hero acting at his first tick
// of each decision, until the tournament ends or `maxHands` hands were dealt.
AutoplayResult autoplay(Tournament& t, Rng& heroRng, double startMs, double frameMs, int maxHands);

}  // namespace vaskel
