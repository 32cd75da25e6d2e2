// Test helper shared by the tests of the preflop-shaped trees (preflop,
// solver and ICM trees), which share DecisionNode.
#pragma once

#include <cstdio>
#include <string>

#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

// "fold 0, call 2, allin 10" style text of a node's menu.
template <class Tree>
std::string menu(const Tree& t, const std::string& key) {
  auto it = t.byKey.find(key);
  if (it == t.byKey.end()) return "<none>";
  const DecisionNode& d = t.nodes[it->second];
  std::string s;
  for (size_t i = 0; i < d.actions.size(); ++i) {
    if (!s.empty()) s += ", ";
    char size[32];
    std::snprintf(size, sizeof size, " %g", d.sizes[i]);
    s += actionName(d.actions[i]);
    if (d.actions[i] != Action::Fold) s += size;
  }
  return s;
}

}  // namespace vaskel
