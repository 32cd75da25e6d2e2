// Internal: the evaluator's lookup tables, exposed so the lookup inlines.
#pragma once
#include <cstdint>

namespace vaskel::eval_detail {

constexpr int kRankTableBits = 17;
constexpr uint32_t kRankTableSize = 1u << kRankTableBits;
constexpr int kBucketBits = 14;
constexpr uint32_t kBucketCount = 1u << kBucketBits;

extern uint32_t gRankTable[kRankTableSize];
extern uint32_t gDisplace[kBucketCount];
extern uint32_t gFlushTable[8192];

constexpr uint32_t bucketOf(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kBucketBits); }
constexpr uint32_t slotBase(uint32_t key) { return (key * 0x85EBCA77u) >> (32 - kRankTableBits); }

inline uint32_t lookupRanksInline(uint32_t key) {
  return gRankTable[(slotBase(key) ^ gDisplace[bucketOf(key)]) & (kRankTableSize - 1)];
}

}  // namespace vaskel::eval_detail
