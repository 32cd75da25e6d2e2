/*
 * Computes, for each class a holder may have, how many card-disjoint combo pairs a weighted range
 * offers and how much of them the holder wins. Everything reads from two tables built once from
 * the pair counts and the equity matrix. Sums are linear in the range's weights, which allows a
 * range to be averaged step by step without summing it afresh. AveragedRange goes further and
 * defers the scaling to a single divisor, so its stored values mean something only once divided by
 * z_.
 */
#include "core/class_sums.h"

#include <vector>

#include "core/equity.h"

namespace vaskel {

namespace {

// Rows indexed by the range's class h, laid out over the holder's class c so
// that adding one class of a range is one contiguous pass.
struct Tables {
  std::vector<double> count;  // [h * 169 + c] = pairCount(c, h)
  std::vector<double> win;    // [h * 169 + c] = pairCount(c, h) * equity(c, h)
  std::array<double, kClassCount> total{};
  Tables() : count(kClassCount * kClassCount), win(kClassCount * kClassCount) {
    const float* eq = equityMatrix();
    for (int c = 0; c < kClassCount; ++c) {
      const float* pc = pairCountRow(c);
      for (int h = 0; h < kClassCount; ++h) {
        double n = pc[h];
        count[h * kClassCount + c] = n;
        win[h * kClassCount + c] = n * eq[c * kClassCount + h];
        // Ends as the pairs against every hand. Each combo leaves 50 cards, so 1225 combos, and AA
        // totals 6 * 1225 = 7350; no total is zero, which makes the inverses below valid.
        total[c] += n;
      }
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

double pairTotal(int cls) { return tables().total[cls]; }

const std::array<double, kClassCount>& comboShares() {
  static const std::array<double, kClassCount> shares = [] {
    std::array<double, kClassCount> out;
    for (int c = 0; c < kClassCount; ++c) out[c] = handClass(c).comboCount() / static_cast<double>(kComboCount);
    return out;
  }();
  return shares;
}

const std::array<double, kClassCount>& inversePairTotals() {
  static const std::array<double, kClassCount> inv = [] {
    std::array<double, kClassCount> out;
    for (int c = 0; c < kClassCount; ++c) out[c] = 1.0 / tables().total[c];
    return out;
  }();
  return inv;
}

void classSumsOf(const Range& range, ClassSums* out) {
  const Tables& t = tables();
  out->count.fill(0);
  out->win.fill(0);
  double* cnt = out->count.data();
  double* win = out->win.data();
  for (int h = 0; h < kClassCount; ++h) {
    double w = range[h];
    // Classes without weight cost no pass over their row.
    if (w <= 0) continue;
    const double* rc = &t.count[h * kClassCount];
    const double* rw = &t.win[h * kClassCount];
    for (int c = 0; c < kClassCount; ++c) {
      cnt[c] += w * rc[c];
      win[c] += w * rw[c];
    }
  }
}

void uniformClassSums(double weight, ClassSums* out) {
  Range r;
  r.fill(1.0f);
  classSumsOf(r, out);
  for (int c = 0; c < kClassCount; ++c) {
    out->count[c] *= weight;
    out->win[c] *= weight;
  }
}

// For each class h of the other side, adds up what the weighted holders win against it; the wins
// are the holders', not h's. `out` must not be the same array as `w`, which is read again for
// every h.
void rangeWinsAgainst(const std::array<double, kClassCount>& w, std::array<double, kClassCount>* out) {
  const Tables& t = tables();
  for (int h = 0; h < kClassCount; ++h) {
    const double* rw = &t.win[h * kClassCount];
    double acc = 0;
    for (int c = 0; c < kClassCount; ++c) acc += w[c] * rw[c];
    (*out)[h] = acc;
  }
}

void blendClassSums(ClassSums* sums, const ClassSet& best, double step) {
  const Tables& t = tables();
  double* cnt = sums->count.data();
  double* win = sums->win.data();
  // The new sums are (1 - step) times the old plus step times those of `best` at full weight. A
  // class listed twice in `best` would be added twice.
  const double keep = 1.0 - step;
  for (int c = 0; c < kClassCount; ++c) {
    cnt[c] *= keep;
    win[c] *= keep;
  }
  for (int k = 0; k < best.size; ++k) {
    const int h = best.idx[k];
    const double* rc = &t.count[h * kClassCount];
    const double* rw = &t.win[h * kClassCount];
    for (int c = 0; c < kClassCount; ++c) {
      cnt[c] += step * rc[c];
      win[c] += step * rw[c];
    }
  }
}

void AveragedRange::reset(double initialWeight) {
  uniformClassSums(initialWeight, &sums_);
  // best_ and in_ must be cleared together, as blend() updates one from the changes in the other.
  best_ = ClassSums{};
  in_.fill(0);
  acc_.fill(initialWeight);
  z_ = 1;
}

void AveragedRange::blend(const ClassSet& best, double step) {
  const Tables& t = tables();
  std::array<uint8_t, kClassCount> next{};
  for (int k = 0; k < best.size; ++k) next[best.idx[k]] = 1;
  for (int h = 0; h < kClassCount; ++h) {
    // Only classes that entered or left since the last call touch best_, so a stable best set
    // costs almost nothing.
    if (next[h] == in_[h]) continue;
    const double sign = next[h] ? 1.0 : -1.0;
    const double* rc = &t.count[h * kClassCount];
    const double* rw = &t.win[h * kClassCount];
    for (int c = 0; c < kClassCount; ++c) {
      best_.count[c] += sign * rc[c];
      best_.win[c] += sign * rw[c];
    }
  }
  in_ = next;
  // Instead of shrinking every value by 1 - step, the new set is added with a larger weight and
  // the divisor grows. From z_ = 1, a step of 0.5 gives alpha 1 and z_ 2: a class starting at 1
  // reads 2 / 2 = 1 if in the set, 1 / 2 = 0.5 if not. step must stay below 1, and alpha needs z_
  // before its update.
  const double alpha = step * z_ / (1 - step);
  for (int c = 0; c < kClassCount; ++c) {
    sums_.count[c] += alpha * best_.count[c];
    sums_.win[c] += alpha * best_.win[c];
    acc_[c] += alpha * next[c];
  }
  z_ /= 1 - step;
}

Range AveragedRange::range() const {
  Range r;
  for (int c = 0; c < kClassCount; ++c) r[c] = static_cast<float>(acc_[c] / z_);
  return r;
}

// The part of all possible pairs that the averaged range holds against this class: 1 for a full
// range.
double AveragedRange::share(int cls) const { return sums_.count[cls] / (z_ * tables().total[cls]); }

// Combo-weighted width of the average, like rangeWidth but without rounding to float.
double AveragedRange::mass() const {
  const auto& share = comboShares();
  double m = 0;
  for (int c = 0; c < kClassCount; ++c) m += acc_[c] * share[c];
  return m / z_;
}

}  // namespace vaskel
