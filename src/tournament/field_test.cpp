#include "tournament/field.h"

#include <gtest/gtest.h>

#include <map>

#include "tournament/structure_json.h"

namespace vaskel {
namespace {

Level blinds(Chips bb, Chips ante = 0, AnteRule type = AnteRule::None) {
  Level l;
  l.bb = bb;
  l.sb = bb / 2;
  l.ante = ante;
  l.anteType = type;
  return l;
}

Field fieldOf(std::vector<Chips> stacks, double skill = 0.5) {
  Field f;
  f.skill.assign(stacks.size(), skill);
  f.stacks = std::move(stacks);
  return f;
}

TEST(Field, NewFieldDrawsClampedSkills) {
  Rng rng(11);
  Field f = newField(2000, 10000, rng);
  ASSERT_EQ(f.size(), 2000);
  double sum = 0;
  for (int i = 0; i < f.size(); ++i) {
    EXPECT_EQ(f.stacks[i], 10000);
    EXPECT_GE(f.skill[i], 0);
    EXPECT_LE(f.skill[i], 1);
    sum += f.skill[i];
  }
  EXPECT_NEAR(sum / 2000, 0.5, 0.02);
  // One normal (two uniform draws) per player, in order.
  Rng a(11), b(11);
  Field small = newField(3, 500, a);
  for (double s : small.skill) EXPECT_DOUBLE_EQ(s, std::min(1.0, std::max(0.0, b.normal(0.5, 0.18))));
  EXPECT_EQ(a.state(), b.state());
  EXPECT_EQ(newField(0, 500, a).size(), 0);
}

TEST(Field, TooSmallFieldsAndTablesPlayNothing) {
  Rng rng(5);
  Field one = fieldOf({700});
  RngState before = rng.state();
  EXPECT_EQ(simulateField(one, blinds(100), 9, rng), 0);
  EXPECT_EQ(one, fieldOf({700}));
  EXPECT_EQ(rng.state(), before);

  // Two players, one of them without chips: the only table holds a single
  // player with chips and is skipped; the empty one leaves the field.
  Field pair = fieldOf({700, 0});
  EXPECT_EQ(simulateField(pair, blinds(100), 9, rng), 1);
  EXPECT_EQ(pair.stacks, std::vector<Chips>{700});
}

// Blinds (and antes) that empty a player still leave him in that table's pot;
// whoever ends empty is removed at the end of the pass.
TEST(Field, EmptiedBlindsStillContestThePot) {
  struct Case {
    std::vector<Chips> stacks;
    Level level;
    Chips survivor;
  } cases[] = {
      {{50, 50}, blinds(100), 100},
      {{30, 30}, blinds(100, 100, AnteRule::BigBlind), 60},
      {{10, 10, 10}, blinds(100, 13, AnteRule::Classic), 30},
  };
  for (const Case& c : cases)
    for (int seed = 0; seed < 20; ++seed) {
      Rng rng(seed);
      Field f = fieldOf(c.stacks);
      EXPECT_EQ(simulateField(f, c.level, 9, rng), static_cast<int>(c.stacks.size()) - 1);
      EXPECT_EQ(f.stacks, std::vector<Chips>{c.survivor}) << seed;
      EXPECT_EQ(f.skill.size(), 1u);
    }
}

// Over many seeds, fields and levels: chips are conserved, no stack ends at
// zero or below, the lists stay parallel and the count returned is exact.
TEST(Field, SimulatedHandsConserveChips) {
  const AnteRule antes[] = {AnteRule::None, AnteRule::BigBlind, AnteRule::Classic};
  FieldScratch scratch;
  for (int seed = 0; seed < 60; ++seed) {
    Rng rng(seed);
    int count = 2 + rng.integer(400);
    Field f;
    for (int i = 0; i < count; ++i) {
      f.stacks.push_back(1 + rng.integer(rng.chance(0.3) ? 300 : 8000));
      f.skill.push_back(rng.next());
    }
    Chips bb = kBlindLadder[rng.integer(12)];
    AnteRule type = antes[seed % 3];
    Level level = blinds(bb, type == AnteRule::Classic ? bb / 8 : type == AnteRule::BigBlind ? bb : 0, type);
    int seats = seed % 2 ? 6 : 9;
    const Chips total = fieldChips(f);
    for (int hand = 0; hand < 40 && f.size() >= 2; ++hand) {
      int before = f.size();
      int out = simulateField(f, level, seats, rng, scratch);
      ASSERT_EQ(f.size(), before - out);
      ASSERT_EQ(f.stacks.size(), f.skill.size());
      ASSERT_EQ(fieldChips(f), total) << seed << " " << hand;
      for (Chips s : f.stacks) ASSERT_GT(s, 0);
    }
  }
}

TEST(Field, SameSeedSameField) {
  auto run = [](int seed) {
    Rng rng(seed);
    Field f = newField(1000, 5000, rng);
    Level l = blinds(400, 400, AnteRule::BigBlind);
    for (int h = 0; h < 30; ++h) simulateField(f, l, 9, rng);
    return std::pair{f, rng.state()};
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3).first, run(4).first);
}

// Skill tilts the contests: over many hands the strong half of the field ends
// with the larger share of the chips.
TEST(Field, SkillWinsChipsOverTime) {
  Rng rng(21);
  Field f = fieldOf(std::vector<Chips>(900, 20000));
  for (int i = 0; i < f.size(); ++i) f.skill[i] = i % 2 ? 1.0 : 0.0;
  for (int h = 0; h < 300; ++h) simulateField(f, blinds(200), 9, rng);
  Chips strong = 0, weak = 0;
  for (int i = 0; i < f.size(); ++i) (f.skill[i] > 0.5 ? strong : weak) += f.stacks[i];
  EXPECT_GT(strong, weak * 1.2);
}

TEST(Field, DrawFromField) {
  Rng rng(8);
  Field empty;
  RngState before = rng.state();
  EXPECT_FALSE(drawFromField(empty, rng));
  EXPECT_EQ(rng.state(), before);

  Field f = fieldOf({10, 20, 30, 40});
  for (int i = 0; i < 4; ++i) f.skill[i] = i / 10.0;
  Rng copy = rng;
  int idx = copy.integer(4);
  auto p = drawFromField(f, rng);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->stack, (idx + 1) * 10);
  EXPECT_DOUBLE_EQ(p->skill, idx / 10.0);
  ASSERT_EQ(f.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.stacks[i], (i + (i >= idx) + 1) * 10);  // the others keep their order
}

TEST(Field, WeightedPick) {
  Rng rng(2);
  EXPECT_EQ(weightedPickIndex({}, rng), -1);
  EXPECT_EQ(weightedPickIndex({0, 0, 5, 0}, rng), 2);
  const std::vector<char> items = {'a', 'b', 'c'};
  std::map<char, int> seen;
  for (int i = 0; i < 30000; ++i) ++seen[weightedPick(items, {1, 2, 7}, rng)];
  EXPECT_NEAR(seen['a'] / 30000.0, 0.1, 0.01);
  EXPECT_NEAR(seen['b'] / 30000.0, 0.2, 0.015);
  EXPECT_NEAR(seen['c'] / 30000.0, 0.7, 0.015);
}

TEST(Field, JsonRoundTripAndRefusals) {
  Rng rng(4);
  Field f = newField(50, 3000, rng);
  auto back = fieldFromJson(fieldToJson(f));
  ASSERT_TRUE(back) << back.error().text.en;
  EXPECT_EQ(*back, f);
  for (const char* bad : {R"({"stacks":[1,2],"skill":[0.5]})", R"({"stacks":[0],"skill":[0.5]})",
                          R"({"stacks":[10],"skill":[1.5]})", R"({"stacks":[1.5],"skill":[0.5]})", R"([1])"})
    EXPECT_FALSE(fieldFromJson(nlohmann::json::parse(bad))) << bad;
}

}  // namespace
}  // namespace vaskel
