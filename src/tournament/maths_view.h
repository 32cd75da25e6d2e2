// The maths panel and the action panel's maths lines for the hero's current
// decision at the tournament's hero table.
#pragma once
#include <vector>

#include "coach/verdict.h"
#include "tournament/tournament.h"

namespace vaskel {

// Empty while no hand runs or the hero has no seat. `rangeNote` adds the
// note on the opponent's range on this board.
std::vector<MathSection> tournamentMaths(const Tournament& t, bool rangeNote);
// `betTo`: the proposed bet or raise, the hero's total this round in chips.
std::vector<Text> tournamentHudMath(const Tournament& t, double betTo);

}  // namespace vaskel
