#include "coach/reference_sheets.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/cards.h"

namespace vaskel {
namespace {

// Every position shoves wider when shorter, and later positions wider than
// earlier ones (within a point: at 3 BB nearly everything is shoved from
// everywhere, and the equilibrium is not exactly ordered there).
TEST(ReferenceSheets, PushWidthsWidenTowardsTheButtonAndShorterStacks) {
  for (double ante : {0.0, 1.0}) {
    const auto rows = pushWidthTable(ante);
    ASSERT_EQ(rows.size(), kSheetPushPositions.size() + 1);
    for (size_t r = 0; r < kSheetPushPositions.size(); ++r) {
      ASSERT_EQ(rows[r].size(), kSheetPushStacks.size());
      for (size_t k = 0; k < rows[r].size(); ++k) {
        EXPECT_GT(rows[r][k], 0);
        EXPECT_LE(rows[r][k], 1);
        if (k > 0) {
          EXPECT_LE(rows[r][k], rows[r][k - 1] + 1e-9) << "row " << r << ", stack " << kSheetPushStacks[k];
        }
        if (r > 0) {
          EXPECT_GE(rows[r][k], rows[r - 1][k] - 0.01) << "row " << r << ", stack " << kSheetPushStacks[k];
        }
      }
    }
    // Nobody behind but the big blind: heads-up shoves at least as wide as UTG.
    for (size_t k = 0; k < kSheetPushStacks.size(); ++k) EXPECT_GE(rows.back()[k], rows.front()[k]);
  }
}

TEST(ReferenceSheets, FirstInRangesAndBigBlindDefenceOfTheCoachData) {
  auto sol = coachSolution(6, 20, 1);
  ASSERT_TRUE(sol) << "data/preflop.bin";
  for (int seat = 0; seat < 5; ++seat) {
    auto open = rangeSheet(*sol, "F" + std::to_string(seat));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->seat, seat);
    EXPECT_EQ(open->level, 0);
    ASSERT_EQ(open->range.size(), open->actions.size());
    // Every class's frequencies add up to 1, so the range's shares do too.
    EXPECT_NEAR(std::accumulate(open->total.begin(), open->total.end(), 0.0), 1.0, 1e-9);
    for (int c = 0; c < kClassCount; ++c) {
      double sum = 0;
      for (const auto& row : open->range) sum += row[c];
      EXPECT_NEAR(sum, 1.0, 1e-9);
    }
    auto defense = bigBlindDefense(*sol, seat);
    ASSERT_TRUE(defense) << "opener " << seat;
    EXPECT_EQ(defense->seat, 5);
    EXPECT_EQ(defense->level, 1);
    EXPECT_EQ(defense->key.substr(0, 2), "F" + std::to_string(seat));
  }
  // The big blind opens nothing, and a key outside the tree is no sheet.
  EXPECT_FALSE(bigBlindDefense(*sol, 5));
  EXPECT_FALSE(rangeSheet(*sol, "F9"));
}

TEST(ReferenceSheets, SeatNames) {
  const char* nine[] = {"UTG", "UTG+1", "MP", "LJ", "HJ", "CO", "BTN", "SB", "BB"};
  for (int seat = 0; seat < 9; ++seat) EXPECT_EQ(seatPositionName(9, seat), nine[seat]);
  EXPECT_EQ(seatPositionName(2, 0), "BTN");
  EXPECT_EQ(seatPositionName(2, 1), "BB");
  EXPECT_EQ(seatPositionName(4, 0), "CO");
}

}  // namespace
}  // namespace vaskel
