/*
 * Treats flops as equal when a renaming of suits turns one into the other, by trying all 24
 * permutations in a fixed order. Sorting after each mapping makes card order irrelevant, so two
 * boards can be compared as arrays. canonicalFlop and suitMapTo both keep the first permutation
 * that fits, which makes their results depend on the table's order.
 */
#include "strategy/postflop/postflop_suits.h"

#include <algorithm>
#include <functional>
#include <set>

namespace vaskel {

const std::array<SuitPerm, 24>& suitPermutations() {
  static const std::array<SuitPerm, 24> perms = [] {
    std::array<SuitPerm, 24> out{};
    SuitPerm p{0, 1, 2, 3};
    int i = 0;
    // The array starts sorted, so next_permutation runs through all 24 orders before it returns
    // false, and the identity is stored first.
    do out[i++] = p;
    while (std::next_permutation(p.begin(), p.end()));
    return out;
  }();
  return perms;
}

SuitPerm inversePerm(const SuitPerm& perm) {
  SuitPerm inv{};
  // For {1, 2, 0, 3} this gives {2, 0, 1, 3}: applying one after the other restores each suit.
  for (int s = 0; s < 4; ++s) inv[perm[s]] = static_cast<uint8_t>(s);
  return inv;
}

std::string flopName(const std::array<Card, 3>& flop) {
  return cardText(flop[0]) + cardText(flop[1]) + cardText(flop[2]);
}

namespace {

std::array<Card, 3> mappedSorted(const std::array<Card, 3>& flop, const SuitPerm& perm) {
  std::array<Card, 3> out{mapCard(flop[0], perm), mapCard(flop[1], perm), mapCard(flop[2], perm)};
  std::sort(out.begin(), out.end(), std::greater<Card>());
  return out;
}

}  // namespace

CanonicalFlop canonicalFlop(const std::array<Card, 3>& flop) {
  CanonicalFlop best{mappedSorted(flop, suitPermutations()[0]), suitPermutations()[0], ""};
  for (const SuitPerm& perm : suitPermutations()) {
    std::array<Card, 3> cards = mappedSorted(flop, perm);
    // Strictly smaller, so on a tie the earlier permutation stays.
    if (cards < best.cards) best = {cards, perm, ""};
  }
  best.name = flopName(best.cards);
  return best;
}

std::optional<SuitPerm> suitMapTo(const std::array<Card, 3>& live, const std::array<Card, 3>& stored) {
  std::array<Card, 3> target = stored;
  std::sort(target.begin(), target.end(), std::greater<Card>());
  for (const SuitPerm& perm : suitPermutations())
    if (mappedSorted(live, perm) == target) return perm;
  return std::nullopt;
}

int suitIsomorphicCount(const std::array<Card, 3>& flop) {
  std::set<std::array<Card, 3>> seen;
  for (const SuitPerm& p : suitPermutations()) {
    std::array<Card, 3> m{mapCard(flop[0], p), mapCard(flop[1], p), mapCard(flop[2], p)};
    // Without sorting, the same three cards in another order would count as a new flop.
    std::sort(m.begin(), m.end());
    seen.insert(m);
  }
  return static_cast<int>(seen.size());
}

}  // namespace vaskel
