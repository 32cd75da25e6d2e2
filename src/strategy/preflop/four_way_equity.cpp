#include "strategy/preflop/four_way_equity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>

#include "core/eval.h"
#include "core/zeroed_memory.h"
#include "core/stream_rng.h"
#include "core/table_image.h"
#include "core/worker_pool.h"

namespace vaskel {

namespace {

constexpr uint32_t kMagic = 0x34455756;  // "VWE4"
constexpr uint32_t kVersion = 1;

// The cards of a class's two ranks as 8 bits (4 suits of the high rank, then
// of the low rank; a pair uses the low 4 only) and, per such pattern of dead
// cards, how many of the class's combos avoid them.
struct ClassMasks {
  int hi = 0, lo = 0;
  uint8_t free[256] = {};
  int key(CardMask dead) const {
    return static_cast<int>(((dead >> (4 * hi)) & 0xF) | (hi == lo ? 0 : ((dead >> (4 * lo)) & 0xF) << 4));
  }
};

const std::vector<ClassMasks>& classMasks() {
  static const std::vector<ClassMasks> all = [] {
    std::vector<ClassMasks> out(kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
      ClassMasks& m = out[c];
      const HandClass& hc = handClass(c);
      m.hi = rankOf(hc.combos[0].a);
      m.lo = rankOf(hc.combos[0].b);
      for (int k = 0; k < 256; ++k) {
        CardMask dead = 0;
        for (int s = 0; s < 4; ++s) {
          if (k >> s & 1) dead |= cardBit(makeCard(m.hi, s));
          if (m.hi != m.lo && (k >> (4 + s) & 1)) dead |= cardBit(makeCard(m.lo, s));
        }
        int n = 0;
        for (const Combo& x : hc.combos) n += (x.mask() & dead) == 0;
        m.free[k] = static_cast<uint8_t>(n);
      }
    }
    return out;
  }();
  return all;
}

// Sizes the cells of a table. Its reads are random over 282 MB: the memory
// is asked for in huge pages (where the system offers them) so that they do
// not miss the TLB as well as the cache.
void allocateCells(std::vector<QuadEquity>& cells) {
  cells.reserve(static_cast<size_t>(kQuadCount));
  adviseHugePages(cells.data(), static_cast<size_t>(kQuadCount) * sizeof(QuadEquity));
  cells.resize(static_cast<size_t>(kQuadCount));
}

TableSlot<FourWayTable> gTable;

}  // namespace

void quantiseShares(const double share[4], const int cls[4], QuadEquity& out) {
  int group[4], groups = 0;
  for (int k = 0; k < 4; ++k) group[k] = k > 0 && cls[k] == cls[k - 1] ? group[k - 1] : groups++;
  double sum[4] = {0, 0, 0, 0};
  int size[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    sum[group[k]] += share[k];
    ++size[group[k]];
  }
  int unit[4] = {0, 0, 0, 0};
  int used = 0;
  for (int g = 0; g < groups; ++g) {
    unit[g] = static_cast<int>(std::lround(std::max(0.0, sum[g]) * kQuadShareOne / size[g]));
    used += unit[g] * size[g];
  }
  // The rounding error goes to one group that can take it whole: a lone
  // class first (the largest), else a group whose size divides it (with no
  // lone class every group is even, and so is the error).
  const int diff = kQuadShareOne - used;
  int pick = -1;
  for (int g = 0; g < groups; ++g)
    if (diff % size[g] == 0 && unit[g] + diff / size[g] >= 0 &&
        (pick < 0 || (size[g] == 1 && size[pick] != 1) || (size[g] == size[pick] && unit[g] > unit[pick])))
      pick = g;
  if (pick >= 0) unit[pick] += diff / size[pick];
  for (int k = 0; k < 3; ++k) out.e[k] = static_cast<uint16_t>(unit[group[k]]);
}

namespace {

struct Deal {
  uint8_t x, y, z, v;  // combo index within each class
};

}  // namespace

uint64_t quadSeed(long index) { return streamSeed(0x4f55524551ull, static_cast<uint64_t>(index)); }

int disjointQuads(int a, int b, int c, int d) {
  const auto& masks = classMasks();
  const ClassMasks& md = masks[d];
  int count = 0;
  for (const Combo& x : handClass(a).combos)
    for (const Combo& y : handClass(b).combos) {
      if (x.mask() & y.mask()) continue;
      const CardMask xy = x.mask() | y.mask();
      for (const Combo& z : handClass(c).combos)
        if (!(xy & z.mask())) count += md.free[md.key(xy | z.mask())];
    }
  return count;
}

QuadEquity sampleQuad(int a, int b, int c, int d, int samples, uint64_t seed) {
  QuadEquity out;
  const int cls[4] = {a, b, c, d};
  const std::vector<Combo>* combos[4];
  for (int k = 0; k < 4; ++k) combos[k] = &handClass(cls[k]).combos;
  const int w = disjointQuads(a, b, c, d);
  out.w = static_cast<uint16_t>(w);
  if (w == 0 || samples <= 0) return out;
  uint32_t size[4];
  double all = 1;
  for (int k = 0; k < 4; ++k) all *= size[k] = static_cast<uint32_t>(combos[k]->size());

  // Uniform compatible deals: independent draws kept when disjoint, or, when
  // too few would be kept, a draw from the list of every compatible deal.
  std::vector<Deal> deals;
  if (w < all / 16) {
    deals.reserve(w);
    for (uint8_t i = 0; i < size[0]; ++i)
      for (uint8_t j = 0; j < size[1]; ++j) {
        const CardMask m1 = (*combos[0])[i].mask() | (*combos[1])[j].mask();
        if (((*combos[0])[i].mask() & (*combos[1])[j].mask())) continue;
        for (uint8_t k = 0; k < size[2]; ++k) {
          if (m1 & (*combos[2])[k].mask()) continue;
          const CardMask m2 = m1 | (*combos[2])[k].mask();
          for (uint8_t l = 0; l < size[3]; ++l)
            if (!(m2 & (*combos[3])[l].mask())) deals.push_back({i, j, k, l});
        }
      }
  }
  StreamRng rng(seed);
  double share[4] = {0, 0, 0, 0};
  for (int s = 0; s < samples; ++s) {
    const Combo* hand[4];
    CardMask used = 0;
    if (!deals.empty()) {
      const Deal& dl = deals[rng.below(static_cast<uint32_t>(deals.size()))];
      hand[0] = &(*combos[0])[dl.x];
      hand[1] = &(*combos[1])[dl.y];
      hand[2] = &(*combos[2])[dl.z];
      hand[3] = &(*combos[3])[dl.v];
      used = hand[0]->mask() | hand[1]->mask() | hand[2]->mask() | hand[3]->mask();
    } else {
      for (;;) {
        used = 0;
        bool clash = false;
        for (int k = 0; k < 4 && !clash; ++k) {
          hand[k] = &(*combos[k])[rng.below(size[k])];
          clash = (used & hand[k]->mask()) != 0;
          used |= hand[k]->mask();
        }
        if (!clash) break;
      }
    }
    const HandKey board = drawBoardKey(rng, used);
    HandValue v[4];
    for (int k = 0; k < 4; ++k) v[k] = evaluateKey(board.plus(hand[k]->a).plus(hand[k]->b));
    const HandValue best = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
    const int winners = (v[0] == best) + (v[1] == best) + (v[2] == best) + (v[3] == best);
    const double part = 1.0 / winners;
    for (int k = 0; k < 4; ++k) share[k] += v[k] == best ? part : 0;
  }
  for (double& x : share) x /= samples;
  quantiseShares(share, cls, out);
  return out;
}

FourWayTable computeFourWayTable(int threads, int samples, const std::function<void(long, long)>& progress) {
  FourWayTable table;
  table.samples = samples;
  allocateCells(table.cells);
  // Jobs are whole (b, c, d) rows of a, costliest (highest d) first so the
  // last jobs are short: 818,805 jobs of up to 169 cells.
  std::vector<int> rows;  // packed b | c << 8 | d << 16
  for (int d = kClassCount - 1; d >= 0; --d)
    for (int c = 0; c <= d; ++c)
      for (int b = 0; b <= c; ++b) rows.push_back(b | c << 8 | d << 16);
  constexpr long kReportEvery = 20000;  // cells between progress reports
  std::atomic<long> done{0};
  std::mutex progressMutex;
  WorkerPool pool(std::max(1, threads));
  pool.parallelFor(static_cast<int>(rows.size()), [&](int k, int) {
    const int b = rows[k] & 0xFF, c = rows[k] >> 8 & 0xFF, d = rows[k] >> 16;
    for (int a = 0; a <= b; ++a) {
      const long idx = quadIndex(a, b, c, d);
      table.cells[static_cast<size_t>(idx)] = sampleQuad(a, b, c, d, samples, quadSeed(idx));
    }
    const long before = done.fetch_add(b + 1);
    if (progress && (before + b + 1) / kReportEvery != before / kReportEvery) {
      std::lock_guard<std::mutex> lock(progressMutex);
      progress(before + b + 1, kQuadCount);
    }
  });
  if (progress) progress(done, kQuadCount);
  return table;
}

Status saveFourWayTable(const FourWayTable& table, const std::string& path) {
  return saveTableImage(path,
                        {kMagic, kVersion, static_cast<uint32_t>(table.samples), static_cast<uint32_t>(table.cells.size())},
                        table.cells.data(), table.cells.size() * sizeof(QuadEquity));
}

Result<FourWayTable> loadFourWayTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint32_t> head(4, 0);
  if (!readTableHead(in, head) || head[0] != kMagic || head[1] != kVersion || head[3] != static_cast<uint32_t>(kQuadCount))
    return makeError("table des équités à quatre absente ou périmée : " + path,
                     "four-way equity table missing or stale: " + path);
  FourWayTable table;
  table.samples = static_cast<int>(head[2]);
  allocateCells(table.cells);
  if (!readTableCells(in, table.cells.data(), static_cast<size_t>(kQuadCount) * sizeof(QuadEquity)))
    return makeError("table des équités à quatre tronquée : " + path, "four-way equity table truncated: " + path);
  return table;
}

void setFourWayTable(std::shared_ptr<const FourWayTable> table) { gTable.set(std::move(table)); }

std::shared_ptr<const FourWayTable> fourWayTable() { return gTable.get(); }

}  // namespace vaskel
