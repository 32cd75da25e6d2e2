/*
 * Defines the goals a tournament can carry and judges one against the tournament state. judgeGoal
 * looks up the definition by the configured id, filters the recorded verdicts down to those that
 * count, and compares their number and share of correct ones with the goal's thresholds. Once play
 * is over, the finish condition is added to reach a yes or no. The state is only read, so the
 * judgement can be recomputed at any point to show progress.
 */
#include "tournament/goal.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/format.h"

namespace vaskel {

// Built once and never changed, so the pointers handed out by goalDef and kept in a GoalJudgement
// stay valid. Rows fill GoalDef by position, and the thresholds appear both in the rule text and
// as numbers: change the two together.
const std::vector<GoalDef>& goalTable() {
  static const std::vector<GoalDef> kGoals = {
      {"bbdef",
       {"Défendre sa grosse blinde", "Defend your big blind"},
       {"Au moins 12 décisions de défense de BB jugées, 85 % correctes.",
        "At least 12 graded BB defense decisions, 85% correct."},
       {"bbDefend", "huBb"}, false, 12, 0.85, GoalPlace::None},
      {"open",
       {"Ouvrir juste", "Open correctly"},
       {"Au moins 20 décisions d’open (dont la SB) jugées, 85 % correctes.",
        "At least 20 graded open decisions (SB included), 85% correct."},
       {"open", "sbOpen"}, false, 20, 0.85, GoalPlace::None},
      {"vsopen",
       {"Répondre aux opens", "Respond to opens"},
       {"Au moins 12 décisions face à un open ou un 3-bet, 80 % correctes.",
        "At least 12 decisions facing an open or a 3-bet, 80% correct."},
       {"vsOpen", "vs3bet"}, false, 12, 0.8, GoalPlace::None},
      {"pushfold",
       {"Push/fold à tapis court", "Short-stack push/fold"},
       {"Au moins 15 décisions de tapis ou de call de tapis jugées, 85 % correctes.",
        "At least 15 graded shove or call-a-shove decisions, 85% correct."},
       {"pushfold", "callShove"}, false, 15, 0.85, GoalPlace::None},
      {"bubble",
       {"Passer la bulle", "Survive the bubble"},
       {"Finir payé, avec au moins 80 % de décisions correctes.",
        "Finish in the money with at least 80% correct decisions."},
       {}, false, 5, 0.8, GoalPlace::Itm},
      {"icm",
       {"Jouer la table finale en ICM", "Play the final table with ICM"},
       {"Au moins 8 tapis ou calls de tapis jugés en ICM, 80 % corrects.",
        "At least 8 shoves or calls of a shove graded with ICM, 80% correct."},
       {}, true, 8, 0.8, GoalPlace::None},
      {"climb",
       {"Remonter le classement", "Climb the rankings"},
       {"Finir mieux classé que ton rang de tapis au départ, avec 80 % de décisions correctes.",
        "Finish higher than your starting chip rank, with 80% correct decisions."},
       {}, false, 5, 0.8, GoalPlace::Climb},
      {"top3",
       {"Finir sur le podium", "Finish on the podium"},
       {"Finir dans les 3 premiers, avec 80 % de décisions correctes.",
        "Finish in the top 3, with 80% correct decisions."},
       {}, false, 5, 0.8, GoalPlace::Top3},
      {"hu",
       {"Gagner le tête-à-tête", "Win the heads-up"},
       {"Gagner, avec 85 % de décisions correctes.", "Win, with 85% correct decisions."},
       {}, false, 8, 0.85, GoalPlace::Win},
  };
  return kGoals;
}

const GoalDef* goalDef(std::string_view id) {
  for (const GoalDef& g : goalTable())
    if (id == g.id) return &g;
  return nullptr;
}

const char* goalPlaceId(GoalPlace p) {
  switch (p) {
    case GoalPlace::Itm: return "itm";
    case GoalPlace::Climb: return "climb";
    case GoalPlace::Top3: return "top3";
    case GoalPlace::Win: return "win";
    case GoalPlace::None: break;
  }
  return "";
}

namespace {

// A verdict carries an ICM grading when the fields the tournament keeps for
// it hold "icm" or "icmMeta".
bool gradedWithIcm(const VerdictRecord& v) {
  if (v.extraJson.empty()) return false;
  // Exceptions are turned off: malformed text gives a discarded value, which is not an object and
  // so fails the next test.
  nlohmann::json j = nlohmann::json::parse(v.extraJson, nullptr, false);
  if (!j.is_object()) return false;
  // A key holding null counts as absent. Testing contains first also matters because operator[] on
  // this mutable object would insert a missing key.
  auto present = [&](const char* key) { return j.contains(key) && !j[key].is_null(); };
  return present("icm") || present("icmMeta");
}

bool finishMet(const GoalDef& g, const TournamentState& s) {
  // A missing place becomes 0, which the Top3 and Climb tests both reject explicitly, as 0 would
  // otherwise beat any rank.
  const int place = s.finishPlace.value_or(0);
  switch (g.place) {
    case GoalPlace::None: return true;
    case GoalPlace::Itm: return s.prize.value_or(0) > 0;
    case GoalPlace::Top3: return place >= 1 && place <= 3;
    case GoalPlace::Win: return s.phase == Phase::Won;
    case GoalPlace::Climb: {
      // The rank to beat is the starting chip rank, else the players left at the start, else the
      // whole field. The comparison is strict: starting with 62 left and no rank, place 61
      // succeeds and 62 fails.
      const int from = s.startRank ? *s.startRank : s.startRemaining > 0 ? s.startRemaining : s.cfg.fieldSize;
      return place > 0 && place < from;
    }
  }
  return false;
}

}  // namespace

std::optional<GoalJudgement> judgeGoal(const TournamentState& s) {
  if (!s.cfg.objective) return std::nullopt;
  const GoalDef* def = goalDef(*s.cfg.objective);
  if (!def) return std::nullopt;
  GoalJudgement j;
  j.def = def;
  for (const VerdictRecord& v : s.verdicts) {
    if (!v.evaluated) continue;
    if (!def->kinds.empty() && std::find(def->kinds.begin(), def->kinds.end(), v.kind) == def->kinds.end()) continue;
    if (def->icmOnly && !gradedWithIcm(v)) continue;
    ++j.n;
    // Either condition is enough, so a close decision counts as correct even with a loss of 0.7
    // BB. A loss of exactly 0.05 is wrong unless close.
    if (v.evLossBB < 0.05 || v.close) ++j.ok;
  }
  const double share = j.n > 0 ? static_cast<double>(j.ok) / j.n : 0;
  // Both thresholds are inclusive: for "open", 17 of 20 gives 0.85 and passes, 16 of 20 gives 0.8
  // and fails. A perfect share over too few decisions fails as well.
  const bool decisionsMet = j.n >= def->minN && share >= def->minPct;
  // Left empty during play, so callers can tell undecided from failed.
  if (s.phase != Phase::Playing) j.done = decisionsMet && finishMet(*def, s);

  auto text = [&](Lang lang) {
    const std::string target = pct(def->minPct, lang);
    // Without any counted decision a phrase replaces the percentage, as 0% would read like a
    // string of mistakes. With 2 correct of 3 for "bbdef" the line is "3/12 decisions · 67%
    // correct (target 85%)".
    const std::string counted = j.n == 0 ? (lang == Lang::En ? "no graded decision" : "aucune décision jugée")
                                         : pct(share, lang) + (lang == Lang::En ? " correct" : " correctes");
    return std::to_string(j.n) + "/" + std::to_string(def->minN) + (lang == Lang::En ? " decision" : " décision") +
           plural(def->minN, lang) + " · " + counted + (lang == Lang::En ? " (target " : " (objectif ") + target + ")";
  };
  j.progress = {text(Lang::Fr), text(Lang::En)};
  return j;
}

}  // namespace vaskel
