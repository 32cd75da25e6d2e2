/*
 * Keeps two 169 x 169 tables, combo pairs met and pairs times equity, and adds up their rows to
 * get a range's sums against every class. A solver starts from the sums of a range or of a uniform
 * weight, then blends them in place toward each best response. The tables are shared, built on
 * first use and constant afterwards.
 */
#include "strategy/class_sums.h"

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
        // The source matrix is read as holder c against h and stored transposed, so the equity
        // stays the holder's.
        win[h * kClassCount + c] = n * eq[c * kClassCount + h];
        total[c] += n;
      }
    }
  }
};

const Tables& tables() {
  // A function-local static is initialised once, even when several threads make the first call.
  static const Tables t;
  return t;
}

}  // namespace

double pairTotal(int cls) { return tables().total[cls]; }

void classSumsOf(const Range& range, ClassSums* out) {
  const Tables& t = tables();
  out->count.fill(0);
  out->win.fill(0);
  double* cnt = out->count.data();
  double* win = out->win.data();
  for (int h = 0; h < kClassCount; ++h) {
    double w = range[h];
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
  // The sums are linear in the weight, so those of the full range are simply scaled.
  for (int c = 0; c < kClassCount; ++c) {
    out->count[c] *= weight;
    out->win[c] *= weight;
  }
}

void blendClassSums(ClassSums* sums, const ClassSet& best, double step) {
  const Tables& t = tables();
  double* cnt = sums->count.data();
  double* win = sums->win.data();
  // Everything decays before the best response is added. With step 0.25, a class at weight 0.4
  // ends at 0.55 if it is in the set and at 0.3 if not.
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

}  // namespace vaskel
