// Lists in command arguments: numbers (stacks, payouts, posts) and texts (ids).
#pragma once
#include <string>
#include <vector>

#include "api/args.h"

namespace vaskel::api {

// A JSON array of finite numbers. `minCount` / `maxCount` bound its length;
// negative values are refused unless `allowNegative`.
Result<std::vector<double>> numbersFromJson(const Json& value, const std::string& field, int minCount, int maxCount,
                                            bool allowNegative = false);
Result<std::vector<double>> argNumbers(const Json& args, const char* field, int minCount, int maxCount,
                                       bool allowNegative = false);

// An optional JSON array of strings; absent or null reads as empty.
Result<std::vector<std::string>> argTexts(const Json& args, const char* field);

}  // namespace vaskel::api
