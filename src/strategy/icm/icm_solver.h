// strategy/icm/: the ICM game trees and their terminal values, the
// three-way finishing-order table, the ICM solver, and the ICM solution
// files and library. Includes core/, icm/ (the valuation itself) and
// strategy/preflop/ (tree shapes, the CFR+ engine, playability).
//
// IcmSolver: CFR+ (strategy/preflop/cfr.h) over the tree of buildIcmTree, per
// hand class, maximising chips or ICM equity.
//
// Every seat holds one of the 169 classes; reaches are per seat and class.
// Cards of seats still in at a terminal are dealt without overlap (pair
// counts for two, triple counts averaged per class group for three), folded seats' cards are
// independent. Terminal payoffs are terminalValueChange: BB in chip mode,
// thousandths of the prize pool in ICM mode. Showdowns between two use the
// class equity matrix; between three, the bucketed finishing-order table
// (three_way_orders.h). A two-way pot that sees the flop is shared by realised
// equity (playability, position, depth, as the preflop solver does); a
// three-way one by plain equity (the winner's share of the orders).
// All seats are updated in the same pass.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/cards.h"
#include "icm/icm.h"
#include "strategy/preflop/cfr.h"
#include "strategy/icm/icm_tree.h"
#include "strategy/icm/three_way_orders.h"

namespace vaskel {

class IcmSolver : public ClassCfr {
 public:
  // `payouts` are used in ICM mode (the first n); `three` may be null for a
  // tree without three-way terminals.
  IcmSolver(IcmTree tree, ValueMode mode, std::vector<double> payouts, std::shared_ptr<const ThreeWayOrderTable> three);

  const IcmTree& tree() const { return tree_; }
  ValueMode mode() const { return mode_; }

 private:
  static constexpr int kStride = kClassStride;

  // Precomputed per terminal: payoffs per outcome and seat, and for a
  // two-way flop the realised-share matrices.
  struct Term {
    std::vector<std::array<double, kMaxSeats>> delta;  // per finals entry
    std::vector<float> shareA, shareB;                 // "pf" with two seats in
  };

  IcmTree tree_;
  ValueMode mode_;
  std::vector<double> payouts_;
  std::shared_ptr<const ThreeWayOrderTable> three_;
  std::vector<Term> terms_;
  // Scratch of the three-way terminals.
  std::vector<float> acc_;  // 6 x kThreeWayBuckets
  std::vector<double> wq_, wr_;

  const std::vector<DecisionNode>& cfrNodes() const override { return tree_.nodes; }
  NodeRef cfrRoot() const override { return tree_.root; }
  int cfrSeats() const override { return tree_.n; }
  void terminalValues(int t, CfrFrame& f, CfrPass pass, int br) override;
  void twoWay(int t, CfrFrame& f, CfrPass pass, int br);
  void threeWay(int t, CfrFrame& f, CfrPass pass, int br);
};

}  // namespace vaskel
