/*
 * Pins the chart's rounding rules, the spots it covers and known range widths, then compares raw
 * bytes: the heads-up column with the small-blind column, and sampled records with a fresh solve.
 * The byte comparisons need the embedded chart.
 */
#include "strategy/pushfold/pushfold_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vaskel {
namespace {

TEST(PushChart, NearestRecord) {
  const std::pair<double, double> stacks[] = {{2.5, 2}, {2.51, 3}, {0.3, 1}, {40, 25}, {-3, 1}, {std::nan(""), 1}};
  for (auto [in, want] : stacks) EXPECT_EQ(chartStackValue(chartStackIndex(in)), want) << in;
  const std::pair<double, double> antes[] = {{0.25, 0}, {0.3, 0.5}, {0.75, 0.5}, {2, 1.5}, {-1, 0}};
  for (auto [in, want] : antes) EXPECT_EQ(kChartAnteValues[chartAnteIndex(in)], want) << in;
  EXPECT_EQ(chartPositionIndex(0, 2), 9);   // heads-up
  EXPECT_EQ(chartPositionIndex(-2, 9), 0);  // big blind first in reads the small blind
  EXPECT_EQ(chartPositionIndex(8, 9), 8);   // seven or more
  // 2.5 BB is a tie and goes down to 2 BB, stack index 1; the button is position index 1.
  EXPECT_EQ(pushChart(2.5, 0, 9, 0), chartRecord(chartRecordIndex(1, 1, 0)));
  EXPECT_EQ(pushChart(10, 0, 2, 0), pushChart(10, -1, 9, 0));
}

TEST(PushChart, Coverage) {
  ChartGridPoint g = chartGridPoint(11.6, 0.3);
  EXPECT_EQ(g.stack, 12);
  EXPECT_EQ(g.ante, 0.5);
  EXPECT_FALSE(chartCovers(11.6, 0.3));  // 0.2 from the grid ante
  EXPECT_TRUE(chartCovers(11.6, 0.4));
  EXPECT_TRUE(chartCovers(27.5, 0));   // exactly 10% above 25
  EXPECT_FALSE(chartCovers(28, 0));
  EXPECT_TRUE(chartCovers(10, 0.65));  // 0.15 from 0.5
  EXPECT_FALSE(chartCovers(10, 0.7));
  EXPECT_FALSE(chartCovers(0, 0));
}

double width(int stack, int position, int anteIndex) {
  return rangeWidth(pushChart(stack, position, 9, kChartAnteValues[anteIndex]));
}

TEST(PushChart, TellingValues) {
  // Stops the test here if no chart is embedded, since the byte pointer used below would be null.
  ASSERT_TRUE(hasPushFoldChart());
  struct Case {
    int stack, position, anteIndex;
    double want;
  } cases[] = {{10, -1, 0, 0.573}, {10, 0, 0, 0.306}, {10, 1, 0, 0.238}, {10, 2, 0, 0.187}, {10, 7, 0, 0.125},
               {5, 0, 0, 0.412},   {20, 0, 0, 0.199}, {10, 0, 1, 0.356}, {10, 0, 2, 0.421}, {10, 0, 3, 0.468}};
  for (const Case& c : cases) EXPECT_NEAR(width(c.stack, c.position, c.anteIndex), c.want, 0.01) << c.stack << " " << c.position;

  const uint8_t* bytes = pushFoldChartBytes();
  // Both columns build the same spot, 0.5 posted by the shover and 1 by the caller, so their
  // records must agree at every stack and ante.
  for (int s = 0; s < kChartStacks; ++s)
    for (int a = 0; a < kChartAntes; ++a)
      EXPECT_EQ(0, std::memcmp(bytes + chartRecordIndex(s, 9, a) * kClassCount,
                               bytes + chartRecordIndex(s, 0, a) * kClassCount, kClassCount));

  Range btn = pushChart(10, 0, 9, 0);
  for (const HandClass& h : handClasses())
    if (h.pair || h.hi == 12) {
      // Exact equality holds because a pure shove is stored as 255, and 255 / 255.0f is exactly 1.
      EXPECT_EQ(btn[h.idx], 1.0f) << h.name;
    }
}

// The shipped bytes are what the solver gives for their spots.
TEST(PushChart, EmbeddedRecordsAreTheSolverOutput) {
  // The samples include the first and last records. memcmp allows no tolerance, so a solver change
  // that moves one rounded byte in them fails here.
  for (int rec : {0, 37, chartRecordIndex(9, 1, 0), chartRecordIndex(24, 8, 3), kChartRecords - 1}) {
    auto computed = computeChartRecord(rec);
    EXPECT_EQ(0, std::memcmp(computed.data(), pushFoldChartBytes() + rec * kClassCount, kClassCount)) << rec;
  }
}

}  // namespace
}  // namespace vaskel
