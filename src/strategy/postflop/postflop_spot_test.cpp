/*
 * Checks the texture names against hand-written examples, the flop library against the class
 * counts, and the suit reduction against all flops of the deck. The last test runs canonicalFlop
 * and suitIsomorphicCount on the same flops, so each confirms the other.
 */
#include "strategy/postflop/postflop_spot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "strategy/postflop/postflop_build.h"
#include "strategy/postflop/postflop_suits.h"

namespace vaskel {
namespace {

std::array<Card, 3> flop(const char* text) {
  // The parse result is dereferenced at once, so the text must be valid and hold at least three
  // cards.
  auto c = *parseCards(text);
  return {c[0], c[1], c[2]};
}

TEST(PostflopSpot, TextureClassesAndTheirEnglish) {
  const struct { const char* flop; const char* fr; const char* en; } cases[] = {
      {"As Kh 7d", "A-high arc-en-ciel", "A-high rainbow"},
      {"Qs Jh 2h", "Q/J-high deux couleurs", "Q/J-high two-tone"},
      {"9c 8d 2s", "T-8 arc-en-ciel", "T-8 rainbow"},
      {"7c 5c 2d", "bas deux couleurs", "low two-tone"},
      {"As Js 6s", "monocolore", "monotone"},
      {"Kd Kc 4s", "pairé haut", "high paired"},
      {"8d 8c Ks", "pairé moyen", "middle paired"},
      {"Ad 3c 3s", "pairé bas", "low paired"},
      {"5d 5c 5s", "brelan", "trips"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flopTextureClass(flop(c.flop)), c.fr) << c.flop;
    EXPECT_EQ(textureClassLabel(c.fr, Lang::En), c.en);
    EXPECT_EQ(textureClassLabel(c.fr, Lang::Fr), c.fr);
  }
}

TEST(PostflopSpot, LibraryFlopsFollowTheClassCounts) {
  auto flops = libraryFlops();
  ASSERT_EQ(flops.size(), 40u);
  std::map<std::string, int> counts;
  std::set<std::string> names;
  for (const auto& f : flops) {
    ++counts[flopTextureClass(f)];
    // Library flops must already be in canonical form, card order included, since the arrays are
    // compared position by position.
    EXPECT_EQ(canonicalFlop(f).cards, f);
    names.insert(flopName(f));
  }
  EXPECT_EQ(names.size(), 40u);
  EXPECT_TRUE(names.count("AsJs6s"));
  for (const auto& [cls, n] : textureClassCounts()) EXPECT_EQ(counts[cls], n) << cls;
  // A second call must return the same flops in the same order.
  EXPECT_EQ(libraryFlops(), flops);
}

TEST(PostflopSuits, IsomorphicCountsCoverEveryFlop) {
  // Every flop falls in one canonical class whose count is its class size.
  std::map<std::string, int> seen;
  std::map<std::string, int> counted;
  // Ascending a < b < c visits each of the 22100 flops once.
  for (Card a = 0; a < 52; ++a)
    for (Card b = a + 1; b < 52; ++b)
      for (Card c = b + 1; c < 52; ++c) {
        const CanonicalFlop k = canonicalFlop({a, b, c});
        ++seen[k.name];
        counted[k.name] = suitIsomorphicCount({a, b, c});
      }
  // 1755 is the known number of flops that differ by more than a renaming of suits.
  EXPECT_EQ(seen.size(), 1755u);
  for (const auto& [name, n] : seen) EXPECT_EQ(counted[name], n) << name;
  // One suit has 4 choices; a pair plus a third suit has 6 * 2 = 12; three different suits have 4
  // * 3 * 2 = 24.
  EXPECT_EQ(suitIsomorphicCount({*parseCard("As"), *parseCard("Js"), *parseCard("6s")}), 4);
  EXPECT_EQ(suitIsomorphicCount({*parseCard("Ks"), *parseCard("Kh"), *parseCard("2d")}), 12);
  EXPECT_EQ(suitIsomorphicCount({*parseCard("Ad"), *parseCard("Kh"), *parseCard("2s")}), 24);
}

}  // namespace
}  // namespace vaskel
