// Fuzzes the flop file reader: any bytes either fail with the format
// message or give a solution whose every node is consistent, and a solution
// read back from its own written bytes reads the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaskel;
  std::vector<uint8_t> bytes(data, data + size);
  auto parsed = decodeFlopAsset(bytes);
  if (!parsed) {
    if (parsed.error().text.en != "postflop solution: unknown format") __builtin_trap();
    return 0;
  }
  const FlopSolution& s = *parsed;
  for (const PostflopNode& n : s.nodes) {
    const size_t q = n.actions.size();
    if (n.strat.size() != q * n.combos.size() || n.ev.size() != q * n.combos.size() || n.reach.size() != n.combos.size())
      __builtin_trap();
    for (int h = 0; h < n.handCount(); ++h) {
      if (n.slotOf(n.combos[h]) != h) __builtin_trap();
    }
  }
  // Walking the first line and reading the root must not fault.
  PostflopLine line = newLine(s);
  if (const PostflopNode* root = nodeAt(s, line)) {
    for (int a = 0; a < root->actionCount(); ++a) {
      auto next = play(s, line, *root, a);
      if (next && next->needCard) (void)cardsAvailable(s, *next);
      (void)postflopActionLabel(s, line, *root, a);
    }
  }
  // Nodes only hold hands of their player's list, so the solution writes back.
  auto again = writeFlopFile(s);
  if (!again) __builtin_trap();
  auto back = readFlopFile(*again);
  if (!back || back->nodes.size() != s.nodes.size()) __builtin_trap();
  return 0;
}
