// Data files under attack: a file of another configuration under a name, a
// damaged index, bytes after a compressed stream, entries that would name
// files outside the library. Each is refused, and the libraries log it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/assets.h"
#include "core/deflate.h"
#include "strategy/icm/icm_library.h"
#include "strategy/icm/icm_solution.h"
#include "strategy/postflop/postflop_json.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_solution.h"

namespace vaskel {
namespace {

// Reads straight from the data directory, not through the installed assets. A file that can't be
// opened gives an empty vector rather than an error, so callers that expect a refusal check for
// that first.
std::vector<uint8_t> dataFile(const std::string& path) {
  std::ifstream in(dataDirectory() + "/" + path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFiles, AFileUnderAnotherConfigurationsNameIsRefused) {
  // The accepted rows show that these files read correctly under their own names; a refusal
  // further down therefore comes from the mismatch and not from a damaged file. The refused rows
  // differ from the name asked for in ante, depth or player count.
  const struct {
    const char* name;  // asked for
    const char* file;  // bytes served
    bool ok;
  } six[] = {
      {"2_10_0", "six/2_10_0.bin", true},
      {"2_10_1", "six/2_10_1.bin", true},
      {"6_20_1", "six/6_20_1.bin", true},
      {"2_10_0", "six/2_10_1.bin", false},  // ante
      {"2_10_1", "six/2_10_0.bin", false},
      {"2_10_0", "six/2_12_0.bin", false},  // depth
      {"2_12_0", "six/2_10_0.bin", false},
      {"6_10_1", "six/6_9_1.bin", false},
      {"2_20_1", "six/2_15_1.bin", false},
      {"2_10_0", "six/3_10_0.bin", false},  // players
      {"6_20_1", "six/5_20_1.bin", false},
  };
  for (const auto& c : six) {
    const std::vector<uint8_t> bytes = dataFile(c.file);
    // Missing bytes would be refused too, and the mismatch rows would then pass without testing
    // anything.
    ASSERT_FALSE(bytes.empty()) << c.file;
    // The name supplies the expected configuration and the file supplies the bytes. The
    // dereference needs every name in the table to be well formed.
    auto got = parseSolution(*parseConfigName(c.name), bytes.data(), bytes.size());
    EXPECT_EQ(got.ok(), c.ok) << c.name << " from " << c.file;
  }
  const struct {
    const char* name;
    IcmMode mode;
    const char* file;
    bool ok;
  } icm[] = {
      {"3_10_eq", IcmMode::Chip, "icm/3_10_eq_c.bin", true},
      {"3_10_eq", IcmMode::Icm, "icm/3_10_eq_i.bin", true},
      {"3_10_eq", IcmMode::Chip, "icm/3_10_eq_i.bin", false},  // mode
      {"3_10_eq", IcmMode::Icm, "icm/3_10_eq_c.bin", false},
      {"4_10_eq", IcmMode::Chip, "icm/3_10_eq_c.bin", false},  // players
      {"3_10_eq", IcmMode::Chip, "icm/3_15_eq_c.bin", false},  // stacks
      {"3_15_eq", IcmMode::Chip, "icm/3_10_eq_c.bin", false},
  };
  for (const auto& c : icm) {
    const std::vector<uint8_t> bytes = dataFile(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    auto got = parseIcmSolution(*parseIcmConfigName(c.name), c.mode, bytes);
    EXPECT_EQ(got.ok(), c.ok) << c.name << " " << icmModeName(c.mode) << " from " << c.file;
    // The message must contain the configuration asked for. Testing got.ok() as well keeps error()
    // from being called on a result that was wrongly accepted.
    if (!c.ok && !got.ok()) {
      EXPECT_NE(got.error().text.en.find(c.name), std::string::npos) << got.error().text.en;
    }
  }
}

// The checks above refuse no shipped file under its own name.
TEST(DataFiles, EveryShippedFileReadsUnderItsOwnName) {
  const std::vector<uint8_t> sixIndex = dataFile("six/index.json");
  auto names = parseSixIndex(std::string(sixIndex.begin(), sixIndex.end()));
  ASSERT_TRUE(names.ok());
  // The names come from the shipped index, so a solution added there is covered without touching
  // this test.
  for (const std::string& name : *names) {
    const std::vector<uint8_t> bytes = dataFile("six/" + name + ".bin");
    auto got = parseSolution(*parseConfigName(name), bytes.data(), bytes.size());
    EXPECT_TRUE(got.ok()) << name << ": " << (got.ok() ? "" : got.error().text.en);
  }
  const std::vector<uint8_t> exploitIndex = dataFile("six/x/index.json");
  auto entries = parseExploitIndex(std::string(exploitIndex.begin(), exploitIndex.end()));
  ASSERT_TRUE(entries.ok());
  for (const ExploitEntry& e : *entries) {
    const std::vector<uint8_t> bytes = dataFile("six/x/" + e.id + ".bin");
    // The id only locates the file here; the expected configuration is built from the entry's own
    // player count, stack and ante fields.
    SolutionConfig cfg;
    cfg.n = e.n;
    cfg.S = e.S;
    cfg.A = e.A;
    auto got = parseSolution(cfg, bytes.data(), bytes.size());
    EXPECT_TRUE(got.ok()) << e.id << ": " << (got.ok() ? "" : got.error().text.en);
  }
  auto icm = parseIcmIndex(dataFile("icm/index.json"));
  ASSERT_TRUE(icm.ok());
  // Each indexed name stands for two files, one per mode, told apart by the suffix.
  for (const std::string& name : *icm)
    for (IcmMode mode : {IcmMode::Chip, IcmMode::Icm}) {
      auto got = parseIcmSolution(*parseIcmConfigName(name), mode,
                                  dataFile("icm/" + name + "_" + icmModeName(mode) + ".bin"));
      EXPECT_TRUE(got.ok()) << name << " " << icmModeName(mode) << ": " << (got.ok() ? "" : got.error().text.en);
    }
}

TEST(DataFiles, BytesAfterTheEndOfACompressedStreamAreRefused) {
  const std::vector<uint8_t> text = {'a', 'b', 'c', 'a', 'b', 'c'};
  std::vector<uint8_t> packed = *deflateRaw(text.data(), text.size());
  // The untouched stream must read first, so that the later failure can only come from the added
  // byte.
  ASSERT_TRUE(inflateRaw(packed).ok());
  // A deflate stream marks its own last block, so a decoder could stop there and ignore what
  // follows; even a single zero byte has to be reported.
  packed.push_back(0);
  auto got = inflateRaw(packed);
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().text.en.find("after the end"), std::string::npos);
}

TEST(DataFiles, PostflopIndexEntriesAreCheckedOneByOne) {
  // A minimal valid index with one spot and one flop. Turns are card numbers and each river entry
  // is a turn followed by its river, so {18, 25} is card 25 after turn 18.
  const nlohmann::json good = {
      {"spots", {{{"id", "6_20_1_btn_bb"}, {"pot", 5.5}, {"stack", 17.5}, {"preflopIters", 10}}}},
      {"flops",
       {{{"spot", "6_20_1_btn_bb"},
         {"flop", "As5h4d"},
         {"cls", "x"},
         {"iters", 1},
         {"exploit", 0.1},
         {"pot", 5.5},
         {"stack", 17.5},
         {"valueOOP", 1},
         {"nodes", 3},
         {"turns", {18, 17}},
         {"rivers", {{18, 25}, {17, 18}}}}}}};
  // The base must be accepted, otherwise every altered copy below would be refused for the wrong
  // reason.
  ASSERT_TRUE(postflopIndexFromJson(good.dump()).ok());
  const struct {
    const char* pointer;
    nlohmann::json value;
  } bad[] = {
      {"/flops/0/flop", "../../etc/passwd"},
      {"/flops/0/flop", "As5hAs"},  // a card twice
      {"/flops/0/flop", "AsXh4d"},
      {"/flops/0/spot", "../6_20_1_btn_bb"},
      {"/spots/0/id", "a/b"},
      {"/flops/0/turns/0", 99},
      {"/flops/0/turns/0", -1},
      {"/flops/0/turns/0", 51},  // As: on the flop
      {"/flops/0/turns/1", 18},  // listed twice
      {"/flops/0/rivers/0", {19, 25}},  // a turn that is not listed
      {"/flops/0/rivers/0", {18, 18}},
      {"/flops/0/rivers/0", {18, 99}},
      {"/flops/0/rivers/1", {18, 25}},  // listed twice
      {"/flops", nlohmann::json(std::vector<nlohmann::json>(20001, nlohmann::json::object()))},
  };
  for (const auto& c : bad) {
    // Each case starts from a fresh copy, so exactly one value is wrong at a time.
    nlohmann::json j = good;
    j[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The dump is cut to 40 characters because the last case holds 20001 entries.
    EXPECT_FALSE(postflopIndexFromJson(j.dump()).ok()) << c.pointer << " = " << c.value.dump().substr(0, 40);
  }
}

TEST(DataFiles, UnreadableIndexesAndFilesAreLogged) {
  // Brackets nested 5000 deep and never closed must come back as an ordinary error.
  EXPECT_FALSE(parseSixIndex(std::string(5000, '[') + "\"x\"").ok());
  // The repeated name is valid by itself, so the refusal concerns the list as a whole.
  EXPECT_FALSE(parseSixIndex(nlohmann::json(std::vector<std::string>(5000, "2_10_1")).dump()).ok());
  const std::string bigIcm = nlohmann::json(std::vector<std::string>(5000, "3_10_eq")).dump();
  EXPECT_FALSE(parseIcmIndex(std::vector<uint8_t>(bigIcm.begin(), bigIcm.end())).ok());

  // The real indexes are read before anything is replaced, so they can be installed again
  // afterwards.
  const std::vector<uint8_t> realIcmIndex = dataFile("icm/index.json");
  const std::vector<uint8_t> realSixIndex = dataFile("six/index.json");
  ASSERT_FALSE(realIcmIndex.empty());
  ::testing::internal::CaptureStderr();
  installAsset("icm/index.json", {'{', 'x'});
  // Outcomes are stored and checked only after the assets are restored and the capture has ended.
  // A fatal assertion in between would leave damaged files and a captured stderr to the tests that
  // follow.
  const bool emptied = !hasIcmSolutions();
  // The real index goes back before the next step, so that the refusal there concerns the solution
  // file and not the index.
  installAsset("icm/index.json", realIcmIndex);
  // A file that fails to read: the chip solution's name served with the ICM bytes.
  installAsset("icm/3_10_eq_c.bin", dataFile("icm/3_10_eq_i.bin"));
  const bool refused = icmSolutionNow("3_10_eq", IcmMode::Chip) == nullptr;
  // The library is reset before the damaged index is installed, so that hasSolutions() can't
  // answer from an index loaded earlier.
  resetSixLibrary();
  installAsset("six/index.json", {'[', '1'});
  const bool sixEmpty = !hasSolutions();
  const std::string log = ::testing::internal::GetCapturedStderr();
  installAsset("six/index.json", realSixIndex);
  installAsset("icm/3_10_eq_c.bin", dataFile("icm/3_10_eq_c.bin"));
  // The resets come after the good files are back, so later tests load from those and not from
  // state built on the damaged ones.
  resetSixLibrary();
  resetIcmIndex();

  EXPECT_TRUE(emptied);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(sixEmpty);
  // Returning nothing is not enough: the log must also name each file that was refused.
  EXPECT_NE(log.find("icm/index.json"), std::string::npos) << log;
  EXPECT_NE(log.find("3_10_eq_c.bin"), std::string::npos) << log;
  EXPECT_NE(log.find("six/index.json"), std::string::npos) << log;
}

}  // namespace
}  // namespace vaskel
