// Finishing orders of three preflop hands run out to the river, by class.
//
// For classes (x0, x1, x2) held by three players and the six orders of their
// positions (lexicographic: 012, 021, 102, 120, 201, 210; best hand first),
// the table holds
//   U(x0, x1, x2)[o] = v3 / (c0 c1 c2) x P(order o)
// where v3 is the number of card-disjoint combo triples and c the classes'
// combo counts. Tied hands share their places: each tie-break counts equally.
// Seat x0 holding class k meets (x1, x2) = (i, j) with probability
//   v3 / (c_k x 1225 x 1128) = U-sum x c_i c_j / (1225 x 1128),
// so a value is Σ over i, j of reach(i) c_i reach(j) c_j / (1225 x 1128) x
// Σ over o of U[o] x payoff(o).
//
// Probabilities come from random boards per sorted class triplet (a seeded
// Monte Carlo, deterministic for a sample count); v3 is exact.
//
// Solvers read the bucketed form: the classes fall into kThreeWayBuckets
// groups along the equity order (the strongest classes alone, weaker ones
// together), and F(b0, b1, b2)[o] = Σ v3 P(o) / Σ c0 c1 c2 over the member
// triplets. Every seat's value comes from that one joint law, so the game
// stays consistent; classes of one group are alike only at three-way pots.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"

namespace vaskel {

constexpr int kOrderCount = 6;
constexpr int kThreeWayBuckets = 32;

// Index of an order of three positions (best first) in the lexicographic list.
int orderIndex(int first, int second, int third);

// Group of each class (0 = strongest) for the bucketed table.
const std::array<int, kClassCount>& threeWayBucketOf();

class ThreeWayOrderTable {
 public:
  // U of one ordered triplet and order.
  float at(int x0, int x1, int x2, int order) const;
  // Bucketed rows for the two conditioning groups: kOrderCount x
  // kThreeWayBuckets floats, order-major, the group of x0 innermost.
  const float* rows(int b1, int b2) const {
    return buckets_.data() + (static_cast<size_t>(b1) * kThreeWayBuckets + b2) * kOrderCount * kThreeWayBuckets;
  }
  int samples() const { return samples_; }

  // Computes the table with `samples` random deals per sorted triplet on
  // `threads` threads; progress gets (triplets done, total).
  static std::shared_ptr<const ThreeWayOrderTable> compute(int samples, int threads,
                                                      const std::function<void(long, long)>& progress = {});
  // Sorted-triplet image (the cache format): header, then per sorted triplet
  // (a <= b <= c, lexicographic) six floats U in that triplet's own positions.
  std::vector<uint8_t> serialise() const;
  static Result<std::shared_ptr<const ThreeWayOrderTable>> deserialise(const std::vector<uint8_t>& bytes);

  // The table from `path` when it holds `samples` deals, else computed and
  // written there.
  static Result<std::shared_ptr<const ThreeWayOrderTable>> loadOrCompute(const std::string& path, int samples, int threads,
                                                                    const std::function<void(long, long)>& progress = {});

 private:
  int samples_ = 0;
  std::vector<float> sorted_;   // per sorted triplet, 6 floats
  std::vector<float> buckets_;  // B x B x 6 x B
  void bucket();
};

// Number of sorted class triplets (a <= b <= c): 818,805.
long sortedTripletCount();

}  // namespace vaskel
