/*
 * Checks the lesson demonstrations through their named figures. A helper runs one lesson and turns
 * its figures into a map; the tests then recompute the same quantities from the equity matrix, the
 * push/fold solver and charts, the stored coach solutions or the ICM valuation, and compare. Where
 * a lesson splits a value into parts, the parts are also added up again. The last test replaces
 * the coach data, which is shared by the whole process, and restores it at the end.
 */
#include "training/learn_demos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/equity.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"
#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {
namespace {

// Returns a copy on which the tests use operator[], so a name the lesson does not supply reads as
// 0 instead of stopping the test.
std::map<std::string, double> figuresOf(const std::string& id) {
  auto demo = lessonDemo(id);
  EXPECT_TRUE(demo) << id;
  // EXPECT_TRUE records the failure but lets the function run on, so an empty optional has to be
  // caught before it is dereferenced.
  if (!demo) return {};
  EXPECT_FALSE(demo->error) << id << ": " << (demo->error ? demo->error->en : "");
  EXPECT_FALSE(demo->missingSolver) << id;
  std::map<std::string, double> out;
  // emplace refuses a name that is already present, so a figure listed twice fails here and the
  // first value is kept.
  for (const auto& [name, value] : demo->figures) EXPECT_TRUE(out.emplace(name, value).second) << id << " " << name;
  return out;
}

int cls(const char* name) { return classByName(name); }

TEST(LessonDemos, EveryLessonComputesBlocksInBothLanguages) {
  ASSERT_EQ(demoLessonIds().size(), 15u);
  for (const std::string& id : demoLessonIds()) {
    auto demo = lessonDemo(id);
    ASSERT_TRUE(demo) << id;
    EXPECT_FALSE(demo->error) << id << ": " << (demo->error ? demo->error->en : "");
    EXPECT_FALSE(demo->blocks.empty()) << id;
    EXPECT_FALSE(demo->figures.empty()) << id;
    for (const ExplainBlock& b : demo->blocks) {
      EXPECT_FALSE(b.title.fr.empty() || b.title.en.empty()) << id;
      EXPECT_FALSE(b.lines.empty()) << id << " " << b.title.en;
      for (const Text& l : b.lines) {
        EXPECT_FALSE(l.fr.empty() || l.en.empty()) << id;
        // Catches a NaN that was formatted into the sentence. It is a plain substring search, so
        // an English word containing these letters would fail too.
        EXPECT_EQ(l.en.find("nan"), std::string::npos) << id << ": " << l.en;
      }
    }
    // Also rejects infinities, which the text search above does not look for.
    for (const auto& [name, value] : demo->figures) EXPECT_TRUE(std::isfinite(value)) << id << " " << name;
  }
  EXPECT_FALSE(lessonDemo("6-1"));
}

TEST(LessonDemos, PotOddsAndBenchmarksAreTheBetOverTheFinalPot) {
  // 25% of a final pot of 20 is a bet of 5 into a pot of 10: 5 / (10 + 2 × 5).
  auto f = figuresOf("1-1");
  EXPECT_DOUBLE_EQ(f["needed"], 0.25);
  EXPECT_DOUBLE_EQ(f["finalPot"], 20);
  // For a bet of r times the pot the share is r / (1 + 2r): 0.25 / 1.5 = 1/6, 0.5 / 2 = 1/4, 1 /
  // 3, and 2 / 5 = 0.4.
  const std::pair<const char*, double> cases[] = {{"bench_quarter", 1.0 / 6}, {"bench_half", 0.25},
                                                  {"bench_potSize", 1.0 / 3}, {"bench_twice", 0.4}};
  for (const auto& [name, value] : cases) EXPECT_NEAR(f[name], value, 1e-12) << name;
}

TEST(LessonDemos, HeadsUpEquitiesAndWidthsComeFromTheMatrixAndTheEquilibrium) {
  auto f = figuresOf("1-2");
  EXPECT_FLOAT_EQ(f["akoQq"], matrixEquity(cls("AKo"), cls("QQ")));
  EXPECT_NEAR(f["akoQq"], 0.43, 0.01);  // the classic coin flip slightly against the overcards
  EXPECT_FLOAT_EQ(f["kjo76s"], matrixEquity(cls("KJo"), cls("76s")));
  // The chart's width is the equilibrium's, snapped to whole frequencies.
  for (double S : {15.0, 8.0}) {
    const std::string tag = std::to_string(static_cast<int>(S));
    const Range solved = cachedPushFold(S, 0, 2, 0)->push;
    EXPECT_NEAR(f["width" + tag], rangeWidth(solved), 0.02) << S;
    EXPECT_NEAR(f["k9o" + tag], equityVsRange(cls("K9o"), solved), 0.01) << S;
  }
  EXPECT_GT(f["width8"], f["width15"]);
  // Calling Q8o at 10 BB: 9 BB to win a pot of 20.
  EXPECT_DOUBLE_EQ(f["q8oNeeded"], 0.45);
  // The same call priced on the shipped chart's range: 11 BB in the pot, 9 to call.
  const CallEv ce = callEv(cls("Q8o"), pushChart(10, 0, 2, 0), 11, 9);
  EXPECT_NEAR(f["q8oEv"], ce.ev, 1e-3);

  auto g = figuresOf("1-3");
  // Shares stop at 1, so 2 lets the first comparison pass. The stacks must stay in ascending order
  // for the check to mean anything.
  double prev = 2;
  for (int S : {4, 6, 8, 10, 12, 15}) {
    const double w = g["width" + std::to_string(S)];
    EXPECT_NEAR(w, rangeWidth(pushChart(S, 99, 2, 0)), 1e-3) << S;  // the chart stores the equilibrium in 255ths
    EXPECT_LE(w, prev) << S;  // a shorter stack shoves at least as wide
    prev = w;
  }
  const PushFoldSpot spot = pushFoldSpot(8, 0, 2, 0);
  EXPECT_NEAR(g["k4oEv"], pushEvVsBestResponse(cls("K4o"), spot, pushChart(8, 0, 2, 0)), 1e-3);
  // The small blind of 0.5 plus the big blind of 1, with no ante.
  EXPECT_DOUBLE_EQ(g["k4oDead"], 1.5);
  // The fold and call branches shown in the lesson have to add up to its total.
  EXPECT_NEAR(g["k4oFoldChance"] * g["k4oDead"] + g["k4oCallChance"] * g["k4oCallBranch"], g["k4oEv"], 1e-9);
}

TEST(LessonDemos, SolverLessonsReadThePriceAndSplitOfTheStoredNode) {
  auto f = figuresOf("1-4");
  // The BB has already posted 1. Against a raise to 2.5 it has 1.5 to call into 3.5, so it needs
  // 1.5 / 5 = 30%, which is (2.5 − 1) / (2 × 2.5).
  EXPECT_DOUBLE_EQ(f["toCall"], f["raiseTo"] - 1);
  EXPECT_DOUBLE_EQ(f["pot"], f["raiseTo"] + 1);
  EXPECT_NEAR(f["needed"], (f["raiseTo"] - 1) / (2 * f["raiseTo"]), 1e-12);
  // The BB's whole range reaches the node: its split is the class frequencies weighted by combos.
  auto sol = coachSolution(2, 25, 0);
  const DecisionNode* node = sol->node("F0r|1");
  ASSERT_TRUE(node);
  const CoachFigures cf = coachNodeFigures(*sol, *node, 0);
  for (size_t a = 0; a < node->actions.size(); ++a) {
    double share = 0;
    // Dividing by all combos is enough because the BB has not acted before this node; no reach
    // weight is involved.
    for (int c = 0; c < kClassCount; ++c) share += cf.range[a][c] * handClass(c).comboCount() / kComboCount;
    EXPECT_NEAR(f[std::string("bb25_") + actionName(node->actions[a])], share, 1e-9);
  }

  // Facing the 3-bet, the SB arrives with its raising range only.
  auto g = figuresOf("2-3");
  for (int S : {25, 50, 100}) {
    const std::string tag = "sb" + std::to_string(S);
    auto s = coachSolution(2, S, 0);
    const CoachFigures root = coachNodeFigures(*s, *s->node("F0"), 0);
    double raise = 0;
    for (size_t a = 0; a < s->node("F0")->actions.size(); ++a)
      if (s->node("F0")->actions[a] == Action::Raise)
        for (int c = 0; c < kClassCount; ++c) raise += root.range[a][c] * handClass(c).comboCount() / kComboCount;
    EXPECT_NEAR(g[tag + "_reach"], raise, 1e-6) << S;
    // Heads-up without an ante, the two bets are the whole pot: an open to 2.5 and a 3-bet to 8
    // leave 5.5 to call into 10.5.
    EXPECT_DOUBLE_EQ(g[tag + "_toCall"], g[tag + "_threeBet"] - g[tag + "_open"]) << S;
    EXPECT_DOUBLE_EQ(g[tag + "_pot"], g[tag + "_threeBet"] + g[tag + "_open"]) << S;
  }

  // Every split is a distribution, and nine-handed openings tighten toward the first seats.
  for (const char* id : {"2-1", "2-2", "3-1", "3-2", "4-1", "4-2", "4-3"}) {
    auto demo = lessonDemo(id);
    ASSERT_TRUE(demo && !demo->error && !demo->missingSolver) << id;
  }
  auto h = figuresOf("4-1");
  EXPECT_LT(h["openUTG_40"], h["openBTN_40"]);
  EXPECT_LT(h["openUTG_40"], h["openCO_40"]);
  auto k = figuresOf("4-3");
  EXPECT_DOUBLE_EQ(k["vsUTG_pot"], k["vsUTG_toCall"] + 2 + 1.5);  // open to toCall + 1, blinds, 1 BB ante
}

TEST(LessonDemos, FullTableShovesWidenTowardTheButtonAndWithTheAnte) {
  auto f = figuresOf("3-3");
  EXPECT_LT(f["pushUTG_noAnte"], f["pushLJ_noAnte"]);
  EXPECT_LT(f["pushLJ_noAnte"], f["pushBTN_noAnte"]);
  // The ante adds dead money, so the range may not shrink; equality is accepted.
  EXPECT_GE(f["pushUTG_ante"], f["pushUTG_noAnte"]);
  // Positions count the seats before the button: 0 is the button, 6 the first of nine seats, −1
  // the small blind.
  const std::pair<const char*, int> seats[] = {{"UTG", 6}, {"LJ", 3}, {"CO", 1}, {"BTN", 0}, {"SB", -1}};
  for (const auto& [name, position] : seats) {
    EXPECT_NEAR(f[std::string("push") + name + "_noAnte"], rangeWidth(pushChart(10, position, 9, 0)), 1e-3) << name;
    EXPECT_NEAR(f[std::string("push") + name + "_ante"], rangeWidth(pushChart(10, position, 9, 1)), 1e-3) << name;
  }
  const PushFoldSpot spot = pushFoldSpot(10, 0, 9, 1);
  EXPECT_NEAR(f["a7oEv"], pushEvVsBestResponse(cls("A7o"), spot, pushChart(10, 0, 9, 1)), 1e-3);
  // Blinds of 1.5 plus an ante of 1 for the whole table.
  EXPECT_DOUBLE_EQ(f["a7oDead"], 2.5);
}

TEST(LessonDemos, IcmLessonsAgreeWithTheValuation) {
  auto f = figuresOf("5-1");
  // The prizes total 100 and the chips 24000, so by chip share A would get 12.5 and C 62.5. C's
  // figure exceeds the first prize of 50, which no ICM value can.
  const std::vector<double> stacks = {3000, 6000, 15000}, pay = {50, 30, 20};
  const std::vector<double> icm = icmEquity(stacks, pay);
  EXPECT_NEAR(f["icmA"], icm[0], 1e-9);
  EXPECT_NEAR(f["icmC"], icm[2], 1e-9);
  // The place probabilities are the breakdown of the same value.
  for (const char* who : {"A", "C"}) {
    const std::string w = who;
    EXPECT_NEAR(50 * f["p1" + w] + 30 * f["p2" + w] + 20 * f["p3" + w], f["icm" + w], 1e-9) << who;
  }
  EXPECT_GT(f["icmA"], f["chipA"]);  // the short stack is worth more than its chips
  EXPECT_LT(f["icmC"], f["chipC"]);

  auto g = figuresOf("5-2");
  EXPECT_NEAR(g["chipNeededA"], 5000.0 / 11000, 1e-12);
  EXPECT_NEAR(g["chipNeededB"], 9000.0 / 19000, 1e-12);
  // A starts with 5000, the shover with 18000, and 1000 in blinds lies in the pot. Folding gives
  // the shover 19000; a won call gives A 5000 + 5000 + 1000; a lost one leaves A with 0. The three
  // cases all total 33000 chips.
  const double foldA = icmEquity({5000, 9000, 19000}, pay)[0], winA = icmEquity({11000, 9000, 13000}, pay)[0],
               loseA = icmEquity({0, 9000, 24000}, pay)[0];
  EXPECT_NEAR(g["icmNeededA"], (foldA - loseA) / (winA - loseA), 1e-12);
  EXPECT_GT(g["premiumA"], 0);
  EXPECT_GT(g["premiumB"], 0);
}

TEST(LessonDemos, WithoutTheSolverDataSolverLessonsSaySoAndTheOthersStillCompute) {
  setCoachData({});
  const std::set<std::string> solver = {"1-4", "2-1", "2-2", "2-3", "3-1", "3-2", "4-1", "4-2", "4-3"};
  for (const std::string& id : demoLessonIds()) {
    auto demo = lessonDemo(id);
    ASSERT_TRUE(demo);
    // Checked both ways: the nine listed lessons must raise the flag, and the other six must
    // compute without it.
    EXPECT_EQ(demo->missingSolver, solver.count(id) == 1) << id;
    EXPECT_FALSE(demo->error) << id;
    if (demo->missingSolver) {
      EXPECT_TRUE(demo->blocks.empty() && demo->figures.empty()) << id;
    }
  }
  // The replaced data would otherwise stay in place for tests that run later in the same process.
  resetCoachData();
}

}  // namespace
}  // namespace vaskel
