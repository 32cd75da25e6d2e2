/*
 * Checks the commands for choosing a tournament through dispatch, so arguments and answers cross
 * as JSON text. One test reads the catalogue and one adjusted entry; the other feeds broken saves,
 * a malformed log and a negative buy-in. The catalogue counts are exact, so adding an entry, a
 * family or a goal means updating them here.
 */
#include <gtest/gtest.h>

#include "api/registry.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

TEST(SetupCommands, EntriesCarryTheirConfigurationAndFigures) {
  Json r = call("catalog.list", Json::object());
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  const Json& entries = r["result"]["entries"];
  ASSERT_EQ(entries.size(), 29u);
  const Json* behind = nullptr;
  for (const Json& e : entries)
    if (e["id"] == "sc-hu-behind") behind = &e;
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ((*behind)["playersAtStart"], 2);
  EXPECT_EQ((*behind)["averageDepth"], 20.0);
  EXPECT_EQ((*behind)["cfg"]["objective"], "hu");
  EXPECT_EQ((*behind)["cfg"]["opponents"], "gto");
  EXPECT_EQ(r["result"]["families"].size(), 5u);
  EXPECT_EQ(r["result"]["goals"].size(), 9u);

  // The override names only "hero" inside "stage". That "remaining" is still 4 shows that nested
  // objects are merged, not replaced.
  Json c = call("catalog.config", {{"id", "tf-4"}, {"overrides", {{"seed", 42}, {"stage", {{"hero", "leader"}}}}}});
  ASSERT_TRUE(c["ok"].get<bool>()) << c.dump();
  EXPECT_EQ(c["result"]["cfg"]["seed"], 42);
  EXPECT_EQ(c["result"]["cfg"]["stage"]["hero"], "leader");
  EXPECT_EQ(c["result"]["cfg"]["stage"]["remaining"], 4.0);
  EXPECT_FALSE(call("catalog.config", {{"id", "nope"}})["ok"].get<bool>());
}

TEST(SetupCommands, BadInputIsRefusedOrSkipped) {
  // A save that is not one is an error, not a crash.
  for (const char* text : {"", "{not json", R"({"cfg":1})", "[]"}) {
    Json r = call("goal.ofSave", {{"text", text}});
    EXPECT_FALSE(r["ok"].get<bool>()) << text;
  }
  // Log records of the wrong shape are skipped; an unreadable log reads as empty.
  Json log = Json::array({Json{{"kind", 3}}, Json{{"kind", "open"}, {"loss", "x"}}, 7, nullptr});
  // None of the four records has both a text kind and a numeric loss, and "results" is not a list,
  // so the recommendation is made from no history.
  Json r = call("catalog.recommend", {{"log", log}, {"results", "oops"}, {"now", 1e12}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["result"]["id"], "tf-6");
  EXPECT_EQ(r["result"]["source"], "none");
  EXPECT_FALSE(call("bankroll.advice", {{"balance", 10}, {"buyin", -1}})["ok"].get<bool>());
}

}  // namespace
}  // namespace vaskel::api
