// Seven-card hand evaluation.
//
// Hand value = category << 20 | r0 << 16 | r1 << 12 | r2 << 8 | r3 << 4 | r4,
// ranks 0..12 (12 = ace); a greater value is a stronger hand, equal values tie.
//
// Fast path: every card adds a constant to a 64-bit hand key that carries the
// rank key, four suit counters and a card counter (eval_tables.h). Non-flush
// hands are one lookup in a dense table on the rank key, one table for seven
// cards and one for fewer; flushes look up the flush suit's 13-bit rank mask.
// The incremental form also carries the suit masks (suit s in bits 16s..16s+12).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/eval_tables.h"

namespace vaskel {

using HandValue = uint32_t;

enum Category : int {
  HIGH = 0,
  PAIR = 1,
  TWO_PAIR = 2,
  TRIPS = 3,
  STRAIGHT = 4,
  FLUSH = 5,
  FULL_HOUSE = 6,
  QUADS = 7,
  STRAIGHT_FLUSH = 8,
};

constexpr int handCategory(HandValue v) { return static_cast<int>(v >> 20); }
constexpr int rankField(HandValue v, int i) { return static_cast<int>((v >> (16 - 4 * i)) & 15); }

namespace eval_detail {
extern const uint64_t kCardKey[52];
extern const uint64_t kCardSuitBits[52];
// Index of the suit holding five or more cards, given kFlushBits & key.
inline int flushSuit(uint64_t flags) { return __builtin_ctzll(flags) >> 2; }
// The flush suit's rank mask. Inline, so that a caller's local card array
// stays in registers (its loops keep their partial sums there); a buffer whose
// size the compiler cannot see is read again through an opaque pointer, so
// that the common path need not hold its cards in registers past the flush
// test. Neither changes the result.
inline HandValue evaluateFlush(const Card* cards, int n, uint64_t key) {
  const bool buffer = __builtin_object_size(cards, 0) == static_cast<size_t>(-1);
  if (buffer) __asm__("" : "+r"(cards));
  // The flush flags are taken again here, so that the common path only tests them.
  __asm__("" : "+r"(key));
  // Exactly one suit can hold five of at most seven cards.
  const int s = flushSuit(key & kFlushBits);
#ifndef __wasm__
  // Cards held in registers are compared with the suit. Cards read from a
  // buffer, and every card under WebAssembly (whose engines keep the branch
  // per card), gather the suit masks instead: a branch per card mispredicts.
  if (!buffer) {
    uint32_t mask = 0;
    for (int i = 0; i < n; ++i)
      if (suitOf(cards[i]) == s) mask |= 1u << rankOf(cards[i]);
    return lookupFlushInline(mask);
  }
#endif
  uint64_t suits = 0;
  for (int i = 0; i < n; ++i) suits |= kCardSuitBits[cards[i]];
  return lookupFlushInline((suits >> (16 * s)) & 0x1FFF);
}
#ifdef __wasm__
// Under WebAssembly a table load cannot feed an add, and its index needs an
// instruction of its own, so every card costs four instructions where native
// code takes two. Two cards read as one 16-bit word share them (WebAssembly
// is little-endian: the word is first | second << 8), and kCardPairKey holds
// the sum of both cards' keys: random hands run ~8% faster under the engine.
// Native code keeps one load per card, which the pair table does not beat.
extern const std::array<uint64_t, 52 * 256> kCardPairKey;
inline uint64_t sevenCardKeys(const Card* cards) {
  uint16_t pair[3];
  std::memcpy(&pair[0], cards, 2);
  std::memcpy(&pair[1], cards + 2, 2);
  std::memcpy(&pair[2], cards + 4, 2);
  return kCardPairKey[pair[0]] + kCardPairKey[pair[1]] + kCardPairKey[pair[2]] + kCardKey[cards[6]];
}
#endif
}  // namespace eval_detail

// Incremental form for enumerations: start from HandKey(), add each
// card's key and suit bits, then evaluate. Valid for up to 7 cards.
struct HandKey {
  uint64_t key = eval_detail::kKeyInit;
  uint64_t suits = 0;
  HandKey plus(Card c) const {
    return {key + eval_detail::kCardKey[c], suits | eval_detail::kCardSuitBits[c]};
  }
};

inline HandValue evaluateKey(const HandKey& k) {
  using namespace eval_detail;
  // One test on the common path: seven cards and no flush.
  if (!(k.key & (kFlushBits | kFewerCardsBit))) [[likely]]
    return lookupSevenInline(k.key);
  if (uint64_t flags = k.key & kFlushBits) return lookupFlushInline((k.suits >> (16 * flushSuit(flags))) & 0x1FFF);
  return lookupFewerInline(k.key);
}

// Best five-card hand from the cards; with fewer than five cards the missing
// rank fields are 0. Any count works; more than seven takes the slow path.
HandValue evaluateHandSlow(const Card* cards, int n);
inline HandValue evaluateHand(const Card* cards, int n) {
  if (n > 7) [[unlikely]]
    return evaluateHandSlow(cards, n);
  // The suit masks are only wanted for a flush: the common path adds keys only.
  uint64_t key = eval_detail::kKeyInit;
#ifdef __wasm__
  if (n == 7)
    key += eval_detail::sevenCardKeys(cards);
  else
#endif
    for (int i = 0; i < n; ++i) key += eval_detail::kCardKey[cards[i]];
  if (key & eval_detail::kFlushBits) [[unlikely]]
    return eval_detail::evaluateFlush(cards, n, key);
  return n == 7 ? eval_detail::lookupSevenInline(key) : eval_detail::lookupFewerInline(key);
}
inline HandValue evaluateHand(const std::vector<Card>& cards) {
  return evaluateHand(cards.data(), static_cast<int>(cards.size()));
}

// The step-by-step rule the fast tables are built from; also the reference
// the tests compare against.
HandValue evaluateHandReference(const Card* cards, int n);

std::string describeHandEnglish(HandValue v);  // "a pair of Aces"
std::string describeHand(HandValue v);         // current language
std::string describeHand(HandValue v, Lang lang);
const char* categoryName(int category);        // "HIGH" .. "STRAIGHT_FLUSH"

// The 133,784,560 seven-card hands, for checks and speed measures over all
// of them. forEachSevenCards calls visit(cards) with the seven cards in
// ascending order; forEachSevenCardKey calls visit(key) in the same order,
// the additive key carried down the loops as the exact enumerations do.
// Both are inlined into their caller, so that its visit keeps its running
// totals in registers (the measures of evaluation speed go through them).
template <class Visit>
[[gnu::always_inline]] inline void forEachSevenCards(Visit&& visit) {
  Card h[7];
  for (h[0] = 0; h[0] < 52; ++h[0])
    for (h[1] = h[0] + 1; h[1] < 52; ++h[1])
      for (h[2] = h[1] + 1; h[2] < 52; ++h[2])
        for (h[3] = h[2] + 1; h[3] < 52; ++h[3])
          for (h[4] = h[3] + 1; h[4] < 52; ++h[4])
            for (h[5] = h[4] + 1; h[5] < 52; ++h[5])
              for (h[6] = h[5] + 1; h[6] < 52; ++h[6]) visit(static_cast<const Card*>(h));
}
template <class Visit>
[[gnu::always_inline]] inline void forEachSevenCardKey(Visit&& visit) {
  for (int a = 0; a < 52; ++a) {
    HandKey ka = HandKey().plus(a);
    for (int b = a + 1; b < 52; ++b) {
      HandKey kb = ka.plus(b);
      for (int c = b + 1; c < 52; ++c) {
        HandKey kc = kb.plus(c);
        for (int d = c + 1; d < 52; ++d) {
          HandKey kd = kc.plus(d);
          for (int e = d + 1; e < 52; ++e) {
            HandKey ke = kd.plus(e);
            for (int f = e + 1; f < 52; ++f) {
              HandKey kf = ke.plus(f);
              for (int g = f + 1; g < 52; ++g) visit(kf.plus(g));
            }
          }
        }
      }
    }
  }
}

// Random hands laid end to end, hand i of sizes[i] distinct cards, drawn
// from Rng(seed): the same seed gives the same hands.
std::vector<Card> randomHands(const std::vector<int>& sizes, double seed);
// `count` random seven-card hands, as randomHands draws them.
std::vector<Card> randomSevenCardHands(int count, double seed);

}  // namespace vaskel
