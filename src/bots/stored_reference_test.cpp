#include "bots/stored_reference.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing.h"
#include "strategy/preflop/live_hand_of.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

// Six chairs of `stackBB` big blinds (100 chips a BB), button 0: the first
// to act is chair 3, the small blind chair 1, the big blind chair 2.
HandState sixMax(double stackBB, double anteBB, const std::vector<std::pair<ActionType, double>>& actions,
                 const char* heroHole = nullptr) {
  const Chips s = static_cast<Chips>(std::llround(stackBB * 100));
  const Chips ante = static_cast<Chips>(std::llround(anteBB * 100));
  HandState h = start(table({s, s, s, s, s, s}, 0, 50, 100, ante, ante > 0 ? AnteType::BigBlind : AnteType::None));
  for (auto [type, to] : actions)
    act(h, type, type == ActionType::Raise ? std::optional<double>(to * 100) : std::nullopt);
  if (heroHole) rig(h, {{h.toAct, heroHole}}, "2c 7d 9h Tc Js");
  return h;
}

std::shared_ptr<const SolverAdvice> adviceOf(const HandState& h) {
  const SeatState& me = h.seat(h.toAct);
  auto r = spotAdvice(liveHandOf(h), h.toAct, classOf(me.hole[0], me.hole[1]));
  EXPECT_TRUE(r.advice) << (r.offTree ? r.offTree->en : "");
  return r.advice;
}

double combos(int c) { return static_cast<double>(handClass(c).combos.size()) / 1326.0; }

TEST(StoredReference, OpenFromTheSolution) {
  HandState h = sixMax(20, 1, {}, "As Kd");
  PreflopRef r = preflopReference(h, h.toAct, nullptr);
  EXPECT_EQ(r.source, "solveur");
  EXPECT_EQ(r.kind, "open");
  EXPECT_TRUE(r.evaluated);
  EXPECT_TRUE(r.exact);
  ASSERT_TRUE(r.gto);
  EXPECT_NEAR(r.fold + r.passive + r.raise + r.allin, 1, 1e-6);
  EXPECT_EQ(r.label.en, "First in from UTG, 20 BB effective");
  ASSERT_EQ(r.details.size(), 5u);  // no opponent range, no size note here
  EXPECT_EQ(r.details[0].en, "Preflop solver (Nash equilibrium): 6 players, 20 BB stacks, ante 1 BB.");
  EXPECT_EQ(r.details[1].en.rfind("Strategy with AKo: Fold ", 0), 0u) << r.details[1].en;
  EXPECT_EQ(r.details[2].en.rfind("EV of each option (BB, from the start of the hand): Fold ", 0), 0u);
  EXPECT_EQ(r.details[3].en.rfind("Equilibrium range for UTG here: ", 0), 0u);
  EXPECT_EQ(r.details[4].en.rfind("Solution accuracy: exploitability ", 0), 0u);
  EXPECT_EQ(r.details[0].fr, "Solveur préflop (équilibre de Nash) : table à 6 joueurs, 20 BB de tapis, ante 1 BB.");
  EXPECT_EQ(r.details[1].fr.rfind("Stratégie avec AKo : Fold ", 0), 0u);
  // AKo raises at equilibrium: the raise family carries the solution's EV and size.
  EXPECT_GT(r.raise + r.allin, 0.9);
  EXPECT_GT(r.raiseToBB, 1.9);
}

TEST(StoredReference, CallingAnOpenShowsTheOpponentsRange) {
  using A = ActionType;
  HandState h = sixMax(25, 1, {{A::Fold, 0}, {A::Raise, 2}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}}, "9s 8s");
  PreflopRef r = preflopReference(h, h.toAct, nullptr);
  ASSERT_EQ(r.source, "solveur");
  EXPECT_EQ(r.kind, "bbDefend");
  ASSERT_TRUE(r.eq && r.need && r.villainRangePct && r.villainRangeSrc);
  EXPECT_NEAR(*r.need, r.toCall / (r.pot + r.toCall), 1e-12);
  EXPECT_NEAR(r.toCall, 1, 1e-12);
  EXPECT_NEAR(r.pot, 1 + 0.5 + 2 + 1, 1e-12);  // ante, small blind, big blind, the open
  // The big blind posted the ante from his 25 BB: 24 BB for the hand, more
  // than half a big blind from the grid, so the range is not the one of the real depth.
  EXPECT_FALSE(*r.villainRangeNash);
  EXPECT_EQ(r.villainRangeSrc->en, "preflop solver equilibrium range (6-handed, 25 BB, ante 1 BB)");
  bool eqLine = false;
  for (const Text& d : r.details) eqLine |= d.en.rfind("Equity of 98s against the opponent's raising range (", 0) == 0;
  EXPECT_TRUE(eqLine);
  EXPECT_EQ(r.label.en, "BB facing an open from the hijack to 2 BB, 24 BB effective");
}

TEST(StoredReference, ACheckNodeNeverFolds) {
  // The big blind after the small blind's limp may check: fold is 0 for the
  // reference and for any bot, and a bot's raise moves against the check.
  using A = ActionType;
  HandState h = sixMax(30, 0, {{A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}, {A::Call, 0}}, "7c 2d");
  PreflopRef r = preflopReference(h, h.toAct, nullptr);
  ASSERT_EQ(r.source, "solveur");
  EXPECT_EQ(r.passiveName, "check");
  EXPECT_EQ(r.fold, 0);
  EXPECT_EQ(r.widthCall, 0);
  DecisionContext aggro;
  aggro.persona.aggression = 1.2;
  PreflopRef bot = preflopReference(h, h.toAct, &aggro);
  EXPECT_EQ(bot.fold, 0);
  EXPECT_NEAR(bot.passive + bot.raise + bot.allin, 1, 1e-9);
  HandState strong = sixMax(30, 0, {{A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}, {A::Call, 0}}, "Qh Jh");
  auto adv = adviceOf(strong);
  ASSERT_TRUE(adv);
  const int raise = adv->actionIndex("raise"), check = adv->actionIndex("check");
  ASSERT_GE(raise, 0);
  ASSERT_GE(check, 0);
  auto f = personaFrequencies(strong, strong.toAct, classByName("QJs"), *adv, preflopSituation(strong, strong.toAct),
                              aggro);
  EXPECT_NEAR(f[raise], std::min(adv->freq[raise] * 2, adv->freq[raise] + adv->freq[check]), 1e-9);
}

// Over every class: the share of combos a persona plays, and how many classes
// it plays in part.
struct Played {
  double width = 0;
  int partial = 0;
};
Played playedBy(const HandState& h, const SolverAdvice& adv, const DecisionContext& ctx) {
  Played p;
  const PreflopSituation sit = preflopSituation(h, h.toAct);
  const int fold = adv.actionIndex("fold");
  for (int c = 0; c < kClassCount; ++c) {
    auto f = personaFrequencies(h, h.toAct, c, adv, sit, ctx);
    const double play = 1 - f[fold];
    p.width += play * combos(c);
    if (play > 1e-9 && play < 1 - 1e-9) ++p.partial;
  }
  return p;
}

double solutionWidth(const SolverAdvice& adv) {
  const int fold = adv.actionIndex("fold");
  double w = 0;
  for (int c = 0; c < kClassCount; ++c) w += (1 - adv.range[fold][c]) * combos(c);
  return w;
}

TEST(StoredReference, PersonasPlayPureRangesOfTheirWidth) {
  using A = ActionType;
  // A neutral persona first in: the solution's width, every class pure but the last one reached.
  HandState open = sixMax(20, 1, {});
  auto adv = adviceOf(open);
  ASSERT_TRUE(adv);
  DecisionContext neutral;
  Played p = playedBy(open, *adv, neutral);
  EXPECT_NEAR(p.width, solutionWidth(*adv), 1e-6);
  EXPECT_LE(p.partial, 1);

  // A station facing a shove (defence 0.65 and the leak overShoveCall): the
  // calling width times (1 + 0.25 x 0.65) x 1.5.
  HandState shove = sixMax(15, 0, {{A::Raise, 15}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}});
  auto vs = adviceOf(shove);
  ASSERT_TRUE(vs);
  DecisionContext station;
  station.persona.defence = 0.65;
  station.persona.leaks = {"overShoveCall"};
  Played s = playedBy(shove, *vs, station);
  EXPECT_NEAR(s.width, std::min(1.0, solutionWidth(*vs) * 1.1625 * 1.5), 1e-6);
  EXPECT_GT(s.width, solutionWidth(*vs) * 1.5);

  // Where the bot's frequencies differ, the detail keeps the solution's.
  int differing = 0;
  for (const char* hole : {"Kh Qd", "As Td", "6s 6d", "Ah 9d"}) {
    HandState hero = sixMax(15, 0, {{A::Raise, 15}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}}, hole);
    PreflopRef pure = preflopReference(hero, hero.toAct, nullptr);
    PreflopRef bent = preflopReference(hero, hero.toAct, &station);
    ASSERT_EQ(bent.source, "solveur");
    EXPECT_EQ(pure.kind, "callShove");
    EXPECT_EQ(pure.label.en, "Facing a shove from UTG, 14 BB to call");
    EXPECT_EQ(pure.details[1].en, bent.details[1].en);
    differing += std::fabs(pure.passive - bent.passive) > 0.01;
  }
  EXPECT_GT(differing, 0);
}

TEST(StoredReference, OutsideCoverageIsShownNotGraded) {
  using A = ActionType;
  HandState h = sixMax(20, 0, {{A::Raise, 2.5}, {A::Fold, 0}, {A::Fold, 0}, {A::Fold, 0}});
  PreflopRef r = preflopReference(h, h.toAct, nullptr);
  EXPECT_EQ(r.source, "solveur");
  EXPECT_FALSE(r.evaluated);
  EXPECT_FALSE(r.exact);
  EXPECT_EQ(r.details.back().en,
            "Outside coverage: raise size 25% away from the tree's (tolerance 15%). The solution is shown as a "
            "reference; the coach does not grade it.");
}

}  // namespace
}  // namespace vaskel
