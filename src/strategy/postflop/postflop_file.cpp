/*
 * Turns a solved flop into a compact byte file and back. The writer spreads the data over seven
 * length-prefixed sections: the first holds the magic, the board, both hand lists and the node
 * headers, and the other six hold the per-hand numbers. The reader walks all the sections side by
 * side, so both must visit nodes, hands and actions in the same order. Hands are stored as steps
 * through the player's list and EVs as differences between neighbouring hands. Input that does not
 * fit the layout ends in one shared error, and decodeFlopAsset accepts the bytes deflated or
 * plain.
 */
#include "strategy/postflop/postflop_file.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/bytes.h"
#include "core/deflate.h"

namespace vaskel {

Error unknownFlopFormat() {
  return makeError("solution postflop : format inconnu", "postflop solution: unknown format");
}

namespace {

// Low byte first, as Reader::u16 expects: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Bytes summing to 255 with the largest remainders rounded up.
void strategyBytes(const float* p, int q, uint8_t* out) {
  double total = 0;
  // Negative entries count as zero here and below.
  for (int a = 0; a < q; ++a) total += std::max(0.0f, p[a]);
  std::array<double, 16> exact{};
  int sum = 0;
  for (int a = 0; a < q; ++a) {
    // A hand with no positive entry gets an even split. For 0.5, 0.25, 0.25 the exact values are
    // 127.5, 63.75, 63.75, and the floors sum to 253.
    exact[a] = total > 0 ? 255.0 * std::max(0.0f, p[a]) / total : 255.0 / q;
    out[a] = static_cast<uint8_t>(std::floor(exact[a]));
    sum += out[a];
  }
  // In that example the two missing units go to the .75 remainders, giving 127, 64, 64. On a tie
  // the lower action index wins.
  while (sum < 255) {
    int best = 0;
    for (int a = 1; a < q; ++a)
      if (exact[a] - out[a] > exact[best] - out[best]) best = a;
    ++out[best];
    exact[best] = out[best];  // taken: no longer a remainder
    ++sum;
  }
}

// Hundredths in 16 bits: 1.234 becomes 123, and values outside -327.68 to 327.67 are clamped to
// those ends.
int16_t evUnits(float ev) {
  double v = std::round(static_cast<double>(ev) * 100.0);
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// A bounds-checked cursor over bytes it does not own. Failure is sticky: after one short read the
// later reads return 0 and leave p alone, so a caller can do several reads and test ok once.
struct Reader {
  const uint8_t* p;
  size_t left;
  bool ok = true;
  // Only checks that n bytes remain; the caller advances p and left itself.
  bool take(size_t n) {
    if (!ok || left < n) return ok = false;
    return true;
  }
  uint32_t u8() {
    if (!take(1)) return 0;
    --left;
    return *p++;
  }
  uint32_t u16() {
    if (!take(2)) return 0;
    uint32_t v = p[0] | (p[1] << 8);
    p += 2, left -= 2;
    return v;
  }
  uint32_t u32() {
    if (!take(4)) return 0;
    const uint32_t v = readU32(p);
    p += 4, left -= 4;
    return v;
  }
  float f32() { return floatFromBits(u32()); }
};

}  // namespace

Result<std::vector<uint8_t>> writeFlopFile(const FlopSolution& s) {
  // Maps a combo to its position in the player's list, with -1 for a combo that is not in it.
  std::array<std::array<int16_t, kComboCount>, 2> position;
  for (int p = 0; p < 2; ++p) {
    position[p].fill(-1);
    for (size_t i = 0; i < s.hands[p].size(); ++i) position[p][s.hands[p][i]] = static_cast<int16_t>(i);
  }
  std::vector<uint8_t> sec[7];
  putU32(sec[0], kFlopFileMagic);
  putU16(sec[0], static_cast<uint32_t>(s.hands[0].size()));
  putU16(sec[0], static_cast<uint32_t>(s.hands[1].size()));
  for (Card c : s.board) sec[0].push_back(c);
  putU32(sec[0], static_cast<uint32_t>(s.nodes.size()));
  for (int p = 0; p < 2; ++p)
    for (uint16_t c : s.hands[p]) putU16(sec[0], c);
  for (const PostflopNode& n : s.nodes) {
    const int q = n.actionCount();
    putU16(sec[0], static_cast<uint32_t>(n.key.size()));
    sec[0].insert(sec[0].end(), n.key.begin(), n.key.end());
    sec[0].push_back(n.player);
    sec[0].push_back(n.street);
    sec[0].push_back(static_cast<uint8_t>(q));
    for (int a = 0; a < q; ++a) {
      sec[0].push_back(static_cast<uint8_t>(n.actions[a]));
      putF32(sec[0], n.amounts[a]);
    }
    putF32(sec[0], n.prob);
    putU16(sec[0], static_cast<uint32_t>(n.handCount()));
    int prev = 0;
    for (int h = 0; h < n.handCount(); ++h) {
      const int pos = position[n.player][n.combos[h]];
      if (pos < 0)
        return makeError("main absente de la liste du joueur : " + n.key, "hand missing from the player's list: " + n.key);
      // Positions 3, 7, 8 are written as 3, 4, 1. The combos must follow the list's order, because
      // the reader rejects a zero step after the first hand. Low and high bytes go to separate
      // sections, so steps under 256 leave the high one all zeros.
      const uint32_t step = static_cast<uint32_t>(pos - prev);
      prev = pos;
      sec[1].push_back(static_cast<uint8_t>(step & 0xFF));
      sec[2].push_back(static_cast<uint8_t>(step >> 8));
      // Reach is kept in steps of 1/255: 0.5 is stored as 128 and reads back as about 0.502.
      sec[3].push_back(static_cast<uint8_t>(std::clamp(std::lround(n.reach[h] * 255.0f), 0L, 255L)));
      uint8_t bytes[16];
      strategyBytes(&n.strat[static_cast<size_t>(h) * q], q, bytes);
      sec[4].insert(sec[4].end(), bytes, bytes + q);
    }
    // EVs are written action by action, across all hands, and the running value restarts at 0 for
    // each action.
    for (int a = 0; a < q; ++a) {
      int16_t value = 0;
      for (int h = 0; h < n.handCount(); ++h) {
        const int16_t next = evUnits(n.ev[static_cast<size_t>(h) * q + a]);
        // The difference wraps modulo 65536, so it always fits: going from 30000 to -30000 stores
        // 5536, and adding that with the same wrap gives -30000 again.
        const uint16_t step = static_cast<uint16_t>(static_cast<uint16_t>(next) - static_cast<uint16_t>(value));
        value = next;
        sec[5].push_back(static_cast<uint8_t>(step & 0xFF));
        sec[6].push_back(static_cast<uint8_t>(step >> 8));
      }
    }
  }
  std::vector<uint8_t> out;
  for (const auto& part : sec) {
    putU32(out, static_cast<uint32_t>(part.size()));
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

Result<FlopSolution> readFlopFile(const uint8_t* data, size_t size) {
  // Section boundaries first: seven length-prefixed parts filling the file.
  const uint8_t* start[7];
  size_t length[7];
  {
    Reader r{data, size};
    for (int i = 0; i < 7; ++i) {
      length[i] = r.u32();
      if (!r.take(length[i])) return unknownFlopFormat();
      // The sections are pointers into the caller's buffer, not copies, so data must stay valid
      // until the function returns.
      start[i] = r.p;
      r.p += length[i], r.left -= length[i];
    }
    if (r.left != 0) return unknownFlopFormat();
  }
  Reader h{start[0], length[0]};
  if (h.u32() != kFlopFileMagic) return unknownFlopFormat();
  FlopSolution s;
  // Elements of a braced list are evaluated left to right, so player 0's count is read first.
  const uint32_t counts[2] = {h.u16(), h.u16()};
  CardMask board = 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t c = h.u8();
    if (c >= kDeckSize || (board & cardBit(static_cast<Card>(c)))) return unknownFlopFormat();
    board |= cardBit(static_cast<Card>(c));
    s.board[i] = static_cast<Card>(c);
  }
  const uint32_t nodeCount = h.u32();
  for (int p = 0; p < 2; ++p) {
    if (counts[p] > kComboCount) return unknownFlopFormat();
    for (uint32_t i = 0; i < counts[p]; ++i) {
      uint32_t c = h.u16();
      // Strictly ascending order also rules out duplicate combos.
      if (c >= kComboCount || (!s.hands[p].empty() && c <= s.hands[p].back())) return unknownFlopFormat();
      s.hands[p].push_back(static_cast<uint16_t>(c));
    }
  }
  // Checked before nodeCount is used, since a short read above would have returned 0.
  if (!h.ok) return unknownFlopFormat();
  // Every node header takes at least 14 bytes: no count beyond what the section holds.
  if (nodeCount > h.left / 14) return unknownFlopFormat();
  // steps[i] reads section i + 1: hand steps in 0 and 1, reach in 2, strategy in 3, EVs in 4 and
  // 5.
  Reader steps[6] = {{start[1], length[1]}, {start[2], length[2]}, {start[3], length[3]},
                     {start[4], length[4]}, {start[5], length[5]}, {start[6], length[6]}};
  s.nodes.reserve(nodeCount);
  for (uint32_t k = 0; k < nodeCount; ++k) {
    PostflopNode n;
    const uint32_t keyLength = h.u16();
    if (!h.take(keyLength)) return unknownFlopFormat();
    n.key.assign(reinterpret_cast<const char*>(h.p), keyLength);
    h.p += keyLength, h.left -= keyLength;
    n.player = static_cast<uint8_t>(h.u8());
    n.street = static_cast<uint8_t>(h.u8());
    const uint32_t q = h.u8();
    // The upper limit of 16 actions matches the writer's fixed strategy buffers.
    if (n.player > 1 || n.street > 2 || q == 0 || q > 16) return unknownFlopFormat();
    for (uint32_t a = 0; a < q; ++a) {
      const uint32_t code = h.u8();
      const float amount = h.f32();
      if (code > 4 || !std::isfinite(amount)) return unknownFlopFormat();
      n.actions.push_back(static_cast<PostflopAction>(code));
      n.amounts.push_back(amount);
    }
    n.prob = h.f32();
    const uint32_t present = h.u16();
    const auto& list = s.hands[n.player];
    if (!h.ok || !std::isfinite(n.prob) || present > list.size()) return unknownFlopFormat();
    n.combos.reserve(present);
    n.reach.reserve(present);
    n.strat.reserve(present * q);
    uint32_t pos = 0;
    for (uint32_t i = 0; i < present; ++i) {
      const uint32_t step = steps[0].u8() | (steps[1].u8() << 8);
      pos += step;
      // Only the first hand may have step 0, meaning the first list entry. Positions then keep
      // rising, so no hand appears twice in a node.
      if ((i > 0 && step == 0) || pos >= list.size()) return unknownFlopFormat();
      n.combos.push_back(list[pos]);
      n.reach.push_back(static_cast<float>(steps[2].u8()) / 255.0f);
      if (!steps[3].take(q)) return unknownFlopFormat();
      // Dividing by the actual sum makes each row add up to 1, and an all-zero row becomes an even
      // split.
      uint32_t sum = 0;
      for (uint32_t a = 0; a < q; ++a) sum += steps[3].p[a];
      for (uint32_t a = 0; a < q; ++a)
        n.strat.push_back(sum ? static_cast<float>(steps[3].p[a]) / static_cast<float>(sum) : 1.0f / q);
      steps[3].p += q, steps[3].left -= q;
    }
    n.ev.assign(static_cast<size_t>(present) * q, 0.0f);
    for (uint32_t a = 0; a < q; ++a) {
      int16_t value = 0;
      for (uint32_t i = 0; i < present; ++i) {
        const uint16_t step = static_cast<uint16_t>(steps[4].u8() | (steps[5].u8() << 8));
        value = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(value) + step));
        n.ev[static_cast<size_t>(i) * q + a] = static_cast<float>(value) / 100.0f;
      }
    }
    // The EV loop does not test its reads, so a section that ran out is caught here, before the
    // node is kept.
    for (const Reader& r : steps)
      if (!r.ok) return unknownFlopFormat();
    s.nodes.push_back(std::move(n));
  }
  // Leftover bytes are refused too: each section must be used up exactly.
  if (!h.ok || h.left != 0) return unknownFlopFormat();
  for (const Reader& r : steps)
    if (r.left != 0) return unknownFlopFormat();
  s.index();
  if (s.byKey.size() != s.nodes.size()) return unknownFlopFormat();  // a key stored twice
  return s;
}

Result<FlopSolution> decodeFlopAsset(const std::vector<uint8_t>& bytes) {
  // Inflated bytes start with section 0's length and then the magic.
  if (bytes.size() >= 8) {
    // Plain bytes are recognised by the magic at offset 4; anything else is treated as deflated.
    if (readU32(bytes.data() + 4) == kFlopFileMagic) return readFlopFile(bytes);
  }
  if (!deflateAvailable()) return unknownFlopFormat();
  auto inflated = inflateRaw(bytes);
  if (!inflated) return unknownFlopFormat();
  return readFlopFile(*inflated);
}

}  // namespace vaskel
