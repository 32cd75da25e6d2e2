// Per-thread work buffers of the postflop solver: for each street level a
// fixed set of hand-sized float slots, so traversals never allocate.
#pragma once
#include <vector>

#include "core/cards.h"
#include "strategy/postflop/postflop_showdown.h"
#include "strategy/postflop/postflop_solver.h"

namespace vaskel {

// Floats per slot: room for every combo, rounded up to whole 64-byte lines.
constexpr int kScratchStride = (kComboCount + 15) / 16 * 16;
// A street has at most this many nodes and leaves (one bet size: 8 decisions
// and 13 leaves), and 8 decisions.
constexpr int kMaxItems = 32;
constexpr int kMaxDecisions = 8;

enum ScratchSlot : int {
  kSlotOpp = 0,                              // per item: the opponent's reach
  kSlotOwn = kSlotOpp + kMaxItems,           // per item: own reach; leaves: showdown "met"
  kSlotCfv = kSlotOwn + kMaxItems,           // per item: counterfactual values
  kSlotSigma = kSlotCfv + kMaxItems,         // per decision, 3 actions: the strategy
  kSlotNorm = kSlotSigma + 3 * kMaxDecisions,
  kSlotInOpp,  // a street started by a deal: the reaches handed to it
  kSlotInOwn,  // (its values go straight to the dealing street's buffers)
  kSlotCount,
};

struct PostflopSolver::Scratch {
  Scratch(int levels, int deals)
      : buf(static_cast<size_t>(levels) * kSlotCount * kScratchStride, 0.0f),
        work(static_cast<size_t>(6) * kScratchStride * kLanes, 0.0f),
        deal(static_cast<size_t>(deals) * kScratchStride, 0.0f) {}
  float* at(int level, int slot) { return buf.data() + (static_cast<size_t>(level) * kSlotCount + slot) * kScratchStride; }
  size_t bytes() const { return (buf.capacity() + work.capacity() + deal.capacity()) * sizeof(float); }
  std::vector<float> buf;
  std::vector<float> work;  // lane-interleaved reaches, sums and values of a batched showdown
  // Values of the deals of a second-street street started by this worker
  // (one at a time: a worker waiting for its deals runs no other loop's tasks).
  std::vector<float> deal;
};

}  // namespace vaskel
