// Goal tournaments: one precise objective per tournament, judged at the end
// from the coach's verdicts and the finish.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "tournament/tournament_state.h"

namespace vaskel {

// Finish condition of a goal, checked once the tournament is over.
enum class GoalPlace : uint8_t { None, Itm, Climb, Top3, Win };

struct GoalDef {
  const char* id;
  Text label;
  Text rule;                       // shown to the player
  std::vector<std::string> kinds;  // empty = every kind of decision counts
  bool icmOnly = false;            // only verdicts graded with ICM count
  int minN = 0;                    // counted decisions needed
  double minPct = 0;               // share of correct ones needed, 0..1
  GoalPlace place = GoalPlace::None;
};
// "bbdef", "open", "vsopen", "pushfold", "bubble", "icm", "climb", "top3", "hu".
const std::vector<GoalDef>& goalTable();
const GoalDef* goalDef(std::string_view id);
const char* goalPlaceId(GoalPlace p);  // "", "itm", "climb", "top3", "win"

struct GoalJudgement {
  const GoalDef* def = nullptr;
  int n = 0;                  // counted decisions
  int ok = 0;                 // correct among them: loss below 0.05 BB or close
  std::optional<bool> done;   // none while the tournament is being played
  Text progress;
};

// The goal of `s.cfg.objective` judged on the state; none without a goal
// (or with an unknown goal id).
std::optional<GoalJudgement> judgeGoal(const TournamentState& s);

}  // namespace vaskel
