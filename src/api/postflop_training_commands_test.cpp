/*
 * Exercises the deal and answer commands of the postflop training through the JSON dispatcher, on
 * a library of one solved flop with its two ranges. A deal yields a handle and a generator state;
 * the answer then refers to the hand by that handle. The tests check that a seed replays the same
 * hand, that an answer is graded, and that bad arguments are told apart from a draw that finds
 * nothing.
 */
#include <gtest/gtest.h>

#include "api/registry.h"
#include "core/assets.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

// The small solved flop as the library's only flop, with its spot's ranges.
class PostflopTrainingCommands : public ::testing::Test {
 protected:
  // The spot entry is needed besides the flop: a deal without ranges for its spot answers "none".
  // The first range belongs to side 0, the second to side 1.
  void SetUp() override {
    const FlopSolution& s = vaskel::testing::smallSolvedFlop();
    PostflopIndex index;
    index.flops.push_back(s.meta);
    PostflopSpotEntry spot;
    spot.id = s.meta.spot;
    spot.w = {comboWeightsOf(*parseRange("QQ, 99, AK, KQs, 87s, 65s")), comboWeightsOf(*parseRange("TT+, AQs+, KJs, T9s, AKo"))};
    index.spots.push_back(spot);
    installAsset("postflop_training/6_20_1_btn_bb/AsJs6s.bin", *writeFlopFile(s));
    setPostflopIndex(index, "postflop_training/");
  }
  void TearDown() override { setPostflopIndex(PostflopIndex{}); }
};

TEST_F(PostflopTrainingCommands, DealAnswerAndReplay) {
  Json a = call("postflopTraining.deal", {{"seed", 11}, {"side", 0}});
  ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
  const Json& hand = a["result"]["hand"];
  EXPECT_EQ(a["result"]["status"], "ok");
  EXPECT_EQ(hand["heroSide"], 0);
  EXPECT_EQ(hand["flop"], "AsJs6s");
  // The same seed deals the same hand; the returned state deals the next one.
  Json b = call("postflopTraining.deal", {{"seed", 11}, {"side", 0}});
  // The second deal gets a new handle, so the comparison covers the cards, the suits and the state
  // but not the whole hand.
  EXPECT_EQ(b["result"]["hand"]["hero"], hand["hero"]);
  EXPECT_EQ(b["result"]["hand"]["suitMap"], hand["suitMap"]);
  EXPECT_EQ(b["result"]["state"], a["result"]["state"]);

  ASSERT_TRUE(hand["table"].contains("actions")) << hand.dump();  // the BB acts first
  // One entry for each of the 169 starting hand classes.
  EXPECT_EQ(hand["table"]["range"]["aggressive"].size(), 169u);
  // Two hands have been dealt by now and up to four are kept, so the first handle still works.
  Json r = call("postflopTraining.answer", {{"handle", hand["handle"]}, {"action", 0}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["result"]["decision"]["chosen"], 0);
  // The decision shows the table as it was when the hero chose, so the street is still 0 even if
  // the hand has since moved on.
  EXPECT_EQ(r["result"]["decision"]["table"]["street"], 0);
  EXPECT_TRUE(r["result"]["decision"]["grade"].is_object());
  EXPECT_GE(r["result"]["hand"]["steps"].get<int>(), 1);
}

TEST_F(PostflopTrainingCommands, BadInput) {
  struct Case { const char* cmd; Json args; };
  // In order: a side above the maximum of 1, classes given as text and not as a list, a handle
  // never dealt, and no handle at all.
  const Case cases[] = {
      {"postflopTraining.deal", {{"seed", 1}, {"side", 2}}},
      {"postflopTraining.deal", {{"seed", 1}, {"classes", "monocolore"}}},
      {"postflopTraining.answer", {{"handle", 999999}, {"action", 0}}},
      {"postflopTraining.answer", {{"action", 0}}},
  };
  for (const Case& c : cases) EXPECT_FALSE(call(c.cmd, c.args)["ok"].get<bool>()) << c.cmd << c.args.dump();
  // Nothing to draw: no hand, said as such.
  Json none = call("postflopTraining.deal", {{"seed", 1}, {"exclude", {"AsJs6s"}}});
  ASSERT_TRUE(none["ok"].get<bool>());
  EXPECT_EQ(none["result"]["status"], "none");
  // A class that the only flop does not have also gives "none" in a successful reply, not an
  // error.
  none = call("postflopTraining.deal", {{"seed", 1}, {"classes", {"brelan"}}});
  EXPECT_EQ(none["result"]["status"], "none");
}

}  // namespace
}  // namespace vaskel::api
