/*
 * Copies the engine's hand record into the plainer form the spot matcher reads. The table comes
 * from tableViewOf, the chip amounts become doubles, and the event list is reduced to preflop
 * actions in their original order.
 */
#include "strategy/preflop/live_hand_of.h"

#include "strategy/pushfold/hand_view.h"

namespace vaskel {

namespace {
LiveMove liveMove(ActionType a) {
  switch (a) {
    case ActionType::Fold: return LiveMove::Fold;
    case ActionType::Check: return LiveMove::Check;
    case ActionType::Call: return LiveMove::Call;
    case ActionType::Bet: return LiveMove::Bet;
    case ActionType::Raise: return LiveMove::Raise;
  }
  return LiveMove::Fold;
}
}  // namespace

LiveHand liveHandOf(const HandState& hand) {
  LiveHand h;
  h.table = tableViewOf(hand);
  // A finished hand is never preflop, even if it ended there.
  h.preflop = !hand.done && hand.street == Street::Preflop;
  h.startStacks.assign(hand.n, 0);
  for (int c = 0; c < hand.n; ++c)
    if (hand.occupied(c)) h.startStacks[c] = static_cast<double>(hand.seat(c).startStack);
  h.ante = static_cast<double>(hand.ante);
  h.anteType = anteTypeName(hand.anteType);
  for (const Event& e : hand.events) {
    // Other event kinds and later streets are passed over.
    if (e.kind != EventKind::Action || e.street != Street::Preflop) continue;
    LiveAction a;
    a.seat = e.seat;
    a.move = liveMove(e.action);
    a.to = static_cast<double>(e.to);
    a.allIn = e.allIn;
    h.actions.push_back(a);
  }
  return h;
}

}  // namespace vaskel
