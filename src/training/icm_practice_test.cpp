/*
 * Checks the practice functions on small trees built in memory and on an indexed ICM library. The
 * layout, play-share and grading tests call buildIcmTree directly and find their node by replaying
 * actions from the root, so they need no stored solution. The grading cases fill in the comparison
 * by hand, which lets each one set a frequency, a loss and a best chip action separately. The draw
 * tests depend on the index set by setIcmIndex, which is shared state and must be reset after each
 * test. Seeds are fixed so that the draws repeat.
 */
#include "training/icm_practice.h"

#include <gtest/gtest.h>

#include "core/cards.h"
#include "icm/icm.h"

namespace vaskel {
namespace {

// The node reached by the listed (seat, action) steps from the root.
const DecisionNode& nodeAfter(const IcmTree& tree, std::vector<std::pair<int, Action>> steps) {
  // The result refers into `tree`, so the tree must outlive it. The checks are EXPECT because
  // gtest's ASSERT macros need a function returning void.
  NodeRef cur = tree.root;
  for (auto [p, a] : steps) {
    const DecisionNode& d = tree.nodes[cur.index];
    // Confirms that the caller's seat is really the one to act, so a wrong path shows up here and
    // not as an odd layout later.
    EXPECT_EQ(d.p, p);
    size_t i = 0;
    while (i < d.actions.size() && d.actions[i] != a) ++i;
    EXPECT_LT(i, d.actions.size());
    cur = d.children[i];
  }
  EXPECT_FALSE(cur.terminal);
  return tree.nodes[cur.index];
}

TEST(IcmTableLayout, PostsBlindsAndAnteAndWalksThePath) {
  setLanguage(Lang::En);
  const IcmTree tree = *buildIcmTree({10, 10, 10}, 1);  // BTN, SB, BB

  const IcmTableLayout root = icmTableLayout(tree, tree.nodes[tree.root.index]);
  // 0.5 from the SB, 1 from the BB and the ante of 1.
  EXPECT_DOUBLE_EQ(root.pot, 2.5);
  // The button acts first with nothing in, yet the expected amount is 0: the big blind alone does
  // not count as a bet to call.
  EXPECT_DOUBLE_EQ(root.toCall, 0);
  EXPECT_DOUBLE_EQ(root.seats[2].behind, 8);  // 10 less the ante less the big blind
  EXPECT_DOUBLE_EQ(root.seats[1].behind, 9.5);
  EXPECT_TRUE(root.seats[0].last.en.empty());

  // The BTN shoves, the SB folds: the BB calls off what is left after the ante.
  const IcmTableLayout bb = icmTableLayout(tree, nodeAfter(tree, {{0, Action::Allin}, {1, Action::Fold}}));
  EXPECT_EQ(bb.seats[0].last.en, "All-in");
  EXPECT_EQ(bb.seats[0].last.fr, "Tapis");
  EXPECT_DOUBLE_EQ(bb.seats[0].behind, 0);
  EXPECT_TRUE(bb.seats[1].folded);
  EXPECT_EQ(bb.seats[1].last.en, "Fold");
  // The shove of 10, the folded small blind's 0.5, the big blind's 1 and the ante of 1 make 12.5.
  // Folded chips stay in the pot.
  EXPECT_DOUBLE_EQ(bb.pot, 10 + 0.5 + 1 + 1);
  // Matching the shove would take 9 more, but the BB has only 10 - 1 - 1 = 8 left, so the call is
  // capped by the stack.
  EXPECT_DOUBLE_EQ(bb.toCall, 8);

  // A raise that leaves chips behind is named by its size.
  const DecisionNode& sb = nodeAfter(tree, {{0, Action::Raise}});
  const IcmTableLayout raised = icmTableLayout(tree, sb);
  // The raise size comes from the tree and is not fixed here; it only has to lie between the big
  // blind and the whole stack.
  const double x = raised.seats[0].bet;
  EXPECT_GT(x, 1);
  EXPECT_LT(x, 10);
  EXPECT_EQ(raised.seats[0].last.en.rfind("Raise ", 0), 0u) << raised.seats[0].last.en;
  // The SB acts next and its posted 0.5 counts towards the call.
  EXPECT_DOUBLE_EQ(raised.toCall, x - 0.5);
}

TEST(IcmTableLayout, ShortBigBlindPostsWhatItHas) {
  const IcmTree tree = *buildIcmTree({10, 10, 1.5}, 1);
  const IcmTableLayout l = icmTableLayout(tree, tree.nodes[tree.root.index]);
  // The ante is paid before the blind, so a short stack shortens its blind and not the ante.
  EXPECT_DOUBLE_EQ(l.seats[2].bet, 0.5);  // 1.5 less the ante of 1
  EXPECT_DOUBLE_EQ(l.seats[2].behind, 0);
  EXPECT_DOUBLE_EQ(l.pot, 1 + 0.5 + 0.5);
}

TEST(IcmPlayShare, WeighsClassesByReachAndCombos) {
  IcmSolution s;
  s.tree = *buildIcmTree({10, 10, 10}, 1);
  const int root = s.tree.root.index;
  const DecisionNode& d = s.tree.nodes[root];
  ASSERT_EQ(d.actions[0], Action::Fold);
  // Frequencies are laid out action by action: the entry for action a and class c is at a *
  // kClassCount + c. The first kClassCount entries are therefore the folds.
  std::vector<float> strat(d.actions.size() * kClassCount, 0.0f);
  for (int c = 0; c < kClassCount; ++c) strat[c] = 1;  // everything folds...
  const int aa = classByName("AA"), ako = classByName("AKo");
  strat[aa] = 0, strat[kClassCount + aa] = 1;  // ...but AA and AKo
  strat[ako] = 0, strat[kClassCount + ako] = 1;
  s.strat[root] = strat;

  const std::vector<float> all(kClassCount, 1.0f);
  // AA has 6 combos and AKo has 12, so 18 of the 1326 starting hands are played.
  EXPECT_NEAR(icmPlayShare(s, root, all), 18.0 / 1326, 1e-12);
  std::vector<float> onlyPremiums(kClassCount, 0.0f);
  onlyPremiums[aa] = 1, onlyPremiums[ako] = 0.5, onlyPremiums[classByName("72o")] = 1;
  // Reaching the node: 6 combos of AA, 12 * 0.5 = 6 of AKo and 12 of 72o, 24 in all. The 72o
  // folds, which leaves 12 played.
  EXPECT_NEAR(icmPlayShare(s, root, onlyPremiums), 12.0 / 24, 1e-12);
  // With no reach the total weight is 0, and the share must come out as 0 and not as a division by
  // zero.
  EXPECT_EQ(icmPlayShare(s, root, std::vector<float>(kClassCount, 0.0f)), 0);
  EXPECT_EQ(icmPlayShare(s, root + 1, all), 0);  // not stored
}

// Builds a big blind's choice against a button shove, where action 0 folds and action 1 calls.
// Calling is the ICM best with an EV of 0, so folding loses exactly `lossBBOfFold`. Both solution
// pointers share one object, since the differences between ICM and chips are carried by `cmp`.
IcmQuestion handMadeQuestion(double icmFreqOfFold, double lossBBOfFold, int bestChip) {
  auto icm = std::make_shared<IcmSolution>();
  icm->cfg = *parseIcmConfigName("3_10_eq");
  icm->tree = *buildIcmTree(icm->cfg.stacks, 1);
  IcmQuestion q;
  q.cfg = icm->cfg;
  q.icm = icm;
  q.chip = icm;
  q.node = nodeAfter(icm->tree, {{0, Action::Allin}, {1, Action::Fold}}).id;  // BB: fold or call
  q.cls = classByName("K9o");
  // ICM EVs are shares of the prize pool, so the loss in BB is multiplied by the value of one BB;
  // grading has to divide it back.
  const double perBB = chipValue(q.cfg.stacks);
  q.cmp.icm = {icmFreqOfFold, 1 - icmFreqOfFold};
  q.cmp.chip = {0, 1};
  q.cmp.icmEv = {-lossBBOfFold * perBB, 0};
  q.cmp.chipEv = {-1, 0.5};
  q.cmp.bestIcm = 1;
  q.cmp.bestChip = bestChip;
  return q;
}

TEST(GradeIcmAnswer, OkByFrequencyOrSmallLossAndTrapsWhenChipsWouldFold) {
  setLanguage(Lang::En);
  struct Case {
    double freq, loss;
    int bestChip;
    bool ok, trap;
    const char* dir;
    double logged;
  };
  const Case cases[] = {
      {0.25, 0.3, 1, true, false, "ok", 0},       // played often enough under ICM
      {0.0, 0.04, 1, true, false, "ok", 0},       // too small to count
      {0.1, 0.6, 1, false, false, "serre", 0.6},  // folding what ICM calls
      {0.1, 0.6, 0, false, true, "serre", 0.6},   // the chip answer, wrong under ICM
  };
  for (const Case& c : cases) {
    // Action 0 is the fold. Each case therefore judges the same fold with different numbers.
    const IcmAnswer a = gradeIcmAnswer(handMadeQuestion(c.freq, c.loss, c.bestChip), 0, 1234);
    EXPECT_EQ(a.ok, c.ok) << c.freq << " " << c.loss;
    EXPECT_EQ(a.trap, c.trap) << c.freq << " " << c.loss;
    EXPECT_NEAR(a.lossBB, c.loss, 1e-9);
    EXPECT_EQ(a.record.dir, c.dir);
    // The answer keeps the real loss, but the record of an accepted answer logs 0: the first case
    // has a lossBB of 0.3 and logs nothing.
    EXPECT_NEAR(a.record.lossBB, c.logged, 1e-9);
    EXPECT_EQ(a.record.family, "call");
    EXPECT_EQ(a.record.src, "entrainement");
    EXPECT_EQ(a.record.hand, "K9o");
    EXPECT_EQ(a.record.label.rfind("3 players · ", 0), 0u) << a.record.label;
  }
  // Calling is the ICM best, so it costs nothing even at a chosen question where chips would fold,
  // and it is not the chip answer.
  const IcmAnswer right = gradeIcmAnswer(handMadeQuestion(0.1, 0.6, 0), 1, 0);
  EXPECT_TRUE(right.ok);
  EXPECT_EQ(right.lossPermil, 0);
  EXPECT_FALSE(right.chipBest);
}

// The index outlives a test, so it is set before each one and reset after it; otherwise later
// tests would draw from these two configurations.
class DrawIcmQuestion : public ::testing::Test {
 protected:
  void SetUp() override { setIcmIndex({"3_10_eq", "4_10_eq"}, "icm/"); }
  void TearDown() override { resetIcmIndex(); }
};

TEST_F(DrawIcmQuestion, TrapsOnlyDrawsHandsWhoseBestActionChanges) {
  Rng rng(7);
  for (int i = 0; i < 20; ++i) {
    // The empty schedule rules out reviews and the empty filter admits both configurations, so
    // each draw is a fresh trap.
    auto q = drawIcmQuestion(rng, {}, {}, true);
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->review);
    EXPECT_NE(q->cmp.bestIcm, q->cmp.bestChip);
    EXPECT_GE(q->cmp.shift, 0.4);
    EXPECT_GE(q->icm->reach.at(q->node), 0.002f);
    const DecisionNode& d = q->icm->tree.nodes[q->node];
    // The class must be in the actor's range at the node, or the question would show a hand that
    // does not get there.
    EXPECT_GT(icmReachRange(*q->icm, d, d.p)[q->cls], 0);
  }
}

TEST_F(DrawIcmQuestion, DueReviewsComeFirstWithinTheFilter) {
  IcmSchedule s;
  s.clock = 10;
  // At clock 10 the items due at 9 and 4 are ready and the one due at 11 is not. The item due at 4
  // must win although it is listed after the other.
  s.items["3_10_eq|0|0"] = {"3_10_eq", "0", 0, 0, 9, "late"};
  s.items["4_10_eq|0|5"] = {"4_10_eq", "0", 5, 0, 4, "early"};
  s.items["4_10_eq|0|6"] = {"4_10_eq", "0", 6, 0, 11, "not due"};
  Rng rng(1);
  auto q = drawIcmQuestion(rng, s, {}, true);
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->review);
  EXPECT_EQ(q->cfg.id, "4_10_eq");
  EXPECT_EQ(q->cls, 5);

  // The filter applies to reviews too: the item due at 4 has four players and is passed over for
  // the one due at 9.
  auto three = [](const IcmConfig& c) { return c.n == 3; };
  q = drawIcmQuestion(rng, s, three, false);
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->review);
  EXPECT_EQ(q->cfg.id, "3_10_eq");
  EXPECT_EQ(q->node, 0);

  auto none = [](const IcmConfig&) { return false; };
  EXPECT_FALSE(drawIcmQuestion(rng, s, none, false));
}

TEST(DrawIcmQuestionMissing, NoLibraryDrawsNothing) {
  // The configuration is indexed but its solutions cannot be loaded from this folder, so it is
  // skipped and no question remains.
  setIcmIndex({"3_10_eq"}, "nowhere/");
  Rng rng(3);
  EXPECT_FALSE(drawIcmQuestion(rng, {}, {}, false));
  resetIcmIndex();
}

}  // namespace
}  // namespace vaskel
