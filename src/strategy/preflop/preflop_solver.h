// PreflopSolver: CFR+ (Tammelin 2014: regret matching+, regrets floored at 0
// after every update, the average strategy weighted by the iteration number)
// over the tree of buildSolverTree, per hand class.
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

class PreflopSolver {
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
  int iter() const { return iter_; }
  // Per node, q x 169 action-major: cumulative regrets (floored at 0) and the
  // iteration-weighted strategy sums.
  const double* regret(int node) const { return regret_.data() + offset_[node]; }
  const double* avg(int node) const { return avg_.data() + offset_[node]; }

  // Whether seat a is in position against seat b (heads-up, seat 0 always is).
  bool isIP(int a, int b) const { return inPositionSeat(cfg_.n, a, b) == a; }
  // Share of all 1326 combos a range holds.
  static double mass(const double* range);

  // Per class, action-major (q x 169): the current strategy (regret matching+)
  // and the normalised average; uniform where nothing is known.
  void strategy(int node, double* out) const;
  void avgStrategy(int node, double* out) const;

  // CFR+ iterations.
  void run(int k);
  // Each seat's value under the average strategies, BB per hand; also stores
  // every node's per-class action EVs (evs()).
  std::vector<double> evaluate();
  // Per seat: best-response value minus evaluate(), BB per hand.
  std::vector<double> exploitability();
  // After evaluate(): node -> q x 169 EVs in BB from the start of the hand, the
  // value of each action for each class given the node is reached.
  const std::vector<float>& evs(int node) const { return evs_[node]; }

  enum class Mode : uint8_t { Update, Evaluate, BestResponse };
  // One pass; the values of the root for every seat (only the best responder's
  // in BestResponse) are left in rootValues().
  void walk(Mode mode, int bestResponder = -1);
  const double* rootValues(int seat) const { return frames_[0].val.data() + seat * kClassCount; }

 private:
  static constexpr int kStride = 176;  // padded class stride of the terminal matrices

  struct Frame {
    std::array<const double*, kMaxSeats> reach{};
    std::array<double, kMaxSeats> mass{};
    std::vector<double> val;    // n x 169: each seat's value per class
    std::vector<double> act;    // qmax x 169: the actor's value of each action
    std::vector<double> sigma;  // qmax x 169
    std::vector<double> row;    // 169: the actor's reach for the child being walked
  };

  // Two-player terminal: ma[g][f] for the caller a holding f against g, mb[f][g]
  // for the raiser b holding g against f; each already weighted by the chance
  // of the matchup given the holder's class.
  struct Duel {
    std::vector<float> ma, mb;
  };

  SolverConfig cfg_;
  SolverTree tree_;
  bool prepared_ = false;
  int iter_ = 0;
  std::vector<size_t> offset_;  // node -> first index in regret_/avg_
  std::vector<double> regret_, avg_;
  std::vector<std::vector<float>> evs_;
  std::vector<Duel> duels_;  // by terminal id; empty for folds
  std::vector<Frame> frames_;
  std::vector<double> ones_;

  void prepTerminal(int t);
  void walkNode(NodeRef ref, int depth, Mode mode, int br);
  void terminalValues(int t, Frame& f, Mode mode, int br) const;
  std::vector<double> seatValues() const;
};

}  // namespace vaskel
