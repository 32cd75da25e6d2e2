// JSON forms of the pieces of a tournament state that other records share:
// verdicts, hand records, table settings and observation stats.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "core/result.h"
#include "tournament/tournament.h"

namespace vaskel {

nlohmann::json verdictToJson(const VerdictRecord& v);
Result<VerdictRecord> verdictFromJson(const nlohmann::json& j);
nlohmann::json handVerdictsToJson(const std::vector<HandVerdict>& list);
Result<std::vector<HandVerdict>> handVerdictsFromJson(const nlohmann::json& j);
nlohmann::json handRecordToJson(const HandRecord& r);
Result<HandRecord> handRecordFromJson(const nlohmann::json& j);
nlohmann::json settingsToJson(const TableSettings& s);
// Fields of {coach, hud, speed, pace, chat, fastForward} that are present;
// a field of the wrong type is an error.
Result<SettingsPatch> settingsPatchFromJson(const nlohmann::json& j);
nlohmann::json obsToJson(const ObsStats& o);
Result<ObsStats> obsFromJson(const nlohmann::json& j);

}  // namespace vaskel
