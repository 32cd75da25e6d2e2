#include <gtest/gtest.h>

#include "api/registry.h"
#include "strategy/icm/icm_library.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

TEST(IcmTabCommands, AppendStartsAfreshOverUnreadableTextAndLeaksReadTheResult) {
  const Json mistake = {{"family", "call"}, {"dir", "large"}, {"trap", true}, {"cfgId", "6_20_eq"}, {"nodeId", "7"},
                        {"cls", 40},        {"t", 1000},      {"src", "partie"}, {"label", "ICM final table · BB"},
                        {"hand", "A9o"},    {"lossBB", 1.3}};
  Json live = mistake;
  live.erase("cfgId");
  live.erase("nodeId");
  live["family"] = "push";
  Json r = call("icmtab.append", {{"log", "not json"}, {"srs", "{\"clock\":"}, {"records", {mistake, live, 7}}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["result"]["added"], 2);
  const Json log = Json::parse(r["result"]["log"].get<std::string>());
  const Json srs = Json::parse(r["result"]["srs"].get<std::string>());
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(srs["clock"], 2);
  EXPECT_EQ(srs["items"]["6_20_eq|7|40"]["due"], 4);

  Json leaks = call("icmtab.leaks", {{"log", r["result"]["log"]}, {"srs", r["result"]["srs"]}, {"source", "partie"}});
  ASSERT_TRUE(leaks["ok"].get<bool>()) << leaks.dump();
  EXPECT_EQ(leaks["result"]["total"], 2);
  EXPECT_EQ(leaks["result"]["errors"], 2);
  EXPECT_EQ(leaks["result"]["traps"], 2);
  EXPECT_EQ(leaks["result"]["reviews"], 1);
  EXPECT_EQ(leaks["result"]["due"].size(), 0u);
  EXPECT_FALSE(call("icmtab.leaks", {{"source", "x"}})["ok"].get<bool>());
}

TEST(IcmTabCommands, CalculatorSolvesReadableInputAndExplainsTheRest) {
  Json r = call("icmtab.calc", {{"stacks", "12 8 15 10 20 6 9"}, {"payouts", "50 30 20"}, {"ante", "bb"}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  const Json& res = r["result"];
  EXPECT_TRUE(res["message"].is_null());
  EXPECT_EQ(res["names"][0], "MP");
  EXPECT_EQ(res["push"].size(), 7u);
  EXPECT_TRUE(res["push"][6].is_null());  // the big blind never shoves first
  EXPECT_GT(res["pushWidth"][5].get<double>(), res["pushWidth"][0].get<double>());  // SB wider than MP
  EXPECT_TRUE(res["call"][0][1].is_array());
  EXPECT_LE(res["iters"].get<int>(), 1000);

  Json bad = call("icmtab.calc", {{"stacks", "12"}, {"payouts", "50 30"}});
  ASSERT_TRUE(bad["ok"].get<bool>());
  EXPECT_EQ(bad["result"]["message"]["en"], "2 to 9 stacks, in BB, in preflop action order (first to act … SB, BB).");
  EXPECT_FALSE(bad["result"].contains("push"));
  Json none = call("icmtab.calc", {{"stacks", "12 9"}, {"payouts", "0;0"}});
  EXPECT_EQ(none["result"]["message"]["en"], "Enter at least one payout.");
}

TEST(IcmTabCommands, PracticeDrawsAQuestionAndGradesBothWaysIntoTheLog) {
  setIcmIndex({"3_10_eq", "4_15_eq"}, "icm/");
  Json d = call("icmtab.draw", {{"srs", ""}, {"players", 4}, {"traps", true}, {"seed", 11}});
  ASSERT_TRUE(d["ok"].get<bool>()) << d.dump();
  const Json q = d["result"]["question"];
  ASSERT_TRUE(q.is_object()) << d.dump();
  EXPECT_EQ(q["cfgId"], "4_15_eq");
  EXPECT_EQ(q["seats"].size(), 4u);
  EXPECT_EQ(q["actions"].size(), q["icm"].size());
  EXPECT_NE(q["bestIcm"], q["bestChip"]);
  const std::string cls = q["className"];
  const Card a = q["cards"][0].get<int>(), b = q["cards"][1].get<int>();
  EXPECT_EQ(handClass(classOf(a, b)).name, cls);

  const Json base = {{"cfgId", q["cfgId"]}, {"node", q["node"]}, {"cls", q["cls"]}, {"t", 5}};
  Json wrong = base;
  wrong["chosen"] = q["bestChip"];
  wrong["log"] = "";
  wrong["srs"] = "";
  Json g = call("icmtab.grade", wrong);
  ASSERT_TRUE(g["ok"].get<bool>()) << g.dump();
  EXPECT_FALSE(g["result"]["answer"]["ok"].get<bool>()) << g.dump();
  EXPECT_TRUE(g["result"]["answer"]["trap"].get<bool>());
  const Json srs = Json::parse(g["result"]["srs"].get<std::string>());
  EXPECT_EQ(srs["clock"], 1);
  EXPECT_EQ(srs["items"].size(), 1u);

  Json right = base;
  right["chosen"] = q["bestIcm"];
  right["log"] = g["result"]["log"];
  right["srs"] = g["result"]["srs"];
  Json g2 = call("icmtab.grade", right);
  ASSERT_TRUE(g2["result"]["answer"]["ok"].get<bool>()) << g2.dump();
  EXPECT_EQ(Json::parse(g2["result"]["log"].get<std::string>()).size(), 2u);

  // Three other decisions later the missed hand comes back as a review.
  const Json other = {{"family", "push"}, {"dir", "ok"}};
  Json r3 = call("icmtab.append", {{"log", ""}, {"srs", g["result"]["srs"]}, {"records", {other, other, other}}});
  Json review = call("icmtab.draw", {{"srs", r3["result"]["srs"]}, {"players", 0}, {"traps", false}, {"seed", 2}});
  ASSERT_TRUE(review["result"]["question"].is_object());
  EXPECT_TRUE(review["result"]["question"]["review"].get<bool>());
  EXPECT_EQ(review["result"]["question"]["cls"], q["cls"]);

  Json bad = base;
  bad["chosen"] = 9;
  EXPECT_FALSE(call("icmtab.grade", bad)["ok"].get<bool>());
  EXPECT_FALSE(call("icmtab.draw", {{"players", 8}})["ok"].get<bool>());
  resetIcmIndex();
}

}  // namespace
}  // namespace vaskel::api
