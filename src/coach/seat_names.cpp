/*
 * Names a solver seat by counting chairs back from the button, once the blinds are settled.
 */
#include "coach/seat_names.h"

#include <algorithm>

namespace vaskel {

namespace {
constexpr const char* kNames[] = {"BTN", "CO", "HJ", "LJ", "MP", "UTG+1", "UTG"};
}  // namespace

std::string seatPositionName(int n, int seat) {
  if (seat == n - 1) return "BB";
  if (n == 2) return "BTN";
  if (seat == n - 2) return "SB";
  const int index = n - 3 - seat;  // chairs before the button
  // Six-handed, seat 0 has index 3 and reads UTG, not LJ.
  if (index == n - 3 && index >= 2) return "UTG";
  return kNames[std::clamp(index, 0, 6)];
}

}  // namespace vaskel
