// libFuzzer target: the six-library file reader on arbitrary bytes, read as
// a raw DEFLATE stream and as an inflated image. Inputs starting with 'P' are
// laid over a valid 2_10_1 image (XOR from offset 0), so record parsing and
// tree validation are reached and not only the header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "strategy/preflop/six_solution.h"

using namespace vaskel;

namespace {

const std::vector<uint8_t>& validImage(const SolutionConfig& cfg) {
  static const std::vector<uint8_t> image = [&] {
    PreflopSolution s;
    s.cfg = cfg;
    s.n = cfg.n;
    s.S = cfg.S;
    s.A = cfg.A;
    s.id = configName(cfg);
    s.tree = *solutionTree(cfg);
    const size_t nodes = s.tree.nodes.size();
    s.strat.resize(nodes);
    s.ev.resize(nodes);
    s.gap.resize(nodes);
    s.reach.assign(nodes, 0.5f);
    for (const DecisionNode& d : s.tree.nodes) {
      s.strat[d.id].assign(d.actions.size() * kClassCount, 1.0f / d.actions.size());
      s.ev[d.id].assign(d.actions.size() * kClassCount, 0.25f);
    }
    return solutionImage(s);
  }();
  return image;
}

void check(const Result<PreflopSolution>& r) {
  if (!r) return;
  for (const DecisionNode& d : r->tree.nodes) {
    const float* st = r->strategy(d.id);
    if (!st) continue;
    for (int c = 0; c < kClassCount; ++c) {
      float sum = 0;
      for (size_t a = 0; a < d.actions.size(); ++a) sum += st[a * kClassCount + c];
      if (sum < 0.999f || sum > 1.001f) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SolutionConfig headsUp = *parseConfigName("2_10_1");
  if (size > 0 && data[0] == 'P') {
    std::vector<uint8_t> image = validImage(headsUp);
    for (size_t i = 1; i < size && i - 1 < image.size(); ++i) image[i - 1] ^= data[i];
    if (size > image.size() + 1) image.insert(image.end(), data + image.size() + 1, data + size);
    check(parseSolutionImage(headsUp, image.data(), image.size()));
    return 0;
  }
  check(parseSolution(headsUp, data, size));
  check(parseSolutionImage(headsUp, data, size));
  return 0;
}
