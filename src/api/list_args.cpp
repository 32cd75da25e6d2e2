/*
 * Reads list arguments for the commands and turns malformed ones into errors that carry the
 * field's name. Number lists are checked for length first and then item by item, and the first bad
 * item rejects the whole list.
 */
#include "api/list_args.h"

#include <cmath>

namespace vaskel::api {

Result<std::vector<double>> numbersFromJson(const Json& value, const std::string& field, int minCount, int maxCount,
                                            bool allowNegative) {
  if (!value.is_array()) return argError(field, "liste de nombres attendue", "expected a list of numbers");
  const int n = static_cast<int>(value.size());
  // Both bounds are inclusive, so limits of 2 and 9 accept lists of 2 to 9 values.
  if (n < minCount || n > maxCount)
    return argError(field, std::to_string(minCount) + " à " + std::to_string(maxCount) + " valeurs attendues",
                    std::to_string(minCount) + " to " + std::to_string(maxCount) + " values expected");
  std::vector<double> out;
  for (const Json& item : value) {
    if (!item.is_number()) return argError(field, "chaque valeur doit être un nombre", "every value must be a number");
    double d = item.get<double>();
    // Has to be tested apart from the sign: NaN < 0 is false, so NaN would pass the check below.
    if (!std::isfinite(d)) return argError(field, "nombre fini attendu", "expected finite numbers");
    if (d < 0 && !allowNegative) return argError(field, "valeur négative refusée", "negative value refused");
    out.push_back(d);
  }
  return out;
}

Result<std::vector<double>> argNumbers(const Json& args, const char* field, int minCount, int maxCount,
                                       bool allowNegative) {
  VASKEL_TRY(v, argField(args, field));
  return numbersFromJson(*v, field, minCount, maxCount, allowNegative);
}

Result<std::vector<std::string>> argTexts(const Json& args, const char* field) {
  std::vector<std::string> out;
  // contains comes first because args is const, and indexing a const Json object with a missing
  // key is undefined behaviour.
  if (!args.contains(field) || args[field].is_null()) return out;
  const Json& v = args[field];
  if (!v.is_array()) return argError(field, "liste de textes attendue", "expected a list of texts");
  for (const Json& x : v) {
    if (!x.is_string()) return argError(field, "liste de textes attendue", "expected a list of texts");
    out.push_back(x.get<std::string>());
  }
  return out;
}

}  // namespace vaskel::api
