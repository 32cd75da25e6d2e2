/*
 * Sends JSON text to the pushfold and icm commands through dispatch and checks the parsed replies.
 * Known figures are compared within a tolerance, since they come out of iterative or
 * floating-point work, while shapes, keys and rounded grid values are compared exactly. A last
 * table of bad inputs checks that each one comes back as an error in both languages.
 */
#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

// Arguments go in as text and the reply is parsed back, so the JSON reading and writing of
// dispatch is covered too.
Json call(const std::string& cmd, const std::string& args) { return Json::parse(dispatch(cmd, args)); }

TEST(PushFoldCommands, ChartSolveAndSpots) {
  Json chart = call("pushfold.chart", R"({"stack":10,"position":0,"players":9,"ante":0})");
  ASSERT_TRUE(chart["ok"].get<bool>()) << chart.dump();
  EXPECT_NEAR(chart["result"]["width"].get<double>(), 0.306, 0.01);
  EXPECT_EQ(chart["result"]["grid"]["stack"], 10);
  EXPECT_TRUE(chart["result"]["covered"].get<bool>());

  // A small blind shove into the big blind, given field by field: the dead 1.5 is the sum of the
  // two posts, 0.5 and 1.
  Json solved = call("pushfold.solve", R"({"spot":{"stack":10,"pusherPost":0.5,"callerPosts":[1],"dead":1.5}})");
  ASSERT_TRUE(solved["ok"].get<bool>()) << solved.dump();
  EXPECT_NEAR(solved["result"]["push"]["width"].get<double>(), 0.573, 0.01);
  // One EV per starting-hand class: 13 pairs, 78 suited and 78 offsuit.
  EXPECT_EQ(solved["result"]["evPush"].size(), 169u);

  // Stack and ante fall between grid values on purpose, to show the rounding in the key.
  Json cached = call("pushfold.cached", R"({"stack":10.3,"position":0,"players":9,"ante":0.12})");
  ASSERT_TRUE(cached["ok"].get<bool>());
  EXPECT_EQ(cached["result"]["key"], "10.5|0|9|0.125");

  // A bet counts as chips already taken off the stack: B has 950 behind and 50 in, C has 1900 and
  // 100.
  Json hand = call("pushfold.spotFromHand", R"({"chair":0,"hand":{"seats":[
      {"name":"A","stack":1000},{"name":"B","stack":950,"bet":50},{"name":"C","stack":1900,"bet":100}],
      "button":0,"bb":100}})");
  ASSERT_TRUE(hand["ok"].get<bool>()) << hand.dump();
  EXPECT_EQ(hand["result"]["callerPosts"], Json::parse("[0.5,1]"));
  EXPECT_EQ(hand["result"]["stack"], 10);
}

TEST(IcmCommands, ValuesAndEquilibrium) {
  Json eq = call("icm.equity", R"({"stacks":[5000,3000,2000],"payouts":[50,30,20]})");
  ASSERT_TRUE(eq["ok"].get<bool>());
  // First place is worth 0.5 x 50 = 25. Second has chance 0.3 x 5/7 + 0.2 x 5/8 = 0.3393, worth
  // 10.179, and third the remaining 0.1607, worth 3.214: together 38.393.
  EXPECT_NEAR(eq["result"]["equities"][0].get<double>(), 38.393, 1e-3);

  Json pf = call("icm.pushFold", R"({"stacks":[15,10],"payouts":[0.65,0.35],"iterations":200})");
  ASSERT_TRUE(pf["ok"].get<bool>()) << pf.dump();
  const Json& r = pf["result"];
  EXPECT_EQ(r["n"], 2);
  EXPECT_EQ(r["push"].size(), 2u);
  // The first index is the player who shoves and the second the one who calls. Nobody calls their
  // own shove, so the diagonal is null.
  EXPECT_TRUE(r["call"][0][0].is_null());
  EXPECT_EQ(r["call"][0][1].size(), 169u);
  EXPECT_TRUE(r["callFoldEv"][0][1].is_number());
  EXPECT_LE(r["iters"].get<int>(), 200);
}

// Bad stacks, payouts and antes: a bilingual error, never a crash or a NaN.
TEST(IcmCommands, BadInput) {
  // The last case gives one range where two callers are left: players defaults to 9, and position
  // 0 has both blinds behind it.
  struct { const char* cmd; const char* args; const char* inEnglish; } bad[] = {
      {"icm.equity", R"({"stacks":[10,-5],"payouts":[50,30]})", "negative"},
      {"icm.equity", R"({"stacks":[10,"x"],"payouts":[50,30]})", "must be a number"},
      {"icm.equity", R"({"stacks":"10,5","payouts":[50,30]})", "list of numbers"},
      {"icm.equity", R"({"stacks":[1,1,1,1,1,1,1,1,1,1,1],"payouts":[50]})", "1 to 10"},
      {"icm.equity", R"({"stacks":[10,5],"payouts":[0,0]})", "sum to zero"},
      {"icm.equity", R"({"stacks":[10,5],"payouts":[50,-1]})", "negative"},
      {"icm.finalStacks", R"({"finals":[10,5],"starting":[10],"payouts":[1]})", "one starting stack"},
      {"icm.pushFold", R"({"stacks":[10],"payouts":[1]})", "ICM push/fold: 2 to 9 players"},
      {"icm.pushFold", R"({"stacks":[1,1,1,1,1,1,1,1,1,1],"payouts":[1]})", "ICM push/fold: 2 to 9 players"},
      {"icm.pushFold", R"({"stacks":[10,0],"payouts":[1]})", "positive"},
      {"icm.pushFold", R"({"stacks":[10,10],"payouts":[1],"ante":-1,"anteType":"bb"})", "ante"},
      {"icm.pushFold", R"({"stacks":[10,10],"payouts":[1],"ante":"big"})", "expected a number"},
      {"icm.callShove", R"({"hand":{"seats":[{"stack":-1}]},"hero":0,"equity":0.5,"payouts":[1]})", "zero or more"},
      {"pushfold.solve", R"({"stack":-3,"position":0})", "positive"},
      {"pushfold.solve", R"({"spot":{"stack":10,"callerPosts":[1,"a"],"dead":1.5}})", "number"},
      {"pushfold.solve", R"({"spot":{"stack":10,"callerPosts":[],"dead":1.5}})", "1 to 9"},
      {"pushfold.chart", R"({"stack":10,"position":0,"ante":-0.5})", "negative"},
      {"pushfold.pushEv", R"({"class":"AKs","stack":10,"position":0,"calls":["QQ+"]})", "2 ranges expected"},
  };
  for (const auto& b : bad) {
    Json e = call(b.cmd, b.args);
    ASSERT_FALSE(e["ok"].get<bool>()) << b.cmd << " " << b.args;
    EXPECT_NE(e["error"]["en"].get<std::string>().find(b.inEnglish), std::string::npos) << e.dump();
    // The French text is checked for presence alone; the fragments are matched in English.
    EXPECT_FALSE(e["error"]["fr"].get<std::string>().empty());
  }
}

}  // namespace
}  // namespace vaskel::api
