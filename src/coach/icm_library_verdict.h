// The ICM library coach's steps: the configuration of a hand, the match of
// the hero's node, the required equities and the verdict. (This header
// reads the strategy trees' own Action; the engine's callers use
// icm_library_coach.h.)
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "coach/icm_library_coach.h"
#include "strategy/icm/icm_library.h"

namespace vaskel {

// Live stacks (BB at the start of the hand, solver seat order) more than this
// far from the closest configuration on one seat are off the library.
constexpr double kIcmStackTolerance = 0.1;
// Largest gap between live and solved raise sizes, as |live / tree - 1|.
constexpr double kIcmRaiseTolerance = 0.15;
// Largest gap between the shares of the remaining pool, place by place.
constexpr double kIcmPayoutTolerance = 0.03;

struct IcmConfigPick {
  std::optional<IcmClosest> closest;
  Text reason;  // when there is none
};
// The configuration a hand's decisions can use, from the players and their
// stacks at the start of the hand: the checks that do not depend on the
// actions. `payouts` are the prizes of the remaining places.
IcmConfigPick icmHandConfig(const LiveHand& hand, const std::vector<double>& payouts);

struct IcmLibraryMatch {
  IcmClosest closest;
  IcmSolutionPtr icm, chip;
  int node = -1;  // the hero's decision node
  int hero = -1;  // solver seat
};
struct IcmLibraryMatchResult {
  std::optional<IcmLibraryMatch> match;
  Text reason;
};
// Uses only solutions already loaded; asking for them starts their loading.
IcmLibraryMatchResult icmLibraryMatch(const LiveHand& hand, int heroSeat, const std::vector<double>& payouts);

// Equity needed to call a shove at `node` (call and fold, the call ending in a
// two-player showdown), in each mode: (fold - lose) / (win - lose).
struct RequiredEquity {
  std::optional<double> chip, icm;
};
RequiredEquity requiredCallEquity(const IcmSolution& icm, const IcmSolution& chip, int node, int cls);

// "open", "call", "vsRaise" or "vs3bet", from the last raise or all-in on the
// way to the node.
std::string icmNodeFamily(const IcmTree& tree, const DecisionNode& node);

// `family` is the hero's action family ("fold", "passive", "raise",
// "allin"), `taken` its label.
IcmVerdictResult icmLibraryVerdict(const IcmLibraryMatch& match, int cls, const std::string& family, const Text& taken,
                                   double bigBlind, const CoachSettings& coach);

}  // namespace vaskel
