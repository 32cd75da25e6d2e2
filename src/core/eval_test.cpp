#include "core/eval.h"

#include <gtest/gtest.h>

#include "core/eval_tables.h"
#include "core/rng.h"

namespace vaskel {
namespace {

HandValue eval(const char* text) { return evaluateHand(*parseCards(text)); }

TEST(Evaluate, StatedValues) {
  struct { const char* cards; HandValue value; } cases[] = {
      {"As Ks Qs Js Ts 2d 3c", 0x8c0000}, {"5s 4s 3s 2s As Kd Kc", 0x830000}, {"Ac Ad Ah As Kd Kh 2c", 0x7cb000},
      {"Ah Ad Ac Kd Kh Ks 2c", 0x6cb000}, {"Ah Kh 9h 5h 2h Ks Kd", 0x5cb730}, {"Ah 2d 3c 4s 5h Kd Qc", 0x430000},
      {"Ah Ad Kc Kd Qh Qs 2c", 0x2cba00}, {"Ah Kd 9c 7s 5h 3d 2c", 0x0cb753},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eval(c.cards), c.value) << c.cards;
    EXPECT_EQ(evaluateHandReference(parseCards(c.cards)->data(), 7), c.value) << c.cards;
  }
}

TEST(Evaluate, FewerCardsLeaveFieldsZero) {
  EXPECT_EQ(eval("As Ad"), 0x1c0000u);
  EXPECT_EQ(eval("As"), 0x0c0000u);
  EXPECT_EQ(eval("As Kd Qc Jh Th"), 0x4c0000u);
  EXPECT_EQ(eval("9s 9d 9c 9h 2c 2d 2h 3c"), evaluateHandReference(parseCards("9s 9d 9c 9h 2c 2d 2h 3c")->data(), 8));
}

// The fast path against the step-by-step rule on every category and many
// random hands of 5, 6 and 7 cards.
TEST(Evaluate, FastPathMatchesReference) {
  Rng rng(2024);
  int seenCategory[9] = {};
  for (int i = 0; i < 400000; ++i) {
    int n = 5 + i % 3;
    Card cards[7];
    CardMask used = 0;
    for (int k = 0; k < n; ++k) {
      Card c;
      do c = static_cast<Card>(rng.integer(52));
      while (used & cardBit(c));
      used |= cardBit(c);
      cards[k] = c;
    }
    HandValue fast = evaluateHand(cards, n);
    ASSERT_EQ(fast, evaluateHandReference(cards, n)) << cardsText(cards, n);
    ++seenCategory[handCategory(fast)];
  }
  for (int c = 0; c < 8; ++c) EXPECT_GT(seenCategory[c], 0) << c;
}

// Hands read from a buffer take a flush path of their own (the suit masks
// gathered; cards in a local array compare suits instead).
TEST(Evaluate, HandsReadFromABufferMatchReference) {
  std::vector<int> sizes;
  for (int i = 0; i < 300000; ++i) sizes.push_back(5 + i % 3);
  const std::vector<Card> cards = randomHands(sizes, 7);
  size_t at = 0;
  for (int n : sizes) {
    ASSERT_EQ(evaluateHand(&cards[at], n), evaluateHandReference(&cards[at], n)) << cardsText(&cards[at], n);
    at += n;
  }
}

// Every slot of the tables: each rank multiset of up to seven cards (at most
// four of a rank, suits dealt so that no flush is made) and each flush of
// five to seven cards, through both fast forms, against the step-by-step rule.
TEST(Evaluate, EveryRankMultisetAndFlushMatchesReference) {
  long multisets = 0, wrong = 0;
  eval_detail::forEachRankMultiset([&](const int* counts) {
    Card cards[7];
    int n = 0;
    HandKey k;
    for (int r = 0; r < 13; ++r)
      for (int m = 0; m < counts[r]; ++m) {
        cards[n] = makeCard(r, (n * 3 + r) & 3);
        k = k.plus(cards[n]);
        ++n;
      }
    const HandValue want = evaluateHandReference(cards, n);
    if (evaluateHand(cards, n) != want || evaluateKey(k) != want) {
      if (wrong++ == 0) ADD_FAILURE() << "first wrong: " << cardsText(cards, n);
    }
    ++multisets;
  });
  EXPECT_EQ(multisets, 76155);
  EXPECT_EQ(wrong, 0);

  // Flushes of every suit, with off-suit cards that pair the flush ranks.
  for (uint32_t mask = 0; mask < 8192; ++mask) {
    const int size = __builtin_popcount(mask);
    if (size < 5 || size > 7) continue;
    for (int s = 0; s < 4; ++s) {
      Card cards[7];
      int n = 0;
      HandKey k;
      for (int r = 0; r < 13; ++r)
        if (mask & (1u << r)) k = k.plus(cards[n++] = makeCard(r, s));
      for (int extra = 0; n < 7; ++extra) k = k.plus(cards[n++] = makeCard(rankOf(cards[extra]), (s + 1) & 3));
      const HandValue want = evaluateHandReference(cards, 7);
      ASSERT_EQ(evaluateHand(cards, 7), want) << cardsText(cards, 7);
      ASSERT_EQ(evaluateKey(k), want) << cardsText(cards, 7);
    }
  }
}

// Counts of each category over all 133,784,560 seven-card hands are known
// figures of the game: they check the tables end to end.
TEST(Evaluate, CategoryCountsOverAllSevenCardHands) {
  long counts[9] = {};
  forEachSevenCardKey([&](const HandKey& k) { ++counts[handCategory(evaluateKey(k))]; });
  const long expected[9] = {23294460, 58627800, 31433400, 6461620, 6180020, 4047644, 3473184, 224848, 41584};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(counts[c], expected[c]) << categoryName(c);
}

TEST(Describe, BothLanguages) {
  struct { const char* cards; const char* english; const char* en; const char* fr; } cases[] = {
      {"Ah 2d 3c 4s 5h Kd Qc", "a straight, Ace to Five", "Straight, Five high", "Quinte au 5"},
      {"As Ks Qs Js Ts 2d 3c", "a Royal Flush", "Royal flush", "Quinte flush au As"},
      {"9s 8s 7s 6s 5s 2d 3c", "a straight flush, Nine high", "Straight flush, Nine high", "Quinte flush au 9"},
      {"Ah Kd 9c 7s 5h 3d 2c", "high card Ace", "Ace high", "Hauteur As"},
      {"Ah Ad 9c 7s 5h", "a pair of Aces", "Pair of Aces", "Paire de As"},
      {"Ah Ad Kc Kd Qh Qs 2c", "two pair, Aces and Kings", "Two pair, Aces and Kings", "Deux paires, As et Rois"},
      {"Jh Jd Jc 7s 5h", "three of a kind, Jacks", "Three of a kind, Jacks", "Brelan de Valets"},
      {"Ah Kh 9h 5h 2h Ks Kd", "a flush, Ace high", "Flush, Ace high", "Couleur hauteur As"},
      {"Qh Qd Qc Ts Th", "a full house, Queens full of Tens", "Full house, Queens full of Tens",
       "Full aux Dames par les 10"},
      {"Ac Ad Ah As Kd", "four of a kind, Aces", "Four of a kind, Aces", "Carré de As"},
  };
  for (const auto& c : cases) {
    HandValue v = eval(c.cards);
    EXPECT_EQ(describeHandEnglish(v), c.english);
    EXPECT_EQ(describeHand(v, Lang::En), c.en);
    EXPECT_EQ(describeHand(v, Lang::Fr), c.fr);
  }
}

}  // namespace
}  // namespace vaskel
