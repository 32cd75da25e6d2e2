// Outs: the unseen cards that give a drawing hand a straight or better.
#pragma once
#include <optional>
#include <vector>

#include "core/cards.h"
#include "core/text.h"

namespace vaskel {

struct Outs {
  int outs = 0;
  int flushOuts = 0;     // the card makes a flush (or a straight flush)
  int straightOuts = 0;  // the card makes a plain straight
  Text label;            // draw kind: "tirage couleur" / "flush draw", ...
  std::vector<Card> cards;  // ascending
};

// Only on the flop and the turn (3 or 4 board cards); none when the hand is
// already a straight or better, or with fewer than 4 outs. On the turn, a
// river card that improves the board alone as much as the hand is no out.
std::optional<Outs> countOuts(const std::array<Card, 2>& hole, const std::vector<Card>& board);

}  // namespace vaskel
