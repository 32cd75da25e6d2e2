/*
 * Finds stored nodes by key and hands by combo. index() must run again whenever nodes changes,
 * since node() trusts the positions it recorded.
 */
#include "strategy/postflop/postflop_solution.h"

#include <algorithm>

namespace vaskel {

int PostflopNode::slotOf(int combo) const {
  auto it = std::lower_bound(combos.begin(), combos.end(), combo);
  return it != combos.end() && *it == combo ? static_cast<int>(it - combos.begin()) : -1;
}

const PostflopNode* FlopSolution::node(const std::string& key) const {
  auto it = byKey.find(key);
  // The pointer goes into nodes, so growing that vector invalidates it.
  return it == byKey.end() ? nullptr : &nodes[it->second];
}

void FlopSolution::index() {
  byKey.clear();
  turns.clear();
  rivers.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const std::string& key = nodes[i].key;
    // If a key repeats, the later node wins.
    byKey[key] = static_cast<int>(i);
    std::vector<int> cards;
    for (size_t at = key.find('/'); at != std::string::npos;) {
      size_t end = key.find('/', at + 1);
      if (end == std::string::npos) break;
      int c = 0;
      bool digits = end > at + 1;
      for (size_t k = at + 1; k < end && digits; ++k) {
        if (key[k] < '0' || key[k] > '9') digits = false;
        else c = c * 10 + (key[k] - '0');
      }
      if (digits && c < kDeckSize) cards.push_back(c);
      // Resuming past the closing slash keeps action digits from being read as cards: "0/12/1/45/"
      // yields 12 and 45, which become river "12_45".
      at = key.find('/', end + 1);
    }
    if (!cards.empty()) turns.insert(static_cast<Card>(cards[0]));
    if (cards.size() >= 2) rivers.insert(std::to_string(cards[0]) + "_" + std::to_string(cards[1]));
  }
}

}  // namespace vaskel
