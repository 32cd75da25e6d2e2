// Compact strategy sums of the postflop solver: 16-bit codes of a small
// floating-point format, each relative to one power of two P per row (a node
// on a board).
//
// A code holds x / P for x in [2^-32 P, P / 2] as 5 exponent bits and 11
// mantissa bits, so it is rounded to within 2^-12 of itself whatever its share
// of the row's largest sum; code 0 is 0 and takes everything below 2^-32 P.
// A sum is a hand's reach times its strategy, added up over iterations: a
// hand that rarely reaches the node has sums that are a tiny share of the
// row's largest and keeps the relative precision of the largest, which
// fixed-point levels of the row would not give it. The codes are the upper
// bits of the float's own bit pattern (minus an exponent bias), so coding and
// decoding are a few integer operations that vectorise.
//
// Rounding: each update S' = keep * S + r rounds S' to one of the two codes
// around it, at random with the odds of its distance to each (dithers from a
// constant table, read from a start hashed from the iteration, the row and
// the action, so runs repeat exactly). Rounded to nearest, the same small update makes the same
// error every iteration and DCFR's averaging window (about a fifth of the
// iterations) adds hundreds of them up: a long run then stalls well above the
// exploitability float sums reach. Random errors of 2^-12 at most cancel
// instead, and a hand's average strategy stays far within the 1/255 steps of
// the stored strategy bytes.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vaskel {

// Float exponent field 95 is 2^-32: the smallest code's binade.
constexpr uint32_t kSumCodeBias = 95u << 11;

// x / P in [0, 1/2] to its code, rounded up with the probability of its
// distance past the code below (dither: 12 uniform bits). Rounding to
// nearest makes the same error every time an update repeats itself, and DCFR
// adds up hundreds of updates in a sum (a sum that gains less than half a
// step per update would not move at all); random errors cancel instead.
inline uint16_t encodeSumDithered(float relative, uint32_t dither) {
  uint32_t bits;
  std::memcpy(&bits, &relative, sizeof bits);
  const int32_t code = static_cast<int32_t>((bits + dither) >> 12) - static_cast<int32_t>(kSumCodeBias);
  return static_cast<uint16_t>(std::min(std::max(code, 0), 65535));
}

// Dithers: 12 uniform bits each, enough for a row of every combo from any
// start in [0, 4096). A row's updates read them from a start hashed from the
// iteration, the row and the action: contiguous, so the coding loop stays a
// plain vector loop, and the same inputs give the same dithers, so a run
// repeats bit for bit on any number of threads.
constexpr int kDitherStarts = 4096;
constexpr int kDitherCount = kDitherStarts + 1344;
static_assert(kDitherCount - kDitherStarts >= 1326, "a row can hold every combo");
struct DitherTable {
  uint16_t v[kDitherCount];
};
constexpr DitherTable makeDitherTable() {
  DitherTable t{};
  uint64_t x = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < kDitherCount; ++i) {
    // xorshift64*: the top 12 bits of each draw.
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    t.v[i] = static_cast<uint16_t>((x * 0x2545F4914F6CDD1Du) >> 52);
  }
  return t;
}
inline constexpr DitherTable kDither = makeDitherTable();

// The first of a row's dithers for a salt.
inline const uint16_t* dithersFor(uint32_t salt) {
  // murmur3's finaliser: every bit of the salt moves every bit of the start.
  uint32_t x = salt;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return kDither.v + (x >> 20);
}

// A code back to x / P.
inline float decodeSum(uint16_t code) {
  const uint32_t bits = (static_cast<uint32_t>(code) + kSumCodeBias) << 12;
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return code ? v : 0.0f;
}

// The row's power of two for sums up to `bound`: the smallest P with
// bound <= P / 2, 0 for an empty row.
inline float sumScaleFor(float bound) {
  if (!(bound > 0)) return 0.0f;
  int e = 0;
  std::frexp(bound, &e);  // bound = m * 2^e, m in [1/2, 1)
  return std::ldexp(1.0f, e + 1);
}

}  // namespace vaskel
