// Adapters for the maths panel and the action panel's maths lines of a
// running tournament (src/tournament/maths_view.h). Texts are in the page's
// language.
#include "api/args.h"
#include "api/tournament_handles.h"
#include "coach/coach_bench_run.h"
#include "tournament/maths_view.h"

namespace vaskel::api {

void registerMathsCommands(Registry& r) {
  // {handle, rangeNote?} -> {sections: [{title, lines}]}
  r.add("tournament.maths", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(t, argTournament(args));
    VASKEL_TRY(rangeNote, argBool(args, "rangeNote", false));
    Json sections = Json::array();
    for (const MathSection& s : tournamentMaths(*t, rangeNote)) {
      Json lines = Json::array();
      for (const Text& l : s.lines) lines.push_back(l.current());
      sections.push_back(Json{{"title", s.title.current()}, {"lines", lines}});
    }
    return Json{{"sections", sections}};
  });
  // {handle, betTo (chips)} -> {lines}
  r.add("tournament.hudMath", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(t, argTournament(args));
    VASKEL_TRY(betTo, argNumber(args, "betTo"));
    if (!(betTo >= 0 && betTo <= static_cast<double>(kMaxChips)))
      return argError("betTo", "montant positif attendu (jetons)", "expected a positive amount (chips)");
    Json lines = Json::array();
    for (const Text& l : tournamentHudMath(*t, betTo)) lines.push_back(l.current());
    return Json{{"lines", lines}};
  });
  // {iterations?} -> mean milliseconds of a postflop verdict on the loaded
  // sample flop and of its maths sections (the wasm benchmark).
  r.add("bench.coach", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(iterations, argInt(args, "iterations", 1, 100000, 200));
    CoachTimings c = timeCoach(iterations);
    return Json{{"graded", c.graded}, {"postflopVerdictMs", c.postflopVerdictMs}, {"mathsSectionsMs", c.mathsSectionsMs}};
  });
}

}  // namespace vaskel::api
