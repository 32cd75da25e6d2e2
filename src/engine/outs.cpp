/*
 * Adds every unseen card in turn to a flop or turn hand and collects those that lift it to a
 * straight or better. The board and the full hand are kept as separate keys, so that on the turn
 * each card can be scored for both. The tallies by kind then choose the label.
 */
#include "engine/outs.h"

#include "core/eval.h"

namespace vaskel {

std::optional<Outs> countOuts(const std::array<Card, 2>& hole, const std::vector<Card>& board) {
  const int nb = static_cast<int>(board.size());
  if (nb != 3 && nb != 4) return std::nullopt;
  HandKey boardKey;
  CardMask seen = 0;
  for (Card c : board) {
    boardKey = boardKey.plus(c);
    seen |= cardBit(c);
  }
  const HandKey handKey = boardKey.plus(hole[0]).plus(hole[1]);
  seen |= cardBit(hole[0]) | cardBit(hole[1]);
  if (handCategory(evaluateKey(handKey)) >= STRAIGHT) return std::nullopt;

  Outs o;
  for (int ci = 0; ci < kDeckSize; ++ci) {
    const Card c = static_cast<Card>(ci);
    if (seen & cardBit(c)) continue;
    const HandValue v = evaluateKey(handKey.plus(c));
    const int cat = handCategory(v);
    if (cat < STRAIGHT) continue;
    // With the river out, a card that makes the board alone as strong helps everybody.
    if (nb == 4 && evaluateKey(boardKey.plus(c)) >= v) continue;
    // Full houses and quads count here but in neither tally below: a set of sevens on 7-K-2 has
    // seven outs and ends with the plain draw label.
    ++o.outs;
    o.cards.push_back(c);
    if (cat == FLUSH || cat == STRAIGHT_FLUSH) ++o.flushOuts;
    else if (cat == STRAIGHT) ++o.straightOuts;
  }
  if (o.outs < 4) return std::nullopt;
  if (o.flushOuts > 0 && o.straightOuts > 0) o.label = {"tirage couleur + quinte", "flush + straight draw"};
  else if (o.flushOuts > 0) o.label = {"tirage couleur", "flush draw"};
  else if (o.straightOuts >= 8) o.label = {"tirage quinte bilatéral", "open-ended straight draw"};
  else if (o.straightOuts > 0) o.label = {"tirage ventral", "gutshot"};
  else o.label = {"tirage", "draw"};
  return o;
}

}  // namespace vaskel
