// libFuzzer target: the coach-data reader on arbitrary bytes. Inputs starting
// with 'B' are the block of 2 players, 10 BB, no ante inside a valid header,
// so that block decoding is reached as well as header parsing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "strategy/preflop/coach_data.h"

using namespace vaskel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size > 0 && data[0] == 'B') {
    std::vector<uint8_t> block(data + 1, data + size);
    block.resize(9810, 0);
    bytes = coachImage({block});
  }
  setCoachData(std::move(bytes));
  if (!hasCoachData()) return 0;
  for (int i = 0; i < 3; ++i) {
    CoachConfig c = coachConfigAt(i);
    auto sol = coachSolution(c.players, c.depth, c.ante);
    if (!sol) continue;
    for (const DecisionNode& d : sol->tree.nodes) {
      CoachFigures f = coachNodeFigures(*sol, d, 0);
      if (f.freq.size() != d.actions.size()) __builtin_trap();
    }
  }
  return 0;
}
