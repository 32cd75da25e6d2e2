/*
 * Runs the postflop commands end to end through dispatch, as JSON text in and JSON text out,
 * against a library holding one solved flop. The fixture installs that flop before each test and
 * empties the index after it. The test walks a hand from the index to the root, through two checks
 * to the end of the flop, then grades a decision and goes through requests that must be refused.
 * Live cards are given in other suits than the stored ones, so the suit mapping is exercised along
 * the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/registry.h"
#include "core/assets.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_json.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel::api {
namespace {

namespace fs = std::filesystem;

Json call(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

// The small solved flop installed as the library's only flop (inflated bytes,
// as the page installs them).
class PostflopCommands : public ::testing::Test {
 protected:
  // The asset name must be the prefix given to setPostflopIndex, then the spot id and the flop,
  // because the library is given only the prefix and the index entries.
  void SetUp() override {
    const FlopSolution& s = vaskel::testing::smallSolvedFlop();
    PostflopIndex index;
    index.flops.push_back(s.meta);
    installAsset("postflop_commands/6_20_1_btn_bb/AsJs6s.bin", *writeFlopFile(s));
    setPostflopIndex(index, "postflop_commands/");
  }
  // The index is shared by the whole process, so an empty one is put back to keep this flop out of
  // other tests.
  void TearDown() override { setPostflopIndex(PostflopIndex{}); }
};

TEST_F(PostflopCommands, IndexNodePlayAndGrade) {
  Json index = call("postflop.index", Json::object());
  ASSERT_TRUE(index["ok"].get<bool>()) << index.dump();
  EXPECT_EQ(index["result"]["spots"][0]["id"], "6_20_1_btn_bb");
  EXPECT_EQ(index["result"]["flops"][0]["flop"], "AsJs6s");

  // The live flop in hearts maps onto the stored spades.
  Json root = call("postflop.node", {{"flop", "Ah Jh 6h"}});
  ASSERT_TRUE(root["ok"].get<bool>()) << root.dump();
  EXPECT_EQ(root["result"]["node"]["actions"], Json({"check", "bet", "allin"}));
  EXPECT_EQ(root["result"]["node"]["labels"][1]["en"], "Bet 1.83 BB (33% pot)");
  // Entries 0 and 1 trade places and the last two stay, so this map reads the same in both
  // directions.
  EXPECT_EQ(root["result"]["suitMap"], Json({1, 0, 2, 3}));  // hearts become spades

  // With no key the line starts at the root, so action 0 gives the key "0" and the turn to act
  // passes to player 1.
  Json played = call("postflop.play", {{"flop", "Ah Jh 6h"}, {"action", 0}});
  ASSERT_TRUE(played["ok"].get<bool>()) << played.dump();
  EXPECT_EQ(played["result"]["line"]["key"], "0");
  EXPECT_EQ(played["result"]["node"]["player"], 1);
  // A second check closes the flop: the line now waits for a card, and the choice is limited to
  // the turns kept in the solution.
  Json closed = call("postflop.play", {{"flop", "Ah Jh 6h"}, {"key", "0"}, {"action", 0}});
  ASSERT_TRUE(closed["ok"].get<bool>());
  EXPECT_TRUE(closed["result"]["line"]["needCard"].get<bool>());
  EXPECT_EQ(closed["result"]["line"]["cardsAvailable"].size(), static_cast<size_t>(kTurnsKept));

  // KhQh (live) is KsQs in the stored suits, in the OOP range of the fixture.
  Json grade = call("postflop.grade", {{"flop", "Ah Jh 6h"}, {"hand", "Kh Qh"}, {"action", 0}});
  ASSERT_TRUE(grade["ok"].get<bool>()) << grade.dump();
  EXPECT_EQ(grade["result"]["freq"].size(), 3u);
  EXPECT_GE(grade["result"]["evLoss"].get<double>(), 0);

  // Each row is refused for its own reason, matched by a fragment of the English message. The key
  // "00" is the line after two checks, where a card is expected, and As is already on that flop.
  const struct { const char* cmd; Json args; const char* inEnglish; } bad[] = {
      {"postflop.node", {{"flop", "Qd 8c 3h"}}, "not in the library"},
      {"postflop.node", {{"flop", "As Js"}}, "three cards"},
      {"postflop.node", {{"flop", "As Js 6s"}, {"key", "9"}}, "no such action"},
      {"postflop.play", {{"flop", "As Js 6s"}, {"key", "00"}, {"card", "As"}}, "already on the board"},
      {"postflop.grade", {{"flop", "As Js 6s"}, {"hand", "2c 3d"}, {"action", 0}}, "never gets here"},
      {"postflop.node", {{"flop", "As Js 6s"}, {"spot", "9_9_9"}}, "unknown postflop spot"},
  };
  for (const auto& b : bad) {
    Json e = call(b.cmd, b.args);
    ASSERT_FALSE(e["ok"].get<bool>()) << b.cmd << " " << b.args.dump();
    EXPECT_NE(e["error"]["en"].get<std::string>().find(b.inEnglish), std::string::npos) << e.dump();
  }
}

}  // namespace
}  // namespace vaskel::api
