#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json ok(const std::string& cmd, const Json& args) {
  Json r = Json::parse(dispatch(cmd, args.dump()));
  EXPECT_TRUE(r["ok"].get<bool>()) << cmd << ": " << r.dump();
  return r["result"];
}

// A six-handed table at 20 big blinds without antes (the data directory's six
// library): every hand asks for the plain 6-player 20 BB solution; at the
// hero's preflop decisions the panel has the stored node, and nothing while
// the others act or after the flop.
TEST(RangePanelCommands, SixHandedDecisionsReadTheStoredNode) {
  const Json cfg = {{"fieldSize", 60}, {"seed", 21}, {"seatsPerTable", 6}, {"startBB", 20}};
  const Json settings = {{"pace", "turbo"}, {"coach", {{"enabled", false}}}};
  const int h = ok("tournament.create", {{"cfg", cfg}, {"settings", settings}})["handle"];
  double now = 1;
  int decisions = 0, withSpot = 0, waits = 0;
  for (int i = 0; i < 20000 && decisions < 5; ++i) {
    ok("tournament.tick", {{"handle", h}, {"now", now += 50}});
    Json view = ok("tournament.view", {{"handle", h}, {"now", now}});
    if (view["hand"].is_null() || view["hand"]["done"].get<bool>()) continue;
    Json p = ok("tournament.rangePanel", {{"handle", h}});
    ASSERT_TRUE(p["library"].get<bool>());
    ASSERT_FALSE(p["preload"].is_null());
    EXPECT_EQ(p["preload"]["S"], 20);
    EXPECT_EQ(p["preload"]["A"], 0);
    EXPECT_TRUE(p["preload"]["loaded"].get<bool>());  // direct file mode loads at once
    const bool heroTurn = !view["legal"].is_null();
    if (!heroTurn || view["hand"]["street"] != 0) {
      EXPECT_TRUE(p["spot"].is_null());
      ++waits;
      continue;
    }
    ++decisions;
    ok("tournament.heroAct", {{"handle", h}, {"action", {{"type", "fold"}}}});
    const Json& s = p["spot"];
    if (s.is_null()) continue;  // a line outside the stored trees
    ++withSpot;
    EXPECT_LE(s["S"].get<double>(), 20);  // the effective stack: another seat may be shorter
    EXPECT_EQ(s["n"], p["preload"]["n"]);
    ASSERT_FALSE(s["actions"].empty());
    for (int c : {0, 84, 168}) {
      double sum = 0;
      for (const Json& a : s["actions"]) sum += a["freq"][c].get<double>();
      EXPECT_NEAR(sum, 1, 1e-3) << s["key"] << " class " << c;
    }
    EXPECT_EQ(s["heroActed"].get<bool>(), !s["reach"].is_null());
  }
  EXPECT_EQ(decisions, 5);
  EXPECT_GE(withSpot, 3);
  EXPECT_GT(waits, 0);
  Json bad = Json::parse(dispatch("tournament.rangePanel", Json{{"handle", 999999}}.dump()));
  EXPECT_FALSE(bad["ok"].get<bool>());
}

}  // namespace
}  // namespace vaskel::api
