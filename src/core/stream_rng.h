// A small 64-bit generator for Monte Carlo work whose streams are named by a
// tuple of integers (a table cell, an iteration and a terminal): each stream
// is seeded from its name, so results do not depend on how the work is split
// between threads. splitmix64 seeds xoshiro256** (Blackman and Vigna 2018).
#pragma once
#include <cstdint>

#include "core/cards.h"
#include "core/eval.h"

namespace vaskel {

constexpr uint64_t mixSeed(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Seed of the stream named (a, b, ...).
constexpr uint64_t streamSeed(uint64_t a) { return mixSeed(a); }
template <class... Rest>
constexpr uint64_t streamSeed(uint64_t a, uint64_t b, Rest... rest) {
  return streamSeed(mixSeed(a) ^ (b + 0x632be59bd9b4e019ull), static_cast<uint64_t>(rest)...);
}

struct StreamRng {
  uint64_t s[4];
  explicit StreamRng(uint64_t seed) {
    for (auto& w : s) w = seed = mixSeed(seed);
  }
  uint64_t next() {
    const uint64_t r = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return r;
  }
  // 0..n-1 from the high 32 bits (multiply-shift; bias below 2^-32 n).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
};

// Five board cards drawn uniformly from those not in `used` (which gains
// them), as an evaluation key.
inline HandKey drawBoardKey(StreamRng& rng, CardMask& used) {
  HandKey board;
  for (int k = 0; k < 5;) {
    const Card card = static_cast<Card>(rng.below(52));
    if (used & cardBit(card)) continue;
    used |= cardBit(card);
    board = board.plus(card);
    ++k;
  }
  return board;
}

}  // namespace vaskel
