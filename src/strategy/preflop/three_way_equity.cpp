/*
 * Estimates by sampling how three all-in hand classes share a pot, and keeps the results in one
 * table that can be saved and reloaded. computeThreeWayTable spreads the triplets over a worker
 * pool and fills each cell through sampleTriplet, which evens out equal classes with symmetrise
 * before returning. Loading runs symmetrise over the cells again. Neither computing nor loading
 * publishes a table: the caller hands it to setThreeWayTable, and threeWayTable reads it back from
 * the shared slot.
 */
#include "strategy/preflop/three_way_equity.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

#include "core/eval.h"
#include "core/stream_rng.h"
#include "core/table_image.h"
#include "core/worker_pool.h"

namespace vaskel {

namespace {

constexpr uint32_t kMagic = 0x33455756;  // "VWE3"
// Cells are written as raw TripletEquity bytes, so a change to that struct's layout needs a new
// number here for loadThreeWayTable to refuse older files.
constexpr uint32_t kVersion = 1;

TableSlot<ThreeWayTable> gTable;

}  // namespace

// Needs a <= b <= c: equal classes are then neighbours, and testing a == b and b == c covers every
// case. Averaging keeps the sum of e, and a second pass changes nothing.
void symmetrise(TripletEquity& t, int a, int b, int c) {
  // Players holding the same class are the same player: equal shares, even duels.
  if (a == b && b == c) {
    t.e[0] = t.e[1] = t.e[2] = 1.0f / 3;
    t.h[0] = t.h[1] = t.h[2] = 0.5f;
  } else if (a == b) {
    t.e[0] = t.e[1] = (t.e[0] + t.e[1]) / 2;
    t.h[0] = 0.5f;
    // Both duels are against c and seen from the equal players' side, so 0.62 and 0.60 both become
    // 0.61.
    t.h[1] = t.h[2] = (t.h[1] + t.h[2]) / 2;
  } else if (b == c) {
    t.e[1] = t.e[2] = (t.e[1] + t.e[2]) / 2;
    t.h[2] = 0.5f;
    t.h[0] = t.h[1] = (t.h[0] + t.h[1]) / 2;
  }
}

// Can be zero: three players on the same pair would need six cards of one rank.
int disjointTriples(int a, int b, int c) {
  int count = 0;
  for (const Combo& x : handClass(a).combos)
    for (const Combo& y : handClass(b).combos) {
      if (x.mask() & y.mask()) continue;
      for (const Combo& z : handClass(c).combos) count += !((x.mask() | y.mask()) & z.mask());
    }
  return count;
}

TripletEquity sampleTriplet(int a, int b, int c, int samples, uint64_t seed) {
  TripletEquity out;
  struct Deal {
    Combo x, y, z;
  };
  // Listing the compatible triples first makes one draw uniform over them, with no rejected deals.
  std::vector<Deal> deals;
  for (const Combo& x : handClass(a).combos)
    for (const Combo& y : handClass(b).combos) {
      if (x.mask() & y.mask()) continue;
      for (const Combo& z : handClass(c).combos)
        if (!((x.mask() | y.mask()) & z.mask())) deals.push_back({x, y, z});
    }
  out.w = static_cast<float>(deals.size());
  // With nothing to deal or no samples, the shares stay zero and only w is filled in.
  if (deals.empty() || samples <= 0) return out;
  StreamRng rng(seed);  // one stream per triplet: the table does not depend on the thread count
  double e[3] = {0, 0, 0}, h[3] = {0, 0, 0};
  for (int s = 0; s < samples; ++s) {
    const Deal& d = deals[rng.below(static_cast<uint32_t>(deals.size()))];
    CardMask used = d.x.mask() | d.y.mask() | d.z.mask();
    const HandKey board = drawBoardKey(rng, used);
    const HandValue va = evaluateKey(board.plus(d.x.a).plus(d.x.b));
    const HandValue vb = evaluateKey(board.plus(d.y.a).plus(d.y.b));
    const HandValue vc = evaluateKey(board.plus(d.z.a).plus(d.z.b));
    const HandValue best = std::max(va, std::max(vb, vc));
    const int winners = (va == best) + (vb == best) + (vc == best);
    // If a and b tie ahead of c, this deal adds 0.5, 0.5, 0 to e and 0.5, 1, 1 to h.
    const double share = 1.0 / winners;
    e[0] += va == best ? share : 0;
    e[1] += vb == best ? share : 0;
    e[2] += vc == best ? share : 0;
    h[0] += va > vb ? 1 : va == vb ? 0.5 : 0;
    h[1] += va > vc ? 1 : va == vc ? 0.5 : 0;
    h[2] += vb > vc ? 1 : vb == vc ? 0.5 : 0;
  }
  for (int i = 0; i < 3; ++i) {
    out.e[i] = static_cast<float>(e[i] / samples);
    out.h[i] = static_cast<float>(h[i] / samples);
  }
  symmetrise(out, a, b, c);
  return out;
}

ThreeWayTable computeThreeWayTable(int threads, int samples, const std::function<void(long, long)>& progress) {
  ThreeWayTable table;
  table.samples = samples;
  // Sized before the workers start: each then writes its own cells, with no lock or reallocation.
  table.cells.resize(kTripletCount);
  // Jobs are whole (c, b) rows of a: about 14,000 jobs of up to 169 triplets.
  std::vector<std::pair<int, int>> rows;
  for (int c = 0; c < kClassCount; ++c)
    for (int b = 0; b <= c; ++b) rows.emplace_back(b, c);
  std::atomic<long> done{0};
  std::mutex progressMutex;
  WorkerPool pool(std::max(1, threads));
  pool.parallelFor(static_cast<int>(rows.size()), [&](int k, int) {
    const auto [b, c] = rows[k];
    for (int a = 0; a <= b; ++a) {
      const int idx = tripletIndex(a, b, c);
      // Seeding from the cell index makes a triplet's result independent of which worker runs it
      // and when.
      table.cells[idx] = sampleTriplet(a, b, c, samples, 0x5eed0000u + static_cast<uint64_t>(idx));
    }
    const long total = done += b + 1;
    if (progress) {
      // The lock keeps progress calls from overlapping, but the total is taken before it, so
      // totals may arrive out of order.
      std::lock_guard<std::mutex> lock(progressMutex);
      progress(total, kTripletCount);
    }
  });
  return table;
}

Status saveThreeWayTable(const ThreeWayTable& table, const std::string& path) {
  // The head's order, magic, version, samples, is the one loadThreeWayTable reads back.
  return saveTableImage(path, {kMagic, kVersion, static_cast<uint32_t>(table.samples)}, table.cells.data(),
                        table.cells.size() * sizeof(TripletEquity));
}

Result<ThreeWayTable> loadThreeWayTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint32_t> head(3, 0);
  if (!readTableHead(in, head) || head[0] != kMagic || head[1] != kVersion)
    return makeError("table des équités à trois absente ou périmée : " + path, "three-way equity table missing or stale: " + path);
  ThreeWayTable table;
  table.samples = static_cast<int>(head[2]);
  table.cells.resize(kTripletCount);
  if (!readTableCells(in, table.cells.data(), kTripletCount * sizeof(TripletEquity)))
    return makeError("table des équités à trois tronquée : " + path, "three-way equity table truncated: " + path);
  // Tables written before equal classes were made alike read the same as new ones.
  for (int c = 0; c < kClassCount; ++c)
    for (int b = 0; b <= c; ++b)
      for (int a = 0; a <= b; ++a) symmetrise(table.cells[tripletIndex(a, b, c)], a, b, c);
  return table;
}

void setThreeWayTable(std::shared_ptr<const ThreeWayTable> table) { gTable.set(std::move(table)); }

std::shared_ptr<const ThreeWayTable> threeWayTable() { return gTable.get(); }

}  // namespace vaskel
