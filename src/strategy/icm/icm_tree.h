// The preflop tree of the ICM library: one raise size, the big blind posts the
// ante from its stack, a way limit of three for every pot, call-only seats
// after a short all-in, and at each terminal the final stacks of every
// finishing order that tournament values need.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/result.h"
#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

struct IcmTerminal {
  int id = 0;
  TermKind kind = TermKind::Fold;
  std::vector<double> bet;  // per seat, as put in (the ante posted excluded)
  double pot = 0;           // ante included
  std::vector<int> players;  // seats still in
  int ip = -1;
  double spr = 0;
  // Final stacks, one list per outcome: "fold" one list; "sd" one per finishing
  // order of `players` (orders[k] lists positions in `players`, best hand first);
  // "pf" one per winner, in `players` order.
  std::vector<std::vector<double>> finals;
  std::vector<std::vector<int>> orders;  // "sd" only
};

struct IcmTree {
  int n = 0;
  std::vector<double> stacks;  // starting stacks, before the ante
  double ante = 0;
  double antePosted = 0;  // what the big blind could post
  NodeRef root;
  std::vector<DecisionNode> nodes;
  std::vector<IcmTerminal> terms;
  std::unordered_map<std::string, int> byKey;
};

// Final stacks when the seats in `order` win in turn (best hand first): each
// takes from every contribution the part up to his own bet, the first also the
// posted ante; what is left goes back to its owner.
std::vector<double> finalStacks(const std::vector<double>& start, const std::vector<double>& bets, double antePosted,
                                int anteSeat, const std::vector<int>& order);

Result<IcmTree> buildIcmTree(const std::vector<double>& stacks, double ante);

}  // namespace vaskel
