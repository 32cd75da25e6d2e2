/*
 * Gives the value change at a terminal from its final stacks, using no more payouts than there are
 * players; a shorter payout list is passed whole.
 */
#include "strategy/icm/icm_terminal.h"

#include <algorithm>

namespace vaskel {

std::vector<std::vector<double>> terminalValueChange(const IcmTree& tree, const IcmTerminal& terminal,
                                                     ValueMode mode, const std::vector<double>& payouts) {
  const size_t n = std::min(payouts.size(), tree.stacks.size());
  const std::vector<double> firstN(payouts.begin(), payouts.begin() + static_cast<long>(n));
  return valueChangeOfFinals(terminal.finals, tree.stacks, mode, firstN);
}

}  // namespace vaskel
