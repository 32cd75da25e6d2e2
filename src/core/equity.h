// Preflop all-in equities between hand classes, ranges built from them, and
// equities of concrete cards (Monte-Carlo against ranges, exact for known hands).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/cards.h"
#include "core/rng.h"

namespace vaskel {

// ---- the 169 x 169 matrix ----------------------------------------------------

// Raw cells, row-major: cell r*169+c = equity of class r against class c times
// 65535 (ties split). Empty when the build carries no matrix.
const std::vector<uint16_t>& equityMatrixRaw();
bool hasEquityMatrix();
// The cells divided by 65535.
const float* equityMatrix();
inline float matrixEquity(int r, int c) { return equityMatrix()[r * kClassCount + c]; }

// Exact equity of class r against class c, averaged over every disjoint pair of
// combos and every five-card board (the definition of a matrix cell).
double exactClassEquity(int r, int c);
// Equity of hand a against hand b over every five-card board (1,712,304).
double headsUpAllBoards(Combo a, Combo b);
// Every cell, on `threads` threads; `progress` gets (cells done, cells total).
std::vector<uint16_t> computeEquityMatrix(int threads, const std::function<void(int, int)>& progress = {});
// Number of combo-pair matchups left after removing suit symmetry (all class pairs r <= c).
int canonicalMatchupCount();

// ---- range arithmetic on the matrix ---------------------------------------

double equityVsRange(int cls, const Range& range);
double rangeVsRange(const Range& a, const Range& b);
const std::vector<double>& equityVsRandom();  // per class
const Order& equityOrder();
const Order& playabilityOrder();

struct CallEv {
  double ev;      // eq * (pot + toCall) - toCall
  double eq;
  double needed;  // toCall / (pot + toCall)
};
CallEv callEv(int cls, const Range& range, double pot, double toCall);

// ---- concrete cards -------------------------------------------------------

// Cumulative weights over class index order, for drawing combos from a range.
struct ComboSampler {
  std::array<double, kClassCount> cum{};
  double total = 0;
  void reset(const Range& range);
};
// Draws a combo whose cards are not in `dead`; false after 60 refused draws or
// when the range is empty.
bool sampleCombo(const ComboSampler& sampler, CardMask dead, Rng& rng, Combo* out);

// Hero's share of the pot against one hand drawn from each range, over the
// given trials; trials whose draws fail are dropped; 0 when none counted.
double equityMonteCarlo(Combo hero, const std::vector<Card>& board, const std::vector<Range>& ranges, int trials,
                        Rng& rng);

// Each player's share of the pot for known hands: every runout when at most two
// cards are to come, else `samples` random runouts.
std::vector<double> equityExact(const std::vector<Combo>& hands, const std::vector<Card>& board, Rng& rng,
                                int samples = 20000);

}  // namespace vaskel
