#include "strategy/pushfold/pushfold.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/equity.h"

namespace vaskel {
namespace {

int cls(const char* name) { return classByName(name); }
Range range(const char* text) { return *parseRange(text); }

TEST(PushFoldSpot, StandardPosts) {
  struct Case {
    double stack;
    int position, players;
    double ante;
    double pusherPost;
    std::vector<double> callerPosts;
    double dead;
  } cases[] = {
      {10, 2, 9, 0, 0, {0, 0, 0.5, 1}, 1.5},
      {10, 0, 9, 1, 0, {0.5, 1}, 2.5},
      {8, -1, 9, 0.5, 0.5, {1}, 2},
      {10, 3, 2, 0, 0.5, {1}, 1.5},  // heads-up: the small blind shoves into the big blind
  };
  for (const Case& c : cases) {
    PushFoldSpot s = pushFoldSpot(c.stack, c.position, c.players, c.ante);
    EXPECT_EQ(s.stack, c.stack);
    EXPECT_EQ(s.pusherPost, c.pusherPost);
    EXPECT_EQ(s.callerPosts, c.callerPosts);
    EXPECT_DOUBLE_EQ(s.dead, c.dead);
  }
}

TEST(PushFoldEv, FormulasOnSmallSpots) {
  PushFoldSpot hu = pushFoldSpot(10, -1, 2, 0);
  const Range any = fullRange(), none = emptyRange(), qq = range("QQ+");
  // Nobody calls: the shove wins the dead money, measured from folding.
  EXPECT_DOUBLE_EQ(pushEv(cls("72o"), hu, {none}), 1.5);
  // Always called: equity x pot if called - risk.
  const double eq = equityVsRange(cls("AKs"), any);
  EXPECT_NEAR(pushEv(cls("AKs"), hu, {any}), eq * 20 - 9.5, 1e-9);
  // Called by QQ+ only: share with card removal (AKs blocks some AA and KK).
  const double u = callShare(cls("AKs"), qq);
  EXPECT_NEAR(u, (3 + 3 + 6) / 1225.0, 1e-12);  // each AKs combo leaves 3 AA, 3 KK, 6 QQ
  EXPECT_NEAR(pushEv(cls("AKs"), hu, {qq}),
              u * (equityVsRange(cls("AKs"), qq) * 20 - 9.5) + (1 - u) * 1.5, 1e-9);
  // Calling a shove from the big blind with 1 posted.
  EXPECT_NEAR(callEvVsPush(cls("QQ"), hu, 0, any), equityVsRange(cls("QQ"), any) * 20 - 9, 1e-9);

  // Two callers: the second is asked only when the first folds.
  PushFoldSpot btn = pushFoldSpot(10, 0, 9, 0);
  const double u1 = callShare(cls("A5s"), qq), e1 = equityVsRange(cls("A5s"), qq);
  const double want = u1 * (e1 * (1.5 - 0.5 + 20) - 10) + (1 - u1) * (u1 * (e1 * (1.5 - 1 + 20) - 10)) +
                      (1 - u1) * (1 - u1) * 1.5;
  EXPECT_NEAR(pushEv(cls("A5s"), btn, {qq, qq}), want, 1e-9);
}

TEST(PushFoldEv, BestResponseCallsAreThePositiveCalls) {
  PushFoldSpot spot = pushFoldSpot(10, 2, 9, 0);  // callers posting 0, 0, 0.5, 1
  const Range push = range("22+, A2+, K9+, QT+");
  std::vector<Range> calls = bestResponseCalls(spot, push);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], calls[1]);  // same post, one range
  EXPECT_NE(calls[1], calls[3]);  // the big blind calls wider
  EXPECT_GT(rangeWidth(calls[3]), rangeWidth(calls[2]));
  for (int p = 0; p < 4; ++p)
    for (int c = 0; c < kClassCount; ++c)
      EXPECT_EQ(calls[p][c] == 1.0f, callEvVsPush(c, spot, p, push) > 0) << p << " " << handClass(c).name;
  EXPECT_DOUBLE_EQ(pushEvVsBestResponse(cls("KQo"), spot, push), pushEv(cls("KQo"), spot, calls));
}

TEST(PushFoldSolver, ButtonTenBigBlindsAndEquilibrium) {
  PushFoldSpot spot = pushFoldSpot(10, 0, 9, 0);
  PushFoldResult r = solvePushFold(spot);
  EXPECT_NEAR(rangeWidth(r.push), 0.306, 0.005);
  ASSERT_EQ(r.calls.size(), 2u);
  for (int c = 0; c < kClassCount; ++c) {
    // evPush is measured against the reported calling ranges.
    EXPECT_NEAR(r.evPush[c], pushEv(c, spot, r.calls), 1e-6);
    // Folded classes lose little by folding, shoved ones little by shoving;
    // after 90 iterations the mixed ones are within a fraction of a BB.
    if (r.push[c] == 0) {
      EXPECT_LT(r.evPush[c], 0.1) << handClass(c).name;
    } else if (r.push[c] == 1) {
      EXPECT_GT(r.evPush[c], -0.1) << handClass(c).name;
    } else {
      EXPECT_LT(std::fabs(r.evPush[c]), 0.5) << handClass(c).name;
    }
    // Reported frequencies are snapped.
    for (float w : {r.push[c], r.calls[0][c], r.calls[1][c]})
      EXPECT_TRUE(w == 0 || w == 1 || (w >= kSnapLow && w <= kSnapHigh)) << w;
  }
  EXPECT_EQ(r.push[cls("AA")], 1.0f);
  EXPECT_EQ(r.push[cls("72o")], 0.0f);
  EXPECT_LT(pushFoldExploitability(spot, r), 0.05);
  // Heads-up and small blind first in are one spot.
  PushFoldResult hu = solvePushFold(pushFoldSpot(10, 4, 2, 0)), sb = solvePushFold(pushFoldSpot(10, -1, 9, 0));
  EXPECT_EQ(hu.push, sb.push);
  EXPECT_NEAR(rangeWidth(sb.push), 0.573, 0.01);
}

TEST(PushFoldSolver, SnapsFrequencies) {
  Range r{};
  r[0] = 0.93f;
  r[1] = 0.07f;
  r[2] = 0.5f;
  r[3] = 0.9f;
  r[4] = 0.1f;
  snapRange(r);
  EXPECT_EQ(r[0], 1.0f);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_EQ(r[2], 0.5f);
  EXPECT_EQ(r[3], 0.9f);
  EXPECT_EQ(r[4], 0.1f);
}

TEST(PushFoldCache, KeysAndSharing) {
  PushFoldKey k = pushFoldKey(10.3, 0, 9, 0.12);
  EXPECT_EQ(k.text, "10.5|0|9|0.125");
  EXPECT_EQ(pushFoldKey(0.2, 3, 9, 0).text, "1|3|9|0");
  EXPECT_EQ(pushFoldKey(40, -1, 9, 1).text, "25|-1|9|1");
  // Heads-up is keyed as the small blind's spot, never as a nine-handed button.
  EXPECT_EQ(pushFoldKey(10, 0, 2, 0).text, "10|-1|9|0");

  // Other tests of the same process may have filled the cache already: the
  // second request of the same key must add nothing.
  auto a = cachedPushFold(10.3, 0, 9, 0.12);
  const size_t after = pushFoldCacheSize();
  auto b = cachedPushFold(10.4, 0, 6, 0.1);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(pushFoldCacheSize(), after);
  EXPECT_EQ(a->push, solvePushFold(pushFoldSpot(10.5, 0, 9, 0.125)).push);
  EXPECT_EQ(cachedPushFold(10, 0, 2, 0)->push, cachedPushFold(10, -1, 9, 0)->push);
}

SeatView seat(const char* name, double stack, double bet = 0) {
  SeatView s;
  s.name = name;
  s.stack = stack;
  s.bet = s.total = bet;
  return s;
}

// Six chairs, button on chair 3, blinds 50/100 on chairs 4 and 5, antes 60.
TableView sixHanded() {
  TableView t;
  const double stacks[6] = {1500, 2200, 900, 3000, 1200, 1800};
  const char* names[6] = {"P0", "P1", "P2", "P3", "P4", "P5"};
  for (int c = 0; c < 6; ++c) t.seats.push_back(seat(names[c], stacks[c]));
  t.button = 3;
  t.sbSeat = 4;
  t.bbSeat = 5;
  t.bb = 100;
  t.deadAntes = 60;
  t.seats[4]->stack -= 50;
  t.seats[4]->bet = t.seats[4]->total = 50;
  t.seats[5]->stack -= 100;
  t.seats[5]->bet = t.seats[5]->total = 100;
  t.currentBet = 100;
  return t;
}

TEST(PushSpotFromHand, OrderStacksAndPot) {
  TableView t = sixHanded();
  EXPECT_EQ(preflopOrder(t), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  t.seats[0]->folded = true;
  auto s = pushSpotFromHand(t, 1);  // callers 2, 3, SB, BB
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s->callerPosts, (std::vector<double>{0, 0, 0.5, 1}));
  EXPECT_DOUBLE_EQ(s->stack, 22);  // covered by the button's 3000
  EXPECT_DOUBLE_EQ(s->dead, 2.1);
  EXPECT_EQ(s->pusherPost, 0);
  auto sb = pushSpotFromHand(t, 4);
  ASSERT_TRUE(sb.ok());
  EXPECT_EQ(sb->callerPosts, (std::vector<double>{1}));
  EXPECT_DOUBLE_EQ(sb->stack, 12);  // own 1150 + 50 below the big blind's 1800
  EXPECT_DOUBLE_EQ(sb->pusherPost, 0.5);
  EXPECT_FALSE(pushSpotFromHand(t, 7).ok());

  // Heads-up the button is the small blind and acts first.
  TableView hu;
  hu.seats = {seat("A", 950, 50), seat("B", 900, 100)};
  hu.button = 0;
  hu.bb = 100;
  placeBlinds(hu);
  EXPECT_EQ(hu.sbSeat, 0);
  EXPECT_EQ(preflopOrder(hu), (std::vector<int>{0, 1}));
  auto h = pushSpotFromHand(hu, 0);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h->callerPosts, (std::vector<double>{1}));
  EXPECT_DOUBLE_EQ(h->stack, 10);
}

TEST(PushFoldSpot, RejectsWhatItCannotValue) {
  const PushFoldSpot bad[] = {
      {0, 0, {1}, 1.5},
      {10, 0, {}, 1.5},
      {10, -0.5, {1}, 1.5},
      {10, 0, {1}, -1},
      {10, 0, {std::nan("")}, 1.5},
      {10, 0, {12}, 1.5},
  };
  for (const PushFoldSpot& s : bad) EXPECT_FALSE(checkSpot(s).ok());
  EXPECT_TRUE(checkSpot(pushFoldSpot(10, 7, 9, 1.5)).ok());
}

}  // namespace
}  // namespace vaskel
