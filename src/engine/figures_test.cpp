/*
 * Checks the outs counter on fixed boards, then the hero's figures on one rigged three-player
 * hand. The hand tests share the same starting table and play real actions on it, so the expected
 * amounts follow from the posts and bets made before each check. Equity is compared both with a
 * direct simulation using the same seed and with a loose numeric range.
 */
#include "engine/figures.h"

#include <gtest/gtest.h>

#include "core/equity.h"
#include "engine/outs.h"
#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;
using A = ActionType;

// The text must name at least two cards; later ones are ignored.
std::array<Card, 2> hole(const char* text) {
  auto c = cards(text);
  return {c[0], c[1]};
}

TEST(Outs, CountsAndLabels) {
  struct Case {
    const char* hole;
    const char* board;
    int outs;  // 0 = none
    const char* label;
  } cases[] = {
      {"As Ks", "Qs Jd 2s", 12, "flush + straight draw"},  // 9 spades + 3 other tens
      {"Ah Kh", "9h 8h 7c 6d", 9, "flush draw"},           // a ten or five straightens the board for all
      {"9c 8d", "7h 6s 2c", 8, "open-ended straight draw"},
      {"9c 8d", "Jh 7s 2c", 4, "gutshot"},
      {"7c 7d", "7h Ks 2c", 7, "draw"},  // a set: full house and quads cards
      {"Ac Kd", "7h 8s 2c", 0, ""},      // pairs and two pair never count
      {"9c 8d", "7h 6s 5c", 0, ""},      // already a straight
      {"9c 8d", "7h 6s", 0, ""},         // not a flop
      {"9c 8d", "7h 6s 2c 2d Kh", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hole) + " / " + c.board);
    auto o = countOuts(hole(c.hole), cards(c.board));
    // No draw is reported as an empty optional, not as a result holding zero outs.
    if (c.outs == 0) {
      EXPECT_FALSE(o);
      continue;
    }
    ASSERT_TRUE(o);
    EXPECT_EQ(o->outs, c.outs);
    EXPECT_EQ(static_cast<int>(o->cards.size()), c.outs);
    EXPECT_EQ(o->label.en, c.label);
    EXPECT_FALSE(o->label.fr.empty());
  }
  // The ten of spades completes both draws but counts once, as a flush out, so 9 + 3 gives the
  // total of 12.
  auto fs = countOuts(hole("As Ks"), cards("Qs Jd 2s"));
  EXPECT_EQ(fs->flushOuts, 9);
  EXPECT_EQ(fs->straightOuts, 3);
  EXPECT_EQ(fs->label.fr, "tirage couleur + quinte");
}

// Button (hero, 1000), SB 2000, BB 3000; blinds 50/100, classic ante 10.
HandState heroTable() {
  // After the posts the stacks behind are 990, 1940 and 2890, with 30 in antes and 150 in blinds.
  HandState h = start(table({1000, 2000, 3000}, 0, 50, 100, 10, AnteType::Classic));
  rig(h, {{0, "Ah Kh"}, {1, "7c 2d"}, {2, "Qc Js"}}, "9h 8h 2c 5s 3d");
  return h;
}

TEST(HeroFigures, PreflopOddsStacksAndDeadMoney) {
  HandState h = heroTable();
  ASSERT_EQ(h.toAct, 0);
  HeroFigures f = heroFigures(h, 0, {}, false);
  EXPECT_EQ(f.toCall, 100);
  EXPECT_EQ(f.pot, 180);
  EXPECT_DOUBLE_EQ(*f.potOdds, 1.8);
  EXPECT_DOUBLE_EQ(*f.neededEquity, 100.0 / 280);
  EXPECT_DOUBLE_EQ(f.deadMoneyBB, 0.3);
  ASSERT_EQ(f.opponents.size(), 2u);
  EXPECT_EQ(f.opponents[0].seat, 1);
  EXPECT_EQ(f.opponents[0].name, "Player 1");
  // The hero's 990 is the smaller side against both opponents, and 990 / 100 gives 9.9; the ante
  // is already gone from it.
  EXPECT_DOUBLE_EQ(f.opponents[0].effectiveBB, 9.9);
  EXPECT_DOUBLE_EQ(f.opponents[1].effectiveBB, 9.9);
  EXPECT_FALSE(f.spr);
  EXPECT_FALSE(f.outs);
  EXPECT_FALSE(f.equity);
  // Not the hero's turn: nothing to call.
  EXPECT_EQ(heroFigures(h, 1, {}, false).toCall, 0);
}

TEST(HeroFigures, EquityUsesTheHandsOwnGenerator) {
  HandState h = heroTable();
  std::vector<std::optional<Range>> ranges(3);
  HeroFigures random = heroFigures(h, 0, ranges, true);
  ASSERT_TRUE(random.equity);
  EXPECT_EQ(random.trials, 2500);
  EXPECT_EQ(random.equitySource.en, "against random hands");
  EXPECT_EQ(random.equitySource.fr, "contre des mains aléatoires");
  Rng seeded(7 + 0);  // hand id + board size
  // Exact equality holds only while heroFigures uses the same seed, trial count, hole cards and
  // range list as this direct call.
  EXPECT_DOUBLE_EQ(*random.equity, equityMonteCarlo({h.seat(0).hole[0], h.seat(0).hole[1]}, {},
                                                    {fullRange(), fullRange()}, 2500, seeded));
  EXPECT_NEAR(*random.equity, 0.51, 0.04);  // AKs against two random hands

  // Ranges are indexed by chair but opponents skip the hero, so chair 2 is opponents[1]. Chair 1
  // keeps no estimate, yet one estimate is enough to change the source label.
  ranges[2] = *parseRange("QQ+, AKs");
  HeroFigures est = heroFigures(h, 0, ranges, true);
  EXPECT_EQ(est.equitySource.en, "against estimated ranges (preflop)");
  EXPECT_FALSE(est.opponents[0].rangeWidth);
  EXPECT_NEAR(*est.opponents[1].rangeWidth, rangeWidth(*ranges[2]), 1e-12);
  EXPECT_LT(*est.equity, *random.equity);
}

TEST(HeroFigures, AfterTheFlopSprAndOuts) {
  HandState h = heroTable();
  act(h, A::Call);   // hero
  act(h, A::Fold);   // SB
  act(h, A::Check);  // BB
  ASSERT_EQ(h.street, Street::Flop);
  act(h, A::Bet, 200);  // BB bets into the hero
  HeroFigures f = heroFigures(h, 0, {}, true);
  EXPECT_EQ(f.toCall, 200);
  EXPECT_EQ(f.pot, 480);
  // min(hero's 890, largest effective 890) over the 280 in before this street.
  EXPECT_DOUBLE_EQ(*f.spr, 890.0 / 280);
  ASSERT_TRUE(f.outs);
  EXPECT_EQ(f.outs->outs, 9);
  EXPECT_EQ(f.outs->label.en, "flush draw");
  EXPECT_EQ(f.trials, 1500);
  ASSERT_EQ(f.opponents.size(), 1u);

  // The hero folds before the flop while the other two play on. Equity is requested, yet the
  // figures that need a live hero must stay empty.
  HandState folded = heroTable();
  act(folded, A::Fold);
  act(folded, A::Call);
  act(folded, A::Check);
  ASSERT_EQ(folded.street, Street::Flop);
  HeroFigures gone = heroFigures(folded, 0, {}, true);
  EXPECT_FALSE(gone.spr);
  EXPECT_FALSE(gone.outs);
  EXPECT_FALSE(gone.equity);
}

}  // namespace
}  // namespace vaskel
