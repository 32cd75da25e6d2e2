// The running tournaments the page holds by handle, for the commands of other
// areas that read one (the coach's review screens).
#pragma once
#include "api/registry.h"
#include "tournament/tournament.h"

namespace vaskel::api {

// The tournament of args.handle, or an error naming the argument.
Result<Tournament*> argTournament(const Json& args);

// The tournament's goal judged on its state (setup_commands.cpp); null
// without a goal.
Json goalJudgementJson(const TournamentState& s);

}  // namespace vaskel::api
