#include "icm/icm_pushfold.h"

#include <gtest/gtest.h>

#include <cmath>

#include "strategy/pushfold/pushfold.h"

namespace vaskel {
namespace {

IcmPushFoldSpec spec(std::vector<double> stacks, std::vector<double> payouts, double ante = 0,
                     std::string anteType = "none") {
  return IcmPushFoldSpec{std::move(stacks), std::move(payouts), ante, std::move(anteType)};
}

TEST(IcmPushFoldGame, PostsShovesAndOutcomes) {
  // Heads-up, big blind ante 1: the big blind posts it before its blind.
  auto g = icmPushFoldGame(spec({10, 10}, {1}, 1, "bb"));
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(g->sb, 0);
  EXPECT_EQ(g->bb, 1);
  EXPECT_EQ(g->pushers(), 1);
  EXPECT_EQ(g->pairCount(), 1);
  EXPECT_EQ(g->antePosted, (std::vector<double>{0, 1}));
  EXPECT_EQ(g->blinds, (std::vector<double>{0.5, 1}));
  EXPECT_EQ(g->shove[0], 9);  // covered by the 9 the big blind has behind
  // Both blinds and the ante go to the winner of the showdown; the SB keeps 1 back.
  EXPECT_EQ(settleBets(*g, {9, 9}, {0, 1}), (std::vector<double>{20, 0}));
  EXPECT_EQ(settleBets(*g, {9, 9}, {1, 0}), (std::vector<double>{1, 19}));
  EXPECT_NEAR(g->winI[0][0], 500, 1e-9);  // chip-linear with one prize: +10 of 20 chips
  EXPECT_NEAR(g->allFold[0], -25, 1e-9);
  EXPECT_NEAR(g->steal[0][1], -100, 1e-9);  // the big blind loses blind and ante

  // The biggest stack shoves only what the largest stack behind him can call.
  auto big = icmPushFoldGame(spec({40, 12, 15, 8}, {50, 30, 20}));
  ASSERT_TRUE(big.ok());
  EXPECT_EQ(big->shove[0], 15);
  EXPECT_EQ(big->shove[1], 12);
  EXPECT_EQ(big->shove[2], 8);  // the small blind, covered only by the big blind's 8
  // A short caller wins 8 from each bet; the shover takes back what he covered.
  auto finals = settleBets(*big, {15, 0, 0.5, 8}, {3, 0});
  EXPECT_EQ(finals, (std::vector<double>{32, 12, 14.5, 16.5}));
}

TEST(IcmPushFold, HeadsUpAndStoppingRule) {
  auto r = solveIcmPushFold(spec({15, 10}, {0.65, 0.35}), 300, 0.0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->n, 2);
  EXPECT_EQ(r->iters, 300);
  ASSERT_EQ(r->pushEv.size(), 1u);
  ASSERT_EQ(r->call.size(), 1u);
  for (float w : r->push[1]) EXPECT_EQ(w, 0.5f);  // the big blind never shoves
  EXPECT_GT(rangeWidth(r->push[0]), rangeWidth(r->call[0]));
  EXPECT_GE(r->exploit, 0);

  // A target that is met at the first measurement stops there.
  auto quick = solveIcmPushFold(spec({15, 10}, {0.65, 0.35}), 300, 1e9);
  ASSERT_TRUE(quick.ok());
  EXPECT_EQ(quick->iters, kIcmPushFoldMeasureEvery);
  // More iterations bring the profile closer to equilibrium.
  auto longer = solveIcmPushFold(spec({15, 10}, {0.65, 0.35}), 2000, 0.0);
  ASSERT_TRUE(longer.ok());
  EXPECT_LT(longer->exploit, quick->exploit);
}

// With one prize ICM is linear in chips, so every value is a chip EV scaled by
// 1000 / total chips and the equilibrium is the chip push/fold equilibrium.
TEST(IcmPushFold, WinnerTakesAllIsChipEv) {
  auto r = solveIcmPushFold(spec({10, 10, 10}, {1}), 1000, 0.0);
  ASSERT_TRUE(r.ok());
  const double scale = 1000.0 / 30;
  PushFoldSpot btn = pushFoldSpot(10, 0, 3, 0);
  std::vector<Range> calls = {r->callOf(0, 1), r->callOf(0, 2)};
  for (int c = 0; c < kClassCount; c += 7) {
    EXPECT_NEAR(r->pushEv[0][c] - r->foldEv[0], scale * pushEv(c, btn, calls), 1e-4) << handClass(c).name;
    EXPECT_NEAR(r->callEv[r->pair(0, 2)][c] - r->callFoldEv[r->pair(0, 2)], scale * callEvVsPush(c, btn, 1, r->push[0]),
                1e-4);
  }
  PushFoldSpot sb = pushFoldSpot(10, -1, 3, 0);
  for (int c = 0; c < kClassCount; c += 11)
    EXPECT_NEAR(r->pushEv[1][c] - r->foldEv[1], scale * pushEv(c, sb, {r->callOf(1, 2)}), 1e-4);

  EXPECT_NEAR(rangeWidth(r->push[0]), rangeWidth(solvePushFold(btn).push), 0.02);
  EXPECT_NEAR(rangeWidth(r->push[1]), rangeWidth(solvePushFold(sb).push), 0.02);
  EXPECT_NEAR(rangeWidth(r->callOf(1, 2)), rangeWidth(solvePushFold(sb).calls[0]), 0.02);
}

// On the bubble calling costs more than it wins: calls tighten.
TEST(IcmPushFold, BubbleTightensCalls) {
  auto chip = solveIcmPushFold(spec({10, 10, 10, 10}, {1}), 1000, 0.0);
  auto bubble = solveIcmPushFold(spec({10, 10, 10, 10}, {0.5, 0.3, 0.2}), 1000, 0.0);
  ASSERT_TRUE(chip.ok() && bubble.ok());
  EXPECT_LT(rangeWidth(bubble->callOf(0, 3)), rangeWidth(chip->callOf(0, 3)) - 0.03);
  EXPECT_LT(bubble->exploit, 0.05);
}

TEST(IcmPushFold, ExtremeStacksStayFinite) {
  // Players whose ante takes their whole stack, and a micro stack in the big blind.
  auto r = solveIcmPushFold(spec({0.2, 50, 0.8, 30, 0.3}, {60, 40}, 1, "classic"), 200, 0.02);
  ASSERT_TRUE(r.ok());
  auto finite = [](double v) { return std::isfinite(v); };
  for (const auto& e : r->pushEv)
    for (double v : e) ASSERT_TRUE(finite(v));
  for (const auto& e : r->callEv)
    for (double v : e) ASSERT_TRUE(finite(v));
  for (double v : r->foldEv) ASSERT_TRUE(finite(v));
  for (double v : r->callFoldEv) ASSERT_TRUE(finite(v));
  ASSERT_TRUE(finite(r->exploit));
  for (const Range& p : r->push)
    for (float w : p) ASSERT_TRUE(w >= 0 && w <= 1);
}

TEST(IcmPushFold, BadSpecs) {
  struct Case {
    IcmPushFoldSpec s;
    const char* en;
  } cases[] = {
      {spec({10}, {1}), "ICM push/fold: 2 to 9 players"},
      {spec(std::vector<double>(10, 5), {1}), "ICM push/fold: 2 to 9 players"},
      {spec({10, -2}, {1}), "positive"},
      {spec({10, std::nan("")}, {1}), "not a number"},
      {spec({10, 10}, {}), "no payouts"},
      {spec({10, 10}, {0, 0}), "sum to zero"},
      {spec({10, 10}, {1}, -1, "classic"), "ante"},
  };
  for (const Case& c : cases) {
    auto r = icmPushFold(c.s, 100, 0.02);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().text.en.find(c.en), std::string::npos) << r.error().text.en;
    EXPECT_FALSE(r.error().text.fr.empty());
  }
  EXPECT_EQ(icmPushFold(spec({10}, {1})).error().text.fr, "push/fold ICM : 2 à 9 joueurs");
}

TEST(IcmPushFold, CacheKeys) {
  IcmPushFoldSpec s = spec({12.004, 8, 20}, {50, 30, 20}, 0.5, "bb");
  auto a = icmPushFold(s, 100, 0.03);
  auto b = icmPushFold(spec({12, 8, 20}, {50, 30, 20}, 0.5, "bb"), 100, 0.03);  // same stacks to 0.01
  auto c = icmPushFold(s, 150, 0.03);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  EXPECT_EQ(a->get(), b->get());
  EXPECT_NE(a->get(), c->get());
  EXPECT_EQ(icmPushFoldCacheKey(s, 100, 0.03), "[[12,8,20],[50,30,20],0.5,\"bb\"]100|0.03");
  EXPECT_LE(icmPushFoldCacheSize(), kIcmPushFoldCacheCapacity);
}

}  // namespace
}  // namespace vaskel
