/*
 * Builds the per-card key and suit-bit arrays at compile time, ranks hands with a step-by-step
 * counting rule, words packed hand values in English or French, and draws seeded random hands. The
 * counting rule tallies ranks and suits, tries the categories from strongest to weakest and packs
 * the first match into one integer. The describing functions go the other way, unpacking the
 * category and the first two rank fields.
 */
#include "core/eval.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/eval_tables.h"
#include "core/rng.h"

namespace vaskel {

namespace eval_detail {

namespace {
constexpr std::array<uint64_t, 52> makeCardKeys() {
  std::array<uint64_t, 52> k{};
  for (int c = 0; c < 52; ++c) k[c] = cardKey(c);
  return k;
}
constexpr std::array<uint64_t, 52> makeSuitBits() {
  std::array<uint64_t, 52> k{};
  // Each suit owns 16 bits, so shifting right by 16 times the suit brings its rank mask to the
  // bottom. A card is rank * 4 + suit: card 50 is rank 12 of suit 2 and sets bit 16 * 2 + 12 = 44.
  for (int c = 0; c < 52; ++c) k[c] = uint64_t{1} << (16 * (c & 3) + (c >> 2));
  return k;
}
constexpr auto kCardKeyArr = makeCardKeys();
constexpr auto kSuitBitsArr = makeSuitBits();
}  // namespace

// Every element is a compile-time constant, so the array is ready before any dynamic initialiser
// runs.
const uint64_t kCardKey[52] = {
#define K(i) kCardKeyArr[i]
    K(0),  K(1),  K(2),  K(3),  K(4),  K(5),  K(6),  K(7),  K(8),  K(9),  K(10), K(11), K(12),
    K(13), K(14), K(15), K(16), K(17), K(18), K(19), K(20), K(21), K(22), K(23), K(24), K(25),
    K(26), K(27), K(28), K(29), K(30), K(31), K(32), K(33), K(34), K(35), K(36), K(37), K(38),
    K(39), K(40), K(41), K(42), K(43), K(44), K(45), K(46), K(47), K(48), K(49), K(50), K(51),
#undef K
};
const uint64_t kCardSuitBits[52] = {
#define K(i) kSuitBitsArr[i]
    K(0),  K(1),  K(2),  K(3),  K(4),  K(5),  K(6),  K(7),  K(8),  K(9),  K(10), K(11), K(12),
    K(13), K(14), K(15), K(16), K(17), K(18), K(19), K(20), K(21), K(22), K(23), K(24), K(25),
    K(26), K(27), K(28), K(29), K(30), K(31), K(32), K(33), K(34), K(35), K(36), K(37), K(38),
    K(39), K(40), K(41), K(42), K(43), K(44), K(45), K(46), K(47), K(48), K(49), K(50), K(51),
#undef K
};

#ifdef __wasm__
namespace {
constexpr std::array<uint64_t, 52 * 256> makePairKeys() {
  std::array<uint64_t, 52 * 256> k{};
  // The second card is the high byte of the index, so each b fills the first 52 entries of its own
  // block of 256. The largest index, 51 | 51 << 8 = 13107, stays within the 13312 entries.
  for (int a = 0; a < 52; ++a)
    for (int b = 0; b < 52; ++b) k[a | b << 8] = cardKey(a) + cardKey(b);
  return k;
}
}  // namespace
extern constexpr std::array<uint64_t, 52 * 256> kCardPairKey = makePairKeys();
#endif

}  // namespace eval_detail

namespace {

// Straight top in a 13-bit rank mask, -1 when none; the wheel's top is 3.
int straightTop(uint32_t mask) {
  // Going down from the ace makes the first run found the highest one. Top 12 tests bits 8..12,
  // top 4 tests bits 0..4.
  for (int top = 12; top >= 4; --top) {
    uint32_t run = 0x1Fu << (top - 4);
    if ((mask & run) == run) return top;
  }
  // 4111 is 0x100F: the ace (bit 12) with ranks 0..3. It is tested last so that A-2-3-4-5-6 gives
  // top 4, not the wheel.
  if ((mask & 4111u) == 4111u) return 3;
  return -1;
}

// Takes at most five ranks, most significant first, since the shift runs 16, 12, 8, 4, 0; fields
// not given stay 0. QUADS with {12, 11} packs to 0x7cb000.
HandValue pack(int category, std::initializer_list<int> ranks) {
  HandValue v = static_cast<HandValue>(category) << 20;
  int shift = 16;
  for (int r : ranks) {
    v |= static_cast<HandValue>(r) << shift;
    shift -= 4;
  }
  return v;
}

// The k highest ranks of a mask other than those excluded, highest first,
// padded with 0.
void topRanks(uint32_t mask, int k, int* out) {
  // The padding 0 is also the rank of a two, so a missing kicker compares equal to a two.
  int n = 0;
  for (int r = 12; r >= 0 && n < k; --r)
    if (mask & (1u << r)) out[n++] = r;
  while (n < k) out[n++] = 0;
}

}  // namespace

// Expects distinct cards. The returns are ordered by strength, so each test may assume that the
// stronger categories before it have failed.
HandValue evaluateHandReference(const Card* cards, int n) {
  int rankCount[13] = {};
  uint32_t suitMask[4] = {};
  int suitCount[4] = {};
  uint32_t all = 0;
  for (int i = 0; i < n; ++i) {
    int r = rankOf(cards[i]), s = suitOf(cards[i]);
    ++rankCount[r];
    suitMask[s] |= 1u << r;
    ++suitCount[s];
    all |= 1u << r;
  }
  int flushSuit = -1;
  for (int s = 0; s < 4; ++s)
    if (suitCount[s] >= 5) flushSuit = s;
  if (flushSuit >= 0) {
    // Only the flush suit's own ranks count here: a straight completed by another suit's card
    // leaves the hand a plain flush.
    int top = straightTop(suitMask[flushSuit]);
    if (top >= 0) return pack(STRAIGHT_FLUSH, {top});
  }
  int quads = -1, trips1 = -1, trips2 = -1, pair1 = -1, pair2 = -1;
  for (int r = 12; r >= 0; --r) {
    if (rankCount[r] == 4 && quads < 0) {
      quads = r;
    } else if (rankCount[r] == 3) {
      // Ranks are visited from the ace down, so the first slot holds the higher rank. A third pair
      // is not recorded, but its rank remains in the full mask and can still be the kicker.
      if (trips1 < 0) trips1 = r;
      else if (trips2 < 0) trips2 = r;
    } else if (rankCount[r] == 2) {
      if (pair1 < 0) pair1 = r;
      else if (pair2 < 0) pair2 = r;
    }
  }
  int k[5];
  if (quads >= 0) {
    topRanks(all & ~(1u << quads), 1, k);
    return pack(QUADS, {quads, k[0]});
  }
  // A second set of trips plays as the pair: AAA KKK 2 has trips2 = 11 and pair1 = -1, and the
  // maximum picks 11. An unset -1 loses to any real rank.
  if (trips1 >= 0 && (trips2 >= 0 || pair1 >= 0)) return pack(FULL_HOUSE, {trips1, std::max(trips2, pair1)});
  if (flushSuit >= 0) {
    topRanks(suitMask[flushSuit], 5, k);
    return pack(FLUSH, {k[0], k[1], k[2], k[3], k[4]});
  }
  if (int top = straightTop(all); top >= 0) return pack(STRAIGHT, {top});
  if (trips1 >= 0) {
    topRanks(all & ~(1u << trips1), 2, k);
    return pack(TRIPS, {trips1, k[0], k[1]});
  }
  if (pair2 >= 0) {
    // Both pairs leave the mask before the kicker is chosen. AA KK QQ 2 keeps a queen as kicker
    // and packs to 0x2cba00.
    topRanks(all & ~(1u << pair1) & ~(1u << pair2), 1, k);
    return pack(TWO_PAIR, {pair1, pair2, k[0]});
  }
  if (pair1 >= 0) {
    topRanks(all & ~(1u << pair1), 3, k);
    return pack(PAIR, {pair1, k[0], k[1], k[2]});
  }
  topRanks(all, 5, k);
  return pack(HIGH, {k[0], k[1], k[2], k[3], k[4]});
}

// Rank key sums are distinct only up to seven cards, so larger hands are counted instead of looked
// up.
HandValue evaluateHandSlow(const Card* cards, int n) { return evaluateHandReference(cards, n); }

// ---- tables ---------------------------------------------------------------

namespace eval_detail {
#include "core/eval_tables.inc"  // kSevenRowOffset, kSevenValue, kFewerRowOffset, kFewerValue, kFlushValue
}  // namespace eval_detail

// ---- descriptions -----------------------------------------------------------

const char* categoryName(int category) {
  // Indexed by the Category values, so the two orders must stay the same.
  static const char* const kNames[9] = {"HIGH",     "PAIR",  "TWO_PAIR",   "TRIPS",         "STRAIGHT",
                                        "FLUSH", "FULL_HOUSE", "QUADS", "STRAIGHT_FLUSH"};
  return category >= 0 && category < 9 ? kNames[category] : "?";
}

std::string describeHandEnglish(HandValue v) {
  // Both fields are read for every category; where the second is a kicker or unused it is still a
  // valid rank index, and its word is ignored.
  int r0 = rankField(v, 0), r1 = rankField(v, 1);
  std::string name0 = kRankNames[r0], plural0 = kRankPlurals[r0], plural1 = kRankPlurals[r1];
  switch (handCategory(v)) {
    case HIGH: return "high card " + name0;
    case PAIR: return "a pair of " + plural0;
    case TWO_PAIR: return "two pair, " + plural0 + " and " + plural1;
    case TRIPS: return "three of a kind, " + plural0;
    // The low end lies four ranks below the top. The wheel's top is 3, which would index -1, so
    // its low end is named Ace directly: "Ace to Five".
    case STRAIGHT: return std::string("a straight, ") + (r0 == 3 ? "Ace" : kRankNames[r0 - 4]) + " to " + name0;
    case FLUSH: return "a flush, " + name0 + " high";
    case FULL_HOUSE: return "a full house, " + plural0 + " full of " + plural1;
    case QUADS: return "four of a kind, " + plural0;
    case STRAIGHT_FLUSH: return r0 == 12 ? "a Royal Flush" : "a straight flush, " + name0 + " high";
  }
  return "?";
}

std::string describeHand(HandValue v, Lang lang) {
  int r0 = rankField(v, 0), r1 = rankField(v, 1);
  if (lang == Lang::En) {
    std::string name0 = kRankNames[r0], plural0 = kRankPlurals[r0], plural1 = kRankPlurals[r1];
    switch (handCategory(v)) {
      case HIGH: return name0 + " high";
      case PAIR: return "Pair of " + plural0;
      case TWO_PAIR: return "Two pair, " + plural0 + " and " + plural1;
      case TRIPS: return "Three of a kind, " + plural0;
      case STRAIGHT: return "Straight, " + name0 + " high";
      case FLUSH: return "Flush, " + name0 + " high";
      case FULL_HOUSE: return "Full house, " + plural0 + " full of " + plural1;
      case QUADS: return "Four of a kind, " + plural0;
      case STRAIGHT_FLUSH: return r0 == 12 ? "Royal flush" : "Straight flush, " + name0 + " high";
    }
    return "?";
  }
  std::string w0 = kRankWordsFr[r0], w1 = kRankWordsFr[r1];
  switch (handCategory(v)) {
    case HIGH: return "Hauteur " + w0;
    case PAIR: return "Paire de " + w0;
    case TWO_PAIR: return "Deux paires, " + w0 + " et " + w1;
    case TRIPS: return "Brelan de " + w0;
    case STRAIGHT: return "Quinte au " + w0;
    case FLUSH: return "Couleur hauteur " + w0;
    case FULL_HOUSE: return "Full aux " + w0 + " par les " + w1;
    case QUADS: return "Carré de " + w0;
    // French has no separate royal wording: an ace-high straight flush reads "Quinte flush au As".
    case STRAIGHT_FLUSH: return "Quinte flush au " + w0;
  }
  return "?";
}

// Reads the current language at each call, so the same value can give different text after a
// language change.
std::string describeHand(HandValue v) { return describeHand(v, language()); }

std::vector<Card> randomHands(const std::vector<int>& sizes, double seed) {
  std::vector<Card> out;
  size_t total = 0;
  for (int n : sizes) total += static_cast<size_t>(n);
  out.reserve(total);
  Rng rng(seed);
  for (int n : sizes) {
    // Cleared for each hand: cards are distinct within a hand but may recur in the next. The
    // generator runs on across hands, so a hand's cards also depend on the sizes before it.
    CardMask used = 0;
    for (int j = 0; j < n; ++j) {
      Card c;
      // Redraws until an unused card comes up, so a size above 52 would never finish. Changing how
      // draws are made changes the hands a seed gives.
      do c = static_cast<Card>(rng.integer(52));
      while (used & cardBit(c));
      used |= cardBit(c);
      out.push_back(c);
    }
  }
  return out;
}

std::vector<Card> randomSevenCardHands(int count, double seed) {
  // The parentheses matter: they build `count` copies of 7, where braces would build a list of two
  // numbers. `count` must not be negative.
  return randomHands(std::vector<int>(static_cast<size_t>(count), 7), seed);
}

}  // namespace vaskel
