// Where the postflop data takes its flop ranges: the stored preflop solution
// of the spot's table (six/{n}_{S}_{A}.bin), the BTN's opening raise at the
// node before his decision and the BB's call at the spot's key.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/result.h"
#include "strategy/postflop/postflop_spot.h"

namespace vaskel {

struct SpotFlopRanges {
  std::array<std::vector<float>, 2> w;  // OOP (BB) and IP (BTN), 1326 weights by combo index
  std::array<double, 2> preflopExploit{};  // mbb per hand, OOP then IP
  long preflopIters = 0;
};

// The asset path of the spot's preflop solution ("six/6_20_1.bin").
std::string preflopSolutionPath(const PostflopSpot& spot);
// The spot's flop ranges from its preflop solution: the BB's reach at the
// spot's key times its call, and the opener's reach (his raise included),
// spread over each class's combos; or an error naming what is missing.
Result<SpotFlopRanges> spotRangesFromPreflop(const PostflopSpot& spot);

}  // namespace vaskel
