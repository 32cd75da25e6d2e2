// Adapters for src/coach/reference_sheets.h: the Sheets dialog's tables of
// the strategy data (no tournament needed).
#include <cmath>

#include "api/args.h"
#include "coach/reference_sheets.h"

namespace vaskel::api {

namespace {

double rounded(double x, double unit) { return std::round(x / unit) * unit; }

Json sheetJson(const RangeSheet& r, int players) {
  Json actions = Json::array(), range = Json::array(), total = Json::array();
  for (Action a : r.actions) actions.push_back(actionName(a));
  for (const auto& row : r.range) {
    Json out = Json::array();
    for (double x : row) out.push_back(rounded(x, 1e-4));
    range.push_back(std::move(out));
  }
  for (double x : r.total) total.push_back(rounded(x, 1e-6));
  return Json{{"key", r.key},     {"seat", r.seat},   {"position", seatPositionName(players, r.seat)},
              {"level", r.level}, {"actions", actions}, {"sizes", r.sizes},
              {"range", range},   {"total", total}};
}

}  // namespace

void registerSheetsDataCommands(Registry& r) {
  // {players, depth, ante}: the stored solution nearest in depth and ante,
  // its first-in ranges of every seat but the big blind and the big blind's
  // defence against each opener; {available: false, reason} without one.
  r.add("sheets.opens", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(players, argInt(args, "players", 2, 9));
    VASKEL_TRY(depthAsked, argNumber(args, "depth"));
    VASKEL_TRY(anteAsked, argNumber(args, "ante", 0));
    if (!std::isfinite(depthAsked) || depthAsked <= 0) return argError("depth", "doit être positive", "must be positive");
    if (!std::isfinite(anteAsked) || anteAsked < 0) return argError("ante", "ne peut pas être négative", "cannot be negative");
    const double depth = nearestCoachDepth(depthAsked), ante = nearestCoachAnte(anteAsked);
    Json out{{"players", players}, {"depth", depth}, {"ante", ante},
             {"depths", std::vector<double>(kCoachDepths.begin(), kCoachDepths.end())}};
    auto sol = coachSolutionChecked(players, depth, ante);
    if (!sol) {
      out["available"] = false;
      out["reason"] = Json{{"fr", sol.error().text.fr}, {"en", sol.error().text.en}};
      return out;
    }
    Json opens = Json::array(), defense = Json::array();
    for (int seat = 0; seat < players - 1; ++seat) {
      if (auto sheet = rangeSheet(**sol, "F" + std::to_string(seat))) opens.push_back(sheetJson(*sheet, players));
      if (auto d = bigBlindDefense(**sol, seat)) {
        Json j = sheetJson(*d, players);
        j["opener"] = seatPositionName(players, seat);
        defense.push_back(std::move(j));
      }
    }
    out["available"] = true;
    out["opens"] = std::move(opens);
    out["defense"] = std::move(defense);
    return out;
  });

  // {ante} → {stacks, rows}: shares of the combos shoved first in, nine-handed
  // from the first to act down to the small blind, then heads-up.
  r.add("sheets.pushWidths", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(ante, argNumber(args, "ante", 0));
    if (!std::isfinite(ante) || ante < 0 || ante > 10) return argError("ante", "entre 0 et 10 BB", "between 0 and 10 BB");
    Json rows = Json::array();
    for (const auto& row : pushWidthTable(ante)) {
      Json out = Json::array();
      for (double x : row) out.push_back(rounded(x, 1e-6));
      rows.push_back(std::move(out));
    }
    return Json{{"stacks", std::vector<double>(kSheetPushStacks.begin(), kSheetPushStacks.end())},
                {"positions", std::vector<int>(kSheetPushPositions.begin(), kSheetPushPositions.end())},
                {"rows", std::move(rows)}};
  });

}

}  // namespace vaskel::api
