// JSON form of a verdict, as kept with the tournament's hand records.
#pragma once
#include <nlohmann/json.hpp>

#include "coach/verdict.h"
#include "core/result.h"

namespace vaskel {

nlohmann::json verdictToJson(const Verdict& v);
Result<Verdict> coachVerdictFromJson(const nlohmann::json& j);
nlohmann::json textToJson(const Text& t);

}  // namespace vaskel
