// The shape of a tournament without cards: the blind ladder and the level in
// force at any level index, the starting stack and the prize table.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/format.h"
#include "tournament/config.h"

namespace vaskel {

// Tournament chips. 64-bit: stage starts convert stacks of up to 10000 BB at
// big blinds of up to 1000000 chips.
using Chips = int64_t;

// Rounds halves up (toward +infinity), the rounding every figure of the
// tournament structure is specified with.
// Halves round up, as on the page (core/format.h).

// Big blinds of the ladder, in chips; the small blind is always half.
inline constexpr std::array<Chips, 41> kBlindLadder = {
    100,    120,    150,    200,    250,    300,    400,    500,    600,    800,    1000,
    1200,   1500,   2000,   2500,   3000,   4000,   5000,   6000,   8000,   10000,  12000,
    15000,  20000,  25000,  30000,  40000,  50000,  60000,  80000,  100000, 120000, 150000,
    200000, 250000, 300000, 400000, 500000, 600000, 800000, 1000000};

struct Level {
  int n = 1;  // level number, 1 for the first
  Chips sb = 50;
  Chips bb = 100;
  Chips ante = 0;  // chips, 0 when none
  AnteRule anteType = AnteRule::None;
  bool operator==(const Level&) const = default;
};

// Level in force at a level index (0 for the first level). Indexes past the
// top of the ladder stay at 500000/1000000; negative indexes read as 0.
Level levelAt(const TournamentConfig& cfg, int levelIdx);
// First level index at the top of the ladder for the configuration's structure.
int topLevelIndex(const TournamentConfig& cfg);
// Index of the level whose big blind is closest to `targetBB` chips (smallest
// |ln(bb / target)|, first of equals, scanning up to the top of the ladder).
int levelForBB(const TournamentConfig& cfg, double targetBB);

// startBB x 100 chips: the level-1 big blind is always 100.
Chips startingStack(const TournamentConfig& cfg);

// Number of paid places for a field of `fieldSize`; `paidPlaces` when given
// (rounded, clamped to 1..fieldSize).
int paidPlacesFor(int fieldSize, std::optional<double> paidPlaces);
int autoPaidPlaces(int fieldSize);

// Prizes in dollars (two decimals), first place first; they sum to
// fieldSize x buyin to the cent.
std::vector<double> payoutTable(int fieldSize, double buyin, std::optional<double> paidPlaces = std::nullopt);
// The same prizes in integer cents.
std::vector<int64_t> payoutCents(int fieldSize, double buyin, std::optional<double> paidPlaces = std::nullopt);

}  // namespace vaskel
