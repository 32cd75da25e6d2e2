// Number, percentage, money, clock, plural and ordinal formats of the two
// languages, for texts the core builds. The page has the same formats in
// ui/app/format.ts; both are checked against tests/fixtures/formats.json.
//
// Number locale: en-US (decimal point, "," grouping) or fr-FR (decimal comma,
// U+202F narrow no-break space grouping, as CLDR defines it). Rounding is half
// up (toward +infinity), on the same double arithmetic as the page's Math.round,
// so both sides agree on every tie. Signed formats use U+2212 and decide the
// sign on the rounded value, so nothing ever shows "−0".
#pragma once
#include <string>

#include "core/text.h"

namespace vaskel {

double roundHalfUp(double x);  // Math.round: nearest integer, ties toward +infinity

// value rounded to `decimals`, written with at least minDecimals and at most
// `decimals` fraction digits, with grouping.
std::string formatNumber(double value, int decimals, int minDecimals, Lang lang);

std::string oneDecimal(double x, Lang lang);      // 12.46 → 12.5 / 12,5
std::string twoDecimals(double x, Lang lang);     // 0.351 → 0.35 / 0,35
std::string whole(double x, Lang lang);           // 12000 → 12,000 / 12 000
const char* percentSign(Lang lang);               // "%" / " %"
std::string pct(double share, Lang lang);         // 0.456 → 46% / 46 %
std::string pct1(double share, Lang lang);        // 0.4567 → 45.7% / 45,7 %
std::string signed1(double x, Lang lang);         // +1.5, −0.3, +0
std::string signedIfNonZero(double x, int decimals, Lang lang);  // +2, 0, −0.4
std::string money(double dollars, Lang lang);     // $12.50 / 12,50 $
std::string clock(double ms);                     // 61001 → 01:02
// Chips in the player's unit: "bb" → big blinds with one decimal and " bb";
// anything else (or a big blind that is not positive) → whole chips.
std::string chips(double amount, double bigBlind, const std::string& unit, Lang lang);
std::string potOdds(double pot, double call, Lang lang);  // 2.5:1 / 2,5 : 1
const char* plural(double n, Lang lang);          // "s" or ""
const char* ordinalSuffix(long n, Lang lang);     // st nd rd th / er e
std::string ordinal(long n, Lang lang);           // 1st, 112th / 1er, 2e

}  // namespace vaskel
