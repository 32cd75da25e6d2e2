/*
 * Derives the figures of a tournament from its configuration alone: the level at an index, the
 * level nearest to a wanted big blind, the starting stack and the prizes. levelAt is the base that
 * the two level searches scan. Prizes are worked out in whole cents, and the dollar table is a
 * conversion of them.
 */
#include "tournament/structure.h"

#include <algorithm>

namespace vaskel {

namespace {
// Ladder rungs climbed per level. At 1.5, turbo moves one rung and two rungs in turn: rungs 0, 1,
// 3, 4, 6.
double speedFactor(Structure s) {
  switch (s) {
    case Structure::Standard: return 1;
    case Structure::Turbo: return 1.5;
    case Structure::Hyper: break;
  }
  return 2;
}
constexpr int kTopRung = static_cast<int>(kBlindLadder.size()) - 1;
}  // namespace

Level levelAt(const TournamentConfig& cfg, int levelIdx) {
  int e = std::max(0, levelIdx);
  // The cap is applied before the value becomes an int. Turbo index 3 gives floor(4.5) = 4, a big
  // blind of 250.
  int rung = std::min<double>(kTopRung, std::floor(e * speedFactor(cfg.structure)));
  Level l;
  l.n = e + 1;
  l.bb = kBlindLadder[rung];
  l.sb = l.bb / 2;
  // anteFromLevel is a level number counted from 1, so a value of 3 first applies at index 2.
  if (cfg.anteFromLevel && l.n >= *cfg.anteFromLevel && cfg.antes != AnteRule::None) {
    if (cfg.antes == AnteRule::BigBlind) {
      l.ante = l.bb;
      l.anteType = AnteRule::BigBlind;
    } else {
      l.ante = std::max<Chips>(1, static_cast<Chips>(roundHalfUp(l.bb * 0.125)));
      l.anteType = AnteRule::Classic;
    }
  }
  return l;
}

// The loop ends because each speed climbs at least one rung per level; turbo reaches rung 40 at
// index 27, since 27 x 1.5 = 40.5.
int topLevelIndex(const TournamentConfig& cfg) {
  int e = 0;
  while (levelAt(cfg, e).bb != kBlindLadder.back()) ++e;
  return e;
}

int levelForBB(const TournamentConfig& cfg, double targetBB) {
  int best = 0;
  // A zero or negative target never beats this infinite gap, so the answer is then index 0.
  double bestGap = INFINITY;
  for (int e = 0; e < 80; ++e) {
    Chips bb = levelAt(cfg, e).bb;
    double gap = std::fabs(std::log(bb / targetBB));
    if (gap < bestGap) {
      bestGap = gap;
      best = e;
    }
    if (bb == kBlindLadder.back()) break;
  }
  return best;
}

Chips startingStack(const TournamentConfig& cfg) { return static_cast<Chips>(cfg.startBB) * 100; }

int paidPlacesFor(int fieldSize, std::optional<double> paidPlaces) {
  int f = fieldSize;
  if (paidPlaces) return static_cast<int>(std::max(1.0, std::min<double>(f, roundHalfUp(*paidPlaces))));
  if (f <= 3) return 1;
  if (f <= 6) return 2;
  if (f <= 10) return 3;
  return std::max(3, static_cast<int>(roundHalfUp(0.15 * f)));
}

int autoPaidPlaces(int fieldSize) { return paidPlacesFor(fieldSize, std::nullopt); }

// Nine players at 10 share 90 over three places: floor 14, then 48 split by weight. Rounding down
// gives 39.67, 27.28 and 23.04, and the missing cent makes first place 39.68.
std::vector<int64_t> payoutCents(int fieldSize, double buyin, std::optional<double> paidPlaces) {
  const int p = paidPlacesFor(fieldSize, paidPlaces);
  const double pool = fieldSize * buyin;
  // Every paid place gets at least this floor, at most 1.4 buy-ins. A free
  // tournament (buy-in 0) has no floor and nothing to share.
  double floorPrize = 0;
  // The floors take at most half the pool, so the part shared by weight cannot turn negative.
  if (p > 1 && buyin > 0) floorPrize = buyin * std::min(1.4, 0.5 * pool / p / buyin);
  double weightSum = 0;
  for (int k = 0; k < p; ++k) weightSum += 1 / std::pow(k + 1, 0.95);
  std::vector<int64_t> cents(p);
  int64_t total = 0;
  for (int k = 0; k < p; ++k) {
    double prize = floorPrize + (pool - p * floorPrize) * (1 / std::pow(k + 1, 0.95)) / weightSum;
    // Rounded down to the cent; the tiny slack keeps an exact cent from
    // dropping one through binary representation.
    cents[k] = static_cast<int64_t>(std::floor(prize * 100 + 1e-7));
    total += cents[k];
  }
  // The cents lost by rounding go to first place, so the prizes sum to the pool.
  cents[0] += static_cast<int64_t>(roundHalfUp(pool * 100)) - total;
  return cents;
}

std::vector<double> payoutTable(int fieldSize, double buyin, std::optional<double> paidPlaces) {
  std::vector<int64_t> cents = payoutCents(fieldSize, buyin, paidPlaces);
  std::vector<double> out(cents.size());
  for (size_t i = 0; i < cents.size(); ++i) out[i] = cents[i] / 100.0;
  return out;
}

}  // namespace vaskel
