// Per-thread work buffers of the postflop solver: for each depth of the tree,
// a fixed set of hand-sized float slots, so traversals never allocate.
#pragma once
#include <vector>

#include "core/cards.h"
#include "strategy/postflop_solver.h"

namespace vaskel {

// Floats per slot: room for every combo, rounded up to whole 64-byte lines.
constexpr int kScratchStride = (kComboCount + 15) / 16 * 16;

enum ScratchSlot : int {
  kSlotCfv = 0,     // 3 slots: each action's counterfactual values
  kSlotReach = 3,   // 3 slots: the reach handed to each action's child
  kSlotSigma = 6,   // 3 slots: the strategy at the node
  kSlotNorm = 9,    // normaliser, opponent mass
  kSlotTemp = 10,   // chance: child values in the parent's index space
  kSlotChildOpp = 11,
  kSlotChildCfv = 12,
  kSlotChildOwn = 13,
  kSlotCount = 14,
};

struct PostflopSolver::Scratch {
  Scratch(int depths, int deals)
      : buf(static_cast<size_t>(depths) * kSlotCount * kScratchStride, 0.0f),
        deal(static_cast<size_t>(deals) * kScratchStride, 0.0f) {}
  float* at(int depth, int slot) { return buf.data() + (static_cast<size_t>(depth) * kSlotCount + slot) * kScratchStride; }
  size_t bytes() const { return (buf.capacity() + deal.capacity()) * sizeof(float); }
  std::vector<float> buf;
  // Results of a parallel deal started by this worker (one at a time: a
  // worker waiting for its deal runs no other loop's tasks).
  std::vector<float> deal;
};

}  // namespace vaskel
