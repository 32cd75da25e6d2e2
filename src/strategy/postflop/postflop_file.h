// Flop files (postflop/{spot}/{flop}.bin): a raw DEFLATE stream; inflated,
// little-endian, seven sections each preceded by its length (u32).
//
// Section 0: magic "PFC1" (u32 826492496), u16 hand counts H0 (OOP) and H1
// (IP), the three flop cards, u32 node count, the players' combo indexes
// (u16, ascending), then per node: u16 key length, the key, u8 player, u8
// street, u8 q, q x (u8 action code, f32 amount), f32 prob, u16 hands present.
// Sections 1-6 are column streams in node order, hand by hand (the hands
// present at a node, ascending):
//   1, 2  low and high byte of a u16 step: the hand's position in its
//         player's list is the previous position at that node (from 0) plus it;
//   3     reach x 255;
//   4     q strategy bytes (hand-major), read as byte / the hand's byte sum
//         (1/q when 0);
//   5, 6  low and high byte of a signed 16-bit step, action-major within the
//         node: each action's EV starts at 0 and adds the steps, wrapping to
//         16 signed bits; EV in BB = value / 100.
#pragma once
#include <cstdint>
#include <vector>

#include "core/result.h"
#include "strategy/postflop/postflop_solution.h"

namespace vaskel {

constexpr uint32_t kFlopFileMagic = 826492496;  // "PFC1"

// The inflated bytes of a solution. Fails when a node holds a hand missing
// from its player's list.
Result<std::vector<uint8_t>> writeFlopFile(const FlopSolution& s);
// Reads inflated bytes; every section must be consumed exactly. Any fault
// gives "solution postflop : format inconnu" / "postflop solution: unknown format".
Result<FlopSolution> readFlopFile(const uint8_t* data, size_t size);
inline Result<FlopSolution> readFlopFile(const std::vector<uint8_t>& bytes) {
  return readFlopFile(bytes.data(), bytes.size());
}
// An asset as it arrives: inflated by the page, or the raw DEFLATE file read
// in direct file mode.
Result<FlopSolution> decodeFlopAsset(const std::vector<uint8_t>& bytes);
Error unknownFlopFormat();

}  // namespace vaskel
