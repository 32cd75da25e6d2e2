// JSON forms of the postflop index (postflop/index.json), its entries, flop
// ranges and solved nodes (field names as in the index and the commands).
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "strategy/postflop/postflop_solution.h"
#include "strategy/postflop/postflop_spot.h"

namespace vaskel {

Result<PostflopIndex> postflopIndexFromJson(std::string_view text);
nlohmann::json postflopIndexToJson(const PostflopIndex& index);
nlohmann::json spotEntryToJson(const PostflopSpotEntry& e, bool withRanges);
nlohmann::json flopEntryToJson(const PostflopFlopEntry& e);

// Two ranges {"oop": R, "ip": R} (or {"w": [R, R]}), each R being 1326
// weights by combo index, 169 weights by hand class, or a range text.
Result<std::array<std::vector<float>, 2>> flopRangesFromJson(const nlohmann::json& j);
Result<std::array<std::vector<float>, 2>> flopRangesFromText(std::string_view text);

}  // namespace vaskel
