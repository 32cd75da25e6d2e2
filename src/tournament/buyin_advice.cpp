/*
 * Rates a bankroll by the number of whole buy-ins it covers and returns a level, a bilingual text
 * and a colour. Free tournaments leave early, which also keeps the division below from dividing by
 * zero.
 */
#include "tournament/buyin_advice.h"

#include <cmath>
#include <cstdint>

namespace vaskel {

BuyinAdvice buyinAdvice(double balance, double buyin) {
  // Rounding to cents keeps the count exact: 0.3 over 0.1 becomes 30 / 10 = 3, where dividing the
  // doubles and truncating gives 2.
  const int64_t balanceCents = std::llround(balance * 100);
  const int64_t buyinCents = std::llround(buyin * 100);
  if (buyinCents <= 0)
    return {"ok", {"Tournoi gratuit : ta bankroll n’est pas engagée.", "Free tournament: your bankroll is not at stake."}, "#9FD3A8"};
  // A negative balance counts as 0 buy-ins and so gets the first "danger" text.
  const int64_t n = balanceCents < 0 ? 0 : balanceCents / buyinCents;
  const std::string k = std::to_string(n);
  if (n < 1)
    return {"danger", {"Bankroll insuffisante pour ce buy-in.", "Not enough bankroll for this buy-in."}, "#E6A0A0"};
  if (n < 50)
    return {"danger",
            {k + " buy-ins seulement : trop risqué, descends de limite (repère MTT : au moins 100 buy-ins).",
             "Only " + k + " buy-ins: too risky, move down in stakes (MTT benchmark: at least 100 buy-ins)."},
            "#E6A0A0"};
  if (n < 100)
    return {"warn",
            {k + " buy-ins : jouable mais serré (repère MTT : 100 buy-ins ou plus).",
             k + " buy-ins: playable but thin (MTT benchmark: 100 buy-ins or more)."},
            "#F0B26E"};
  return {"ok",
          {k + " buy-ins : bankroll confortable pour ce tournoi.", k + " buy-ins: a comfortable bankroll for this tournament."},
          "#9FD3A8"};
}

}  // namespace vaskel
