// A live hand as the spot matcher reads it.
#pragma once
#include "engine/hand.h"
#include "strategy/preflop/live_hand.h"

namespace vaskel {

// The table (no hole cards) and the street-0 actions.
LiveHand liveHandOf(const HandState& hand);

}  // namespace vaskel
