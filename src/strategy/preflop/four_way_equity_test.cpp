/*
 * Checks the four-player equity sampler and its quadruplet index against independent counts.
 * Classes are looked up by name, their combos are walked in four nested loops, and the number of
 * card-disjoint deals or the average equity found there is compared with what the tested functions
 * return. Fixed seeds keep the sampled comparisons repeatable.
 */
#include "strategy/preflop/four_way_equity.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/equity.h"
#include "core/rng.h"

namespace vaskel {
namespace {

int cls(const char* name) { return classByName(name); }

TEST(FourWayEquity, IndexEnumeratesSortedQuadrupletsInOrder) {
  long next = 0;
  // The largest class d runs outermost and a innermost, so the index rises by one with a. Nine
  // classes give C(12,4) = 495 quadruplets; the last index of all is checked apart.
  for (int d = 0; d < 9; ++d)
    for (int c = 0; c <= d; ++c)
      for (int b = 0; b <= c; ++b)
        for (int a = 0; a <= b; ++a) ASSERT_EQ(quadIndex(a, b, c, d), next++);
  EXPECT_EQ(quadIndex(168, 168, 168, 168), kQuadCount - 1);
  EXPECT_EQ(kQuadCount, 35208615);
}

TEST(FourWayEquity, DisjointDealsMatchACountOverCards) {
  const char* quads[][4] = {{"AA", "AA", "KK", "KK"}, {"AKs", "AKo", "AQs", "KQo"}, {"AA", "AKs", "AKo", "KK"},
                            {"AA", "AA", "AKo", "72o"}, {"T9s", "T9o", "99", "T8s"}, {"55", "55", "55", "32o"}};
  for (const auto& q : quads) {
    int count = 0;
    for (const Combo& x : handClass(cls(q[0])).combos)
      for (const Combo& y : handClass(cls(q[1])).combos)
        for (const Combo& z : handClass(cls(q[2])).combos)
          for (const Combo& v : handClass(cls(q[3])).combos) {
            const CardMask m[4] = {x.mask(), y.mask(), z.mask(), v.mask()};
            bool clash = false;
            for (int i = 0; i < 4; ++i)
              for (int j = i + 1; j < 4; ++j) clash = clash || (m[i] & m[j]);
            count += !clash;
          }
    EXPECT_EQ(disjointQuads(cls(q[0]), cls(q[1]), cls(q[2]), cls(q[3])), count) << q[0] << q[1] << q[2] << q[3];
  }
  // Two AA hands split the four aces in 6 ordered ways and two KK hands do likewise with the
  // kings, so 6 x 6 = 36.
  EXPECT_EQ(disjointQuads(cls("AA"), cls("AA"), cls("KK"), cls("KK")), 36);
  EXPECT_EQ(disjointQuads(cls("AA"), cls("AA"), cls("AKo"), cls("72o")), 0);
}

// Players of one class share alike and every cell's shares make one pot.
TEST(FourWayEquity, EqualClassesShareAlike) {
  const QuadEquity four = sampleQuad(40, 40, 40, 40, 200, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(four.share(k), kQuadShareOne / 4);
  // Classes are listed in ascending order, so equal ones are neighbours and comparing with k - 1
  // covers them.
  const int cases[][4] = {{0, 0, 14, 90}, {3, 60, 60, 120}, {7, 30, 100, 100}, {2, 2, 50, 50}, {5, 80, 80, 80}};
  for (const auto& c : cases) {
    const QuadEquity q = sampleQuad(c[0], c[1], c[2], c[3], 300, 9);
    ASSERT_GT(q.w, 0);
    int sum = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(q.share(k), 0);
      sum += q.share(k);
      if (k > 0 && c[k] == c[k - 1]) {
        EXPECT_EQ(q.share(k), q.share(k - 1)) << k;
      }
    }
    EXPECT_EQ(sum, kQuadShareOne);
  }
}

// Against every compatible deal valued with its own random runouts: the
// uniform draw of compatible deals (by rejection for AA-KK-QQ-JJ, from the
// list for the crowded AA-AKs-AKo-KK, whose deals use every ace and king).
TEST(FourWayEquity, SharesMatchABruteForceOverDeals) {
  const char* quads[][4] = {{"JJ", "QQ", "KK", "AA"}, {"AA", "AKs", "AKo", "KK"}, {"AA", "KQo", "T9s", "72o"}};
  Rng rng(5);
  for (const auto& q : quads) {
    int c[4];
    for (int k = 0; k < 4; ++k) c[k] = cls(q[k]);
    // share(k) follows the order of the classes passed in, so the k printed on a failure counts
    // sorted classes, not the names as written.
    std::sort(c, c + 4);
    double want[4] = {0, 0, 0, 0};
    int deals = 0;
    for (const Combo& x : handClass(c[0]).combos)
      for (const Combo& y : handClass(c[1]).combos)
        for (const Combo& z : handClass(c[2]).combos)
          for (const Combo& v : handClass(c[3]).combos) {
            const CardMask m = x.mask() | y.mask() | z.mask() | v.mask();
            // Eight distinct bits mean four hands without a shared card. For AA-AKs-AKo-KK there
            // are 4 suits for AKs times 3 x 2 for AKo, which leaves one AA and one KK: 24 deals.
            if (__builtin_popcountll(m) != 8) continue;
            const std::vector<double> e = equityExact({x, y, z, v}, {}, rng, 60);
            for (int k = 0; k < 4; ++k) want[k] += e[k];
            ++deals;
          }
    ASSERT_GT(deals, 0);
    const QuadEquity got = sampleQuad(c[0], c[1], c[2], c[3], 60000, 3);
    // The weight is an exact count of deals even though the shares are sampled.
    EXPECT_EQ(got.w, deals);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(double(got.share(k)) / kQuadShareOne, want[k] / deals, 0.012) << q[0] << q[1] << q[2] << q[3] << k;
  }
}

}  // namespace
}  // namespace vaskel
