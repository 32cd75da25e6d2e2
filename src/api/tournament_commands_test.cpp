/*
 * Runs the tournament and field commands from JSON text to parsed reply. Expected values are tied
 * to the input: prizes add up to the buy-ins, players split between table and field, and chips are
 * conserved over simulated hands. Seeded calls are repeated to show that equal input gives equal
 * output, and bad input is checked by a fragment of the English error.
 */
#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const std::string& args) { return Json::parse(dispatch(cmd, args)); }

TEST(TournamentCommands, StructureAndPayouts) {
  Json r = call("tournament.structure", R"({"cfg":{"structure":"hyper","fieldSize":9}})");
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  const Json& s = r["result"];
  EXPECT_EQ(s["levels"].size(), 21u);  // up to the top of the hyper ladder
  EXPECT_EQ(s["levels"].back()["bb"], 1000000);
  EXPECT_EQ(s["levels"][2]["anteType"], "bb");
  EXPECT_EQ(s["startingStack"], 10000);
  // The three prizes add up to 90, the buy-ins of 9 players at 10.
  EXPECT_EQ(s["payouts"], Json::parse("[39.68, 27.28, 23.04]"));
  EXPECT_EQ(s["cfg"]["structure"], "hyper");

  Json p = call("tournament.payouts", R"({"fieldSize":300,"buyin":10})");
  EXPECT_EQ(p["result"]["paidPlaces"], 45);
  Json l = call("tournament.level", R"({"levelIdx":100})");
  EXPECT_EQ(l["result"]["sb"], 500000);
}

TEST(TournamentCommands, StageStartAndFieldPreview) {
  const char* cfg = R"({"cfg":{"fieldSize":500,"stage":{"id":"bulle","remaining":79,"avgBB":20,"hero":"random"},"seed":12}})";
  Json a = call("tournament.stageStart", cfg), b = call("tournament.stageStart", cfg);
  ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
  // Compares the whole replies, including the generator state after the draw, so a hidden source
  // of randomness would show up.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["result"]["table"].size(), 9u);
  // 79 players remain and 9 sit at the hero's table, which leaves 70.
  EXPECT_EQ(a["result"]["field"].size(), 70u);
  EXPECT_EQ(a["result"]["remaining"], 79);

  Json f = call("field.simulate", R"({"count":200,"stack":1000,"levelIdx":10,"hands":5,"seed":3,"withField":true})");
  ASSERT_TRUE(f["ok"].get<bool>()) << f.dump();
  int64_t sum = 0;
  for (const Json& s : f["result"]["field"]["stacks"]) sum += s.get<int64_t>();
  // 200 players with 1000 chips each: hands move chips around and knock players out but must not
  // create or lose a chip.
  EXPECT_EQ(sum, 200000);
  EXPECT_EQ(f["result"]["hands"].size(), 5u);

  // The empty cfg fails since the default configuration starts at the first hand and has no later
  // stage to draw.
  struct { const char* cmd; const char* args; const char* inEnglish; } bad[] = {
      {"tournament.stageStart", R"({"cfg":{}})", "first hand"},
      {"tournament.structure", R"({"cfg":{"seatsPerTable":7}})", "seatsPerTable"},
      {"field.simulate", R"({"field":{"stacks":[5,0],"skill":[0.5,0.5]}})", "stack"},
      {"field.simulate", R"({"level":{"bb":0}})", "bb"},
      {"tournament.payouts", R"({"fieldSize":1})", "fieldSize"},
  };
  for (const auto& c : bad) {
    Json e = call(c.cmd, c.args);
    ASSERT_FALSE(e["ok"].get<bool>()) << c.cmd << " " << c.args;
    EXPECT_NE(e["error"]["en"].get<std::string>().find(c.inEnglish), std::string::npos) << e.dump();
  }
}

}  // namespace
}  // namespace vaskel::api
