// strategy/preflop/: the preflop trees (the full multiway tree with its side
// pots, the small solver tree), the CFR+ engine (cfr.h) and the preflop and
// multiway solvers, the coach data, the six library (names, spots, solution
// files), the exploit profiles, and the multiway valuation with its three-
// and four-way equity tables. Includes core/ only; strategy/icm/ and
// strategy/postflop/ build on it, never the reverse.
//
// PreflopSolver: CFR+ (cfr.h) over the tree of buildSolverTree, per hand
// class.
//
// Every seat holds one of the 169 classes. Reaches are per seat and class;
// opponents' cards are independent except at a two-player terminal, where the
// matchup uses the number of card-disjoint combo pairs. A pot that sees the
// flop is shared by realised equity (playability, position and depth), an
// all-in by plain equity. Values are chip EV in BB counted from the start of
// the hand; the ante is dead money charged to nobody. All seats are updated in
// the same pass.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "strategy/preflop/cfr.h"
#include "strategy/preflop/solver_tree.h"

namespace vaskel {

struct SolverConfig {
  int n = 2;
  double S = 10;     // BB, every seat
  double ante = 0;   // BB of dead money
};

// Realisation weight of a class before position: pairs 1; else 1, +0.06
// suited, +0.03/0.02/0.01 for gaps 0/1/2, +0.02 when the lower card is a ten
// or better, -0.05 for offsuit aceless hands with a low card below nine and a
// gap of two or more.
double classPlayability(int cls);

class PreflopSolver : public ClassCfr {
 public:
  // Iterating needs `prepare`; without it only the tree is available.
  static Result<PreflopSolver> create(const SolverConfig& cfg, bool prepare = true);
  // Any tree of the solver tree's kind (two players at every showdown or flop).
  explicit PreflopSolver(SolverTree tree, bool prepare = true);

  const SolverConfig& cfg() const { return cfg_; }
  const SolverTree& tree() const { return tree_; }
  const std::vector<DecisionNode>& nodes() const { return tree_.nodes; }
  const std::vector<SolverTerminal>& terminals() const { return tree_.terms; }
  NodeRef root() const { return tree_.root; }
  const DecisionNode& dnode(int id) const { return tree_.nodes[id]; }
  const SolverTerminal& term(int id) const { return tree_.terms[id]; }

  // Whether seat a is in position against seat b (heads-up, seat 0 always is).
  bool isIP(int a, int b) const { return inPositionSeat(cfg_.n, a, b) == a; }

 private:
  static constexpr int kStride = kClassStride;

  // Two-player terminal: ma[g][f] for the caller a holding f against g, mb[f][g]
  // for the raiser b holding g against f; each already weighted by the chance
  // of the matchup given the holder's class.
  struct Duel {
    std::vector<float> ma, mb;
  };

  SolverConfig cfg_;
  SolverTree tree_;
  std::vector<Duel> duels_;  // by terminal id; empty for folds

  const std::vector<DecisionNode>& cfrNodes() const override { return tree_.nodes; }
  NodeRef cfrRoot() const override { return tree_.root; }
  int cfrSeats() const override { return tree_.n; }
  void terminalValues(int t, CfrFrame& f, CfrPass pass, int br) override;
  void prepTerminal(int t);
};

}  // namespace vaskel
