// The reference sheets beside the coach: the same strategy data (push/fold
// charts, the preflop coach data, ICM) read as tables and grids for the
// player, never as a judgement of a decision.
//
// Seats of the coach data are solver seats: 0 acts first preflop, n-2 is the
// small blind, n-1 the big blind (heads-up 0 is the small blind, who has the
// button). Stacks and antes are in big blinds.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "coach/seat_names.h"
#include "strategy/preflop/coach_data.h"

namespace vaskel {

// One decision of the coach data as a range: per action the 169 frequencies,
// and the share of the combos of the whole range that take each action.
struct RangeSheet {
  std::string key;
  int seat = 0;
  int level = 0;  // raises faced (0 unopened)
  std::vector<Action> actions;
  std::vector<double> sizes;               // BB the action reaches (0 for fold)
  std::vector<std::vector<double>> range;  // per action, 169 frequencies
  std::vector<double> total;               // per action, combo-weighted
};
// None when the solution has no decision under `key`.
std::optional<RangeSheet> rangeSheet(const CoachSolution& solution, const std::string& key);

// The big blind's answer to an open by `opener`, everyone else folded: the
// node after a raise, or after the all-in when the opener can only shove.
std::optional<RangeSheet> bigBlindDefense(const CoachSolution& solution, int opener);

// Stacks and rows of the push/fold width table: the nine-handed positions
// from the first to act (6) down to the button (0), the small blind, then the
// small blind heads-up.
constexpr std::array<double, 7> kSheetPushStacks = {3, 5, 7, 8, 10, 12, 15};
constexpr std::array<int, 8> kSheetPushPositions = {6, 5, 4, 3, 2, 1, 0, -1};
// Nine rows of seven shares of the 1326 combos shoved first in.
std::vector<std::vector<double>> pushWidthTable(double ante);

}  // namespace vaskel
