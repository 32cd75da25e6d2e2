/*
 * Copies a HandState into a TableView chair by chair, turning chip amounts into doubles; empty
 * chairs keep a default entry so that seat indices still equal chair numbers.
 */
#include "strategy/pushfold/hand_view.h"

namespace vaskel {

TableView tableViewOf(const HandState& hand, int knownChair) {
  TableView t;
  t.seats.resize(hand.n);
  for (int c = 0; c < hand.n; ++c) {
    if (!hand.occupied(c)) continue;
    const SeatState& s = hand.seat(c);
    SeatView v;
    v.name = s.name;
    v.stack = static_cast<double>(s.stack);
    v.bet = static_cast<double>(s.bet);
    v.total = static_cast<double>(s.total);
    v.folded = s.folded;
    v.allIn = s.allIn;
    // The card check keeps a seat without dealt cards from getting a Combo.
    if (c == knownChair && s.hole[0] != kNoCard) v.hole = Combo{s.hole[0], s.hole[1]};
    t.seats[c] = v;
  }
  t.button = hand.button;
  t.sbSeat = hand.sbSeat;
  t.bbSeat = hand.bbSeat;
  t.bb = static_cast<double>(hand.bb);
  t.deadAntes = static_cast<double>(hand.deadAntes);
  t.currentBet = static_cast<double>(hand.currentBet);
  return t;
}

}  // namespace vaskel
