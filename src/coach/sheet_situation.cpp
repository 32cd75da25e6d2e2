/*
 * Translates a live chair into solver terms: it requires known hole cards, scales chips to big
 * blinds and converts the table's position index to a solver seat.
 */
#include "coach/sheet_situation.h"

#include "engine/position.h"

namespace vaskel {

std::optional<SheetSituation> sheetSituation(const HandState& hand, int chair) {
  if (hand.done || chair < 0 || chair >= static_cast<int>(hand.seats.size()) || !hand.occupied(chair)) return std::nullopt;
  const SeatState& me = hand.seat(chair);
  if (me.hole[0] == kNoCard || me.hole[1] == kNoCard) return std::nullopt;
  SheetSituation s;
  // A zero big blind counts as 1, which keeps the divisions finite.
  const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
  s.players = static_cast<int>(occupiedSeats(hand).size());
  s.effective = static_cast<double>(effectiveStack(hand, chair)) / bb;
  s.antes = static_cast<double>(hand.deadAntes) / bb;
  s.position = positionName(hand, chair);
  s.positionIndex = positionIndex(hand, chair);
  const int n = s.players;
  // Six-handed, the button (index 0) becomes seat 3.
  s.seat = s.positionIndex == -1 ? n - 2 : s.positionIndex == -2 ? n - 1 : n - 3 - s.positionIndex;
  s.heroClass = classOf(me.hole[0], me.hole[1]);
  return s;
}

}  // namespace vaskel
