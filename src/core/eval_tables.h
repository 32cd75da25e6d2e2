// Internal: the evaluator's keys and tables, exposed so that the lookup inlines.
//
// Hand key: a 64-bit word to which every card adds its constant.
//
//   bits  0..15  four suit counters (suit s in bits 4s..4s+3), pre-loaded
//                with 3: bit 3 of a counter is set once the suit holds five
//                cards (at most 3 + 7 = 10, so no counter carries)
//   bits 16..19  a card counter pre-loaded with 9: its top bit (19) is set
//                while the key holds fewer than seven cards (9..15) and clears
//                at seven (16), so that one test finds the common case
//   bits 39..63  the rank key, the sum of the cards' rank addends modulo 2^25
//                (its carries leave the word)
//
// Rank key: the base addends (kRankBase) are the smallest increasing integers
// for which every multiset of at most 7 ranks, at most 4 of each, has a sum of
// its own; all those sums are below 2^25. Each is multiplied by an odd
// constant modulo 2^25, a bijection, so the sums stay distinct while their
// bits are spread out. The rank key's top 12 bits (key >> 52) pick a row and
// its low 13 bits a column; a row offset places every row in one dense table
// so that no two keys share a slot:
//
//   slot = ((key >> 39) & 8191) + kSevenRowOffset[key >> 52]
//
// Seven-card rank multisets (49,205) and those of fewer cards (26,950) have a
// table each, so that the one random seven-card hands use is dense: 65,471
// slots of hand values, 262 KB. The split of the rank key is measured: with
// 8,192 rows of 4,096 columns the values pack into 52,308 slots, but the row
// offsets take 16 KB instead of 8 KB of the first-level cache and random hands
// run ~5% slower; with 2,048 rows the offsets no longer fit 16 bits and the
// table doubles (~8% slower than 8,192 rows).
// Flushes look up the flush suit's 13-bit rank mask in a table of their own.
// All tables are constant data, written by the vaskel-eval-tables tool into
// eval_tables.inc: nothing is built when a process starts.
#pragma once
#include <cstdint>

namespace vaskel::eval_detail {

constexpr uint32_t kRankBase[13] = {1,      5,      24,     112,    521,     2247,    9244,
                                    30823,  103066, 250154, 667453, 1526359, 3453520};
constexpr uint32_t kRankMultiplier = 0x27D4EB2Fu;
constexpr int kRankKeyBits = 25;
constexpr uint32_t kRankKeyMask = (1u << kRankKeyBits) - 1;
constexpr int kRankKeyShift = 64 - kRankKeyBits;
constexpr int kColumnBits = 13;
constexpr uint32_t kColumnMask = (1u << kColumnBits) - 1;
constexpr int kRowBits = kRankKeyBits - kColumnBits;
constexpr int kRowCount = 1 << kRowBits;

constexpr uint64_t kKeyInit = 0x3333 | uint64_t{9} << 16;
constexpr uint64_t kFlushBits = 0x8888;
constexpr uint64_t kFewerCardsBit = uint64_t{1} << 19;

constexpr uint32_t rankAddend(int rank) { return (kRankBase[rank] * kRankMultiplier) & kRankKeyMask; }
constexpr uint64_t cardKey(int card) {
  return (uint64_t{rankAddend(card >> 2)} << kRankKeyShift) + (uint64_t{1} << 16) + (uint64_t{1} << (4 * (card & 3)));
}

extern const uint16_t kSevenRowOffset[kRowCount];
extern const uint32_t kSevenValue[];
extern const uint16_t kFewerRowOffset[kRowCount];
extern const uint32_t kFewerValue[];
extern const uint32_t kFlushValue[8192];

// visit(counts) for every multiset of at most 7 ranks, at most 4 of each
// (counts[r] cards of rank r): 76,155 of them, always in the same order.
template <class Visit>
void forEachRankMultiset(Visit&& visit) {
  int counts[13] = {};
  auto step = [&](auto&& self, int rank, int left) -> void {
    if (rank == 13) {
      visit(static_cast<const int*>(counts));
      return;
    }
    for (int m = 0; m <= 4 && m <= left; ++m) {
      counts[rank] = m;
      self(self, rank + 1, left - m);
    }
    counts[rank] = 0;
  };
  step(step, 0, 7);
}

// Slot of a hand key's rank key in the table placed by `rowOffset`.
// 64-bit throughout, so that the slot needs no zero extension to index.
inline uint64_t rankSlot(uint64_t key, const uint16_t* rowOffset) {
#ifdef __BMI__
  // One instruction for the column, where shift and mask take three with a copy.
  const uint64_t column = __builtin_ia32_bextr_u64(key, kRankKeyShift | kColumnBits << 8);
#else
  const uint64_t column = (key >> kRankKeyShift) & kColumnMask;
#endif
  return column + rowOffset[key >> (kRankKeyShift + kColumnBits)];
}
inline uint32_t lookupSevenInline(uint64_t key) { return kSevenValue[rankSlot(key, kSevenRowOffset)]; }
inline uint32_t lookupFewerInline(uint64_t key) { return kFewerValue[rankSlot(key, kFewerRowOffset)]; }
inline uint32_t lookupFlushInline(uint32_t mask) { return kFlushValue[mask]; }

}  // namespace vaskel::eval_detail
