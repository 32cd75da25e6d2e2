#include "bots/reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bots/stored_reference.h"
#include "core/equity.h"
#include "engine/testing.h"
#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

bool hasDetail(const PreflopRef& r, const std::string& englishPart) {
  for (const Text& d : r.details)
    if (d.en.find(englishPart) != std::string::npos) return true;
  return false;
}

// Six chairs, button 5: SB 0, BB 1, UTG 2, HJ 3, CO 4, BTN 5.
HandState foldedTo(int chair, Chips stack, const char* hole) {
  HandState h = start(table({stack, stack, stack, stack, stack, stack}, 5, 50, 100));
  rig(h, {{chair, hole}}, "2c 7d 9h Tc Js");
  while (h.toAct != chair) act(h, ActionType::Fold);
  return h;
}

// These cases exercise the heuristic reference: no stored solution answers.
class Reference : public ::testing::Test {
 protected:
  void SetUp() override { setStoredReferenceHook(nullptr); }
  void TearDown() override { setStoredReferenceHook(storedReference); }
};

TEST_F(Reference, ButtonPushFoldAtTenBigBlinds) {
  HandState h = foldedTo(5, 1000, "Ah 5d");
  PreflopRef r = preflopReference(h, 5, nullptr);
  EXPECT_EQ(r.kind, "pushfold");
  EXPECT_TRUE(r.exact);
  EXPECT_TRUE(r.evaluated);
  EXPECT_EQ(r.source, "pushfold");
  Range chart = pushChart(10, 0, 6, 0);
  EXPECT_EQ(r.allin, chart[classByName("A5o")]);
  EXPECT_NEAR(r.fold, 1 - r.allin, 1e-12);
  ASSERT_TRUE(r.ev && r.ev->allin);
  EXPECT_GT(*r.ev->allin, 0);  // every ace shoves at 10 BB on the button
  EXPECT_EQ(r.label.en, "Push/fold from the button, 10 BB effective");
}

TEST_F(Reference, ChartGridAndCoverage) {
  // 11.5 BB reads the 11 BB record (ties go to the lower stack) and stays covered.
  HandState h = foldedTo(5, 1150, "Kd 9c");
  PreflopRef r = preflopReference(h, 5, nullptr);
  ASSERT_TRUE(r.ranges.allin);
  EXPECT_EQ(*r.ranges.allin, pushChart(11, 0, 6, 0));
  EXPECT_TRUE(r.evaluated);

  // 13 BB in the cutoff: an open, with the chart's shoves added, not judged.
  HandState c = foldedTo(4, 1300, "Qd Tc");
  PreflopRef o = preflopReference(c, 4, nullptr);
  EXPECT_EQ(o.kind, "open");
  ASSERT_TRUE(o.ranges.allin);
  EXPECT_FALSE(o.evaluated);
  EXPECT_FALSE(o.exact);
  EXPECT_EQ(o.source, "heuristique");
  EXPECT_TRUE(hasDetail(o, "Spot outside the solver tree (situation not covered)"));
  EXPECT_GE(o.widthPlay, o.widthRaise);
  EXPECT_NEAR(o.fold + o.raise + o.allin, 1, 1e-9);
}

// The coverage test reads the chart's own slack: five players posting a
// classic ante of 13 with a big blind of 100 leave 0.65 BB dead, 0.15 BB from
// the 0.5 grid column, which the chart stands for.
TEST_F(Reference, CoverageAtTheEdgeOfTheAnteColumn) {
  HandState h = start(table({1000, 1000, 1000, 1000, 1000}, 4, 50, 100, 13, AnteType::Classic));
  rig(h, {{4, "Kd 9c"}}, "2c 7d 9h Tc Js");
  while (h.toAct != 4) act(h, ActionType::Fold);
  ASSERT_TRUE(chartCovers(10, 0.65));
  PreflopRef r = preflopReference(h, 4, nullptr);
  EXPECT_EQ(r.kind, "pushfold");
  EXPECT_TRUE(r.evaluated);
  EXPECT_FALSE(hasDetail(r, "Outside coverage"));
}

// Facing limps, the passive family is an over-limp, which the table calls a
// call; only the big blind checks.
TEST_F(Reference, PassiveNameFacingLimps) {
  HandState h = start(table({5000, 5000, 5000, 5000, 5000, 5000}, 5, 50, 100));
  act(h, ActionType::Call);  // UTG limps
  PreflopRef hj = preflopReference(h, h.toAct, nullptr);
  EXPECT_EQ(hj.kind, "limped");
  EXPECT_EQ(hj.passiveName, "call");
  while (h.toAct != h.bbSeat) act(h, ActionType::Fold);
  PreflopRef bb = preflopReference(h, h.toAct, nullptr);
  EXPECT_EQ(bb.kind, "limped");
  EXPECT_EQ(bb.passiveName, "check");
}

// Three chairs, button 2 shoves, the small blind folds, the big blind decides.
HandState facingShove(Chips stack, const char* bbHole) {
  HandState h = start(table({stack, stack, stack}, 2, 50, 100));
  rig(h, {{1, bbHole}}, "2c 7d 9h Tc Js");
  act(h, ActionType::Raise, static_cast<double>(stack));
  act(h, ActionType::Fold);
  return h;
}

TEST_F(Reference, CallingASingleShove) {
  for (auto [hole, calls] : {std::pair{"As Ah", true}, {"7c 2d", false}}) {
    HandState h = facingShove(1500, hole);
    PreflopRef r = preflopReference(h, 1, nullptr);
    EXPECT_EQ(r.kind, "callShove");
    EXPECT_TRUE(r.exact);
    EXPECT_TRUE(r.evaluated);
    ASSERT_TRUE(r.ev && r.ev->passive && r.eq && r.need);
    EXPECT_EQ(r.passive == 1, *r.ev->passive > 0) << hole;
    EXPECT_EQ(r.passive == 1, calls) << hole;
    // Pot after the call: 15 + 15 + the folded small blind.
    EXPECT_NEAR(*r.need, 1400.0 / 3050, 1e-12);
  }
  // Deeper than 25 BB: a top-8% range, not exact.
  PreflopRef deep = preflopReference(facingShove(3000, "As Kd"), 1, nullptr);
  EXPECT_FALSE(deep.exact);
  EXPECT_NEAR(*deep.villainRangePct, rangeWidth(topOfOrder(equityOrder(), 0.08)), 1e-9);
  EXPECT_TRUE(hasDetail(deep, "not a computed solution"));
}

TEST_F(Reference, ShoveWithPlayersBehindIsNotJudged) {
  // Four chairs, button 3: chair 2 shoves 15 BB, the button decides with both blinds behind.
  HandState h = start(table({1500, 1500, 1500, 1500}, 3, 50, 100));
  rig(h, {{3, "As Ah"}}, "2c 7d 9h Tc Js");
  act(h, ActionType::Raise, 1500);
  PreflopRef r = preflopReference(h, 3, nullptr);
  EXPECT_EQ(r.kind, "callShove");
  EXPECT_TRUE(r.exact);
  EXPECT_FALSE(r.evaluated);
  EXPECT_TRUE(hasDetail(r, "multiway spot, not judged"));
  EXPECT_EQ(playersBehind(h, 3), 2);
}

TEST_F(Reference, PersonaBendsTheShoveRange) {
  DecisionContext ctx;
  ctx.persona.vpip = 1.2;
  ctx.persona.leaks = {"shortStackPassive"};
  ctx.tilt = 0.5;
  HandState h = foldedTo(5, 1000, "9h 8h");
  PreflopRef r = preflopReference(h, 5, &ctx);
  double want = rangeWidth(pushChart(10, 0, 6, 0)) * std::sqrt(1.2) * (1 + 0.3 * 0.5) * 0.6;
  ASSERT_TRUE(r.ranges.allin);
  EXPECT_EQ(*r.ranges.allin, topOfOrder(equityOrder(), want));
  EXPECT_FALSE(r.ev.has_value());  // no EV for a bot
}

TEST_F(Reference, Formulas) {
  EXPECT_EQ(openWidth(0, 40, 1, 2), 0.8);
  EXPECT_NEAR(openWidth(0, 40, 0, 6), 0.48 * 0.86, 1e-12);
  EXPECT_NEAR(openWidth(4, 80, 1, 9), 0.16 * 0.88, 1e-12);
  EXPECT_NEAR(openWidth(-1, 80, 1, 9), 0.48 * 0.96, 1e-12);
  EXPECT_EQ(openSize(-1, 20, 6), 2.5);
  EXPECT_EQ(openSize(-1, 21, 6), 3);
  EXPECT_EQ(openSize(3, 30, 6), 2.2);
  EXPECT_EQ(openSize(3, 30, 2), 2);
  EXPECT_EQ(threeBetWidth(-2, -1), 0.15);
  EXPECT_EQ(threeBetWidth(-1, 0), 0.11);
  EXPECT_NEAR(threeBetWidth(2, 3), 0.2 * openWidth(3, 40, 1, 9), 1e-12);
  // Against a 2.5x open from the button without ante.
  double w = 0.56 * std::pow(0.48 / 0.48, 0.32) * 0.86;
  EXPECT_NEAR(bbDefendWidth(0, 2.5, 0, 6), w * std::pow(openWidth(0, 40, 0, 6) / 0.48, 0.32), 1e-12);
}

TEST_F(Reference, EveryFacedSituationSumsToOne) {
  // A handful of live spots of every kind; frequencies are shares that sum to 1.
  Rng rng(4);
  std::set<std::string> seen;
  for (int hand = 0; hand < 400; ++hand) {
    int n = 2 + rng.integer(8);
    std::vector<Chips> stacks;
    for (int i = 0; i < n; ++i) stacks.push_back(200 + rng.integer(8000));
    HandState h = start(table(stacks, rng.integer(n), 50, 100, 100, AnteType::BigBlind), hand + 1);
    while (!h.done && h.street == Street::Preflop && h.toAct >= 0) {
      PreflopRef r = preflopReference(h, h.toAct, nullptr);
      seen.insert(r.kind);
      ASSERT_NEAR(r.fold + r.passive + r.raise + r.allin, 1, 1e-6) << r.kind;
      ASSERT_GE(r.fold, -1e-9);
      auto L = legalActions(h);
      double x = rng.next();
      Action a{ActionType::Fold, std::nullopt};
      if (x >= 0.4 && (x < 0.7 || !L->canRaise)) a = {L->canCheck ? ActionType::Check : ActionType::Call, std::nullopt};
      else if (x >= 0.7) a = {L->isBet ? ActionType::Bet : ActionType::Raise, static_cast<double>(rng.chance(0.3) ? L->maxTo : L->minTo)};
      ASSERT_TRUE(applyAction(h, a).ok());
    }
  }
  EXPECT_GE(seen.size(), 7u);
}

}  // namespace
}  // namespace vaskel
