#include <gtest/gtest.h>

#include "api/command_testing.h"

namespace vaskel::api {
namespace {

using testing::call;
using testing::ok;

TEST(TournamentEngineCommands, APageDrivesATournamentThroughItsHandle) {
  const Json cfg = {{"fieldSize", 18}, {"structure", "hyper"}, {"seed", 4}};
  Json created = ok("tournament.create", {{"cfg", cfg}, {"heroName", "Zoé"}, {"settings", {{"pace", "turbo"}}}});
  const int h = created["handle"];
  EXPECT_EQ(created["view"]["heroName"], "Zoé");
  EXPECT_EQ(created["view"]["remaining"], 18);
  // The preview shows the same table without opening a tournament.
  Json preview = ok("tournament.preview", {{"cfg", cfg}, {"heroName", "Zoé"}});
  EXPECT_EQ(preview["seats"], created["view"]["seats"]);
  EXPECT_EQ(preview["tournamentId"], created["view"]["tournamentId"]);

  // Frames until the hero is to act; records of finished hands come with the ticks.
  double now = 1;
  Json view;
  int hands = 0;
  for (int i = 0; i < 5000; ++i) {
    Json tick = ok("tournament.tick", {{"handle", h}, {"now", now += 100}});
    hands += static_cast<int>(tick["handDone"].size());
    view = ok("tournament.view", {{"handle", h}, {"now", now}});
    if (!view["legal"].is_null() && !view["heroClock"].is_null()) break;
  }
  ASSERT_FALSE(view["legal"].is_null());
  // The table shows no other player's cards before a showdown, and no deck.
  EXPECT_FALSE(view["hand"].contains("deck"));
  const int hero = view["heroSeat"];
  for (int c = 0; c < 9; ++c) {
    if (!view["hand"]["seats"][c].is_null() && c != hero) {
      EXPECT_TRUE(view["hand"]["seats"][c]["hole"].empty());
    }
  }
  EXPECT_EQ(view["hand"]["seats"][hero]["hole"].size(), 2u);
  EXPECT_NEAR(view["heroClock"]["windowMs"].get<double>(), 15000, 100);

  Json acted = ok("tournament.heroAct", {{"handle", h}, {"action", {{"type", "fold"}}}});
  EXPECT_TRUE(acted["accepted"].get<bool>());
  Json again = ok("tournament.heroAct", {{"handle", h}, {"action", {{"type", "fold"}}}});
  EXPECT_FALSE(again["accepted"].get<bool>());  // not his turn any more

  // A save read back gives a second tournament in the same state.
  const std::string text = ok("tournament.serialize", {{"handle", h}})["text"];
  Json loaded = ok("tournament.deserialize", {{"text", text}});
  const int h2 = loaded["handle"];
  EXPECT_NE(h2, h);
  EXPECT_EQ(ok("tournament.serialize", {{"handle", h2}})["text"], text);

  ok("tournament.setPaused", {{"handle", h2}, {"paused", true}});
  EXPECT_TRUE(ok("tournament.view", {{"handle", h2}})["paused"].get<bool>());
  Json set = ok("tournament.setSettings", {{"handle", h2}, {"settings", {{"hud", {{"odds", false}}}}}});
  EXPECT_FALSE(set["settings"]["hud"]["odds"].get<bool>());
  EXPECT_TRUE(set["settings"]["hud"]["outs"].get<bool>());
  EXPECT_TRUE(set["wantsSave"].get<bool>());

  EXPECT_TRUE(ok("tournament.destroy", {{"handle", h}})["destroyed"].get<bool>());
  EXPECT_TRUE(ok("tournament.destroy", {{"handle", h2}})["destroyed"].get<bool>());
  EXPECT_FALSE(call("tournament.tick", {{"handle", h}, {"now", now}})["ok"].get<bool>());
}

TEST(TournamentEngineCommands, BadInputIsRefused) {
  struct Case {
    const char* cmd;
    Json args;
  } cases[] = {
      {"tournament.deserialize", {{"text", "{"}}},           {"tournament.deserialize", {{"text", "{\"v\":1}"}}},
      {"tournament.create", {{"cfg", {{"fieldSize", 1}}}}},  {"tournament.create", {{"settings", {{"pace", "warp"}}}}},
      {"tournament.tick", {{"handle", 999999}, {"now", 5}}}, {"tournament.simulate", {{"hero", "random"}}},
  };
  for (const Case& c : cases) {
    Json r = call(c.cmd, c.args);
    EXPECT_FALSE(r["ok"].get<bool>()) << c.cmd << " " << c.args.dump();
    EXPECT_FALSE(r["error"]["fr"].get<std::string>().empty());
  }
}

TEST(TournamentEngineCommands, HeadlessSimulation) {
  Json r = ok("tournament.simulate",
              {{"cfg", {{"fieldSize", 18}, {"structure", "hyper"}}}, {"seed", 3}, {"hero", "reference"}});
  EXPECT_TRUE(r["finished"].get<bool>());
  EXPECT_GE(r["finishPlace"].get<int>(), 1);
  EXPECT_LE(r["finishPlace"].get<int>(), 18);
  EXPECT_GT(r["hands"].get<int>(), 0);
  // The same game again, with every finished hand's record and history.
  Json again = ok("tournament.simulate",
                  {{"cfg", {{"fieldSize", 18}, {"structure", "hyper"}}}, {"seed", 3}, {"records", true}});
  EXPECT_EQ(again["hands"], r["hands"]);
  EXPECT_FALSE(r.contains("records"));
  const Json& recs = again["records"];
  ASSERT_EQ(recs.size(), r["hands"].get<size_t>());
  for (size_t i = 0; i < recs.size(); ++i) {
    if (i) {
      EXPECT_EQ(recs[i]["id"].get<int64_t>(), recs[i - 1]["id"].get<int64_t>() + 1);
    }
    const std::string text = recs[i]["text"];
    EXPECT_EQ(text.find("Hand #" + std::to_string(recs[i]["id"].get<int64_t>()) + ":"), 13u) << text.substr(0, 60);
  }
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
