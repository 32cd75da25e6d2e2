#include "strategy/preflop/four_way_flop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/rng.h"
#include "strategy/preflop/four_way_test_support.h"
#include "strategy/preflop/multiway_valuation.h"

namespace vaskel {
namespace {

// Four seats with a few classes each (a small exhaustive sum), seat 2 in
// position; the ante makes the pot 1 BB more than the bets.
struct Spot {
  double reach[4][kClassCount] = {};
  double bet[4] = {2.5, 2.5, 3, 3};
  double pot = 12;
  int ip = 2;
  Spot() {
    const int support[4][4] = {{0, 14, 27, 100}, {1, 14, 60, 150}, {0, 5, 40, 77}, {2, 14, 90, 168}};
    Rng rng(11);
    for (int s = 0; s < 4; ++s)
      for (int c : support[s]) reach[s][c] = 0.2 + 0.8 * rng.next();
  }
  QuadFlopSeat seat(int u) const {
    QuadFlopSeat q;
    q.pot = pot;
    q.bet = bet[u];
    q.holderIp = u == ip;
    for (int j = 0; j < 3; ++j) {
      const int o = (u + 1 + j) % 4;
      q.opp[j] = reach[o];
      q.oppIp[j] = o == ip;
    }
    return q;
  }
};

double comboWeighted(const double* reach, const double* v) {
  double sum = 0;
  for (int c = 0; c < kClassCount; ++c) sum += handClass(c).comboCount() / double(kComboCount) * reach[c] * v[c];
  return sum;
}

// The estimate converges on the exhaustive sum, class by class.
TEST(FourWayFlop, SampledEstimateAgreesWithTheExhaustiveSum) {
  const FourWayTable& table = *syntheticFourWayTable();
  const auto model = quadFlopModel(0.6);
  const Spot spot;
  for (int u : {0, 2}) {
    double exact[kClassCount], sampled[kClassCount];
    exactQuadFlop(table, *model, spot.seat(u), exact);
    sampleQuadFlop(table, *model, spot.seat(u), 40000, 77, sampled);
    double scale = 0;
    for (double x : exact) scale = std::max(scale, std::abs(x));
    ASSERT_GT(scale, 0);
    for (int f = 0; f < kClassCount; ++f) EXPECT_NEAR(sampled[f], exact[f], 0.03 * scale) << u << " " << f;
    // Same seed, same draws.
    double again[kClassCount];
    sampleQuadFlop(table, *model, spot.seat(u), 40000, 77, again);
    for (int f = 0; f < kClassCount; ++f) ASSERT_EQ(again[f], sampled[f]);
  }
}

// Every deal splits the pot among the four, so the seats' values weighted by
// their own reaches add up to the dead money times the chance of the deal:
// exactly for the exhaustive sum, up to noise for the estimate.
TEST(FourWayFlop, ChipsAreConservedAtTheTerminal) {
  const FourWayTable& table = *syntheticFourWayTable();
  const auto model = quadFlopModel(1.0);
  const Spot spot;
  double joint = 0;  // sum over deals of the four reaches x P(deal), combos over 1326 C(50,2) C(48,2) C(46,2)
  std::vector<int> support[4];
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < kClassCount; ++c)
      if (spot.reach[s][c] != 0) support[s].push_back(c);
  for (int f : support[0])
    for (int g : support[1])
      for (int h : support[2])
        for (int x : support[3]) {
          int k[4] = {f, g, h, x};
          std::sort(k, k + 4);
          joint += spot.reach[0][f] * spot.reach[1][g] * spot.reach[2][h] * spot.reach[3][x] *
                   table.cells[quadIndex(k[0], k[1], k[2], k[3])].w;
        }
  joint /= 1326.0 * 1225 * 1128 * 1035;
  const double dead = spot.pot - (spot.bet[0] + spot.bet[1] + spot.bet[2] + spot.bet[3]);
  double exactSum = 0, sampledSum = 0, gross = 0;
  for (int u = 0; u < 4; ++u) {
    double v[kClassCount];
    exactQuadFlop(table, *model, spot.seat(u), v);
    exactSum += comboWeighted(spot.reach[u], v);
    gross += std::abs(comboWeighted(spot.reach[u], v));
    sampleQuadFlop(table, *model, spot.seat(u), 4096, 1000 + u, v);
    sampledSum += comboWeighted(spot.reach[u], v);
  }
  ASSERT_GT(joint, 0);
  EXPECT_NEAR(exactSum, dead * joint, 1e-9 * gross);
  EXPECT_NEAR(sampledSum, dead * joint, 0.03 * gross);
}

}  // namespace
}  // namespace vaskel
