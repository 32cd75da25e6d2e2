// The push/fold chart: for 25 stacks, 10 positions and 4 ante levels, the
// share of each class's combos shoved first in, one byte per class (byte / 255).
//
// Layout: record = (stack index * 10 + position index) * 4 + ante index, 169
// bytes each in class index order, 1000 records = 169000 bytes.
//   stacks   1, 2, ... 25 BB                        (index 0..24)
//   position -1 (SB first in), 0 (button), 1..7 (chairs between the shover
//            and the button, 7 = seven or more), 99 (heads-up SB)  (index 0..9)
//   ante     0, 0.5, 1, 1.5 BB of dead antes in the pot            (index 0..3)
#pragma once
#include <array>
#include <cstdint>

#include "core/cards.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {

constexpr int kChartStacks = 25;
constexpr int kChartPositions = 10;
constexpr int kChartAntes = 4;
constexpr int kChartRecords = kChartStacks * kChartPositions * kChartAntes;
constexpr int kChartBytes = kChartRecords * kClassCount;
constexpr int kHeadsUpPosition = 99;

constexpr std::array<int, kChartPositions> kChartPositionValues{-1, 0, 1, 2, 3, 4, 5, 6, 7, kHeadsUpPosition};
constexpr std::array<double, kChartAntes> kChartAnteValues{0, 0.5, 1, 1.5};
inline double chartStackValue(int stackIndex) { return stackIndex + 1; }

constexpr int chartRecordIndex(int stackIndex, int positionIndex, int anteIndex) {
  return (stackIndex * kChartPositions + positionIndex) * kChartAntes + anteIndex;
}

// Nearest grid stack (clamped to 1..25) and ante; exact ties go to the lower.
int chartStackIndex(double stack);
int chartAnteIndex(double ante);
// Position index of the chart for a table position: 99 heads-up, else
// min(7, position); the big blind's first-in case (-2) is read as -1.
int chartPositionIndex(int position, int players);

struct ChartGridPoint {
  double stack;
  double ante;
};
ChartGridPoint chartGridPoint(double stack, double ante);
// The chart stands for a real spot within 10% of its stack (1e-9 of slack)
// and 0.15 BB of its ante (same slack).
bool chartCovers(double stack, double ante);

// The chart's bytes: the embedded table when the build carries one.
bool hasPushFoldChart();
const uint8_t* pushFoldChartBytes();

// The record nearest to the request, as weights byte / 255. Without an
// embedded chart the record's spot is solved once and kept.
Range pushChart(double stack, int position, int players, double ante);
Range chartRecord(int recordIndex);

// The spot a chart record stands for (players 9, or 2 for the heads-up column).
PushFoldSpot chartRecordSpot(int recordIndex);
// One record computed from its spot: round(push * 255) per class.
std::array<uint8_t, kClassCount> computeChartRecord(int recordIndex, int iterations = 90);

}  // namespace vaskel
