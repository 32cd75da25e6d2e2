/*
 * Checks the level and the English text of the advice on both sides of each threshold, and one
 * colour.
 */
#include "tournament/buyin_advice.h"

#include <gtest/gtest.h>

namespace vaskel {
namespace {

TEST(BuyinAdvice, CountsWholeBuyins) {
  struct Case {
    double balance, buyin;
    const char* level;
    const char* en;
  };
  // The balances come in pairs around 1, 50 and 100 buy-ins: 499 over 10 gives 49, 500 gives 50.
  // The last row needs the rounding to cents, as plain truncated doubles would count 2.
  const Case cases[] = {
      {9.99, 10, "danger", "Not enough bankroll for this buy-in."},
      {10, 10, "danger", "Only 1 buy-ins: too risky, move down in stakes (MTT benchmark: at least 100 buy-ins)."},
      {499, 10, "danger", "Only 49 buy-ins: too risky, move down in stakes (MTT benchmark: at least 100 buy-ins)."},
      {500, 10, "warn", "50 buy-ins: playable but thin (MTT benchmark: 100 buy-ins or more)."},
      {999, 10, "warn", "99 buy-ins: playable but thin (MTT benchmark: 100 buy-ins or more)."},
      {1000, 10, "ok", "100 buy-ins: a comfortable bankroll for this tournament."},
      {0.3, 0.1, "danger", "Only 3 buy-ins: too risky, move down in stakes (MTT benchmark: at least 100 buy-ins)."},
  };
  for (const Case& c : cases) {
    // Adds the balance to a failure message, since the rows share the same assertions.
    SCOPED_TRACE(c.balance);
    BuyinAdvice a = buyinAdvice(c.balance, c.buyin);
    EXPECT_EQ(a.level, c.level);
    EXPECT_EQ(a.text.en, c.en);
  }
  EXPECT_STREQ(buyinAdvice(500, 10).colour, "#F0B26E");
}

}  // namespace
}  // namespace vaskel
