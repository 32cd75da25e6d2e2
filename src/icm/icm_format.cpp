#include "icm/icm_format.h"

#include <cmath>

#include <fmt/format.h>

#include "core/text.h"

namespace vaskel {

namespace {

const char* percentSign() { return language() == Lang::En ? "%" : " %"; }

}  // namespace

std::string formatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return "–";
  const double scale = std::pow(10.0, decimals);
  double r = std::round(v * scale) / scale;
  if (r == 0) r = 0;  // no "-0"
  std::string digits = fmt::format("{:.{}f}", std::fabs(r), decimals);
  std::string whole = digits.substr(0, digits.find('.'));
  std::string frac = decimals > 0 ? digits.substr(digits.find('.') + 1) : "";
  const bool en = language() == Lang::En;
  const std::string group = en ? "," : "\u202F";
  std::string grouped;
  for (size_t k = 0; k < whole.size(); ++k) {
    if (k > 0 && (whole.size() - k) % 3 == 0) grouped += group;
    grouped += whole[k];
  }
  std::string out = (r < 0 ? "-" : "") + grouped;
  if (!frac.empty()) out += (en ? "." : ",") + frac;
  return out;
}

std::string formatOneDecimal(double v) {
  std::string s = formatFixed(v, 1);
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, language() == Lang::En ? ".0" : ",0") == 0) s.resize(s.size() - 2);
  return s;
}

std::string formatMoney(double v) {
  if (language() == Lang::Fr) return formatFixed(v, 2) + " $";
  std::string amount = formatFixed(v, 2);
  return amount[0] == '-' ? "-$" + amount.substr(1) : "$" + amount;
}

std::string formatPercent1(double share) { return formatOneDecimal(std::round(share * 1000) / 10) + percentSign(); }

std::string poolPercent(double thousandths) { return formatFixed(thousandths / 10, 2) + percentSign(); }

}  // namespace vaskel
