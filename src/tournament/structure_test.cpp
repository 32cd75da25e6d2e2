/*
 * Pins the blind ladder, the antes, the search for the closest level and the prize tables to
 * worked figures. The level tests vary one configuration by speed and ante rule, and the payout
 * tests end with a sweep of fields, buy-ins and paid places that checks the sum, the order and the
 * floor.
 */
#include "tournament/structure.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vaskel {
namespace {

TournamentConfig withStructure(Structure s) {
  TournamentConfig c = defaultConfig();
  c.structure = s;
  return c;
}

// Each speed is checked from the first blinds to its top: hyper climbs two rungs a level and
// reaches rung 40 at index 20, turbo at 27, standard at 40.
TEST(Structure, LaddersClimbAtTheirSpeed) {
  struct Case {
    Structure s;
    std::vector<Chips> bigBlinds;  // from level index 0
    int top;                       // first index at 500000/1000000
  } cases[] = {
      {Structure::Standard, {100, 120, 150, 200, 250, 300, 400}, 40},
      {Structure::Turbo, {100, 120, 200, 250, 400, 500, 800}, 27},
      {Structure::Hyper, {100, 150, 250, 400, 600, 1000}, 20},
  };
  for (const Case& c : cases) {
    TournamentConfig cfg = withStructure(c.s);
    for (size_t e = 0; e < c.bigBlinds.size(); ++e) {
      Level l = levelAt(cfg, static_cast<int>(e));
      EXPECT_EQ(l.bb, c.bigBlinds[e]) << structureId(c.s) << " " << e;
      EXPECT_EQ(l.sb * 2, l.bb);
      EXPECT_EQ(l.n, static_cast<int>(e) + 1);
    }
    EXPECT_EQ(topLevelIndex(cfg), c.top) << structureId(c.s);
    // With the level before still under 1000000, the stated top is really the first one there.
    EXPECT_LT(levelAt(cfg, c.top - 1).bb, 1000000);
    for (int e : {c.top, c.top + 1, 100}) {
      EXPECT_EQ(levelAt(cfg, e).bb, 1000000);
      EXPECT_EQ(levelAt(cfg, e).sb, 500000);
    }
  }
  // Small blinds that are not round: 60, 75, 125.
  EXPECT_EQ(levelAt(defaultConfig(), 1).sb, 60);
  EXPECT_EQ(levelAt(defaultConfig(), 2).sb, 75);
  EXPECT_EQ(levelAt(defaultConfig(), 4).sb, 125);
}

TEST(Structure, Antes) {
  TournamentConfig cfg = defaultConfig();  // "bb" antes from level 3
  EXPECT_EQ(levelAt(cfg, 1).anteType, AnteRule::None);
  EXPECT_EQ(levelAt(cfg, 1).ante, 0);
  EXPECT_EQ(levelAt(cfg, 2).anteType, AnteRule::BigBlind);
  EXPECT_EQ(levelAt(cfg, 2).ante, 150);

  // The classic ante is an eighth of the big blind: 100 gives 12.5 and so 13, 150 gives 18.75 and
  // so 19.
  cfg.antes = AnteRule::Classic;
  cfg.anteFromLevel = 1;
  // Big blinds 100, 120, 150, 250, 300 at standard indexes 0, 1, 2, 4, 5; halves round up.
  const std::pair<int, Chips> classic[] = {{0, 13}, {1, 15}, {2, 19}, {4, 31}, {5, 38}};
  for (auto [e, ante] : classic) {
    EXPECT_EQ(levelAt(cfg, e).ante, ante) << e;
    EXPECT_EQ(levelAt(cfg, e).anteType, AnteRule::Classic);
  }

  // Without a starting level no ante is due, even though the rule is still classic. The reverse
  // case follows: a starting level with the rule set to none.
  cfg.anteFromLevel.reset();
  for (int e : {0, 2, 30, 100}) EXPECT_EQ(levelAt(cfg, e).ante, 0);
  cfg.anteFromLevel = 1;
  cfg.antes = AnteRule::None;
  EXPECT_EQ(levelAt(cfg, 10).anteType, AnteRule::None);
  EXPECT_EQ(levelAt(cfg, 10).ante, 0);
}

TEST(Structure, StartingStackAndClosestLevel) {
  TournamentConfig cfg = defaultConfig();
  cfg.startBB = 75;
  EXPECT_EQ(startingStack(cfg), 7500);
  EXPECT_EQ(levelForBB(cfg, 100), 0);
  // A target below the whole ladder falls back to the first level.
  EXPECT_EQ(levelForBB(cfg, 1), 0);
  EXPECT_EQ(levelForBB(cfg, 3164.6), 15);  // 3000 is closer than 4000 in ratio
  EXPECT_EQ(levelForBB(cfg, 1e12), 40);    // the scan stops at the top of the ladder
  cfg.structure = Structure::Hyper;
  EXPECT_EQ(levelForBB(cfg, 1e12), 20);
  EXPECT_EQ(levelForBB(cfg, 700), 4);  // hyper has 600 (index 4), not 800
}

// For six players at 20 with two places the pool is 120 and the floor 28. The remaining 64 is
// split by weight into 70.17 and 49.82, and the lost cent brings first place to 70.18. With a
// single paid place the whole pool goes to it.
TEST(Payouts, StatedExamples) {
  EXPECT_EQ(payoutTable(9, 10), (std::vector<double>{39.68, 27.28, 23.04}));
  EXPECT_EQ(payoutTable(2, 10), (std::vector<double>{20}));
  EXPECT_EQ(payoutTable(6, 20, 2), (std::vector<double>{70.18, 49.82}));
  std::vector<int64_t> big = payoutCents(300, 10);
  ASSERT_EQ(big.size(), 45u);
  EXPECT_EQ(big.front(), 51001);
  EXPECT_EQ(big.back(), 2732);
  EXPECT_EQ(std::accumulate(big.begin(), big.end(), int64_t{0}), 300000);
}

TEST(Payouts, PaidPlaces) {
  // The pairs sit on both sides of each threshold. Eleven players would give 1.65 places by the 15
  // percent rule, which the minimum of three overrides.
  const std::pair<int, int> autoPlaces[] = {{2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {10, 3},
                                            {11, 3}, {23, 3}, {300, 45}, {3000, 450}};
  for (auto [field, places] : autoPlaces) {
    EXPECT_EQ(autoPaidPlaces(field), places) << field;
    EXPECT_EQ(payoutTable(field, 1).size(), static_cast<size_t>(places));
  }
  EXPECT_EQ(paidPlacesFor(10, 0.2), 1);    // at least one
  EXPECT_EQ(paidPlacesFor(10, 50), 10);    // at most the field
  EXPECT_EQ(paidPlacesFor(100, 12.5), 13);  // halves up
}

// Every table sums to the pool to the cent, never rises down the list and
// pays every place at least the floor.
TEST(Payouts, SumToThePoolAndDecrease) {
  for (int field : {2, 3, 5, 9, 10, 11, 27, 100, 301, 999, 3000})
    for (double buyin : {0.0, 1.0, 2.5, 10.0, 33.33, 109.0})
      for (std::optional<double> paid : {std::optional<double>{}, std::optional<double>{1}, std::optional<double>{7}}) {
        std::vector<int64_t> cents = payoutCents(field, buyin, paid);
        // The expected pool is rounded on its own here, so an error in the function's rounding
        // would show up as a cent of difference.
        int64_t pool = static_cast<int64_t>(std::llround(field * buyin * 100));
        EXPECT_EQ(std::accumulate(cents.begin(), cents.end(), int64_t{0}), pool) << field << " " << buyin;
        // Equal neighbours are accepted because a free tournament pays zero at every place.
        for (size_t k = 1; k < cents.size(); ++k) EXPECT_LE(cents[k], cents[k - 1]) << field << " " << buyin;
        for (int64_t c : cents) EXPECT_GE(c, 0);
        if (cents.size() > 1 && buyin > 0) {
          double floorPrize = buyin * std::min(1.4, 0.5 * field / cents.size());
          // The floor may fall between two cents and prizes are rounded down, so one cent of slack
          // is allowed.
          EXPECT_GE(cents.back(), static_cast<int64_t>(floorPrize * 100) - 1) << field << " " << buyin;
        }
      }
}

}  // namespace
}  // namespace vaskel
