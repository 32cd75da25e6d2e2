// Computes the 169 x 169 preflop equity matrix exactly (every board for every
// disjoint combo pair, suits folded by symmetry) and writes
// data/equity_matrix.bin: little-endian uint16 cells, row-major, x 65535.
//
//   vaskel-data-equity [--out FILE] [--threads N]
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "core/assets.h"
#include "core/equity.h"
#include "files.h"
#include "progress.h"

using namespace vaskel;

int main(int argc, char** argv) {
  std::string out = dataDirectory() + "/equity_matrix.bin";
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    // A flag given last, without its value, falls through to the usage text.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) threads = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: vaskel-data-equity [--out FILE] [--threads N]\n");
      return 2;
    }
  }
  std::fprintf(stderr, "equity matrix: %d canonical matchups, %d threads\n", canonicalMatchupCount(), threads);
  tools::Progress progress("equity matrix");
  // One cell per ordered pair of hand classes, 169 * 169 = 28561 in all, where 65535 stands for an
  // equity of 1.
  auto cells = computeEquityMatrix(threads, [&](int done, int total) { progress.update(done, total); });
  double seconds = progress.elapsed();

  // Splitting each cell by hand puts the low byte first on any host: 53703 is 0xD1C7 and is
  // written as C7 D1.
  std::vector<uint8_t> bytes;
  bytes.reserve(2 * cells.size());
  for (uint16_t v : cells) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  if (!tools::writeFile(out, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }

  // The row is the hand whose equity is read, the column its opponent: AA against KK gives 53703 /
  // 65535, about 0.819.
  auto cell = [&](const char* a, const char* b) { return cells[classByName(a) * kClassCount + classByName(b)]; };
  // Started at the opposite extremes so that the first cell replaces both.
  uint16_t lo = 65535, hi = 0;
  int asym = 0;
  for (int r = 0; r < kClassCount; ++r)
    for (int c = 0; c < kClassCount; ++c) {
      lo = std::min(lo, cells[r * kClassCount + c]);
      hi = std::max(hi, cells[r * kClassCount + c]);
      // The two sides of a matchup share one pot, so a cell and its mirror should add up to 65535,
      // as 53703 + 11832 do. Each is rounded on its own, hence the margin of 1; a diagonal cell of
      // 32768 doubles to 65536. The sum is an int because it would not fit in 16 bits.
      int s = cells[r * kClassCount + c] + cells[c * kClassCount + r];
      if (s < 65534 || s > 65536) ++asym;
    }
  std::printf("wrote %s (%zu bytes) in %.1f s on %d threads\n", out.c_str(), cells.size() * 2, seconds, threads);
  std::printf("%-10s %8s %8s\n", "cell", "computed", "expected");
  // Reference cells printed beside the computed ones for the reader to compare. A difference does
  // not change the exit code, and the matrix is already written by then.
  const struct { const char *a, *b; int want; } checks[] = {
      {"AA", "KK", 53703}, {"KK", "AA", 11832}, {"AKs", "QQ", 30178}, {"72o", "AA", 7733}, {"AKs", "AKo", 34401}};
  for (const auto& c : checks) std::printf("%-4s %-5s %8d %8d\n", c.a, c.b, cell(c.a, c.b), c.want);
  std::printf("min %d (3521)  max %d (62014)  diagonal %d (32768)  pairs off by more than 1: %d\n", lo, hi,
              cells[0], asym);
  return 0;
}
