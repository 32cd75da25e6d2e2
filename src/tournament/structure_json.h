// JSON forms of the level record and of the simulated field (saved with the
// tournament state).
#pragma once
#include <nlohmann/json.hpp>

#include "core/result.h"
#include "tournament/field.h"
#include "tournament/structure.h"

namespace vaskel {

nlohmann::json levelToJson(const Level& level);
// {n, sb, bb, ante, anteType}; sb defaults to bb / 2, ante to 0 and anteType
// to "none" (or "classic" when an ante is given).
Result<Level> levelFromJson(const nlohmann::json& j);

nlohmann::json fieldToJson(const Field& field);
// {stacks, skill}: parallel lists, stacks positive integers, skills in [0, 1].
Result<Field> fieldFromJson(const nlohmann::json& j);

}  // namespace vaskel
