/*
 * Sends a hero decision to the coach of its street and flattens the resulting verdict into a
 * record. Display texts are reduced to one language with current(). What has no field of its own
 * travels as JSON strings: coachJson holds chosen keys of verdictToJson, extraJson the ICM parts,
 * which verdictToJson does not write.
 */
#include "coach/tournament_coach.h"

#include "coach/postflop_coach.h"
#include "coach/preflop_coach.h"
#include "coach/verdict_json.h"

namespace vaskel {

namespace {

VerdictRecord recordOf(const Verdict& v) {
  VerdictRecord r;
  r.evaluated = v.evaluated;
  r.evLossBB = v.evLossBB;
  r.evLossChips = v.evLossChips;
  r.close = v.close;
  r.severity = v.severity;
  r.interrupt = v.interrupt;
  r.kind = v.kind;
  r.label = v.label.current();
  r.hand = v.hand;
  r.taken = v.taken.current();
  r.best = v.best.current();
  r.bestFreqs = v.bestFreqs.current();
  r.reason = v.reason.current();
  for (const Text& d : v.details) r.details.push_back(d.current());
  r.exact = v.exact;
  r.source = v.source;
  r.street = v.street;
  r.handId = v.handId;
  // The rest of the coach's record (maths, frequencies, EVs by family) rides along.
  nlohmann::json extra = verdictToJson(v);
  nlohmann::json keep = nlohmann::json::object();
  // Each name must be a key that verdictToJson writes: indexing a missing one would insert null
  // and store it. Texts inside "math" keep both languages, unlike the fields above.
  for (const char* k : {"math", "pos", "nPlayers", "cls", "cat", "effBB", "solverFreqs", "passiveName", "raiseToBB",
                        "evByCat"})
    keep[k] = extra[k];
  r.coachJson = keep.dump();
  nlohmann::json carried = nlohmann::json::object();
  if (v.icmMeta) {
    const IcmMeta& m = *v.icmMeta;
    nlohmann::json meta{{"family", m.family}, {"dir", m.dir}, {"trap", m.trap}, {"cls", m.cls}};
    if (!m.cfgId.empty()) meta["cfgId"] = m.cfgId;
    if (!m.nodeId.empty()) meta["nodeId"] = m.nodeId;
    carried["icmMeta"] = meta;
  }
  if (v.icm) carried["icm"] = {{"takenUSD", v.icm->takenUSD}, {"bestUSD", v.icm->bestUSD}};
  if (v.icmSpot) {
    const IcmSpot& s = *v.icmSpot;
    carried["icmSpot"] = {{"handId", s.handId},   {"hand", s.hand},         {"names", s.names},
                          {"stacksBB", s.stacksBB}, {"payouts", s.payouts},   {"hero", s.hero},
                          {"villain", s.villain}, {"eq", s.eq},             {"eqRange", s.eqRange.current()},
                          {"fold", s.fold},       {"win", s.win},           {"lose", s.lose},
                          {"chipNeed", s.chipNeed}, {"took", s.took},
                          {"coach", {{"source", s.coachSource}, {"best", s.coachBest.current()}, {"lossBB", s.coachLossBB}}}};
  }
  // Set only when an ICM part is present, so an empty object is not stored.
  if (!carried.empty()) r.extraJson = carried.dump();
  return r;
}

}  // namespace

std::optional<VerdictRecord> judgeHeroDecision(const CoachRequest& req) {
  if (!req.hand || req.hand->done) return std::nullopt;
  // Past preflop a record always comes back; the preflop coach below may decline.
  if (req.hand->street != Street::Preflop) return recordOf(postflopVerdict(*req.hand, req.seat, req.action, req.coach));
  PreflopCoachOptions options{req.coach, std::nullopt};
  // An empty prize list leaves the option unset, so the preflop coach sees no payouts rather than
  // an empty list.
  if (!req.icmPayouts.empty()) options.payouts = req.icmPayouts;
  auto v = preflopVerdict(*req.hand, req.seat, req.action, options);
  if (!v) return std::nullopt;
  return recordOf(*v);
}

}  // namespace vaskel
