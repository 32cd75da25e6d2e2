// What the coach's screens show of a running tournament (the summary panel at
// the table, the interruption overlay, the review dialog, the result screen):
// the figures the coach derives from the kept verdicts and hands.
#include "api/args.h"
#include "api/tournament_handles.h"
#include "tournament/review.h"
#include "coach/verdict_json.h"
#include "tournament/record_json.h"

namespace vaskel::api {

namespace {

// A kept verdict with its pill; the maths sections stay with the maths panel.
Json shownVerdict(const VerdictRecord* v) {
  if (!v) return nullptr;
  Json j = verdictToJson(*v);
  j.erase("math");
  const Badge b = verdictBadge(*v);
  j["badge"] = Json{{"text", textToJson(b.text)}, {"colour", b.colour}};
  return j;
}

Json reviewJson(const Tournament& tour) {
  const TournamentState& s = tour.state();
  const TournamentReview r = reviewOf(s);
  Json byKind = Json::array();
  for (const RecordKindSummary& k : r.byKind)
    byKind.push_back(Json{{"kind", k.kind},
                          {"label", textToJson(k.label)},
                          {"n", k.n},
                          {"ok", k.ok},
                          {"evLost", k.evLost},
                          {"worst", shownVerdict(k.worst)}});
  Json mistakes = Json::array();
  for (const VerdictRecord* v : r.mistakes) mistakes.push_back(shownVerdict(v));
  Json last = nullptr;
  if (r.last) {
    Json hole = Json::array();
    for (Card c : r.last->hole)
      if (c != kNoCard) hole.push_back(c);
    Json verdicts = Json::array();
    for (const VerdictRecord* v : r.last->verdicts) verdicts.push_back(shownVerdict(v));
    last = Json{{"id", r.last->id},
                {"hole", std::move(hole)},
                {"netBB", r.last->netBB},
                {"verdicts", std::move(verdicts)},
                {"earlierId", r.last->earlier ? Json(r.last->earlierId) : Json(nullptr)},
                {"earlier", shownVerdict(r.last->earlier)}};
  }
  Json freeze = nullptr;
  if (const auto& f = tour.freeze()) {
    freeze = shownVerdict(&*f);
    freeze["grade"] = Json{{"label", textToJson(severityLabel(f->severity))}, {"colour", severityColour(f->severity)}};
  }
  return Json{{"byKind", std::move(byKind)}, {"mistakes", std::move(mistakes)}, {"worst", shownVerdict(r.worst)},
              {"exact", r.exact},         {"hands", r.hands},                {"handsWon", r.handsWon},
              {"netBB", r.netBB},         {"last", std::move(last)},         {"freeze", std::move(freeze)}};
}

}  // namespace

void registerCoachViewCommands(Registry& r) {
  // {handle} → the review of the tournament as it stands (figures move while
  // it runs and are final after its end).
  r.add("coach.review", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tour, argTournament(args));
    return reviewJson(*tour);
  });
}

}  // namespace vaskel::api
