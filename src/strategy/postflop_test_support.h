// A small solved flop shared by the postflop tests: the spot's tree on
// AsJs6s with narrow ranges, a few iterations, the kept turns and rivers.
#pragma once
#include "strategy/postflop_build.h"

namespace vaskel::testing {

inline const FlopSolution& smallSolvedFlop() {
  static const FlopSolution solution = [] {
    FlopSolveOptions opt;
    opt.maxIterations = 30;
    opt.checkEvery = 30;
    opt.targetPct = 0;
    opt.threads = 2;
    opt.minProb = 0;
    opt.minReach = 0;
    std::array<std::vector<float>, 2> w{comboWeightsOf(*parseRange("QQ, 99, AK, KQs, 87s, 65s")),
                                        comboWeightsOf(*parseRange("TT+, AQs+, KJs, T9s, AKo"))};
    const PostflopSpot& spot = *findPostflopSpot("6_20_1_btn_bb");
    auto flop = *parseCards("As Js 6s");
    return std::move(solveFlop(spot, {flop[0], flop[1], flop[2]}, w, opt).value().solution);
  }();
  return solution;
}

}  // namespace vaskel::testing
