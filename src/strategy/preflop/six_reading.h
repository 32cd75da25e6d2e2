// Reading a six-library solution the way the Ranges tab shows it: blockers,
// neighbouring classes, range figures and entry thresholds, the same spot at
// another table size, the memory sheets and their score.
//
// Class indices are those of core/cards.h (row × 13 + column of the grid,
// the ace first). Shares are fractions of 1; combos count out of 1326.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "strategy/preflop/six_solution.h"

namespace vaskel {

// The share of range R's combos that holding a combo of class h removes:
// 1 − [Σ_u R[u] × compatible(h, u) ÷ combos(h)] ÷ [Σ_u R[u] × combos(u)];
// 0 for an empty range.
double blockedShare(int h, const Range& range);
// Σ over the classes of their blocked share × combos ÷ 1326.
double averageBlockedShare(const Range& range);

// A pair: the next higher and next lower pair. Otherwise the same high card
// with the kicker one higher (while below the high card) and one lower (while
// above a deuce), then the same ranks with the other suitedness.
std::vector<int> neighbourClasses(int h);

struct RangeStats {
  double width = 0;   // Σ weight × combos ÷ 1326
  double combos = 0;  // Σ weight × combos
  double pairs = 0, suited = 0, offsuit = 0;  // shares of the range's combos
  double equityVsRandom = 0;  // combo-weighted mean of the classes' equity against a random hand
  double equityVsRef = 0;     // range against the reference range
};
RangeStats rangeStats(const Range& range, const Range& reference);

// Whole classes in decreasing order of equity against a random hand until at
// least `share` of the 1326 combos is reached.
Range topEquityRange(double share);

struct EntryThreshold {
  std::string family;        // "Pairs", "Axs", "Axo", … "3xo"
  bool all = false;          // every class of the family is played
  int weakest = -1;          // the weakest played class
  std::vector<int> gaps;     // unplayed classes above the weakest played one
  std::vector<int> members;  // the family's classes, strongest first
};
// `played`: per class the share played relative to its reach (counted as 0
// where the reach is at most 0.01); a class counts as played at 0.5 or more.
std::vector<EntryThreshold> entryThresholds(const Range& played, const Range& reach);

// The node key of the same spot at a table of `to` players: each segment's
// seat is mapped through its position name; a fold by a position that does
// not exist there is dropped; any other action by such a position: none.
std::optional<std::string> translateNodeKey(const std::string& key, int from, int to);

struct SpotComparison {
  struct Row {
    int cls;
    double a, b;  // played share here and there
    int actionA, actionB;  // each side's most frequent action (index into its node)
  };
  std::vector<Row> comingIn, droppingOut, changing;
  std::array<double, kClassCount> delta{};
  std::array<int, kClassCount> mainA{}, mainB{};
  std::array<double, kClassCount> playedA{}, playedB{};
  double widthA = 0, widthB = 0;  // played widths, weighted by the acting seat's reach
};
// Both nodes stored, with the same acting position.
SpotComparison compareSpots(const PreflopSolution& a, const DecisionNode& na, const PreflopSolution& b,
                            const DecisionNode& nb);

// The memory sheets of a solution, in order: first-in decisions of seats
// 0..n−2, each later seat facing each opener's main raise (everybody between
// folding), then the big blind facing the small blind's limp. Stored only.
std::vector<int> sheetSpots(const PreflopSolution& sol);

struct SheetScore {
  double score = 1;
  std::array<double, kClassCount> f{};  // solver frequency of the painted action ÷ the class's highest
  std::array<double, kClassCount> weight{};  // combos × reach
};
// `painted`: per class an action index of the node. Unstored node: error.
Result<SheetScore> sheetScore(const PreflopSolution& sol, const DecisionNode& node,
                              const std::array<int, kClassCount>& painted);

// Played share (1 − fold frequency; 1 without a fold) of every class.
Range playedShare(const PreflopSolution& sol, const DecisionNode& node);

}  // namespace vaskel
