/*
 * Pins the numbers the rest of the program relies on: card encoding, grid positions, disjoint pair
 * counts, range weights and the output of the random generator. Expected values are written out by
 * hand where they can be counted, and round trips cover the text forms. A failure here usually
 * means that an encoding has moved, which would also change the meaning of indexes kept elsewhere.
 */
#include "core/cards.h"

#include <gtest/gtest.h>

#include <set>

#include "core/rng.h"

namespace vaskel {
namespace {

TEST(Cards, TextsAndParsing) {
  // 48 is 12 * 4 + 0, the ace in the first suit.
  EXPECT_EQ(cardText(48), "As");
  EXPECT_EQ(cardText(makeCard(8, 2)), "Td");
  EXPECT_EQ(cardText(3), "2c");
  for (Card c = 0; c < 52; ++c) EXPECT_EQ(*parseCard(cardText(c)), c);
  EXPECT_EQ(*parseCard("10h"), makeCard(8, 1));
  auto packed = parseCards("AsKd, 7c  2h");
  ASSERT_TRUE(packed);
  EXPECT_EQ(cardsText(*packed), "As Kd 7c 2h");
}

TEST(Cards, BadCardsAreRejectedInBothLanguages) {
  for (const char* bad : {"", "A", "Ax", "1s", "AsK", "Zs", "As As"}) {
    auto r = parseCards(bad);
    // Empty text is the one entry that is valid: it holds no cards.
    if (std::string(bad).empty()) {
      EXPECT_TRUE(r && r->empty());
      continue;
    }
    ASSERT_FALSE(r) << bad;
    EXPECT_FALSE(r.error().text.fr.empty());
    EXPECT_FALSE(r.error().text.en.empty());
  }
  EXPECT_NE(parseCards("As As").error().text.en.find("twice"), std::string::npos);
}

TEST(Classes, GridNamesAndCombos) {
  const auto& cls = handClasses();
  EXPECT_EQ(cls[0].name, "AA");
  EXPECT_EQ(cls[1].name, "AKs");
  EXPECT_EQ(cls[2].name, "AQs");
  EXPECT_EQ(cls[12].name, "A2s");
  EXPECT_EQ(cls[13].name, "AKo");
  EXPECT_EQ(cls[14].name, "KK");
  EXPECT_EQ(cls[15].name, "KQs");
  EXPECT_EQ(cls[26].name, "AQo");
  EXPECT_EQ(cls[156].name, "A2o");
  // Row 12, column 11: 12 * 13 + 11 = 167, with ranks 1 and 0.
  EXPECT_EQ(cls[167].name, "32o");
  EXPECT_EQ(cls[168].name, "22");
  std::set<int> seen;
  int total = 0;
  for (const HandClass& h : cls) {
    EXPECT_EQ(h.comboCount(), h.pair ? 6 : h.suited ? 4 : 12);
    for (const Combo& c : h.combos) {
      EXPECT_GE(rankOf(c.a), rankOf(c.b));
      EXPECT_EQ(classOf(c.a, c.b), h.idx);
      // With 1326 combos visited, 1326 distinct indexes prove that no two combos share one.
      seen.insert(comboIndex(c.a, c.b));
      ++total;
    }
    EXPECT_EQ(classByName(h.name), h.idx);
  }
  EXPECT_EQ(total, 1326);
  EXPECT_EQ(seen.size(), 1326u);
  EXPECT_EQ(classOf(48, 44), 1);
  EXPECT_EQ(classOf(44, 48), 1);
  EXPECT_EQ(classOf(48, 45), 13);
  EXPECT_EQ(classOf(45, 48), 13);
  EXPECT_EQ(classByName("KAs"), -1);
  EXPECT_FALSE(parseClass("AKx"));
}

TEST(Classes, PairCounts) {
  auto pc = [](const char* a, const char* b) { return pairCount(classByName(a), classByName(b)); };
  // Each pair of aces leaves one pair made of the other two, hence 6 * 1.
  EXPECT_EQ(pc("AA", "AA"), 6);
  EXPECT_EQ(pc("AA", "KK"), 36);
  // Four suits against the three others: 4 * 3.
  EXPECT_EQ(pc("AKs", "AKs"), 12);
  // Take As Kh: three aces and three kings remain, giving 9 combos, of which 2 are suited. That
  // leaves 7, and 12 * 7 = 84.
  EXPECT_EQ(pc("AKo", "AKo"), 84);
  EXPECT_EQ(pc("AKs", "AKo"), 24);
  EXPECT_EQ(pc("AA", "AKo"), 36);
  EXPECT_EQ(pc("AA", "KQo"), 72);
  EXPECT_EQ(pc("KQo", "AA"), 72);
}

TEST(Ranges, TopBandPercentile) {
  Order order = {0, 14, 1};  // AA, KK, AKs
  EXPECT_EQ(rangeWidth(topOfOrder(order, 0)), 0);
  Order all;
  for (int i = 0; i < kClassCount; ++i) all.push_back(i);
  EXPECT_NEAR(rangeWidth(topOfOrder(all, 1)), 1.0, 1e-9);
  // Widths outside 0 to 1 are clamped, so 7 acts as 1 and -1 as 0.
  EXPECT_NEAR(rangeWidth(topOfOrder(all, 7)), 1.0, 1e-9);
  EXPECT_EQ(rangeWidth(topOfOrder(all, -1)), 0);
  Range r = topOfOrder(order, 9.0 / 1326);
  EXPECT_EQ(r[0], 1.0f);
  EXPECT_EQ(r[14], 0.5f);
  EXPECT_EQ(r[1], 0.0f);
  // Both bounds include all of AA, which cancels out; what is left is the half of KK.
  Range band = bandOfOrder(order, 6.0 / 1326, 9.0 / 1326);
  EXPECT_EQ(band[0], 0.0f);
  EXPECT_EQ(band[14], 0.5f);
  EXPECT_DOUBLE_EQ(orderPercentile(order, 0), 3.0 / 1326);
  EXPECT_DOUBLE_EQ(orderPercentile(order, 14), 9.0 / 1326);
  EXPECT_EQ(orderPercentile(order, 100), 1);
}

TEST(Ranges, TextNotation) {
  // The result is dereferenced unchecked, so these texts must parse.
  auto w = [](const char* text, const char* cls) { return (*parseRange(text))[classByName(cls)]; };
  EXPECT_EQ(w("QQ+", "KK"), 1);
  EXPECT_EQ(w("QQ+", "JJ"), 0);
  EXPECT_EQ(w("ATs+", "AKs"), 1);
  EXPECT_EQ(w("ATs+", "ATo"), 0);
  EXPECT_EQ(w("ATs+", "A9s"), 0);
  EXPECT_EQ(w("A5s-A2s", "A3s"), 1);
  EXPECT_EQ(w("A5s-A2s", "A6s"), 0);
  EXPECT_EQ(w("99-66", "77"), 1);
  EXPECT_EQ(w("AK", "AKo"), 1);
  EXPECT_EQ(w("AK:0.25", "AKs"), 0.25f);
  EXPECT_NEAR(rangeWidth(*parseRange("any")), 1.0, 1e-9);
  EXPECT_NEAR(rangeWidth(*parseRange("22+")), 78.0 / 1326, 1e-9);
  // Each fails for its own reason: a bad suffix, a weight above 1, different high cards, an
  // unknown rank, and a suited class spanned with a pair.
  for (const char* bad : {"AKx", "QQ+:2", "A5s-K2s", "Zz", "AKs-77"}) EXPECT_FALSE(parseRange(bad)) << bad;
  // Exact equality holds because 0.5 survives the four-digit text unchanged.
  Range round = *parseRange(rangeText(*parseRange("QQ+, AKs, T9s:0.5")));
  EXPECT_EQ(round, *parseRange("QQ+, AKs, T9s:0.5"));
}

TEST(Rng, KnownSequencesAndOperations) {
  Rng one(1);
  // Literal outputs: any change to the generator's sequence fails here, even one that keeps its
  // numbers well spread.
  EXPECT_EQ(one.nextU32(), 473542192u);
  EXPECT_EQ(one.nextU32(), 3964317691u);
  EXPECT_EQ(one.nextU32(), 2295682031u);
  Rng zero(0);
  EXPECT_EQ(zero.nextU32(), 47794497u);
  EXPECT_EQ(zero.nextU32(), 2454270595u);
  EXPECT_EQ(zero.nextU32(), 3904855535u);

  Rng a(42);
  // A generator built from a saved state must carry on the same sequence.
  for (int i = 0; i < 7; ++i) a.next();
  Rng b(a.state());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.nextU32(), b.nextU32());

  // A one-element shuffle draws nothing.
  Rng s(5), t(5);
  std::vector<int> single{7};
  s.shuffle(single);
  EXPECT_EQ(s.state(), t.state());

  // Seeds are reduced to 32 bits: 2^32 + 1 behaves as 1; -1 as 2^32 - 1.
  EXPECT_EQ(Rng(4294967297.0).nextU32(), 473542192u);
  EXPECT_EQ(Rng(-1).state(), Rng(4294967295.0).state());

  Rng r(9);
  for (int i = 0; i < 1000; ++i) {
    int k = r.integer(6);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 6);
  }
}

}  // namespace
}  // namespace vaskel
