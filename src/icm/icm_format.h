// Numbers in the current language's conventions (decimal point and comma
// grouping in English, decimal comma and narrow no-break space grouping in
// French), as the ICM texts show them.
#pragma once
#include <string>

#include "core/text.h"

namespace vaskel {

// Rounded to `decimals`, every decimal kept.
std::string formatFixed(double v, int decimals);
// Rounded to 0.1, without a trailing ".0": 12.5 / 12,5; 3.
std::string formatOneDecimal(double v);
// $12.50 / 12,50 $
std::string formatMoney(double v);
// A share as a percentage with one decimal: 0.4567 -> 45.7% / 45,7 %.
std::string formatPercent1(double share);
// Thousandths of the prize pool as a percentage of it with two decimals:
// 12.345 -> 1.23% / 1,23 %.
std::string poolPercent(double thousandths);
std::string poolPercent(double thousandths, Lang lang);

}  // namespace vaskel
