// Adapters for the Sheets dialog: what it reads of a running tournament.
#include <algorithm>

#include "api/args.h"
#include "api/tournament_handles.h"
#include "coach/sheet_situation.h"
#include "core/cards.h"
#include "icm/icm.h"

namespace vaskel::api {

// The tables that read the strategy data alone (sheets_data_commands.cpp).
void registerSheetsDataCommands(Registry& r);

void registerSheetsCommands(Registry& r) {
  registerSheetsDataCommands(r);
  // {handle} → the hero's situation in the running hand, or null.
  r.add("sheets.situation", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    const TournamentState& s = tour->state();
    if (s.phase != Phase::Playing || !s.hand) return Json(nullptr);
    auto sit = sheetSituation(*s.hand, tour->heroSeat());
    if (!sit) return Json(nullptr);
    return Json{{"players", sit->players},   {"effective", sit->effective},
                {"antes", sit->antes},       {"position", sit->position},
                {"positionIndex", sit->positionIndex}, {"seat", sit->seat},
                {"heroClass", sit->heroClass}, {"className", handClass(sit->heroClass).name}};
  });

  // {handle} → at the final table, one row per seated player with the ICM
  // value and the pro-rata value of his stack; null before it.
  r.add("sheets.finalTable", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    auto payouts = tour->finalTablePayouts();
    if (!payouts) return Json(nullptr);
    const TournamentState& s = tour->state();
    std::vector<double> stacks;
    std::vector<int> seats;
    for (int seat = 0; seat < static_cast<int>(s.seats.size()); ++seat) {
      if (!s.seats[seat]) continue;
      const double stack = static_cast<double>(tour->stackOf(seat));
      if (stack <= 0) continue;
      seats.push_back(seat);
      stacks.push_back(stack);
    }
    if (stacks.empty()) return Json(nullptr);
    std::vector<double> prizes(*payouts);
    prizes.resize(std::min(prizes.size(), stacks.size()));
    const std::vector<double> icm = icmEquity(stacks, prizes);
    double chips = 0, pool = 0;
    for (double x : stacks) chips += x;
    for (double x : prizes) pool += x;
    Json rows = Json::array();
    for (size_t i = 0; i < seats.size(); ++i) {
      const SeatRecord& seat = *s.seats[seats[i]];
      rows.push_back(Json{{"seat", seats[i]},
                          {"name", seat.persona.name},
                          {"hero", seat.hero},
                          {"stack", stacks[i]},
                          {"icm", icm[i]},
                          {"proRata", chips > 0 ? stacks[i] / chips * pool : 0.0}});
    }
    return Json{{"rows", std::move(rows)}, {"payouts", prizes}};
  });
}

}  // namespace vaskel::api
