#include "strategy/preflop/cfr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vaskel {
namespace {

// A toy shove-or-fold game the engine knows nothing about: seat 0 folds
// (losing 0.5) or shoves 10; seat 1 folds (losing 1) or calls. Class index
// is strength, cards are independent, a tie splits.
class ShoveGame : public ClassCfr {
 public:
  ShoveGame() {
    DecisionNode shove;
    shove.id = 0;
    shove.p = 0;
    shove.actions = {Action::Fold, Action::Allin};
    shove.children = {{true, 0}, {false, 1}};
    DecisionNode call;
    call.id = 1;
    call.p = 1;
    call.actions = {Action::Fold, Action::Call};
    call.children = {{true, 1}, {true, 2}};
    nodes_ = {shove, call};
    prepareCfr();
  }
  const std::vector<DecisionNode>& nodes() const { return nodes_; }

 protected:
  const std::vector<DecisionNode>& cfrNodes() const override { return nodes_; }
  NodeRef cfrRoot() const override { return {false, 0}; }
  int cfrSeats() const override { return 2; }
  void terminalValues(int t, CfrFrame& f, CfrPass pass, int br) override {
    const auto& w = comboShares();
    for (int u = 0; u < 2; ++u) {
      if (pass == CfrPass::BestResponse && u != br) continue;
      double* out = f.val.data() + u * kClassCount;
      const double* opp = f.reach[1 - u];
      if (t < 2) {
        const double pay = t == 0 ? (u == 0 ? -0.5 : 0.5) : (u == 0 ? 1 : -1);
        std::fill(out, out + kClassCount, pay * f.mass[1 - u]);
        continue;
      }
      for (int c = 0; c < kClassCount; ++c) {
        double v = 0;
        for (int g = 0; g < kClassCount; ++g) v += w[g] * opp[g] * (c > g ? 10 : c < g ? -10 : 0);
        out[c] = v;
      }
    }
  }

 private:
  std::vector<DecisionNode> nodes_;
};

double worst(const std::vector<double>& x) { return *std::max_element(x.begin(), x.end()); }

TEST(ClassCfr, ConvergesOnAGameItIsGiven) {
  ShoveGame cfr;
  cfr.run(10);
  const double early = worst(cfr.exploitability());
  cfr.run(290);
  EXPECT_EQ(cfr.iter(), 300);
  const std::vector<double> x = cfr.exploitability();
  EXPECT_GT(early, 0.01);
  EXPECT_LT(worst(x), 0.002) << "after 10 iterations: " << early;

  const std::vector<double> v = cfr.evaluate();
  EXPECT_NEAR(v[0] + v[1], 0, 1e-9);  // every terminal is zero-sum
  std::vector<double> shove(2 * kClassCount), call(2 * kClassCount);
  cfr.avgStrategy(0, shove.data());
  cfr.avgStrategy(1, call.data());
  const int best = kClassCount - 1, worstClass = 0;
  EXPECT_GT(shove[kClassCount + best], 0.99);
  EXPECT_GT(call[kClassCount + best], 0.99);
  EXPECT_LT(call[kClassCount + worstClass], 0.01);
  // The caller's values given the node is reached: the best class gains by calling.
  EXPECT_GT(cfr.evs(1)[kClassCount + best], cfr.evs(1)[best]);
  EXPECT_NEAR(cfr.reach(0), 1, 1e-9);

  // Regrets move only between tables of the same tree.
  const std::vector<DecisionNode>& nodes = cfr.nodes();
  ClassRegrets same(nodes), other(std::vector<DecisionNode>(nodes.begin(), nodes.begin() + 1));
  EXPECT_TRUE(same.takeRegrets(cfr.regrets()));
  EXPECT_FALSE(other.takeRegrets(cfr.regrets()));
}

}  // namespace
}  // namespace vaskel
