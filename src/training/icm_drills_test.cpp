/*
 * Checks the ICM value of calling a shove and the drills built on it, then the push/fold step
 * drill and the JSON commands for a spot and for grading. Many expected values are recomputed here
 * from icmEquity, equityVsRange and cachedPushFold, so they follow whatever those return instead
 * of fixed figures. Random drills run from fixed seeds and are checked for properties that must
 * hold whatever hand is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "api/registry.h"
#include "core/equity.h"
#include "core/text.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"
#include "training/icm_drills.h"
#include "training/pushfold_drill.h"

namespace vaskel {
namespace {

TEST(IcmCallSpot, StacksAfterFoldCallWinAndCallLose) {
  const std::vector<double> stacks = {10, 20, 30, 40};
  const std::vector<double> pay = bubblePayouts();
  const int aa = classByName("AA");
  auto s = icmCallSpot(stacks, pay, 0, 1, aa);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->risk, 10);
  // Folding the big blind hands it to the shover.
  EXPECT_EQ(s->foldStacks, (std::vector<double>{9, 21, 30, 40}));
  EXPECT_EQ(s->winStacks, (std::vector<double>{20, 10, 30, 40}));
  EXPECT_EQ(s->loseStacks, (std::vector<double>{0, 30, 30, 40}));
  EXPECT_TRUE(s->busts);
  EXPECT_DOUBLE_EQ(s->fold, icmEquity(s->foldStacks, pay)[0]);
  EXPECT_DOUBLE_EQ(s->win, icmEquity(s->winStacks, pay)[0]);
  // Busting on the bubble pays the fourth place: nothing.
  EXPECT_DOUBLE_EQ(s->lose, 0);
  // One blind is already posted, so calling costs r − 1 = 9 more for a pot of 2r = 20: 45% in
  // chips.
  EXPECT_DOUBLE_EQ(s->chipNeed, 9.0 / 20);
  EXPECT_NEAR(s->icmNeed, (s->fold - s->lose) / (s->win - s->lose), 1e-12);
  EXPECT_GT(s->riskPremium, 0);
  // Without a range, the Nash shove of the small blind at min(25, r).
  EXPECT_DOUBLE_EQ(s->eq, equityVsRange(aa, cachedPushFold(10, -1, 2, 0)->push));
  EXPECT_NEAR(s->callUSD, s->eq * s->win + (1 - s->eq) * s->lose, 1e-12);
  // A given range replaces it; a deep risk is capped at 25 BB for the default.
  auto given = icmCallSpot(stacks, pay, 0, 1, aa, fullRange());
  EXPECT_DOUBLE_EQ(given->eq, equityVsRange(aa, fullRange()));
  // Here r = min(40, 60) = 40, so the default range comes from the 25 BB table and not from a 40
  // BB one.
  auto deep = icmCallSpot({40, 60, 30}, {50, 30, 20}, 0, 1, aa);
  EXPECT_DOUBLE_EQ(deep->eq, equityVsRange(aa, cachedPushFold(25, -1, 2, 0)->push));
}

// With a single prize the ICM value is the share of chips, so both thresholds must agree. For a
// hero of 10 against 25, folding is worth 9/35, winning 20/35 and losing 0, which gives 9/20 =
// 45%. The hero is shorter than the shover in each case, so a lost call leaves nothing.
TEST(IcmCallSpot, WinnerTakeAllHeadsUpNeedsTheChipEquity) {
  for (double hero : {10.0, 15.0, 20.0}) {
    auto s = icmCallSpot({hero, 25}, {1, 0}, 0, 1, 0);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->icmNeed, (hero - 1) / (2 * hero), 1e-12) << hero;
    EXPECT_NEAR(s->riskPremium, 0, 1e-12);
  }
}

// One fault per line: a single player, the hero as shover, a shover seat beyond the table, an
// empty stack, a negative payout, and class 169, one past the last index (168) of the starting
// hands.
TEST(IcmCallSpot, RefusesBadTables) {
  EXPECT_FALSE(icmCallSpot({10}, {1}, 0, 0, 0));
  EXPECT_FALSE(icmCallSpot({10, 20}, {1}, 0, 0, 0));
  EXPECT_FALSE(icmCallSpot({10, 20}, {1}, 0, 2, 0));
  EXPECT_FALSE(icmCallSpot({10, 0}, {1}, 0, 1, 0));
  EXPECT_FALSE(icmCallSpot({10, 20}, {-1}, 0, 1, 0));
  EXPECT_FALSE(icmCallSpot({10, 20}, {1}, 0, 1, 169));
}

TEST(IcmDrills, PayoutsFollowTheTournamentRule) {
  const auto b = bubblePayouts();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(b[0] + b[1] + b[2], 100, 1e-6);  // the whole pool of a 10 × $10 field
  // The unpaid place is an explicit 0, so the four players of the bubble drill each have a payout
  // entry.
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(finalTablePayouts().size(), 6u);
}

// A comma is read as the decimal point, which is why "1,2,3" is no number. An empty text gives
// nullopt, not 0, so no answer stays distinct from a typed zero.
TEST(IcmDrills, ParsesTypedAnswers) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"12,5 %", 12.5}, {"2,5 : 1", 2.5}, {" 40 ", 40}, {"$12.30", 12.3}, {"3.5bb", 3.5},
               {"", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parseDrillAnswer(c.text), c.value) << c.text;
}

TEST(IcmDrills, GradesStepsWithinTheirTolerance) {
  DrillStep pctStep{"", "%", 45, 1, {}, {}, "", ""};
  // The tolerance includes its edge: 46 is exactly 1 away from 45 and still right.
  EXPECT_TRUE(gradeStepNumber(pctStep, 46).right);
  EXPECT_FALSE(gradeStepNumber(pctStep, 46.2).right);
  DrillStep choice{"", "choice", 1, 0, {"Call", "Fold"}, {}, "", ""};
  EXPECT_TRUE(gradeStepChoice(choice, 1).right);
  EXPECT_FALSE(gradeStepChoice(choice, 0).right);
}

TEST(IcmDrills, CallDrillKeepsCloseSpotsAndItsSteps) {
  Rng rng(42);
  for (int k = 0; k < 30; ++k) {
    const IcmCallDrill d = icmCallDrill(rng);
    ASSERT_EQ(d.stacks.size(), d.kind == "bubble" ? 4u : 6u);
    // At least one of the two stacks is 25 BB or less, so r stays within the 25 BB limit of the
    // default shove range.
    EXPECT_FALSE(d.stacks[0] > 25 && d.stacks[1] > 25);
    const auto& s = d.spot;
    // A kept spot has its equity between the chip and ICM thresholds or within 6 points outside
    // them. With thresholds of 45% and 55%, that is 39% to 61%.
    const double lo = std::min(s.chipNeed, s.icmNeed) - 0.06, hi = std::max(s.chipNeed, s.icmNeed) + 0.06;
    // A table where everyone holds 15 BB is exempt from the band check.
    const bool fallback = std::all_of(d.stacks.begin(), d.stacks.end(), [](double x) { return x == 15; });
    EXPECT_TRUE(fallback || (s.eq >= lo && s.eq <= hi));
    ASSERT_EQ(d.steps.size(), 2u);
    EXPECT_NEAR(d.steps[0].answer, s.chipNeed * 100, 1e-9);
    // Choice 0 is the call and 1 the fold; equal values count as a fold.
    EXPECT_EQ(d.steps[1].answer, s.callUSD > s.fold ? 0 : 1);
  }
}

TEST(IcmDrills, BubbleEarlyStageNeedsOnlyTheChipEquity) {
  Rng rng(7);
  for (int k = 0; k < 10; ++k) {
    const BubbleDrill d = bubbleDrill(rng);
    ASSERT_EQ(d.stages.size(), 3u);
    const double r = std::min(d.heroStack, d.sbStack);
    // The early stage must show no risk premium: its ICM threshold equals the chip one, (r − 1) ÷
    // 2r.
    EXPECT_NEAR(d.stages[0].spot.icmNeed, (r - 1) / (2 * r), 1e-12);
    for (const BubbleStage& b : d.stages) EXPECT_EQ(b.call, b.spot.eq >= b.spot.icmNeed);
    std::vector<bool> right;
    for (const BubbleStage& b : d.stages) right.push_back(b.call);
    EXPECT_TRUE(bubbleRight(d, right));
    // One wrong stage out of three is enough to fail the whole answer.
    right[1] = !right[1];
    EXPECT_FALSE(bubbleRight(d, right));
  }
}

// Each player first gets the last prize, 20, and the remaining 100 − 3 × 20 = 40 is split by
// chips. The 200 stack adds 40 × 200/600 = 13.33 and reaches 33.33, a third of the pool.
TEST(IcmDrills, ChipChopOfTheAverageStackIsAnEqualShare) {
  const std::vector<double> pay = {50, 30, 20};
  const auto chop = chipChop({100, 200, 300}, pay);
  EXPECT_NEAR(chop[1], 100.0 / 3, 1e-9);
  EXPECT_NEAR(chop[0] + chop[1] + chop[2], 100, 1e-9);
  EXPECT_NEAR(chop[0], 20 + 40.0 * 100 / 600, 1e-9);
  Rng rng(3);
  const DealDrill d = dealDrill(rng);
  EXPECT_NEAR(d.steps[0].answer, d.chop[0], 1e-9);
  EXPECT_EQ(d.steps[1].answer, d.chop[0] > d.icm[0] ? 0 : 1);
}

TEST(IcmDrills, RiskPremiumOfARecordedSpot) {
  // Folding is worth 30, winning 60, losing 10: calling needs (30 − 10) ÷ 50 = 40%.
  const RiskPremiumRow call = riskPremiumRow({0.45, 0.45, 30, 60, 10, true});
  EXPECT_NEAR(call.icmNeed, 0.4, 1e-12);
  EXPECT_NEAR(call.premium, -0.05, 1e-12);
  EXPECT_NEAR(call.callUSD, 0.45 * 60 + 0.55 * 10, 1e-12);
  EXPECT_TRUE(call.bestCall && call.right);
  EXPECT_EQ(call.lost, 0);
  // Same spot, but folded: calling was worth 0.45 × 60 + 0.55 × 10 = 32.5 against 30, so the fold
  // costs 2.5.
  const RiskPremiumRow fold = riskPremiumRow({0.45, 0.45, 30, 60, 10, false});
  EXPECT_FALSE(fold.right);
  EXPECT_NEAR(fold.lost, call.callUSD - 30, 1e-12);
  // A spot where winning and losing are worth the same does not divide by zero.
  EXPECT_TRUE(std::isfinite(riskPremiumRow({0.5, 0.45, 10, 10, 10, false}).icmNeed));
}

TEST(EvStepDrill, CallAndShoveStepsFollowTheEquilibrium) {
  const DealtClass hand{classByName("A5o"), {}};
  const EvStepDrill call = evStepDrillOf("call", 12, hand);
  ASSERT_EQ(call.steps.size(), 5u);
  const double eq = equityVsRange(hand.cls, cachedPushFold(12, -1, 2, 0)->push);
  EXPECT_NEAR(call.steps[0].answer, eq * 100, 1e-9);
  EXPECT_DOUBLE_EQ(call.steps[1].answer, 24);
  // The caller has 1 BB in already and adds 11 to play for 24, so both the threshold (45.8%) and
  // the EV below are measured against folding.
  EXPECT_NEAR(call.steps[2].answer, 11.0 / 24 * 100, 1e-9);
  EXPECT_NEAR(call.ev, eq * 24 - 11, 1e-9);
  EXPECT_EQ(call.steps[4].answer, call.ev > 0 ? 0 : 1);

  const EvStepDrill shove = evStepDrillOf("shove", 12, hand);
  ASSERT_EQ(shove.steps.size(), 4u);
  const auto nash = cachedPushFold(12, -1, 2, 0);
  EXPECT_DOUBLE_EQ(shove.ev, nash->evPush[hand.cls]);
  // u is how often the shove gets called and eqc the equity against the hands that call. The
  // shover has posted 0.5, hence the 11.5 still at risk; when nobody calls, the shove picks up the
  // blinds, 1.5 BB.
  const double u = callShare(hand.cls, nash->calls[0]), eqc = equityVsRange(hand.cls, nash->calls[0]);
  EXPECT_NEAR(shove.steps[1].answer, eqc * 24 - 11.5, 1e-9);
  // The total is the fold equity plus the value when called.
  EXPECT_NEAR(shove.ev, (1 - u) * 1.5 + u * shove.steps[1].answer, 1e-6);
}

TEST(EvStepDrill, PrefersSpotsNearTheBorder) {
  Rng rng(11);
  int close = 0;
  for (int k = 0; k < 40; ++k) close += std::fabs(evStepDrill(rng, "both").ev) < 2.5;
  // Two draws out of 40 may fall outside the 2.5 BB band, so closeness is a strong preference here
  // and not a guarantee.
  EXPECT_GE(close, 38);
}

// The class may be given by name ("AKo") or by index (0). A refused spot comes back with ok false,
// whereas a text without a number is a valid grade request whose result has answered false.
TEST(IcmDrillCommands, SpotAndGradeThroughTheCommandSurface) {
  auto spot = api::dispatchJson("icmdrill.spot", {{"stacks", {10, 20, 30, 40}}, {"payouts", {50, 30, 20}}, {"hero", 0},
                                                  {"shover", 1}, {"cls", "AKo"}});
  ASSERT_TRUE(spot["ok"].get<bool>()) << spot.dump();
  EXPECT_EQ(spot["result"]["foldStacks"], api::Json({9, 21, 30, 40}));
  auto same = api::dispatchJson("icmdrill.spot", {{"stacks", {10, 20}}, {"payouts", {1}}, {"hero", 1}, {"shover", 1}, {"cls", 0}});
  EXPECT_FALSE(same["ok"].get<bool>());
  auto g = api::dispatchJson("icmdrill.grade", {{"step", {{"unit", "%"}, {"answer", 45}, {"tol", 1}}}, {"text", "45,5 %"}});
  EXPECT_TRUE(g["result"]["right"].get<bool>());
  auto none = api::dispatchJson("icmdrill.grade", {{"step", {{"unit", "%"}, {"answer", 45}, {"tol", 1}}}, {"text", "vite"}});
  EXPECT_FALSE(none["result"]["answered"].get<bool>());
}

}  // namespace
}  // namespace vaskel
