/*
 * Drives commands by name through dispatch, with JSON text in and out, and checks both the results
 * and the error objects. The helper parses each answer, so a reply that is not valid JSON throws
 * and fails the test. The last test fills a local Registry of its own and only reads the names of
 * the shared one.
 */
#include "api/registry.h"

#include <gtest/gtest.h>

#include "core/cards.h"

namespace vaskel::api {
namespace {

Json call(const std::string& cmd, const std::string& args) { return Json::parse(dispatch(cmd, args)); }

TEST(Dispatch, EvalAndErrors) {
  Json r = call("eval", R"({"cards":"As Ks Qs Js Ts 2d 3c"})");
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["result"]["value"], 0x8c0000);
  EXPECT_EQ(r["result"]["en"], "Royal flush");
  EXPECT_EQ(r["result"]["fr"], "Quinte flush au As");

  // 48 cards in hand leave 4: a 4-card board cannot be completed.
  Json deck = Json::array(), board = Json::array();
  // Cards c and c + 1 form one hand, so 0 to 47 give 24 hands and the board takes 48 to 51. No
  // card appears twice, so a duplicate cannot be the error.
  for (int c = 0; c < 48; c += 2) deck.push_back(cardText(static_cast<Card>(c)) + " " + cardText(static_cast<Card>(c + 1)));
  for (int c = 48; c < 52; ++c) board.push_back(cardText(static_cast<Card>(c)));
  // The table below keeps only this string's c_str() pointer, so the string must live until the
  // loop ends.
  const std::string twentyFourHands = Json{{"hands", deck}, {"board", board}}.dump();
  struct { const char* cmd; const char* args; const char* inEnglish; } bad[] = {
      {"eval", R"({"cards":"As Kx"})", "invalid card"},
      {"eval", "{not json", "not valid JSON"},
      {"eval", "[1,2]", "JSON object"},
      {"nope", "{}", "unknown command"},
      {"equity.vsRange", R"({"class":"AKx","range":"QQ+"})", "unknown hand class"},
      {"equity.vsRange", R"({"class":"AKs","range":"QQ+:3"})", "weight"},
      {"range.top", R"({"width":"wide"})", "expected a number"},
      {"equity.exact", R"({"hands":["As Ks","As Qd"]})", "used twice"},
      {"equity.exact", twentyFourHands.c_str(), "not enough cards"},
      {"rng.next", R"({"state":{"a":1}})", "32-bit"},
  };
  for (const auto& b : bad) {
    Json e = call(b.cmd, b.args);
    ASSERT_FALSE(e["ok"].get<bool>()) << b.cmd << " " << b.args;
    EXPECT_NE(e["error"]["en"].get<std::string>().find(b.inEnglish), std::string::npos) << e.dump();
    EXPECT_FALSE(e["error"]["fr"].get<std::string>().empty());
  }
}

TEST(Dispatch, RangeAndRng) {
  Json top = call("range.top", R"({"width":0.5,"order":"equity"})");
  ASSERT_TRUE(top["ok"].get<bool>());
  EXPECT_NEAR(top["result"]["width"].get<double>(), 0.5, 1e-6);
  Json rng = call("rng.next", R"({"seed":1,"count":3})");
  EXPECT_EQ(rng["result"]["values"], Json({473542192u, 3964317691u, 2295682031u}));
  // Resuming from the state left by 3 draws must give the 4th draw of the same seed: index 0 here
  // against index 3 of the direct run.
  Json cont = call("rng.next", Json{{"state", rng["result"]["state"]}, {"count", 1}}.dump());
  Json direct = call("rng.next", R"({"seed":1,"count":4})");
  EXPECT_EQ(cont["result"]["values"][0], direct["result"]["values"][3]);
}

TEST(Registry, RefusesANameRegisteredTwice) {
  Registry r;
  r.add("a.b", [](const Json&) -> Result<Json> { return Json(1); });
  EXPECT_THROW(r.add("a.b", [](const Json&) -> Result<Json> { return Json(2); }), std::logic_error);
  EXPECT_FALSE(registry().names().empty());  // every area's names are distinct
}

}  // namespace
}  // namespace vaskel::api
