/*
 * Plays a small seeded tournament through the text dispatcher until the hero has a decision, then
 * checks the maths commands on it. The handle from tournament.create links the calls, and the
 * final destroy releases it.
 */
#include <gtest/gtest.h>

#include "api/registry.h"
#include "core/text.h"

namespace vaskel::api {
namespace {

// Goes through serialized text in both directions, and returns the whole reply with its ok flag.
Json reply(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

TEST(MathsCommands, SectionsAndHudLinesAtTheHerosTurn) {
  // Maths texts come back in the current language only, so the English title compared below
  // depends on this.
  setLanguage(Lang::En);
  const Json cfg = {{"fieldSize", 6}, {"seatsPerTable", 6}, {"seed", 4}, {"startBB", 50}};
  Json created = reply("tournament.create", {{"cfg", cfg}, {"settings", {{"pace", "turbo"}}}});
  ASSERT_TRUE(created["ok"].get<bool>()) << created.dump();
  const int h = created["result"]["handle"];
  double now = 1;
  Json view;
  // Advances the clock by 50 per round, at most to about 1,000,000, and stops as soon as the view
  // offers legal actions.
  for (int i = 0; i < 20000; ++i) {
    reply("tournament.tick", {{"handle", h}, {"now", now += 50}});
    view = reply("tournament.view", {{"handle", h}, {"now", now}})["result"];
    if (!view["legal"].is_null()) break;
  }
  ASSERT_FALSE(view["legal"].is_null()) << "the hero never got to act";
  Json maths = reply("tournament.maths", {{"handle", h}, {"rangeNote", true}});
  ASSERT_TRUE(maths["ok"].get<bool>()) << maths.dump();
  const Json& sections = maths["result"]["sections"];
  ASSERT_FALSE(sections.empty());
  bool pot = false;
  for (const Json& s : sections) {
    pot |= s["title"] == "Pot and pot odds";
    EXPECT_FALSE(s["lines"].empty()) << s.dump();
    for (const Json& l : s["lines"]) EXPECT_TRUE(l.is_string());
  }
  EXPECT_TRUE(pot);
  // Preflop: the action panel shows no maths lines.
  Json hud = reply("tournament.hudMath", {{"handle", h}, {"betTo", 500}});
  ASSERT_TRUE(hud["ok"].get<bool>()) << hud.dump();
  // Having no lines is still a success, not an error.
  EXPECT_TRUE(hud["result"]["lines"].empty());
  Json bad = reply("tournament.hudMath", {{"handle", h}, {"betTo", -5}});
  EXPECT_FALSE(bad["ok"].get<bool>());
  EXPECT_NE(bad.dump().find("betTo"), std::string::npos);
  EXPECT_FALSE(reply("tournament.maths", {{"handle", 99999}})["ok"].get<bool>());
  reply("tournament.destroy", {{"handle", h}});
}

}  // namespace
}  // namespace vaskel::api
