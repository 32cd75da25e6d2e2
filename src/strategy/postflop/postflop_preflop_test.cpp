#include "strategy/postflop/postflop_preflop.h"

#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/cards.h"

namespace vaskel {
namespace {

// The shipped six-handed 20 BB solution gives the flop ranges of the
// BTN-open, BB-call spot.
TEST(PostflopPreflop, FlopRangesFromTheSixHandedSolution) {
  const PostflopSpot* spot = findPostflopSpot("6_20_1_btn_bb");
  ASSERT_NE(spot, nullptr);
  if (!findAsset(preflopSolutionPath(*spot))) GTEST_SKIP() << "six/6_20_1.bin not generated";
  auto r = spotRangesFromPreflop(*spot);
  ASSERT_TRUE(r) << r.error().text.en;
  auto weight = [&](int player, const char* cards) {
    auto c = *parseCards(cards);
    return r->w[player][comboIndex(c[0], c[1])];
  };
  double oop = 0, ip = 0;
  for (int k = 0; k < kComboCount; ++k) {
    ASSERT_GE(r->w[0][k], 0);
    ASSERT_LE(r->w[0][k], 1);
    ASSERT_LE(r->w[1][k], 1);
    oop += r->w[0][k];
    ip += r->w[1][k];
  }
  // The button opens a wide range at 20 BB and the big blind defends part of it.
  EXPECT_GT(ip / kComboCount, 0.2);
  EXPECT_LT(ip / kComboCount, 0.8);
  EXPECT_GT(oop / kComboCount, 0.1);
  EXPECT_GT(weight(1, "As Ks"), 0.9);
  EXPECT_LT(weight(1, "7c 2d"), 0.1);
  EXPECT_GT(r->preflopIters, 0);
}

}  // namespace
}  // namespace vaskel
