/*
 * Tests the figures of the sheets through the command layer: the stored opening ranges first, then
 * the values at the final table. The first test replaces the shared coach data and must put it
 * back. The second creates two tournaments, one before its final table and one already at it, and
 * destroys both at the end.
 */
#include <gtest/gtest.h>

#include "api/command_testing.h"
#include "strategy/preflop/coach_data.h"

namespace vaskel::api {
namespace {

using testing::call;
using testing::ok;

TEST(SheetsCommands, OpensSnapToTheStoredGridAndSayWhenSolutionsAreMissing) {
  // Neither 9.5 nor 0.6 is on the stored grid; the answer reports the values used, 10 and 1, not
  // those asked for.
  Json opens = ok("sheets.opens", {{"players", 9}, {"depth", 9.5}, {"ante", 0.6}});
  EXPECT_EQ(opens["depth"], 10);
  EXPECT_EQ(opens["ante"], 1);
  ASSERT_TRUE(opens["available"].get<bool>());
  // Nine players give eight sheets, since the big blind never opens: seat 6 is the button and seat
  // 7 the small blind.
  EXPECT_EQ(opens["opens"].size(), 8u);
  EXPECT_EQ(opens["opens"][0]["position"], "UTG");
  EXPECT_EQ(opens["opens"][7]["position"], "SB");
  EXPECT_EQ(opens["defense"][6]["opener"], "BTN");
  EXPECT_EQ(opens["depths"].size(), 11u);

  setCoachData({});  // no file: no sheet rather than a made-up one
  Json missing = ok("sheets.opens", {{"players", 6}, {"depth", 40}, {"ante", 1}});
  EXPECT_FALSE(missing["available"].get<bool>());
  EXPECT_FALSE(missing.contains("opens"));
  EXPECT_FALSE(missing["reason"]["en"].get<std::string>().empty());
  // A failed EXPECT does not leave the function, so the shared data is still restored after one.
  resetCoachData();

  EXPECT_FALSE(call("sheets.opens", {{"players", 10}, {"depth", 40}})["ok"].get<bool>());
  EXPECT_FALSE(call("sheets.opens", {{"players", 6}, {"depth", -1}})["ok"].get<bool>());
}

TEST(SheetsCommands, TheFinalTableValuesEveryStackByIcmAndPlainChips) {
  const Json early = {{"fieldSize", 18}, {"structure", "hyper"}, {"seed", 4}};
  const int before = ok("tournament.create", {{"cfg", early}, {"heroName", "Zoé"}})["handle"];
  EXPECT_TRUE(ok("sheets.finalTable", {{"handle", before}}).is_null());

  const Json cfg = {{"fieldSize", 9}, {"structure", "hyper"}, {"seed", 4}};
  const int h = ok("tournament.create", {{"cfg", cfg}, {"heroName", "Zoé"}})["handle"];
  Json ft = ok("sheets.finalTable", {{"handle", h}});
  ASSERT_FALSE(ft.is_null());
  ASSERT_EQ(ft["rows"].size(), 9u);
  double icm = 0, pro = 0, prizes = 0;
  int heroes = 0;
  for (const Json& r : ft["rows"]) {
    icm += r["icm"].get<double>();
    pro += r["proRata"].get<double>();
    heroes += r["hero"].get<bool>();
  }
  for (const Json& p : ft["payouts"]) prizes += p.get<double>();
  EXPECT_GT(prizes, 0);
  // Both methods share out the same prize pool, so each column adds up to the sum of the payouts.
  EXPECT_NEAR(icm, prizes, 1e-6);
  EXPECT_NEAR(pro, prizes, 1e-6);
  EXPECT_EQ(heroes, 1);
  // Equal stacks at the start: every stack is worth the same, by ICM as by chips.
  for (const Json& r : ft["rows"]) EXPECT_NEAR(r["icm"].get<double>(), prizes / 9, 1e-6);

  EXPECT_FALSE(call("sheets.situation", {{"handle", 999999}})["ok"].get<bool>());
  for (int handle : {before, h}) ok("tournament.destroy", {{"handle", handle}});
}

}  // namespace
}  // namespace vaskel::api
