// Adapters for the maths panel and the action panel's maths lines of a
// running tournament (src/tournament/maths_view.h). Texts are in the page's
// language.
#include "api/args.h"
#include "api/tournament_handles.h"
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
}

}  // namespace vaskel::api
