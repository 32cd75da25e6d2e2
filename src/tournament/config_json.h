// JSON form of the tournament configuration (field names as saved).
#pragma once
#include <nlohmann/json.hpp>

#include "core/result.h"
#include "tournament/config.h"

namespace vaskel {

nlohmann::json configToJson(const TournamentConfig& cfg);
// Lays the fields of `j` over `base` (by default the default configuration)
// and validates the result. A missing or null field keeps the base value;
// null removes an optional one ("anteFromLevel": null = never an ante). A
// stage is laid field by field over the base's stage. A field of the wrong
// type or out of bounds is an error naming it.
Result<TournamentConfig> configFromJson(const nlohmann::json& j);
Result<TournamentConfig> configFromJson(const nlohmann::json& j, const TournamentConfig& base);

nlohmann::json stageToJson(const Stage& stage);

}  // namespace vaskel
