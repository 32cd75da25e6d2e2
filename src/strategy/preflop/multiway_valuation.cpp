/*
 * Builds the per-class tables that value pots of two, three and four players and keeps them in
 * process-wide caches, most of them keyed by depth. A builder looks in its cache under one shared
 * mutex and, on a miss, computes the table while still holding it, so concurrent callers wait
 * instead of duplicating the work. Two-player entries come from pair counts and matrix equities.
 * Three-player entries come from records stored by sorted class, which lookup maps back to the
 * holder and the two opponents. The four-player model holds only powers and realisation factors.
 */
#include "strategy/preflop/multiway_valuation.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <cmath>
#include <map>
#include <mutex>

#include "core/equity.h"
#include "strategy/preflop/four_way_equity.h"
#include "strategy/preflop/preflop_solver.h"
#include "strategy/preflop/three_way_equity.h"

namespace vaskel {

namespace {

constexpr double kC50 = 1225;  // C(50, 2)
constexpr double kC48 = 1128;  // C(48, 2)
// 169 x 169 x 176 = 5,026,736 floats, about 20 MB for each vector of a three-player tensor.
constexpr size_t kTripleSize = size_t{kClassCount} * kClassCount * kPad;

// Guards all four caches below. The worker threads of a build never take it, so holding it across
// forEachClass cannot deadlock.
std::mutex gMutex;
std::map<long, std::shared_ptr<const DuelMatrices>> gDuels;
std::shared_ptr<const TripleTensors> gTriple;
// Weak: a depth's tensors (40 MB) live while some solver uses them.
std::map<long, std::weak_ptr<const TripleFlopTensors>> gTripleFlop;
std::map<long, std::shared_ptr<const QuadFlopModel>> gQuadFlop;

// Runs fn(g) for every class g on the machine's threads; each g fills its
// own slab, so the result does not depend on the split.
void forEachClass(const std::function<void(int)>& fn) {
  // hardware_concurrency may return 0 when the count is unknown; the outer max then still leaves
  // one worker.
  const int threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      // The atomic increment hands out each class once, and a thread stops at the first value past
      // the last class.
      for (int g; (g = next++) < kClassCount;) fn(g);
    });
  // The workers use next and fn by reference, so they must all finish before this frame ends;
  // joining also makes their writes visible to the caller.
  for (auto& th : pool) th.join();
}

long depthKey(double depth) { return std::lround(depth * 1e6); }

// Slides from 1 at depth 0 to position x playability at depth 1. With playability 1.06 out of
// position the product is 0.901, and depth 0.5 gives 0.9505.
double realisation(int cls, double position, double depth) {
  return 1 + (position * classPlayability(cls) - 1) * depth;
}

// Record of a triplet and the positions of f, g, h in its sorted order.
struct Lookup {
  const TripletEquity* rec;
  int pf, pg, ph;
};
// The result points into t, so the table must outlive it.
Lookup lookup(const ThreeWayTable& t, int f, int g, int h) {
  int cls[3] = {f, g, h};
  int pos[3] = {0, 1, 2};
  // Sort positions by class (stable for equal classes).
  std::sort(pos, pos + 3, [&](int x, int y) { return cls[x] < cls[y] || (cls[x] == cls[y] && x < y); });
  int at[3];
  // Inverts the sort. Classes f=50, g=10, h=30 sort to pos = {1, 2, 0}, which gives pf=2, pg=0,
  // ph=1.
  for (int k = 0; k < 3; ++k) at[pos[k]] = k;
  return {&t.cells[tripletIndex(cls[pos[0]], cls[pos[1]], cls[pos[2]])], at[0], at[1], at[2]};
}

// Heads-up share of sorted position x against y, the third dead.
float duelShare(const TripletEquity& r, int x, int y) {
  const int lo = std::min(x, y), hi = std::max(x, y);
  // Position pairs (0,1), (0,2) and (1,2) use entries 0, 1 and 2, each holding the lower
  // position's share; the higher one gets the complement. x and y must differ.
  const int k = lo == 0 ? (hi == 1 ? 0 : 1) : 2;
  return x < y ? r.h[k] : 1 - r.h[k];
}

}  // namespace

double realisationDepth(double spr) { return std::round(std::min(1.0, spr / 4) * 1e6) / 1e6; }

// An spr of 1.3 gives 0.325, or 5.2 sixteenths, and so lands on 0.3125.
double tripleFlopDepth(double spr) { return std::round(std::min(1.0, spr / 4) * 16) / 16; }

std::shared_ptr<const DuelMatrices> duelMatrices(double depth) {
  std::lock_guard<std::mutex> lock(gMutex);
  // References to map elements survive later insertions, so slot can be filled at the end.
  auto& slot = gDuels[depthKey(depth)];
  if (slot) return slot;
  auto m = std::make_shared<DuelMatrices>();
  m->weight.assign(kClassCount * kPad, 0.0f);
  m->ip.assign(kClassCount * kPad, 0.0f);
  m->oop.assign(kClassCount * kPad, 0.0f);
  const double gamma = 1 + 0.5 * depth;
  for (int f = 0; f < kClassCount; ++f) {
    // Holder combos times the two-card hands left to the opponent; dividing a disjoint pair count
    // by it gives P(g | f).
    const double cf = handClass(f).comboCount() * kC50;
    const double rIp = realisation(f, 1.0, depth), rOop = realisation(f, 0.85, depth);
    for (int g = 0; g < kClassCount; ++g) {
      const double v = pairCount(f, g);
      if (v <= 0) continue;
      const double p = matrixEquity(f, g);
      double shareIp = p, shareOop = p;
      if (depth > 0) {
        const double wf = std::pow(p, gamma), wg = std::pow(1 - p, gamma);
        // The opponent takes the opposite position: 0.85 when f is in position, 1 when f is not.
        const double gIp = realisation(g, 1.0, depth), gOop = realisation(g, 0.85, depth);
        // With p = 0.6, depth 1 and both playabilities 1, gamma is 1.5 and the powers are 0.465
        // and 0.253, so f's share is about 0.684 in position and 0.610 out of it.
        shareIp = wf * rIp + wg * gOop > 0 ? wf * rIp / (wf * rIp + wg * gOop) : 0.5;
        shareOop = wf * rOop + wg * gIp > 0 ? wf * rOop / (wf * rOop + wg * gIp) : 0.5;
      }
      const size_t at = static_cast<size_t>(g) * kPad + f;
      m->weight[at] = static_cast<float>(v / cf);
      m->ip[at] = static_cast<float>(v / cf * shareIp);
      m->oop[at] = static_cast<float>(v / cf * shareOop);
    }
  }
  slot = m;
  return slot;
}

Result<std::shared_ptr<const TripleTensors>> tripleTensors() {
  auto table = threeWayTable();
  if (!table || table->empty())
    return makeError("table des équités à trois absente", "three-way equity table missing");
  std::lock_guard<std::mutex> lock(gMutex);
  if (gTriple) return gTriple;
  auto t = std::make_shared<TripleTensors>();
  t->weight.assign(kTripleSize, 0.0f);
  t->equity.assign(kTripleSize, 0.0f);
  t->duel.assign(kTripleSize, 0.0f);
  forEachClass([&](int g) {
    for (int h = 0; h < kClassCount; ++h)
      for (int f = 0; f < kClassCount; ++f) {
        const Lookup l = lookup(*table, f, g, h);
        // Triplets without weight keep the zeros set by assign.
        if (l.rec->w <= 0) continue;
        const double p = l.rec->w / (handClass(f).comboCount() * kC50 * kC48);
        // g is the outermost index, so each worker call writes its own block of 169 x 176 floats
        // and needs no lock.
        const size_t at = (static_cast<size_t>(g) * kClassCount + h) * kPad + f;
        t->weight[at] = static_cast<float>(p);
        t->equity[at] = static_cast<float>(p * l.rec->e[l.pf]);
        t->duel[at] = static_cast<float>(p * duelShare(*l.rec, l.pf, l.pg));
      }
  });
  gTriple = t;
  return gTriple;
}

Result<std::shared_ptr<const TripleFlopTensors>> tripleFlopTensors(double depth) {
  auto table = threeWayTable();
  if (!table || table->empty())
    return makeError("table des équités à trois absente", "three-way equity table missing");
  std::lock_guard<std::mutex> lock(gMutex);
  auto& slot = gTripleFlop[depthKey(depth)];
  // An expired entry locks to null and falls through to a rebuild under the same key.
  if (auto live = slot.lock()) return live;
  auto t = std::make_shared<TripleFlopTensors>();
  t->ip.assign(kTripleSize, 0.0f);
  t->oop.assign(kTripleSize, 0.0f);
  const double gamma = 1 + 0.5 * depth;
  std::vector<double> rIp(kClassCount), rOop(kClassCount);
  // Filled before the workers start, which then only read them.
  for (int c = 0; c < kClassCount; ++c) {
    rIp[c] = realisation(c, 1.0, depth);
    rOop[c] = realisation(c, 0.85, depth);
  }
  forEachClass([&](int g) {
    for (int h = 0; h < kClassCount; ++h)
      for (int f = 0; f < kClassCount; ++f) {
        const Lookup l = lookup(*table, f, g, h);
        if (l.rec->w <= 0) continue;
        const double p = l.rec->w / (handClass(f).comboCount() * kC50 * kC48);
        const double ef = std::pow(l.rec->e[l.pf], gamma), eg = std::pow(l.rec->e[l.pg], gamma),
                     eh = std::pow(l.rec->e[l.ph], gamma);
        const size_t at = (static_cast<size_t>(g) * kClassCount + h) * kPad + f;
        // f in position, g and h out of position.
        double num = ef * rIp[f], den = num + eg * rOop[g] + eh * rOop[h];
        t->ip[at] = static_cast<float>(p * (den > 0 ? num / den : 1.0 / 3));
        // f out of position, g in position.
        num = ef * rOop[f];
        // g and h have different roles here, so swapping them selects a different situation,
        // unlike in the ip tensor.
        den = num + eg * rIp[g] + eh * rOop[h];
        t->oop[at] = static_cast<float>(p * (den > 0 ? num / den : 1.0 / 3));
      }
  });
  slot = t;
  // The cache keeps only a weak reference, so the returned pointer is what keeps the tensors
  // alive.
  return std::shared_ptr<const TripleFlopTensors>(t);
}

std::shared_ptr<const QuadFlopModel> quadFlopModel(double depth) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto& slot = gQuadFlop[depthKey(depth)];
  if (slot) return slot;
  auto m = std::make_shared<QuadFlopModel>();
  m->depth = depth;
  m->gamma = 1 + 0.5 * depth;
  m->power.resize(kQuadShareOne + 1);
  // Both ends are included, hence the extra element; power[0] is 0 and the last one is 1.
  for (int q = 0; q <= kQuadShareOne; ++q) m->power[q] = static_cast<float>(std::pow(double(q) / kQuadShareOne, m->gamma));
  for (int c = 0; c < kClassCount; ++c) {
    m->rIp[c] = static_cast<float>(realisation(c, 1.0, depth));
    m->rOop[c] = static_cast<float>(realisation(c, 0.85, depth));
  }
  slot = m;
  return slot;
}

}  // namespace vaskel
