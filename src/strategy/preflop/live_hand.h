// What the spot matcher reads of a live hand: the table (seats, blinds, dead
// antes, in chips) and the preflop actions in the order they were made. It
// keeps the matcher apart from the hand engine's own records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "strategy/pushfold/table_view.h"

namespace vaskel {

enum class LiveMove : uint8_t { Fold, Check, Call, Bet, Raise };
const char* liveMoveName(LiveMove m);  // "fold", "check", "call", "bet", "raise"

struct LiveAction {
  int seat = -1;  // chair
  LiveMove move = LiveMove::Fold;
  double to = 0;  // chips: the seat's bet afterwards (call, bet, raise)
  bool allIn = false;
};

struct LiveHand {
  TableView table;
  std::vector<double> startStacks;  // per chair, chips at the start of the hand (0 for an empty chair)
  double ante = 0;                  // chips, as the hand posts it
  std::string anteType = "none";    // "none", "classic", "bb"
  bool preflop = true;              // still on the first betting round
  std::vector<LiveAction> actions;  // street-0 actions, in order
};

}  // namespace vaskel
