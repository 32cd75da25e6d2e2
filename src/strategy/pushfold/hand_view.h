// The table view of a live hand: what the push/fold and ICM valuations read.
#pragma once
#include "engine/hand.h"
#include "strategy/pushfold/table_view.h"

namespace vaskel {

// Hole cards are copied for `knownChair` only (the player being judged or
// deciding); everybody else's stay hidden. -1 copies none.
TableView tableViewOf(const HandState& hand, int knownChair = -1);

}  // namespace vaskel
