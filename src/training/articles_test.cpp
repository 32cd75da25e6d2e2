/*
 * Checks that the computed figures still round to the numbers printed in the articles, and that
 * the counting helpers agree with results worked out by hand. The first test computes the whole
 * map once, then walks a table of names, printed values, decimals and units. The second calls the
 * helpers directly, so a failure there points at the counting and not at the engine's tables.
 */
#include "training/articles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vaskel {
namespace {

// The figures the articles quote, as a learner would read them: shares in
// percent (rounded to the digits shown), counts and ratios as printed.
TEST(ArticleFigures, AgreeWithTheStatedFiguresOfTheTrainer) {
  // The multiway aces entries are sampled, but the seed is fixed, so the same trial count repeats
  // the same values; the table quotes them in whole percents.
  const ArticleFigures f = articleFigures(200000);
  struct Case {
    const char* name;
    double shown;
    int decimals;
    bool percent;
  };
  const Case cases[] = {
      {"potTenBetFive", 25, 0, true},   {"callThirdPot", 20, 0, true},     {"callFullPot", 33, 0, true},
      {"bbCallVsTwo", 18, 0, true},     {"bbCallVsThree", 27, 0, true},    {"akoVsQq", 43.2, 1, true},
      {"aksVsQq", 46.0, 1, true},       {"akoVs22", 47.4, 1, true},        {"twosVsAks", 50.1, 1, true},
      {"kjoVsAko", 25.6, 1, true},      {"s76VsAko", 41.6, 1, true},       {"aaVsRandom", 85.2, 1, true},
      {"aaVs2Random", 73, 0, true},     {"aaVs4Random", 56, 0, true},      {"aaVs5Random", 49, 0, true},
      {"setOnFlop", 11.8, 1, true},     {"setOddsAgainst", 7.5, 1, false}, {"setWinNeededForThree", 22.5, 1, false},
      {"outs4TwoCards", 16.5, 1, true}, {"outs15TwoCards", 54.1, 1, true}, {"outs9OneCard", 19.1, 1, true},
      {"comboTotal", 1326, 0, false},   {"givenPairOneIn", 221, 0, false}, {"anyPairOneIn", 17, 0, false},
      {"suitedShare", 23.5, 1, true},   {"premiumWithAk", 15, 0, false},   {"premiumFree", 28, 0, false},
      {"suitedPairsCount", 78, 0, false}, {"suitedGainMean", 2.8, 1, true}, {"flushOnFlop", 0.84, 2, true},
      {"flushByRiver", 6.4, 1, true},   {"flushDrawOnFlop", 10.9, 1, true}, {"aceOnFlopWithKk", 22.6, 1, true},
      {"overOnFlopWithQq", 41.4, 1, true}, {"akPairsOnFlop", 32.4, 1, true}, {"bluffThreeQuarterPot", 42.9, 1, true},
      {"bluffTwicePot", 66.7, 1, true}, {"stealWithAnte", 46.8, 1, true},  {"stealNoAnte", 59.5, 1, true},
      {"pushBtn", 30.6, 1, true},       {"pushUtg", 12.3, 1, true},        {"pushCo", 24.0, 1, true},
      {"pushSb", 57.1, 1, true},        {"pushBtnAnte", 42.2, 1, true},    {"bubbleWin", 38.3, 1, true},
      {"bubbleNeeded", 65.2, 1, true},  {"akoVsRandom", 65.3, 1, true},    {"comboDrawVsTopPair", 56.8, 1, true},
      {"nutFlushDrawVsTopPair", 45.9, 1, true}, {"flushDrawVsSet", 25.6, 1, true}, {"noAaIn500", 10.4, 1, true},
      {"noCashIn10", 19.7, 1, true},    {"fourOrFewerIn50", 11.2, 1, true}, {"elevenOrMoreIn50", 12.0, 1, true},
  };
  for (const Case& c : cases) {
    // A missing name has to stop the test here, because at() below throws on an absent key.
    ASSERT_TRUE(f.count(c.name)) << c.name;
    const double scale = std::pow(10.0, c.decimals);
    const double v = f.at(c.name) * (c.percent ? 100 : 1);
    // For setOnFlop the share 0.11755 becomes 11.755 percent, times 10 is 117.55, which rounds to
    // 118 and gives back 11.8.
    EXPECT_DOUBLE_EQ(std::round(v * scale) / scale, c.shown) << c.name << " = " << v;
  }
}

TEST(ArticleFigures, CountingHelpersMatchTheirClosedForms) {
  // 1 - C(48,3)/C(50,3): a pair flops its set.
  EXPECT_NEAR(boardHitsShare(2), 1 - 17296.0 / 19600, 1e-12);
  // One out among 47 over one card.
  EXPECT_NEAR(drawChance(1, 1), 1.0 / 47, 1e-12);
  // Zero to ten covers all the outcomes of ten trials, so the terms must add up to 1 whatever p
  // is.
  EXPECT_NEAR(binomialBetween(10, 0.3, 0, 10), 1, 1e-12);
}

}  // namespace
}  // namespace vaskel
