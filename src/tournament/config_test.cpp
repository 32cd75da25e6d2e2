/*
 * Exercises the tournament configuration from its defaults to its JSON form. The tests parse a
 * literal, pass it to configFromJson, alone or over a base, and inspect either the resulting
 * fields or the error text. Reading starts from a complete configuration, so a short literal is
 * enough to isolate one rule, and what it leaves out shows what the base supplied. The current
 * language is state shared between tests: the default name depends on it, so a test that switches
 * it must switch it back.
 */
#include "tournament/config.h"

#include <gtest/gtest.h>

#include "tournament/config_json.h"
#include "tournament/structure.h"

namespace vaskel {
namespace {

using nlohmann::json;

TEST(Config, Defaults) {
  TournamentConfig c = defaultConfig();
  EXPECT_EQ(c.name, "MTT d’entraînement");
  EXPECT_EQ(c.fieldSize, 300);
  EXPECT_EQ(c.buyin, 10);
  EXPECT_EQ(c.startBB, 100);
  EXPECT_EQ(c.levelMinutes, 8);
  EXPECT_EQ(c.structure, Structure::Standard);
  EXPECT_EQ(c.antes, AnteRule::BigBlind);
  EXPECT_EQ(c.anteFromLevel, 3);
  EXPECT_EQ(c.seatsPerTable, 9);
  EXPECT_EQ(c.seed, 1);
  EXPECT_FALSE(c.paidPlaces || c.opponents || c.stage || c.objective || c.catalogId);
  EXPECT_TRUE(validateConfig(c));
  // The default name follows the current language. French is put back at the end because the first
  // expectation of this test, and other tests that run later, count on it.
  setLanguage(Lang::En);
  EXPECT_EQ(defaultConfig().name, "Training MTT");
  setLanguage(Lang::Fr);
}

TEST(Config, JsonLaysFieldsOverDefaults) {
  // The name is not optional, so null keeps the default here, whereas null on anteFromLevel below
  // clears the value.
  auto c = configFromJson(json::parse(R"({"fieldSize":9,"structure":"turbo","name":null})"));
  ASSERT_TRUE(c) << c.error().text.en;
  EXPECT_EQ(c->fieldSize, 9);
  EXPECT_EQ(c->structure, Structure::Turbo);
  EXPECT_EQ(c->name, defaultConfig().name);
  EXPECT_EQ(c->anteFromLevel, 3);

  // An explicit null removes the ante level: never an ante.
  auto never = configFromJson(json::parse(R"({"anteFromLevel":null})"));
  ASSERT_TRUE(never);
  EXPECT_FALSE(never->anteFromLevel);
  // Level 20 lies far beyond the default ante start of 3, so a zero ante here shows that the
  // removal reached the level computation.
  EXPECT_EQ(levelAt(*never, 20).ante, 0);
}

TEST(Config, JsonRoundTrip) {
  // The null anteFromLevel is the delicate part of the trip: configToJson has to write it out,
  // since a missing field would come back as the default 3 and break the equality. The seed is the
  // largest accepted value; one more is refused further down.
  auto c = configFromJson(json::parse(R"({
    "name":"Gros tapis juste à ta droite","fieldSize":300,"buyin":20,"levelMinutes":6,
    "structure":"turbo","antes":"classic","anteFromLevel":null,"seatsPerTable":6,"seed":999999999,
    "paidPlaces":45,"opponents":"mixte","objective":"icm","catalogId":"sc-bigright",
    "stage":{"id":"scenario","remaining":6,"avgBB":25,"hero":"short",
             "tableBB":[12,24,18,22,15,59],"tableArch":["","","","","","lag"]}})"));
  ASSERT_TRUE(c) << c.error().text.en;
  EXPECT_EQ(c->stage->tableArch[5], "lag");
  auto back = configFromJson(configToJson(*c));
  ASSERT_TRUE(back) << back.error().text.en;
  EXPECT_EQ(*back, *c);
}

// The catalogue lays a stage override over an entry's stage field by field.
TEST(Config, StageMergesOverTheBase) {
  auto base = configFromJson(json::parse(R"({"stage":{"id":"tf","remaining":9,"avgBB":25,"hero":"random"}})"));
  ASSERT_TRUE(base);
  // The override names only the hero's stack. The stage passes validation because remaining 9 and
  // avgBB 25 come from the base before the result is checked.
  auto merged = configFromJson(json::parse(R"({"stage":{"hero":"short"}})"), *base);
  ASSERT_TRUE(merged) << merged.error().text.en;
  EXPECT_EQ(merged->stage->id, "tf");
  EXPECT_EQ(merged->stage->remaining, 9);
  EXPECT_EQ(merged->stage->hero, HeroStack::Short);
  EXPECT_TRUE(laterStage(*merged));
  auto dropped = configFromJson(json::parse(R"({"stage":null})"), *base);
  ASSERT_TRUE(dropped);
  EXPECT_FALSE(laterStage(*dropped));
  // An unknown stage id reads as a start from the first hand.
  auto unknown = configFromJson(json::parse(R"({"stage":{"id":"fin"}})"));
  // No remaining, avgBB or hero is demanded here, unlike for "bulle" in the refusals below. The
  // stage stays set, but with the id "debut", which laterStage does not count.
  ASSERT_TRUE(unknown) << unknown.error().text.en;
  EXPECT_EQ(unknown->stage->id, "debut");
  EXPECT_FALSE(laterStage(*unknown));
  EXPECT_TRUE(validateConfig(*unknown).ok());
}

TEST(Config, BadFieldsAreNamed) {
  struct Case {
    const char* cfg;
    const char* field;
  } cases[] = {
      {R"({"fieldSize":1})", "fieldSize"},
      {R"({"fieldSize":3001})", "fieldSize"},
      {R"({"fieldSize":12.5})", "fieldSize"},
      {R"({"fieldSize":"300"})", "fieldSize"},
      {R"({"buyin":-1})", "buyin"},
      {R"({"startBB":0})", "startBB"},
      {R"({"levelMinutes":0})", "levelMinutes"},
      {R"({"structure":"slow"})", "structure"},
      {R"({"antes":"all"})", "antes"},
      {R"({"anteFromLevel":0})", "anteFromLevel"},
      {R"({"seatsPerTable":8})", "seatsPerTable"},
      {R"({"seed":1000000000})", "seed"},
      {R"({"seed":-1})", "seed"},
      {R"({"paidPlaces":0})", "paidPlaces"},
      {R"({"opponents":"requins"})", "opponents"},
      {R"({"name":5})", "name"},
      {R"({"stage":{"id":5}})", "stage.id"},
      {R"({"stage":{"id":"bulle","avgBB":20,"hero":"short"}})", "stage.remaining"},
      {R"({"stage":{"id":"bulle","remaining":50,"hero":"short"}})", "stage.avgBB"},
      {R"({"stage":{"id":"bulle","remaining":50,"avgBB":20}})", "stage.hero"},
      {R"({"stage":{"id":"bulle","remaining":50,"avgBB":20,"hero":"tiny"}})", "stage.hero"},
      {R"({"stage":{"id":"tf","remaining":9,"avgBB":20,"hero":"short","tableBB":[10]}})", "stage.tableBB"},
      {R"({"stage":{"id":"tf","remaining":9,"avgBB":20,"hero":"short","tableBB":[10,0]}})", "stage.tableBB"},
      {R"({"stage":{"id":"tf","remaining":3,"avgBB":20,"hero":"short","tableBB":[10,10],"tableArch":["","","lag"]}})",
       "stage.tableArch"},
      {R"({"stage":{"id":"tf","remaining":3,"avgBB":20,"hero":"short","tableBB":[10,10],"tableArch":["","shark"]}})",
       "stage.tableArch"},
      {R"({"stage":[1]})", "stage"},
  };
  for (const Case& c : cases) {
    auto r = configFromJson(json::parse(c.cfg));
    // ASSERT leaves the test at the first accepted case, since there would be no error text to
    // search below.
    ASSERT_FALSE(r) << c.cfg;
    // The quotes are part of the search, so an error about "stage.id" cannot pass for one about
    // "stage".
    EXPECT_NE(r.error().text.en.find(std::string("\"") + c.field + "\""), std::string::npos) << r.error().text.en;
    EXPECT_NE(r.error().text.fr.find(std::string("« ") + c.field + " »"), std::string::npos) << r.error().text.fr;
  }
  EXPECT_FALSE(configFromJson(json::parse("[]")));
}

}  // namespace
}  // namespace vaskel
