// The seeded generator (sfc32, the Small Fast Chaotic generator) from which a
// tournament draws every card and every random choice. Its four-word state is
// saved with a tournament so that a restored game continues the same sequence.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace vaskel {

struct RngState {
  uint32_t a = 0, b = 0, c = 0, d = 0;
  bool operator==(const RngState&) const = default;
};

class Rng {
 public:
  // a, b, c: first 32 bits of the fractional parts of the golden ratio, pi, e.
  explicit Rng(double seed = 0) : s_{2654435769u, 608135816u, 3084996962u, toU32(seed)} {
    for (int i = 0; i < 15; ++i) nextU32();
  }
  explicit Rng(const RngState& state) : s_(state) {}

  uint32_t nextU32() {
    uint32_t t = s_.a + s_.b + s_.d;
    s_.d += 1;
    s_.a = s_.b ^ (s_.b >> 9);
    s_.b = s_.c + (s_.c << 3);
    s_.c = (s_.c << 21) | (s_.c >> 11);
    s_.c += t;
    return t;
  }
  double next() { return nextU32() / 4294967296.0; }
  int integer(int n) { return static_cast<int>(next() * n); }  // 0..n-1
  double range(double lo, double hi) { return lo + next() * (hi - lo); }
  bool chance(double p) { return next() < p; }
  template <class T>
  const T& pick(const std::vector<T>& list) { return list[integer(static_cast<int>(list.size()))]; }
  double normal(double mean = 0, double sd = 1) {
    double u1 = std::max(1e-12, next());
    double u2 = next();
    return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
  }
  template <class T>
  std::vector<T>& shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
      int j = integer(i + 1);
      std::swap(list[i], list[j]);
    }
    return list;
  }
  template <class T, size_t N>
  void shuffle(T (&list)[N]) {
    for (int i = static_cast<int>(N) - 1; i >= 1; --i) std::swap(list[i], list[integer(i + 1)]);
  }
  const RngState& state() const { return s_; }

 private:
  // A number seed reduced to an unsigned 32-bit integer the way a script
  // engine does (ToUint32: truncate, then modulo 2^32).
  static uint32_t toU32(double x) {
    if (!std::isfinite(x)) return 0;
    double tr = std::trunc(x);
    double m = std::fmod(tr, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
  }
  RngState s_;
};

// An index drawn with probability weight / sum, zero weights never drawn; -1
// when every weight is 0, the last positive one when rounding runs past the end.
template <class Weights>
int drawPositiveWeighted(const Weights& w, Rng& rng) {
  double sum = 0;
  for (double x : w) sum += x;
  if (!(sum > 0)) return -1;
  double u = rng.next() * sum;
  int last = -1;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] <= 0) continue;
    last = static_cast<int>(i);
    if (u < w[i]) return last;
    u -= w[i];
  }
  return last;
}

}  // namespace vaskel
