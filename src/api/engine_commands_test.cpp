/*
 * Plays one three-handed hand through dispatchJson, the way a page would, passing the JSON of each
 * reply into the next request. The steps depend on each other: `hand` moves forward only with
 * accepted actions, while `start` keeps the opening state for the later checks. A table of bad
 * requests closes the test.
 */
#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const Json& args) { return dispatchJson(cmd, args); }

TEST(EngineCommands, PlayAHandThroughTheCommandSurface) {
  Json start = call("hand.start", Json::parse(R"({"seed": 1, "handId": 3, "button": 0, "sb": 5, "bb": 10,
      "seats": [{"id": "hero", "name": "Moi", "stack": 1000}, {"id": "b", "stack": 1000}, {"id": "c", "stack": 1000}]})"));
  ASSERT_TRUE(start["ok"].get<bool>()) << start.dump();
  Json hand = start["result"]["hand"];
  EXPECT_EQ(start["result"]["legal"]["toCall"], 10);
  EXPECT_TRUE(start["result"]["state"].contains("d"));

  // The big blind is 10, so the smallest raise goes to 20 and 15 must be refused.
  Json refused = call("hand.act", {{"hand", hand}, {"action", {{"type", "raise"}, {"to", 15}}}});
  ASSERT_FALSE(refused["ok"].get<bool>());
  EXPECT_EQ(refused["error"]["en"], "Raise too small (15 < 20)");

  Json situation = call("hand.situation", {{"hand", hand}, {"seat", 1}});
  EXPECT_EQ(situation["result"]["positionName"], "SB");
  EXPECT_EQ(situation["result"]["situation"]["kind"], "unopened");

  // The raise carries no amount and must still be accepted.
  for (const char* type : {"raise", "fold", "fold"}) {
    Json r = call("hand.act", {{"hand", hand}, {"action", {{"type", type}}}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    hand = r["result"]["hand"];
  }
  EXPECT_TRUE(hand["done"].get<bool>());
  // The hero wins both blinds: 1000 + 5 + 10.
  EXPECT_EQ(hand["seats"][0]["stack"], 1015);
  EXPECT_TRUE(call("hand.legal", {{"hand", hand}})["result"].is_null());

  Json figures = call("hand.figures", {{"hand", start["result"]["hand"]}, {"seat", 0}, {"equity", true},
                                       {"ranges", {nullptr, "QQ+"}}});
  ASSERT_TRUE(figures["ok"].get<bool>()) << figures.dump();
  // The blinds make a pot of 15 against 10 to call.
  EXPECT_DOUBLE_EQ(figures["result"]["potOdds"].get<double>(), 1.5);
  EXPECT_EQ(figures["result"]["opponents"].size(), 2u);

  // Only a fragment of each message is compared. The first row relies on `hand` being finished by
  // now.
  struct { const char* cmd; Json args; const char* inEnglish; } bad[] = {
      {"hand.act", {{"hand", hand}, {"action", {{"type", "call"}}}}, "No action expected"},
      {"hand.act", {{"hand", start["result"]["hand"]}, {"action", {{"type", "shove"}}}}, "expected fold"},
      {"hand.situation", {{"hand", hand}, {"seat", 7}}, "out of range"},
      {"hand.legal", {{"hand", 5}}, "expected an object"},
      {"hand.start", {{"seats", Json::array()}, {"button", 0}, {"sb", 1}, {"bb", 2}}, "2 to 9 chairs"},
  };
  for (const auto& b : bad) {
    Json e = call(b.cmd, b.args);
    ASSERT_FALSE(e["ok"].get<bool>()) << b.cmd;
    EXPECT_NE(e["error"]["en"].get<std::string>().find(b.inEnglish), std::string::npos) << e.dump();
  }
}

}  // namespace
}  // namespace vaskel::api
