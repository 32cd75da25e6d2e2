#include "strategy/preflop/jam_pot.h"

#include <algorithm>
#include <cmath>

#include "core/equity.h"

namespace vaskel {

namespace {

int actionIndex(const DecisionNode& d, Action a) {
  const auto it = std::find(d.actions.begin(), d.actions.end(), a);
  return it == d.actions.end() ? -1 : static_cast<int>(it - d.actions.begin());
}

// The decision node after action `a` of `node`, or -1.
int decisionAfter(const std::vector<DecisionNode>& nodes, int node, int a) {
  if (a < 0 || a >= static_cast<int>(nodes[node].children.size())) return -1;
  const NodeRef& next = nodes[node].children[a];
  return next.terminal || next.index < 0 || next.index >= static_cast<int>(nodes.size()) ? -1 : next.index;
}

}  // namespace

std::optional<BlindJamLine> blindJamLine(const std::vector<DecisionNode>& nodes, int n) {
  if (nodes.empty() || n < 2) return std::nullopt;
  BlindJamLine line;
  // Seats act in order, the small blind n - 2 (heads-up 0) last but one.
  int node = 0;
  while (nodes[node].p != n - 2) {
    const int next = decisionAfter(nodes, node, actionIndex(nodes[node], Action::Fold));
    if (next <= node) return std::nullopt;  // children come after their parents
    node = next;
  }
  line.sbNode = node;
  line.jam = actionIndex(nodes[node], Action::Allin);
  line.bbNode = decisionAfter(nodes, node, line.jam);
  if (line.bbNode < 0 || nodes[line.bbNode].p != n - 1) return std::nullopt;
  line.call = actionIndex(nodes[line.bbNode], Action::Call);
  if (line.call < 0) return std::nullopt;
  // The larger all-in is matched only up to the smaller one.
  line.pot = 2 * std::min(nodes[line.sbNode].sizes[line.jam], nodes[line.bbNode].sizes[line.call]);
  return line;
}

bool jamPotAgrees(const BlindJamLine& line, const float* jamWeights, const float* callEvs, double dead) {
  if (!hasEquityMatrix()) return true;
  Range jamming{};
  double width = 0;
  for (int c = 0; c < kClassCount; ++c) width += jamming[c] = jamWeights[c];
  if (width < 1) return true;
  // Least squares of EV on equity over the 169 classes: the slope is the pot.
  double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (int c = 0; c < kClassCount; ++c) {
    const double x = equityVsRange(c, jamming), y = callEvs[c];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
  }
  const double varX = sxx - sx * sx / kClassCount, varY = syy - sy * sy / kClassCount;
  if (varX <= 1e-9 || varY <= 1e-9) return true;
  const double slope = (sxy - sx * sy / kClassCount) / varX;
  if (slope * slope * varX / varY < 0.99) return true;
  // Shipped files that line up this well show 0.96 to 1.01 of their pot; the
  // nearest other depths (9 and 10 BB, 10 and 12) are more than 10 % apart.
  return std::fabs(slope / (line.pot + dead) - 1) <= 0.07;
}

}  // namespace vaskel
