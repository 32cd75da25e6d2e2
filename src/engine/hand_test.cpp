/*
 * Plays small fixed hands through startHand and applyAction and compares the result with amounts
 * worked out by hand. The table helper describes the stacks (0 for an empty chair), button, blinds
 * and ante, start deals, rig sets the cards where the winner matters, and act plays for the chair
 * whose turn it is. The order of the act calls is therefore the order of play, and inserting one
 * shifts the actions after it to other chairs. Events, pots and stacks are then read from the same
 * hand state.
 */
#include "engine/hand.h"

#include <gtest/gtest.h>

#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;
using A = ActionType;

std::string holeText(const HandState& h, int chair) { return cardsText(h.seat(chair).hole.data(), 2); }

// Searches from the end, because a kind can occur several times and the tests want the latest.
const Event& lastEvent(const HandState& h, EventKind kind) {
  for (auto it = h.events.rbegin(); it != h.events.rend(); ++it)
    if (it->kind == kind) return *it;
  // A missing event is recorded as a failure and an empty one is returned, so the test carries on
  // with a valid reference.
  static Event none;
  ADD_FAILURE() << "no event " << eventKindName(kind);
  return none;
}

// Chips in the stacks only. The sum equals the starting chips once the pots are paid, so it serves
// as a conservation check on finished hands.
Chips stacks(const HandState& h) {
  Chips s = 0;
  for (const auto& seat : h.seats)
    if (seat) s += seat->stack;
  return s;
}

// The cards are fixed by seed 1, so a change to the generator, the shuffle or the dealing order
// shows up here.
TEST(Hand, SeedOneDealsTheStatedCards) {
  HandState h = start(table({1000, 1000, 1000}, 0, 5, 10), 1);
  EXPECT_EQ(holeText(h, 1), "3h 8s");
  EXPECT_EQ(holeText(h, 2), "Kc Js");
  EXPECT_EQ(holeText(h, 0), "8d As");
  EXPECT_EQ(h.toAct, 0);  // first after the big blind
  act(h, A::Call);
  act(h, A::Call);
  act(h, A::Check);
  std::vector<std::string> boards;
  // A street event is last in the list only until somebody acts, so each board is noted once, just
  // before the first check of its street. The event holds the whole board so far, not only the new
  // card.
  while (!h.done) {
    if (h.events.back().kind == EventKind::Street) boards.push_back(cardsText(h.events.back().cards.data(), static_cast<int>(h.events.back().cards.size())));
    act(h, A::Check);
  }
  EXPECT_EQ(boards, (std::vector<std::string>{"Ac 8h Ts", "Ac 8h Ts 9h", "Ac 8h Ts 9h Jc"}));
  EXPECT_TRUE(h.showdown);
  EXPECT_EQ(stacks(h), 3000);
}

TEST(Hand, HeadsUpButtonPostsSmallBlindAndActsFirstOnlyPreflop) {
  // With two players the button, chair 3, is also the small blind. It opens before the flop, and
  // the big blind opens from the flop on.
  HandState h = start(table({0, 1000, 0, 1000}, 3, 50, 100));
  EXPECT_EQ(h.sbSeat, 3);
  EXPECT_EQ(h.bbSeat, 1);
  EXPECT_EQ(h.toAct, 3);
  act(h, A::Call);
  EXPECT_EQ(h.toAct, 1);  // the big blind's option
  act(h, A::Check);
  EXPECT_EQ(h.street, Street::Flop);
  EXPECT_EQ(h.toAct, 1);
}

TEST(Hand, ButtonOnAnEmptyChairMovesToTheNextPlayer) {
  // Chair 1 is empty, so the button moves to chair 2 and the blinds follow from there, the big
  // blind wrapping round to chair 0.
  HandState h = start(table({500, 0, 500, 500}, 1, 5, 10));
  EXPECT_EQ(h.button, 2);
  EXPECT_EQ(h.sbSeat, 3);
  EXPECT_EQ(h.bbSeat, 0);
}

TEST(Hand, ShortBigBlindCoversTheBlindBeforeTheBigBlindAnte) {
  // From a stack of 150 the blind takes its full 100 first, which leaves 50 of the 100 ante and
  // puts the player all-in. The event order, blind then ante, reflects this.
  HandState h = start(table({1000, 1000, 150}, 0, 50, 100, 100, AnteType::BigBlind));
  const SeatState& bb = h.seat(2);
  EXPECT_EQ(bb.bet, 100);
  EXPECT_EQ(bb.ante, 50);
  EXPECT_TRUE(bb.allIn);
  EXPECT_EQ(h.deadAntes, 50);
  ASSERT_GE(h.events.size(), 3u);
  EXPECT_EQ(h.events[1].kind, EventKind::BigBlind);
  EXPECT_EQ(h.events[2].kind, EventKind::Ante);
  EXPECT_EQ(h.events[2].amount, 50);
  EXPECT_TRUE(h.events[2].allIn);
}

TEST(Hand, ShortBigBlindStillMakesTheSmallBlindCallTheFullBlind) {
  // The big blind can post only 80, yet the bet to match stays at 100, so the small blind owes 50
  // more. Only 80 of its 100 is matched, hence the 20 returned and the pot of 2 x 80 = 160.
  HandState h = start(table({1000, 1000, 80}, 0, 50, 100));
  EXPECT_EQ(h.currentBet, 100);
  act(h, A::Fold);  // button
  auto l = legalActions(h);
  ASSERT_TRUE(l);
  EXPECT_EQ(h.toAct, 1);
  EXPECT_EQ(l->toCall, 50);
  act(h, A::Call);
  // Nobody else can act: 20 comes back and the board runs out.
  const Event& back = lastEvent(h, EventKind::Uncalled);
  EXPECT_EQ(back.seat, 1);
  EXPECT_EQ(back.amount, 20);
  EXPECT_TRUE(h.done);
  EXPECT_EQ(h.board.size(), 5u);
  EXPECT_EQ(h.pots.size(), 1u);
  EXPECT_EQ(h.pots[0].amount, 160);
}

TEST(Hand, ShortAllInRaiseDoesNotReopenTheBetting) {
  // Chairs 0 button, 1 SB, 2 BB, 3 opens, 4 shoves short.
  HandState h = start(table({5000, 5000, 5000, 5000, 400}, 0, 50, 100));
  ASSERT_EQ(h.toAct, 3);
  act(h, A::Raise, 300);
  EXPECT_EQ(h.currentBet + h.minRaise, 500);
  // A full raise would go to 300 + 200 = 500, but the player has only 400, so the minimum drops to
  // the stack.
  EXPECT_EQ(legalActions(h)->minTo, 400);  // the short all-in is still a legal raise
  act(h, A::Raise, 400);
  const Event& shove = h.events.back();
  EXPECT_EQ(shove.action, A::Raise);
  EXPECT_TRUE(shove.allIn);
  // The shove adds 100, less than a full raise, so the increment stays at 200 and the next minimum
  // is 400 + 200 = 600.
  EXPECT_EQ(h.minRaise, 200);
  auto fresh = legalActions(h);  // the button has not acted yet
  EXPECT_TRUE(fresh->canRaise);
  EXPECT_EQ(fresh->minTo, 600);
  act(h, A::Fold);
  act(h, A::Fold);
  act(h, A::Call);  // the big blind stays in, able to act
  ASSERT_EQ(h.toAct, 3);
  auto opener = legalActions(h);
  // Chair 3 has already acted and has since faced only 100 more, less than the increment of 200.
  // It may call or fold, while the button, yet to act, could still raise.
  EXPECT_FALSE(opener->canRaise);
  EXPECT_EQ(opener->toCall, 100);
  // A raise asked now is converted to the call.
  act(h, A::Raise, 2000);
  const Event& converted = lastEvent(h, EventKind::Action);
  EXPECT_EQ(converted.action, A::Call);
  EXPECT_EQ(converted.amount, 100);
}

TEST(Hand, FullRaiseReopensAndSetsTheIncrement) {
  HandState h = start(table({5000, 5000, 5000, 5000}, 0, 50, 100));
  act(h, A::Raise, 300);  // chair 3
  act(h, A::Call);        // button
  act(h, A::Raise, 900);  // SB: increment 600
  EXPECT_EQ(h.minRaise, 600);
  EXPECT_EQ(h.preflopAggressor, 1);
  act(h, A::Fold);  // BB
  ASSERT_EQ(h.toAct, 3);
  EXPECT_TRUE(legalActions(h)->canRaise);
  // The small blind's raise from 300 to 900 sets an increment of 600, so the next raise must reach
  // at least 900 + 600 = 1500.
  EXPECT_EQ(legalActions(h)->minTo, 1500);

  // A raise of exactly the minimum increment is a full raise too.
  HandState m = start(table({5000, 5000, 5000, 5000}, 0, 50, 100));
  act(m, A::Raise, 300);
  act(m, A::Raise, 500);  // button: increment 200 = the last raise
  act(m, A::Fold);
  act(m, A::Fold);
  ASSERT_EQ(m.toAct, 3);
  EXPECT_TRUE(legalActions(m)->canRaise);
  EXPECT_EQ(legalActions(m)->minTo, 700);
}

TEST(Hand, BetsAboveTheStackGoAllInAndTooSmallRaisesFail) {
  HandState h = start(table({1000, 1000, 1000}, 0, 50, 100));
  act(h, A::Raise, 300);
  HandState before = h;
  // The minimum is 300 + 200 = 500. The copy taken before proves that the refusal left nothing
  // changed.
  Status s = applyAction(h, Action{A::Raise, 250});
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().text.en, "Raise too small (250 < 500)");
  EXPECT_EQ(s.error().text.fr, "Relance trop petite (250 < 500)");
  EXPECT_EQ(h, before);
  // The size is cut down to what the small blind can reach. The total of 1000 includes the 50
  // already posted.
  act(h, A::Raise, 1e9);
  EXPECT_EQ(h.events.back().to, 1000);
  EXPECT_TRUE(h.events.back().allIn);
  EXPECT_EQ(h.seat(1).stack, 0);
}

TEST(Hand, RefusedActionsLeaveTheHandUnchanged) {
  HandState h = start(table({1000, 1000, 1000}, 0, 50, 100));
  HandState before = h;
  Status check = applyAction(h, Action{A::Check, {}});
  ASSERT_FALSE(check.ok());
  EXPECT_EQ(check.error().text.en, "Cannot check");
  EXPECT_EQ(check.error().text.fr, "Check impossible");
  // The amount is rounded before it is compared, and the message shows the rounded value. The
  // minimum here is 100 + 100 = 200.
  Status tiny = applyAction(h, Action{A::Raise, 150.4});  // rounds to 150
  ASSERT_FALSE(tiny.ok());
  EXPECT_EQ(tiny.error().text.en, "Raise too small (150 < 200)");
  EXPECT_EQ(h, before);

  // Button and small blind fold, which ends the hand; a further action must then be refused
  // without touching the finished state.
  act(h, A::Fold);
  act(h, A::Fold);
  ASSERT_TRUE(h.done);
  HandState over = h;
  Status late = applyAction(h, Action{A::Call, {}});
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error().text.en, "No action expected");
  EXPECT_EQ(late.error().text.fr, "Aucune action attendue");
  EXPECT_EQ(h, over);
  EXPECT_FALSE(legalActions(h));
}

TEST(Hand, FoldWithNothingToCallIsACheck) {
  HandState h = start(table({1000, 1000, 1000}, 0, 50, 100));
  act(h, A::Call);
  act(h, A::Call);
  act(h, A::Fold);  // big blind, nothing to call
  EXPECT_FALSE(h.seat(2).folded);
  // The check closes the preflop round, so the flop's street event is last and the action sits
  // just before it.
  EXPECT_EQ(h.events[h.events.size() - 2].action, A::Check);
  EXPECT_EQ(h.street, Street::Flop);
  act(h, A::Bet);  // no size: the minimum, one big blind
  EXPECT_EQ(h.events.back().action, A::Bet);
  EXPECT_EQ(h.events.back().to, 100);
}

TEST(Hand, UncalledBetComesBackAndThePotGoesToTheLastPlayer) {
  // Only 100 of the 700 is matched by the big blind, so 600 comes back. The pot is 100 + 50 + 100
  // = 250 and the button ends with 900 + 250 = 1150.
  HandState h = start(table({1000, 1000, 1000}, 0, 50, 100));
  act(h, A::Raise, 700);
  act(h, A::Fold);
  act(h, A::Fold);
  ASSERT_TRUE(h.done);
  EXPECT_FALSE(h.showdown);
  const Event& back = lastEvent(h, EventKind::Uncalled);
  EXPECT_EQ(back.seat, 0);
  EXPECT_EQ(back.amount, 600);
  ASSERT_EQ(h.pots.size(), 1u);
  EXPECT_EQ(h.pots[0].amount, 250);
  EXPECT_EQ(h.pots[0].winners, std::vector<int>{0});
  EXPECT_TRUE(h.pots[0].desc.empty());
  EXPECT_EQ(h.seat(0).stack, 1150);
  EXPECT_TRUE(h.board.empty());
}

TEST(Hand, SidePotsLayerTheAllInsAndKeepFoldedChips) {
  // Button 100, SB 300, BB folds after posting 50, chair 3 shoves 500.
  HandState h = start(table({100, 300, 1000, 500}, 0, 25, 50));
  act(h, A::Raise, 500);
  act(h, A::Call);  // button all-in for 100
  act(h, A::Call);  // SB all-in for 300
  act(h, A::Fold);  // BB
  ASSERT_TRUE(h.done);
  const Event& back = lastEvent(h, EventKind::Uncalled);
  EXPECT_EQ(back.seat, 3);
  EXPECT_EQ(back.amount, 200);
  ASSERT_EQ(h.pots.size(), 2u);
  // The main pot takes up to 100 from each chair: 3 x 100 plus the folded 50. The side pot takes
  // the next 200 from chairs 1 and 3; chair 3's last 200 was not matched and went back.
  EXPECT_EQ(h.pots[0].amount, 350);
  EXPECT_EQ(h.pots[0].eligible, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(h.pots[1].amount, 400);
  EXPECT_EQ(h.pots[1].eligible, (std::vector<int>{1, 3}));
  EXPECT_EQ(stacks(h), 1900);
}

TEST(Hand, OddChipGoesToTheFirstWinnerAfterTheButton) {
  // Board straight for everybody; button and big blind split 301.
  HandState h = start(table({150, 1000, 150}, 0, 1, 2));
  rig(h, {{0, "2c 3d"}, {1, "4c 4d"}, {2, "2d 3c"}}, "As Kh Qd Jc Ts");
  act(h, A::Raise, 150);  // button all-in
  act(h, A::Fold);        // SB leaves 1 chip
  act(h, A::Call);        // BB all-in
  ASSERT_TRUE(h.done);
  ASSERT_EQ(h.pots.size(), 1u);
  EXPECT_EQ(h.pots[0].amount, 301);
  // Winners are listed from the first chair after the button, so the button comes last. Of 301
  // chips each gets 150 and the one left over goes to chair 2.
  EXPECT_EQ(h.pots[0].winners, (std::vector<int>{2, 0}));
  EXPECT_EQ(h.pots[0].shares, (std::vector<Chips>{151, 150}));
  EXPECT_EQ(h.pots[0].desc, "a straight, Ten to Ace");
  EXPECT_EQ(h.seat(2).stack, 151);
  EXPECT_EQ(h.seat(0).stack, 150);
}

// One ante type with the main and side pot it must produce.
struct AntePotCase {
  AnteType type;
  Chips ante;
  Chips main, side;
};

// Classic: the button is in for 60 and the others for 110 each, so the pots are 3 x 60 = 180 and 2
// x 50 = 100. Big blind ante: the others are in for 100 each and the 100 ante goes whole into the
// main pot, giving 3 x 60 + 100 = 280 and 2 x 40 = 80.
TEST(Hand, ClassicAntesPlayInThePotsAndBigBlindAntesAreDead) {
  for (const AntePotCase& c : {AntePotCase{AnteType::Classic, 10, 180, 100},
                               AntePotCase{AnteType::BigBlind, 100, 280, 80}}) {
    SCOPED_TRACE(anteTypeName(c.type));
    HandState h = start(table({60, 1000, 1000}, 0, 50, 100, c.ante, c.type));
    rig(h, {{0, "Ac Ad"}, {1, "7c 2d"}, {2, "8c 3d"}}, "Kh Qs 9d 5c 4h");
    act(h, A::Call);  // button all-in
    act(h, A::Call);
    act(h, A::Check);
    while (!h.done) act(h, A::Check);
    ASSERT_EQ(h.pots.size(), 2u);
    EXPECT_EQ(h.pots[0].amount, c.main);
    EXPECT_EQ(h.pots[0].eligible, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(h.pots[0].winners, std::vector<int>{0});
    EXPECT_EQ(h.pots[1].amount, c.side);
    EXPECT_EQ(h.seat(0).stack, c.main);
    EXPECT_EQ(stacks(h), 2060);
  }
}

TEST(Hand, EverybodyAllInFromThePostsEndsInsideStart) {
  // After the antes of 8, 10 and 10 the button has nothing left, and the blinds post their last 20
  // and 50. Nobody can act, so startHand itself runs out the board and pays. The pots hold 98 - 30
  // = 68 chips.
  HandState h = start(table({8, 30, 60}, 0, 50, 100, 10, AnteType::Classic));
  EXPECT_TRUE(h.done);
  EXPECT_TRUE(h.showdown);
  EXPECT_EQ(h.board.size(), 5u);
  EXPECT_EQ(h.toAct, -1);
  EXPECT_EQ(stacks(h), 98);
  Chips paid = 0;
  for (const Pot& p : h.pots) paid += p.amount;
  EXPECT_EQ(paid, 68);
  // The big blind posted 50 after its ante, the small blind 20: 30 comes back.
  EXPECT_EQ(lastEvent(h, EventKind::Uncalled).amount, 30);
  EXPECT_FALSE(h.seat(2).allIn);  // chips came back
}

TEST(Hand, LonePlayerWithChipsMustStillActButCannotRaise) {
  // Both blinds are all-in for less than the full blind, so a raise could win nothing more, but
  // the button must still choose to call 100 or fold. The best opposing bet is 60, hence the 40
  // returned.
  HandState h = start(table({1000, 30, 60}, 0, 50, 100));
  ASSERT_EQ(h.toAct, 0);
  auto l = legalActions(h);
  EXPECT_FALSE(l->canRaise);
  EXPECT_EQ(l->toCall, 100);
  act(h, A::Call);
  EXPECT_TRUE(h.done);
  EXPECT_EQ(lastEvent(h, EventKind::Uncalled).amount, 40);
}

// Each table breaks one rule, and the exact message shows which check refused it. A stack of 0 is
// an empty chair, so the first table has a single player.
TEST(Hand, StartRefusesTablesWithoutTwoPlayers) {
  struct Bad {
    HandInput in;
    const char* en;
  } bad[] = {
      {table({1000, 0, 0}, 0, 5, 10), "At least two players are needed"},
      {table({1000, 1000}, 2, 5, 10), "Button outside the table"},
      {table({1000, 1000}, 0, 20, 10), "The small blind exceeds the big blind"},
      {table({1000, 1000}, 0, 0, 0), "Invalid blinds or ante"},
  };
  for (const Bad& b : bad) {
    Rng rng(1);
    auto h = startHand(b.in, rng);
    ASSERT_FALSE(h.ok()) << b.en;
    EXPECT_EQ(h.error().text.en, b.en);
    EXPECT_FALSE(h.error().text.fr.empty());
  }
  Rng rng(1);
  EXPECT_EQ(startHand(table({1000, 0, 0}, 0, 5, 10), rng).error().text.fr, "Il faut au moins deux joueurs");
}

TEST(Hand, SeatOperations) {
  HandState h = start(table({500, 0, 500, 500, 0}, 3, 5, 10));
  EXPECT_EQ(occupiedSeats(h), (std::vector<int>{0, 2, 3}));
  // The order starts after the button and ends with it: from chair 3 it wraps to 0, then 2, then
  // 3.
  EXPECT_EQ(seatsFromButton(h), (std::vector<int>{0, 2, 3}));
  auto all = [](int) { return true; };
  EXPECT_EQ(nextSeatWhere(h, 3, all), 0);
  EXPECT_EQ(nextSeatWhere(h, 0, all), 2);
  // The search goes once round the table, skipping empty chairs, and tries the starting chair
  // last. When no chair fits, the answer is -1.
  EXPECT_EQ(nextSeatWhere(h, 2, [](int c) { return c == 2; }), 2);  // itself, last
  EXPECT_EQ(nextSeatWhere(h, 2, [](int) { return false; }), -1);
  EXPECT_EQ(potTotal(h), 15);
  EXPECT_EQ(playersIn(h), 3);
}

}  // namespace
}  // namespace vaskel
