// Explanation blocks of the learning path: each worked figure of a question
// or a lesson demonstration, written line by line from the engine's own
// numbers (equity matrix, push/fold equilibrium, ICM, stored preflop
// solutions). Every text is built in both languages.
//
// Amounts are big blinds unless a block says chips or money. Seats of the
// solver spots follow the preflop coach data: 0 acts first, n - 2 is the small
// blind, n - 1 the big blind; heads-up 0 is the small blind on the button.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/text.h"
#include "strategy/preflop/coach_data.h"

namespace vaskel {

struct ExplainBlock {
  Text title;
  std::vector<Text> lines;
};

// ---- push/fold and pot odds -------------------------------------------------

// A bet `bet` into a pot `pot`: final pot, required equity bet ÷ (pot + 2 bet).
ExplainBlock equityNeededBlock(double pot, double bet);
double requiredEquity(double pot, double bet);

// Heads-up, effective stack S, no ante: the small blind shoves `cls` into the
// big blind's best response to the Nash shoving range.
ExplainBlock shoveEvHuBlock(double S, int cls);
// Heads-up, S, no ante: the big blind calls the small blind's Nash shove with `cls`.
ExplainBlock callEvHuBlock(double S, int cls);
double callEvHu(double S, int cls);  // equity × 2S − (S − 1)

// A shove of `cls` first in from `seat` of `players` (seat n - 2 the small
// blind), ante `ante` BB, into the callers' best responses to the Nash range:
// one line per caller in order, then nobody calls, then the engine's EV.
ExplainBlock multiShoveEvBlock(double S, int players, int seat, double ante, int cls);
// The engine's EV of that shove against the best-response calls.
double shoveEv(double S, int players, int seat, double ante, int cls);
// The push/fold position index of a coach seat: -1 small blind, 0 button,
// k > 0 chairs between the shover and the button.
int pushFoldPosition(int players, int seat);

// ---- ICM ----------------------------------------------------------------------

// Malmuth-Harville breakdown of `player`'s value; payouts in dollars, first
// place first. P(3rd) is written only with three players.
ExplainBlock icmBreakdownBlock(const std::vector<double>& stacks, const std::vector<double>& payouts, int player);

// Calling an all-in at a three-handed final table: `hero` faces `shover`'s
// shove with `blinds` chips in the middle, the third player has folded.
struct IcmCallFigures {
  double risk = 0;           // chips the hero puts at stake: min(hero, shover)
  double fold = 0, win = 0, lose = 0;  // hero's ICM value ($) of each outcome
  double chipThreshold = 0;  // risk ÷ (2 risk + blinds)
  double icmThreshold = 0;   // (fold − lose) ÷ (win − lose)
};
IcmCallFigures icmCallFigures(const std::vector<double>& stacks, const std::vector<double>& payouts, int hero, int shover,
                              double blinds);
ExplainBlock chipsVsIcmBlock(const std::vector<double>& stacks, const std::vector<double>& payouts, int hero, int shover,
                             double blinds);

// ---- stored preflop solutions -----------------------------------------------------

struct SolverMove {
  int seat;
  Action action;
  double size;  // BB the action reaches (0 for a fold)
  int level;    // the node's level: raises made before the action
};

// One node of a stored solution with everything around it: the actions that
// lead to it, the acting seat's reach, the pot and the amount to call.
struct SolverSpot {
  std::shared_ptr<const CoachSolution> solution;
  const DecisionNode* node = nullptr;
  int players = 0;
  double depth = 0, ante = 0;
  std::vector<SolverMove> path;  // every action from the root to the node
  Range reach{};                 // the actor's: product of its strategy at its earlier decisions
  std::vector<double> bets;      // per seat, BB in front of it at the node (blinds included)
  double pot = 0;                // blinds, ante and bets
  double toCall = 0;             // what the actor must add to call (0 when unopened)
  int raises = 0;                // raises and all-ins before the node
};
// None when the solution is not loaded or has no node by that key.
std::optional<SolverSpot> solverSpot(int players, double depth, double ante, const std::string& key);

// Position name of a seat ("UTG" .. "BTN", "SB", "BB"; heads-up "SB", "BB").
std::string seatName(int players, int seat);
// "Tu es {role}" / "You are {role}".
Text roleText(int players, int seat);
// "Tête-à-tête" / "Heads-up", "{n} joueurs" / "{n}-handed".
Text formatText(int players);
// What happened before the node, or "Personne n’a encore parlé." / "Nobody has acted yet.".
Text actionsBefore(const SolverSpot& spot);
// The label of action `a` of the node ("Fold", "Call 2 BB", "Relance à 2,5 BB", …).
Text actionLabel(const SolverSpot& spot, int a);

// Frequencies and EVs of `cls` at the node (normalised per class).
struct SolverHand {
  std::vector<double> freq, ev;
};
SolverHand solverHand(const SolverSpot& spot, int cls);

// "Ce que dit le solveur" / "What the solver says" for `cls` at the node.
ExplainBlock solverSaysBlock(const SolverSpot& spot, int cls);
// "La range complète à ce spot" / "The full range in this spot".
ExplainBlock fullRangeBlock(const SolverSpot& spot);
// Per action, the share of the combos reaching the node (reach × combos) that take it.
std::vector<double> actionSplit(const SolverSpot& spot);
// "Fold 45 % · Call 40 % · …" (whole percentages).
Text actionSplitText(const SolverSpot& spot);
// Share of the 1326 combos that reach the node and do not fold there.
double playedShare(const SolverSpot& spot);

}  // namespace vaskel
