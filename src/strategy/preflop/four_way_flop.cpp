/*
 * Estimates by sampling, or sums exactly, what one seat earns at a four-player flop, for each of
 * its classes. Both ways build the same sorted key quadruplet, look up its table cell and value it
 * with dealValue, so they differ only in how the opponents' classes are chosen and weighted. The
 * sampler draws them from one alias table per opponent; the exact sum walks the classes with
 * non-zero reach.
 */
#include "strategy/preflop/four_way_flop.h"

#include <algorithm>

#include "core/stream_rng.h"

namespace vaskel {

namespace {

constexpr double kOpponentDeals = 1225.0 * 1128.0 * 1035.0;  // C(50,2) C(48,2) C(46,2)
constexpr int kChunk = 64;  // draws whose cells are fetched together

struct ComboInverse {
  double inv[kClassCount];
  int count[kClassCount];
  ComboInverse() {
    for (int c = 0; c < kClassCount; ++c) {
      count[c] = handClass(c).comboCount();
      inv[c] = 1.0 / count[c];
    }
  }
};
// A function-local static, so the tables are built once on first use, also when several threads
// arrive together.
const ComboInverse& combos() {
  static const ComboInverse c;
  return c;
}

// Walker's alias method (Vose's construction): one 64-bit draw per class.
struct Alias {
  // Slot i yields class i when the low half of the draw is below cut[i], otherwise alias[i].
  uint32_t cut[kClassCount];
  uint8_t alias[kClassCount];
  // Weights w >= 0 with a positive sum.
  void build(const double* w, double total) {
    double p[kClassCount];
    int small[kClassCount], large[kClassCount];
    int ns = 0, nl = 0, firstPositive = 0;
    for (int c = kClassCount - 1; c >= 0; --c) {
      p[c] = w[c] * kClassCount / total;
      if (w[c] > 0) firstPositive = c;
      if (p[c] < 1) small[ns++] = c;
      else large[nl++] = c;
    }
    while (ns > 0 && nl > 0) {
      const int s = small[--ns], l = large[nl - 1];
      // With p[s] = 0.25 and p[l] = 1.5, the cut is 2^30, l fills the other 0.75 of the slot and
      // keeps 0.75, so it moves to the small list.
      cut[s] = static_cast<uint32_t>(p[s] * 4294967296.0);
      alias[s] = static_cast<uint8_t>(l);
      p[l] -= 1 - p[s];
      if (p[l] < 1) {
        --nl;
        small[ns++] = l;
      }
    }
    // What rounding leaves over is (up to it) a certain draw of itself.
    auto settle = [&](int c) {
      // A class with weight ends as its own alias, so either branch returns it; one without weight
      // has cut 0 and passes its slot to a class that can occur.
      cut[c] = w[c] > 0 ? 0xFFFFFFFFu : 0;
      alias[c] = static_cast<uint8_t>(w[c] > 0 ? c : firstPositive);
    };
    while (nl > 0) settle(large[--nl]);
    while (ns > 0) settle(small[--ns]);
  }
  int draw(StreamRng& rng) const {
    const uint64_t u = rng.next();
    // The high half picks the slot, 2^31 giving 84 of 0..168, and the low half is left for the
    // cut.
    const int i = static_cast<int>(((u >> 32) * kClassCount) >> 32);
    return static_cast<uint32_t>(u) < cut[i] ? i : alias[i];
  }
};

inline void order(int& a, int& b) {
  if (b < a) std::swap(a, b);
}

// Keys class x 4 + who (0 the holder, 1..3 the opponents), sorted.
inline void sort4(int k[4]) {
  // Keys never tie, since their low two bits differ; among equal classes the holder therefore
  // comes first.
  order(k[0], k[1]);
  order(k[2], k[3]);
  order(k[0], k[2]);
  order(k[1], k[3]);
  order(k[1], k[2]);
}

inline long cellOf(const int k[4]) { return quadIndex(k[0] >> 2, k[1] >> 2, k[2] >> 2, k[3] >> 2); }

// compat x (share x pot - bet) of one deal of classes, keys sorted.
inline double dealValue(const QuadEquity& cell, const int k[4], const float* rFor[4], const QuadFlopModel& m,
                        const QuadFlopSeat& seat) {
  if (cell.w == 0) return 0;
  const ComboInverse& ci = combos();
  // For AA, AA, KK, KK the cell holds 36 deals, so compat is 36 / 6^4 = 1/36.
  double num = 0, den = 0, compat = cell.w;
  for (int i = 0; i < 4; ++i) {
    const int cls = k[i] >> 2, who = k[i] & 3;
    compat *= ci.inv[cls];
    const double x = m.power[cell.share(i)] * rFor[who][cls];
    den += x;
    if (who == 0) num = x;
  }
  const double share = den > 0 ? num / den : 0.25;
  return compat * (share * seat.pot - seat.bet);
}

void realisations(const QuadFlopModel& m, const QuadFlopSeat& seat, const float* rFor[4]) {
  rFor[0] = seat.holderIp ? m.rIp : m.rOop;
  for (int j = 0; j < 3; ++j) rFor[j + 1] = seat.oppIp[j] ? m.rIp : m.rOop;
}

}  // namespace

void sampleQuadFlop(const FourWayTable& table, const QuadFlopModel& model, const QuadFlopSeat& seat, int samples,
                    uint64_t seed, double* out) {
  std::fill(out, out + kClassCount, 0.0);
  if (samples <= 0) return;
  const ComboInverse& ci = combos();
  Alias alias[3];
  // A triple is drawn with chance r c / M per opponent, so multiplying by the masses M cancels the
  // division and leaves reach times combos.
  double scale = 1 / kOpponentDeals;
  for (int j = 0; j < 3; ++j) {
    double w[kClassCount], total = 0;
    for (int c = 0; c < kClassCount; ++c) total += w[c] = seat.opp[j][c] * ci.count[c];
    // An opponent who never gets here makes the values zero, and an alias table needs a positive
    // sum.
    if (!(total > 0)) return;
    alias[j].build(w, total);
    scale *= total;
  }
  const float* rFor[4];
  realisations(model, seat, rFor);
  const QuadEquity* cells = table.cells.data();
  int keys[kChunk][4];
  long at[kChunk];
  for (int f = 0; f < kClassCount; ++f) {
    StreamRng rng(streamSeed(seed, static_cast<uint64_t>(f)));
    double acc = 0;
    for (int done = 0; done < samples; done += kChunk) {
      const int n = std::min(kChunk, samples - done);
      // Draw a chunk and start fetching its cells (a random read each)...
      for (int s = 0; s < n; ++s) {
        int* k = keys[s];
        k[0] = f << 2;
        // The low two bits carry who through the sort, so dealValue still finds the right
        // realisation row.
        for (int j = 0; j < 3; ++j) k[j + 1] = alias[j].draw(rng) << 2 | (j + 1);
        sort4(k);
        at[s] = cellOf(k);
        __builtin_prefetch(cells + at[s]);
      }
      // ... then value the deals.
      for (int s = 0; s < n; ++s) acc += dealValue(cells[at[s]], keys[s], rFor, model, seat);
    }
    out[f] = scale * acc / samples;
  }
}

void exactQuadFlop(const FourWayTable& table, const QuadFlopModel& model, const QuadFlopSeat& seat, double* out) {
  std::fill(out, out + kClassCount, 0.0);
  const ComboInverse& ci = combos();
  const float* rFor[4];
  realisations(model, seat, rFor);
  std::vector<int> support[3];
  for (int j = 0; j < 3; ++j)
    for (int c = 0; c < kClassCount; ++c)
      if (seat.opp[j][c] != 0) support[j].push_back(c);
  for (int f = 0; f < kClassCount; ++f) {
    double acc = 0;
    for (int g : support[0])
      for (int h : support[1])
        for (int x : support[2]) {
          int k[4] = {f << 2, g << 2 | 1, h << 2 | 2, x << 2 | 3};
          sort4(k);
          // dealValue weighs by w / (c_f c_g c_h c_x); P(g, h, x | f) is w / (c_f x kOpponentDeals).
          const double weight = seat.opp[0][g] * seat.opp[1][h] * seat.opp[2][x] * ci.count[g] * ci.count[h] * ci.count[x];
          acc += weight * dealValue(table.cells[static_cast<size_t>(cellOf(k))], k, rFor, model, seat);
        }
    out[f] = acc / kOpponentDeals;
  }
}

}  // namespace vaskel
