#include "core/equity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/eval.h"

namespace vaskel {
namespace {

int cls(const char* name) { return classByName(name); }
int cell(const char* a, const char* b) { return equityMatrixRaw()[cls(a) * kClassCount + cls(b)]; }
Combo combo(const char* text) {
  auto c = *parseCards(text);
  return {c[0], c[1]};
}

TEST(EquityMatrix, StatedFigures) {
  ASSERT_TRUE(hasEquityMatrix());
  EXPECT_EQ(cell("AA", "KK"), 53703);
  EXPECT_EQ(cell("KK", "AA"), 11832);
  EXPECT_EQ(cell("AKs", "QQ"), 30178);
  EXPECT_EQ(cell("72o", "AA"), 7733);
  EXPECT_EQ(cell("AKs", "AKo"), 34401);
  int lo = 65535, hi = 0;
  for (int r = 0; r < kClassCount; ++r) {
    EXPECT_EQ(equityMatrixRaw()[r * kClassCount + r], 32768);
    for (int c = 0; c < kClassCount; ++c) {
      int v = equityMatrixRaw()[r * kClassCount + c];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      EXPECT_NEAR(v + equityMatrixRaw()[c * kClassCount + r], 65535, 1);
    }
  }
  EXPECT_EQ(lo, 3521);
  EXPECT_EQ(hi, 62014);
  EXPECT_NEAR(matrixEquity(cls("AA"), cls("KK")), 0.8195, 1e-4);
}

// The generator recomputes a few cells from scratch and must agree with the
// embedded bytes.
TEST(EquityMatrix, RecomputedCellsMatchEmbedded) {
  for (auto [a, b] : {std::pair{"AA", "KK"}, {"AKs", "AKo"}, {"72o", "32s"}}) {
    double eq = exactClassEquity(cls(a), cls(b));
    EXPECT_EQ(static_cast<int>(std::floor(eq * 65535 + 0.5)), cell(a, b)) << a << " " << b;
  }
}

TEST(EquityVsRange, RandomAndOrders) {
  const auto& vr = equityVsRandom();
  EXPECT_NEAR(vr[cls("AA")], 0.852, 5e-4);
  EXPECT_NEAR(vr[cls("72o")], 0.3458, 5e-5);
  EXPECT_NEAR(vr[cls("32o")], 0.323, 5e-4);
  EXPECT_EQ(equityVsRange(cls("AA"), emptyRange()), 0.5);

  auto names = [](const Order& o, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) s += (s.empty() ? "" : " ") + handClass(o[i]).name;
    return s;
  };
  EXPECT_EQ(names(equityOrder(), 0, 20), "AA KK QQ JJ TT 99 88 AKs 77 AQs AJs AKo ATs AQo AJo KQs 66 A9s ATo KJs");
  EXPECT_EQ(names(equityOrder(), 162, 7), "32s 43o 72o 52o 62o 42o 32o");
  EXPECT_EQ(names(playabilityOrder(), 0, 25),
            "AA KK QQ JJ TT 99 88 AKs AQs 77 AJs ATs KQs 66 AKo A9s KJs A8s AQo KTs A7s A5s QJs 55 A6s");
  EXPECT_EQ(names(playabilityOrder(), 164, 5), "52o 72o 42o 32o 62o");
}

TEST(EquityVsRange, RangeVsRangeAndCallEv) {
  Range aa = emptyRange(), kk = emptyRange();
  aa[cls("AA")] = 1;
  kk[cls("KK")] = 1;
  EXPECT_NEAR(rangeVsRange(aa, kk), 53703 / 65535.0, 1e-6);
  EXPECT_EQ(rangeVsRange(aa, emptyRange()), 0.5);
  CallEv e = callEv(cls("AA"), kk, 3, 1);
  EXPECT_NEAR(e.eq, 53703 / 65535.0, 1e-6);
  EXPECT_NEAR(e.ev, e.eq * 4 - 1, 1e-12);
  EXPECT_DOUBLE_EQ(e.needed, 0.25);
}

TEST(MonteCarlo, BlockedRangeAndTies) {
  Range onlyAA = emptyRange();
  onlyAA[cls("AA")] = 1;
  Rng rng(3);
  // The hero holds two aces and the board two more: no AA combo is left.
  EXPECT_EQ(equityMonteCarlo(combo("As Ah"), *parseCards("Ad Ac 2s"), {onlyAA}, 100, rng), 0);

  // A royal flush on the board: everyone plays it, so two opponents tie the
  // hero and each trial gives the hero a third.
  auto board = *parseCards("As Ks Qs Js Ts");
  Rng r2(4);
  EXPECT_NEAR(equityMonteCarlo(combo("2h 3h"), board, {fullRange(), fullRange()}, 200, r2), 1.0 / 3, 1e-12);

  // AA against a random hand converges on the matrix figure.
  Rng r3(5);
  double eq = equityMonteCarlo(combo("As Ah"), {}, {fullRange()}, 40000, r3);
  EXPECT_NEAR(eq, 0.852, 0.01);
}

TEST(ExactEquity, RiverFlopAndPreflop) {
  Rng rng(1);
  auto river = equityExact({combo("As Ah"), combo("Ks Kh")}, *parseCards("2c 7d 9h Tc Js"), rng);
  EXPECT_EQ(river[0], 1);
  EXPECT_EQ(river[1], 0);
  auto split = equityExact({combo("2h 3d"), combo("2d 3h")}, *parseCards("As Ks Qs Js Ts"), rng);
  EXPECT_EQ(split[0], 0.5);
  EXPECT_EQ(split[1], 0.5);
  // Flop: every turn and river, so the shares sum to one exactly.
  auto flop = equityExact({combo("As Ah"), combo("Ks Kh")}, *parseCards("2c 7d 9h"), rng);
  EXPECT_NEAR(flop[0] + flop[1], 1.0, 1e-12);
  EXPECT_GT(flop[0], 0.9);
  Rng r2(2);
  auto pre = equityExact({combo("As Ah"), combo("Ks Kh")}, {}, r2, 20000);
  EXPECT_NEAR(pre[0], 0.82, 0.01);
}

}  // namespace
}  // namespace vaskel
