/*
 * Round-trips flop solutions through writeFlopFile and readFlopFile and checks the bytes in
 * between. One test walks the section lengths of a solved flop and compares the nodes read back
 * within the error the byte encodings allow. Another builds a single node by hand to pin the
 * wrapping EV steps. The last feeds altered or meaningless bytes to decodeFlopAsset and expects
 * the same two-language error each time.
 */
#include "strategy/postflop/postflop_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/deflate.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel {
namespace {

// Little-endian read. The top byte is cast before its shift because a byte of 128 or more,
// promoted to int, would not fit once shifted by 24.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(PostflopFile, WrittenFileReadsBackSectionBySection) {
  const FlopSolution& s = testing::smallSolvedFlop();
  ASSERT_GT(s.nodes.size(), 8u);
  auto bytes = writeFlopFile(s);
  ASSERT_TRUE(bytes.ok());
  // Seven sections; streams 1-3 hold one byte per hand entry, 4-6 one per
  // hand and action, and nothing is left over.
  size_t entries = 0, cells = 0;
  for (const PostflopNode& n : s.nodes) entries += n.handCount(), cells += n.handCount() * n.actionCount();
  size_t at = 0;
  std::vector<uint32_t> lengths;
  for (int i = 0; i < 7; ++i) {
    lengths.push_back(u32At(*bytes, at));
    // A section takes 4 length bytes plus its payload, so after seven rounds `at` equals the file
    // size only when nothing trails.
    at += 4 + lengths.back();
  }
  EXPECT_EQ(at, bytes->size());
  EXPECT_EQ(u32At(*bytes, 4), kFlopFileMagic);
  EXPECT_EQ(std::memcmp(bytes->data() + 4, "PFC1", 4), 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(lengths[i], entries);
  for (int i = 4; i <= 6; ++i) EXPECT_EQ(lengths[i], cells);

  auto back = readFlopFile(*bytes);
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_EQ(back->board, s.board);
  EXPECT_EQ(back->hands, s.hands);
  ASSERT_EQ(back->nodes.size(), s.nodes.size());
  EXPECT_EQ(back->turns.size(), static_cast<size_t>(kTurnsKept));
  EXPECT_EQ(back->turns, s.turns);
  EXPECT_EQ(back->rivers, s.rivers);
  for (size_t i = 0; i < s.nodes.size(); ++i) {
    const PostflopNode &a = s.nodes[i], &b = back->nodes[i];
    ASSERT_EQ(a.key, b.key);
    EXPECT_EQ(a.player, b.player);
    EXPECT_EQ(a.street, b.street);
    EXPECT_EQ(a.actions, b.actions);
    EXPECT_EQ(a.amounts, b.amounts);
    EXPECT_EQ(a.prob, b.prob);
    ASSERT_EQ(a.combos, b.combos);
    for (int h = 0; h < a.handCount(); ++h) {
      // Reach is kept in steps of 1/255, so half a step (about 0.00196) is allowed, plus a little
      // float error.
      EXPECT_NEAR(a.reach[h], b.reach[h], 0.5 / 255 + 1e-6);
      for (int k = 0; k < a.actionCount(); ++k) {
        // Strategy bytes are divided by the hand's byte sum, which need not be 255, so the
        // tolerance is a whole step, not half.
        EXPECT_NEAR(a.strat[h * a.actionCount() + k], b.strat[h * a.actionCount() + k], 1.0 / 255 + 1e-6);
        EXPECT_NEAR(a.ev[h * a.actionCount() + k], b.ev[h * a.actionCount() + k], 0.005 + 1e-5);
      }
    }
  }
  // The raw DEFLATE file, as direct file mode reads it, decodes the same.
  auto packed = deflateRaw(bytes->data(), bytes->size(), 9);
  ASSERT_TRUE(packed.ok());
  auto fromFile = decodeFlopAsset(*packed);
  ASSERT_TRUE(fromFile.ok());
  EXPECT_EQ(fromFile->nodes.size(), s.nodes.size());
}

// Two hands whose EVs are 600 BB apart: the step (60000 hundredths) does
// not fit 16 signed bits and wraps (to -5536); the reader wraps it back.
TEST(PostflopFile, EvStepsWrapAtSixteenBits) {
  FlopSolution s;
  s.board = {48, 36, 16};
  s.hands[0] = {0, 1, 2};
  PostflopNode n;
  n.key = "";
  n.actions = {PostflopAction::Check, PostflopAction::AllIn};
  n.amounts = {0, 18};
  n.prob = 1;
  n.combos = {0, 2};
  n.reach = {1, 0.5f};
  n.strat = {1, 0, 0.25f, 0.75f};
  // Hand-major like strat: Check is worth -300 then 300 for the two hands, AllIn 10 then -12.34.
  n.ev = {-300, 10, 300, -12.34f};
  s.nodes.push_back(n);
  auto bytes = writeFlopFile(s);
  ASSERT_TRUE(bytes.ok());
  // Section 5 (low bytes) and 6 (high bytes) of action 0: -30000, then +60000 wrapped.
  size_t at = 0;
  std::vector<size_t> start;
  for (int i = 0; i < 7; ++i) {
    start.push_back(at + 4);
    at += 4 + u32At(*bytes, at);
  }
  // The step streams are action-major: k = 0 and 1 are Check for the two hands, 2 and 3 are AllIn.
  // The cast brings back the sign of the joined bytes.
  auto step = [&](int k) {
    return static_cast<int16_t>((*bytes)[start[5] + k] | ((*bytes)[start[6] + k] << 8));
  };
  EXPECT_EQ(step(0), -30000);
  // 60000 - 65536 = -5536. Reading back, -30000 - 5536 = -35536, which wraps to 30000, or 300 BB.
  EXPECT_EQ(step(1), static_cast<int16_t>(-5536));
  EXPECT_EQ(step(2), 1000);
  // Each action restarts from 0, so AllIn begins with 1000 and then steps by -2234 to reach -1234.
  EXPECT_EQ(step(3), static_cast<int16_t>(-1234 - 1000));
  auto back = readFlopFile(*bytes);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->nodes[0].ev, (std::vector<float>{-300, 10, 300, -12.34f}));
  EXPECT_EQ(back->nodes[0].combos, (std::vector<uint16_t>{0, 2}));
  EXPECT_NEAR(back->nodes[0].strat[3], 0.75, 1.0 / 255);
}

TEST(PostflopFile, BadFilesFailWithTheFormatMessage) {
  auto bytes = writeFlopFile(testing::smallSolvedFlop());
  ASSERT_TRUE(bytes.ok());
  std::vector<std::vector<uint8_t>> bad;
  std::vector<uint8_t> magic = *bytes;
  // Offset 4 is the first magic byte, just after the length of section 0.
  magic[4] = 'X';
  bad.push_back(magic);
  bad.emplace_back(bytes->begin(), bytes->begin() + bytes->size() / 2);
  bad.emplace_back(bytes->begin(), bytes->end() - 1);
  std::vector<uint8_t> longer = *bytes;
  longer.push_back(0);
  bad.push_back(longer);
  bad.push_back({});
  // Read as a section length, the bytes 1 2 3 4 would give 67305985, far more than the five bytes
  // left.
  bad.push_back({1, 2, 3, 4, 5, 6, 7, 8, 9});
  for (const auto& b : bad) {
    auto r = decodeFlopAsset(b);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text.fr, "solution postflop : format inconnu");
    EXPECT_EQ(r.error().text.en, "postflop solution: unknown format");
  }
}

}  // namespace
}  // namespace vaskel
