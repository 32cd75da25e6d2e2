// Four-player all-in equities between hand classes, the table the multiway
// solver values four-way flops with (the q- trees). Computed once by the data
// tool (a few minutes on every core) and cached on disk under build/; never
// shipped.
//
// One cell per unordered class quadruplet a <= b <= c <= d (35,208,615 of
// them, most with few or no card-disjoint deals):
//   w     number of card-disjoint (combo a, combo b, combo c, combo d)
//         quadruples, exact (at most 12^4 = 20,736)
//   e[3]  the shares of a, b and c of a four-way pot run out to the river
//         (ties split), in units of 1 / kQuadShareOne; d's share is the rest,
//         so the four shares of a cell sum to exactly one.
// Shares are averaged over `samples` deals per cell, each a compatible combo
// quadruple drawn uniformly and a random five-card board, seeded by the
// cell's index (the table does not depend on the thread count). Players of
// the same class get exactly the same share.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"

namespace vaskel {

// C(172, 4): multisets of four classes.
constexpr long kQuadCount = long{kClassCount} * (kClassCount + 1) * (kClassCount + 2) * (kClassCount + 3) / 24;
// A whole pot; divisible by 2, 3 and 4 so that equal classes split it evenly.
constexpr int kQuadShareOne = 65532;
// Deals per cell: a standard error of about 0.013 on each share (0.0126
// measured against cells of 200,000 deals), independent between cells, so
// it mostly averages out over the many cells of a terminal's value. The
// build costs about 3,400 core-seconds (under 4 minutes on 15 free cores).
constexpr int kFourWaySamples = 1024;

// Index of a sorted quadruplet a <= b <= c <= d.
constexpr long quadIndex(int a, int b, int c, int d) {
  return long{d} * (d + 1) * (d + 2) * (d + 3) / 24 + long{c} * (c + 1) * (c + 2) / 6 + long{b} * (b + 1) / 2 + a;
}

struct QuadEquity {
  uint16_t w = 0;
  uint16_t e[3] = {0, 0, 0};
  int share(int k) const { return k < 3 ? e[k] : kQuadShareOne - e[0] - e[1] - e[2]; }
};
static_assert(sizeof(QuadEquity) == 8, "the cache file is an image of the cells");

struct FourWayTable {
  int samples = 0;
  std::vector<QuadEquity> cells;  // by quadIndex
  bool empty() const { return cells.empty(); }
};

// Every cell on `threads` threads; deterministic for a given `samples`.
// `progress` gets (cells done, total).
FourWayTable computeFourWayTable(int threads, int samples = kFourWaySamples,
                                 const std::function<void(long, long)>& progress = {});
// Exact count of card-disjoint combo quadruples of four classes (any order).
int disjointQuads(int a, int b, int c, int d);
// One sorted cell by sampling (the table's rule; exposed for tests).
QuadEquity sampleQuad(int a, int b, int c, int d, int samples, uint64_t seed);
// Stores the shares (summing to one) of sorted classes in units of
// 1 / kQuadShareOne: averaged over equal classes, which then get exactly the
// same units, and summing to exactly kQuadShareOne.
void quantiseShares(const double share[4], const int cls[4], QuadEquity& out);
// Seed of the cell at `index`.
uint64_t quadSeed(long index);

Status saveFourWayTable(const FourWayTable& table, const std::string& path);
Result<FourWayTable> loadFourWayTable(const std::string& path);

// The table the solvers use in this process: set once by the tool.
void setFourWayTable(std::shared_ptr<const FourWayTable> table);
std::shared_ptr<const FourWayTable> fourWayTable();

}  // namespace vaskel
