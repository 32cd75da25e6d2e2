// What the table's six-max range panel reads of a running tournament: the
// stored solution to load at the start of a hand, and the stored decision
// point of the hero's preflop decision with its grid figures. The panel
// never judges; it shows the solution the coach reads.
#include <algorithm>
#include <cmath>

#include "api/args.h"
#include "api/range_panel.h"
#include "api/tournament_handles.h"
#include "core/cards.h"
#include "strategy/preflop/live_hand_of.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel::api {

namespace {

Json textPair(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

int dealtIn(const HandState& h) {
  int n = 0;
  for (int c = 0; c < h.n; ++c)
    if (h.occupied(c) && h.seat(c).hole[0] != kNoCard) ++n;
  return n;
}

// The plain solution a hand's first decisions will most likely read:
// players dealt in, the grid depth nearest to min(hero's start stack, largest
// other start stack) and ante 1 from half a big blind of antes. Asking for it
// starts its load.
Json preloadJson(const HandState& h, int hero) {
  const int n = dealtIn(h);
  if (n < 2 || n > 6 || hero < 0 || !h.occupied(hero) || h.bb <= 0 || !sixLibraryInstalled()) return nullptr;
  double other = 0;
  for (int c = 0; c < h.n; ++c)
    if (c != hero && h.occupied(c) && h.seat(c).hole[0] != kNoCard)
      other = std::max(other, static_cast<double>(h.seat(c).startStack));
  const double depth = std::min(static_cast<double>(h.seat(hero).startStack), other) / h.bb;
  const double S = nearestSolutionDepth(depth);
  const int A = static_cast<double>(h.deadAntes) / h.bb >= 0.5 ? 1 : 0;
  return Json{{"n", n}, {"S", S}, {"A", A}, {"loaded", askPlainSolution(n, S, A)}};
}

// The hero's decision point in a stored six-max solution, or null when the
// panel has nothing to show (not preflop, not the hero's turn, outside the
// six library's trees).
Json spotJson(const HandState& h, int hero) {
  const int n = dealtIn(h);
  if (h.done || h.street != Street::Preflop || n < 2 || n > 6) return nullptr;
  if (hero < 0 || !h.occupied(hero) || h.toAct != hero) return nullptr;
  const SeatState& me = h.seat(hero);
  if (me.folded || me.hole[0] == kNoCard || me.hole[1] == kNoCard) return nullptr;
  const int cls = classOf(me.hole[0], me.hole[1]);
  SpotAdviceResult res = spotAdvice(liveHandOf(h), hero, cls);
  if (!res.advice || !res.advice->six) return nullptr;
  const SolverAdvice& a = *res.advice;
  Json out = sixPanelNode(a);
  if (out.is_null()) return nullptr;
  out.update(Json{{"n", a.n},
                  {"S", a.S},
                  {"ante", a.ante},
                  {"realS", a.realS},
                  {"realAnte", a.realAnte},
                  {"role", a.seatRole},
                  {"key", a.nodeKey},
                  {"solution", solutionName(a)},
                  {"heroClass", cls}});
  if (a.sizeNote) out["sizeNote"] = textPair(*a.sizeNote);
  return out;
}

}  // namespace

void registerRangePanelCommands(Registry& r) {
  // {handle} → {library, preload, spot}: whether the six library is
  // installed; the plain solution asked for this hand ({n, S, A, loaded}, or
  // null); the hero's stored decision point (or null).
  r.add("tournament.rangePanel", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    const TournamentState& s = tour->state();
    Json out{{"library", sixLibraryInstalled()}, {"preload", nullptr}, {"spot", nullptr}};
    if (!s.hand) return out;
    const int hero = tour->heroSeat();
    out["preload"] = preloadJson(*s.hand, hero);
    out["spot"] = spotJson(*s.hand, hero);
    return out;
  });
}

}  // namespace vaskel::api
