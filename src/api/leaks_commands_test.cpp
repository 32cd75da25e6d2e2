#include <gtest/gtest.h>

#include "api/command_testing.h"
#include "training/leaks.h"

namespace vaskel::api {
namespace {

using testing::ok;

// 2026-12-21 00:00 UTC, a Monday.
constexpr double kMonday = 1797811200000.0;

DecisionRecord replayCase(std::array<double, 4> f) {
  DecisionRecord r;
  r.t = kMonday;
  r.tid = "a:1";
  r.hid = 3;
  r.kind = "vsOpen";
  r.pos = "CO";
  r.n = 6;
  r.hand = "Q9o";
  r.cat = "fold";
  r.loss = 1;
  r.best = "Call";
  r.f = f;
  return r;
}

TEST(LeakReplay, CommandBuildsPromptTableAndFindsTheKeptHand) {
  DecisionRecord r = replayCase({0.5, 0.15, 0.35, 0});
  r.ev = std::array<std::optional<double>, 4>{0.48, 0.5, std::nullopt, std::nullopt};
  r.eff = 22.46;
  r.taken = "Fold";
  r.bestFreqs = "call 15%";
  const Json hands = Json::array({Json{{"key", "a:1|3"}, {"loss", 1}, {"rec", Json{{"id", 3}}}}});
  Json out = ok("leaks.replay", {{"record", decisionJson(r)}, {"hands", hands.dump()}});
  EXPECT_EQ(out["prompt"]["en"], "Your turn: you are CO with Q9o, 22.5 BB effective. What do you play?");
  EXPECT_EQ(out["hand"]["id"], 3);
  EXPECT_FALSE(out.contains("right"));
  out = ok("leaks.replay", {{"record", decisionJson(r)}, {"cat", "raise"}});
  EXPECT_TRUE(out["hand"].is_null());
  EXPECT_TRUE(out["right"].get<bool>());  // the solver raises 35%
  EXPECT_EQ(out["verdict"]["en"], "Good choice this time.");
  ASSERT_EQ(out["rows"].size(), 3u);
  EXPECT_EQ(out["rows"][0]["evGap"]["en"], "−0.02 BB");
  EXPECT_EQ(out["rows"][1]["evGap"]["en"], "best");
  EXPECT_EQ(out["rows"][1]["markers"][0]["en"], "reference");
  EXPECT_EQ(out["rows"][2]["evGap"]["en"], "—");
  EXPECT_EQ(out["rows"][2]["markers"][0]["en"], "your choice");
  EXPECT_EQ(out["rows"][0]["markers"][0]["en"], "played in the game");
  EXPECT_EQ(out["summary"]["en"], "In the game you played Fold; the reference: Call (call 15%).");
  r.f = {0.1, 0.9, 0, 0};  // folding 10%, and no EV for a fold
  r.ev.reset();
  out = ok("leaks.replay", {{"record", decisionJson(r)}, {"cat", "fold"}});
  EXPECT_EQ(out["verdict"]["fr"], "Pas encore : la référence joue call.");
  EXPECT_FALSE(testing::call("leaks.replay", {{"record", 3}})["ok"].get<bool>());
  EXPECT_FALSE(testing::call("leaks.replay", {{"record", decisionJson(r)}, {"cat", "jam"}})["ok"].get<bool>());
}

TEST(LeakCommands, AppendAndReportThroughTheStoredTexts) {
  Json v{{"evaluated", true}, {"evLossBB", 0.8}, {"kind", "pushfold"}, {"hand", "T8s"}, {"pos", "SB"},
         {"nPlayers", 2}, {"cls", 60}, {"cat", "fold"}, {"effBB", 9}, {"solverFreqs", {0, 0, 0, 1}},
         {"best", "Tapis"}, {"taken", "Fold"}};
  Json rec{{"id", 4}, {"verdicts", {{{"at", 6}, {"v", v}}}}, {"text", "x"}};
  Json a = ok("leaks.append", {{"log", "not json"}, {"hands", ""}, {"tkey", "t:9"}, {"record", rec}, {"t", kMonday}});
  EXPECT_EQ(a["added"], 1);
  Json b = ok("leaks.append", {{"log", a["log"]}, {"hands", a["hands"]}, {"tkey", "t:9"}, {"record", rec}, {"t", 1.0}});
  EXPECT_EQ(b["added"], 0);
  EXPECT_EQ(b["log"], a["log"]);
  Json rep = ok("leaks.report", {{"log", b["log"]}, {"hands", b["hands"]}, {"icmLog", "[bad"}, {"learn", "{"},
                                 {"period", 7}, {"now", kMonday + 1000}, {"tzOffsetMin", 60}});
  EXPECT_EQ(rep["figures"]["decisions"], 1);
  EXPECT_TRUE(rep["mistakes"][0]["replayable"].get<bool>());
  EXPECT_EQ(rep["spots"][0]["band"]["en"], "Heads-up");
  EXPECT_FALSE(testing::call("leaks.report", {{"period", 14}, {"now", 0}})["ok"].get<bool>());
  EXPECT_FALSE(testing::call("leaks.append", {{"tkey", "t"}, {"record", "x"}, {"t", 0}})["ok"].get<bool>());
}

}  // namespace
}  // namespace vaskel::api
