// The plain-text hand history of a finished hand, in the line-oriented
// format hand-tracking programs read. English in both languages; chip
// amounts are plain integers, dollars have two decimals.
#pragma once
#include <string>
#include <vector>

#include "engine/hand.h"

namespace vaskel {

struct HistoryDate {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // local time
};

struct HistoryFinish {
  std::string name;
  int place = 0;
  double prize = 0;  // dollars
};

struct HandHistoryContext {
  int64_t tournamentId = 0;
  double buyin = 0;  // dollars
  int level = 1;     // level number, 1 for the first
  int tableNo = 1;
  int maxSeats = 9;
  HistoryDate date;
  std::string heroId = "hero";
  std::vector<HistoryFinish> finishes;  // players out in this hand, in elimination order
};

// Lines joined by single line feeds, no final line feed.
std::string handHistoryText(const HandState& hand, const HandHistoryContext& ctx);

// I .. XL for levels 1..40, the number itself above.
std::string levelNumeral(int level);

}  // namespace vaskel
