// The depth a solution's EVs show: when every seat before the small blind
// folds, he moves all-in and the big blind calls, the call's EV (per class)
// grows with the caller's equity against the jamming range at the rate of the
// pot, which the stacks decide. A file of another depth under a name shows
// another pot than the name's tree.
#pragma once
#include <optional>
#include <vector>

#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

// That line of a tree: node ids and action indexes, and the pot when called
// (the two all-in amounts, BB; the dead money comes on top).
struct BlindJamLine {
  int sbNode = -1, jam = -1;
  int bbNode = -1, call = -1;
  double pot = 0;
};
std::optional<BlindJamLine> blindJamLine(const std::vector<DecisionNode>& nodes, int n);

// False only when the EVs clearly disagree with the pot: `jamWeights` are the
// small blind's 169 frequencies of the all-in, `callEvs` the big blind's 169
// EVs of the call (BB), `dead` the dead money (BB). True when the all-in is
// too rare to tell (under one class in all), the EVs do not line up with
// equity (R² under 0.99), or the build has no equity matrix.
bool jamPotAgrees(const BlindJamLine& line, const float* jamWeights, const float* callEvs, double dead);

}  // namespace vaskel
