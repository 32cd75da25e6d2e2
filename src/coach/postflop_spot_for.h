// Which solved postflop spot a hand's preflop line reached: its street-0
// actions replayed through the plain preflop tree of each spot of the table's
// player count, with the raise sizes matched exactly.
#pragma once
#include <optional>

#include "core/text.h"
#include "strategy/postflop/postflop_spot.h"
#include "strategy/preflop/live_hand.h"

namespace vaskel {

struct PostflopSpotMatch {
  const PostflopSpot* spot = nullptr;
  int oopSeat = -1;  // chairs
  int ipSeat = -1;
};

struct PostflopSpotResult {
  std::optional<PostflopSpotMatch> match;
  Text reason;  // why no solved spot fits, when `match` is empty
};

PostflopSpotResult postflopSpotForLive(const LiveHand& hand);

}  // namespace vaskel
