/*
 * Checks the live ICM values against icmEquity run on final stacks worked out by hand, so the pot
 * arithmetic is tested apart from the ICM formula. The table tests start from one three-handed
 * hand and alter its seats. Tests that compare text set the language first and put the old one
 * back at the end, because it is shared by the whole process.
 */
#include "icm/icm_live.h"

#include <gtest/gtest.h>

#include "core/equity.h"
#include "core/text.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {
namespace {

// Bet and total are equal, as if all the player's money went in on the current street.
SeatView seat(const char* name, double stack, double bet = 0, bool allIn = false) {
  SeatView s;
  s.name = name;
  s.stack = stack;
  s.bet = s.total = bet;
  s.allIn = allIn;
  return s;
}

// Three chairs, blinds 50/100: button on chair 0, small blind 1, big blind 2.
// Starting stacks 1000, 1000, 2000 (4000 chips in play).
TableView threeHanded() {
  TableView t;
  t.seats = {seat("Ana", 1000), seat("Bo", 950, 50), seat("Cy", 1900, 100)};
  t.button = 0;
  t.sbSeat = 1;
  t.bbSeat = 2;
  t.bb = 100;
  t.currentBet = 100;
  return t;
}

// One payout per chair, so none is cut off at a three-handed table.
const std::vector<double> kPay = {50, 30, 20};
// The expected value: `who` is a position in the stacks, which equals the chair here because no
// seat is empty.
double heroEq(std::vector<double> stacks, int who) { return icmEquity(stacks, kPay)[who]; }

TEST(CallShoveIcm, BigBlindFacesButtonShove) {
  TableView t = threeHanded();
  t.seats[0] = seat("Ana", 0, 1000, true);
  t.seats[1]->folded = true;
  t.currentBet = 1000;
  auto r = callShoveIcm(t, 2, 0.4, kPay);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->hero, 2);
  EXPECT_EQ(r->villain, 0);
  // The hero owes 1000 - 100 = 900, and the pot becomes 1000 + 50 + 100 + 900 = 2050.
  EXPECT_DOUBLE_EQ(r->toCall, 900);
  EXPECT_DOUBLE_EQ(r->finalPot, 2050);
  // Every chip stays counted: 4000 in each of the three outcomes.
  EXPECT_NEAR(r->fold, heroEq({1150, 950, 1900}, 2), 1e-12);
  // After paying 900 the hero has 1000 left: 1000 + 2050 = 3050 when he wins, 1000 when he loses.
  EXPECT_NEAR(r->win, heroEq({0, 950, 3050}, 2), 1e-12);
  EXPECT_NEAR(r->lose, heroEq({2050, 950, 1000}, 2), 1e-12);
  EXPECT_NEAR(r->call, 0.4 * r->win + 0.6 * r->lose, 1e-12);
  EXPECT_EQ(r->names, (std::vector<std::string>{"Ana", "Bo", "Cy"}));

  // The hero covers only part of a bigger shove: the rest goes back.
  TableView deep = threeHanded();
  // With 600 chips in all, the hero can match only 600 of the 1000, so 400 must return to Ana in
  // both outcomes.
  deep.seats[2] = seat("Cy", 500, 100);
  deep.seats[0] = seat("Ana", 0, 1000, true);
  deep.seats[1]->folded = true;
  deep.currentBet = 1000;
  auto d = callShoveIcm(deep, 2, 0.5, kPay);
  ASSERT_TRUE(d.has_value());
  EXPECT_DOUBLE_EQ(d->toCall, 500);
  EXPECT_NEAR(d->win, heroEq({400, 950, 1250}, 2), 1e-12);  // 600 each + the SB's 50
  // Ana gets her 400 back plus the pot of 1250.
  EXPECT_NEAR(d->lose, heroEq({1650, 950, 0}, 2), 1e-12);

  // With both opponents folded there is no shover to find, although the hero's own bet equals the
  // current bet.
  TableView nobody = threeHanded();
  nobody.seats[0]->folded = nobody.seats[1]->folded = true;
  EXPECT_FALSE(callShoveIcm(nobody, 2, 0.5, kPay).has_value());
}

TEST(ShoveIcm, ButtonShoveWithGivenCallers) {
  TableView t = threeHanded();
  t.seats[0]->hole = Combo{48, 49};  // As Ah
  const Range qq = *parseRange("QQ+"), any = fullRange();
  // The third entry has no range and must be dropped: it may change neither the value nor the
  // number of lines.
  std::vector<ShoveCaller> callers = {{1, qq}, {2, any}, {2, std::nullopt}};
  auto r = shoveIcm(t, 0, *parseRange("22+"), kPay, &callers);
  ASSERT_TRUE(r.has_value());
  const int aa = classByName("AA");
  EXPECT_NEAR(r->fold, heroEq({1000, 950, 2050}, 0), 1e-12);  // the pot goes to the big blind
  const double k1 = rangeWidth(qq), c1 = equityVsRange(aa, qq), c2 = equityVsRange(aa, any);
  // Bo answers first, so Cy's part is weighted by Bo folding. The pots are 2100 against Bo, whose
  // own 50 is part of his stake, and 2050 against Cy, where those 50 are dead money.
  const double want = k1 * (c1 * heroEq({2100, 0, 1900}, 0) + (1 - c1) * heroEq({0, 2100, 1900}, 0)) +
                      (1 - k1) * (c2 * heroEq({2050, 950, 1000}, 0) + (1 - c2) * heroEq({0, 950, 3050}, 0));
  EXPECT_NEAR(r->push, want, 1e-9);
  ASSERT_EQ(r->lines.size(), 4u);  // nobody calls, two callers, the sum
  const Lang saved = language();
  setLanguage(Lang::En);
  auto en = shoveIcm(t, 0, *parseRange("22+"), kPay, &callers);
  // Cy calls with every hand, so no probability is left for taking the pot uncontested.
  EXPECT_EQ(en->lines[0].rfind("Nobody calls (P = 0%): you take the pot, $", 0), 0u) << en->lines[0];
  // QQ+ is 18 of the 1326 combos, about 1.36%, shown as 1.4%; as first to answer, Bo has the same
  // figure for P.
  EXPECT_NE(en->lines[1].find("Bo calls 1.4% of hands (P = 1.4%); your equity"), std::string::npos) << en->lines[1];
  EXPECT_NE(en->lines[3].find("(pot returned to the BB)."), std::string::npos);
  setLanguage(saved);

  // The hero's equity needs his cards, so without them there is no result even with callers given.
  t.seats[0]->hole.reset();
  EXPECT_FALSE(shoveIcm(t, 0, qq, kPay, &callers).has_value());
}

TEST(ShoveIcm, PushFoldCallersByDefault) {
  TableView t = threeHanded();
  t.seats[0]->hole = Combo{40, 37};  // Qs Jh
  const Range shove = *parseRange("22+, A2+, K5+, Q8+, J9+, T9s");
  auto callers = pushFoldCallers(t, 0, shove);
  ASSERT_EQ(callers.size(), 2u);
  EXPECT_EQ(callers[0].chair, 1);
  EXPECT_EQ(callers[1].chair, 2);
  // Ranges are matched to chairs by position, so the order must be the small blind, then the big
  // blind.
  auto br = bestResponseCalls(*pushSpotFromHand(t, 0), shove);
  EXPECT_EQ(*callers[0].range, br[0]);
  EXPECT_EQ(*callers[1].range, br[1]);
  auto viaDefault = shoveIcm(t, 0, shove, kPay);
  auto viaList = shoveIcm(t, 0, shove, kPay, &callers);
  ASSERT_TRUE(viaDefault && viaList);
  // Leaving the callers out must give the same value as passing the default list explicitly.
  EXPECT_DOUBLE_EQ(viaDefault->push, viaList->push);
}

TEST(IcmSection, Lines) {
  const Lang saved = language();
  setLanguage(Lang::En);
  // Two players for three payouts: the 10 must disappear from the list and from the prize pool.
  IcmSection s = icmSection({"You", "Bo"}, {30, 10}, {70, 30, 10}, 0);
  EXPECT_EQ(s.title, "ICM");
  ASSERT_EQ(s.lines.size(), 5u);
  EXPECT_EQ(s.lines[0], "Remaining payouts: $70.00 · $30.00.");
  EXPECT_EQ(s.lines[2], "You: P(1st) = 30 ÷ 40 = 75%.");
  // 0.75 × 70 + 0.25 × 30 = 60, out of a remaining pool of 100.
  EXPECT_EQ(s.lines[3], "You: 75% of the chips → $60.00 of equity (60% of the remaining prize pool).");
  setLanguage(Lang::Fr);
  s = icmSection({"Toi", "Bo"}, {30, 10}, {70, 30}, 0);
  EXPECT_EQ(s.lines[0], "Paiements restants : 70,00 $ · 30,00 $.");
  // Bo's side of the same split: 0.25 × 70 + 0.75 × 30 = 40.
  EXPECT_EQ(s.lines[4], "Bo : 25 % des jetons → 40,00 $ d'équité (40 % de la dotation restante).");
  setLanguage(saved);
}

}  // namespace
}  // namespace vaskel
