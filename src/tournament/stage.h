// Starting a tournament at a later stage (middle, bubble, final table, a
// hand-made scenario): who is left, with what stacks, at which level.
#pragma once
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "tournament/config.h"
#include "tournament/field.h"
#include "tournament/structure.h"

namespace vaskel {

struct StageInfo {
  const char* id;
  Text label;
  Text hint;
};
// "debut", "milieu", "approche", "bulle", "itm", "tf", "scenario", in this order.
const std::vector<StageInfo>& stageTable();
// The entry of an id, or nullptr when unknown.
const StageInfo* findStageInfo(std::string_view id);
// The entry of an id; an unknown or missing id reads as "debut".
const StageInfo& stageInfo(std::string_view id);

struct StageStart {
  int levelIdx = 0;
  Chips bb = 0;               // big blind of that level
  std::vector<Chips> table;   // chip stacks of the hero's table, hero first
  std::vector<Chips> field;   // chip stacks of everybody else
  Chips totalChips = 0;       // sum of every stack: the tournament's chip total
  int heroRank = 1;           // 1 + other stacks strictly above the hero's
};

// The stacks and level of a later-stage start; the configuration must be valid
// and start later than the first hand.
Result<StageStart> stageStart(const TournamentConfig& cfg, Rng& rng);

// Seat of each of `players` players spread round a table of `seatsPerTable`:
// round(i x T / k) mod T.
std::vector<int> spreadSeats(int players, int seatsPerTable);

// `count` random stacks in BB with mean `mean` (each first raised to 2 BB
// four times over, then rescaled to the mean); log-normal spread `spread`.
std::vector<double> spreadStacks(int count, double mean, double spread, Rng& rng);

// Index of the hero's stack among `count` stacks sorted increasingly.
int heroStackIndex(HeroStack choice, int count, Rng& rng);

struct StagePreset {
  int remaining;
  double avgBB;  // 0 = no suggestion
};
// Suggested players left and average stack for the custom setup form; an
// unknown id reads as "debut".
StagePreset stagePreset(std::string_view id, int fieldSize, int paidPlaces, int seatsPerTable);

// The simulated field of a later-stage start: those stacks, each player's
// skill the tier skill of an opponent drawn for him in field order. Drawn
// after the personas of the hero's table.
Field fieldFromStacks(const std::vector<Chips>& stacks, const TournamentConfig& cfg, Rng& rng);

}  // namespace vaskel
