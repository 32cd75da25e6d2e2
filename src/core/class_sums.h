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

// The other direction: out[h] = sum_c w(c) * pairCount(c, h) * equity(c, h),
// the range's equity-weighted meetings with class h (dense, for occasional use).
void rangeWinsAgainst(const std::array<double, kClassCount>& w, std::array<double, kClassCount>* out);

// A fictitious-play average of pure strategies with its class sums, updated
// w <- (1 - step) w + step * best. The weights and sums are kept scaled by a
// growing normaliser z (w = acc / z), so an update adds alpha * sums(best) with
// alpha = step * z / (1 - step) instead of rescaling everything; sums(best)
// itself is kept by adding and removing the rows of the classes that entered
// or left the best response since the last update. Ratios (equities) need no
// normaliser at all.
class AveragedRange {
 public:
  explicit AveragedRange(double initialWeight = 0.5) { reset(initialWeight); }
  void reset(double initialWeight);
  // step in [0, 1).
  void blend(const ClassSet& best, double step);

  double weight(int cls) const { return acc_[cls] / z_; }
  Range range() const;
  // callShare of the averaged range, and the holder's equity against it.
  double share(int cls) const;
  double equity(int cls) const { return sums_.count[cls] > 0 ? sums_.win[cls] / sums_.count[cls] : 0.5; }
  // Sums scaled by z: ratios of them are exact, absolute values need / z.
  const ClassSums& scaledSums() const { return sums_; }
  const std::array<double, kClassCount>& scaledWeights() const { return acc_; }
  double scale() const { return z_; }
  // Combo-weighted share of the 1326 combos.
  double mass() const;

 private:
  ClassSums sums_;                 // of acc_
  ClassSums best_;                 // of the last best response
  std::array<uint8_t, kClassCount> in_{};  // the last best response
  std::array<double, kClassCount> acc_{};
  double z_ = 1;
};

// Share of the opponent's hands in the range given that the holder has `cls`,
// and the holder's equity against the range (0.5 when nothing is met).
// combos(cls) / 1326 for every class.
const std::array<double, kClassCount>& comboShares();
// 1 / pairTotal(cls) for every class.
const std::array<double, kClassCount>& inversePairTotals();

inline double shareOf(const ClassSums& s, int cls) { return s.count[cls] / pairTotal(cls); }
inline double equityOf(const ClassSums& s, int cls) {
  return s.count[cls] > 0 ? s.win[cls] / s.count[cls] : 0.5;
}

}  // namespace vaskel
