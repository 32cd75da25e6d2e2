// Names of the solver seats of the preflop coach data (0 acts first preflop,
// n-2 is the small blind, n-1 the big blind; heads-up 0 is the small blind
// on the button), as the table names the chairs of a live hand.
#pragma once
#include <string>

namespace vaskel {

// "UTG" .. "BTN", "SB", "BB"; heads-up "BTN" and "BB".
std::string seatPositionName(int n, int seat);

}  // namespace vaskel
