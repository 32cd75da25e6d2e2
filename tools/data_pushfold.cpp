// Fills the push/fold chart with the chip-EV equilibrium of every record
// (solvePushFold, 90 iterations) and writes data/pushfold_chart.bin: 1000
// records of 169 bytes, byte = round(share shoved * 255). Prints the chart's
// telling widths against the reference figures and the solver's exploitability.
//
//   vaskel-data-pushfold [--out FILE] [--threads N] [--iterations K]
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/assets.h"
#include "files.h"
#include "progress.h"
#include "strategy/pushfold/pushfold_chart.h"

using namespace vaskel;

namespace {

// Each byte is a class's shove share in 255ths, weighted by the class's number of card
// combinations, so the result is a share of all hands dealt rather than of the 169 classes. A pair
// shoved at 255 adds its 6 combinations, a suited hand only 4.
double widthOf(const std::vector<uint8_t>& chart, int record) {
  double combos = 0;
  for (int c = 0; c < kClassCount; ++c)
    combos += chart[static_cast<size_t>(record) * kClassCount + c] / 255.0 * handClass(c).comboCount();
  return combos / kComboCount;
}

// Turns a position value as used in the labels below into its slot in kChartPositionValues. A
// value not listed there gives -1, which the caller passes on unchecked, so the reference rows
// must use listed positions.
int positionSlot(int position) {
  for (int k = 0; k < kChartPositions; ++k)
    if (kChartPositionValues[k] == position) return k;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = dataDirectory() + "/pushfold_chart.bin";
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  int iterations = 90;
  for (int i = 1; i < argc; ++i) {
    // A flag that needs a value but comes last fails its test and falls through to the usage
    // message and exit code 2.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc) iterations = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: vaskel-data-pushfold [--out FILE] [--threads N] [--iterations K]\n");
      return 2;
    }
  }
  std::fprintf(stderr, "push/fold chart: %d records, %d iterations each, %d threads\n", kChartRecords, iterations,
               threads);

  std::vector<uint8_t> chart(kChartBytes);
  std::vector<double> exploit(kChartRecords);
  // Two counters, because a claimed record is not yet a solved one: next hands out work, done
  // drives the progress display and ends the wait.
  std::atomic<int> next{0}, done{0};
  tools::Progress progress("push/fold chart");
  auto work = [&] {
    // fetch_add returns the old value, so no two threads get the same record; each thread stops at
    // its first number past the end.
    for (int rec; (rec = next.fetch_add(1)) < kChartRecords;) {
      PushFoldSpot spot = chartRecordSpot(rec);
      PushFoldResult r = solvePushFold(spot, iterations);
      // No lock is needed, as each record owns its own 169 bytes. The clamp keeps the product
      // within a byte, and 0.5 becomes 127.5, stored as 128.
      for (int c = 0; c < kClassCount; ++c)
        chart[static_cast<size_t>(rec) * kClassCount + c] =
            static_cast<uint8_t>(std::lround(std::clamp(r.push[c], 0.0f, 1.0f) * 255.0f));
      // Measured on the solver's unrounded strategy, not on the bytes just stored.
      exploit[rec] = pushFoldExploitability(spot, r);
      done.fetch_add(1);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  while (done.load() < kChartRecords) {
    progress.update(done.load(), kChartRecords);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Joining is still required after the count is full: a std::thread destroyed while joinable
  // terminates the program.
  for (auto& t : pool) t.join();
  progress.update(kChartRecords, kChartRecords);
  const double seconds = progress.elapsed();

  // The chart is written before the checks below, so a run that exits with 1 because of them has
  // still replaced the file.
  if (!tools::writeFile(out, chart)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s (%zu bytes) in %.1f s on %d threads\n", out.c_str(), chart.size(), seconds, threads);

  // Stacks are given in whole big blinds but indexed from zero, so 10 BB is index 9.
  auto record = [](int stack, int position, int anteIndex) {
    return chartRecordIndex(stack - 1, positionSlot(position), anteIndex);
  };
  struct Telling {
    const char* what;
    int stack, position, anteIndex;
    double want;
  };
  const Telling rows[] = {
      {"10 BB SB", 10, -1, 0, 0.573},       {"10 BB BTN", 10, 0, 0, 0.306},
      {"10 BB position 1", 10, 1, 0, 0.238}, {"10 BB position 2", 10, 2, 0, 0.187},
      {"10 BB position 7", 10, 7, 0, 0.125}, {"5 BB BTN", 5, 0, 0, 0.412},
      {"20 BB BTN", 20, 0, 0, 0.199},        {"10 BB BTN ante 0", 10, 0, 0, 0.306},
      {"10 BB BTN ante 0.5", 10, 0, 1, 0.356}, {"10 BB BTN ante 1", 10, 0, 2, 0.421},
      {"10 BB BTN ante 1.5", 10, 0, 3, 0.468},
  };
  std::printf("\n%-20s %8s %8s %8s\n", "record", "chart", "wanted", "gap");
  double worstGap = 0;
  for (const Telling& t : rows) {
    double w = widthOf(chart, record(t.stack, t.position, t.anteIndex));
    // The absolute value makes a range that is too tight count as much as one that is too wide.
    worstGap = std::max(worstGap, std::fabs(w - t.want));
    std::printf("%-20s %8.3f %8.3f %+8.3f\n", t.what, w, t.want, w - t.want);
  }
  std::printf("largest gap %.4f (limit 0.01)\n", worstGap);

  int headsUpDiffer = 0;
  // Compares slot 9 with slot 0 for each stack and ante, byte for byte; one differing class is
  // enough to count the record.
  for (int s = 0; s < kChartStacks; ++s)
    for (int a = 0; a < kChartAntes; ++a)
      if (!std::equal(chart.begin() + chartRecordIndex(s, 9, a) * kClassCount,
                      chart.begin() + (chartRecordIndex(s, 9, a) + 1) * kClassCount,
                      chart.begin() + chartRecordIndex(s, 0, a) * kClassCount))
        ++headsUpDiffer;
  std::printf("heads-up records differing from the small blind's: %d of %d\n", headsUpDiffer,
              kChartStacks * kChartAntes);

  const int btn10 = record(10, 0, 0);
  int pairsAcesMissing = 0;
  for (int c = 0; c < kClassCount; ++c) {
    const HandClass& h = handClass(c);
    // A rank of 12 is the ace. Rounding sets the bar: a share from about 0.998 up is stored as 255
    // and passes as always shoved.
    if ((h.pair || h.hi == 12) && chart[static_cast<size_t>(btn10) * kClassCount + c] != 255) {
      ++pairsAcesMissing;
      std::printf("  10 BB BTN does not always shove %s\n", h.name.c_str());
    }
  }
  std::printf("10 BB BTN, pairs and aces not always shoved: %d\n", pairsAcesMissing);
  std::printf("10 BB BTN mixed classes (reference):");
  // These shares are printed for comparison by eye and do not affect the exit code.
  const std::pair<const char*, double> mixed[] = {{"K5s", 0.15}, {"K8o", 0.13}, {"K9o", 0.38},
                                                  {"Q8s", 0.51}, {"JTo", 0.6},  {"T9s", 0.88}};
  for (auto [name, want] : mixed)
    std::printf(" %s %.2f (%.2f)", name, chart[static_cast<size_t>(btn10) * kClassCount + classByName(name)] / 255.0,
                want);
  std::printf("\n");

  std::set<uint8_t> distinct(chart.begin(), chart.end());
  long mixedEntries = std::count_if(chart.begin(), chart.end(), [](uint8_t b) { return b != 0 && b != 255; });
  std::printf("distinct byte values %zu, mixed entries %ld\n", distinct.size(), mixedEntries);
  auto [lo, hi] = std::minmax_element(exploit.begin(), exploit.end());
  double mean = 0;
  for (double e : exploit) mean += e;
  std::printf("solver: %d iterations per record; exploitability (BB per hand) mean %.4f, min %.4f, max %.4f\n",
              iterations, mean / kChartRecords, *lo, *hi);
  // Success needs all three chart checks to hold; the exploitability figures are only reported. A
  // low --iterations can therefore fail here through the widths it produces.
  return worstGap <= 0.01 && headsUpDiffer == 0 && pairsAcesMissing == 0 ? 0 : 1;
}
