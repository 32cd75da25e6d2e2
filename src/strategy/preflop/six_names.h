// Names of the six library: solution configurations ("m-6_20_1",
// "u-6_40_1_40-40-20-40-40-40") and their text, node-key segments, seat
// names, the depth grid, and the shipped lists of both indexes.
//
// Seats are solver seats: 0 acts first preflop, n-2 is the small blind, n-1
// the big blind (heads-up 0 is the small blind).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

struct SolutionConfig {
  int n = 6;
  double S = 20;  // BB
  int A = 1;      // 0 = no ante, 1 = a big blind ante of 1 BB (dead money)
  bool multi = false;          // "m": two raise sizes
  int maxWay = 3;              // "q": 4
  std::vector<double> stacks;  // "u": per seat in BB, solver seat order

  TreeOptions treeOptions() const { return TreeOptions{multi, maxWay, stacks}; }
  bool operator==(const SolutionConfig&) const = default;
};

std::string configName(const SolutionConfig& cfg);
// Inverse of configName; "configuration inconnue : {name}" otherwise.
Result<SolutionConfig> parseConfigName(std::string_view name);
std::string plainConfigName(int n, double S, int A);  // "6_20_1"
SolutionConfig plainConfig(int n, double S, int A);
// The tree a solution of this configuration is laid on.
Result<PreflopTree> solutionTree(const SolutionConfig& cfg);

struct KeyStep {
  int p = 0;
  Action a = Action::Fold;
  std::optional<double> size;  // only raises of a two-size tree carry one
};
// One segment without its full stop: seat digit, action letter, size with a
// decimal comma; "segment de clé invalide : {segment}" otherwise.
Result<KeyStep> parseKeySegment(std::string_view segment);

// "UTG" .. "BB" for 2 to 6 players; "J{seat + 1}" for any other size.
std::string sixPositionName(int n, int seat);

// The library's depth grid, BB.
constexpr std::array<double, 19> kSixDepths = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100};

// The 296 names of six/index.json, in the order the index lists them.
std::vector<std::string> shippedSixNames();

// Profiles a player of the exploit library can be locked to.
enum class LockProfile : uint8_t { Serre, Large, No3bet, Station };
constexpr std::array<LockProfile, 4> kLockProfiles = {LockProfile::Serre, LockProfile::Large, LockProfile::No3bet,
                                                      LockProfile::Station};
const char* lockProfileId(LockProfile p);  // "serre", "large", "no3bet", "station"
std::optional<LockProfile> lockProfileFromId(std::string_view id);
Text lockProfileLabel(LockProfile p);  // "Trop serré" / "Too tight" ...

struct ExploitEntry {
  std::string id;  // n_S_A_V_prof, also the file name without ".bin"
  int n = 2;
  double S = 20;
  int A = 1;
  int V = 0;  // locked seat
  LockProfile prof = LockProfile::Serre;
  std::vector<double> gto, x, risk;  // per seat, BB per hand
  double exploit = 0;                // of the unlocked players, mbb per hand
};
std::string exploitId(int n, double S, int A, int V, LockProfile prof);
// The 210 configurations of six/x/index.json (figures left at zero).
std::vector<ExploitEntry> shippedExploitEntries();

}  // namespace vaskel
