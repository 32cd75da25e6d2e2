// The postflop coach: grades a hero decision on the flop, turn or river only
// where the solver answers it exactly — a hand that followed the solved
// preflop line, on a flop of the library, at the solved depth, along a line
// the flop file stores. Every other decision is a "not covered" verdict with
// its reason, never graded.
#pragma once
#include <optional>
#include <string>

#include "coach/verdict.h"
#include "engine/hand.h"
#include "coach/postflop_spot_for.h"

namespace vaskel {

// The solved spot the hand's preflop line reached, or why none did.
PostflopSpotResult postflopSpotFor(const HandState& hand);

// The flop file a hand past its preflop can use: the spot's id and the
// canonical flop name, when the hand followed a solved line onto a flop of the
// index. None otherwise (nothing to load).
struct PostflopFlopKey {
  std::string spot, flop;
};
std::optional<PostflopFlopKey> postflopFlopFor(const HandState& hand);

// The verdict of `hero`'s action (hand before it is applied, hero to act on
// the flop, turn or river). Never fails: every gap is a verdict with
// `evaluated` false and the reason.
Verdict postflopVerdict(const HandState& hand, int hero, const Action& action, const CoachSettings& coach);

}  // namespace vaskel
