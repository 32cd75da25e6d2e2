/*
 * Copies the tournament's context and the hand's eliminations into the context the engine's writer
 * expects, adds the local date, and returns that writer's text.
 */
#include "tournament/history.h"

#include <ctime>

#include "engine/hand_history.h"

namespace vaskel {

std::string historyTextFor(const HandState& hand, const HistoryContext& ctx) {
  HandHistoryContext h;
  h.tournamentId = ctx.tournamentId;
  h.buyin = ctx.buyin;
  h.level = ctx.level;
  h.tableNo = ctx.tableNo;
  h.maxSeats = ctx.seatsPerTable;
  h.heroId = ctx.heroId;
  // Local time of the player's machine (in the page, the browser's zone).
  std::time_t secs = static_cast<std::time_t>(ctx.wallMs / 1000);
  std::tm local{};
  if (localtime_r(&secs, &local)) {
    // tm counts years from 1900 and months from 0. If the conversion fails, the date stays as
    // constructed.
    h.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }
  for (const FinishEntry& f : ctx.finishes) h.finishes.push_back({f.name, f.place, f.prize});
  return handHistoryText(hand, h);
}

}  // namespace vaskel
