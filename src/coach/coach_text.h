// Small text helpers shared by the coaches: a bilingual text built by one
// function of the language, shares of the prize pool, lower-cased labels.
#pragma once
#include <functional>
#include <string>

#include "core/format.h"
#include "core/text.h"

namespace vaskel {

inline Text bothLangs(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }
inline const std::string& inLang(const Text& text, Lang l) { return l == Lang::Fr ? text.fr : text.en; }

// Thousandths of the prize pool as a percentage of it with two decimals.
inline std::string poolText(double thousandths, Lang l) {
  return formatNumber(thousandths / 10, 2, 2, l) + percentSign(l);
}

// Labels are ASCII or begin with an ASCII capital; only that letter changes.
inline std::string lowerFirst(std::string s) {
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}
inline std::string upperFirst(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

}  // namespace vaskel
