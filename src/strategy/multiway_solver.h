// MultiwaySolver: CFR+ (Tammelin 2014: regret matching+, regrets floored at
// 0 after every update, the average strategy weighted by the iteration
// number) over the multiway trees of buildPreflopTree, per hand class, all
// seats updated in the same pass.
//
// Valuation (chip EV, BB from the start of the hand; the ante is dead money
// charged to nobody): folds pay the pot to the last player; two-player pots
// use the exact class equity matrix, three-player pots the sampled three-way
// table, with exact side pots (the side pot is a duel between the two
// biggest stacks with the third's cards dead); pots that see the flop use the
// realisation model of multiway_valuation.h. Card removal is counted between
// the players who reach showdown; the others (folded) count by their masses.
//
// One iteration: reaches top-down, every terminal's values for every seat
// (in parallel, each terminal independent so the result does not depend on
// the thread count), then values and regrets bottom-up.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "strategy/preflop_tree.h"
#include "strategy/six_solution.h"

namespace vaskel {

struct MultiwayEvaluation {
  std::vector<double> values;  // per seat, BB per hand, average strategies
  std::vector<double> best;    // per seat, best response against the others' averages
  std::vector<double> exploitability() const;  // best - values, BB per hand
};

class MultiwaySolver {
 public:
  // Fails when a terminal has more than three players (not yet valued) or
  // the three-way table is missing for a tree that needs it.
  static Result<std::unique_ptr<MultiwaySolver>> create(PreflopTree tree, int threads = 1);
  ~MultiwaySolver();

  const PreflopTree& tree() const { return tree_; }
  int iter() const { return iter_; }
  void run(int k);
  // Also stores every node's per-class action EVs, gaps and reach.
  MultiwayEvaluation evaluate();

  void strategy(int node, double* out) const;     // regret matching+, q x 169
  void avgStrategy(int node, double* out) const;  // normalised average, uniform when empty
  const std::vector<float>& evs(int node) const { return evs_[node]; }

  // After evaluate(): the solution with every node (the writer keeps those
  // reached often enough), `exploitMbb` per seat.
  PreflopSolution solution(const SolutionConfig& cfg, const MultiwayEvaluation& e) const;

  // Terminals by players at showdown or flop: [0] folds, [1] unused, [2] two, [3] three.
  std::vector<int> terminalCounts() const;

 private:
  struct Term;
  class Pool;
  MultiwaySolver(PreflopTree tree, int threads);
  Status prepare();
  void pass(bool update);
  void terminalValues(int t, bool update);

  PreflopTree tree_;
  int n_ = 0;
  int iter_ = 0;
  std::vector<size_t> offset_;            // node -> first index in regret_/avg_
  std::vector<double> regret_, avg_;
  std::vector<double> sigma_;             // per node, q x 169, this pass's strategy
  std::vector<double> reach_, val_, br_;  // per node, n x 169
  std::vector<double> treach_, tval_;     // per terminal, n x 169
  std::vector<Term> terms_;
  std::vector<std::vector<float>> evs_;
  std::vector<NodeGap> gap_;
  std::vector<float> nodeReach_;
  std::vector<int> heavyOrder_;           // terminals, costliest first
  std::unique_ptr<Pool> pool_;
};

}  // namespace vaskel
