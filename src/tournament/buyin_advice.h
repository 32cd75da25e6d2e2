// How many buy-ins the play-money bankroll covers, and what that means for
// the tournament about to be paid.
#pragma once
#include <string>

#include "core/text.h"

namespace vaskel {

struct BuyinAdvice {
  std::string level;  // "danger", "warn" or "ok"
  Text text;
  const char* colour;
};
// Whole buy-ins the balance covers, counted in cents: under 1, under 50,
// under 100, else comfortable. A free tournament is always "ok".
BuyinAdvice buyinAdvice(double balance, double buyin);

}  // namespace vaskel
