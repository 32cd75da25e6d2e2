// Per-thread work buffers of the postflop solver: for each street level a
// set of hand-sized float slots, so traversals never allocate. Slots are as
// long as the longest hand list of any board and there are as many of them
// as the streets' plans need, not room for every combo and every tree.
#pragma once
#include <vector>

#include "core/cards.h"
#include "strategy/postflop/postflop_showdown.h"
#include "strategy/postflop/postflop_solver.h"

namespace vaskel {

// A street has at most this many nodes and leaves (one bet size: 8 decisions
// and 13 leaves), and 8 decisions: bounds of the traversal's local arrays.
constexpr int kMaxItems = 32;
constexpr int kMaxDecisions = 8;

// Floats per slot for hand lists of up to `hands`: whole 64-byte lines.
constexpr int scratchStride(int hands) { return (hands + 15) / 16 * 16; }

// Slots of one level, for streets of at most `items` nodes and leaves and
// `decisions` decisions: per item the opponent's reach, the own reach (on
// leaves the showdown "met") and the counterfactual values; per decision
// three strategies; then the norm and the reaches handed to a street started
// by a deal (its values go straight to the dealing street's buffers).
struct ScratchLayout {
  int items = 0, decisions = 0, stride = 0;
  int opp(int i) const { return i; }
  int own(int i) const { return items + i; }
  int cfv(int i) const { return 2 * items + i; }
  int sigma(int d, int a) const { return 3 * items + 3 * d + a; }
  int norm() const { return 3 * items + 3 * decisions; }
  int inOpp() const { return norm() + 1; }
  int inOwn() const { return norm() + 2; }
  int slots() const { return norm() + 3; }
};

struct PostflopSolver::Scratch {
  Scratch(const ScratchLayout& layout, int levels, int deals)
      : lay(layout),
        buf(static_cast<size_t>(levels) * layout.slots() * layout.stride, 0.0f),
        // riverShowdowns' lanes: (4 * theirs + 2 * mine + 2) * kLanes floats.
        work(static_cast<size_t>(6 * layout.stride + 2) * kLanes, 0.0f),
        deal(static_cast<size_t>(deals) * layout.stride, 0.0f) {}
  float* at(int level, int slot) {
    return buf.data() + (static_cast<size_t>(level) * lay.slots() + slot) * lay.stride;
  }
  size_t bytes() const { return (buf.capacity() + work.capacity() + deal.capacity()) * sizeof(float); }
  ScratchLayout lay;
  std::vector<float> buf;
  std::vector<float> work;  // lane-interleaved reaches, sums and values of a batched showdown
  // Values of the deals of a second-street street started by this worker
  // (one at a time: a worker waiting for its deals runs no other loop's tasks).
  std::vector<float> deal;
};

}  // namespace vaskel
