/*
 * Builds the table of three-way finishing orders and keeps it in a file between runs. compute
 * shares the sorted class triplets among threads, each calling solveTriplet to fill its own slots,
 * and then bucket condenses the result by reading every ordered triplet through at. The file holds
 * only the sorted form, so deserialise also has to run bucket before the table can serve rows.
 * loadOrCompute picks between the two paths.
 */
#include "strategy/icm/three_way_orders.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "core/equity.h"
#include "core/eval.h"
#include "core/rng.h"
#include "core/table_image.h"

namespace vaskel {

namespace {

constexpr uint32_t kMagic = 0x57334b56;  // "VK3W"
constexpr uint32_t kVersion = 1;
// Stored floats are addressed by position in this list, so reordering it would change the meaning
// of files already written.
constexpr std::array<std::array<int, 3>, kOrderCount> kOrders = {
    {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

// Maps a <= b <= c to a dense index. Row (0, 0) fills 0 to 168, so (0, 1, 1) sits at 169 and (0,
// 1, 3) at 169 + 2 = 171. Pairs with b < a keep -1.
struct TripletIndex {
  std::vector<long> start;  // [a * 169 + b]: index of (a, b, b)
  long total = 0;
  TripletIndex() : start(kClassCount * kClassCount, -1) {
    for (int a = 0; a < kClassCount; ++a)
      for (int b = a; b < kClassCount; ++b) {
        start[a * kClassCount + b] = total;
        total += kClassCount - b;
      }
  }
  long of(int a, int b, int c) const { return start[a * kClassCount + b] + (c - b); }
};

const TripletIndex& tripletIndex() {
  static const TripletIndex t;
  return t;
}

// Six U values of one sorted triplet, in its own positions.
void solveTriplet(int a, int b, int c, int samples, uint32_t seed, float* out) {
  const auto& A = handClass(a).combos;
  const auto& B = handClass(b).combos;
  const auto& C = handClass(c).combos;
  long v3 = 0;
  for (const Combo& x : A)
    for (const Combo& y : B) {
      if (x.mask() & y.mask()) continue;
      const CardMask xy = x.mask() | y.mask();
      for (const Combo& z : C) v3 += (z.mask() & xy) == 0;
    }
  std::fill(out, out + kOrderCount, 0.0f);
  // Three copies of one pocket pair would need six cards of a rank, so v3 is 0. Leaving here also
  // avoids a draw that could never succeed.
  if (v3 == 0) return;
  // The seed depends on the triplet alone, which makes the result the same whichever thread
  // computes it.
  Rng rng(static_cast<double>(seed));
  std::array<double, kOrderCount> p{};
  int counted = 0;
  for (int s = 0; s < samples; ++s) {
    const Combo* h[3] = {nullptr, nullptr, nullptr};
    CardMask dead = 0;
    for (int tries = 0; tries < 100000; ++tries) {
      const Combo& x = A[rng.integer(static_cast<int>(A.size()))];
      const Combo& y = B[rng.integer(static_cast<int>(B.size()))];
      const Combo& z = C[rng.integer(static_cast<int>(C.size()))];
      // A clash discards all three hands. Redrawing just the clashing one would no longer make
      // every disjoint triple equally likely.
      if ((x.mask() & y.mask()) || (x.mask() & z.mask()) || (y.mask() & z.mask())) continue;
      h[0] = &x;
      h[1] = &y;
      h[2] = &z;
      dead = x.mask() | y.mask() | z.mask();
      break;
    }
    if (!h[0]) break;
    HandKey board;
    for (int k = 0; k < 5; ++k) {
      Card card;
      do card = static_cast<Card>(rng.integer(kDeckSize));
      while (dead & cardBit(card));
      dead |= cardBit(card);
      board = board.plus(card);
    }
    HandValue v[3];
    for (int i = 0; i < 3; ++i) v[i] = evaluateKey(board.plus(h[i]->a).plus(h[i]->b));
    // Every order consistent with the values (ties in either order) shares the deal.
    int consistent = 0;
    bool ok[kOrderCount];
    for (int o = 0; o < kOrderCount; ++o) {
      const auto& ord = kOrders[o];
      ok[o] = v[ord[0]] >= v[ord[1]] && v[ord[1]] >= v[ord[2]];
      consistent += ok[o];
    }
    for (int o = 0; o < kOrderCount; ++o)
      if (ok[o]) p[o] += 1.0 / consistent;
    ++counted;
  }
  if (counted == 0) return;
  for (double& x : p) x /= counted;
  // Equal classes are exchangeable: average each order with its mirror.
  auto symmetrise = [&](int i, int j) {
    std::array<double, kOrderCount> q{};
    for (int o = 0; o < kOrderCount; ++o) {
      std::array<int, 3> ord = kOrders[o];
      for (int& x : ord) x = x == i ? j : x == j ? i : x;
      // With a == b, sampled values of 0.40 for 012 and 0.30 for 102 both become 0.35. Results go
      // to q so that the second of a pair still reads the unaveraged value.
      q[o] = (p[o] + p[orderIndex(ord[0], ord[1], ord[2])]) / 2;
    }
    p = q;
  };
  if (a == b && b == c) p.fill(1.0 / kOrderCount);
  else if (a == b) symmetrise(0, 1);
  else if (b == c) symmetrise(1, 2);
  // The six outputs therefore add up to this share, not to 1. Two equal pocket pairs and a
  // different one give 36 / 216 = 1/6.
  const double scale = double(v3) / (double(A.size()) * B.size() * C.size());
  for (int o = 0; o < kOrderCount; ++o) out[o] = static_cast<float>(scale * p[o]);
}


}  // namespace

int orderIndex(int first, int second, int third) {
  for (int o = 0; o < kOrderCount; ++o)
    if (kOrders[o][0] == first && kOrders[o][1] == second && kOrders[o][2] == third) return o;
  return -1;
}

long sortedTripletCount() { return tripletIndex().total; }

std::shared_ptr<const ThreeWayOrderTable> ThreeWayOrderTable::compute(int samples, int threads,
                                                            const std::function<void(long, long)>& progress) {
  auto table = std::make_shared<ThreeWayOrderTable>();
  table->samples_ = samples;
  const TripletIndex& ti = tripletIndex();
  // Sized in full before any thread starts: each triplet owns six separate floats, so the workers
  // write without a lock.
  table->sorted_.assign(static_cast<size_t>(ti.total) * kOrderCount, 0.0f);
  // Work in rows of (a, b): each row is c = b..168.
  std::vector<std::pair<int, int>> rows;
  for (int a = 0; a < kClassCount; ++a)
    for (int b = a; b < kClassCount; ++b) rows.emplace_back(a, b);
  std::atomic<size_t> next{0};
  std::atomic<long> done{0};
  std::mutex progressMutex;
  auto work = [&] {
    for (;;) {
      const size_t r = next.fetch_add(1);
      if (r >= rows.size()) return;
      const auto [a, b] = rows[r];
      for (int c = b; c < kClassCount; ++c) {
        const long idx = ti.of(a, b, c);
        solveTriplet(a, b, c, samples, static_cast<uint32_t>(idx), table->sorted_.data() + idx * kOrderCount);
      }
      // Counts triplets, not rows: row (0, 0) adds 169 and row (168, 168) adds 1.
      const long d = done.fetch_add(kClassCount - b) + (kClassCount - b);
      if (progress) {
        std::lock_guard<std::mutex> lock(progressMutex);
        progress(d, ti.total);
      }
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too; a count of 0 or less leaves it working
  // alone.
  for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
  work();
  // Every row must be finished before bucket reads them.
  for (auto& t : pool) t.join();
  table->bucket();
  return table;
}

float ThreeWayOrderTable::at(int x0, int x1, int x2, int order) const {
  const std::array<int, 3> cls = {x0, x1, x2};
  std::array<int, 3> s = {0, 1, 2};  // s[k]: the position holding the k-th smallest class
  // For classes (50, 3, 20), s is {1, 2, 0} and place is {2, 0, 1}. Order 012 of the caller is
  // then order 201 of the stored triplet (3, 20, 50). Which of two equal classes comes first does
  // not matter, since solveTriplet has made their mirrored orders equal.
  std::stable_sort(s.begin(), s.end(), [&](int i, int j) { return cls[i] < cls[j]; });
  std::array<int, 3> place{};  // position -> its place in the sorted triplet
  for (int k = 0; k < 3; ++k) place[s[k]] = k;
  const auto& ord = kOrders[order];
  const float* src = sorted_.data() + tripletIndex().of(cls[s[0]], cls[s[1]], cls[s[2]]) * kOrderCount;
  return src[orderIndex(place[ord[0]], place[ord[1]], place[ord[2]])];
}

const std::array<int, kClassCount>& threeWayBucketOf() {
  static const std::array<int, kClassCount> of = [] {
    // The 16 strongest classes alone, then 16 groups of the rest in equity order.
    std::array<int, kClassCount> out{};
    const Order& order = equityOrder();
    constexpr int kSingles = 16;
    const int rest = kClassCount - kSingles;
    for (int k = 0; k < kClassCount; ++k) {
      // Multiplying before dividing spreads the 153 remaining classes evenly: k = 16 to 25 fall in
      // group 16, k = 26 starts group 17, and k = 168 lands in 31.
      const int b = k < kSingles ? k : kSingles + (k - kSingles) * (kThreeWayBuckets - kSingles) / rest;
      out[order[k]] = b;
    }
    return out;
  }();
  return of;
}

void ThreeWayOrderTable::bucket() {
  constexpr int B = kThreeWayBuckets;
  const auto& of = threeWayBucketOf();
  std::vector<double> num(static_cast<size_t>(B) * B * B * kOrderCount, 0.0), den(static_cast<size_t>(B) * B * B, 0.0);
  for (int x0 = 0; x0 < kClassCount; ++x0)
    for (int x1 = 0; x1 < kClassCount; ++x1)
      for (int x2 = 0; x2 < kClassCount; ++x2) {
        const double c = double(handClass(x0).comboCount()) * handClass(x1).comboCount() * handClass(x2).comboCount();
        const size_t cell = (static_cast<size_t>(of[x1]) * B + of[x2]) * B + of[x0];
        den[cell] += c;
        // U times the combo counts gives back v3 x P(o), so the later division by den weights each
        // triplet by its number of combos.
        for (int o = 0; o < kOrderCount; ++o) num[cell * kOrderCount + o] += c * at(x0, x1, x2, o);
      }
  buckets_.assign(static_cast<size_t>(B) * B * kOrderCount * B, 0.0f);
  for (int b1 = 0; b1 < B; ++b1)
    for (int b2 = 0; b2 < B; ++b2)
      for (int b0 = 0; b0 < B; ++b0) {
        const size_t cell = (static_cast<size_t>(b1) * B + b2) * B + b0;
        if (den[cell] <= 0) continue;
        for (int o = 0; o < kOrderCount; ++o)
          buckets_[((static_cast<size_t>(b1) * B + b2) * kOrderCount + o) * B + b0] =
              static_cast<float>(num[cell * kOrderCount + o] / den[cell]);
      }
}

std::vector<uint8_t> ThreeWayOrderTable::serialise() const {
  // The header and floats are copied as they lie in memory, so the image follows the machine's
  // byte order.
  const uint32_t head[4] = {kMagic, kVersion, static_cast<uint32_t>(samples_), static_cast<uint32_t>(sorted_.size())};
  std::vector<uint8_t> out(sizeof head + sorted_.size() * sizeof(float));
  std::memcpy(out.data(), head, sizeof head);
  std::memcpy(out.data() + sizeof head, sorted_.data(), sorted_.size() * sizeof(float));
  return out;
}

Result<std::shared_ptr<const ThreeWayOrderTable>> ThreeWayOrderTable::deserialise(const std::vector<uint8_t>& bytes) {
  Error bad = makeError("table des ordres à trois illisible", "three-way order table unreadable");
  if (bytes.size() < 16) return bad;
  uint32_t h[4];
  std::memcpy(h, bytes.data(), 16);
  const size_t want = static_cast<size_t>(sortedTripletCount()) * kOrderCount;
  // The length must match exactly; a truncated or extended file is refused before any float is
  // copied.
  if (h[0] != kMagic || h[1] != kVersion || h[3] != want || bytes.size() != 16 + want * sizeof(float)) return bad;
  auto table = std::make_shared<ThreeWayOrderTable>();
  table->samples_ = static_cast<int>(h[2]);
  table->sorted_.resize(want);
  std::memcpy(table->sorted_.data(), bytes.data() + 16, want * sizeof(float));
  table->bucket();
  return std::shared_ptr<const ThreeWayOrderTable>(std::move(table));
}

Result<std::shared_ptr<const ThreeWayOrderTable>> ThreeWayOrderTable::loadOrCompute(
    const std::string& path, int samples, int threads, const std::function<void(long, long)>& progress) {
  {
    // The inner scope closes the file before the same path is written below.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto t = deserialise(bytes);
      // A readable table with another sample count is not used; it is recomputed and the file
      // replaced.
      if (t.ok() && (*t)->samples() == samples) return t;
    }
  }
  auto table = compute(samples, threads, progress);
  const std::vector<uint8_t> bytes = table->serialise();  // carries its own header
  // A failed save makes the whole call return the error, even though the table was computed.
  if (Status saved = saveTableImage(path, {}, bytes.data(), bytes.size()); !saved) return saved.error();
  return table;
}

}  // namespace vaskel
