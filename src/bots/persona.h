// Bot personas: name, country, skill tier, style parameters and leaks, all
// drawn from the tournament's generator so that a seed meets the same
// opponents. A parameter of 1 means "like the reference strategy".
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "core/text.h"

namespace vaskel {

struct Persona {
  std::string id;       // "hero", "p1", "p2", ..., or "f" for field skill draws
  std::string name;
  std::string country;  // two-letter code
  std::string tier;     // "faible", "compétent", "solide"
  double vpip = 1;
  double aggression = 0.5;
  double threeBet = 1;
  double bluff = 1;
  double defence = 0;   // -1..1
  double stealWidth = 1;
  double adapt = 0;
  double tiltSens = 0;
  double icm = 1;
  double sizingTell = 0;
  double timingTell = 0;
  double speed = 1;
  double chat = 0;
  double limpSB = 0;
  std::vector<std::string> leaks;

  bool hasLeak(std::string_view key) const;
  bool operator==(const Persona&) const = default;
};

inline constexpr const char* kTierWeak = "faible";
inline constexpr const char* kTierCompetent = "compétent";
inline constexpr const char* kTierStrong = "solide";

struct LeakInfo {
  const char* key;
  const char* fr;
  const char* en;
};
// The ten leaks, in their fixed order.
const std::array<LeakInfo, 10>& leakTable();
const LeakInfo* findLeak(std::string_view key);

struct StyleInfo {
  const char* key;
  Text label;
  const char* shortLabel;
  Text description;
  double strength;
};
// reg, nit, station, lag, maniac.
const std::array<StyleInfo, 5>& styleTable();
const StyleInfo* findStyle(std::string_view key);

struct TableMix {
  const char* id;
  Text label;
  Text description;
  std::vector<std::pair<const char*, double>> styles;  // empty for "mixte"
};
const std::vector<TableMix>& tableMixes();
const TableMix* findMix(std::string_view id);
// The label shown for a mix id: "Mixte" / "Mixed" for none or an unknown id.
Text mixLabel(std::string_view id);

struct TierShares {
  double weak, competent, strong;
};
TierShares tierMix(double buyIn);

Persona heroPersona(const std::string& heroName);
std::string botName(Rng& rng);
Persona drawPersona(Rng& rng, double buyIn, const std::string& id);
void applyLeaks(Persona& p);
Persona applyStyle(const Persona& p, std::string_view style, Rng& rng);
std::string pickStyle(std::string_view mix, Rng& rng);
// `mix` empty means none.
Persona makeOpponent(std::string_view mix, Rng& rng, double buyIn, const std::string& id);
double tierSkill(const Persona& p);

struct TableStrength {
  double score;
  Text label;
};
TableStrength tableStrength(std::string_view mix, double buyIn);

std::string avatarColour(std::string_view name);
std::string initials(std::string_view name);

// Tilt kept per bot chair, updated after every hand.
struct TiltState {
  double tilt = 0;
  int hands = 0;
};
// Decay after a hand, then the new tilt when the bot lost more than 40% of its
// starting stack and still has chips. Returns true when the bot was tilted by
// this hand (the tournament may then let it write a chat line).
bool updateTilt(TiltState& state, const Persona& p, double stackAtStart, double stackNow, bool showdown);

}  // namespace vaskel
