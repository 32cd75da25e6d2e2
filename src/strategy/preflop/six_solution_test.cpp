/*
 * Covers the solution file, the library that loads it and the descriptions of tree nodes. Most
 * tests start from sample(), which fills a whole tree with predictable strategies and EVs, so
 * expected values follow from class and action numbers. File tests write an image, damage or
 * compress it, and parse it again. Library tests switch off direct reading, count the paths asked
 * for and deliver the bytes through installAsset. That switch, the requester and the library's
 * content are global, so the fixture puts them back after each test.
 */
#include "strategy/preflop/six_solution.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/assets.h"
#include "core/deflate.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel {
namespace {

// Builds a float from its bit pattern, so the header test can compare exact bytes: "3ef6dead" is
// stored low byte first as ad de f6 3e.
float f32(const char* hex) {
  uint32_t bits = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// A solution of the configuration with every node stored: each class's
// strategy leans on action (class mod q), EVs of a few BB.
PreflopSolution sample(const std::string& name) {
  PreflopSolution s;
  s.cfg = *parseConfigName(name);
  s.n = s.cfg.n;
  s.S = s.cfg.S;
  s.A = s.cfg.A;
  s.id = name;
  s.tree = *solutionTree(s.cfg);
  const size_t nodes = s.tree.nodes.size();
  s.strat.resize(nodes);
  s.ev.resize(nodes);
  s.gap.assign(nodes, NodeGap{});
  s.reach.assign(nodes, 0.5f);
  s.exploit.assign(s.n, 0.5f);
  // The seats' values add up to the dead ante, as in every real file.
  s.values.assign(s.n, 0.0f);
  // parseSolutionImage refuses a file whose values sum to half a blind or more away from the ante.
  s.values[0] = static_cast<float>(s.cfg.A);
  for (const DecisionNode& d : s.tree.nodes) {
    const int q = static_cast<int>(d.actions.size());
    // The shares add up to 1: with four actions each starts at 0.0625, and the favoured one rises
    // to 0.8125 below.
    s.strat[d.id].assign(q * kClassCount, 0.25f / q);
    s.ev[d.id].resize(q * kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
      s.strat[d.id][(c % q) * kClassCount + c] += 0.75f;
      // EVs differ by class and by action, so a mixed-up index would show: class 100 with action 2
      // gives 1 - 2 = -1.
      for (int a = 0; a < q; ++a) s.ev[d.id][a * kClassCount + c] = 0.01f * c - a;
    }
  }
  return s;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& image) { return *deflateRaw(image.data(), image.size(), 9); }

TEST(SixFile, HeadsUpTenBigBlindsLayout) {
  PreflopSolution s = sample("2_10_1");
  ASSERT_EQ(s.tree.nodes.size(), 8u);
  s.iters = 500;
  s.exploit = {f32("3ef6dead"), f32("3ec03a34")};
  s.values = {f32("3eeff022"), f32("3f06ba36")};
  s.reach[0] = 1.0f;
  s.gap[0] = {f32("39c1dd82"), f32("3b8eda43")};
  const std::vector<uint8_t> image = solutionImage(s);
  // 24 header bytes, 8 records of 17 fixed bytes, and 507 bytes for each of the 21 actions in the
  // tree: 24 + 136 + 10647.
  EXPECT_EQ(image.size(), 10807u);
  // Header and first record up to the strategy: 8 records, 500 iterations (0x01f4), two exploit
  // and two value floats, then node 0 with 4 actions, reach 1.0 and its two gaps.
  const uint8_t head[] = {0x08, 0, 0, 0, 0xf4, 0x01, 0, 0, 0xad, 0xde, 0xf6, 0x3e, 0x34, 0x3a, 0xc0, 0x3e,
                          0x22, 0xf0, 0xef, 0x3e, 0x36, 0xba, 0x06, 0x3f, 0, 0, 0, 0, 0x04,
                          0, 0, 0x80, 0x3f, 0x82, 0xdd, 0xc1, 0x39, 0x43, 0xda, 0x8e, 0x3b};
  ASSERT_GE(image.size(), sizeof head);
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + sizeof head), std::vector<uint8_t>(head, head + sizeof head));

  auto back = parseSolution(s.cfg, deflated(image));
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_EQ(back->storedCount(), 8);
  EXPECT_EQ(back->iters, 500u);
  EXPECT_NEAR(back->exploit[0], 0.4822, 1e-4);
  EXPECT_NEAR(back->exploit[1], 0.3754, 1e-4);
  EXPECT_NEAR(back->values[0], 0.4686, 1e-4);
  EXPECT_NEAR(back->values[1], 0.5263, 1e-4);
  EXPECT_NEAR(back->gap[0].mean, 0.00037, 1e-6);
  const DecisionNode& root = back->tree.nodes[0];
  ASSERT_EQ(root.actions.size(), 4u);
  EXPECT_EQ(root.actions[1], Action::Limp);
  // The last root action is the all-in, sized at the full 10 BB stack.
  EXPECT_DOUBLE_EQ(root.sizes[3], 10);
  for (const DecisionNode& d : back->tree.nodes) {
    const int q = static_cast<int>(d.actions.size());
    for (int c = 0; c < kClassCount; ++c) {
      double sum = 0;
      for (int a = 0; a < q; ++a) sum += back->strategy(d.id)[a * kClassCount + c];
      EXPECT_NEAR(sum, 1.0, 1e-6);
      // 200ths of the written mix, EVs to 0.005 BB.
      EXPECT_NEAR(back->strategy(d.id)[(c % q) * kClassCount + c], s.strat[d.id][(c % q) * kClassCount + c], 0.006);
      // Rounding to steps of 0.005 is off by at most half a step, 0.0025, plus a little for float
      // error.
      EXPECT_NEAR(back->evs(d.id)[(q - 1) * kClassCount + c], s.ev[d.id][(q - 1) * kClassCount + c], 0.0026);
    }
  }
  // The same bytes read as an inflated image (the page installs assets inflated).
  auto raw = parseSolution(s.cfg, image);
  ASSERT_TRUE(raw.ok());
  EXPECT_EQ(raw->storedCount(), 8);
}

TEST(SixFile, RecordsThatDoNotFitTheTree) {
  PreflopSolution s = sample("2_10_1");
  std::vector<uint8_t> image = solutionImage(s);
  // Offset 28: the 24-byte header, then the 4-byte id of the first record.
  const size_t firstQ = 8 + 8 * 2 + 4;
  std::vector<uint8_t> five = image;
  five[firstQ] = 5;
  five.resize(five.size() + 3 * kClassCount);  // keeps the byte count consistent with the claim
  std::vector<uint8_t> farNode = image;
  // Sets the low byte of the first node id to 200, far beyond the 8 nodes of this tree.
  farNode[firstQ - 4] = 200;
  std::vector<uint8_t> cut(image.begin(), image.end() - 10);
  for (const auto& bad : {five, farNode}) {
    auto r = parseSolution(s.cfg, deflated(bad));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text.en, "solution 2_10_1: does not match the tree");
    EXPECT_EQ(r.error().text.fr, "solution 2_10_1 : ne correspond pas à l’arbre");
  }
  EXPECT_FALSE(parseSolution(s.cfg, deflated(cut)).ok());
  // Too short for a header, so these bytes are tried as a compressed stream, and that has to fail
  // as well.
  EXPECT_FALSE(parseSolution(s.cfg, std::vector<uint8_t>{1, 2, 3}).ok());
  // The tree of a stack list of the wrong length cannot be built.
  SolutionConfig wrong = *parseConfigName("u-3_20_1_20-20");
  // The name gives three seats but two stacks. The tree is built before any record is read, so its
  // own message comes through whatever the bytes hold.
  auto r = parseSolution(wrong, deflated(image));
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().text.en.find("one stack per player"), std::string::npos);
}

TEST(SixFile, ZeroClassReadsUniformAndUnreachedNodesAreNotStored) {
  PreflopSolution s = sample("6_20_0");
  // Every third node gets a reach of 1e-6, under the 1e-5 storage limit, and is left out of the
  // image.
  for (size_t i = 0; i < s.reach.size(); ++i) s.reach[i] = i % 3 == 0 ? 1e-6f : 0.01f;
  std::vector<uint8_t> image = solutionImage(s);
  auto back = parseSolution(s.cfg, deflated(image));
  ASSERT_TRUE(back.ok());
  // (N + 2) / 3 is N / 3 rounded up, the number of ids 0, 3, 6 and so on: for 7 nodes, 3 are
  // dropped.
  EXPECT_EQ(back->storedCount(), static_cast<int>(s.tree.nodes.size() - (s.tree.nodes.size() + 2) / 3));
  EXPECT_EQ(back->strategy(0), nullptr);
  EXPECT_EQ(back->evs(3), nullptr);
  EXPECT_NE(back->strategy(1), nullptr);

  // Zero every byte of class 7 in the first record (node 1).
  const size_t rec = 8 + 8 * 6;
  const int q = image[rec + 4];
  // The strategy starts after the 17 fixed bytes, and the actions of one class lie kClassCount
  // bytes apart.
  for (int a = 0; a < q; ++a) image[rec + 17 + a * kClassCount + 7] = 0;
  // Passed without compression: clearing strategy bytes changes no length, so the image is still
  // recognised as inflated.
  auto zero = parseSolution(s.cfg, image);
  ASSERT_TRUE(zero.ok());
  for (int a = 0; a < q; ++a) EXPECT_FLOAT_EQ(zero->strategy(1)[a * kClassCount + 7], 1.0f / q);
}

TEST(SixFile, Quantisation) {
  const float third[] = {1 / 3.0f, 1 / 3.0f, 1 / 3.0f};
  uint8_t out[3];
  quantiseStrategy(third, 3, out);
  // Rounding each third alone would give 67 three times, or 201; the total has to stay at 200.
  EXPECT_EQ(out[0] + out[1] + out[2], 200);
  EXPECT_EQ(quantiseEv(1.0), 200);
  // -500 BB would be -100000 units, beyond 16 bits, and stops at the lowest value.
  EXPECT_EQ(quantiseEv(-500), -32768);
}

// ---- the library ---------------------------------------------------------------

class SixLibrary : public ::testing::Test {
 protected:
  void SetUp() override { resetSixLibrary(); }
  void TearDown() override {
    setDirectFileMode(true);
    // The requesters set by the tests capture local variables by reference, so none may stay
    // installed once a test has ended.
    setAssetRequester({});
    resetSixLibrary();
  }
};

TEST_F(SixLibrary, TwoRequestsOneReadOneNotification) {
  setDirectFileMode(false);
  int requests = 0;
  setAssetRequester([&](const std::string& path) {
    EXPECT_EQ(path, "test-six/2_10_1.bin");
    ++requests;
  });
  setSolutionIndex({"2_10_1", "6_20_1"}, "test-six/");
  int told = 0;
  // Returns the function that ends the subscription. It must run before the test returns, because
  // the listener refers to the local counter.
  auto off = onSolutionsChanged([&] { ++told; });
  int answered = 0;
  SolutionPtr got;
  loadSolution("2_10_1", [&](SolutionPtr s) {
    ++answered;
    got = s;
  });
  // The file is already on its way from loadSolution. This call answers null at once and does not
  // ask for it again.
  EXPECT_EQ(solutionNow("2_10_1"), nullptr);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(told, 0);
  installAsset("test-six/2_10_1.bin", deflated(solutionImage(sample("2_10_1"))));
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(answered, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->id, "2_10_1");
  // Both lookups give the same shared object, so the file was parsed once.
  EXPECT_EQ(solutionNow(2, 10, 1), got);
  off();
  EXPECT_TRUE(hasSolutions());
  // The list comes from the index alone: 6_20_1 was not loaded.
  EXPECT_EQ(plainConfigs().size(), 2u);
  EXPECT_EQ(plainConfigs()[0].n, 2);
}

TEST_F(SixLibrary, NamesOutsideTheIndexAreNeverRead) {
  setDirectFileMode(false);
  int requests = 0;
  setAssetRequester([&](const std::string&) { ++requests; });
  setSolutionIndex({"6_20_1"}, "test-six/");
  EXPECT_EQ(solutionNow("../preflop"), nullptr);
  // A well-formed name is refused just like a malformed one; what counts is membership of the
  // index.
  EXPECT_EQ(solutionNow("2_10_1"), nullptr);
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(inIndex("2_10_1"));
}

TEST_F(SixLibrary, FailedParseIsLoggedAndCachedAsNone) {
  setDirectFileMode(false);
  int requests = 0;
  setAssetRequester([&](const std::string&) { ++requests; });
  setSolutionIndex({"2_10_1", "3_10_1"}, "bad-six/");
  int told = 0;
  auto off = onSolutionsChanged([&] { ++told; });
  EXPECT_EQ(solutionNow("2_10_1"), nullptr);
  ::testing::internal::CaptureStderr();
  installAsset("bad-six/2_10_1.bin", {1, 2, 3, 4});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("solution 2_10_1"), std::string::npos) << log;
  // A failed parse notifies listeners too, so that they learn the wait is over.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(solutionNow("2_10_1"), nullptr);
  EXPECT_EQ(requests, 1);  // cached as none: not asked again
  // A fetch the page reports failed is logged with its status.
  EXPECT_EQ(solutionNow("3_10_1"), nullptr);
  ::testing::internal::CaptureStderr();
  // The log names the solution, so its id has to be found again from the asset path.
  solutionAssetFailed("bad-six/3_10_1.bin", "404");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("solution 3_10_1 : 404"), std::string::npos);
  EXPECT_EQ(told, 2);
  off();
}

TEST_F(SixLibrary, ExploitIndexTellsListenersAndReadsOnlyItsIds) {
  setDirectFileMode(false);
  std::vector<std::string> asked;
  setAssetRequester([&](const std::string& p) { asked.push_back(p); });
  int told = 0;
  auto off = onSolutionsChanged([&] { ++told; });
  auto parsed = parseExploitIndex(
      R"([{"id":"2_20_1_1_station","n":2,"S":20,"A":1,"V":1,"prof":"station","gto":[0.1,0.9],"x":[0.2,0.8],"risk":[0,1],"exploit":0.7},
          {"id":"../../x","n":2,"S":20,"A":1,"V":1,"prof":"station"}])");
  ASSERT_TRUE(parsed.ok());
  // The second entry is dropped because its id is not a plain name, and the rest of the list
  // survives.
  ASSERT_EQ(parsed->size(), 1u);
  setExploitIndex(*parsed);
  EXPECT_EQ(told, 1);
  auto entries = exploitEntries(2, 20, 1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_DOUBLE_EQ(entries[0].x[1], 0.8);
  EXPECT_EQ(exploitSolutionNow(entries[0]), nullptr);
  // Asking again while the file is awaited sends no second request.
  EXPECT_EQ(exploitSolutionNow(entries[0]), nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "six/x/2_20_1_1_station.bin");
  installAsset("six/x/2_20_1_1_station.bin", solutionImage(sample("2_20_1")));
  EXPECT_EQ(told, 2);
  auto sol = exploitSolutionNow(entries[0]);
  ASSERT_NE(sol, nullptr);
  // The id is the configuration name that parsing sets, not the longer id of the exploit entry.
  EXPECT_EQ(sol->id, "2_20_1");
  off();
}

// ---- spots ---------------------------------------------------------------------

TEST(SixSpots, WalksAndDescribesNodes) {
  setLanguage(Lang::En);
  PreflopSolution s = sample("6_20_1");
  const DecisionNode* bb = s.tree.find("0f.1f.2f.3r.4f.");
  ASSERT_NE(bb, nullptr);
  KeyWalk w = walkKey(s.tree, *bb);
  ASSERT_EQ(w.steps.size(), 5u);
  EXPECT_EQ(w.nodes.size(), 5u);
  // The key says only "3r"; the size of 2 BB is looked up in the tree.
  EXPECT_DOUBLE_EQ(w.steps[3].size, 2);
  SpotDescription d = describeNode(s, *bb);
  EXPECT_EQ(d.label, "BTN raise 2 → BB");
  EXPECT_EQ(d.opener, 3);
  EXPECT_EQ(d.heroPos, "BB");
  EXPECT_FLOAT_EQ(d.reach, 0.5f);
  EXPECT_EQ(describeNode(s.tree, s.tree.nodes[0]).label, "UTG: nobody has raised");

  const DecisionNode* jam = s.tree.find("0r.1f.2c.3j.");
  ASSERT_NE(jam, nullptr);
  SpotDescription j = describeNode(s.tree, *jam);
  EXPECT_EQ(j.label, "UTG raise 2 · CO call · BTN all-in → SB");
  EXPECT_TRUE(j.facingJam);
  // CO called before the all-in, so it does not count as a caller of the shove, although the label
  // still names it.
  EXPECT_TRUE(j.callers.empty());
  setLanguage(Lang::Fr);
  EXPECT_EQ(describeNode(s.tree, *jam).label, "UTG relance 2 · CO call · BTN tapis → SB");

  // UTG's own reach is its raise frequency at the root; HJ's its fold.
  Range utg = reachRange(s, *jam, 0);
  EXPECT_FLOAT_EQ(utg[5], s.strat[0][1 * kClassCount + 5]);
  // Action 0 is the BB's fold, added to the key under its own seat number, 5.
  EXPECT_EQ(childKey(s, *bb, 0), "0f.1f.2f.3r.4f.5f.");
  EXPECT_EQ(mainRaise(s, s.tree.nodes[0]), 1);
  // Each node of the sample has a reach of 0.5, so the total is half the number of capped nodes.
  double capped = 0;
  for (const DecisionNode& n : s.tree.nodes) capped += n.capped ? 0.5 : 0;
  EXPECT_NEAR(cappedReach(s), capped, 1e-6);
  EXPECT_EQ(listSpotDescriptions(s).size(), s.tree.nodes.size());
}

TEST(SixSpots, SituationKinds) {
  struct Case {
    bool facingJam;
    // A seat number, or -1 when nobody limped.
    int limper, raises;
    std::vector<int> callers;
    const char* kind;
  };
  const Case cases[] = {
      {false, -1, 0, {}, "open"},     {false, -1, 1, {}, "vsOpen"}, {false, -1, 1, {3}, "callers"},
      {false, -1, 2, {}, "vs3bet"},   {false, -1, 3, {}, "vs4bet"},
      {true, -1, 1, {}, "vsJam"},  // the shove is checked first
      {true, -1, 2, {2}, "vsJam"},    {false, 4, 0, {}, "limp"},    {false, 4, 1, {}, "limp"},
      {false, 4, 2, {}, "vs3bet"},
  };
  // The cases fix the order of precedence. An all-in comes before everything; a limp decides the
  // kind with no raise or one, but after two raises the spot is "vs3bet" with or without a limper.
  for (const Case& c : cases) {
    SpotDescription d;
    d.facingJam = c.facingJam;
    d.limper = c.limper;
    d.raises = c.raises;
    d.callers = c.callers;
    EXPECT_EQ(spotKind(d), c.kind) << c.raises << " raises, limper " << c.limper;
  }
}

}  // namespace
}  // namespace vaskel
