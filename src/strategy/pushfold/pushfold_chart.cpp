/*
 * Maps a request to its nearest grid record and returns that record's shove frequencies. Stack,
 * position and ante indices combine into one record index; the record then comes from the embedded
 * bytes or, when those are absent, from a solve kept for the life of the process. Both routes hold
 * one byte per class, so they read back the same way.
 */
#include "strategy/pushfold/pushfold_chart.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "core/embedded.h"

namespace vaskel {

int chartStackIndex(double stack) {
  if (!(stack > 1)) return 0;  // also NaN
  if (stack >= kChartStacks) return kChartStacks - 1;
  // Nearest of 1..25; ceil(s - 0.5) sends an exact half to the lower value.
  return static_cast<int>(std::ceil(stack - 0.5)) - 1;
}

int chartAnteIndex(double ante) {
  if (!(ante > 0)) return 0;
  // An ante of 0.75 gives ceil(1.0) = 1, the 0.5 BB level. The minimum is taken as a double so
  // that a huge ante is never converted to int.
  double twice = std::ceil(ante * 2 - 0.5);
  return static_cast<int>(std::min<double>(twice, kChartAntes - 1));
}

int chartPositionIndex(int position, int players) {
  if (players == 2) return kChartPositions - 1;
  if (position < 0) return 0;
  return std::min(position, 7) + 1;
}

ChartGridPoint chartGridPoint(double stack, double ante) {
  return {chartStackValue(chartStackIndex(stack)), kChartAnteValues[chartAnteIndex(ante)]};
}

bool chartCovers(double stack, double ante) {
  if (!(stack > 0) || !std::isfinite(stack) || !std::isfinite(ante)) return false;
  ChartGridPoint g = chartGridPoint(stack, ante);
  // The logarithm makes the stack limit a ratio of 1.1 in either direction; 27.5 against 25 sits
  // exactly on it, which is why the slack is needed.
  return std::fabs(std::log(stack / g.stack)) <= std::log(1.1) + 1e-9 && std::fabs(ante - g.ante) <= 0.15 + 1e-9;
}

bool hasPushFoldChart() { return embeddedPushFoldChart().size == static_cast<size_t>(kChartBytes); }
const uint8_t* pushFoldChartBytes() { return hasPushFoldChart() ? embeddedPushFoldChart().data : nullptr; }

PushFoldSpot chartRecordSpot(int recordIndex) {
  // Undoes chartRecordIndex: record 37 gives ante 37 % 4 = 1, position 9 % 10 = 9 and stack 37 /
  // 40 = 0, so 1 BB heads-up with 0.5 BB of antes.
  const int anteIndex = recordIndex % kChartAntes;
  const int positionIndex = (recordIndex / kChartAntes) % kChartPositions;
  const int stackIndex = recordIndex / (kChartAntes * kChartPositions);
  const int position = kChartPositionValues[positionIndex];
  const int players = position == kHeadsUpPosition ? 2 : 9;
  return pushFoldSpot(chartStackValue(stackIndex), position == kHeadsUpPosition ? -1 : position, players,
                      kChartAnteValues[anteIndex]);
}

std::array<uint8_t, kClassCount> computeChartRecord(int recordIndex, int iterations) {
  PushFoldResult r = solvePushFold(chartRecordSpot(recordIndex), iterations);
  std::array<uint8_t, kClassCount> out{};
  for (int c = 0; c < kClassCount; ++c)
    out[c] = static_cast<uint8_t>(std::lround(std::clamp(r.push[c], 0.0f, 1.0f) * 255.0f));
  return out;
}

Range chartRecord(int recordIndex) {
  Range r{};
  if (recordIndex < 0 || recordIndex >= kChartRecords) return r;
  if (const uint8_t* bytes = pushFoldChartBytes()) {
    const uint8_t* rec = bytes + static_cast<size_t>(recordIndex) * kClassCount;
    for (int c = 0; c < kClassCount; ++c) r[c] = rec[c] / 255.0f;
    return r;
  }
  // A build without the shipped chart solves each record it is asked for once.
  static std::mutex mutex;
  static std::map<int, std::array<uint8_t, kClassCount>> solved;
  // Held through the solve as well, so a record is computed once even when several threads ask for
  // it.
  std::lock_guard lock(mutex);
  auto it = solved.find(recordIndex);
  if (it == solved.end()) it = solved.emplace(recordIndex, computeChartRecord(recordIndex)).first;
  for (int c = 0; c < kClassCount; ++c) r[c] = it->second[c] / 255.0f;
  return r;
}

Range pushChart(double stack, int position, int players, double ante) {
  return chartRecord(chartRecordIndex(chartStackIndex(stack), chartPositionIndex(position, players), chartAnteIndex(ante)));
}

}  // namespace vaskel
