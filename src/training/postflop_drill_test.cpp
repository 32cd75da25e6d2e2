/*
 * Checks the drill on a small solved flop, from the weighting and drawing helpers up to whole
 * hands played to their end. Seeds are fixed, so the statistical checks give the same result on
 * each run. playHands drives complete hands and passes each to a callback, while handWith skips
 * the deal to put chosen cards at the root, for cases that a random deal would rarely or never
 * produce.
 */
#include "training/postflop_drill.h"

#include <gtest/gtest.h>

#include <map>

#include "core/cards.h"
#include "core/text.h"
#include "strategy/postflop/postflop_test_support.h"

namespace vaskel {
namespace {

// Dereferences the parse result unchecked, so the text must name a valid card.
Card card(const char* s) { return *parseCard(s); }
int combo(const char* a, const char* b) { return comboIndex(card(a), card(b)); }

// The expected values follow from two live opponent hands of weight 1, so an unblocked hero hand
// of full weight gets 2.
TEST(PostflopDrill, HeroWeightIsStartTimesCompatibleOpponentWeight) {
  std::vector<float> opp(kComboCount, 0), hero(kComboCount, 0);
  opp[combo("As", "Ah")] = 1;
  opp[combo("Ks", "Kh")] = 1;
  opp[combo("2c", "2d")] = 1;  // touches the board: never counted
  struct Case { const char *a, *b; float start; double want; };
  const Case cases[] = {
      {"As", "Ks", 1, 0},    // blocks both opponent hands
      {"As", "Ah", 1, 1},    // shares both cards with AsAh: KsKh stays
      {"Qs", "Qh", 1, 2},    // blocks nothing
      {"Ad", "Ac", 0.5, 1},  // half weight
      {"As", "Qh", 1, 1},    // blocks AsAh only
      {"2c", "5d", 1, 0},    // on the board
  };
  // Hero weights are set in one vector before the call, so a single pass has to get all cases
  // right side by side.
  for (const Case& c : cases) hero[combo(c.a, c.b)] = c.start;
  const CardMask board = cardBit(card("2c")) | cardBit(card("3d")) | cardBit(card("4h"));
  const std::vector<double> w = heroComboWeights(hero, opp, board);
  for (const Case& c : cases) EXPECT_NEAR(w[combo(c.a, c.b)], c.want, 1e-9) << c.a << c.b;
}

TEST(PostflopDrill, FlopDrawFollowsClassesAndCounts) {
  std::vector<PostflopFlopEntry> flops(2);
  flops[0].flop = "AsJs6s";  // 4 flops
  flops[0].cls = "monocolore";
  flops[1].flop = "AsKh2d";  // 24 flops
  flops[1].cls = "arc-en-ciel";
  Rng rng(7);
  int first = 0;
  const int n = 7000;
  for (int i = 0; i < n; ++i) first += drawPostflopFlop(flops, {}, rng) == 0;
  // The expected share is about 0.143. Over 7000 draws its standard deviation is about 0.004, so
  // the tolerance is more than three of them, yet far from the 0.5 that an unweighted draw would
  // give.
  EXPECT_NEAR(first / double(n), 4.0 / 28, 0.015);
  EXPECT_EQ(drawPostflopFlop(flops, {"arc-en-ciel"}, rng), 1);
  // No entry has this class, so all weights stay 0 and nothing can be drawn.
  EXPECT_EQ(drawPostflopFlop(flops, {"pairé"}, rng), -1);
}

// The first range belongs to side 0, which acts first, and the second to the button. The static
// pointer means the ranges are parsed once for all tests.
std::shared_ptr<const FlopRanges> smallRanges() {
  static auto r = std::make_shared<const FlopRanges>(FlopRanges{comboWeightsOf(*parseRange("QQ, 99, AK, KQs, 87s, 65s")),
                                                                comboWeightsOf(*parseRange("TT+, AQs+, KJs, T9s, AKo"))});
  return r;
}

std::shared_ptr<const FlopSolution> smallFlop() {
  // The deleter does nothing because the solution belongs to the test support code; the pointer
  // only gives it the type the drill expects.
  static std::shared_ptr<const FlopSolution> s(&testing::smallSolvedFlop(), [](const FlopSolution*) {});
  return s;
}

// Plays seeded hands to their end, answering with the first or the last action.
template <class F>
void playHands(std::shared_ptr<const FlopSolution> s, int count, F&& each) {
  for (int seed = 1; seed <= count; ++seed) {
    // Side -1 lets the seed choose the seat, so both positions get played.
    auto hand = dealPostflopHand(s, smallRanges(), -1, Rng(seed));
    ASSERT_TRUE(hand.ok());
    // At most 20 answers, so a hand that never finished would fail the check on `over` below
    // instead of looping forever.
    for (int guard = 0; guard < 20 && heroNode(*hand); ++guard) {
      const PostflopNode* node = heroNode(*hand);
      // Odd seeds take action 0 and even seeds the last one, which sends the hands down different
      // branches of the tree.
      ASSERT_TRUE(answerPostflopHand(*hand, seed % 2 ? 0 : node->actionCount() - 1).ok());
    }
    ASSERT_TRUE(hand->over.has_value());
    each(*hand);
  }
}

TEST(PostflopDrill, HandsStopWithTheirTexts) {
  setLanguage(Lang::En);
  int opponentFolds = 0;
  playHands(smallFlop(), 120, [&](const PostflopDrillHand& h) {
    const auto hero = h.hero, opp = h.opp;
    EXPECT_NE(hero[0], opp[0]);
    EXPECT_NE(hero[1], opp[1]);
    EXPECT_NE(hero[0], opp[1]);
    EXPECT_NE(hero[1], opp[0]);
    // Dealt cards must avoid the opponent's hand as well as the hero's.
    for (Card c : h.line.board) EXPECT_TRUE(c != hero[0] && c != hero[1] && c != opp[0] && c != opp[1]);
    if (h.over->reason == "fin") {
      ASSERT_TRUE(h.line.end);
      if (h.line.end->kind == "fold" && h.line.end->winner == h.heroSide) {
        EXPECT_EQ(h.over->text, "The opponent folds.");
        // The fold answers the hero's bet, graded one step earlier.
        ASSERT_GE(h.steps.size(), 2u);
        EXPECT_TRUE(h.steps[h.steps.size() - 2].hero);
        ++opponentFolds;
      } else if (h.line.end->kind == "fold") {
        EXPECT_EQ(h.over->text, "You fold.");
      } else {
        EXPECT_TRUE(h.over->text == "Showdown." || h.over->text == "All-in called: the remaining cards are dealt.") << h.over->text;
      }
    } else {
      EXPECT_TRUE(h.over->reason == "non-embarque" || h.over->reason == "hors-equilibre") << h.over->reason;
    }
  });
  // Proves that the fold branch above was reached; otherwise its checks could pass without
  // running.
  EXPECT_GT(opponentFolds, 0);
}

TEST(PostflopDrill, MissingTurnsStopTheHand) {
  setLanguage(Lang::En);
  // Works on a copy, since the other tests share the original solution.
  auto cut = std::make_shared<FlopSolution>(testing::smallSolvedFlop());
  std::vector<PostflopNode> kept;
  for (const PostflopNode& n : cut->nodes)
    if (n.key.find('/') == std::string::npos) kept.push_back(n);
  // The lookup data is cleared and index() called after the nodes are replaced, so that it
  // describes the shortened list and not the full one.
  cut->nodes = kept;
  cut->byKey.clear();
  cut->turns.clear();
  cut->rivers.clear();
  cut->index();
  int stopped = 0;
  playHands(cut, 60, [&](const PostflopDrillHand& h) {
    // With no later cards to deal, a hand can end on the flop by a fold or stop there for lack of
    // a card, but never reach another street.
    EXPECT_EQ(h.line.street, 0);
    if (h.over->reason == "non-embarque") {
      EXPECT_EQ(h.over->text, "No next card is bundled for these hands: the hand stops here.");
      ++stopped;
    }
  });
  EXPECT_GT(stopped, 0);
}

// A hand whose hero and opponent are set by hand, at the root of the small flop.
PostflopDrillHand handWith(const char* heroA, const char* heroB, const char* oppA, const char* oppB, int heroSide) {
  PostflopDrillHand h;
  h.solution = smallFlop();
  h.ranges = smallRanges();
  h.heroSide = heroSide;
  h.hero = {card(heroA), card(heroB)};
  h.opp = {card(oppA), card(oppB)};
  h.line = newLine(*h.solution);
  return h;
}

TEST(PostflopDrill, OpponentOffEquilibriumStops) {
  setLanguage(Lang::En);
  // The BB acts first; 2c2d is not in its range.
  PostflopDrillHand h = handWith("Qh", "Qd", "2c", "2d", 1);
  advancePostflopHand(h);
  ASSERT_TRUE(h.over);
  EXPECT_EQ(h.over->reason, "hors-equilibre");
  EXPECT_EQ(h.over->text, "At equilibrium, the opponent never gets here with this hand.");
}

TEST(PostflopDrill, DecisionsAreGradedAgainstTheSolution) {
  // The hero holds side 0 and acts first, so advancing returns at the root without an opponent
  // step and the result does not depend on the generator.
  PostflopDrillHand h = handWith("Qh", "Qd", "Ah", "Kh", 0);
  advancePostflopHand(h);
  const PostflopNode* node = heroNode(h);
  ASSERT_NE(node, nullptr);
  const auto figures = handFigures(*node, h.hero[0], h.hero[1]);
  ASSERT_TRUE(figures);
  // The worst action by EV is graded as the solution's figures say.
  int worst = 0;
  // The strict comparison keeps the lowest index when several actions tie.
  for (int a = 1; a < node->actionCount(); ++a)
    if (figures->ev[a] < figures->ev[worst]) worst = a;
  const PostflopGrade want = gradePostflopAction(*figures, worst);
  auto grade = answerPostflopHand(h, worst);
  ASSERT_TRUE(grade.ok());
  ASSERT_TRUE(grade->has_value());
  // The loss is measured against the EV of the best action, so it is 0 when that action itself is
  // chosen.
  EXPECT_NEAR((*grade)->evLoss, figures->ev[figures->best] - figures->ev[worst], 1e-6);
  EXPECT_EQ((*grade)->correct, want.correct);
  EXPECT_EQ((*grade)->severity, want.severity);
  EXPECT_TRUE(h.steps.front().hero);

  // A hand outside the hero's range has no advice and no grade.
  PostflopDrillHand off = handWith("2c", "2d", "Ah", "Kh", 0);
  advancePostflopHand(off);
  ASSERT_NE(heroNode(off), nullptr);
  auto none = answerPostflopHand(off, 0);
  // Success with an empty value: the action was accepted and played, there was just nothing to
  // grade it against.
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  // Holds whether the hand is over or the hero is to act again, because 99 is outside the action
  // list.
  EXPECT_FALSE(answerPostflopHand(off, 99).ok() && heroNode(off));
}

TEST(PostflopDrill, SameSeedDealsTheSameHand) {
  auto a = dealPostflopHand(smallFlop(), smallRanges(), -1, Rng(42));
  auto b = dealPostflopHand(smallFlop(), smallRanges(), -1, Rng(42));
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->hero, b->hero);
  EXPECT_EQ(a->opp, b->opp);
  EXPECT_EQ(a->display, b->display);
  // The line key also covers what the opponent did before the hero's first decision, so its draws
  // must repeat too.
  EXPECT_EQ(a->line.key, b->line.key);
}

}  // namespace
}  // namespace vaskel
