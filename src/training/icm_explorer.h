// The final-table explorer: which stored configuration a choice of players,
// base depth and profile designates, and the spots of a configuration worth
// showing (nodes both solutions store, reached often enough under ICM).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "strategy/icm/icm_library.h"

namespace vaskel {

// Spots reached by less than this share of hands under ICM are not listed.
constexpr double kIcmSpotReachFloor = 0.001;
constexpr size_t kIcmSpotCap = 120;

// A profile by its name's last part: "eq", "g" + seat, "c" + seat.
std::optional<IcmProfile> parseIcmProfile(const std::string& text);
std::string icmProfileName(const IcmProfile& p);
// The profile as it reads at a table of `players`: a seat beyond the table
// reads as equal stacks; a seat that still exists keeps its stack, whatever
// its name at the new size.
IcmProfile icmProfileAt(int players, const IcmProfile& wanted);
// "6_20_g3"; the profile as icmProfileAt reads it.
std::string icmExplorerConfigName(int players, int D, const IcmProfile& wanted);

struct IcmSpot {
  int node = 0;
  double reach = 0;  // share of hands reaching the node under ICM
  int level = 0;
};
// Nodes stored by both solutions with ICM reach >= kIcmSpotReachFloor, by
// level ascending then reach descending (node id on ties), the first
// kIcmSpotCap.
std::vector<IcmSpot> icmExplorerSpots(const IcmSolution& icm, const IcmSolution& chip);

}  // namespace vaskel
