// CFR+ over hand classes (Tammelin 2014: regret matching+, regrets floored at
// 0 after every update, the average strategy weighted by the iteration
// number): the one engine of the preflop, ICM and multiway solvers. A game
// supplies its tree (decision nodes numbered parents first, each with the
// seat to act and the child of every action) and the values at its
// terminals; the engine keeps the regrets and strategy sums, counts the
// iterations and walks the tree.
//
// Every seat holds one of the 169 classes. Strategy, regret and average
// arrays hold q actions x 169 classes, action-major: entry (a, c) at
// a * 169 + c. A seat's value per class is weighted by the chance that the
// other seats get there (the product of their masses), in the game's units.
//
// Includes core/ and the tree's shape (preflop_tree.h) only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/cards.h"
#include "core/class_sums.h"  // comboShares()
#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

// Share of all 1326 combos a range (169 weights) holds.
double rangeMass(const double* range);

// Regret matching+: positive regrets normalised per class, uniform where
// none is positive.
void regretMatchingPlus(const double* regret, int q, double* out);

// The average strategy: sums normalised per class, uniform where empty.
void normalisedAverage(const double* sums, int q, double* out);

// Padded class stride of the 169 x 169 float matrices that terminals read.
constexpr int kClassStride = 176;

// out[f] = scale x the sum over g of m[g][f] x r[g], for m held [g][f] with
// the padded stride; rows with no reach are skipped. Sums run in floats.
void classMatVec(const float* m, const double* r, double scale, double* out);

// Update: play the current strategies and learn. Evaluate: play the
// averages. BestResponse: the others play their averages, one seat its best.
enum class CfrPass : uint8_t { Update, Evaluate, BestResponse };

// The regrets and strategy sums of a tree's decision nodes, and the number
// of iterations run.
class ClassRegrets {
 public:
  ClassRegrets() = default;
  // q x 169 entries per node; `allocate` false lays the tables out only.
  explicit ClassRegrets(const std::vector<DecisionNode>& nodes, bool allocate = true);

  int iter() const { return iter_; }
  // Starts the next iteration, whose weight in the averages is its number.
  void nextIteration() { ++iter_; }
  // First entry of a node in the q x 169 tables.
  size_t offset(int node) const { return offset_[node]; }
  int actions(int node) const { return static_cast<int>((offset_[node + 1] - offset_[node]) / kClassCount); }

  void strategy(int node, double* out) const;  // regret matching+ of the regrets
  void average(int node, double* out) const;   // the normalised strategy sums
  // The update of action a at a node for every class: its regret grows by
  // the action's value minus the node's (`act` and `value`, the actor's, per
  // class) and is floored at 0; its strategy sum grows by the iteration
  // number x the actor's reach x the action's share in the strategy played.
  void update(int node, int a, const double* act, const double* value, const double* reach, const double* sigma);

  // Takes another table's regrets (its current strategy) on the same tree,
  // with the sums left as they are; false, and nothing taken, on another tree.
  bool takeRegrets(const ClassRegrets& from);

 private:
  int iter_ = 0;
  std::vector<size_t> offset_;  // node -> first entry; one more at the end
  std::vector<double> regret_, sums_;
};

// What a walk holds at one depth of the tree.
struct CfrFrame {
  std::array<const double*, kMaxSeats> reach{};  // per seat, 169 classes
  std::array<double, kMaxSeats> mass{};          // per seat: rangeMass of its reach, 1 before it acts
  std::vector<double> val;    // n x 169: each seat's value per class
  std::vector<double> act;    // at least 2 x 169: the actor's value of each action (scratch at a terminal)
  std::vector<double> sigma;  // qmax x 169
  std::vector<double> row;    // 169: the actor's reach for the child being walked
};

// The depth-first CFR+ walk, all seats updated in the same pass. A solver
// derives from it, supplies its tree and its terminal valuation, and calls
// prepareCfr() once its tree is built.
class ClassCfr {
 public:
  virtual ~ClassCfr() = default;

  int iter() const { return regrets_.iter(); }
  const ClassRegrets& regrets() const { return regrets_; }
  // Per class, action-major (q x 169): the current strategy (regret
  // matching+) and the normalised average; uniform where nothing is known.
  void strategy(int node, double* out) const { regrets_.strategy(node, out); }
  void avgStrategy(int node, double* out) const { regrets_.average(node, out); }

  // k iterations.
  void run(int k);
  // Each seat's value under the average strategies, per hand; also fills
  // evs(), reach() and the gaps.
  std::vector<double> evaluate();
  // Per seat: best-response value minus evaluate(), per hand.
  std::vector<double> exploitability();

  // After evaluate(): q x 169 action values given the node is reached.
  const std::vector<float>& evs(int node) const { return evs_[node]; }
  // After evaluate(): the chance that a deal reaches the node.
  double reach(int node) const { return reach_[node]; }
  // After evaluate(): mean (weighted by the actor's reach) and largest gap
  // between the best action and the mix, over classes the actor holds there.
  double gapMean(int node) const { return gapMean_[node]; }
  double gapMax(int node) const { return gapMax_[node]; }

 protected:
  ClassCfr() = default;
  ClassCfr(const ClassCfr&) = default;
  ClassCfr& operator=(const ClassCfr&) = default;

  // Lays the tables out for the tree; `prepare` false keeps the layout only,
  // and walks then do nothing.
  void prepareCfr(bool prepare = true);

  // The tree: decision nodes by id (parents first), the root, the seats.
  virtual const std::vector<DecisionNode>& cfrNodes() const = 0;
  virtual NodeRef cfrRoot() const = 0;
  virtual int cfrSeats() const = 0;
  // Fills f.val at terminal t from f.reach and f.mass: every seat's value per
  // class, or only the best responder's in BestResponse.
  virtual void terminalValues(int t, CfrFrame& f, CfrPass pass, int bestResponder) = 0;

 private:
  bool prepared_ = false;
  ClassRegrets regrets_;
  std::vector<std::vector<float>> evs_;
  std::vector<double> reach_, gapMean_, gapMax_;
  std::vector<CfrFrame> frames_;
  std::vector<double> ones_;

  void walk(CfrPass pass, int bestResponder);
  void walkNode(const std::vector<DecisionNode>& nodes, NodeRef ref, int depth, CfrPass pass, int bestResponder);
  double rootValue(int seat) const;
};

}  // namespace vaskel
