// The ICM coach at a final table: a preflop decision judged against the live
// ICM push/fold equilibrium of the actual stacks and payouts (every player
// folds or shoves, the first caller closes the action), or the reason it
// does not apply. Values of the equilibrium are thousandths of the remaining
// prize pool; losses are given in big blinds pro rata to chips.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "coach/verdict.h"
#include "strategy/preflop/live_hand.h"

namespace vaskel {

struct LivePushFoldSpot {
  std::vector<double> stacks;  // BB at the start of the hand, solver seat order
  std::vector<int> order;      // solver seat -> chair
  int pusher = -1;             // solver seats
  int caller = -1;             // the hero when he faces the shove, else -1
  int hero = -1;
  std::vector<double> payouts;  // the first n places
  double ante = 0;              // BB
  std::string anteType;
};

struct LivePushFoldSpotResult {
  std::optional<LivePushFoldSpot> spot;
  Text reason;  // when there is no spot
};
// `heroSeat` is a chair; `payouts` the prizes of the remaining places (empty
// away from the final table).
LivePushFoldSpotResult livePushFoldSpot(const LiveHand& hand, int heroSeat, const std::vector<double>& payouts);

struct IcmVerdictResult {
  std::optional<Verdict> verdict;
  Text reason;  // why the model did not judge
};
// `family` is the hero's action family ("fold", "passive", "raise", "allin"),
// `taken` its label; the verdict's grade and interruption follow `coach`.
IcmVerdictResult livePushFoldVerdict(const LiveHand& hand, int heroSeat, int cls, const std::string& family,
                                     const Text& taken, const std::vector<double>& payouts,
                                     const CoachSettings& coach);

}  // namespace vaskel
