// Suit permutations of flop boards: the canonical (stored) form of a flop,
// the map from a live flop onto a stored board, and card remapping.
//
// A permutation is four suits: perm[s] is the suit that suit s becomes. The 24
// permutations are numbered in lexicographic order of these arrays, identity
// first.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/cards.h"

namespace vaskel {

using SuitPerm = std::array<uint8_t, 4>;

const std::array<SuitPerm, 24>& suitPermutations();
inline Card mapCard(Card c, const SuitPerm& perm) { return makeCard(rankOf(c), perm[suitOf(c)]); }
SuitPerm inversePerm(const SuitPerm& perm);

struct CanonicalFlop {
  std::array<Card, 3> cards;  // mapped, highest card number first
  SuitPerm perm;              // the permutation that maps the given flop onto `cards`
  std::string name;           // "AsJs6s"
};

// "AsJs6s": the cards' texts run together.
std::string flopName(const std::array<Card, 3>& flop);

// For each permutation in order, map the three suits and sort the cards by
// number, highest first; the first permutation giving the smallest triple
// (highest card first, then the second, then the third) wins.
CanonicalFlop canonicalFlop(const std::array<Card, 3>& flop);
// The first permutation that maps the live flop's card set onto the stored
// board's; none when the two are not the same flop up to suits.
std::optional<SuitPerm> suitMapTo(const std::array<Card, 3>& live, const std::array<Card, 3>& stored);

// Distinct flops a flop stands for under the 24 suit permutations (4, 12 or 24).
int suitIsomorphicCount(const std::array<Card, 3>& flop);

}  // namespace vaskel
