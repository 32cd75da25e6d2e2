// JSON form of a hand (deck included, so a saved hand continues exactly) and
// of the input of a new hand. Field names are the record's own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/result.h"
#include "engine/hand.h"

namespace vaskel {

nlohmann::json handToJson(const HandState& hand);
// Refuses, with the field at fault, any value that is not a well-formed hand
// or that breaks an invariant of `validateHand`; nothing is half-loaded.
Result<HandState> handFromJson(const nlohmann::json& json);

std::string handToText(const HandState& hand);
Result<HandState> handFromText(std::string_view text);

// The event list alone (kept by the tournament's hand records).
nlohmann::json eventsToJson(const std::vector<Event>& events);
Result<std::vector<Event>> eventsFromJson(const nlohmann::json& json);

// {handId, seats: [null | {id, name, stack}], button, sb, bb, ante, anteType}.
Result<HandInput> handInputFromJson(const nlohmann::json& json);

}  // namespace vaskel
