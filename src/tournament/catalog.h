// The tournament catalogue: quick-game presets, final tables, goal
// tournaments, tough scenarios, late starts and full tournaments, each a
// configuration laid over the default one, and the figures the setup screens
// filter on.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "core/text.h"
#include "tournament/config.h"

namespace vaskel {

struct CatalogFamily {
  const char* id;  // "tf", "objectif", "scenario", "stade", "classique"
  Text label;
  Text description;
  const char* colour;
};
// In display order.
const std::vector<CatalogFamily>& catalogFamilies();

struct CatalogEntry {
  std::string id;
  Text label;
  std::string family;
  std::optional<std::string> objective;  // goal id
  int difficulty = 1;                    // 1 accessible, 2 demanding, 3 hard
  Text works;                            // what the player will work on
  nlohmann::json cfg;                    // fields laid over the default configuration
};
// The 29 entries in catalogue order: tf-9 … tf-2, the goal tournaments, the
// scenarios, the late starts, then the six quick-game presets.
const std::vector<CatalogEntry>& catalogEntries();
const CatalogEntry* findCatalogEntry(std::string_view id);
// "daily", "turbo", "hyper", "big", "sng", "hu" with their one-line descriptions.
struct QuickPreset {
  const char* id;
  Text description;
};
const std::vector<QuickPreset>& quickPresets();

// The default configuration, then the entry's fields, then name = label,
// catalogId = id, objective = the entry's goal, then `overrides` (a stage in
// the overrides is laid field by field over the entry's stage).
Result<TournamentConfig> catalogConfig(const CatalogEntry& entry, const nlohmann::json& overrides = nlohmann::json::object());

// Players at the start: with a stage later than "debut", the number of fixed
// table stacks when given, else the stage's players left; otherwise the field.
int playersAtStart(const TournamentConfig& cfg);
// Average stack in BB at the start, by the same rule (mean of the fixed table
// stacks, else the stage's average, else the starting stack).
double averageDepth(const TournamentConfig& cfg);
// Colour of a stage tag; empty for the stages that have none.
const char* stageColour(std::string_view stage);

}  // namespace vaskel
