// Internal: the evaluator's keys and tables, exposed so that the lookup inlines.
//
// Rank key: every card adds the addend of its rank, modulo 2^25. The base
// addends (kRankBase) are the smallest increasing integers for which every
// multiset of at most 7 ranks, at most 4 of each, has a sum of its own; all
// those sums are below 2^25. Each is multiplied by an odd constant modulo
// 2^25, a bijection, so the sums stay distinct while their bits are spread
// out. The key's top 13 bits pick a row and its low 12 bits a column; a row
// offset places every row in one dense table (88,124 slots for 76,155 keys)
// so that no two keys share a slot. Rows start at even slots, so an offset
// counted in pairs of slots fits 16 bits and the 8,192 of them take 16 KB:
//
//   slot = (key & 4095) + 2 * kRowOffset[key >> 12]      one add, one small lookup
//
// The slots hold hand values. Flushes look up the flush suit's 13-bit rank
// mask in a table of their own. All three tables are constant data, written
// by the vaskel-eval-tables tool into eval_tables.inc: nothing is built when
// a process starts.
#pragma once
#include <cstdint>

namespace vaskel::eval_detail {

constexpr uint32_t kRankBase[13] = {1,      5,      24,     112,    521,     2247,    9244,
                                    30823,  103066, 250154, 667453, 1526359, 3453520};
constexpr uint32_t kRankMultiplier = 0x27D4EB2Fu;
constexpr int kRankKeyBits = 25;
constexpr uint32_t kRankKeyMask = (1u << kRankKeyBits) - 1;
constexpr int kColumnBits = 12;
constexpr uint32_t kColumnMask = (1u << kColumnBits) - 1;
constexpr int kRowCount = 1 << (kRankKeyBits - kColumnBits);

constexpr uint32_t rankAddend(int rank) { return (kRankBase[rank] * kRankMultiplier) & kRankKeyMask; }

extern const uint16_t kRowOffset[kRowCount];
extern const uint32_t kRankValue[];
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

inline uint32_t rankSlot(uint32_t key) {
  key &= kRankKeyMask;
  return (key & kColumnMask) + 2 * uint32_t{kRowOffset[key >> kColumnBits]};
}

inline uint32_t lookupRanksInline(uint32_t key) { return kRankValue[rankSlot(key)]; }
inline uint32_t lookupFlushInline(uint32_t mask) { return kFlushValue[mask]; }

}  // namespace vaskel::eval_detail
