#include <gtest/gtest.h>

#include "api/registry.h"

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

}  // namespace
}  // namespace vaskel::api
