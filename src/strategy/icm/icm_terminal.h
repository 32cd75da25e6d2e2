// Value change at a terminal of an ICM game tree, one list per entry of the
// terminal's `finals` (per finishing order at a showdown, per winner at a
// flop, the single outcome of a fold).
#pragma once
#include <vector>

#include "icm/icm.h"
#include "strategy/icm/icm_tree.h"

namespace vaskel {

// Chip mode: final - starting stack per player, BB. ICM mode: (icmOfFinalStacks
// - icmEquity of the starting stacks) x 1000 with the first n payouts,
// thousandths of the prize pool.
std::vector<std::vector<double>> terminalValueChange(const IcmTree& tree, const IcmTerminal& terminal,
                                                     ValueMode mode, const std::vector<double>& payouts);

}  // namespace vaskel
