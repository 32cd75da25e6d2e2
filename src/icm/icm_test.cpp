/*
 * Compares the equity model with worked numbers and with properties it must keep, then checks what
 * is built on it: the ranking of busted players, reference payouts, value changes, number
 * formatting and input checks. Vector results go through one helper that compares them player by
 * player. The formatting test alone changes shared state, the current language, and puts it back
 * at the end.
 */
#include "icm/icm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "core/text.h"
#include "icm/icm_format.h"

namespace vaskel {
namespace {

// The fatal size check returns from this helper only: it keeps the loop from indexing past the
// shorter vector, while the calling test goes on.
void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "player " << k;
}

TEST(IcmEquity, StatedValues) {
  // For the 20 stack: first half the time, second 2 x 0.25 x 20/30 = 1/3, third 1/6, so 0.25 + 0.1
  // + 0.0333 = 0.38333.
  expectNear(icmEquity({20, 10, 10}, {0.5, 0.3, 0.2}), {0.38333, 0.30833, 0.30833}, 5e-6);
  expectNear(icmEquity({5000, 3000, 2000}, {50, 30, 20}), {38.393, 32.750, 28.857}, 5e-4);
  expectNear(icmEquity({10, 10}, {0.6, 0.4, 0.1}), {0.5, 0.5}, 1e-12);  // the third payout is ignored
  expectNear(icmEquity({10, 0, 10}, {50, 30, 20}), {40, 20, 40}, 1e-12);  // the busted player is third
  expectNear(icmEquity({0, 7, 0}, {50, 30, 20}), {30, 50, 20}, 1e-12);    // busted players in list order
  // With no chips in play nobody is ranked: the result is exactly zero, not a split of the
  // payouts.
  expectNear(icmEquity({0, 0}, {50, 30}), {0, 0}, 0);
}

TEST(IcmEquity, Properties) {
  // Equal stacks share equally, whatever the payouts; everything paid is handed out.
  std::vector<double> payouts = {40, 25, 15, 10, 6, 4};
  // Five players take the first five payouts, 96 in all, so each gets 19.2; the sixth payout has
  // no taker.
  expectNear(icmEquity(std::vector<double>(5, 7.5), payouts), std::vector<double>(5, 96.0 / 5), 1e-9);
  // One player with every chip takes first place.
  expectNear(icmEquity({0, 30, 0}, {50, 30, 20}), {30, 50, 20}, 1e-12);
  // Winner takes all: equity proportional to chips.
  expectNear(icmEquity({12, 3, 5, 20}, {1}), {0.3, 0.075, 0.125, 0.5}, 1e-12);
  // Ten players, ten paid: the pool is handed out exactly, bigger stacks are worth more.
  std::vector<double> stacks = {31, 5, 12, 18, 7, 25, 9, 14, 3, 22};
  std::vector<double> ten = {30, 20, 14, 10, 8, 6, 5, 3.5, 2.2, 1.3};
  std::vector<double> eq = icmEquity(stacks, ten);
  EXPECT_NEAR(std::accumulate(eq.begin(), eq.end(), 0.0), 100, 1e-9);
  EXPECT_GT(eq[0], eq[5]);
  EXPECT_GT(eq[5], eq[9]);
  EXPECT_GT(eq[1], eq[8]);
}

TEST(IcmOfFinalStacks, BustedPlayersRankByStartingStack) {
  // Equal starting stacks that bust together split their places: (30 + 20) / 2 = 25 each.
  expectNear(icmOfFinalStacks({30, 0, 0}, {10, 10, 10}, {50, 30, 20}), {50, 25, 25}, 1e-12);
  expectNear(icmOfFinalStacks({30, 0, 0}, {10, 12, 8}, {50, 30, 20}), {50, 30, 20}, 1e-12);
  // The survivors share 50 and 30; the bust that started with 10 takes third, and the one with 9
  // is fourth and unpaid.
  expectNear(icmOfFinalStacks({0, 15, 15, 0}, {9, 10, 11, 10}, {50, 30, 20}), {0, 40, 40, 20}, 1e-12);
}

TEST(ReferencePayouts, TableAndChipValue) {
  const double want[9] = {23.8989, 13.0462, 9.3231, 7.4284, 6.2769, 5.5013, 4.9426, 4.5205, 4.1902};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(referencePayouts()[k] * 100, want[k], 5e-5) << k;
  std::vector<double> six = firstReferencePayouts(6);
  EXPECT_NEAR(std::accumulate(six.begin(), six.end(), 0.0), 0.65475, 5e-6);
  // Thousandths of the pool per chip: 1000 x 0.65475 / 180 chips = 3.6375.
  EXPECT_NEAR(chipValue(std::vector<double>(6, 30)), 3.6375, 1e-4);
  expectNear(referenceIcm({20, 20}), {(0.238989 + 0.130462) / 2, (0.238989 + 0.130462) / 2}, 1e-6);
}

TEST(ValueChange, ChipAndIcmModes) {
  const std::vector<double> start = {10, 10, 10}, pay = {50, 30, 20};
  const std::vector<std::vector<double>> finals = {{20, 10, 0}, {0, 10, 20}};
  auto chip = valueChangeOfFinals(finals, start, ValueMode::Chip, pay);
  expectNear(chip[0], {10, 0, -10}, 0);
  auto icm = valueChangeOfFinals(finals, start, ValueMode::Icm, pay);
  const double base = 100.0 / 3;
  std::vector<double> after = icmEquity({20, 10}, {50, 30});
  // The survivors play for 50 and 30 and the busted player gets 20. The first changes by (43.333 -
  // 33.333) x 1000 = 10000, and the three changes sum to zero.
  expectNear(icm[0], {(after[0] - base) * 1000, (after[1] - base) * 1000, (20 - base) * 1000}, 1e-9);
}

TEST(PoolPercent, BothLanguages) {
  const Lang saved = language();
  setLanguage(Lang::En);
  // The input is in thousandths of the pool, so 12.345 is 1.2345%.
  EXPECT_EQ(poolPercent(12.345), "1.23%");
  EXPECT_EQ(formatFixed(12345.678, 2), "12,345.68");
  EXPECT_EQ(formatMoney(3.5), "$3.50");
  EXPECT_EQ(formatOneDecimal(3.04), "3");
  setLanguage(Lang::Fr);
  EXPECT_EQ(poolPercent(12.345), "1,23 %");
  EXPECT_EQ(formatFixed(12345.678, 2), "12\u202F345,68");
  EXPECT_EQ(formatMoney(12.5), "12,50 $");
  EXPECT_EQ(formatPercent1(0.4567), "45,7 %");
  setLanguage(saved);
}

TEST(IcmInput, Checks) {
  EXPECT_TRUE(checkStacks({10, 0, 5}, 2, 10).ok());
  EXPECT_FALSE(checkStacks({10, -1}, 2, 10).ok());
  EXPECT_FALSE(checkStacks({10}, 2, 10).ok());
  // NaN compares false with everything, so a plain test for negative stacks would let it through.
  EXPECT_FALSE(checkStacks({10, std::nan("")}, 2, 10).ok());
  // An unpaid place is accepted as long as the payouts sum to more than zero.
  EXPECT_TRUE(checkPayouts({50, 0}).ok());
  EXPECT_FALSE(checkPayouts({}).ok());
  EXPECT_FALSE(checkPayouts({0, 0}).ok());
  EXPECT_FALSE(checkPayouts({50, -1}).ok());
}

}  // namespace
}  // namespace vaskel
