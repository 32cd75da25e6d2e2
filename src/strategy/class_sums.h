// Per-class sums of a range against every hand class, with card removal.
//
// For a range w over the 169 classes and a class c held by the other player:
//   count[c] = sum_h pairCount(c, h) * w(h)               (disjoint combo pairs met)
//   win[c]   = sum_h pairCount(c, h) * equity(c, h) * w(h)
// so callShare(c, w) = count[c] / pairTotal(c) and equityVsRange(c, w) =
// win[c] / count[c]. Both sums are linear in w, which lets the fictitious-play
// solvers blend them toward a pure best response by touching only the classes
// that response holds, instead of recomputing 169 x 169 products.
#pragma once
#include <array>
#include <cstdint>

#include "core/cards.h"

namespace vaskel {

struct ClassSums {
  std::array<double, kClassCount> count{};
  std::array<double, kClassCount> win{};
};

// Every disjoint combo pair class c meets: combos(c) * 1225.
double pairTotal(int cls);

// Sums of a range, skipping classes of weight 0.
void classSumsOf(const Range& range, ClassSums* out);
// Sums of the range holding `weight` on every class.
void uniformClassSums(double weight, ClassSums* out);

// A pure strategy: the list of classes that take the action.
struct ClassSet {
  std::array<uint8_t, kClassCount> idx{};
  int size = 0;
  void clear() { size = 0; }
  void add(int cls) { idx[size++] = static_cast<uint8_t>(cls); }
};

// sums <- (1 - step) * sums + step * sums(indicator of `best`): the sums of the
// blended range, costing |best| rows of 169.
void blendClassSums(ClassSums* sums, const ClassSet& best, double step);

// Share of the opponent's hands in the range given that the holder has `cls`,
// and the holder's equity against the range (0.5 when nothing is met).
inline double shareOf(const ClassSums& s, int cls) { return s.count[cls] / pairTotal(cls); }
inline double equityOf(const ClassSums& s, int cls) {
  return s.count[cls] > 0 ? s.win[cls] / s.count[cls] : 0.5;
}

}  // namespace vaskel
