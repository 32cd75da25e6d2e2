/*
 * Checks suit relabelling, the moves of a line and the figures read at a node. The second test
 * plays on a shared solved flop and names actions by index: at the root 0 checks and 1 bets, and
 * facing that bet 0 folds, 1 calls and 2 goes all-in. Its lines branch from the same starting
 * line, which works because play and dealCard return copies. The third test builds its node by
 * hand, so that each expected number can be worked out from the values in the test.
 */
#include "strategy/postflop/postflop_line.h"

#include <gtest/gtest.h>

#include "strategy/postflop/postflop_suits.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel {
namespace {

// The text must parse and hold at least three cards, since the result is dereferenced and indexed
// unchecked.
std::array<Card, 3> flop(const char* text) {
  auto c = *parseCards(text);
  return {c[0], c[1], c[2]};
}

TEST(PostflopSuits, CanonicalFlopsAndSuitMaps) {
  // The first three flops differ only in suit and card order and must share one name; the others
  // cover three suits, a pair on top and a pair with two cards of one suit.
  const struct { const char* live; const char* name; } cases[] = {
      {"Ah Jh 6h", "AsJs6s"}, {"Ac Jc 6c", "AsJs6s"}, {"6d Ad Jd", "AsJs6s"},
      {"Ad Kc 7h", "AsKh7d"}, {"As Ah 7d", "AhAs7d"}, {"7c 7d 2c", "7h7s2s"},
  };
  for (const auto& c : cases) {
    CanonicalFlop canon = canonicalFlop(flop(c.live));
    EXPECT_EQ(canon.name, c.name) << c.live;
    // The permutation maps the live cards onto the canonical ones.
    std::array<Card, 3> live = flop(c.live), mapped{};
    for (int i = 0; i < 3; ++i) mapped[i] = mapCard(live[i], canon.perm);
    // Arrays compare position by position, and the mapped cards are still in the live order, so
    // they are sorted descending like the canonical ones.
    std::sort(mapped.begin(), mapped.end(), std::greater<Card>());
    EXPECT_EQ(mapped, canon.cards);
  }
  // 7h 7d 7s onto the stored 7d7h7s: the first permutation that maps the set
  // is the identity; onto 7s7h7c it needs the diamond to become the club.
  auto id = suitMapTo(flop("7h 7d 7s"), flop("7d 7h 7s"));
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(*id, (SuitPerm{0, 1, 2, 3}));
  auto toClubs = suitMapTo(flop("7h 7d 7s"), flop("7s 7h 7c"));
  ASSERT_TRUE(toClubs.has_value());
  // Entry i is the new suit of suit i, so this permutation swaps the last two suits and keeps the
  // first two.
  EXPECT_EQ(*toClubs, (SuitPerm{0, 1, 3, 2}));
  // A suit map cannot change a rank, so three sevens never reach a flop with a six.
  EXPECT_FALSE(suitMapTo(flop("7h 7d 7s"), flop("7d 7h 6s")).has_value());
}

TEST(PostflopLine, ChecksBetsCardsAndEnds) {
  const FlopSolution& s = testing::smallSolvedFlop();
  PostflopLine line = newLine(s);
  const PostflopNode* root = nodeAt(s, line);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->player, 0);
  EXPECT_NEAR(potOf(s, line), 5.5, 1e-9);
  // An OOP check leaves the street open: the BTN acts next.
  auto afterCheck = play(s, line, *root, 0);
  ASSERT_TRUE(afterCheck.ok());
  EXPECT_FALSE(afterCheck->needCard);
  const PostflopNode* btn = nodeAt(s, *afterCheck);
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->player, 1);
  EXPECT_EQ(btn->key, "0");
  // The BTN's check closes it: the line waits for the turn.
  auto closed = play(s, *afterCheck, *btn, 0);
  ASSERT_TRUE(closed.ok());
  EXPECT_TRUE(closed->needCard);
  EXPECT_EQ(nodeAt(s, *closed), nullptr);
  // The node is valid here; it is the line, waiting for its card, that makes play refuse.
  auto blocked = play(s, *closed, *btn, 0);
  EXPECT_FALSE(blocked.ok());
  // Only the kept turns are there.
  std::vector<Card> cards = cardsAvailable(s, *closed);
  EXPECT_EQ(cards, std::vector<Card>(s.turns.begin(), s.turns.end()));
  // The search needs a card that is neither stored nor on the board: a stored one would give a
  // line, a board card an error, and neither is the empty result checked below.
  Card missing = 0;
  while (s.turns.count(missing) || missing == 48 || missing == 36 || missing == 16) ++missing;
  auto none = dealCard(s, *closed, missing);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  auto turn = dealCard(s, *closed, cards[0]);
  ASSERT_TRUE(turn.ok() && turn->has_value());
  EXPECT_EQ((*turn)->key, "00/" + std::to_string(cards[0]) + "/");
  EXPECT_EQ((*turn)->street, 1);
  EXPECT_EQ((*turn)->board.size(), 4u);
  // The turn is already out and nobody has acted on it, so the line no longer waits for a card.
  auto again = dealCard(s, **turn, cards[1]);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().text.en, "no card left to deal");
  // A bet, a raise all-in and the call: the board runs out.
  auto bet = play(s, line, *root, 1);
  ASSERT_TRUE(bet.ok());
  // The tolerance is wider than for the pot because node amounts are floats.
  EXPECT_NEAR(bet->bet[0], 5.5 / 3, 1e-5);
  const PostflopNode* facing = nodeAt(s, *bet);
  ASSERT_NE(facing, nullptr);
  EXPECT_EQ(facing->actions, (std::vector<PostflopAction>{PostflopAction::Fold, PostflopAction::Call, PostflopAction::AllIn}));
  EXPECT_EQ(postflopActionLabel(s, *bet, *facing, 2).en, "All-in 18 BB");
  EXPECT_EQ(postflopActionLabel(s, *bet, *facing, 1).fr, "Call 1,83 BB");
  EXPECT_EQ(postflopActionLabel(s, line, *root, 1).en, "Bet 1.83 BB (33% pot)");
  EXPECT_EQ(postflopActionLabel(s, line, *root, 1).fr, "Mise 1,83 BB (33 % du pot)");
  auto fold = play(s, *bet, *facing, 0);
  ASSERT_TRUE(fold.ok() && fold->end.has_value());
  EXPECT_EQ(fold->end->kind, "fold");
  EXPECT_EQ(fold->end->winner, 0);
  auto shove = play(s, *bet, *facing, 2);
  ASSERT_TRUE(shove.ok());
  const PostflopNode* last = nodeAt(s, *shove);
  // The call is checked only when the solution stores the node that follows the all-in.
  if (last) {
    auto call = play(s, *shove, *last, 1);
    ASSERT_TRUE(call.ok() && call->end.has_value());
    EXPECT_EQ(call->end->kind, "runout");
    // The call moves 18 into base and clears the bets, so 18 - 18 - 0 is left.
    EXPECT_NEAR(stackBehind(s, *call, 0), 0, 1e-5);
  }
  // A river checked through ends at showdown.
  PostflopLine river = line;
  // Two checks per street, with a card after the first two streets only; the sixth check must set
  // end instead of needCard.
  for (int street = 0; street < 3; ++street) {
    for (int k = 0; k < 2; ++k) {
      const PostflopNode* n = nodeAt(s, river);
      ASSERT_NE(n, nullptr) << river.key;
      river = *play(s, river, *n, 0);
    }
    if (street < 2) {
      std::vector<Card> next = cardsAvailable(s, river);
      ASSERT_FALSE(next.empty()) << river.key;
      // The double dereference opens the Result and then the optional, which is filled because the
      // card comes from cardsAvailable.
      river = **dealCard(s, river, next[0]);
    }
  }
  ASSERT_TRUE(river.end.has_value());
  EXPECT_EQ(river.end->kind, "showdown");
  EXPECT_FALSE(river.end->allin);
}

TEST(PostflopLine, FiguresAggregatesAndGrades) {
  PostflopNode n;
  n.actions = {PostflopAction::Check, PostflopAction::Bet, PostflopAction::AllIn};
  n.amounts = {0, 1.8333f, 18};
  const int a = comboIndex(0, 1), b = comboIndex(4, 9);
  n.combos = {static_cast<uint16_t>(a), static_cast<uint16_t>(b)};
  n.reach = {1, 0.5f};
  // One row of three actions per hand: the first hand mixes 0.2 check and 0.8 bet, the second
  // always checks.
  n.strat = {0.2f, 0.8f, 0, 1, 0, 0};
  n.ev = {1.0f, 1.5f, -2, 0.3f, 0.3f, 0.1f};
  // The cards are passed in the opposite order to the one used to build the combo, and must find
  // the same hand.
  auto f = handFigures(n, 1, 0);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->best, 1);
  EXPECT_FLOAT_EQ(f->reach, 1);
  auto tie = handFigures(n, 4, 9);
  ASSERT_TRUE(tie.has_value());
  EXPECT_EQ(tie->best, 0);  // equal EVs: the first
  EXPECT_FALSE(handFigures(n, 2, 3).has_value());
  std::vector<float> w(kComboCount, 1.0f);
  auto agg = aggregateStrategy(n, w);
  // Weight times reach is 1 and 0.5, so checking gets 1 x 0.2 + 0.5 x 1 = 0.7 out of 1.5.
  EXPECT_NEAR(agg[0], (0.2 + 0.5) / 1.5, 1e-6);
  EXPECT_NEAR(agg[1], 0.8 / 1.5, 1e-6);
  // Hand a mixes 0.2 check (1.0) and 0.8 bet (1.5): 0.1 below its best; b is at its best.
  EXPECT_NEAR(nodeAccuracy(n, w), (1 * 0.1 + 0.5 * 0) / 1.5, 1e-6);
  // Without the second hand the divisor drops from 1.5 to 1, leaving the first hand's gap alone.
  w[b] = 0;
  EXPECT_NEAR(nodeAccuracy(n, w), 0.1, 1e-6);
  // A node without hands has no weight to divide by, and the result must be 0, not NaN.
  EXPECT_EQ(nodeAccuracy(PostflopNode{}, w), 0);

  // A choice played 60% of the time stays "parfait" at a loss of 0.2, and one played 15% is
  // "correct" even at 0.8. At frequency 0 the loss decides: 0.03 still passes, then 0.2, 0.6 and
  // 1.5 fall into the three failing grades.
  const struct { std::vector<float> freq, ev; int chosen; const char* severity; double loss; bool correct; } cases[] = {
      {{0.3f, 0.7f}, {1, 1.2f}, 1, "parfait", 0, true},
      {{0.6f, 0.4f}, {1, 1.2f}, 0, "parfait", 0.2, true},
      {{0.85f, 0.15f}, {1.2f, 0.4f}, 1, "correct", 0.8, true},
      {{1, 0}, {1.2f, 1.17f}, 1, "correct", 0.03, true},
      {{1, 0}, {1.2f, 1.0f}, 1, "imprecision", 0.2, false},
      {{1, 0}, {1.2f, 0.6f}, 1, "erreur", 0.6, false},
      {{1, 0}, {1.2f, -0.3f}, 1, "grosse erreur", 1.5, false},
  };
  for (const auto& c : cases) {
    HandFigures hf;
    hf.freq = c.freq;
    hf.ev = c.ev;
    hf.best = hf.ev[1] > hf.ev[0] ? 1 : 0;
    PostflopGrade g = gradePostflopAction(hf, c.chosen);
    EXPECT_EQ(g.severity, c.severity) << c.severity;
    EXPECT_NEAR(g.evLoss, c.loss, 1e-6);
    EXPECT_EQ(g.correct, c.correct);
  }
}

}  // namespace
}  // namespace vaskel
