// A dense four-way table filled by a cheap rule, for tests of how the solver
// and the four-player flop estimate read the table (the real table takes
// minutes): weights as if cards never clashed (c_a c_b c_c c_d) and shares
// proportional to the fourth power of each class's equity against one
// random hand. 282 MB, built once per test process on eight threads.
#pragma once
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "core/equity.h"
#include "strategy/preflop/four_way_equity.h"

namespace vaskel {

inline std::shared_ptr<const FourWayTable> syntheticFourWayTable() {
  static const std::shared_ptr<const FourWayTable> table = [] {
    auto t = std::make_shared<FourWayTable>();
    t->samples = 0;
    t->cells.resize(static_cast<size_t>(kQuadCount));
    const std::vector<double>& ev = equityVsRandom();
    double strength[kClassCount];
    for (int c = 0; c < kClassCount; ++c) strength[c] = std::pow(ev[c], 4);
    // Slices of the largest class run in parallel (each fills its own cells).
    std::atomic<int> next{0};
    auto fill = [&] {
      for (int d; (d = next++) < kClassCount;) {
        size_t at = static_cast<size_t>(quadIndex(0, 0, 0, d));
        for (int c = 0; c <= d; ++c)
          for (int b = 0; b <= c; ++b)
            for (int a = 0; a <= b; ++a, ++at) {
              QuadEquity& q = t->cells[at];
              q.w = static_cast<uint16_t>(handClass(a).comboCount() * handClass(b).comboCount() *
                                          handClass(c).comboCount() * handClass(d).comboCount());
              const double sum = strength[a] + strength[b] + strength[c] + strength[d];
              const int cls[4] = {a, b, c, d};
              const double share[4] = {strength[a] / sum, strength[b] / sum, strength[c] / sum, strength[d] / sum};
              quantiseShares(share, cls, q);
            }
      }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < 7; ++i) pool.emplace_back(fill);
    fill();
    for (auto& th : pool) th.join();
    return std::shared_ptr<const FourWayTable>(std::move(t));
  }();
  return table;
}

}  // namespace vaskel
