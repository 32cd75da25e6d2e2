/*
 * Checks that the catalogue, the configuration it produces and the tournament built from that
 * configuration agree with each other. The cases turn entries into configurations through
 * catalogConfig, then compare them with the entry, with figures written out by hand, or with the
 * seats dealt by Tournament::create. They share nothing but the catalogue itself, so they can run
 * in any order.
 */
#include "tournament/catalog.h"

#include <gtest/gtest.h>

#include <set>

#include "tournament/goal.h"
#include "tournament/tournament.h"

namespace vaskel {
namespace {

TEST(Catalog, EveryEntryStartsAValidTournamentOfItsFamily) {
  std::set<std::string> families;
  for (const CatalogFamily& f : catalogFamilies()) families.insert(f.id);
  ASSERT_EQ(catalogEntries().size(), 29u);  // tf-9 … tf-2, 5 goals, 6 scenarios, 4 late starts, 6 full
  std::set<std::string> ids;
  for (const CatalogEntry& e : catalogEntries()) {
    SCOPED_TRACE(e.id);
    // insert reports false for an id already seen, so a duplicate fails here.
    EXPECT_TRUE(ids.insert(e.id).second);
    EXPECT_TRUE(families.count(e.family));
    if (e.objective) {
      EXPECT_NE(goalDef(*e.objective), nullptr);
    }
    auto cfg = catalogConfig(e);
    // Asserted rather than expected because cfg is dereferenced just below.
    ASSERT_TRUE(cfg) << cfg.error().message();
    EXPECT_EQ(cfg->catalogId, e.id);
    EXPECT_EQ(cfg->objective, e.objective);
    EXPECT_EQ(cfg->name, e.label.current());
    auto t = Tournament::create(*cfg, "Hero", SettingsPatch{}, 0);
    ASSERT_TRUE(t) << t.error().message();
    // The players at the start are the players the tournament deals to.
    EXPECT_EQ(t->remaining(), playersAtStart(*cfg));
  }
}

TEST(Catalog, DerivedFiguresOfEntries) {
  struct Case {
    const char* id;
    int players;
    double depth;
    const char* colour;
  };
  const Case cases[] = {
      {"tf-9", 9, 25, "#E5484D"},         {"tf-6", 6, 22, "#E5484D"},      {"tf-3", 3, 20, "#E5484D"},
      {"sc-bubble3", 3, 15, "#3FB871"},   {"sc-bigright", 6, 25, "#3FB871"}, {"sc-hu-behind", 2, 20, "#3FB871"},
      {"obj-bubble-short", 80, 20, "#E39A48"}, {"st-itm", 62, 22, "#C7A04E"}, {"st-milieu", 200, 35, "#5B9BD5"},
      {"daily", 300, 100, ""},            {"big", 3000, 100, ""},          {"hu", 2, 50, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto cfg = catalogConfig(*findCatalogEntry(c.id));
    ASSERT_TRUE(cfg);
    EXPECT_EQ(playersAtStart(*cfg), c.players);
    EXPECT_DOUBLE_EQ(averageDepth(*cfg), c.depth);
    // Without a later stage the lookup uses "debut", so cfg->stage is read only when it is known
    // to be present.
    EXPECT_STREQ(stageColour(laterStage(*cfg) ? cfg->stage->id : "debut"), c.colour);
  }
}

TEST(Catalog, OverridesMergeTheStageFieldByField) {
  const CatalogEntry& e = *findCatalogEntry("sc-bubble3");
  // The stage override names only the hero, so the other stage fields must come from the entry,
  // while the null clears an optional field.
  auto cfg = catalogConfig(e, {{"seed", 974054}, {"stage", {{"hero", "big"}}}, {"opponents", nullptr}});
  ASSERT_TRUE(cfg) << cfg.error().message();
  EXPECT_EQ(cfg->seed, 974054);
  ASSERT_TRUE(cfg->stage);
  EXPECT_EQ(cfg->stage->hero, HeroStack::Big);
  EXPECT_EQ(cfg->stage->tableBB, (std::vector<double>{15, 15, 15}));  // kept from the entry
  EXPECT_EQ(cfg->paidPlaces, 2);
  EXPECT_FALSE(cfg->opponents);
  // A bad override is refused, naming the field.
  auto bad = catalogConfig(e, {{"fieldSize", 1}});
  // A field of 1 is below kMinField, which is 2, so validateConfig turns it down.
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().text.en.find("fieldSize"), std::string::npos);
}

TEST(Catalog, FixedStacksKeepTheirValuesWhateverTheSeed) {
  const CatalogEntry& e = *findCatalogEntry("sc-bubble3");
  for (int seed : {123, 974054}) {
    auto cfg = catalogConfig(e, {{"seed", seed}});
    ASSERT_TRUE(cfg);
    auto t = Tournament::create(*cfg, "Hero", SettingsPatch{}, 0);
    ASSERT_TRUE(t);
    // Seats can be empty, so only the occupied ones are collected.
    std::vector<Chips> stacks;
    for (int c = 0; c < static_cast<int>(t->state().seats.size()); ++c)
      if (t->state().seats[c]) stacks.push_back(t->stackOf(c));
    ASSERT_EQ(stacks.size(), 3u);
    // The entry gives 15 BB to all three, so comparing the stacks with each other needs no
    // knowledge of the blind level.
    EXPECT_EQ(stacks[0], stacks[1]);
    EXPECT_EQ(stacks[1], stacks[2]);
  }
}

}  // namespace
}  // namespace vaskel
