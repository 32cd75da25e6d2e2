// JSON form of the tournament state: the saved game. Field names are the
// record's own.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/result.h"
#include "tournament/record_json.h"
#include "tournament/tournament.h"

namespace vaskel {

nlohmann::json stateToJson(const TournamentState& s);
// Refuses, naming the field at fault, a value that is not a well-formed state
// or that breaks an invariant of validateState; nothing is half-loaded.
Result<TournamentState> stateFromJson(const nlohmann::json& j);

// The save text: the state with its generator refreshed.
std::string serialize(Tournament& tournament);
// A tournament continuing the saved text; the runtime (pending bot action,
// pauses, the hero's window) starts empty.
Result<Tournament> deserialize(std::string_view text);

}  // namespace vaskel
