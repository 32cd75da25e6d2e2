#include "strategy/preflop/multiway_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/deflate.h"
#include "strategy/preflop/four_way_test_support.h"
#include "strategy/preflop/multiway_valuation.h"
#include "strategy/preflop/preflop_solver.h"
#include "strategy/preflop/six_spots.h"
#include "strategy/preflop/three_way_equity.h"

namespace vaskel {
namespace {

// A coarse three-way table (a few samples per triplet) is enough to check
// how the solver and its tensors use it.
void ensureCoarseTable() {
  if (threeWayTable()) return;
  setThreeWayTable(std::make_shared<const ThreeWayTable>(computeThreeWayTable(8, 24)));
}

std::unique_ptr<MultiwaySolver> solver(const std::string& name, int threads = 2) {
  auto tree = solutionTree(*parseConfigName(name));
  EXPECT_TRUE(tree.ok());
  auto s = MultiwaySolver::create(std::move(*tree), threads);
  EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().message());
  return std::move(*s);
}

// Heads-up the multiway tree at 10 BB is the solver tree: same actions, same
// valuation, same iterations, so the same values and exploitability.
TEST(MultiwaySolver, AgreesWithTheTwoPlayerSolverHeadsUp) {
  PreflopSolver two = std::move(*PreflopSolver::create({2, 10, 1}));
  auto multi = solver("2_10_1");
  ASSERT_EQ(two.nodes().size(), multi->tree().nodes.size());
  two.run(300);
  multi->run(300);
  const std::vector<double> values = two.evaluate();
  const std::vector<double> exploit = two.exploitability();
  const MultiwayEvaluation e = multi->evaluate();
  const std::vector<double> mx = e.exploitability();
  for (int s = 0; s < 2; ++s) {
    EXPECT_NEAR(e.values[s], values[s], 1e-4) << s;
    EXPECT_NEAR(mx[s], exploit[s], 1e-4) << s;
  }
  // The root's average strategies match too.
  std::vector<double> a(4 * kClassCount), b(4 * kClassCount);
  two.avgStrategy(0, a.data());
  multi->avgStrategy(0, b.data());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-3) << i;
}

// The tensors read the table under every ordering of the three classes.
TEST(MultiwaySolver, ThreeWayTensorsAreConsistent) {
  ensureCoarseTable();
  auto t = tripleTensors();
  ASSERT_TRUE(t.ok());
  const TripleTensors& x = **t;
  auto at = [](int f, int g, int h) { return (static_cast<size_t>(g) * kClassCount + h) * kPad + f; };
  // P(g, h | f) sums to one over every pair of opponents' classes.
  for (int f : {0, 17, 90, 168}) {
    double sum = 0;
    for (int g = 0; g < kClassCount; ++g)
      for (int h = 0; h < kClassCount; ++h) sum += x.weight[at(f, g, h)];
    EXPECT_NEAR(sum, 1.0, 1e-4) << f;
  }
  const int triples[][3] = {{0, 14, 100}, {5, 5, 60}, {168, 3, 3}, {30, 12, 150}};
  for (const auto& tr : triples) {
    const int f = tr[0], g = tr[1], h = tr[2];
    const float w = x.weight[at(f, g, h)];
    ASSERT_GT(w, 0);
    // Shares of one deal add up to the whole pot; duels to one.
    const double pf = x.equity[at(f, g, h)] / w;
    const double pg = x.equity[at(g, f, h)] / x.weight[at(g, f, h)];
    const double ph = x.equity[at(h, g, f)] / x.weight[at(h, g, f)];
    EXPECT_NEAR(pf + pg + ph, 1.0, 1e-4);
    EXPECT_NEAR(x.equity[at(f, h, g)], x.equity[at(f, g, h)], 1e-7);
    const double dfg = x.duel[at(f, g, h)] / w;
    const double dgf = x.duel[at(g, f, h)] / x.weight[at(g, f, h)];
    EXPECT_NEAR(dfg + dgf, 1.0, 1e-4);
  }
  EXPECT_EQ(disjointTriples(0, 0, 0), 0);  // six aces do not exist
  EXPECT_EQ(disjointTriples(0, 0, 14), 6 * 6);  // ordered: each AA combo has one disjoint AA
  // Aces against two random hands win about 73% of three-way pots.
  TripletEquity aa = sampleTriplet(0, 168, 90, 20000, 7);
  EXPECT_GT(aa.e[0], 0.6);
}

// Uneven stacks: a short all-in called by two deeper stacks who go on
// betting leaves a side pot between them; chips are conserved there too.
TEST(MultiwaySolver, SidePotsConserveChips) {
  ensureCoarseTable();
  auto s = solver("u-3_10_0_3-10-10", 4);
  bool side = false;
  for (const TerminalNode& t : s->tree().terms) side = side || (t.players.size() == 3 && t.pots.size() == 2);
  EXPECT_TRUE(side);
  s->run(300);
  const MultiwayEvaluation e = s->evaluate();
  EXPECT_NEAR(e.values[0] + e.values[1] + e.values[2], 0.0, 0.05);
  EXPECT_LT(worstMbb(e), 20);
}

// Three-handed: pushes, calls and three-way all-ins. Chips are conserved up
// to the ante (and the small card-removal slack of folded players).
TEST(MultiwaySolver, ThreeHandedSolveConvergesAndConservesChips) {
  ensureCoarseTable();
  auto s = solver("3_5_1", 4);
  EXPECT_GT(s->terminalCounts()[3], 0);
  s->run(60);
  const MultiwayEvaluation early = s->evaluate();
  s->run(340);
  const MultiwayEvaluation e = s->evaluate();
  double sum = 0, worstEarly = 0, worst = 0;
  for (int seat = 0; seat < 3; ++seat) {
    sum += e.values[seat];
    EXPECT_GE(e.best[seat], e.values[seat] - 1e-9);
    worstEarly = std::max(worstEarly, early.exploitability()[seat]);
    worst = std::max(worst, e.exploitability()[seat]);
  }
  EXPECT_NEAR(sum, 1.0, 0.1);
  EXPECT_LT(worst, worstEarly);
  EXPECT_LT(worst, 0.01);  // under 10 mbb per hand

  // The stored solution reads back with columns that sum to one.
  PreflopSolution sol = s->solution(*parseConfigName("3_5_1"), e);
  std::vector<uint8_t> image = solutionImage(sol);
  auto back = parseSolution(sol.cfg, image);
  ASSERT_TRUE(back.ok());
  EXPECT_GT(back->storedCount(), 0);
  EXPECT_FLOAT_EQ(back->reach[0], 1.0f);
  EXPECT_NEAR(back->exploit[0], e.exploitability()[0] * 1000, 1e-3);
  for (const DecisionNode& d : back->tree.nodes) {
    if (!back->stored(d.id)) continue;
    EXPECT_GE(back->reach[d.id], kStoreReach);
    for (int c = 0; c < kClassCount; c += 17) {
      double col = 0;
      for (size_t a = 0; a < d.actions.size(); ++a) col += back->strategy(d.id)[a * kClassCount + c];
      EXPECT_NEAR(col, 1.0, 1e-5);
    }
  }
}

// The result does not depend on how many threads share the terminals.
TEST(MultiwaySolver, ThreadCountDoesNotChangeTheResult) {
  ensureCoarseTable();
  auto one = solver("3_4_0", 1);
  auto four = solver("3_4_0", 4);
  one->run(40);
  four->run(40);
  const MultiwayEvaluation a = one->evaluate(), b = four->evaluate();
  for (int s = 0; s < 3; ++s) EXPECT_EQ(a.values[s], b.values[s]);
}

// Four-player flops are sampled on streams named by iteration, terminal,
// seat and class: the same figures on one thread or four. Chips stay
// conserved up to the ante, the folded players' slack and the sampling.
TEST(MultiwaySolver, FourWayFlopsDoNotDependOnTheThreadCount) {
  ensureCoarseTable();
  if (!fourWayTable()) setFourWayTable(syntheticFourWayTable());
  auto one = solver("q-4_40_1", 1);
  auto four = solver("q-4_40_1", 4);
  ASSERT_GT(one->terminalCounts()[4], 0);
  one->setQuadSamples(64, 256);
  four->setQuadSamples(64, 256);
  one->run(12);
  four->run(12);
  const MultiwayEvaluation a = one->evaluate(), b = four->evaluate();
  double sum = 0;
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(a.values[s], b.values[s]) << s;
    EXPECT_EQ(a.best[s], b.best[s]) << s;
    sum += a.values[s];
  }
  EXPECT_NEAR(sum, 1.0, 0.1);
}

}  // namespace
}  // namespace vaskel

namespace vaskel {
namespace {

// A warm start carries the source's regrets: a few iterations from them are
// far closer to equilibrium than the same few from nothing.
TEST(MultiwaySolver, WarmStartBeginsFromTheSourceRegrets) {
  ensureCoarseTable();
  auto source = solver("3_4_0", 2);
  source->run(300);
  auto warm = solver("3_4_0", 2);
  auto cold = solver("3_4_0", 2);
  EXPECT_FALSE(warm->warmStart(*solver("4_4_0", 2)));
  ASSERT_TRUE(warm->warmStart(*source));
  warm->run(5);
  cold->run(5);
  EXPECT_LT(worstMbb(warm->evaluate()), 0.5 * worstMbb(cold->evaluate()));
}

}  // namespace
}  // namespace vaskel
