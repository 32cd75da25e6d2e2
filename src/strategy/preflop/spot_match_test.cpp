#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing.h"
#include "strategy/preflop/live_hand_of.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

// A table of equal stacks (in BB, 100 chips a BB), chair 0 on the button;
// the scripted actions are played in order, then the chair to act is judged.
struct Script {
  ActionType type;
  double toBB = 0;  // bet and raise totals
};

HandState play(std::vector<double> stacksBB, double anteBB, const std::vector<Script>& actions) {
  std::vector<Chips> stacks;
  for (double s : stacksBB) stacks.push_back(static_cast<Chips>(std::llround(s * 100)));
  const Chips ante = static_cast<Chips>(std::llround(anteBB * 100));
  HandState h = start(table(stacks, 0, 50, 100, ante, ante > 0 ? AnteType::BigBlind : AnteType::None));
  for (const Script& a : actions)
    act(h, a.type, a.type == ActionType::Raise || a.type == ActionType::Bet ? std::optional<double>(a.toBB * 100)
                                                                          : std::nullopt);
  return h;
}

SpotAdviceResult adviceFor(const HandState& h) {
  const SeatState& me = h.seat(h.toAct);
  return spotAdvice(liveHandOf(h), h.toAct, classOf(me.hole[0], me.hole[1]));
}

std::string reasonOf(const SpotAdviceResult& r) { return r.offTree ? r.offTree->en : ""; }
std::string coverageOf(const SpotAdviceResult& r) {
  if (!r.advice) return "";
  auto issue = coverageIssue(coverageOf(*r.advice));
  return issue ? issue->en : "";
}

TEST(SpotMatch, GridsSnapToTheNearestPoint) {
  // Six players read the six library, seven the coach data (ante snapped to 0 or 1).
  struct Case {
    double live, ante;
    std::string six, coach;
  };
  for (const Case& c : {Case{11, 0, "6_10_0", "7_10_0"}, Case{35, 0, "6_30_0", "7_30_0"},
                        Case{45, 0, "6_40_0", "7_40_0"}, Case{13.5, 0, "6_12_0", "7_12_0"},
                        Case{20, 0.5, "m-6_20_1", "7_20_0"}}) {
    SCOPED_TRACE(c.live);
    auto six = adviceFor(play(std::vector<double>(6, c.live), c.ante, {}));
    auto coach = adviceFor(play(std::vector<double>(7, c.live), c.ante, {}));
    ASSERT_TRUE(six.advice && coach.advice);
    EXPECT_EQ(solutionName(*six.advice), c.six);
    EXPECT_EQ(solutionName(*coach.advice), c.coach);
  }
  EXPECT_EQ(nearestSolutionDepth(9.4), 9);
  EXPECT_EQ(nearestSolutionDepth(250), 100);
  EXPECT_EQ(logDistance(22, 20), std::log(1.1));
}

TEST(SpotMatch, SeatOrderAndRoles) {
  HandState h = play({30, 30, 30, 30, 30, 30}, 0, {});  // button 0: SB 1, BB 2, first to act 3
  EXPECT_EQ(solverSeatOrder(liveHandOf(h)), (std::vector<int>{3, 4, 5, 0, 1, 2}));
  EXPECT_EQ(seatRole(6, 0), "LJ");
  EXPECT_EQ(seatRole(6, 3), "BTN");
  EXPECT_EQ(seatRole(9, 0), "UTG");
  EXPECT_EQ(seatRole(10, 0), "UTG");
  EXPECT_EQ(seatRole(2, 0), "SB");
  EXPECT_EQ(seatRole(2, 1), "BB");
  HandState hu = play({30, 30}, 0, {});
  EXPECT_EQ(solverSeatOrder(liveHandOf(hu)), (std::vector<int>{0, 1}));  // the button is the small blind
}

// Live spots and what the matcher makes of them. Six chairs, button 0: the
// first to act is chair 3, the small blind chair 1, the big blind chair 2.
TEST(SpotMatch, LiveSpots) {
  const ActionType F = ActionType::Fold, C = ActionType::Call, R = ActionType::Raise;
  struct Case {
    const char* what;
    std::vector<double> stacks;
    double ante;
    std::vector<Script> actions;
    std::string solution;  // expected solution name, empty when none
    std::string action;    // a segment the hero node's key must hold (the matched action), or the reason
    std::string coverage;  // English coverage text, or the start of it
  };
  const std::vector<Case> cases = {
      {"first in at 20 BB with an ante: the two-size solution",
       {20, 20, 20, 20, 20, 20}, 1, {}, "m-6_20_1", "", ""},
      {"an open to 2.5 BB where the tree only opens to 2",
       {20, 20, 20, 20, 20, 20}, 0, {{R, 2.5}, {F}, {F}, {F}}, "6_20_0", "0r.",
       "raise size 25% away from the tree's (tolerance 15%)"},
      {"a raise to 13 BB at a 20 BB grid is the all-in",
       {20, 20, 20, 20, 20, 20}, 0, {{R, 13}, {F}, {F}, {F}}, "6_20_0", "0j.",
       "raise size 35% away from the tree's (tolerance 15%)"},
      {"a limp from the button is not in the tree",
       {30, 30, 30, 30, 30, 30}, 0, {{F}, {F}, {F}, {C}}, "", "action call outside the tree", ""},
      {"the small blind completing to 1 BB is the limp",
       {30, 30, 30, 30, 30, 30}, 0, {{F}, {F}, {F}, {F}, {C}}, "6_30_0", "4l.", ""},
      {"seven players use the coach data",
       {20, 20, 20, 20, 20, 20, 20}, 1, {{F}}, "7_20_1", "", ""},
      {"a cold call in the coach data's tree is multiway",
       {30, 30, 30, 30, 30, 30, 30, 30}, 0, {{R, 2.2}, {C}, {F}, {F}, {F}, {F}}, "", "multiway", ""},
      {"11 BB effective snaps to the 10 BB solution, within 10%",
       {11, 11, 11, 11, 11, 11}, 0, {}, "6_10_0", "", ""},
      {"8 BB effective with seven players: push/fold",
       {8, 8, 8, 8, 8, 8, 8}, 0, {}, "", "pushfold", ""},
      {"17 BB: 15% from the 15 BB solution, shown but not graded",
       {17, 17, 17, 17, 17, 17}, 0, {}, "6_15_0", "",
       "effective stack 17 BB, solution computed for 15 BB (gap 13%, tolerance 10%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandState h = play(c.stacks, c.ante, c.actions);
    SpotAdviceResult r = adviceFor(h);
    if (c.solution.empty()) {
      ASSERT_FALSE(r.advice);
      EXPECT_EQ(reasonOf(r), c.action);
      continue;
    }
    ASSERT_TRUE(r.advice) << reasonOf(r);
    EXPECT_EQ(solutionName(*r.advice), c.solution);
    EXPECT_EQ(coverageOf(r), c.coverage);
    if (!c.action.empty()) {
      EXPECT_NE(r.advice->nodeKey.find(c.action), std::string::npos) << r.advice->nodeKey;
    }
  }
}

TEST(SpotMatch, TheOpenersRangeIsTheVillain) {
  // The cutoff opens, the big blind defends: the opener's raise row is the villain's range.
  HandState h = play({25, 25, 25, 25, 25, 25}, 1, {{ActionType::Fold}, {ActionType::Raise, 2}, {ActionType::Fold},
                                                   {ActionType::Fold}, {ActionType::Fold}});
  SpotAdviceResult r = adviceFor(h);
  ASSERT_TRUE(r.advice) << reasonOf(r);
  EXPECT_EQ(r.advice->villainChair, 4);
  EXPECT_EQ(r.advice->villainAction, "raise");
  ASSERT_TRUE(r.advice->villainRange);
  const double w = rangeWidth(*r.advice->villainRange);
  EXPECT_GT(w, 0.1);
  EXPECT_LT(w, 0.6);
  EXPECT_EQ(r.advice->freq.size(), r.advice->actions.size());
  EXPECT_EQ(r.advice->seatRole, "BB");
}

TEST(SpotMatch, UnevenStacksAreGradedWithinTenPercent) {
  // Solver seats 0..5 are chairs 3, 4, 5, 0, 1, 2; seat 2 (chair 5) is the short stack.
  struct Case {
    double shortBB;
    std::string coverage;
  };
  for (const Case& c : {Case{22, ""}, Case{23.5, "actual stacks too far from the computed solution (gap 18%, "
                                                  "tolerance 10%)"}}) {
    SCOPED_TRACE(c.shortBB);
    HandState h = play({40, 40, 40, 40, 40, c.shortBB}, 1, {});
    SpotAdviceResult r = adviceFor(h);
    ASSERT_TRUE(r.advice) << reasonOf(r);
    EXPECT_EQ(solutionName(*r.advice), "u-6_40_1_40-40-20-40-40-40");
    EXPECT_TRUE(r.advice->uneven);
    ASSERT_TRUE(r.advice->sizeNote);
    EXPECT_EQ(r.advice->sizeNote->en.rfind("Solution with uneven stacks: LJ 40 · HJ 40 · CO 20 · BTN 40", 0), 0u);
    EXPECT_EQ(coverageOf(r), c.coverage);
  }
}

TEST(SpotMatch, ReasonsForSpotsNoSolutionHolds) {
  // Past preflop.
  HandState h = play({30, 30}, 0, {{ActionType::Call}, {ActionType::Check}});
  EXPECT_EQ(reasonOf(adviceFor(h)), "postflop");
  // Ten players are past both libraries.
  HandState nine = play({30, 30, 30, 30, 30, 30, 30, 30, 30}, 0, {});
  LiveHand ten = liveHandOf(nine);
  ten.table.seats.push_back(ten.table.seats[4]);
  const SeatState& me = nine.seat(nine.toAct);
  EXPECT_EQ(reasonOf(spotAdvice(ten, nine.toAct, classOf(me.hole[0], me.hole[1]))), "format");
  // A four-bet war past the six tree's last raise.
  const ActionType F = ActionType::Fold, R = ActionType::Raise;
  HandState war = play({100, 100, 100, 100, 100, 100}, 1, {{R, 2.5}, {F}, {F}, {F}, {R, 11}, {R, 25}, {R, 45}});
  EXPECT_FALSE(adviceFor(war).advice);
}

}  // namespace
}  // namespace vaskel
