/*
 * Weighs ranges by combo share and turns action-major tables into probabilities. Both normalisers
 * work class by class across the q actions, so they need q of at least 1, and they keep nothing
 * between calls.
 */
#include "strategy/class_strategy.h"

#include <algorithm>

namespace vaskel {

double rangeMass(const double* range) {
  const auto& w = comboShares();
  double m = 0;
  for (int c = 0; c < kClassCount; ++c) m += w[c] * range[c];
  return m;
}

void regretMatchingPlus(const double* r, int q, double* out) {
  constexpr int C = kClassCount;
  for (int c = 0; c < C; ++c) {
    double sum = 0;
    // Regrets 3, -1 and 1 sum to 4 and give 0.75, 0 and 0.25.
    for (int a = 0; a < q; ++a) sum += std::max(0.0, r[a * C + c]);
    if (sum > 0) {
      const double inv = 1 / sum;
      for (int a = 0; a < q; ++a) out[a * C + c] = std::max(0.0, r[a * C + c]) * inv;
    } else {
      for (int a = 0; a < q; ++a) out[a * C + c] = 1.0 / q;
    }
  }
}

void normalisedAverage(const double* s, int q, double* out) {
  constexpr int C = kClassCount;
  for (int c = 0; c < C; ++c) {
    double sum = 0;
    for (int a = 0; a < q; ++a) sum += s[a * C + c];
    for (int a = 0; a < q; ++a) out[a * C + c] = sum > 0 ? s[a * C + c] / sum : 1.0 / q;
  }
}

}  // namespace vaskel
