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
// The hero's play and luck counters as the save holds them.
nlohmann::json qualityJson(const Quality& q);
nlohmann::json luckJson(const Luck& l);

// The save text: the state with its generator refreshed, and under
// "runtime" the timers that are running (SavedTimers: the end-of-hand pause,
// the first bot's wait, the hero's window, the pending bot action, each in ms
// after the last tick; the coach's interruption).
std::string serialize(Tournament& tournament);
// A tournament continuing the saved text. Its timers run again from the
// first tick (or Tournament::resumeAt); a text without "runtime" starts them
// empty.
Result<Tournament> deserialize(std::string_view text);

}  // namespace vaskel
