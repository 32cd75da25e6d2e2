// Spot matching: the live hand replayed through a stored preflop tree (the
// six library first, then the preflop coach data), the snapping of live
// depths and antes to the solved grids, and the node figures behind a
// SolverAdvice.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "strategy/preflop/coach_data.h"
#include "strategy/preflop/solver_advice.h"
#include "strategy/preflop/six_library.h"

namespace vaskel {

struct SixAdviceResult {
  std::shared_ptr<const SolverAdvice> advice;
  std::optional<Text> off;
  bool none() const { return !advice && !off; }
};
SixAdviceResult sixAdvice(const LiveHand& hand, int heroSeat, int heroClass, double effectiveStack, double anteBB);

struct PickedSix {
  SolutionPtr solution;
  std::optional<double> deviation;  // uneven-stack solutions only
};
// Each solutionNow that misses starts the load of that name.
std::optional<PickedSix> pickSixSolution(const LiveHand& hand, const std::vector<int>& order, int players,
                                         double gridDepth, int ante);

// The names pickSixSolution may try for a hand whose effective stack snaps to
// `gridDepth`, best first.
std::vector<std::string> sixCandidates(const LiveHand& hand, const std::vector<int>& order, int players,
                                       double gridDepth, int ante);

// Live action -> node action index, or -1. `raiseTo` in BB.
int matchAction(const DecisionNode& node, LiveMove live, double raiseTo, bool allIn, double gridDepth);

struct NodeFigures {
  std::vector<double> freq, ev;
  std::vector<Range> range;
  std::vector<std::array<float, kClassCount>> evAll;
};
NodeFigures nodeFigures(const PreflopSolution& solution, const DecisionNode& node, int cls);

}  // namespace vaskel
