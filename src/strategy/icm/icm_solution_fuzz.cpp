// libFuzzer target: the ICM solution reader on arbitrary bytes, as a raw
// DEFLATE stream and as an inflated image, against the 24-node tree of
// 3_10_eq; every parsed record must fit its node.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "strategy/icm/icm_library.h"
#include "strategy/icm/icm_solution.h"

using namespace vaskel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const IcmConfig cfg = *parseIcmConfigName("3_10_eq");
  static const IcmTree tree = *buildIcmTree(cfg.stacks, cfg.ante);
  std::vector<uint8_t> bytes(data, data + size);
  auto parsed = parseIcmSolution(cfg, IcmMode::Chip, bytes);
  auto direct = readIcmImage(cfg, IcmMode::Icm, tree, data, size);
  for (const auto* sol : {parsed.ok() ? &*parsed : nullptr, direct.ok() ? &*direct : nullptr}) {
    if (!sol) continue;
    for (const auto& [id, strat] : sol->strat) {
      if (strat.size() != sol->tree.nodes[id].actions.size() * kClassCount) __builtin_trap();
      (void)icmReachRange(*sol, sol->tree.nodes[id], sol->tree.nodes[id].p);
      (void)icmVsChip(*sol, *sol, id, 0);
    }
  }
  (void)parseIcmIndex(bytes);
  return 0;
}
