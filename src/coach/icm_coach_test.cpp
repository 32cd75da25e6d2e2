/*
 * Builds final tables through the engine, plays a few scripted preflop actions, gives the chair to
 * act a chosen hand and has preflopVerdict judge one action for it. The expected outcome depends
 * on stacks and payouts: the stored ICM solutions judge first (kind "icm"), then the live
 * push/fold model ("icmLive"), and when both decline, the chip verdict stands, carries both
 * reasons and can be priced in money. Chair 0 is the button, the blinds are 50/100 and the big
 * blind posts an ante of 100, so stacks written in BB are multiplied by 100.
 */
#include "coach/icm_coach.h"

#include <gtest/gtest.h>

#include <sstream>

#include "coach/preflop_coach.h"
#include "engine/testing.h"
#include "icm/icm.h"
#include "strategy/preflop/live_hand_of.h"

namespace vaskel::testing {

// Plays a script of blank-separated steps: "r6" raises to 6 BB (600 chips), a step starting with
// "c" calls or limps, and one starting with another letter folds. An empty script leaves the first
// chair to act as the hero. The hero's chair is written through `hero`, which must not be null.
LiveHand icmFinalTable(const std::vector<double>& stacksBB, const std::string& script, const char* hole, int* hero) {
  std::vector<Chips> stacks;
  // The added 0.5 makes the cast round to the nearest chip; without it, a fractional stack whose
  // product lands just under a whole number would lose a chip.
  for (double s : stacksBB) stacks.push_back(static_cast<Chips>(s * 100 + 0.5));
  HandState h = start(table(stacks, 0, 50, 100, 100, AnteType::BigBlind));
  std::istringstream in(script);
  for (std::string step; in >> step;) {
    if (step[0] == 'r') act(h, ActionType::Raise, std::stod(step.substr(1)) * 100);
    else act(h, step[0] == 'c' ? ActionType::Call : ActionType::Fold);
  }
  // The cards are set after the script has run because the hero is whichever chair is then to act;
  // set earlier, they would go to another chair.
  rig(h, {{h.toAct, hole}}, "2c 7d 9h Tc Js");
  *hero = h.toAct;
  return liveHandOf(h);
}

}  // namespace vaskel::testing

namespace vaskel {
namespace {

using namespace vaskel::testing;

// A final table: stacks in BB (100 chips a BB), chair 0 on the button; the
// scripted actions are played, then the chair to act is judged.
HandState finalTable(const std::vector<double>& stacksBB, const std::vector<std::pair<ActionType, double>>& actions,
                     const char* hole) {
  std::vector<Chips> stacks;
  // The cast truncates, which is exact for the whole-BB stacks these tests pass.
  for (double s : stacksBB) stacks.push_back(static_cast<Chips>(s * 100));
  HandState h = start(table(stacks, 0, 50, 100, 100, AnteType::BigBlind));
  // A raise target is given in BB and converted to chips. The number paired with a fold or a call
  // is ignored, hence the zeros in the cases below.
  for (auto [type, to] : actions) act(h, type, type == ActionType::Raise ? std::optional<double>(to * 100) : std::nullopt);
  rig(h, {{h.toAct, hole}}, "2c 7d 9h Tc Js");
  return h;
}

// Each case either gets a live verdict, recognised by the start of its first detail, or is refused
// with a given reason. `heroTo` is in chips, unlike the raise sizes in `actions`: 1000 is a shove
// for the button's 10 BB.
TEST(IcmCoach, LivePushFoldAtTheFinalTable) {
  const ActionType F = ActionType::Fold, R = ActionType::Raise;
  const std::vector<double> pay7 = {40, 25, 15, 10, 6, 4, 0};  // 6 paid out of 7
  struct Case {
    const char* what;
    std::vector<double> stacks;
    std::vector<std::pair<ActionType, double>> actions;
    const char* hole;
    ActionType heroAction;
    double heroTo;
    std::vector<double> payouts;
    std::string firstDetail;  // English, the start of it; empty when the model refuses
    std::string refusal;      // English reason of the refusal
  };
  const std::vector<Case> cases = {
      {"seven players, six paid: a shove from the button",
       {10, 12, 9, 14, 8, 11, 13}, {{F, 0}, {F, 0}, {F, 0}, {F, 0}}, "Ah 9d", R, 1000, pay7,
       "ICM push/fold computed for this table: ", ""},
      {"heads-up at 12 BB: the live model applies",
       {12, 14}, {}, "Kd 7c", R, 1200, {60, 40}, "ICM push/fold computed for this table: SB 12 · BB 14 BB; 2 paid places out of 2 players.", ""},
      {"26 BB deep: push/fold is not the equilibrium",
       {25, 30, 28, 26, 27, 29}, {}, "Ah 9d", R, 2500, {40, 25, 15, 10, 6, 4}, "",
       "effective stack 26 BB: above 15 BB, push/fold is not the equilibrium"},
      {"a min-raise is outside the model",
       {10, 12, 9, 14, 8, 11}, {}, "Qd Jc", R, 200, {40, 25, 15, 10, 6, 4}, "",
       "a raise smaller than an all-in: outside the push/fold model"},
      {"facing a limp",
       {10, 12, 9, 14, 8, 11}, {{ActionType::Call, 0}}, "Qd Jc", R, 1000, {40, 25, 15, 10, 6, 4}, "",
       "a player has already called or limped: outside the push/fold game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandState h = finalTable(c.stacks, c.actions, c.hole);
    PreflopCoachOptions o;
    o.payouts = c.payouts;
    auto v = preflopVerdict(h, h.toAct, Action{c.heroAction, c.heroTo}, o);
    ASSERT_TRUE(v);
    // An empty `firstDetail` marks a refusal, so a case must fill exactly one of the last two
    // strings.
    if (!c.firstDetail.empty()) {
      EXPECT_EQ(v->kind, "icmLive");
      EXPECT_TRUE(v->evaluated);
      ASSERT_FALSE(v->details.empty());
      // rfind with position 0 succeeds only on a match at the very start, so it is a prefix test
      // that leaves the rest of the sentence free.
      EXPECT_EQ(v->details[0].en.rfind(c.firstDetail, 0), 0u) << v->details[0].en;
      ASSERT_TRUE(v->icmMeta);
      EXPECT_EQ(v->icmMeta->family, "push");
      EXPECT_EQ(v->details.size(), 4u);
      continue;
    }
    // On a refusal the reasons of both ICM sources share one detail: the stored solutions' reason
    // first, then the push/fold reason. Only the fixed opening and the tail are compared, since
    // the middle changes with stacks and payouts. The length check comes first so that the
    // subtraction giving the start of the tail cannot wrap below zero.
    EXPECT_NE(v->kind, "icmLive");
    bool said = false;
    const std::string tail = "; ICM push/fold: " + c.refusal + ".";
    for (const Text& d : v->details)
      said |= d.en.rfind("ICM solution not used: ", 0) == 0 && d.en.size() > tail.size() &&
              d.en.compare(d.en.size() - tail.size(), tail.size(), tail) == 0;
    EXPECT_TRUE(said) << c.refusal;
  }
}

TEST(IcmCoach, TheBubbleIsNamedAndTheCallerJudged) {
  // Seven left, six paid: the big blind faces a short stack's shove.
  const ActionType F = ActionType::Fold, R = ActionType::Raise;
  // Chair 3 opens by shoving its 6 BB and chairs 4, 5, 6 and 0 fold, so the next chair holds AKo
  // and decides whether to call. Six non-zero prizes for seven players make the bubble.
  HandState h = finalTable({20, 20, 20, 6, 20, 20, 20}, {{R, 6}, {F, 0}, {F, 0}, {F, 0}, {F, 0}}, "As Kd");
  PreflopCoachOptions o;
  o.payouts = {40, 25, 15, 10, 6, 4, 0};
  // Both actions are judged from the same state, as neither is applied to `h`.
  auto fold = preflopVerdict(h, h.toAct, Action{ActionType::Fold, std::nullopt}, o);
  auto call = preflopVerdict(h, h.toAct, Action{ActionType::Call, std::nullopt}, o);
  ASSERT_TRUE(fold && call);
  EXPECT_EQ(call->kind, "icmLive");
  EXPECT_NE(call->details[0].en.find("6 paid places out of 7 players (bubble)."), std::string::npos) << call->details[0].en;
  EXPECT_EQ(call->icmMeta->family, "call");
  // AKo calls a 6 BB shove: the fold loses, the call does not.
  EXPECT_EQ(call->evLossBB, 0);
  EXPECT_GT(fold->evLossBB, 0.1);
  // "serre" is the direction given to a fold where the equilibrium continues.
  EXPECT_EQ(fold->icmMeta->dir, "serre");
  EXPECT_EQ(fold->best.en, "Call");
  EXPECT_EQ(fold->reason.en.rfind("With the stacks and payouts at this table, the ICM equilibrium prefers call with AKo: "
                                  "fold loses ",
                                  0),
            0u)
      << fold->reason.en;
}

TEST(IcmCoach, TheLibraryJudgesFirstAndExplainsItself) {
  HandState h = finalTable({10, 10, 10}, {}, "Ah Kd");
  std::vector<double> reference;
  // The scale of the payouts does not matter, as the library compares shares of the total: the
  // reference multiplied by 1000 has the same shape and therefore no gap.
  for (double p : firstReferencePayouts(3)) reference.push_back(p * 1000);
  PreflopCoachOptions o;
  o.payouts = reference;
  auto v = preflopVerdict(h, h.toAct, Action{ActionType::Raise, 1000.0}, o);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->kind, "icm");
  EXPECT_EQ(v->label.en, "ICM final table · BTN");
  // Five details are written for every library verdict: configuration, stack match, ICM mix, chip
  // mix and exploitability. The risk premium and required equity lines appear only in some spots,
  // so the count is a minimum and exploitability is looked up from the end.
  ASSERT_GE(v->details.size(), 5u);
  EXPECT_EQ(v->details[0].en, "ICM solution (final table): 3 players, equal stacks: BTN 10 · SB 10 · BB 10 BB, BB ante 1 BB, "
                              "reference payouts.");
  EXPECT_EQ(v->details[1].en, "Stacks identical to the computed configuration.");
  EXPECT_EQ(v->details[2].en.rfind("BTN with AKo — ICM: Fold ", 0), 0u) << v->details[2].en;
  EXPECT_EQ(v->details.back().en.rfind("ICM solution exploitability: ", 0), 0u);
  ASSERT_TRUE(v->icmMeta);
  EXPECT_EQ(v->icmMeta->family, "open");
  EXPECT_EQ(v->icmMeta->cfgId, "3_10_eq");
  // The button acts first with three players, so the hero is at the root and no action has to be
  // walked.
  EXPECT_EQ(v->icmMeta->nodeId, "0");

  // Deeper than push/fold and off the library: the chip verdict says why both stood aside.
  HandState deep = finalTable({30, 30}, {}, "Ah Kd");
  // Heads-up is refused before the library looks at payouts or stacks, so these prizes have no
  // part in its reason. The push/fold model stops on depth, 30 BB against its limit of 15.
  o.payouts = {600, 400};
  auto chip = preflopVerdict(deep, deep.toAct, Action{ActionType::Fold, std::nullopt}, o);
  ASSERT_TRUE(chip);
  bool said = false;
  for (const Text& d : chip->details)
    said |= d.en == "ICM solution not used: heads-up: ICM is linear, the chip-EV solution applies; ICM "
                               "push/fold: effective stack 30 BB: above 15 BB, push/fold is not the equilibrium.";
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace vaskel
namespace vaskel {
namespace {

// Six players at 20 BB, top-heavy payouts: neither the ICM library (the
// payouts are too far from its own) nor the live push/fold model (too deep)
// applies, so the chip verdict stands and is priced in money.
TEST(IcmCoach, MoneyValuesOverrideTheChipVerdict) {
  const ActionType F = ActionType::Fold, R = ActionType::Raise, C = ActionType::Call;
  // The first chair to act shoves 20 BB and four folds bring the decision to the big blind. In the
  // next list three folds bring it to the button.
  const std::vector<std::pair<ActionType, double>> shoveToBB = {{R, 20}, {F, 0}, {F, 0}, {F, 0}, {F, 0}};
  const std::vector<std::pair<ActionType, double>> foldedToBtn = {{F, 0}, {F, 0}, {F, 0}};
  struct Case {
    const char* what;
    std::vector<std::pair<ActionType, double>> actions;
    const char* hole;
    ActionType act;
    std::optional<double> to;
    std::string best;     // English
    bool lossless;        // the hero did the ICM best
    std::string changed;  // the detail when ICM changes the chip best, else empty
  };
  // The wording depends on the spot: "reverses" is expected when facing the shove, "changes" when
  // the button opens.
  const std::string reverses = "Here ICM reverses the chip decision: the risk premium matters.";
  const std::string changes = "Here ICM changes the chip decision: the risk premium matters.";
  const std::vector<Case> cases = {
      {"AQo calls a shove that chips call and ICM folds", shoveToBB, "Ah Qd", C, std::nullopt, "Fold", false, reverses},
      {"AQo folds it: right under ICM", shoveToBB, "Ah Qd", F, std::nullopt, "Fold", true, reverses},
      {"KTo folds: both fold", shoveToBB, "Kh Td", F, std::nullopt, "Fold", true, ""},
      {"98s shoves where chips shove and ICM folds", foldedToBtn, "9h 8h", R, 2000, "Fold", false, changes},
      {"98s folds there", foldedToBtn, "9h 8h", F, std::nullopt, "Fold", true, changes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandState h = finalTable({20, 20, 20, 20, 20, 20}, c.actions, c.hole);
    PreflopCoachOptions o;
    o.payouts = {50, 20, 12, 8, 6, 4};
    // `to` is set only for the shove, in chips (2000 is 20 BB); the calls and folds carry no
    // amount.
    auto v = preflopVerdict(h, h.toAct, Action{c.act, c.to ? std::optional<double>(*c.to) : std::nullopt}, o);
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->evaluated);
    ASSERT_TRUE(v->icm);
    EXPECT_EQ(v->best.en, c.best);
    // `priced` must hold in every case, while `said` is checked only where ICM and chips disagree.
    // KTo is a fold for both, so it gets money values but no such sentence.
    bool said = false, priced = false;
    for (const Text& d : v->details) {
      said |= d.en == c.changed;
      priced |= d.en.rfind("ICM (final table): ", 0) == 0;
    }
    EXPECT_TRUE(priced);
    if (!c.changed.empty()) {
      EXPECT_TRUE(said);
      EXPECT_EQ(v->bestFreqs.en, c.best + " (ICM)");
    }
    if (c.lossless) {
      EXPECT_EQ(v->evLossBB, 0);
      // The taken action is the best one here, so the two amounts must be equal exactly, not
      // merely near.
      EXPECT_EQ(v->icm->takenUSD, v->icm->bestUSD);
    } else {
      EXPECT_GE(v->evLossBB, 0.5);
      EXPECT_LT(v->icm->takenUSD, v->icm->bestUSD);
      EXPECT_FALSE(v->close);
    }
    // The shove is the only case with an amount, and it must also show how its ICM value was
    // worked out.
    if (c.to) {
      bool section = false;
      for (const MathSection& m : v->math) section |= m.title.en == "ICM of the shove" && !m.lines.empty();
      EXPECT_TRUE(section);
    }
  }
}

// The shove is valued against the fold only, so a chip best that is a smaller
// raise stays the best: ICM says nothing about it.
TEST(IcmCoach, AShoveIsNotComparedWithARaiseItDidNotValue) {
  const ActionType F = ActionType::Fold, R = ActionType::Raise;
  // Three folds leave the button to act with aces at 20 BB, and the shove of the whole stack is
  // judged.
  HandState h = finalTable({20, 20, 20, 20, 20, 20}, {{F, 0}, {F, 0}, {F, 0}}, "Ah Ad");
  PreflopCoachOptions o;
  o.payouts = {50, 20, 12, 8, 6, 4};
  auto v = preflopVerdict(h, h.toAct, Action{R, std::optional<double>(2000)}, o);
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->evaluated);
  ASSERT_TRUE(v->icm);
  EXPECT_EQ(v->cat, "allin");
  // The best stays a raise although the hero's own action is classed "allin", and its frequencies
  // must not carry the "(ICM)" mark that an ICM override leaves.
  EXPECT_EQ(v->best.en.rfind("Raise", 0), 0u) << v->best.en;
  EXPECT_EQ(v->bestFreqs.en.find("(ICM)"), std::string::npos) << v->bestFreqs.en;
  for (const Text& d : v->details) EXPECT_NE(d.en, "Here ICM changes the chip decision: the risk premium matters.");
}

}  // namespace
}  // namespace vaskel
