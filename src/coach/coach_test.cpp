/*
 * Checks how the coach turns a decision into a verdict: the loss scale, the interruption rule, the
 * summaries and badges, then whole preflop verdicts and their JSON form. The preflop cases share
 * the PreflopCoach fixture, which switches the stored solutions off so that the heuristic
 * reference answers. Hands are built by playing folds, calls and raises up to the chair under
 * test, with its hole cards rigged where they matter.
 */
#include "coach/preflop_coach.h"

#include <gtest/gtest.h>

#include "bots/stored_reference.h"
#include "coach/verdict.h"
#include "core/format.h"
#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

TEST(Grades, ScaleAndInterruption) {
  // Each grade starts exactly at its lower bound: 0.049 BB is still ok and 0.05 is already petite.
  // The pairs around 0.5 and 1.5 pin the other two limits.
  struct { double loss; const char* grade; } cases[] = {{0, "ok"}, {0.049, "ok"}, {0.05, "petite"}, {0.49, "petite"},
                                                        {0.5, "moyenne"}, {1.49, "moyenne"}, {1.5, "grave"}};
  for (auto c : cases) EXPECT_STREQ(severity(c.loss), c.grade) << c.loss;
  CoachSettings strict = coachSettingsFor("exigeant");
  EXPECT_EQ(strict.thresholdBB, 0.5);
  // A close decision is not interrupted even at 0.8 BB, above the 0.5 threshold; a clear one is
  // interrupted as soon as its loss equals the threshold.
  EXPECT_FALSE(shouldInterrupt(strict, true, 0.8));
  EXPECT_TRUE(shouldInterrupt(strict, false, 0.5));
  EXPECT_FALSE(shouldInterrupt(coachSettingsFor("debutant"), false, 1.9));
  EXPECT_TRUE(shouldInterrupt(coachSettingsFor("debutant"), false, 2));
  // Passing false as the second argument turns interruptions off, whatever the loss.
  EXPECT_FALSE(shouldInterrupt(coachSettingsFor("intermediaire", false), false, 5));
  // An unknown level falls back to a threshold of 1 BB.
  EXPECT_EQ(coachSettingsFor("nope").thresholdBB, 1);
}

// Ungraded verdicts stay out of the summary, so four verdicts give two kinds. The close pushfold
// one counts as ok and its 0.4 BB is left out: evLost is 1.2, not 1.6.
TEST(Grades, SummaryAndBadges) {
  std::vector<Verdict> vs(4);
  vs[0].evaluated = true, vs[0].kind = "pushfold", vs[0].evLossBB = 1.2, vs[0].severity = "moyenne";
  vs[1].evaluated = true, vs[1].kind = "callShove", vs[1].evLossBB = 0;
  vs[2].evaluated = true, vs[2].kind = "pushfold", vs[2].evLossBB = 0.4, vs[2].close = true;
  vs[3].evaluated = false, vs[3].kind = "open";
  auto s = summarizeByKind(vs);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].kind, "pushfold");
  EXPECT_EQ(s[0].n, 2);
  EXPECT_EQ(s[0].ok, 1);
  EXPECT_NEAR(s[0].evLost, 1.2, 1e-12);
  // worst points into the vector that was summarised, so vs must outlive s.
  EXPECT_EQ(s[0].worst, &vs[0]);
  EXPECT_EQ(s[0].label.en, "Push/fold");
  EXPECT_EQ(kindLabel("bbDefend").en, "BB defense");
  // An unknown kind is shown under its own key.
  EXPECT_EQ(kindLabel("mystery").fr, "mystery");
  EXPECT_EQ(verdictBadge(vs[3]).text.en, "outside coverage");
  EXPECT_EQ(verdictBadge(vs[1]).text.en, "✓ well played");
  EXPECT_EQ(verdictBadge(vs[2]).text.en, "≈ close −0.4");
  EXPECT_EQ(verdictBadge(vs[0]).text.fr, "✗ −1,2 bb");
  EXPECT_EQ(verdictBadge(vs[0]).colour, "#E39A48");
}

PreflopCoachOptions options() { return {coachSettingsFor("intermediaire"), std::nullopt}; }

// These cases exercise the heuristic reference: no stored solution answers.
class PreflopCoach : public ::testing::Test {
 protected:
  // The hook is global state, so TearDown must put storedReference back or later tests would run
  // without stored solutions.
  void SetUp() override { setStoredReferenceHook(nullptr); }
  void TearDown() override { setStoredReferenceHook(storedReference); }
};

TEST_F(PreflopCoach, FreeCheckFoldIsPassive) {
  // Three chairs: the button and the small blind limp, the big blind may check.
  HandState h = start(table({2000, 2000, 2000}, 2, 50, 100));
  act(h, ActionType::Call);
  act(h, ActionType::Call);
  // Folding when checking is free is treated as the check: family, label and verdict category must
  // agree on it.
  Action fold{ActionType::Fold, std::nullopt};
  EXPECT_EQ(actionFamily(h, fold), "passive");
  EXPECT_EQ(takenLabel(h, fold).en, "Check");
  auto v = preflopVerdict(h, h.toAct, fold, options());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->cat, "passive");
}

// Nine chairs 8 BB deep, folded to the cutoff (button 8: SB 0, BB 1, cutoff 7).
HandState nineHanded(const char* hole) {
  // With 800 chips and a big blind of 100, a shove is a raise to 800; chairs 2 to 6 fold before
  // chair 7 acts.
  HandState h = start(table({800, 800, 800, 800, 800, 800, 800, 800, 800}, 8, 50, 100));
  rig(h, {{7, hole}}, "2c 7d 9h Tc Js");
  while (h.toAct != 7) act(h, ActionType::Fold);
  return h;
}

TEST_F(PreflopCoach, PushFoldModel) {
  HandState h = nineHanded("Ks Qd");
  // A raise to 300 out of 800 stays a small raise, which the push/fold model can't grade; a raise
  // to 400, half the stack, is already counted as all-in.
  auto small = preflopVerdict(h, 7, {ActionType::Raise, 300.0}, options());
  ASSERT_TRUE(small);
  EXPECT_FALSE(small->evaluated);
  EXPECT_NE(small->reason.en.find("Action outside the push/fold model"), std::string::npos);
  auto big = preflopVerdict(h, 7, {ActionType::Raise, 400.0}, options());
  EXPECT_EQ(big->cat, "allin");
  EXPECT_TRUE(big->evaluated);

  // A clear mistake: folding aces at 8 BB loses the shove's EV; shoving 72o loses.
  HandState aces = nineHanded("As Ad");
  auto fold = preflopVerdict(aces, 7, {ActionType::Fold, std::nullopt}, options());
  ASSERT_TRUE(fold && fold->evaluated);
  EXPECT_FALSE(fold->close);
  // Folding is worth 0 here, so the loss is the whole EV of the shove, rounded to hundredths of a
  // BB.
  EXPECT_NEAR(fold->evLossBB, roundHalfUp(*fold->evAllin * 100) / 100, 1e-9);
  EXPECT_GT(fold->evLossBB, 1);
  EXPECT_EQ(fold->best.en, "All-in");
  EXPECT_NE(fold->reason.en.find("is in the Nash push range from the cutoff"), std::string::npos);
  // 1 BB is the threshold of the intermediaire level set in options().
  EXPECT_EQ(fold->interrupt, fold->evLossBB >= 1);
  ASSERT_FALSE(fold->math.empty());

  HandState trash = nineHanded("7h 2c");
  auto shove = preflopVerdict(trash, 7, {ActionType::Raise, 800.0}, options());
  ASSERT_TRUE(shove && shove->evaluated);
  EXPECT_EQ(shove->best.en, "Fold");
  EXPECT_GT(shove->evLossBB, 0);
  // The chart never shoves 72o here, so only the size of the loss makes it close.
  EXPECT_EQ(shove->close, shove->evLossBB < 0.3);
  // The reason names the range only when the loss is large enough to leave the ok grade.
  if (shove->severity != "ok") {
    EXPECT_NE(shove->reason.en.find("outside the Nash push range"), std::string::npos);
  }
  auto good = preflopVerdict(trash, 7, {ActionType::Fold, std::nullopt}, options());
  EXPECT_EQ(good->evLossBB, 0);
  EXPECT_EQ(good->severity, "ok");
  EXPECT_EQ(good->reason.en, "Good decision.");
}

// At 15 BB an open to 2 BB is neither a shove nor covered by a stored solution, so the verdict
// exists but carries no grade.
TEST_F(PreflopCoach, UncoveredOpenIsNotGraded) {
  HandState h = start(table({1500, 1500, 1500, 1500, 1500, 1500}, 5, 50, 100));
  while (h.toAct != 4) act(h, ActionType::Fold);
  auto v = preflopVerdict(h, 4, {ActionType::Raise, 200.0}, options());
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->evaluated);
  EXPECT_EQ(v->kind, "open");
  EXPECT_NE(v->reason.en.find("Spot outside the solver tree"), std::string::npos);
}

// Both directions of the same spot: folding kings loses the EV of the call, while calling with 83o
// loses the call's negative EV with its sign turned. Folding is the zero in both.
TEST_F(PreflopCoach, CallingAShove) {
  // Three chairs: the button shoves 15 BB, the small blind folds, the big blind decides.
  auto spot = [](const char* hole) {
    HandState h = start(table({1500, 1500, 1500}, 2, 50, 100));
    rig(h, {{1, hole}}, "2c 7d 9h Tc Js");
    act(h, ActionType::Raise, 1500);
    act(h, ActionType::Fold);
    return h;
  };
  HandState strong = spot("Ks Kd");
  auto fold = preflopVerdict(strong, 1, {ActionType::Fold, std::nullopt}, options());
  ASSERT_TRUE(fold && fold->evaluated);
  EXPECT_NEAR(fold->evLossBB, roundHalfUp(*fold->evPassive * 100) / 100, 1e-9);
  EXPECT_NE(fold->reason.en.find("the call was profitable"), std::string::npos);
  HandState weak = spot("8d 3c");
  auto call = preflopVerdict(weak, 1, {ActionType::Call, std::nullopt}, options());
  ASSERT_TRUE(call && call->evaluated);
  EXPECT_NEAR(call->evLossBB, roundHalfUp(-*call->evPassive * 100) / 100, 1e-9);
  EXPECT_EQ(call->close, call->evLossBB < 0.3);
  EXPECT_NE(call->reason.en.find("the call loses about"), std::string::npos);
}

}  // namespace
}  // namespace vaskel

#include "coach/verdict_json.h"

namespace vaskel {
namespace {

// Uses the helpers defined above. The two verdicts are compared through their JSON, so a field the
// writer leaves out would go unnoticed. A wrong type, such as text for evLossBB or numbers inside
// solverFreqs, must be refused rather than replaced by a default.
TEST(VerdictJson, RoundTripAndRefusal) {
  HandState h = nineHanded("As Ad");
  auto v = preflopVerdict(h, 7, {ActionType::Fold, std::nullopt}, options());
  ASSERT_TRUE(v);
  v->at = 12;
  auto back = coachVerdictFromJson(verdictToJson(*v));
  ASSERT_TRUE(back) << back.error().text.en;
  EXPECT_EQ(verdictToJson(*back), verdictToJson(*v));
  EXPECT_FALSE(coachVerdictFromJson(nlohmann::json{{"evLossBB", "a lot"}}));
  EXPECT_FALSE(coachVerdictFromJson(nlohmann::json{{"solverFreqs", {1, 2}}}));
}

}  // namespace
}  // namespace vaskel
