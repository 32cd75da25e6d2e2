/*
 * Plays short scripted hands through the engine's test helpers, renders them with handHistoryText
 * and compares the result with expected lines. linesOf splits the text and hasLine looks for one
 * exact line at whatever position, so order is checked only where a test compares indexes. The
 * tests share context(), which supplies the tournament data printed in the header and names the
 * hero.
 */
#include "engine/hand_history.h"

#include <gtest/gtest.h>

#include "engine/testing.h"

namespace vaskel {
namespace {

using namespace vaskel::testing;

// The last piece is kept even when empty, so a final line feed would show up as an extra empty
// line. At that piece end is npos, and substr cuts the oversized length at the end of the text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

HandHistoryContext context() {
  HandHistoryContext ctx;
  ctx.tournamentId = 123456;
  ctx.buyin = 10;
  ctx.level = 3;
  ctx.tableNo = 4;
  ctx.maxSeats = 9;
  // One-digit month, day, hour, minute and second make the header show the zero padding:
  // 2026/03/07 09:05:02.
  ctx.date = {2026, 3, 7, 9, 5, 2};
  ctx.heroId = "p3";
  return ctx;
}

TEST(HandHistory, UncontestedPreflop) {
  // Four chairs, button 3: SB 0, BB 1; chair 2 raises, everybody folds.
  HandState h = start(table({1000, 1000, 1000, 1000}, 3, 50, 100));
  act(h, ActionType::Raise, 250);
  act(h, ActionType::Fold);
  act(h, ActionType::Fold);
  act(h, ActionType::Fold);
  ASSERT_TRUE(h.done);
  std::string text = handHistoryText(h, context());
  auto lines = linesOf(text);
  EXPECT_EQ(lines[0], "Vaskel Poker Hand #7: Tournament #123456, $10.00+$0.00 USD Hold'em No Limit - Level III (50/100) - 2026/03/07 09:05:02");
  EXPECT_EQ(lines[1], "Table '123456 4' 9-max Seat #4 is the button");
  EXPECT_EQ(lines[2], "Seat 1: Player 0 (1000 in chips)");
  EXPECT_TRUE(hasLine(lines, "*** HOLE CARDS ***"));
  EXPECT_TRUE(hasLine(lines, "Dealt to Player 3 [" + cardsText(h.seat(3).hole.data(), 2) + "]"));
  EXPECT_TRUE(hasLine(lines, "Player 2: raises 150 to 250"));
  // Only 100 of the 250 was matched by the big blind, so 150 goes back. The pot is 50 + 100 + 100
  // = 250.
  EXPECT_TRUE(hasLine(lines, "Uncalled bet (150) returned to Player 2"));
  EXPECT_TRUE(hasLine(lines, "Player 2 collected 250 from pot"));
  EXPECT_EQ(text.find("SHOW DOWN"), std::string::npos);
  EXPECT_TRUE(hasLine(lines, "Total pot 250 | Rake 0"));
  EXPECT_TRUE(hasLine(lines, "Seat 1: Player 0 (small blind) folded before Flop"));
  EXPECT_TRUE(hasLine(lines, "Seat 2: Player 1 (big blind) folded before Flop"));
  EXPECT_TRUE(hasLine(lines, "Seat 3: Player 2 collected (250)"));
  // The button put in nothing, unlike the folded blinds above.
  EXPECT_TRUE(hasLine(lines, "Seat 4: Player 3 (button) folded before Flop (didn't bet)"));
  EXPECT_EQ(text.back(), ')');  // no final line feed
}

TEST(HandHistory, ThreePotsAndFinishes) {
  // Four chairs all-in for different amounts: a main pot and two side pots.
  HandState h = start(table({500, 1000, 2000, 3000}, 3, 50, 100));
  act(h, ActionType::Raise, 1000);  // chair 2 (to 1000)
  act(h, ActionType::Raise, 3000);  // chair 3, the button, all-in
  act(h, ActionType::Call);         // chair 0, all-in for 500
  act(h, ActionType::Call);         // chair 1, all-in for 1000
  act(h, ActionType::Call);         // chair 2, all-in for 2000
  ASSERT_TRUE(h.done);
  // 500 from four players makes 2000, 500 more from three makes 1500 and 1000 more from two makes
  // 2000. The last 1000 of chair 3 is unmatched and returned.
  ASSERT_EQ(h.pots.size(), 3u);
  HandHistoryContext ctx = context();
  ctx.finishes = {{"Player 0", 12, 0}, {"Player 1", 11, 25.5}};
  auto lines = linesOf(handHistoryText(h, ctx));
  EXPECT_TRUE(hasLine(lines, "Player 3: raises 2000 to 3000 and is all-in"));
  EXPECT_TRUE(hasLine(lines, "Player 0: calls 450 and is all-in"));
  EXPECT_TRUE(hasLine(lines, "Uncalled bet (1000) returned to Player 3"));
  EXPECT_TRUE(hasLine(lines, "*** SHOW DOWN ***"));
  // Who wins is left open; it only matters that each of the three pots is collected under its own
  // name.
  bool main = false, side1 = false, side2 = false;
  for (const auto& l : lines) {
    main |= l.find(" from main pot") != std::string::npos;
    side1 |= l.find(" from side pot-1") != std::string::npos;
    side2 |= l.find(" from side pot-2") != std::string::npos;
  }
  EXPECT_TRUE(main && side1 && side2);
  EXPECT_TRUE(hasLine(lines, "Total pot 5500 Main pot 2000. Side pot-1 1500. Side pot-2 2000. | Rake 0"));
  auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
  EXPECT_LT(at("Player 0 finished the tournament in 12th place"), at("*** SUMMARY ***"));
  EXPECT_LT(at("Player 0 finished the tournament in 12th place"),
            at("Player 1 finished the tournament in 11th place and received $25.50."));
  // The opening seat lines start with "Seat " too, so the " showed [" test singles out the
  // summary. Nobody folded, hence four.
  int showed = 0;
  for (const auto& l : lines) showed += l.rfind("Seat ", 0) == 0 && l.find(" showed [") != std::string::npos;
  EXPECT_EQ(showed, 4);
}

TEST(HandHistory, ShortBigBlindAndNumerals) {
  // The big blind posts 60 all-in; the next raise is still counted from 100.
  HandState h = start(table({1000, 60, 1000}, 2, 50, 100));
  act(h, ActionType::Raise, 300);
  // The hand is rendered while still in play, since the small blind has yet to answer. Measured
  // from the posted 60, the raise would read 240 instead of 200.
  auto lines = linesOf(handHistoryText(h, context()));
  EXPECT_TRUE(hasLine(lines, "Player 1: posts big blind 60 and is all-in"));
  EXPECT_TRUE(hasLine(lines, "Player 2: raises 200 to 300"));
  EXPECT_EQ(levelNumeral(4), "IV");
  EXPECT_EQ(levelNumeral(9), "IX");
  EXPECT_EQ(levelNumeral(14), "XIV");
  EXPECT_EQ(levelNumeral(40), "XL");
  EXPECT_EQ(levelNumeral(41), "41");
}

}  // namespace
}  // namespace vaskel
