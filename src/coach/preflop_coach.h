// The preflop coach: judges one hero decision against the pure reference
// (no persona) the moment it is made, before the action is applied. Only
// exact references grade: the push/fold chart and the call of a single
// shove inside their coverage, and matched stored solutions.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "bots/reference.h"
#include "coach/verdict.h"
#include "engine/hand.h"

namespace vaskel {

struct PreflopCoachOptions {
  CoachSettings coach;
  // Prizes of the places still to be paid, at the final table (the ICM coach).
  std::optional<std::vector<double>> payouts;
};

// "fold", "passive", "raise" or "allin" for an action in this hand.
std::string actionFamily(const HandState& hand, const Action& action);
Text takenLabel(const HandState& hand, const Action& action);
Text familyLabel(const PreflopRef& r, const std::string& family);
Text verdictReason(const PreflopRef& r, const std::string& taken, const std::string& best, const std::string& handName,
                   const Text& phrase, const Verdict& v);

// None when the hand is past preflop or `hero` is not to act.
std::optional<Verdict> preflopVerdict(const HandState& hand, int hero, const Action& action,
                                      const PreflopCoachOptions& options);

}  // namespace vaskel
