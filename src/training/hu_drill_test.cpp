/*
 * Tests the drill on two levels. Grading and hard-focus weights are checked against literal
 * numbers, while spots, draws and the table view run on the stored coach data and fail without it.
 * Draws use fixed seeds, and their assertions state properties of the question instead of one
 * exact hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "strategy/preflop/coach_data.h"
#include "training/hu_drill.h"

namespace vaskel {
namespace {

TEST(HuGrade, CorrectWhenPlayedTenPercentOrWithinAHundredthOfABlind) {
  // Action 0 has the highest EV in each row, so the expected loss can be computed from ev[0]. In
  // the first row that is 1.0 − 0.6 = 0.4.
  struct Case {
    std::vector<double> freq, ev;
    int chosen;
    bool correct;
    const char* severity;
  } cases[] = {
      {{0.88, 0.12}, {1.0, 0.6}, 1, true, "correct"},          // played 12%, 0.4 BB worse
      {{0.45, 0.55}, {1.0, 0.9}, 1, true, "parfait"},          // played 55%, not the best
      {{0.30, 0.70}, {1.0, 0.9}, 0, true, "parfait"},          // the best
      {{0.97, 0.03}, {1.0, 0.97}, 1, true, "correct"},         // 0.03 BB worse
      {{0.97, 0.03}, {1.0, 0.8}, 1, false, "imprecision"},
      {{0.97, 0.03}, {1.0, 0.4}, 1, false, "erreur"},
      {{0.97, 0.03}, {1.0, -0.5}, 1, false, "grosse erreur"},
  };
  for (const Case& c : cases) {
    const HuGrade g = gradeHu(c.freq, c.ev, c.chosen);
    EXPECT_EQ(g.correct, c.correct) << c.severity;
    EXPECT_EQ(g.severity, c.severity);
    EXPECT_NEAR(g.evLoss, std::max(0.0, c.ev[0] - c.ev[c.chosen]), 1e-12);
  }
  // Choosing the losing action shows that best and bests depend on the EVs alone, not on the
  // choice.
  const HuGrade tie = gradeHu({0.5, 0.5, 0}, {0.2, 0.2, -1}, 2);
  EXPECT_EQ(tie.best, 0);
  EXPECT_EQ(tie.bests, (std::vector<int>{0, 1}));
}

TEST(HuDrill, HardFocusWeightsByTheEvGap) {
  // One gap inside each band, plus the 99 that the draw uses when a node has a single action.
  const double gaps[] = {0.05, 0.2, 0.5, 2.0, 99};
  const double weights[] = {8, 4, 1.5, 0.4, 0.4};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(hardMultiplier(gaps[k]), weights[k]);
  EXPECT_DOUBLE_EQ(hardMultiplier(0.05) / hardMultiplier(2.0), 20);
}

TEST(HuDrill, SpotsFollowTheReachOfTheStoredTree) {
  ASSERT_TRUE(hasCoachData());
  const auto& spots = huSpots(20, 0);
  ASSERT_FALSE(spots.empty());
  // The walk stores a node before its children, so the first spot is the root, where the small
  // blind still holds its full range.
  EXPECT_EQ(spots[0].family, "sbOpen");
  EXPECT_TRUE(spots[0].history.empty());
  EXPECT_NEAR(spots[0].heroPct, 1, 1e-6);
  for (const HuSpot& s : spots) {
    EXPECT_EQ(s.family, huFamilyOf(s.history.size()));
    EXPECT_GE(s.heroPct, 0.003);
    EXPECT_GE(s.villainPct, 0.003);
  }
  // The BB's first decision after an SB raise: its reach is still whole, the
  // SB's share is that of its raising range.
  auto sol = coachSolution(2, 20, 0);
  const DecisionNode& root = sol->tree.nodes[sol->tree.root.index];
  for (size_t a = 0; a < root.actions.size(); ++a) {
    if (root.children[a].terminal) continue;
    const HuSpot* child = nullptr;
    for (const HuSpot& s : spots)
      if (s.node == root.children[a].index) child = &s;
    // A child can be absent from the spots when one seat's share is under the minimum.
    if (!child) continue;
    const CoachFigures fig = coachNodeFigures(*sol, root, 0);
    double share = 0;
    for (int c = 0; c < kClassCount; ++c) share += fig.range[a][c] * handClass(c).comboCount();
    // At this child the big blind is the actor, so the small blind's share appears as villainPct.
    // The tolerance leaves room for reach being stored as float.
    EXPECT_NEAR(child->villainPct, share / kComboCount, 1e-4);
    EXPECT_NEAR(child->heroPct, 1, 1e-6);
    EXPECT_EQ(child->family, "bbDefend");
  }
}

// Repeats the draw because each one picks its own ante, spot and class. The class check confirms
// that the two cards belong to the class being graded.
TEST(HuDrill, DrawsFromTheChosenFamiliesAndTheReachingRange) {
  Rng rng(5);
  HuOptions o;
  o.families = {"sbVsReraise"};
  o.stack = "25";
  o.ante = "both";
  for (int k = 0; k < 20; ++k) {
    auto q = drawHuQuestion(rng, o);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->spot.family, "sbVsReraise");
    EXPECT_EQ(q->spot.depth, 25);
    EXPECT_GE(q->spot.reach[q->cls], 0.01);
    EXPECT_EQ(classOf(q->cards[0], q->cards[1]), q->cls);
    EXPECT_EQ(q->freq.size(), q->actions.size());
  }
  // No depth matches, so the draw returns empty before its first try.
  o.stack = "13";  // not a solved depth
  EXPECT_FALSE(drawHuQuestion(rng, o));
}

// This family has exactly one action before it, so the big blind must be the seat to act. The ante
// of 1 shows up in the pot and the note, but not in the stacks.
TEST(HuDrill, TableViewOfAnOpenedPot) {
  Rng rng(9);
  HuOptions o;
  o.families = {"bbDefend"};
  o.stack = "20";
  o.ante = "bb";
  auto q = drawHuQuestion(rng, o);
  ASSERT_TRUE(q);
  const HuView v = huView(*q);
  ASSERT_EQ(v.seats.size(), 2u);
  EXPECT_TRUE(v.seats[1].actor);
  EXPECT_DOUBLE_EQ(v.seats[0].stack, 20 - v.seats[0].bet);
  EXPECT_DOUBLE_EQ(v.pot, v.seats[0].bet + v.seats[1].bet + 1);
  EXPECT_DOUBLE_EQ(v.toCall, std::max(0.0, v.seats[0].bet - v.seats[1].bet));
  EXPECT_FALSE(v.seats[1].note.empty());
  EXPECT_EQ(v.buttons.size(), q->actions.size());
}

}  // namespace
}  // namespace vaskel
