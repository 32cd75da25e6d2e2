/*
 * Checks bot decisions at three levels: the preflop draw and the thinking time called directly,
 * single spots with a fixed action before the bot, and whole random hands fed back into the
 * engine. Spots are replayed over many seeds, and claims about style compare the share of folds or
 * calls between two personas, with a margin. The reference is chosen through a hook that outlives
 * a single decision, so cases that depend on the heuristic one hold a HeuristicOnly object for
 * their whole body.
 */
#include "bots/decision.h"

#include <gtest/gtest.h>

#include <set>

#include "bots/stored_reference.h"
#include "core/equity.h"
#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

DecisionContext contextFor(const Persona& p) {
  DecisionContext ctx;
  ctx.persona = p;
  return ctx;
}

// The heuristic reference alone, for the cases written against it.
struct HeuristicOnly {
  // Clearing the hook would affect later cases too, so the destructor puts storedReference back
  // even when an ASSERT leaves the test early. Use a named local: a temporary would restore the
  // hook at once.
  HeuristicOnly() { setStoredReferenceHook(nullptr); }
  ~HeuristicOnly() { setStoredReferenceHook(storedReference); }
};

TEST(BotDecision, PreflopDrawWalksTheFamilies) {
  // These shares put the borders at 0.3 and 0.8: x below 0.3 is all-in, from there to 0.8 a raise,
  // then passive with no width, then fold. That makes 0.79 a raise draw and 0.85 a fold.
  PreflopRef r;
  r.allin = 0.3;
  r.raise = 0.5;
  r.passive = 0;
  r.fold = 0.2;
  LegalActions noRaise;
  noRaise.canFold = true;
  noRaise.toCall = 500;
  bool sized;
  // Raising is not allowed: the raise shares fall through to a call.
  EXPECT_EQ(preflopAction(r, noRaise, 0.1, &sized).type, ActionType::Call);
  EXPECT_EQ(preflopAction(r, noRaise, 0.79, &sized).type, ActionType::Call);
  EXPECT_EQ(preflopAction(r, noRaise, 0.85, &sized).type, ActionType::Fold);
  LegalActions open = noRaise;
  open.canRaise = true;
  open.minTo = 1000;
  open.maxTo = 4000;
  Action shove = preflopAction(r, open, 0.1, &sized);
  EXPECT_EQ(shove.type, ActionType::Raise);
  EXPECT_EQ(*shove.to, 4000);
  EXPECT_FALSE(sized);
  preflopAction(r, open, 0.5, &sized);
  EXPECT_TRUE(sized);
  LegalActions check = noRaise;
  check.toCall = 0;
  check.canCheck = true;
  // 0.9 lands in the fold share, yet with nothing to call the result has to be a check.
  EXPECT_EQ(preflopAction(r, check, 0.9, &sized).type, ActionType::Check);
}

TEST(BotDecision, WeakPersonasMisSizeTheirOpens) {
  HeuristicOnly heuristic;
  Persona weak;
  weak.tier = kTierWeak;
  std::set<double> sizes;
  for (int seed = 1; seed <= 300; ++seed) {
    // Six chairs 100 BB deep, button 5: UTG (chair 2) first in with aces.
    HandState h = start(table({10000, 10000, 10000, 10000, 10000, 10000}, 5, 50, 100), seed);
    rig(h, {{2, "As Ah"}}, "2c 7d 9h Tc Js");
    Rng rng(seed);
    auto d = botDecision(h, 2, weak, contextFor(weak), {}, rng);
    ASSERT_TRUE(d) << d.error().text.en;
    ASSERT_EQ(d->action.type, ActionType::Raise);
    // A raise to 250 counts as 2.5 big blinds. Over the 300 seeds the set must end up with each
    // allowed size and no other.
    sizes.insert(*d->action.to / 100);
    EXPECT_GE(d->thinkMs, 250);
  }
  // 2.5 BB, or 1.5 / 1.75 / 2 times it (3.75, 4.375, 5) rounded to half big blinds.
  EXPECT_EQ(sizes, (std::set<double>{2.5, 4, 4.5, 5}));
}

TEST(BotDecision, RefusesSeatsThatAreNotToAct) {
  HandState h = start(table({1000, 1000, 1000}, 2, 50, 100));
  Rng rng(1);
  Persona p;
  EXPECT_FALSE(botDecision(h, (h.toAct + 1) % 3, p, contextFor(p), {}, rng));
  EXPECT_FALSE(botDecision(h, 7, p, contextFor(p), {}, rng));
}

// Bots play whole hands: every action they return is legal, raises past 45%
// of the stack preflop are all-ins, thinking never drops below 250 ms.
TEST(BotDecision, EveryActionIsLegalOverRandomHands) {
  Rng rng(77);
  int decisions = 0, postflop = 0;
  for (int hand = 0; hand < 600; ++hand) {
    int n = 2 + rng.integer(8);
    std::vector<Chips> stacks;
    for (int i = 0; i < n; ++i) stacks.push_back(150 + rng.integer(12000));
    AnteType ante = rng.chance(0.5) ? AnteType::BigBlind : AnteType::Classic;
    HandState h = start(table(stacks, rng.integer(n), 50, 100, ante == AnteType::BigBlind ? 100 : 12, ante), hand + 3);
    std::vector<Persona> personas;
    for (int i = 0; i < n; ++i) personas.push_back(drawPersona(rng, 1 + rng.integer(100), "p"));
    SeatRanges ranges(n);
    for (int i = 0; i < n; ++i)
      if (rng.chance(0.5)) ranges[i] = topOfOrder(playabilityOrder(), rng.range(0.05, 0.6));
    while (!h.done && h.toAct >= 0) {
      int chair = h.toAct;
      DecisionContext ctx = contextFor(personas[chair]);
      ctx.tilt = rng.next();
      ctx.icmPressure = rng.next();
      ctx.vsHeroSteal = rng.next();
      auto d = botDecision(h, chair, personas[chair], ctx, ranges, rng);
      ASSERT_TRUE(d) << d.error().text.en;
      EXPECT_GE(d->thinkMs, 250);
      // Read before applyAction, because the limits and the chair's stack change once the action
      // is played. With 4000 chips in stack and bet, a preflop raise may go to 1800 at most, or to
      // the full maxTo.
      const SeatState& me = h.seat(chair);
      auto L = *legalActions(h);
      if (h.street == Street::Preflop && d->action.to) {
        EXPECT_TRUE(*d->action.to <= 0.45 * static_cast<double>(me.stack + me.bet) || *d->action.to == L.maxTo);
      }
      postflop += h.street != Street::Preflop;
      HandState before = h;
      Status s = applyAction(h, d->action);
      ASSERT_TRUE(s.ok()) << s.error().text.en << " street " << static_cast<int>(before.street);
      ++decisions;
    }
  }
  // Floors on the counts keep the loop from passing with hardly a decision made or with hands that
  // end before the flop.
  EXPECT_GT(decisions, 2000);
  EXPECT_GT(postflop, 300);
}

// Share of hands in which chair 4, right before the button, does not fold once chairs 2 and 3
// have. Both personas are measured on the same seeds, so the gap comes from style more than from
// cards.
double shareNotFolded(const Persona& p, int trials) {
  int played = 0;
  for (int seed = 1; seed <= trials; ++seed) {
    HandState h = start(table({4000, 4000, 4000, 4000, 4000, 4000}, 5, 50, 100), seed);
    while (h.toAct != 4) act(h, ActionType::Fold);
    Rng rng(seed * 7);
    auto d = botDecision(h, 4, p, contextFor(p), {}, rng);
    played += d->action.type != ActionType::Fold;
  }
  return static_cast<double>(played) / trials;
}

TEST(BotDecision, LoosePlaysWiderThanTight) {
  Persona loose, tight;
  loose.vpip = 1.7;
  tight.vpip = 0.6;
  // 1.7 and 0.6 are the means drawPersona uses for loose and tight weak players. The margin of 0.1
  // stands for 150 hands out of 1500.
  double wl = shareNotFolded(loose, 1500), wt = shareNotFolded(tight, 1500);
  EXPECT_GT(wl, wt + 0.1) << wl << " " << wt;
}

double callShare(const Persona& p, int trials) {
  int calls = 0;
  for (int seed = 1; seed <= trials; ++seed) {
    // Three chairs: the button shoves 12 BB, the small blind folds, the big blind decides.
    HandState h = start(table({1200, 1200, 1200}, 2, 50, 100), seed);
    act(h, ActionType::Raise, 1200);
    act(h, ActionType::Fold);
    Rng rng(seed);
    auto d = botDecision(h, 1, p, contextFor(p), {}, rng);
    calls += d->action.type == ActionType::Call;
  }
  return static_cast<double>(calls) / trials;
}

TEST(BotDecision, OverShoveCallCallsWider) {
  Persona plain, leaky;
  // The two personas differ in this key alone: applyLeaks is not run and has no case for it, so
  // the wider calls must come from the decision code reading the leak.
  leaky.leaks = {"overShoveCall"};
  EXPECT_GT(callShare(leaky, 1500), callShare(plain, 1500) + 0.05);
}

double postflopCalls(const Persona& p, int trials) {
  int calls = 0;
  for (int seed = 1; seed <= trials; ++seed) {
    // Heads-up to the flop; the button bets the pot and the big blind decides.
    HandState h = start(table({5000, 5000}, 0, 50, 100), seed);
    act(h, ActionType::Call);
    act(h, ActionType::Check);
    act(h, ActionType::Bet, 200);
    int chair = h.toAct;
    Rng rng(seed);
    auto d = postflopDecision(h, chair, p, 0, {}, rng);
    calls += d->action.type == ActionType::Call;
  }
  return static_cast<double>(calls) / trials;
}

TEST(BotDecision, CallingStationCallsMorePostflop) {
  Persona plain, station;
  station.leaks = {"callingStation"};
  // Set by hand to the 0.4 that applyLeaks would add, since filling leaks directly changes no
  // number.
  station.defence = 0.4;
  EXPECT_GT(postflopCalls(station, 800), postflopCalls(plain, 800) + 0.03);
}

TEST(BotDecision, ThinkTimeFloor) {
  Persona fast;
  // So small a factor should push each draw under the floor, hence the exact comparison with 250.
  fast.speed = 0.01;
  Rng rng(2);
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(thinkTime(fast, {ActionType::Fold, std::nullopt}, 0.1, 0, 0, rng, true), 250);
}

}  // namespace
}  // namespace vaskel

#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {
namespace {

TEST(BotDecision, ShortStackShovesTheChart) {
  HeuristicOnly heuristic;
  // A persona like the reference, first in on the button at 10 BB: pure chart
  // classes are always shoved and never-shoved classes folded.
  Persona plain;
  Range chart = pushChart(10, 0, 6, 0);
  int pure = 0;
  for (int seed = 1; seed <= 600; ++seed) {
    HandState h = start(table({1000, 1000, 1000, 1000, 1000, 1000}, 5, 50, 100), seed);
    while (h.toAct != 5) act(h, ActionType::Fold);
    const SeatState& me = h.seat(5);
    float w = chart[classOf(me.hole[0], me.hole[1])];
    // Mixed classes may either shove or fold, so one draw proves nothing about them.
    if (w != 0 && w != 1) continue;
    ++pure;
    Rng rng(seed);
    auto d = botDecision(h, 5, plain, contextFor(plain), {}, rng);
    ASSERT_TRUE(d);
    bool shoved = d->action.to && *d->action.to == 1000;
    EXPECT_EQ(shoved, w == 1) << handClass(classOf(me.hole[0], me.hole[1])).name;
  }
  EXPECT_GT(pure, 400);
}

}  // namespace
}  // namespace vaskel
