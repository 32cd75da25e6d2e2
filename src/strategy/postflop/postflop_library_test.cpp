/*
 * Runs the library against real files in a temporary folder, in direct file mode and in page mode.
 * The fixture writes an index, one good flop file and one with a damaged magic, then captures the
 * log; the tests count listener calls, log lines and requests to show that each file is loaded
 * once and that failures are cached. The library, asset store and modes are process-wide, so
 * TearDown has to reset what SetUp changed.
 */
#include "strategy/postflop/postflop_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/assets.h"
#include "core/deflate.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_json.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since an ofstream does not create them.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A data directory with an index of two flops: AsJs6s (a good file) and
// KsKh2d (a file with an unknown magic). The asset store keeps what it has
// read for the whole process, so each test has its own base folder.
class PostflopLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("vaskel_postflop_" + std::to_string(::getpid()));
    base_ = std::string("postflop_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    const FlopSolution& s = testing::smallSolvedFlop();
    PostflopIndex index;
    PostflopSpotEntry spot;
    spot.id = "6_20_1_btn_bb";
    spot.pot = 5.5;
    spot.stack = 18;
    spot.w = measurementFlopRanges();
    index.spots.push_back(spot);
    index.flops.push_back(s.meta);
    PostflopFlopEntry broken = s.meta;
    // Only the name differs, so the index accepts this entry and the failure can come only from
    // its file.
    broken.flop = "KsKh2d";
    index.flops.push_back(broken);
    std::string json = postflopIndexToJson(index).dump();
    writeBytes(dir_ / base_ / "index.json", std::vector<uint8_t>(json.begin(), json.end()));
    auto bytes = writeFlopFile(s);
    writeBytes(dir_ / base_ / "6_20_1_btn_bb/AsJs6s.bin", *deflateRaw(bytes->data(), bytes->size(), 6));
    std::vector<uint8_t> bad = *bytes;
    // Damages the magic before compression: the file still inflates, and it is the flop reader
    // that refuses it.
    bad[4] = 'Q';
    writeBytes(dir_ / base_ / "6_20_1_btn_bb/KsKh2d.bin", *deflateRaw(bad.data(), bad.size(), 6));
    setDataDirectory(dir_.string());
    setDirectFileMode(true);
    setPostflopLog([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must go before log_ is destroyed.
    setPostflopLog(nullptr);
    // Empties the index and caches shared by the whole process before the next test.
    setPostflopIndex(PostflopIndex{});
    setDataDirectory("");
    setDirectFileMode(true);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string base_;
  std::vector<std::string> log_;
};

TEST_F(PostflopLibraryTest, DirectFileModeLoadsCachesAndRefusesBadFiles) {
  int calls = 0;
  auto unsubscribe = onPostflopChanged([&] { ++calls; });
  ASSERT_TRUE(loadPostflopIndex(base_));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(postflopFlops().size(), 2u);
  ASSERT_TRUE(postflopSpotEntry("6_20_1_btn_bb").has_value());
  auto ranges = spotRanges("6_20_1_btn_bb");
  ASSERT_NE(ranges, nullptr);
  EXPECT_EQ((*ranges)[0].size(), static_cast<size_t>(kComboCount));
  // Comparing pointers shows that the cached object is returned, not an equal rebuilt one.
  EXPECT_EQ(spotRanges("6_20_1_btn_bb"), ranges);  // cached
  // Weights are rounded to 1e-4 in the index file, so they match within that step only.
  EXPECT_NEAR((*ranges)[1][comboIndex(48, 49)], measurementFlopRanges()[1][comboIndex(48, 49)], 1e-4);

  auto s = flopSolutionNow("6_20_1_btn_bb", "AsJs6s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->meta.flop, "AsJs6s");
  EXPECT_EQ(s->spot, findPostflopSpot("6_20_1_btn_bb"));
  EXPECT_EQ(s->nodes.size(), testing::smallSolvedFlop().nodes.size());
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "AsJs6s"), s);
  // One call for the index and one for the file; the repeated request above adds none.
  EXPECT_EQ(calls, 2);

  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "QsJh2d"), nullptr);  // not in the index
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "KsKh2d"), nullptr);
  // Only KsKh2d wrote a line: a flop outside the index returns before any load starts.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("solution postflop " + base_ + "6_20_1_btn_bb/KsKh2d.bin"), std::string::npos);
  EXPECT_NE(log_[0].find("format inconnu"), std::string::npos);
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "KsKh2d"), nullptr);  // cached as none, not read again
  EXPECT_EQ(log_.size(), 1u);
  unsubscribe();
  setPostflopIndex(PostflopIndex{});
  // Index, good file and failed file make 3. The index installed after unsubscribing does not
  // count.
  EXPECT_EQ(calls, 3);
}

TEST_F(PostflopLibraryTest, PageModeRequestsTheFileAndTellsListeners) {
  ASSERT_TRUE(loadPostflopIndex(base_));
  // Switched off only after the index has been read from disk; flop files must now come through
  // the requester.
  setDirectFileMode(false);
  std::vector<std::string> requested;
  setAssetRequester([&](const std::string& path) { requested.push_back(path); });
  int calls = 0;
  auto unsubscribe = onPostflopChanged([&] { ++calls; });
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "AsJs6s"), nullptr);
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "AsJs6s"), nullptr);
  // The first call marks the path as in flight, so the second sends no new request.
  ASSERT_EQ(requested, std::vector<std::string>{base_ + "6_20_1_btn_bb/AsJs6s.bin"});
  // The page installs the inflated bytes.
  installAsset(requested[0], *writeFlopFile(testing::smallSolvedFlop()));
  // The listener was added after the index load, so this single call is for the installed file.
  EXPECT_EQ(calls, 1);
  auto s = flopSolutionNow("6_20_1_btn_bb", "AsJs6s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->meta.flop, "AsJs6s");
  // A file the page could not fetch ends as failed and is not asked again.
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "KsKh2d"), nullptr);
  ASSERT_EQ(requested.size(), 2u);
  // The file is present on disk, but in page mode the load waits for the page's answer.
  EXPECT_EQ(flopLoadState("6_20_1_btn_bb", "KsKh2d"), FlopLoad::Loading);
  assetFailed(requested[1]);
  EXPECT_EQ(flopLoadState("6_20_1_btn_bb", "KsKh2d"), FlopLoad::Failed);
  // A failed load tells the listeners too, so they can stop waiting.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "KsKh2d"), nullptr);
  EXPECT_EQ(requested.size(), 2u);
  unsubscribe();
  // The requester holds a reference to the local `requested`, so it is removed before the test
  // returns.
  setAssetRequester(nullptr);
}

TEST_F(PostflopLibraryTest, MissingIndexIsLoggedAndEmpty) {
  fs::remove(dir_ / base_ / "index.json");
  EXPECT_FALSE(loadPostflopIndex(base_));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0], "postflop/index.json introuvable : pas de postflop résolu");
  EXPECT_TRUE(postflopIndex()->flops.empty());
  // The solution file is still on disk, but with an empty index the flop is unknown and no load
  // starts.
  EXPECT_EQ(flopSolutionNow("6_20_1_btn_bb", "AsJs6s"), nullptr);
}

}  // namespace
}  // namespace vaskel
