// The demonstrations of the learning path's fifteen lessons: every number a
// lesson shows is computed here when the lesson opens, from the equity
// matrix, the push/fold chart and equilibrium, the stored preflop coach
// solutions and the ICM valuation. Nothing is copied from a chart.
//
// Besides the blocks it shows, a demonstration hands back its figures by
// name (fractions for shares and equities, BB for amounts and EVs, the
// payouts' unit for ICM values) so that the lesson's written body quotes the
// same values.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "core/text.h"
#include "strategy/preflop/coach_data.h"

namespace vaskel {

struct DemoBlock {
  Text title;
  std::vector<Text> lines;
};

struct LessonDemo {
  std::vector<DemoBlock> blocks;
  std::vector<std::pair<std::string, double>> figures;  // in the order computed
  bool missingSolver = false;  // a stored preflop solution it needs is not loaded
  std::optional<Text> error;   // the calculation failed: no block, no figure
};

// "1-1" .. "5-2", in the catalogue's order.
const std::vector<std::string>& demoLessonIds();

// The demonstration of a lesson; nullopt for an unknown id. Never throws:
// a failed calculation comes back with `error` set and nothing else.
std::optional<LessonDemo> lessonDemo(std::string_view lesson);

// The single block shown instead of the demonstration when it failed or
// when the solver data is missing.
DemoBlock unavailableBlock(const Text& error);
DemoBlock solverMissingBlock();

// ---- pieces shared with the practice questions --------------------------------

// A node of a stored solution with the figures of the role acting there.
struct SolverNodeView {
  const DecisionNode* node = nullptr;
  std::vector<double> bets;  // per seat, BB put in on the way to the node
  double pot = 0;            // bets and ante
  double toCall = 0;         // BB the actor must add to call
  int raises = 0;            // raises and all-ins made before the node
  Range reach{};             // the actor's: product of its strategy at its earlier decisions
  std::vector<double> share; // per action, share of the combos reaching the node (reach x combos) taking it
};
// The node under `key` of a solution; nullopt when the key is not in its tree.
std::optional<SolverNodeView> solverNodeView(const CoachSolution& solution, std::string_view key);

// Action labels of a node: "Fold", "Check", "Limp", "Call {x} BB" (x the
// amount to call), "Tapis ({x} BB)" / "All-in ({x} BB)", "Relance à {x} BB" /
// "Raise to {x} BB" for the first raise, "{k}-bet à {x} BB" / "{k}-bet to {x} BB"
// after k - 2 earlier raises.
std::vector<Text> actionLabels(const SolverNodeView& view);
// "Fold 55 % · Call 1,5 BB 30 % · …": every action with its whole percentage.
Text actionSplit(const SolverNodeView& view);

// Solver seat name: heads-up "SB" and "BB", else "UTG" .. "BTN", "SB", "BB".
std::string demoSeatName(int players, int seat);

}  // namespace vaskel
