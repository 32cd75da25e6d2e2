#include "strategy/preflop/preflop_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/equity.h"

namespace vaskel {
namespace {

// Heads-up push/fold: the SB folds or shoves S, the BB folds or calls.
SolverTree pushFoldTree(double S, double ante) {
  SolverTree t;
  t.n = 2;
  t.S = S;
  t.ante = ante;
  auto fold = [&](std::vector<double> bet, int winner) {
    SolverTerminal term;
    term.id = static_cast<int>(t.terms.size());
    term.kind = TermKind::Fold;
    term.bet = bet;
    term.pot = bet[0] + bet[1] + ante;
    term.winner = winner;
    t.terms.push_back(term);
    return NodeRef{true, term.id};
  };
  DecisionNode sb;
  sb.id = 0;
  sb.p = 0;
  sb.key = "F0";
  sb.actions = {Action::Fold, Action::Allin};
  sb.sizes = {0, S};
  DecisionNode bb;
  bb.id = 1;
  bb.p = 1;
  bb.key = "F0j|1";
  bb.level = 1;
  bb.actions = {Action::Fold, Action::Call};
  bb.sizes = {0, S};
  sb.children = {fold({0.5, 1}, 1), NodeRef{false, 1}};
  SolverTerminal sd;
  sd.id = 2;
  sd.kind = TermKind::Showdown;
  sd.bet = {S, S};
  sd.pot = 2 * S + ante;
  sd.a = 1;
  sd.b = 0;
  sd.ip = 0;
  bb.children = {fold({S, 1}, 0), NodeRef{true, 2}};
  t.terms.push_back(sd);
  t.nodes = {sb, bb};
  t.root = NodeRef{false, 0};
  return t;
}

// The push/fold game valued directly from its definition: every class of one
// seat against the other's range, matchups weighted by disjoint combo pairs,
// folds by the share of combos the other seat holds.
struct PushFoldValues {
  double sb = 0, bb = 0, sbBest = 0, bbBest = 0;
};

PushFoldValues valuePushFold(double S, double ante, const std::vector<double>& push, const std::vector<double>& call) {
  auto w = [](int c) { return handClass(c).comboCount() / 1326.0; };
  double bbFolds = 0, sbPushes = 0;
  for (int c = 0; c < kClassCount; ++c) {
    bbFolds += w(c) * (1 - call[c]);
    sbPushes += w(c) * push[c];
  }
  PushFoldValues v;
  for (int f = 0; f < kClassCount; ++f) {
    double shove = (1 + ante) * bbFolds;
    for (int g = 0; g < kClassCount; ++g)
      shove += pairCount(f, g) / (handClass(f).comboCount() * 1225.0) * call[g] *
               (matrixEquity(f, g) * (2 * S + ante) - S);
    v.sb += w(f) * (push[f] * shove + (1 - push[f]) * -0.5);
    v.sbBest += w(f) * std::max(shove, -0.5);
  }
  const double walk = (0.5 + ante) * (1 - sbPushes);
  for (int g = 0; g < kClassCount; ++g) {
    double callEv = 0;
    for (int f = 0; f < kClassCount; ++f)
      callEv += pairCount(f, g) / (handClass(g).comboCount() * 1225.0) * push[f] *
                ((1 - matrixEquity(f, g)) * (2 * S + ante) - S);
    const double foldEv = -sbPushes;
    v.bb += w(g) * (walk + call[g] * callEv + (1 - call[g]) * foldEv);
    v.bbBest += w(g) * (walk + std::max(callEv, foldEv));
  }
  return v;
}

double width(const std::vector<double>& r) {
  double x = 0;
  for (int c = 0; c < kClassCount; ++c) x += r[c] * handClass(c).comboCount() / 1326.0;
  return x;
}

TEST(PreflopSolver, HeadsUpPushFoldReachesTheEquilibrium) {
  const double S = 10, ante = 0;
  PreflopSolver solver(pushFoldTree(S, ante));
  solver.run(2000);
  std::vector<double> sbStrat(2 * kClassCount), bbStrat(2 * kClassCount);
  solver.avgStrategy(0, sbStrat.data());
  solver.avgStrategy(1, bbStrat.data());
  std::vector<double> push(sbStrat.begin() + kClassCount, sbStrat.end());
  std::vector<double> call(bbStrat.begin() + kClassCount, bbStrat.end());

  // Neither seat gains by deviating, by the direct valuation above.
  PushFoldValues v = valuePushFold(S, ante, push, call);
  EXPECT_LT(v.sbBest - v.sb, 2e-4);
  EXPECT_LT(v.bbBest - v.bb, 2e-4);
  EXPECT_NEAR(v.sb + v.bb, ante, 1e-9);

  // The solver's own figures agree with it.
  std::vector<double> ev = solver.evaluate();
  EXPECT_NEAR(ev[0], v.sb, 1e-5);
  EXPECT_NEAR(ev[1], v.bb, 1e-5);
  std::vector<double> ex = solver.exploitability();
  EXPECT_NEAR(ex[0], v.sbBest - v.sb, 1e-5);
  EXPECT_NEAR(ex[1], v.bbBest - v.bb, 1e-5);

  // The familiar 10 BB picture: the SB shoves well over half its hands and the
  // BB calls with about a third; aces always, the worst hands never.
  EXPECT_NEAR(width(push), 0.58, 0.04);
  EXPECT_NEAR(width(call), 0.37, 0.04);
  const int aa = classByName("AA"), k2o = classByName("32o");
  EXPECT_GT(push[aa], 0.99);
  EXPECT_GT(call[aa], 0.99);
  EXPECT_LT(call[k2o], 0.01);
  // Folding the small blind costs exactly the blind, whatever the class.
  for (int c = 0; c < kClassCount; ++c) ASSERT_FLOAT_EQ(solver.evs(0)[c], -0.5f);
}

// The shipped heads-up 10 BB ante solution records, after 500 iterations,
// exploitabilities of 0.4822 and 0.3754 mbb and values of 0.4686 and 0.5263 BB.
TEST(PreflopSolver, ReproducesTheHeadsUpTenBigBlindFigures) {
  PreflopSolver solver = std::move(*PreflopSolver::create({2, 10, 1}));
  solver.run(500);
  std::vector<double> ex = solver.exploitability();
  EXPECT_NEAR(ex[0] * 1000, 0.4822, 5e-4);
  EXPECT_NEAR(ex[1] * 1000, 0.3754, 5e-4);
  std::vector<double> ev = solver.evaluate();
  EXPECT_NEAR(ev[0], 0.4686, 5e-5);
  EXPECT_NEAR(ev[1], 0.5263, 5e-5);
}

TEST(PreflopSolver, ConvergesOnTheSolverTree) {
  auto s = PreflopSolver::create({3, 15, 1});
  ASSERT_TRUE(s.ok());
  PreflopSolver& solver = *s;
  solver.run(100);
  const std::vector<double> early = solver.exploitability();
  solver.run(900);
  const std::vector<double> late = solver.exploitability();
  for (int p = 0; p < 3; ++p) {
    EXPECT_LT(late[p], early[p]);
    EXPECT_LT(late[p], 2e-3) << p;  // BB per hand
    EXPECT_GE(late[p], -1e-7);
  }
  // Chip EV: the ante is dead money, so the seats share about one big blind;
  // the gap comes from folded hands counted without card removal.
  std::vector<double> ev = solver.evaluate();
  EXPECT_NEAR(ev[0] + ev[1] + ev[2], 1.0, 0.08);
  // A first-in fold is worth nothing; folding the blinds loses them.
  const DecisionNode& first = *solver.tree().find("F0");
  const DecisionNode& sb = *solver.tree().find("F0r|1");
  const DecisionNode& bb = *solver.tree().find("F0r|2");
  for (int c = 0; c < kClassCount; ++c) {
    EXPECT_NEAR(solver.evs(first.id)[c], 0, 1e-6);
    EXPECT_NEAR(solver.evs(sb.id)[c], -0.5, 1e-6);
    EXPECT_NEAR(solver.evs(bb.id)[c], -1, 1e-6);
  }

  // Same configuration, same iterations: the same strategies to the bit.
  PreflopSolver again = std::move(*PreflopSolver::create({3, 15, 1}));
  again.run(1000);
  std::vector<double> x(first.actions.size() * kClassCount), y(x.size());
  solver.avgStrategy(first.id, x.data());
  again.avgStrategy(first.id, y.data());
  EXPECT_EQ(x, y);
}

TEST(PreflopSolver, PlayabilityAndPosition) {
  EXPECT_DOUBLE_EQ(classPlayability(classByName("AA")), 1);
  EXPECT_DOUBLE_EQ(classPlayability(classByName("JTs")), 1.11);  // suited, connected, ten
  EXPECT_DOUBLE_EQ(classPlayability(classByName("T8o")), 1.02);  // one gap
  EXPECT_DOUBLE_EQ(classPlayability(classByName("K5o")), 0.95);
  EXPECT_DOUBLE_EQ(classPlayability(classByName("A5o")), 1);
  PreflopSolver hu = std::move(*PreflopSolver::create({2, 10, 0}, false));
  EXPECT_TRUE(hu.isIP(0, 1));
  PreflopSolver six = std::move(*PreflopSolver::create({6, 10, 0}, false));
  EXPECT_TRUE(six.isIP(3, 0));
  EXPECT_TRUE(six.isIP(5, 4));
  EXPECT_FALSE(six.isIP(4, 0));
  EXPECT_FALSE(PreflopSolver::create({1, 10, 0}).ok());
}

}  // namespace
}  // namespace vaskel
