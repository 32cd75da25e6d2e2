#include "engine/position.h"

#include <gtest/gtest.h>

#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;
using A = ActionType;

// Names of the occupied chairs in preflop order of play, first to act first.
std::string namesInOrder(const HandState& h) {
  std::string out;
  int c = h.bbSeat;
  for (size_t k = 0; k < occupiedSeats(h).size(); ++k) {
    c = nextSeatWhere(h, c, [](int) { return true; });
    if (!out.empty()) out += ' ';
    out += positionName(h, c);
  }
  return out;
}

TEST(Position, NamesForEveryTableSize) {
  const char* expected[] = {
      "BTN BB",
      "BTN SB BB",
      "CO BTN SB BB",
      "UTG CO BTN SB BB",
      "UTG HJ CO BTN SB BB",
      "UTG LJ HJ CO BTN SB BB",
      "UTG MP LJ HJ CO BTN SB BB",
      "UTG UTG+1 MP LJ HJ CO BTN SB BB",
  };
  for (int players = 2; players <= 9; ++players) {
    HandState h = start(table(std::vector<Chips>(players, 1000), 0, 5, 10));
    EXPECT_EQ(namesInOrder(h), expected[players - 2]) << players << " players";
  }
  // Empty chairs are skipped: six players spread over nine chairs, button on chair 4.
  HandState spread = start(table({1000, 0, 1000, 0, 1000, 1000, 0, 1000, 1000}, 4, 5, 10));
  EXPECT_EQ(namesInOrder(spread), "UTG HJ CO BTN SB BB");
  EXPECT_STREQ(positionName(spread, 4), "BTN");
  EXPECT_EQ(positionIndex(spread, 2), 1);
  EXPECT_EQ(positionIndex(spread, 0), 2);
  EXPECT_EQ(positionIndex(spread, 8), 3);
  EXPECT_EQ(positionIndex(spread, 7), -2);
}

TEST(Position, HeadsUpButtonIsTheSmallBlindButNamedButton) {
  HandState h = start(table({1000, 1000}, 1, 5, 10));
  EXPECT_EQ(positionIndex(h, 1), -1);
  EXPECT_STREQ(positionName(h, 1), "BTN");
  EXPECT_EQ(positionIndex(h, 0), -2);
  EXPECT_STREQ(positionName(h, 0), "BB");
}

TEST(Position, Phrases) {
  EXPECT_EQ(positionPhrase("BTN")->fr, "du bouton");
  EXPECT_EQ(positionPhrase("UTG+1")->fr, "d'UTG+1");
  EXPECT_EQ(positionPhrase("SB")->en, "from the SB");
  EXPECT_FALSE(positionPhrase("XYZ"));
}

// Six-handed, button on chair 0: chair 3 UTG, 4 HJ, 5 CO, 0 BTN, 1 SB, 2 BB.
HandState sixMax(std::vector<Chips> stacks = std::vector<Chips>(6, 2000)) {
  return start(table(stacks, 0, 50, 100));
}

TEST(Situation, UnopenedLimpedAndOpens) {
  HandState h = sixMax();
  for (int i = 0; i < 4; ++i) act(h, A::Fold);
  ASSERT_EQ(h.toAct, 1);
  EXPECT_EQ(preflopSituation(h, 1).kind, SituationKind::Unopened);
  act(h, A::Call);  // the small blind completes
  PreflopSituation bb = preflopSituation(h, 2);
  EXPECT_EQ(bb.kind, SituationKind::Limped);
  EXPECT_EQ(bb.limpers, std::vector<int>{1});
  EXPECT_EQ(bb.raiseTo, 100);

  HandState o = sixMax();
  act(o, A::Raise, 220);  // UTG opens to 2.2 big blinds
  PreflopSituation hj = preflopSituation(o, 4);
  EXPECT_EQ(hj.kind, SituationKind::VsOpen);
  EXPECT_EQ(hj.raiser, 3);
  EXPECT_EQ(hj.firstRaiser, 3);
  EXPECT_EQ(hj.raiseTo, 220);
  act(o, A::Call);
  EXPECT_EQ(preflopSituation(o, 5).kind, SituationKind::VsOpenMulti);
  EXPECT_EQ(preflopSituation(o, 5).callers, std::vector<int>{4});
}

TEST(Situation, ShovesAndReRaises) {
  // An open, a call, then a shove: the player behind faces the shove alone.
  HandState h = sixMax();
  act(h, A::Raise, 250);
  act(h, A::Call);
  act(h, A::Raise, 2000);
  PreflopSituation s = preflopSituation(h, 0);
  EXPECT_EQ(s.kind, SituationKind::VsShove);
  EXPECT_TRUE(s.callers.empty());
  EXPECT_TRUE(s.raiserAllIn);
  EXPECT_EQ(s.raises, 2);

  // A short all-in open with no caller.
  HandState shortOpen = sixMax({2000, 2000, 2000, 600, 2000, 2000});
  act(shortOpen, A::Raise, 600);
  EXPECT_EQ(preflopSituation(shortOpen, 4).kind, SituationKind::VsShove);

  // 2.2 big blinds covers a 200-chip stack (facing all-in) but not a 2000 one.
  HandState covers = sixMax({2000, 2000, 2000, 2000, 200, 2000});
  act(covers, A::Raise, 220);
  EXPECT_EQ(preflopSituation(covers, 4).kind, SituationKind::VsShove);
  EXPECT_EQ(preflopSituation(covers, 5).kind, SituationKind::VsOpen);

  // Opener facing a three-bet: vs3bet for him, other for everybody else.
  HandState three = sixMax();
  act(three, A::Raise, 250);
  act(three, A::Raise, 750);
  act(three, A::Fold);
  act(three, A::Fold);
  act(three, A::Fold);
  act(three, A::Fold);
  ASSERT_EQ(three.toAct, 3);
  PreflopSituation opener = preflopSituation(three, 3);
  EXPECT_EQ(opener.kind, SituationKind::Vs3bet);
  EXPECT_TRUE(opener.heroOpened);
  EXPECT_EQ(preflopSituation(three, 2).kind, SituationKind::Other);
}

TEST(Situation, EffectiveStack) {
  HandState h = sixMax({3000, 500, 2000, 1200, 800, 2000});
  // Chair 3 faces the blinds: the largest other stack + bet is 3000.
  EXPECT_EQ(effectiveStack(h, 3), 1200);
  EXPECT_EQ(effectiveStack(h, 0), 2000);  // the BB's 1900 behind + 100 bet
  act(h, A::Fold);
  act(h, A::Fold);
  act(h, A::Fold);
  act(h, A::Fold);  // the 3000 button folds
  EXPECT_EQ(effectiveStack(h, 2), 500);
}

}  // namespace
}  // namespace vaskel
