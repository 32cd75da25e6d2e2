// A node of a six-library tree as a human-readable spot: the actions before
// it, its label ("UTG relance 2 · BTN call → BB"), reaches and ranges.
#pragma once
#include <string>
#include <vector>

#include "core/cards.h"
#include "strategy/preflop/preflop_tree.h"
#include "strategy/preflop/six_solution.h"

namespace vaskel {

struct WalkStep {
  int p = 0;
  Action a = Action::Fold;
  double size = 0;  // the tree action's size, or the key's (0 when it has none)
};

struct KeyWalk {
  std::vector<WalkStep> steps;  // one per key segment, forced actions included
  std::vector<int> stepNode;    // per step: the decision node it was taken at, -1 when forced
  std::vector<int> nodes;       // the decision nodes on the path, root first
  std::vector<int> choice;      // per entry of `nodes`: the action index taken
};
// Follows the node's key from the root. A segment whose seat is not the one
// to act is a forced action: recorded without a node.
KeyWalk walkKey(const PreflopTree& tree, const DecisionNode& node);

struct SpotDescription {
  int node = 0;
  std::string key;
  int hero = 0;
  std::string heroPos;
  bool heroActed = false;
  int limper = -1;
  int raises = 0;
  int lastRaiser = -1;
  std::vector<int> callers;  // since the last raise
  bool facingJam = false;
  int opener = -1;
  double openSize = 0;
  bool openJam = false;
  std::string label;  // current language
  double reach = 0;   // stored reach; 0 for a bare tree or an unstored node
};
SpotDescription describeNode(const PreflopTree& tree, const DecisionNode& node);
SpotDescription describeNode(const PreflopSolution& sol, const DecisionNode& node);
// The situation kind of a decision: "vsJam" (checked first), "limp", "open",
// "vsOpen", "callers", "vs3bet", "vs4bet".
std::string spotKind(const SpotDescription& d);
// Every stored node, in node order.
std::vector<SpotDescription> listSpotDescriptions(const PreflopSolution& sol);

// Per class, the probability that `seat` took the path's actions of its own
// (unstored nodes count as 1).
Range reachRange(const PreflopSolution& sol, const DecisionNode& node, int seat);
std::string childKey(const PreflopSolution& sol, const DecisionNode& node, int action);
// The raise with the largest combo-weighted frequency, else the all-in; -1
// when the node has neither or is not stored.
int mainRaise(const PreflopSolution& sol, const DecisionNode& node);
// Stored reach summed over capped nodes: the share of deals in which the way
// limit removed a call.
double cappedReach(const PreflopSolution& sol);

}  // namespace vaskel
