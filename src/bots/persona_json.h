// JSON form of a persona (field names as in the saved tournament).
#pragma once
#include <nlohmann/json.hpp>

#include "bots/persona.h"
#include "core/result.h"

namespace vaskel {

nlohmann::json personaToJson(const Persona& p);
// Missing numeric fields keep the defaults of Persona; a field of the wrong
// type is an error.
Result<Persona> personaFromJson(const nlohmann::json& j);

}  // namespace vaskel
