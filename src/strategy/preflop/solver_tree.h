// The small preflop tree of PreflopSolver and of the coach data: equal stacks,
// one size, and after the open only one player stays against the opener (only
// the big blind may flat the open).
//
// Node keys: "F" + seat for a first-in decision; "L" for the big blind after
// the small blind's limp; "F" + P + "r|" + x (or "j|" after an all-in open) for
// responder x after seat P's open; a re-raise appends "-r", an all-in "-j" to
// the key of the node where it was made ("F0r|1-r": the opener facing a 3-bet).
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.h"
#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

struct SolverTerminal {
  int id = 0;
  TermKind kind = TermKind::Fold;
  std::vector<double> bet;  // per seat, BB put in
  double pot = 0;           // ante included
  int winner = -1;          // "fold"
  int a = -1;               // "sd"/"pf": the caller
  int b = -1;               // "sd"/"pf": the raiser (the limper after a check)
  int ip = -1;              // of a and b, the one in position
};

struct SolverTree {
  int n = 0;
  double S = 0;
  double ante = 0;
  NodeRef root;
  std::vector<DecisionNode> nodes;
  std::vector<SolverTerminal> terms;
  std::unordered_map<std::string, int> byKey;

  const DecisionNode* find(std::string_view key) const;
  int actionCount() const;  // summed over decision nodes
};

// Of two seats, the one in position after the flop (heads-up always seat 0).
int inPositionSeat(int n, int a, int b);

// n in 2..10 players, S > 0 BB each; ante is dead money.
Result<SolverTree> buildSolverTree(int n, double S, double ante);

}  // namespace vaskel
