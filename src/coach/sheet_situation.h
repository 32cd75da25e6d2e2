// The hero's preflop situation in a running hand, as the reference sheets
// read it. Kept apart from reference_sheets.h: the engine's hands and the
// solver trees each have their own `Action`.
//
// Solver seats: 0 acts first preflop, n-2 is the small blind, n-1 the big
// blind (heads-up 0 is the small blind, who has the button).
#pragma once
#include <optional>
#include <string>

#include "engine/hand.h"

namespace vaskel {

// The hero's preflop situation in a running hand.
struct SheetSituation {
  int players = 0;         // dealt in
  double effective = 0;    // effective stack (position.h), BB
  double antes = 0;        // dead antes of the hand, BB
  std::string position;    // "UTG" .. "BB", as at the table
  int positionIndex = 0;   // -1 small blind, -2 big blind, else chairs before the button
  int seat = 0;            // solver seat
  int heroClass = 0;
};
// None when the hand is over or `chair` was not dealt in.
std::optional<SheetSituation> sheetSituation(const HandState& hand, int chair);

}  // namespace vaskel
