/*
 * Checks the postflop arithmetic against values worked out by hand: pot odds, bluff shares,
 * stack-to-pot ratios, hit chances, the number of bets that reach all-in, and combination counts
 * with their French and English texts. The tests walk tables of cases and stream a name or the
 * inputs into the failure message, so the failing row can be found. Edge rows pin the results for
 * empty pots, missing stacks and zero equity.
 */
#include "coach/postflop_maths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

TEST(PostflopMaths, FormulaTable) {
  struct Case {
    const char* what;
    double got, want;
  };
  // The wanted values are written as fractions that show their origin. Calling a shove at SPR 4
  // risks 4 for a final pot of 1 + 4 + 4, hence 4/9; an infinite SPR tends to 0.5. Three pot-size
  // bets multiply the pot by 27, which is 1 + 2 × 13, so SPR 13 gives a fraction of 1.
  const Case cases[] = {
      {"mdf half pot", mdf(10, 5), 10.0 / 15},
      {"mdf pot", mdf(1, 1), 0.5},
      {"folds needed half pot", foldsNeeded(10, 5), 1.0 / 3},
      {"folds needed third", foldsNeeded(1, 1.0 / 3), 0.25},
      {"max bluff share pot", maxBluffShare(1, 1), 1.0 / 3},
      {"max bluff share half", maxBluffShare(10, 5), 0.25},
      {"bluffs per value pot", bluffsPerValue(1, 1), 0.5},
      {"bluffs per value 2x", bluffsPerValue(1, 2), 2.0 / 3},
      {"spr", sprOf(90, 20), 4.5},
      {"call shove spr 1", callShoveEquity(1), 1.0 / 3},
      {"call shove spr 4", callShoveEquity(4), 4.0 / 9},
      {"call shove no stack", callShoveEquity(0), 0},
      {"call shove empty pot", callShoveEquity(sprOf(100, 0)), 0.5},
      {"geometric pot bets", geometricFraction(13, 3), 1},
      {"geometric one bet", geometricFraction(4, 1), 4},
      {"geometric two bets", geometricFraction(4, 2), 1},
      {"hit one card", hitChance(9, 47, 1), 9.0 / 47},
      {"hit two cards", hitChance(9, 47, 2), 1 - (38.0 * 37) / (47.0 * 46)},
      {"hit no outs", hitChance(0, 47, 2), 0},
      {"implied", impliedNeeded(10, 5, 0.2), 5 / 0.2 - 20},
      {"implied odds already there", impliedNeeded(10, 5, 0.5), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12) << c.what;
  EXPECT_NEAR(hitChance(9, 47, 2), 0.35, 0.005);
  EXPECT_TRUE(std::isinf(sprOf(10, 0)));
  EXPECT_TRUE(std::isinf(impliedNeeded(10, 5, 0)));
  // Nothing in the pot and nothing bet: no NaN reaches a text.
  EXPECT_EQ(mdf(0, 0), 1);
  EXPECT_EQ(foldsNeeded(0, 0), 0);
}

TEST(PostflopMaths, BetsToAllIn) {
  struct Case {
    double spr, f;
    int want;
  };
  // A pot-size bet that is called triples the pot, so three of them take 1 + 3 + 9 = 13 and 13.01
  // needs a fourth. Half-pot bets take 0.5 + 1 + 2 = 3.5, so SPR 4 also needs four. A zero or
  // negative SPR needs none.
  const Case cases[] = {{13, 1, 3}, {13.01, 1, 4}, {4, 1, 2}, {4, 0.5, 4}, {1, 1, 1}, {0.2, 1, 1},
                        {0, 1, 0},  {-1, 1, 0},    {40, 1, 4}, {4.01, 1, 3}};
  for (const Case& c : cases) EXPECT_EQ(betsToAllIn(c.spr, c.f), c.want) << c.spr << " f " << c.f;
  EXPECT_EQ(betsToAllIn(13), 3);
}

TEST(PostflopMaths, SprBands) {
  struct Case {
    double spr;
    const char* id;
  };
  // Both upper bounds are inclusive: 4 is still low and 13 still medium.
  const Case cases[] = {{0.5, "bas"}, {4, "bas"}, {4.01, "moyen"}, {13, "moyen"}, {13.5, "haut"}};
  for (const Case& c : cases) EXPECT_EQ(sprBand(c.spr).id, c.id) << c.spr;
  EXPECT_EQ(sprBand(20).label.en, "High SPR (> 13)");
  EXPECT_EQ(sprBand(2).label.fr, "SPR bas (≤ 4)");
}

TEST(PostflopMaths, ComboCounting) {
  const int A = 12, K = 11, Q = 10;
  const CardMask none = 0;
  const CardMask oneKing = cardBit(cards("Kd")[0]);
  // With two kings and an ace dead, 2 × 1 ÷ 2 leaves one KK, and 3 × 2 leaves six AK, two suited
  // and four offsuit.
  const CardMask board = cardBit(cards("Ks")[0]) | cardBit(cards("Kd")[0]) | cardBit(cards("As")[0]);
  struct Case {
    int r1, r2;
    CardMask dead;
    ComboFilter f;
    int want;
  };
  const Case cases[] = {
      {K, K, none, ComboFilter::All, 6},       {K, K, oneKing, ComboFilter::All, 3},
      {K, K, board, ComboFilter::All, 1},      {A, K, none, ComboFilter::All, 16},
      {A, K, none, ComboFilter::Suited, 4},    {A, K, none, ComboFilter::Offsuit, 12},
      {A, K, board, ComboFilter::All, 6},      {A, K, board, ComboFilter::Suited, 2},
      {K, A, board, ComboFilter::Offsuit, 4},  {A, Q, oneKing, ComboFilter::All, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(comboCount(c.r1, c.r2, c.dead, c.f), c.want) << c.r1 << c.r2;

  EXPECT_EQ(comboCountText(K, K, oneKing).en, "KK: 3 K left → 3 × 2 ÷ 2 = 3 combos");
  EXPECT_EQ(comboCountText(K, K, oneKing).fr, "KK : 3 K restants → 3 × 2 ÷ 2 = 3 combos");
  EXPECT_EQ(comboCountText(K, A, board).en, "AK: 3 A left × 2 K left = 6 combos");
  EXPECT_EQ(comboCountText(A, K, board).fr, "AK : 3 A restants × 2 K restants = 6 combos");
  ComboFilter f{};
  EXPECT_TRUE(comboFilterFromName("offsuit", &f));
  EXPECT_EQ(f, ComboFilter::Offsuit);
  EXPECT_FALSE(comboFilterFromName("pairs", &f));
}

}  // namespace
}  // namespace vaskel
