// One bot decision: the action, how long the bot thinks before acting, and
// how strong it holds its hand. Preflop the action is drawn from the
// reference with the bot's persona; after the flop a small rule set plays on
// a Monte-Carlo equity against the estimated ranges of the players still in.
// All randomness comes from the generator handed in.
#pragma once
#include <optional>
#include <vector>

#include "bots/persona.h"
#include "bots/reference.h"
#include "core/result.h"
#include "core/rng.h"
#include "engine/hand.h"

namespace vaskel {

struct BotDecision {
  Action action;
  double thinkMs = 0;
  double strength = 0;  // 1 - percentile preflop, equity after the flop
};

// One estimated range per chair (none: unknown, the full range is assumed).
using SeatRanges = std::vector<std::optional<Range>>;

// Fails when `chair` is not the chair to act or the hand is over.
Result<BotDecision> botDecision(const HandState& hand, int chair, const Persona& persona, const DecisionContext& ctx,
                                const SeatRanges& ranges, Rng& rng);
Result<BotDecision> postflopDecision(const HandState& hand, int chair, const Persona& persona, double tilt,
                                     const SeatRanges& ranges, Rng& rng);
// The preflop draw: x in [0, 1) walks the families all-in, raise, passive;
// shares that cannot be played (no raise allowed) fall through to the next.
// A raise comes back with no size (the caller sizes it).
Action preflopAction(const PreflopRef& r, const LegalActions& legal, double x, bool* sized);
// Milliseconds, before the tournament's pace factor; never below 250.
double thinkTime(const Persona& persona, const Action& action, double strength, double toCallBB, int street, Rng& rng,
                 bool easyFold);

}  // namespace vaskel
