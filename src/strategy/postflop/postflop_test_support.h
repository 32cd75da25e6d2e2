// Shared by the postflop tests and benchmarks: a small solved flop (the
// spot's tree on AsJs6s with narrow ranges, a few iterations, the kept turns
// and rivers), and showdown lists renumbered in strength order as the solver
// keeps its river boards.
#pragma once
#include <cstdint>
#include <vector>

#include "strategy/postflop/postflop_build.h"
#include "strategy/postflop/postflop_showdown.h"

namespace vaskel::testing {

inline const FlopSolution& smallSolvedFlop() {
  static const FlopSolution solution = [] {
    FlopSolveOptions opt;
    opt.maxIterations = 30;
    opt.checkEvery = 30;
    opt.targetPct = 0;
    opt.threads = 2;
    opt.minLineReach = 0;
    opt.minReach = 0;
    std::array<std::vector<float>, 2> w{comboWeightsOf(*parseRange("QQ, 99, AK, KQs, 87s, 65s")),
                                        comboWeightsOf(*parseRange("TT+, AQs+, KJs, T9s, AKo"))};
    const PostflopSpot& spot = *findPostflopSpot("6_20_1_btn_bb");
    auto flop = *parseCards("As Js 6s");
    return std::move(solveFlop(spot, {flop[0], flop[1], flop[2]}, w, opt).value().solution);
  }();
  return solution;
}

struct StrengthOrdered {
  std::vector<ShowdownEntry> list[2];  // as given, with idx the position
  std::vector<uint8_t> c1[2], c2[2];   // cards by new index
  std::vector<int> newIdx[2];          // given index -> new index
  std::vector<int16_t> same;           // player 0's same, in new indices
};

// `lists` are sorted by strength with idx their own numbering; `same0[i]`
// is player 1's index of player 0's hand i, or -1.
inline StrengthOrdered strengthOrdered(const std::vector<ShowdownEntry> (&lists)[2], const std::vector<int16_t>& same0) {
  StrengthOrdered o;
  for (int p = 0; p < 2; ++p) {
    o.newIdx[p].assign(lists[p].size(), -1);
    for (size_t i = 0; i < lists[p].size(); ++i) {
      ShowdownEntry e = lists[p][i];
      o.newIdx[p][e.idx] = static_cast<int>(i);
      e.idx = static_cast<uint16_t>(i);
      o.list[p].push_back(e);
      o.c1[p].push_back(e.c1);
      o.c2[p].push_back(e.c2);
    }
  }
  o.same.assign(lists[0].size(), -1);
  for (size_t i = 0; i < lists[0].size(); ++i)
    if (same0[i] >= 0) o.same[o.newIdx[0][i]] = static_cast<int16_t>(o.newIdx[1][same0[i]]);
  return o;
}

}  // namespace vaskel::testing
