// MultiwaySolver: CFR+ (the regrets and updates of cfr.h) over the multiway
// trees of buildPreflopTree, per hand class, all seats updated in the same
// pass.
//
// Valuation (chip EV, BB from the start of the hand; the ante is dead money
// charged to nobody): folds pay the pot to the last player; two-player pots
// use the exact class equity matrix, three-player pots the sampled three-way
// table, with exact side pots (the side pot is a duel between the two
// biggest stacks with the third's cards dead); pots that see the flop use the
// realisation model of multiway_valuation.h (three-player flops with the
// depth factor rounded to sixteenths). Four-player flops (never all-ins)
// read the four-way table and are estimated by sampling opponent triples
// (four_way_flop.h): kQuadSolveSamples per class in every iteration,
// kQuadEvaluateSamples in evaluate(), so regrets carry a little noise that
// the averaging washes out. Card removal is counted between the players who
// reach showdown; the others (folded) count by their masses.
//
// One iteration: reaches top-down, every terminal's values for every seat
// (in parallel, each terminal independent so the result does not depend on
// the thread count), then values and regrets bottom-up.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "strategy/preflop/cfr.h"
#include "strategy/preflop/preflop_tree.h"
#include "strategy/preflop/six_solution.h"

namespace vaskel {

class WorkPool;
struct FourWayTable;

constexpr int kQuadSolveSamples = 256;
constexpr int kQuadEvaluateSamples = 4096;

struct MultiwayEvaluation {
  std::vector<double> values;  // per seat, BB per hand, average strategies
  std::vector<double> best;    // per seat, best response against the others' averages
  std::vector<double> exploitability() const;  // best - values, BB per hand
};

class MultiwaySolver {
 public:
  // Fails when a terminal has more than four players or is a four-way
  // all-in (not valued), or when the three- or four-way table is missing for
  // a tree that needs it.
  static Result<std::unique_ptr<MultiwaySolver>> create(PreflopTree tree, int threads = 1);
  ~MultiwaySolver();

  const PreflopTree& tree() const { return tree_; }
  int iter() const { return regrets_.iter(); }
  void run(int k);
  // Also stores every node's per-class action EVs, gaps and reach.
  MultiwayEvaluation evaluate();

  // Fixes one node's strategy (q x 169): the node is played that way in every
  // pass and learns nothing (a locked player, or a strategy being evaluated).
  void fixStrategy(int node, std::vector<double> sigma);
  bool fixed(int node) const { return !fixed_[node].empty(); }
  // Starts from another solver's regrets on the same tree (its current
  // strategy), with an empty average: a re-solve after a small change of the
  // game (a locked seat) then begins near its answer. False, and nothing
  // taken, when the other solver has another tree.
  bool warmStart(const MultiwaySolver& from);

  // Opponent triples drawn per class at four-player flops, in iterations
  // and in evaluate() (kQuadSolveSamples and kQuadEvaluateSamples unless set).
  void setQuadSamples(int solve, int evaluate);

  void strategy(int node, double* out) const;     // regret matching+, q x 169
  void avgStrategy(int node, double* out) const;  // normalised average, uniform when empty
  const std::vector<float>& evs(int node) const { return evs_[node]; }

  // After evaluate(): the solution with every node (the writer keeps those
  // reached often enough), `exploitMbb` per seat.
  PreflopSolution solution(const SolutionConfig& cfg, const MultiwayEvaluation& e) const;

  // Terminals by players at showdown or flop: [0] folds, [1] unused, [2] two, [3] three, [4] four.
  std::vector<int> terminalCounts() const;

 private:
  struct Term;
  struct TripleJob;
  struct QuadJob {
    int term = 0, slot = 0;  // the seat is the terminal's players[slot]
  };
  static constexpr int kBlocks = 13;  // slices of the first opponent's classes per tensor
  MultiwaySolver(PreflopTree tree, int threads);
  Status prepare();
  void pass(bool update);
  void terminalValues(int t, bool update);
  void contractUnit(int unit);
  void finishTriple(int t);
  void quadValues(const QuadJob& job, bool update);

  PreflopTree tree_;
  int n_ = 0;
  ClassRegrets regrets_;
  std::vector<double> sigma_;             // per node, q x 169, this pass's strategy
  std::vector<double> reach_, val_, br_;  // per node, n x 169
  std::vector<double> treach_, tval_;     // per terminal, n x 169
  std::vector<Term> terms_;
  std::vector<std::vector<float>> evs_;
  std::vector<NodeGap> gap_;
  std::vector<float> nodeReach_;
  std::vector<int> heavyOrder_;           // terminals, costliest first
  std::vector<std::vector<double>> fixed_;  // per node; empty = learnt
  std::vector<TripleJob> jobs_;             // three per three-player terminal
  std::vector<int> tripleTerms_;
  std::vector<const float*> tensors_;       // distinct tensors the jobs read
  std::vector<std::vector<int>> tensorPairs_;  // per tensor: its (job, slot) pairs
  std::vector<int> pairJob_;                // pair -> job
  std::vector<float> partial_;              // kBlocks x pairs x kPad
  std::vector<int> unitOrder_;
  std::shared_ptr<const FourWayTable> quadTable_;
  std::vector<QuadJob> quadJobs_;           // one per seat of each four-player flop
  int quadSolveSamples_ = kQuadSolveSamples, quadEvaluateSamples_ = kQuadEvaluateSamples;
  std::unique_ptr<WorkPool> pool_;
};

// Runs CFR+ until every seat not fixed is within `targetMbb` (mbb per hand)
// or `maxIters` iterations are done. Checks come every `checkEvery`
// iterations, later every tenth of the iterations so far (rounded to
// `checkEvery`), so the schedule depends only on the figures. `onCheck` gets
// the iteration count and the worst exploitability in mbb.
MultiwayEvaluation solveToTarget(MultiwaySolver& solver, double targetMbb, int maxIters, int checkEvery,
                                 const std::vector<bool>& counted = {},
                                 const std::function<void(int, double)>& onCheck = {});
double worstMbb(const MultiwayEvaluation& e, const std::vector<bool>& counted = {});

}  // namespace vaskel
