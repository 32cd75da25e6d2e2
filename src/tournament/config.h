// The tournament configuration record `cfg`: what a tournament is before any
// card is dealt. Kept inside the tournament state and in the setup catalogue;
// every start lays its own fields over `defaultConfig()`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vaskel {

// Speed of the climb along the blind ladder.
enum class Structure : uint8_t { Standard, Turbo, Hyper };
// "bb": one ante equal to the big blind, paid by the big blind; "classic":
// every player pays; "none".
enum class AnteRule : uint8_t { BigBlind, Classic, None };
// The hero's place among the sorted stacks of a later-stage start.
enum class HeroStack : uint8_t { Short, Medium, Big, Leader, Random };

const char* structureId(Structure s);  // "standard", "turbo", "hyper"
const char* anteId(AnteRule a);        // "bb", "classic", "none"
const char* heroStackId(HeroStack h);  // "short", "medium", "big", "leader", "random"
std::optional<Structure> parseStructure(std::string_view id);
std::optional<AnteRule> parseAnte(std::string_view id);
std::optional<HeroStack> parseHeroStack(std::string_view id);

// Field bounds, shared by validation and the command surface.
inline constexpr int kMinField = 2;
inline constexpr int kMaxField = 3000;
inline constexpr int kMaxSeed = 999999999;
inline constexpr int kMaxStartBB = 10000;
inline constexpr double kMaxStageBB = 10000;  // cap on any stage stack or average, in BB

// Start later in the tournament. Amounts are in big blinds.
struct Stage {
  std::string id = "debut";  // one of the ids of stageTable() (stage.h)
  double remaining = 0;      // players left when the hero sits down
  double avgBB = 0;          // their average stack
  HeroStack hero = HeroStack::Random;
  // Stacks of the hero's table, hero first then seat order; empty = absent.
  std::vector<double> tableBB;
  // Parallel to tableBB (may be shorter): a style key forced on the bot at
  // that place, or "" for none.
  std::vector<std::string> tableArch;
  bool operator==(const Stage&) const = default;
};

struct TournamentConfig {
  std::string name;
  int fieldSize = 300;  // entrants, 2..3000
  double buyin = 10;    // play-money dollars; prize pool = fieldSize x buyin
  int startBB = 100;    // starting stack in big blinds of level 1
  double levelMinutes = 8;
  Structure structure = Structure::Standard;
  AnteRule antes = AnteRule::BigBlind;
  std::optional<int> anteFromLevel = 3;  // first level number with an ante; none = never
  int seatsPerTable = 9;                 // 9 or 6
  int seed = 1;                          // 0 .. 10^9 - 1
  std::optional<int> paidPlaces;         // none = autoPaidPlaces
  std::optional<std::string> opponents;  // table-mix id; none = the mixed field
  std::optional<Stage> stage;            // none or id "debut" = start from the first hand
  std::optional<std::string> objective;  // goal id
  std::optional<std::string> catalogId;  // catalogue entry, "perso" for a custom one
  bool operator==(const TournamentConfig&) const = default;
};

// The default configuration; its name is in the current language.
TournamentConfig defaultConfig();

// Checks every field; the error names the first bad one, in both languages.
Status validateConfig(const TournamentConfig& cfg);
Status validateStage(const Stage& stage, const TournamentConfig& cfg);

// True when the configuration starts at a later stage than the first hand.
bool laterStage(const TournamentConfig& cfg);

}  // namespace vaskel
