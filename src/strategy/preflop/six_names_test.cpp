/*
 * Checks the text forms of the six library in both directions: names are written, parsed and
 * compared with the configuration they came from, and malformed names and segments must fail with
 * the exact bilingual message. The shipped lists are checked by size, uniqueness and composition,
 * so a change to the depth grid or to an exclusion rule shows up in the counts.
 */
#include "strategy/preflop/six_names.h"

#include <gtest/gtest.h>

#include <set>

namespace vaskel {
namespace {

// Fields left unset rely on the struct defaults, so changing those defaults changes the expected
// names: quad sets only n and maxWay and still expects "q-5_20_1".
TEST(SixNames, ConfigNamesRoundTrip) {
  struct Case {
    SolutionConfig cfg;
    const char* name;
  };
  SolutionConfig uneven;
  uneven.n = 6;
  uneven.S = 40;
  uneven.stacks = {40, 40, 20, 40, 40, 40};
  SolutionConfig quad;
  quad.n = 5;
  quad.maxWay = 4;
  SolutionConfig multi;
  multi.multi = true;
  SolutionConfig plain;
  plain.n = 2;
  plain.S = 2.5;
  plain.A = 0;
  SolutionConfig all;
  all.n = 3;
  all.S = 30;
  all.multi = true;
  all.maxWay = 4;
  all.stacks = {30, 12.5, 30};
  const Case cases[] = {{uneven, "u-6_40_1_40-40-20-40-40-40"},
                        {quad, "q-5_20_1"},
                        {multi, "m-6_20_1"},
                        {plain, "2_2.5_0"},
                        {all, "mqu-3_30_1_30-12.5-30"}};
  for (const Case& c : cases) {
    EXPECT_EQ(configName(c.cfg), c.name);
    auto back = parseConfigName(c.name);
    ASSERT_TRUE(back.ok()) << c.name;
    // The defaulted equality compares all the fields, so a flag or stack lost in parsing fails
    // here.
    EXPECT_EQ(*back, c.cfg) << c.name;
  }
  EXPECT_EQ(plainConfigName(6, 20, 1), "6_20_1");
}

TEST(SixNames, UnknownConfigurations) {
  // Among these, "6_20_12" has a two-digit ante, "m6_20_1" lacks the dash after its prefix, and
  // "6_20_1.bin" has text after the ante.
  for (const char* bad : {"", "6_20", "x-6_20_1", "6_20_12", "u-6_40_1", "6_20_1_40-40", "m6_20_1", "6_20_1.bin"}) {
    auto r = parseConfigName(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error().text.en, std::string("unknown configuration: ") + bad);
    EXPECT_EQ(r.error().text.fr, std::string("configuration inconnue : ") + bad);
  }
}

TEST(SixNames, KeySegments) {
  auto r = parseKeySegment("3r2,5");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->p, 3);
  EXPECT_EQ(r->a, Action::Raise);
  EXPECT_DOUBLE_EQ(r->size.value(), 2.5);
  auto plain = parseKeySegment("0j");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain->a, Action::Allin);
  EXPECT_FALSE(plain->size.has_value());
  auto bad = parseKeySegment("3x");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().text.en, "invalid key segment: 3x");
  EXPECT_EQ(bad.error().text.fr, "segment de clé invalide : 3x");
  // A full stop is not part of a segment, and a seat is a single digit.
  EXPECT_FALSE(parseKeySegment("3r.").ok());
  EXPECT_FALSE(parseKeySegment("12r").ok());
}

TEST(SixNames, PositionNames) {
  EXPECT_EQ(sixPositionName(6, 0), "UTG");
  EXPECT_EQ(sixPositionName(6, 3), "BTN");
  EXPECT_EQ(sixPositionName(5, 0), "HJ");
  EXPECT_EQ(sixPositionName(3, 0), "BTN");
  EXPECT_EQ(sixPositionName(2, 0), "SB");
  EXPECT_EQ(sixPositionName(2, 1), "BB");
  // Eight players fall outside the named tables, so the seat is numbered from 1.
  EXPECT_EQ(sixPositionName(8, 2), "J3");
}

TEST(SixNames, ShippedLists) {
  std::vector<std::string> names = shippedSixNames();
  EXPECT_EQ(names.size(), 296u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 296u);
  int multi = 0, quad = 0, uneven = 0;
  for (const std::string& name : names) {
    auto cfg = parseConfigName(name);
    ASSERT_TRUE(cfg.ok()) << name;
    EXPECT_EQ(configName(*cfg), name);
    multi += cfg->multi;
    quad += cfg->maxWay == 4;
    uneven += !cfg->stacks.empty();
  }
  // 89 is 5 × 19 less the six excluded depths; 12 is two short stacks times six seats.
  EXPECT_EQ(multi, 89);
  EXPECT_EQ(quad, 5);
  EXPECT_EQ(uneven, 12);
  std::vector<ExploitEntry> x = shippedExploitEntries();
  EXPECT_EQ(x.size(), 210u);
  EXPECT_EQ(x.front().id, "2_20_1_0_serre");
  for (const ExploitEntry& e : x) EXPECT_TRUE(e.V > 0 || e.prof == LockProfile::Serre || e.prof == LockProfile::Large);
}

}  // namespace
}  // namespace vaskel
