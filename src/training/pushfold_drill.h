// "EV step by step": a heads-up push/fold spot (blinds 0.5/1, no ante)
// worked out one number at a time, either as the big blind facing the small
// blind's Nash shove or as the small blind shoving into the Nash calls.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "training/icm_drills.h"

namespace vaskel {

struct EvStepDrill {
  std::string variant;  // "call" or "shove"
  double stack = 0;     // S, BB
  DealtClass hand;
  std::string title;
  std::vector<std::string> given;  // lines stated before the steps
  std::vector<DrillStep> steps;    // answered in order; the last is the decision
  Range range;                     // the SB's shove (call) or the BB's calls (shove)
  std::string rangeLabel;
  std::string note;
  double ev = 0;                   // BB, the EV the decision rests on
};

// `variant` "call", "shove" or "both" (50/50). Up to 40 tries for a spot with
// |EV| < 2.5 BB; from the 32nd try on any spot is taken.
EvStepDrill evStepDrill(Rng& rng, std::string_view variant);
// The variant's question for a given stack and hand (no drawing).
EvStepDrill evStepDrillOf(std::string_view variant, double stack, const DealtClass& hand);

}  // namespace vaskel
