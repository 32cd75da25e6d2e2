/*
 * Binds the core number formatters to the current language, read at call time, so a language
 * switch affects the next text; the two-argument poolPercent takes its language from the caller.
 */
#include "icm/icm_format.h"

#include <cmath>

#include "core/format.h"
#include "core/text.h"

namespace vaskel {

// The shared formats of core/format.h, in the current language.

std::string formatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return "–";
  return formatNumber(v, decimals, decimals, language());
}

std::string formatOneDecimal(double v) { return oneDecimal(v, language()); }

std::string formatMoney(double v) { return money(v, language()); }

std::string formatPercent1(double share) { return pct1(share, language()); }

std::string poolPercent(double thousandths) { return poolPercent(thousandths, language()); }

std::string poolPercent(double thousandths, Lang lang) {
  // A NaN or infinity never reaches the division below, so the dash gets its percent sign here.
  if (!std::isfinite(thousandths)) return std::string("–") + percentSign(lang);
  return formatNumber(thousandths / 10, 2, 2, lang) + percentSign(lang);
}

}  // namespace vaskel
