/*
 * Checks how a later-stage start turns a configuration into stacks, a blind level and a hero rank,
 * along with the helpers for seats, hero position, presets and field skills. Most cases build a
 * configuration through staged and stageOf, seed a generator and compare the result with fixed
 * figures or with totals recomputed from the returned stacks. The generator state is part of what
 * is checked, because the draws that follow a start depend on it.
 */
#include "tournament/stage.h"

#include <gtest/gtest.h>

#include <numeric>

#include "bots/persona.h"

namespace vaskel {
namespace {

// Antes run from level 1 and startBB is 100 unless a test passes another value, so a field of 500
// brings 500 x 10000 = 5000000 chips.
TournamentConfig staged(int fieldSize, int seats, Structure s, Stage stage, int startBB = 100) {
  TournamentConfig c = defaultConfig();
  c.fieldSize = fieldSize;
  c.seatsPerTable = seats;
  c.structure = s;
  c.startBB = startBB;
  c.anteFromLevel = 1;
  c.stage = std::move(stage);
  return c;
}

// Leaving tableBB empty makes stageStart draw the stacks of the hero's table; a filled list gives
// them in big blinds, hero first.
Stage stageOf(const char* id, double remaining, double avgBB, HeroStack hero, std::vector<double> tableBB = {}) {
  Stage s;
  s.id = id;
  s.remaining = remaining;
  s.avgBB = avgBB;
  s.hero = hero;
  s.tableBB = std::move(tableBB);
  return s;
}

// Four players round nine seats fall at 0, 2.25, 4.5 and 6.75, which round to 0, 2, 5 and 7: the
// half goes up. No players must give an empty list.
TEST(Stage, SeatSpread) {
  struct Case {
    int players, seats;
    std::vector<int> expected;
  } cases[] = {
      {3, 6, {0, 2, 4}}, {4, 9, {0, 2, 5, 7}}, {1, 9, {0}}, {2, 6, {0, 3}},
      {9, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {0, 6, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(spreadSeats(c.players, c.seats), c.expected) << c.players << "/" << c.seats;
}

// Index 0 is the shortest stack, so the leader of 79 sits at 78. The counts of two to five pin the
// rounding where one place matters most.
TEST(Stage, HeroStackIndex) {
  Rng rng(1);
  struct Case {
    HeroStack h;
    int count, index;
  } cases[] = {
      {HeroStack::Short, 4, 0},  {HeroStack::Short, 5, 1},   {HeroStack::Short, 100, 8},
      {HeroStack::Medium, 9, 4}, {HeroStack::Medium, 2, 0},  {HeroStack::Big, 3, 2},
      {HeroStack::Big, 4, 2},    {HeroStack::Big, 100, 91},  {HeroStack::Leader, 79, 78},
  };
  for (const Case& c : cases) EXPECT_EQ(heroStackIndex(c.h, c.count, rng), c.index) << heroStackId(c.h) << c.count;
  for (int i = 0; i < 50; ++i) {
    int r = heroStackIndex(HeroStack::Random, 7, rng);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
  }
}

// The final table preset follows the seat count: 9 of 300 players, but 6 when six sit at a table.
// A two-player field holds the scenario to 2 instead of 3, and an unknown id keeps the whole field
// with no suggested average.
TEST(Stage, Presets) {
  struct Case {
    const char* id;
    int field, paid, seats, remaining;
    double avg;
  } cases[] = {
      {"debut", 300, 45, 9, 300, 0},   {"milieu", 300, 45, 9, 120, 35}, {"approche", 300, 45, 9, 56, 25},
      {"bulle", 300, 45, 9, 46, 20},   {"itm", 300, 45, 9, 38, 22},     {"tf", 300, 45, 9, 9, 25},
      {"scenario", 300, 45, 9, 3, 15}, {"bulle", 3000, 450, 9, 456, 20}, {"approche", 6, 2, 6, 6, 25},
      {"milieu", 6, 2, 6, 4, 35},      {"tf", 6, 2, 6, 6, 25},          {"scenario", 2, 1, 6, 2, 15},
      {"inconnu", 50, 7, 9, 50, 0},
  };
  for (const Case& c : cases) {
    StagePreset p = stagePreset(c.id, c.field, c.paid, c.seats);
    EXPECT_EQ(p.remaining, c.remaining) << c.id << " " << c.field;
    EXPECT_EQ(p.avgBB, c.avg) << c.id;
  }
  EXPECT_EQ(stageInfo("inconnu").label.en, "Early stage");
  EXPECT_EQ(stageInfo("tf").label.fr, "Table finale");
}

// The rescaling to the mean comes after the raise to 2 BB and can bring a stack back under 2, so
// the bound checked is 1 while the mean must hold almost exactly.
TEST(Stage, SpreadStacksKeepTheMean) {
  Rng rng(9);
  for (double mean : {3.0, 20.0, 60.0}) {
    std::vector<double> v = spreadStacks(500, mean, 0.65, rng);
    ASSERT_EQ(v.size(), 500u);
    EXPECT_NEAR(std::accumulate(v.begin(), v.end(), 0.0) / 500, mean, 1e-9);
    for (double x : v) EXPECT_GT(x, 1);
  }
  // An empty list must consume no random number; otherwise a start with nobody in the field would
  // shift the draws after it.
  RngState before = rng.state();
  EXPECT_TRUE(spreadStacks(0, 20, 0.6, rng).empty());
  EXPECT_EQ(rng.state(), before);
}

// The equal-stack three-handed bubble: three players spread round six seats,
// nobody in the field, 15 big blinds each.
TEST(Stage, GivenTableOfThree) {
  // Six entrants with 5000 chips bring 30000. The given stacks are counted in big blinds of the
  // chosen level, so they total 3 x 15 x 800 = 36000: the blind is rounded to the ladder and the
  // chip total follows it.
  TournamentConfig cfg = staged(6, 6, Structure::Turbo, stageOf("scenario", 3, 15, HeroStack::Medium, {15, 15, 15}), 50);
  Rng rng(cfg.seed);
  auto st = stageStart(cfg, rng);
  ASSERT_TRUE(st) << st.error().text.en;
  ASSERT_EQ(st->table.size(), 3u);
  EXPECT_TRUE(st->field.empty());
  EXPECT_EQ(spreadSeats(3, 6), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(st->bb, 800);  // 30000 chips / 3 / 15 = 667: turbo has 500 and 800, not 600
  EXPECT_EQ(st->bb, levelAt(cfg, st->levelIdx).bb);
  for (Chips c : st->table) EXPECT_EQ(c, 15 * 800);
  EXPECT_EQ(st->totalChips, 36000);
  EXPECT_DOUBLE_EQ(static_cast<double>(st->totalChips) / 3 / st->bb, 15);
  EXPECT_EQ(st->heroRank, 1);
}

TEST(Stage, ShortStacksAreRaisedToTwoBigBlinds) {
  // Stacks of 1 and 0.5 BB both come out at 2 BB. The hero then ties with the third stack, and
  // since rank counts strictly larger stacks, the tie does not push him down.
  TournamentConfig cfg = staged(9, 9, Structure::Turbo, stageOf("scenario", 4, 17, HeroStack::Medium, {1, 34, 0.5, 11}), 75);
  Rng rng(3);
  auto st = stageStart(cfg, rng);
  ASSERT_TRUE(st);
  const Chips d = st->bb;
  EXPECT_EQ(st->table[0], 2 * d);
  EXPECT_EQ(st->table[2], 2 * d);
  EXPECT_EQ(st->table[1], 34 * d);
  EXPECT_EQ(st->heroRank, 3);  // 34 and 11 are above; the other 2 BB stack ties
}

// A table given with fewer stacks than seats while more players are left:
// the others go to the field, so the count of players left holds.
TEST(Stage, PartialTableKeepsThePlayerCount) {
  // The two given stacks are not padded to nine seats; the other 48 of the 50 players left must
  // appear in the field.
  TournamentConfig cfg = staged(300, 9, Structure::Standard, stageOf("scenario", 50, 30, HeroStack::Medium, {20, 30}));
  Rng rng(1);
  auto st = stageStart(cfg, rng);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->table.size(), 2u);
  EXPECT_EQ(st->field.size(), 48u);
  EXPECT_EQ(st->table[0], 20 * st->bb);
}

// With no table given, stacks are drawn for everyone left. Nine left at nine seats means a full
// table and an empty field, the smallest case here.
TEST(Stage, DrawnStacks) {
  struct Case {
    Stage stage;
    int field, seats;
    Structure s;
  } cases[] = {
      {stageOf("bulle", 79, 22, HeroStack::Leader), 500, 9, Structure::Standard},
      {stageOf("tf", 9, 25, HeroStack::Short), 500, 9, Structure::Turbo},
      {stageOf("milieu", 1200, 35, HeroStack::Medium), 3000, 9, Structure::Standard},
      {stageOf("itm", 62, 22, HeroStack::Random), 500, 6, Structure::Hyper},
      {stageOf("approche", 95, 1, HeroStack::Big), 500, 9, Structure::Standard},  // average raised to 3 BB
  };
  for (const Case& c : cases) {
    TournamentConfig cfg = staged(c.field, c.seats, c.s, c.stage);
    Rng rng(cfg.seed);
    auto st = stageStart(cfg, rng);
    ASSERT_TRUE(st) << c.stage.id;
    const int R = static_cast<int>(c.stage.remaining);
    EXPECT_EQ(st->table.size(), static_cast<size_t>(std::min(c.seats, R))) << c.stage.id;
    EXPECT_EQ(st->table.size() + st->field.size(), static_cast<size_t>(R)) << c.stage.id;
    // Stacks are whole multiples of a tenth of the big blind, rounded half up and never under one
    // chip: at a big blind of 3000 the unit is 300.
    const Chips unit = std::max<Chips>(1, static_cast<Chips>(roundHalfUp(st->bb / 10.0)));
    Chips total = 0;
    int above = 0;
    for (const auto* list : {&st->table, &st->field})
      for (Chips x : *list) {
        EXPECT_GE(x, 2 * st->bb);
        EXPECT_EQ(x % unit, 0);
        total += x;
        // The hero's own stack passes through this loop too but is not strictly above itself, so
        // it adds nothing to the count.
        above += x > st->table[0];
      }
    EXPECT_EQ(st->totalChips, total);
    EXPECT_EQ(st->heroRank, 1 + above);
    // The level's big blind is the ladder value closest to the target.
    double target = static_cast<double>(c.field) * startingStack(cfg) / R / std::max(3.0, c.stage.avgBB);
    // For the bubble case the target is 5000000 / 79 / 22, about 2877, and the nearest standard
    // blind is 3000.
    EXPECT_EQ(st->levelIdx, levelForBB(cfg, target));
  }
}

// An index counts from the shortest stack and a rank from the largest, so index 72 of 79 leaves 78
// - 72 = 6 above. Rounding to chip units can turn neighbours into ties, which only improves the
// rank; hence bounds instead of exact ranks.
TEST(Stage, HeroPlaceFollowsTheChoice) {
  auto rank = [](HeroStack h) {
    TournamentConfig cfg = staged(500, 9, Structure::Standard, stageOf("bulle", 79, 20, h));
    Rng rng(cfg.seed);
    return stageStart(cfg, rng)->heroRank;
  };
  EXPECT_EQ(rank(HeroStack::Leader), 1);
  EXPECT_LE(rank(HeroStack::Big), 7);  // index 72 of 79: at most 6 larger
  EXPECT_LE(rank(HeroStack::Medium), 40);  // index 39
  EXPECT_GE(rank(HeroStack::Short), 60);  // index 6: 72 stacks above it before rounding
}

// The generator state is compared along with the stacks, so that the personas and seats drawn
// after the start repeat as well.
TEST(Stage, SameSeedSameStart) {
  TournamentConfig cfg = staged(500, 9, Structure::Standard, stageOf("bulle", 79, 20, HeroStack::Random));
  auto draw = [&](int seed) {
    Rng rng(seed);
    StageStart st = *stageStart(cfg, rng);
    return std::tuple{st.levelIdx, st.table, st.field, st.totalChips, st.heroRank, rng.state()};
  };
  EXPECT_EQ(draw(17), draw(17));
  EXPECT_NE(std::get<1>(draw(17)), std::get<1>(draw(18)));
}

// A start that is not later than the first hand is refused, whether the stage is left at its
// default or names the first one. The last case must name the offending setting in its message.
TEST(Stage, Refusals) {
  Rng rng(1);
  TournamentConfig early = defaultConfig();
  EXPECT_FALSE(stageStart(early, rng));
  early.stage = Stage{};  // id "debut"
  EXPECT_FALSE(stageStart(early, rng));
  TournamentConfig bad = staged(300, 6, Structure::Standard, stageOf("tf", 9, 25, HeroStack::Short, {10, 10, 10, 10, 10, 10, 10}));
  auto r = stageStart(bad, rng);  // seven stacks at a six-seat table
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().text.en.find("tableBB"), std::string::npos);
}

// Generator b replays the opponent draws one by one. Equal states at the end show that
// fieldFromStacks takes nothing beyond one opponent per stack.
TEST(Stage, FieldSkillsFromTiers) {
  TournamentConfig cfg = defaultConfig();
  Rng a(5), b(5);
  Field f = fieldFromStacks({1000, 2000, 3000}, cfg, a);
  ASSERT_EQ(f.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.skill[i], tierSkill(makeOpponent("", b, cfg.buyin, "f")));
  EXPECT_EQ(a.state(), b.state());
}

}  // namespace
}  // namespace vaskel
