// Three-player all-in equities between hand classes, the table the multiway
// solver values three-way pots with. Computed once by the data tool (a few
// minutes on every core) and cached on disk under build/; never shipped.
//
// One record per unordered class triplet a <= b <= c (818,805 of them):
//   w     number of card-disjoint (combo a, combo b, combo c) triples (exact)
//   e[3]  each player's share of a three-way pot (ties split), a, b, c
//   h[3]  heads-up shares with the third player's cards dead:
//         a vs b (c dead), a vs c (b dead), b vs c (a dead)
// Shares are averaged over `samples` deals per triplet, each a compatible
// combo triple drawn uniformly and a random five-card board.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"

namespace vaskel {

constexpr int kTripletCount = kClassCount * (kClassCount + 1) * (kClassCount + 2) / 6;  // 818,805
constexpr int kThreeWaySamples = 40000;

// Index of a sorted triplet a <= b <= c.
constexpr int tripletIndex(int a, int b, int c) { return c * (c + 1) * (c + 2) / 6 + b * (b + 1) / 2 + a; }

struct TripletEquity {
  float w = 0;
  float e[3] = {0, 0, 0};
  float h[3] = {0, 0, 0};
};

struct ThreeWayTable {
  int samples = 0;
  std::vector<TripletEquity> cells;  // by tripletIndex
  bool empty() const { return cells.empty(); }
};

// Every triplet on `threads` threads; deterministic for a given `samples`.
// `progress` gets (triplets done, total).
ThreeWayTable computeThreeWayTable(int threads, int samples = kThreeWaySamples,
                                   const std::function<void(long, long)>& progress = {});
// Exact count of disjoint combo triples of three classes.
int disjointTriples(int a, int b, int c);
// Makes players of the same class exactly alike (a <= b <= c).
void symmetrise(TripletEquity& t, int a, int b, int c);
// One triplet by sampling (the table's rule; exposed for tests).
TripletEquity sampleTriplet(int a, int b, int c, int samples, uint64_t seed);

Status saveThreeWayTable(const ThreeWayTable& table, const std::string& path);
Result<ThreeWayTable> loadThreeWayTable(const std::string& path);

// The table the solvers use in this process: set once by the tool.
void setThreeWayTable(std::shared_ptr<const ThreeWayTable> table);
std::shared_ptr<const ThreeWayTable> threeWayTable();

}  // namespace vaskel
