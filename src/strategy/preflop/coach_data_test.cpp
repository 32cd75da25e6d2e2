/*
 * Checks the coach-data reader and writer against the shipped file, against a small configuration
 * solved on the spot, and against damaged images. The byte layout is walked by hand here,
 * independently of the decoder, so a change to the format must be made in both places. Tests hand
 * images over through setCoachData, then query them through coachSolution and coachNodeFigures.
 * The installed bytes and the cache are shared by the whole process, so the order of installing,
 * reading and resetting matters.
 */
#include "strategy/preflop/coach_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/assets.h"
#include "strategy/preflop/preflop_solver.h"
#include "core/deflate.h"

namespace vaskel {
namespace {

// Copies with memcpy because `at` need not be aligned for a uint32_t. The caller keeps at + 4
// within the buffer.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& image) { return *deflateRaw(image.data(), image.size(), 9); }

class CoachData : public ::testing::Test {
 protected:
  // Bytes installed by one test would otherwise still be served to the next, and the shipped-file
  // test needs the asset store to be read again.
  void TearDown() override { resetCoachData(); }
};

// The layout depends only on the trees.
TEST_F(CoachData, LayoutOfTheShippedFile) {
  std::vector<size_t> sizes;
  for (int i = 0; i < kCoachConfigs; ++i) {
    CoachConfig c = coachConfigAt(i);
    EXPECT_EQ(coachConfigIndex(c.players, c.depth, c.ante), i);
    sizes.push_back(coachBlockSize(*buildSolverTree(c.players, c.depth, c.ante)));
  }
  // The 8 nodes have 21 actions between them: 338 x (21 + 8) + 4 x 2 players = 9810.
  EXPECT_EQ(sizes[0], 9810u);
  EXPECT_EQ(sizes[coachConfigIndex(6, 10, 0)], 59174u);
  EXPECT_EQ(sizes[coachConfigIndex(9, 100, 0)], 325530u);

  AssetBytes file = findAsset("preflop.bin");
  ASSERT_NE(file, nullptr) << "data/preflop.bin is committed with the sources";
  auto image = inflateRaw(file->data(), file->size(), size_t{64} << 20);
  ASSERT_TRUE(image.ok());
  const std::vector<uint8_t>& b = *image;
  // 712 header bytes plus the 18,026,032 of the data area, which is also the final offset checked
  // below.
  ASSERT_EQ(b.size(), 18026744u);
  EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 4)), (std::vector<uint8_t>{0xb0, 0, 0, 0}));
  EXPECT_EQ(u32(b, 4), 0u);
  EXPECT_EQ(u32(b, 8), 9810u);
  EXPECT_EQ(u32(b, 12), 19620u);
  EXPECT_EQ(u32(b, 16), 29430u);
  EXPECT_EQ(u32(b, 4 + 4 * 176), 18026032u);
  // Offset i sits at byte 4 + 4i, so the difference is block i's length. It has to stop here on a
  // mismatch, since the walk below trusts these offsets.
  for (int i = 0; i < kCoachConfigs; ++i) ASSERT_EQ(u32(b, 8 + 4 * i) - u32(b, 4 + 4 * i), sizes[i]) << i;

  // Every stored class: strategy bytes summing to 20, exactly one best action,
  // and an exploitability within the target.
  for (int i = 0; i < kCoachConfigs; ++i) {
    CoachConfig c = coachConfigAt(i);
    SolverTree tree = *buildSolverTree(c.players, c.depth, c.ante);
    // Offsets count from the data area, hence the header size added in front.
    size_t at = kCoachHeaderBytes + u32(b, 4 + 4 * i);
    for (const DecisionNode& d : tree.nodes) {
      const size_t q = d.actions.size();
      const uint8_t* strat = b.data() + at;
      // Skips the q x 169 strategy bytes and the 169 two-byte best EVs (338 bytes).
      const uint8_t* shortfall = strat + q * 169 + 338;
      for (int cls = 0; cls < kClassCount; ++cls) {
        int sum = 0, best = 0;
        for (size_t a = 0; a < q; ++a) {
          sum += strat[a * 169 + cls];
          best += shortfall[a * 169 + cls] == 0;
        }
        ASSERT_EQ(sum, 20) << coachConfigName(c) << " " << d.key << " " << cls;
        ASSERT_EQ(best, 1) << coachConfigName(c) << " " << d.key << " " << cls;
      }
      // Strategy and shortfalls take 169q each and the best EVs 338. A node with 2 actions thus
      // advances by 1014 bytes.
      at += 338 * (q + 1);
    }
    // Past the last node, `at` points to the per-player floats that close the block.
    for (int p = 0; p < c.players; ++p) {
      float e;
      std::memcpy(&e, b.data() + at + 4 * p, 4);
      EXPECT_GE(e, 0.0f);
      EXPECT_LE(e, 0.5f) << coachConfigName(c) << " seat " << p;
    }
  }
}

TEST_F(CoachData, ReadsTheShippedFileInDirectMode) {
  ASSERT_TRUE(hasCoachData());
  auto hu = coachSolution(2, 10, 0);
  ASSERT_NE(hu, nullptr);
  EXPECT_EQ(hu->tree.nodes.size(), 8u);
  EXPECT_EQ(coachSolution(2, 10, 0), hu);  // cached
  auto nine = coachSolution(9, 100, 1);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->tree.nodes.size(), 266u);
  EXPECT_EQ(nine->exploit.size(), 9u);

  // The BB facing the SB's 10 BB shove calls aces and folds 32o, and its fold
  // costs the big blind.
  const DecisionNode* bb = hu->node("F0j|1");
  ASSERT_NE(bb, nullptr);
  CoachFigures aa = coachNodeFigures(*hu, *bb, classByName("AA"));
  EXPECT_EQ(aa.freq, (std::vector<double>{0, 1}));
  // A fold's EV is rebuilt as the best EV minus the shortfall, so rounding can move it by half a
  // step. Even a call worth the full 10 BB leaves a gap of 11, under the 12.75 where the byte
  // saturates.
  EXPECT_NEAR(aa.ev[0], -1, 0.025 + 1e-6);  // a shortfall step of 0.05
  EXPECT_GT(aa.ev[1], 5);
  CoachFigures bad = coachNodeFigures(*hu, *bb, classByName("32o"));
  EXPECT_EQ(bad.freq, (std::vector<double>{1, 0}));
  for (int c = 0; c < kClassCount; ++c) EXPECT_NEAR(aa.range[0][c] + aa.range[1][c], 1, 1e-12);
}

TEST_F(CoachData, RoundTripThroughTheWriter) {
  PreflopSolver solver = std::move(*PreflopSolver::create({2, 10, 0}));
  solver.run(300);
  std::vector<double> ex = solver.exploitability();
  // exploitability() is in BB per hand, the block in thousandths of that.
  std::vector<double> mbb = {ex[0] * 1000, ex[1] * 1000};
  std::vector<uint8_t> block = encodeCoachBlock(solver, mbb);
  ASSERT_EQ(block.size(), 9810u);
  // A file with this one configuration.
  setCoachData(deflated(coachImage({block})));
  ASSERT_TRUE(hasCoachData());
  auto sol = coachSolution(2, 10, 0);
  ASSERT_NE(sol, nullptr);
  EXPECT_EQ(coachSolution(2, 10, 1), nullptr);  // past the file's count
  EXPECT_FLOAT_EQ(sol->exploit[0], static_cast<float>(mbb[0]));
  for (const DecisionNode& d : sol->tree.nodes) {
    std::vector<double> avg(d.actions.size() * kClassCount);
    solver.avgStrategy(d.id, avg.data());
    for (int c = 0; c < kClassCount; ++c) {
      CoachFigures f = coachNodeFigures(*sol, d, c);
      double best = -1e9;
      for (size_t a = 0; a < d.actions.size(); ++a) {
        const double exact = solver.evs(d.id)[a * kClassCount + c];
        best = std::max(best, exact);
        // Largest-remainder rounding moves a share by less than one twentieth: 1/3 becomes 0.35 or
        // 0.30.
        EXPECT_NEAR(f.freq[a], avg[a * kClassCount + c], 0.05 + 1e-9);
        // Within a hundredth of the best, a rounding step of the shortfall,
        // and at least one step for every action but the best.
        EXPECT_NEAR(f.ev[a], exact, 0.005 + 0.025 + 0.05 + 1e-6);
      }
      // The best action has shortfall 0, so only the rounding of the best EV to 0.01 BB remains.
      EXPECT_NEAR(*std::max_element(f.ev.begin(), f.ev.end()), best, 0.005 + 1e-6);
    }
  }

  // The already inflated image is read the same way.
  setCoachData(coachImage({block}));
  ASSERT_NE(coachSolution(2, 10, 0), nullptr);
}

TEST_F(CoachData, RefusesBlocksThatDoNotFitAndBadFiles) {
  std::vector<uint8_t> good(9810, 0);
  // 2 players, 10 BB, ante 1 has the same tree: one byte short of it.
  setCoachData(deflated(coachImage({good, std::vector<uint8_t>(9809, 0)})));
  // Fit is checked per block, on request: the short second block does not stop the first from
  // loading.
  EXPECT_NE(coachSolution(2, 10, 0), nullptr);
  ::testing::internal::CaptureStderr();
  auto bad = coachSolutionChecked(2, 10, 1);
  std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().text.en, "preflop.bin: block 2_10_1 does not match the tree");
  EXPECT_EQ(bad.error().text.fr, "preflop.bin : le bloc 2_10_1 ne correspond pas à l’arbre");
  EXPECT_NE(log.find("ne correspond pas"), std::string::npos);

  // A class whose bytes are all 0 has frequency 0 for every action.
  CoachFigures f = coachNodeFigures(*coachSolution(2, 10, 0), coachSolution(2, 10, 0)->tree.nodes[0], 0);
  // The zero sum must not be divided by, or these would be NaN.
  EXPECT_EQ(f.freq, (std::vector<double>(4, 0.0)));

  auto offGrid = coachSolutionChecked(2, 11, 0);
  ASSERT_FALSE(offGrid.ok());
  EXPECT_EQ(offGrid.error().text.en, "configuration outside the coach grids: 2 players, 11 BB, ante 0");

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> image = coachImage({good});
  std::vector<uint8_t> truncated = deflated(image);
  truncated.resize(truncated.size() / 2);
  std::vector<uint8_t> wrongEnd = image;
  // With one configuration, byte 8 is the low byte of the closing offset: 9810 becomes 9811.
  wrongEnd[8] ^= 1;  // the last offset no longer meets the data area's end
  for (const Case& c : {Case{"empty", {}}, Case{"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{"truncated", truncated},
                        Case{"bad header", deflated(wrongEnd)}}) {
    setCoachData(c.bytes);
    ::testing::internal::CaptureStderr();
    // Parsing is deferred to this call, so its message falls inside the capture. EXPECT rather
    // than ASSERT, because returning early would leave stderr captured.
    EXPECT_FALSE(hasCoachData()) << c.what;
    EXPECT_EQ(coachSolution(2, 10, 0), nullptr) << c.what;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("preflop.bin"), std::string::npos) << c.what;
  }
}

// A fresh process, so that no earlier read of the file is in the asset store.
TEST(CoachDataMissing, LeavesTheDataEmptyAndLogs) {
  // This style runs the test binary again for the child instead of continuing from a fork of the
  // current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setDataDirectory("/nonexistent");
        const bool has = hasCoachData();
        const bool none = coachSolution(2, 10, 0) == nullptr;
        std::exit(!has && none ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "preflop.bin introuvable : le coach ne jugera que le push/fold");
}

TEST(CoachGrids, NearestValuesAndQuantising) {
  struct Case {
    double in, depth;
  };
  // 11, 13.5, 35 and 90 are exact ties and go down; 2 and 500 lie beyond the grid and take its
  // ends.
  for (Case c : {Case{11, 10}, Case{13.5, 12}, Case{35, 30}, Case{2, 10}, Case{500, 100}, Case{90, 80}, Case{91, 100}})
    EXPECT_EQ(nearestCoachDepth(c.in), c.depth) << c.in;
  EXPECT_EQ(nearestCoachAnte(0.5), 0);
  EXPECT_EQ(nearestCoachAnte(0.6), 1);
  EXPECT_EQ(nearestCoachAnte(2), 1);
  EXPECT_EQ(coachConfigIndex(2, 10, 1), 1);
  EXPECT_EQ(coachConfigIndex(2, 12, 0), 2);
  // (7 x 11 + 10) x 2 + 1 = 175, the last index.
  EXPECT_EQ(coachConfigIndex(9, 100, 1), 175);
  EXPECT_EQ(coachConfigIndex(10, 100, 1), -1);

  // Each share is 6.67 steps, rounded down to 6. The two missing steps meet equal remainders and
  // go to the earlier actions.
  EXPECT_EQ(quantiseTwentieths({1.0 / 3, 1.0 / 3, 1.0 / 3}), (std::vector<uint8_t>{7, 7, 6}));
  EXPECT_EQ(quantiseTwentieths({0.02, 0.98}), (std::vector<uint8_t>{0, 20}));
  EXPECT_EQ(quantiseTwentieths({0.5, 0.5}), (std::vector<uint8_t>{10, 10}));
  // 5.2, 5.2, 5.2 and 4.4 steps round down to 19 in all; the last has the largest remainder and
  // gets the missing one.
  EXPECT_EQ(quantiseTwentieths({0.26, 0.26, 0.26, 0.22}), (std::vector<uint8_t>{5, 5, 5, 5}));
}

}  // namespace
}  // namespace vaskel
