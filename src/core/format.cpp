/*
 * Turns numbers into display text for English or French. Values are rounded half up first, and
 * formatNumber then handles digits, grouping and the decimal mark; most of the other helpers add a
 * sign, unit or currency around its result.
 */
#include "core/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vaskel {

namespace {

// Used by the signed helpers, which pass on absolute values; formatNumber itself writes a plain
// hyphen.
constexpr const char* kMinus = "\u2212";
constexpr const char* kFrGroup = "\u202f";

double scaleOf(int decimals) {
  double s = 1;
  for (int i = 0; i < decimals; ++i) s *= 10;
  return s;
}

// Halves go toward positive infinity, also below zero: -1.25 to one decimal scales to -12.5 and
// gives -1.2.
double roundTo(double x, int decimals) {
  double s = scaleOf(decimals);
  double r = roundHalfUp(x * s) / s;
  return r == 0 ? 0.0 : r;  // never -0
}

}  // namespace

double roundHalfUp(double x) {
  if (!std::isfinite(x)) return x;
  double r = std::floor(x);
  if (x - r >= 0.5) r += 1;  // exact: x - floor(x) has no rounding error
  return r;
}

std::string formatNumber(double value, int decimals, int minDecimals, Lang lang) {
  if (std::isnan(value)) return "NaN";
  bool negative = value < 0;
  if (std::isinf(value)) return negative ? "-∞" : "∞";
  // Rounding comes before the sign is settled, so -0.04 to one decimal prints "0" and not "-0".
  double v = std::fabs(roundTo(value, decimals));
  if (v == 0) negative = false;
  // The largest finite double has 309 integer digits, which leaves ample room for the decimals.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string digits(buf);
  std::string intPart = digits, frac;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    intPart = digits.substr(0, dot);
    frac = digits.substr(dot + 1);
  }
  while (static_cast<int>(frac.size()) > minDecimals && !frac.empty() && frac.back() == '0') frac.pop_back();
  const char* group = lang == Lang::En ? "," : kFrGroup;
  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < intPart.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains: 1234567 is split before
    // indexes 1 and 4.
    if (i > 0 && (intPart.size() - i) % 3 == 0) out += group;
    out += intPart[i];
  }
  if (!frac.empty()) out += (lang == Lang::En ? "." : ",") + frac;
  return out;
}

std::string oneDecimal(double x, Lang lang) { return formatNumber(x, 1, 0, lang); }
std::string twoDecimals(double x, Lang lang) { return formatNumber(x, 2, 0, lang); }
std::string whole(double x, Lang lang) { return formatNumber(x, 0, 0, lang); }

const char* percentSign(Lang lang) { return lang == Lang::En ? "%" : " %"; }

// The share is a fraction of one: 0.125 becomes 12.5, then "13%".
std::string pct(double share, Lang lang) { return whole(roundHalfUp(share * 100), lang) + percentSign(lang); }

std::string pct1(double share, Lang lang) {
  return oneDecimal(roundHalfUp(share * 1000) / 10, lang) + percentSign(lang);
}

std::string signed1(double x, Lang lang) {
  // The sign follows the rounded value, so -0.04 shows "+0". Rounding before taking the absolute
  // value keeps -1.25 at 1.2 rather than 1.3.
  double r = roundTo(x, 1);
  return (r < 0 ? kMinus : "+") + oneDecimal(std::fabs(r), lang);
}

std::string signedIfNonZero(double x, int decimals, Lang lang) {
  double r = roundTo(x, decimals);
  std::string body = formatNumber(std::fabs(r), decimals, 0, lang);
  if (r > 0) return "+" + body;
  // Zero after rounding carries no sign, unlike in signed1.
  if (r < 0) return kMinus + body;
  return body;
}

std::string money(double dollars, Lang lang) {
  std::string amount = formatNumber(dollars, 2, 2, lang);
  return lang == Lang::En ? "$" + amount : amount + " $";
}

std::string clock(double ms) {
  // Rounds up, so 1 ms left still shows 00:01 and 00:00 means no time remains. Minutes do not roll
  // into hours: 3600000 ms is "60:00".
  long seconds = ms > 0 ? static_cast<long>(std::ceil(ms / 1000)) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", seconds / 60, seconds % 60);
  return buf;
}

std::string chips(double amount, double bigBlind, const std::string& unit, Lang lang) {
  // Without a positive big blind the amount is shown in chips, which avoids dividing by zero.
  if (unit == "bb" && bigBlind > 0) return oneDecimal(amount / bigBlind, lang) + " bb";
  return whole(amount, lang);
}

std::string potOdds(double pot, double call, Lang lang) {
  // With nothing to call the ratio is infinite and prints as "∞".
  double ratio = call > 0 ? pot / call : HUGE_VAL;
  return oneDecimal(ratio, lang) + (lang == Lang::En ? ":1" : " : 1");
}

const char* plural(double n, Lang lang) {
  // Zero is plural in English but not in French.
  if (lang == Lang::En) return n == 1 ? "" : "s";
  return n > 1 ? "s" : "";
}

const char* ordinalSuffix(long n, Lang lang) {
  if (lang == Lang::Fr) return n == 1 ? "er" : "e";
  // 11 to 13 are caught before the last digit is looked at: 112 gives "th", 121 gives "st". The
  // absolute value keeps remainders of negative numbers positive.
  long m100 = std::labs(n) % 100;
  if (m100 >= 11 && m100 <= 13) return "th";
  switch (std::labs(n) % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string ordinal(long n, Lang lang) { return std::to_string(n) + ordinalSuffix(n, lang); }

}  // namespace vaskel
