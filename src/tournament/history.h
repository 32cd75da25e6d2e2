// The one place the tournament asks for a finished hand's history text,
// written by the hand-history writer of the engine.
#pragma once
#include <string>
#include <vector>

#include "engine/hand.h"

namespace vaskel {

// A player eliminated in the hand, for the history's closing lines.
struct FinishEntry {
  std::string name;
  int place = 0;
  double prize = 0;  // dollars, 0 when out of the money
};

struct HistoryContext {
  int tournamentId = 0;
  double buyin = 0;
  int level = 1;  // level number
  int tableNo = 1;
  int seatsPerTable = 9;
  double wallMs = 0;  // date and time of the hand, ms since 1970
  std::string heroId = "hero";
  std::vector<FinishEntry> finishes;
};

std::string historyTextFor(const HandState& hand, const HistoryContext& ctx);

}  // namespace vaskel
