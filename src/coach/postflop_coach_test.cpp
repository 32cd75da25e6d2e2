/*
 * Plays rigged six-max hands up to a decision after the flop and compares the coach's spot match
 * or verdict with fixed texts, or with figures read straight from the solved flop file. A Spot
 * describes the hand, toFlop plays it through the engine, and the tests then add the later actions
 * before asking for a verdict. The file mode, language, flop index, log and asset requester are
 * global, so the fixture sets the first three before each test, and a test that changes the others
 * has to put them back.
 */
#include "coach/postflop_coach.h"

#include <gtest/gtest.h>

#include "core/assets.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/postflop/postflop_line.h"
#include "strategy/postflop/postflop_suits.h"
#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

// Six-max, blinds 50/100, big blind ante 100: chairs 0-2 fold, the button
// (chair 3) opens to `open`, the small blind folds and the big blind (chair 5)
// calls. Chips of the hand (ante excluded): `btn` and `bb`.
struct Spot {
  // With a big blind of 100 these are 20 BB stacks. After the 200 open and the call, 1800 chips
  // (18 BB) stay behind and the pot is 200 + 200 + 50 + 100 ante = 550.
  Chips btn = 2000, bb = 2000, open = 200;
  AnteType ante = AnteType::BigBlind;
  const char* btnCards = "Ah Qh";
  const char* bbCards = "Tc 9c";
  const char* board = "Kh 7h 6h 2c 3d";
};

HandState toFlop(const Spot& s) {
  // The big blind ante comes out of chair 5's stack, so that chair gets 100 more and still plays
  // `bb` chips. With classic antes of 10 nothing is added.
  HandState h = start(table({2000, 2000, 2000, s.btn, 2000, s.bb + (s.ante == AnteType::BigBlind ? 100 : 0)}, 3, 50,
                            100, s.ante == AnteType::Classic ? 10 : 100, s.ante));
  // The cards are set before any action, because the big blind's call already brings the flop.
  rig(h, {{3, s.btnCards}, {5, s.bbCards}}, s.board);
  for (int i = 0; i < 3; ++i) act(h, ActionType::Fold);
  act(h, ActionType::Raise, static_cast<double>(s.open));
  act(h, ActionType::Fold);
  act(h, ActionType::Call);
  // A non-fatal check: a hand that stopped on another street is reported, but still returned to
  // the test.
  EXPECT_EQ(h.street, Street::Flop);
  return h;
}

CoachSettings coach() { return coachSettingsFor("exigeant"); }

class PostflopCoach : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this mode a flop file is read within the verdict call. With it off, the first verdict
    // only says that the solution is loading, as the last test shows.
    setDirectFileMode(true);
    setLanguage(Lang::En);
    loadPostflopIndex();  // whatever index another test left installed
  }
};

TEST_F(PostflopCoach, SpotReplayAndItsReasons) {
  HandState h = toFlop(Spot{});
  auto m = postflopSpotFor(h);
  ASSERT_TRUE(m.match) << m.reason.en;
  EXPECT_EQ(m.match->spot->id, "6_20_1_btn_bb");
  EXPECT_EQ(m.match->oopSeat, 5);
  EXPECT_EQ(m.match->ipSeat, 3);

  // 220 chips are 2.2 BB against the tree's 2 BB. Both languages are checked because the French
  // text writes the number with a decimal comma.
  Spot big;
  big.open = 220;
  EXPECT_EQ(postflopSpotFor(toFlop(big)).reason.en, "raise to 2.2 BB: the preflop tree raises to 2 BB");
  EXPECT_EQ(postflopSpotFor(toFlop(big)).reason.fr, "relance à 2,2 BB : l’arbre préflop relance à 2 BB");
  Spot classic;
  classic.ante = AnteType::Classic;
  EXPECT_EQ(postflopSpotFor(toFlop(classic)).reason.en,
            "different ante structure: the solved spots use a big blind ante of 1 BB");

  // A limp from the small blind is a line the spot table does not hold.
  HandState limp = start(table({2000, 2000, 2000, 2000, 2000, 2100}, 3, 50, 100, 100, AnteType::BigBlind));
  for (int i = 0; i < 4; ++i) act(limp, ActionType::Fold);
  act(limp, ActionType::Call);
  act(limp, ActionType::Check);
  // rfind with position 0 is a "starts with" test. The list of covered spots that follows is left
  // open, so adding spots at its end does not break this.
  EXPECT_EQ(postflopSpotFor(limp).reason.en.rfind("preflop line not solved (covered postflop spots: BTN opens", 0), 0u);

  // The chair with no chips is not counted as a player. No action is played, so the table size
  // alone must be enough for the refusal.
  HandState five = start(table({2000, 2000, 0, 2000, 2000, 2100}, 3, 50, 100, 100, AnteType::BigBlind));
  EXPECT_EQ(postflopSpotFor(five).reason.en, "5-handed table: postflop is only solved for 6 players");
}

// Live K♥ 7♥ 6♥ is the stored Ks7s6s; the hero's cards go through the same
// map, so the verdict is the one of the same hand on the stored board.
TEST_F(PostflopCoach, LiveFlopAndHeroCardsShareTheSuitMap) {
  HandState hearts = toFlop(Spot{});
  Spot spadesSpot;
  spadesSpot.btnCards = "As Qs";
  spadesSpot.board = "Ks 7s 6s 2c 3d";
  HandState spades = toFlop(spadesSpot);
  ASSERT_EQ(hearts.toAct, 5);
  // The big blind speaks first after the flop, so its check is what makes the button, chair 3, the
  // hero to act.
  act(hearts, ActionType::Check);
  act(spades, ActionType::Check);

  const Action bet{ActionType::Bet, 183.0};
  Verdict vh = postflopVerdict(hearts, 3, bet, coach());
  Verdict vs = postflopVerdict(spades, 3, bet, coach());
  ASSERT_TRUE(vh.evaluated) << vh.reason.en;
  EXPECT_TRUE(vh.exact);
  EXPECT_EQ(vh.hand, "AQs");
  // Text and loss are compared for strict equality: both hands must land on the same stored combo,
  // not merely on similar figures.
  EXPECT_EQ(vh.reason.en, vs.reason.en);
  EXPECT_EQ(vh.evLossBB, vs.evLossBB);
  EXPECT_EQ(vh.bestFreqs.en, vs.bestFreqs.en);
  // The detail has to name the live hearts, not the spades of the stored board.
  EXPECT_EQ(vh.details[0].en.find("BTN opens, BB calls (6-max, 20 BB, BB ante) · flop K♥ 7♥ 6♥ (monotone)"), 0u)
      << vh.details[0].en;

  // The figures are those of A♠ Q♠ at the stored node after the check.
  auto sol = flopSolutionNow("6_20_1_btn_bb", "Ks7s6s");
  ASSERT_TRUE(sol);
  PostflopLine line = newLine(*sol);
  // Action 0 at the root is the big blind's check, so the line now stands where the button
  // decides.
  line = *play(*sol, line, *nodeAt(*sol, line), 0);
  const PostflopNode& node = *nodeAt(*sol, line);
  auto fig = handFigures(node, cards("As")[0], cards("Qs")[0]);
  ASSERT_TRUE(fig);
  int betIdx = -1;
  for (int i = 0; i < node.actionCount(); ++i)
    if (node.actions[i] == PostflopAction::Bet) betIdx = i;
  ASSERT_GE(betIdx, 0);
  // The expected loss is worked out again here: the gap to the best action, never below zero, then
  // capped at 0.04 BB once the solver bets at least 10% of the time. A gap of 0.07 becomes 0.04 at
  // a frequency of 0.25 but stays 0.07 at 0.05.
  double loss = std::max(0.0, static_cast<double>(fig->ev[fig->best] - fig->ev[betIdx]));
  if (fig->freq[betIdx] >= 0.1) loss = std::min(loss, 0.04);
  // The tolerance accepts a loss rounded to two decimals, which can be off by up to 0.005.
  EXPECT_NEAR(vh.evLossBB, loss, 0.0051);
  EXPECT_EQ(vh.taken.en, postflopActionLabel(*sol, line, node, betIdx).en);

  // Hole cards off the map: the same ranks in other suits are another hand.
  Spot offSuit = spadesSpot;
  offSuit.btnCards = "Ah Qd";
  HandState off = toFlop(offSuit);
  act(off, ActionType::Check);
  EXPECT_EQ(postflopVerdict(off, 3, bet, coach()).hand, "AQo");
}

TEST_F(PostflopCoach, DepthBetSizesAndLines) {
  struct Case {
    const char* what;
    Chips btn, bb;
    double betTo;  // chips
    bool evaluated, exact;
    const char* reason;  // start of the English reason, when not evaluated
  };
  // The smaller stack sets the depth: 2030 - 200 leaves 18.3 BB on the flop, and 2060 against 2100
  // leaves 18.6 BB. The solved bet of 1.83 BB is a third of the 5.5 BB pot, and the all-in is the
  // 1800 chips left at 20 BB.
  const Case cases[] = {
      {"solved depth, solved size", 2000, 2000, 183, true, true, nullptr},
      {"1.85 BB is the 1.83 bet", 2000, 2000, 185, true, true, nullptr},
      {"2.5 BB lists the solved sizes", 2000, 2000, 250, false, false,
       "Not covered: bet of 2.5 BB outside the tree (sizes solved here: 1.83 BB, all-in; tree: flop 33%, turn 67%, "
       "river 75%, raise = all-in)."},
      {"18.3 BB on the flop is approximated", 2030, 2030, 183, true, false, nullptr},
      {"18.6 BB is not covered", 2060, 2100, 183, false, false,
       "Not covered: effective stack on the flop 18.6 BB, the solution is computed at 18 BB (20 BB deep)."},
      {"the all-in is matched by kind", 2000, 2000, 1800, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spot s;
    s.btn = c.btn;
    s.bb = c.bb;
    HandState h = toFlop(s);
    act(h, ActionType::Check);
    Verdict v = postflopVerdict(h, 3, Action{ActionType::Bet, c.betTo}, coach());
    EXPECT_EQ(v.evaluated, c.evaluated) << v.reason.en;
    EXPECT_EQ(v.kind, "postflop");
    EXPECT_EQ(v.source, "postflop");
    if (c.evaluated) {
      EXPECT_EQ(v.exact, c.exact);
      bool approxDetail = false;
      for (const Text& d : v.details) approxDetail |= d.en.rfind("Approximated spot: effective stack on the flop 18.30 BB instead of 18 BB (gap 0.30 BB", 0) == 0;
      // The approximation must be announced exactly when the verdict is graded but not exact, so a
      // missing note and a needless one both fail.
      EXPECT_EQ(approxDetail, !c.exact);
    } else {
      EXPECT_EQ(v.reason.en, c.reason);
      // A refused decision carries one general detail and still describes the action taken. The
      // size check is fatal because the next line indexes the list.
      ASSERT_EQ(v.details.size(), 1u);
      EXPECT_EQ(v.details[0].en.rfind("The postflop coach only judges spots solved by the solver", 0), 0u);
      EXPECT_EQ(v.taken.en, c.betTo == 250 ? "Bet 2.50 BB" : "Bet 1.83 BB");
    }
  }

  // The hero is not in the spot; a line off the tree; a flop off the library.
  HandState h = toFlop(Spot{});
  // Chair 4 is the small blind, which folded before the flop.
  Verdict folded = postflopVerdict(h, 4, Action{ActionType::Check, std::nullopt}, coach());
  EXPECT_EQ(folded.reason.en, "Not covered: you are not one of the two players in the spot.");
  Spot other;
  other.board = "Kh Qh 5c 2c 3d";
  // The expected text includes the number of flops solved for this spot, so it has to follow the
  // library when flops are added or removed.
  HandState off = toFlop(other);
  EXPECT_EQ(postflopVerdict(off, 5, Action{ActionType::Check, std::nullopt}, coach()).reason.en,
            "Not covered: flop K♥ Q♥ 5♣ is not in the library (40 flops solved for this spot).");
  // The BB check then a turn the file does not keep.
  HandState t = toFlop(Spot{});
  act(t, ActionType::Check);
  act(t, ActionType::Check);
  ASSERT_EQ(t.street, Street::Turn);
  auto sol = flopSolutionNow("6_20_1_btn_bb", "Ks7s6s");
  // The turn card must go through the suit map found for the flop, otherwise the lookup would ask
  // for a different card than the one on the table.
  auto perm = suitMapTo({t.board[0], t.board[1], t.board[2]}, sol->board);
  PostflopLine line = newLine(*sol);
  line = *play(*sol, line, *nodeAt(*sol, line), 0);
  line = *play(*sol, line, *nodeAt(*sol, line), 0);
  auto dealt = dealCard(*sol, line, mapCard(t.board[3], *perm));
  Verdict vt = postflopVerdict(t, 5, Action{ActionType::Check, std::nullopt}, coach());
  // The flop file itself decides which outcome is expected: a stored node must be graded, and a
  // turn that is absent or has no node must be refused by name. The test therefore holds whichever
  // turns the file keeps.
  if (dealt && *dealt && nodeAt(*sol, **dealt)) {
    EXPECT_TRUE(vt.evaluated) << vt.reason.en;
  } else {
    EXPECT_EQ(vt.reason.en.rfind("Not covered: turn 2♣ not bundled (", 0), 0u) << vt.reason.en;
  }
}

// A taken action the solver plays from 10% to 90% of the time is close, its
// loss capped at 0.04 BB, and the reason quotes the solver's frequency.
TEST_F(PostflopCoach, MixedActionIsCloseAndQuotesTheFrequency) {
  auto sol = flopSolutionNow("6_20_1_btn_bb", "Ks7s6s");
  ASSERT_TRUE(sol);
  const PostflopNode& root = *nodeAt(*sol, newLine(*sol));  // the BB first to act
  // A BB hand that mixes check and bet with a real EV gap between them.
  int found = -1, action = -1;
  for (int i = 0; i < root.handCount() && found < 0; ++i) {
    auto cs = comboCardsOf(root.combos[i]);
    auto f = handFigures(root, cs[0], cs[1]);
    // The bounds leave a margin: 20% to 80% lies well inside the mixed range, and a gap above 0.06
    // BB guarantees that the 0.04 cap is what sets the loss. The search ends with the first hand
    // that fits, but takes the last fitting action of that hand.
    for (int a = 0; a < root.actionCount(); ++a)
      if (f->freq[a] >= 0.2 && f->freq[a] < 0.8 && f->ev[f->best] - f->ev[a] > 0.06 && root.reach[i] > 0.5) found = i, action = a;
  }
  ASSERT_GE(found, 0);
  auto cs = comboCardsOf(root.combos[found]);
  Spot s;
  s.board = "Ks 7s 6s 2c 3d";
  s.bbCards = "";
  std::string hole = cardText(cs[0]) + " " + cardText(cs[1]);
  // Spot keeps only the pointer, so `hole` must stay alive and unchanged until toFlop has dealt
  // the cards.
  s.bbCards = hole.c_str();
  s.btnCards = "2d 2h";
  if (hole.find("2d") != std::string::npos || hole.find("2h") != std::string::npos) s.btnCards = "3h 3s";
  HandState h = toFlop(s);
  // Stored amounts are in BB and the engine counts chips, so 1.83 becomes 183. A check carries no
  // amount.
  Action a{root.actions[action] == PostflopAction::Check ? ActionType::Check : ActionType::Bet,
           root.actions[action] == PostflopAction::Check ? std::nullopt : std::optional<double>(root.amounts[action] * 100)};
  if (root.actions[action] == PostflopAction::AllIn) a = Action{ActionType::Bet, 1800.0};
  Verdict v = postflopVerdict(h, 5, a, coach());
  ASSERT_TRUE(v.evaluated) << v.reason.en;
  EXPECT_TRUE(v.close);
  // Strict equality works because the result is the cap itself, not a computed gap.
  EXPECT_EQ(v.evLossBB, 0.04);
  EXPECT_FALSE(v.interrupt);
  auto f = handFigures(root, cs[0], cs[1]);
  const std::string pct = std::to_string(static_cast<int>(std::lround(f->freq[action] * 100))) + "%";
  EXPECT_NE(v.reason.en.find("Good decision: the solver plays "), std::string::npos) << v.reason.en;
  // The space before the percentage stops a figure such as 5% from matching inside 35%.
  EXPECT_NE(v.reason.en.find(" " + pct + " of the time with " + v.hand + " here."), std::string::npos) << v.reason.en;
}

TEST_F(PostflopCoach, UnreadableOrLoadingFlopFileIsNotCovered) {
  HandState h = toFlop(Spot{});
  // A copy, since the installed index is replaced just below. It still lists the flop, so only
  // reading the file can fail.
  PostflopIndex index = *postflopIndex();
  setPostflopIndex(index, "missing/postflop/");
  setPostflopLog([](const std::string&) {});
  Verdict v = postflopVerdict(h, 5, Action{ActionType::Check, std::nullopt}, coach());
  EXPECT_FALSE(v.evaluated);
  EXPECT_EQ(v.reason.en, "Not covered: the solution for this flop could not be read.");

  setDirectFileMode(false);
  std::vector<std::string> asked;
  setAssetRequester([&](const std::string& path) { asked.push_back(path); });
  setPostflopIndex(index, "later/postflop/");
  EXPECT_EQ(postflopVerdict(h, 5, Action{ActionType::Check, std::nullopt}, coach()).reason.en,
            "Not covered: solution for this flop is loading.");
  // Exactly one request is expected, for the stored flop name and not the live hearts.
  EXPECT_EQ(asked, std::vector<std::string>{"later/postflop/6_20_1_btn_bb/Ks7s6s.bin"});
  // The requester holds a reference to `asked`, so it must go before that list does. The checks
  // above are non-fatal, so this clean-up runs even after a failed one.
  setAssetRequester(nullptr);
  setDirectFileMode(true);
  setPostflopLog(nullptr);
  loadPostflopIndex();
}

}  // namespace
}  // namespace vaskel
