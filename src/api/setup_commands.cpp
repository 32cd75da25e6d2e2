// Adapters for choosing a tournament: the catalogue, its configurations and
// derived figures, the goal definitions, the recommendation and the buy-in
// advice.
#include "api/args.h"
#include "bots/persona.h"
#include "tournament/buyin_advice.h"
#include "tournament/catalog.h"
#include "tournament/config_json.h"
#include "tournament/goal.h"
#include "tournament/recommend.h"
#include "tournament/tournament_json.h"

namespace vaskel::api {

namespace {

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

Json goalJson(const GoalDef& g) {
  Json j{{"id", g.id},         {"label", textJson(g.label)}, {"rule", textJson(g.rule)},
         {"kinds", g.kinds},   {"icmOnly", g.icmOnly},       {"minN", g.minN},
         {"minPct", g.minPct}, {"place", goalPlaceId(g.place)}};
  return j;
}

// Figures worked out from a configuration, merged into catalogue entries or returned with or
// without "cfg". cfg.stage is dereferenced only when laterStage holds; otherwise the stage id is
// "debut". The colour is looked up from that same id, so the two agree.
Json derivedJson(const TournamentConfig& cfg) {
  const std::string stage = laterStage(cfg) ? cfg.stage->id : "debut";
  const TableStrength strength = tableStrength(cfg.opponents.value_or(""), cfg.buyin);
  return Json{{"playersAtStart", playersAtStart(cfg)},
              {"averageDepth", averageDepth(cfg)},
              {"stage", stage},
              {"stageColour", stageColour(stage)},
              {"strength", textJson(strength.label)}};
}

// Resolves the "id" argument to a catalogue entry. On success the pointer is never null, so
// callers dereference it without a test; an unknown id becomes an argument error that names it.
Result<const CatalogEntry*> argEntry(const Json& args) {
  VASKEL_TRY(id, argString(args, "id"));
  const CatalogEntry* e = findCatalogEntry(id);
  if (!e) return argError("id", "entrée de catalogue inconnue : " + id, "unknown catalogue entry: " + id);
  return e;
}

// Decision-log records with a text kind and a numeric loss; others are skipped.
std::vector<LeakSample> logSamples(const Json& log) {
  std::vector<LeakSample> out;
  if (!log.is_array()) return out;
  for (const Json& r : log) {
    // r is const, and [] on a missing key of a const object is undefined, so each contains() must
    // come before the matching [].
    if (!r.is_object() || !r.contains("kind") || !r["kind"].is_string() || !r.contains("loss") ||
        !r["loss"].is_number())
      continue;
    LeakSample s;
    s.kind = r["kind"].get<std::string>();
    s.loss = r["loss"].get<double>();
    // Only a JSON true counts; a missing field or another type reads as false.
    s.close = r.contains("close") && r["close"].is_boolean() && r["close"].get<bool>();
    // Looser than "close": anything present other than null and false sets the flag, even the
    // number 0 or an empty object.
    s.icm = r.contains("icm") && !r["icm"].is_null() && !(r["icm"].is_boolean() && !r["icm"].get<bool>());
    // A record without a numeric time is kept, with time 0.
    s.t = r.contains("t") && r["t"].is_number() ? r["t"].get<double>() : 0;
    out.push_back(std::move(s));
  }
  return out;
}

// Gives one inner list per result, in the order received. A result without readable kinds still
// adds an empty list, so each position keeps matching its place in the newest-first input.
std::vector<std::vector<KindTally>> resultTallies(const Json& results) {
  std::vector<std::vector<KindTally>> out;
  if (!results.is_array()) return out;
  for (const Json& r : results) {
    std::vector<KindTally> lines;
    if (r.is_object() && r.contains("kinds") && r["kinds"].is_array())
      for (const Json& k : r["kinds"]) {
        if (!k.is_object() || !k.contains("kind") || !k["kind"].is_string()) continue;
        // A missing or non-numeric figure reads as 0, so a tally that has only its kind is kept
        // with zeros. The two counts are then truncated: 3.7 becomes 3.
        auto num = [&](const char* f) { return k.contains(f) && k[f].is_number() ? k[f].get<double>() : 0.0; };
        lines.push_back({k["kind"].get<std::string>(), static_cast<int>(num("n")), static_cast<int>(num("ok")), num("evLost")});
      }
    out.push_back(std::move(lines));
  }
  return out;
}

}  // namespace

// The judgement the table and the result screen show; null without a goal.
Json goalJudgementJson(const TournamentState& s) {
  // No judgement gives JSON null. Within one, "done" is null as long as it has no value, which
  // keeps that case apart from a value that is present.
  auto j = judgeGoal(s);
  if (!j) return nullptr;
  return Json{{"def", goalJson(*j->def)},
              {"n", j->n},
              {"ok", j->ok},
              {"done", j->done ? Json(*j->done) : Json(nullptr)},
              {"progress", textJson(j->progress)}};
}

void registerSetupCommands(Registry& r) {
  // Families, entries (with their whole configuration and derived figures),
  // the quick-game descriptions and the goals.
  r.add("catalog.list", [](const Json&) -> Result<Json> {
    Json families = Json::array();
    for (const CatalogFamily& f : catalogFamilies())
      families.push_back({{"id", f.id}, {"label", textJson(f.label)}, {"description", textJson(f.description)},
                          {"colour", f.colour}});
    Json entries = Json::array();
    for (const CatalogEntry& e : catalogEntries()) {
      // One entry whose configuration cannot be built fails the whole command with that error; no
      // partial list is returned.
      VASKEL_TRY(cfg, catalogConfig(e));
      Json j{{"id", e.id},
             {"label", textJson(e.label)},
             {"family", e.family},
             {"objective", e.objective ? Json(*e.objective) : Json(nullptr)},
             {"difficulty", e.difficulty},
             {"works", textJson(e.works)},
             {"cfg", configToJson(cfg)}};
      // Adds the derived figures beside the entry's own keys. update() overwrites a key of the
      // same name, so the two sets of names must stay distinct.
      j.update(derivedJson(cfg));
      entries.push_back(std::move(j));
    }
    Json quick = Json::array();
    for (const QuickPreset& q : quickPresets()) quick.push_back({{"id", q.id}, {"description", textJson(q.description)}});
    Json goals = Json::array();
    for (const GoalDef& g : goalTable()) goals.push_back(goalJson(g));
    return Json{{"families", families}, {"entries", entries}, {"quick", quick}, {"goals", goals}};
  });

  // catalogConfig(entry "id", "overrides").
  r.add("catalog.config", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(entry, argEntry(args));
    // A missing or null "overrides" means none, and is passed on as an empty object.
    const Json overrides = args.contains("overrides") && !args["overrides"].is_null() ? args["overrides"] : Json::object();
    VASKEL_TRY(cfg, catalogConfig(*entry, overrides));
    Json out = derivedJson(cfg);
    out["cfg"] = configToJson(cfg);
    return out;
  });

  // Players at the start, average depth, stage and opponents' level of "cfg".
  r.add("config.derived", [](const Json& args) -> Result<Json> {
    if (!args.is_object() || !args.contains("cfg"))
      return argError("cfg", "configuration attendue", "expected a configuration");
    VASKEL_TRY(cfg, configFromJson(args["cfg"]));
    return derivedJson(cfg);
  });

  // The goal of a saved tournament (the lobby's card of a game in progress):
  // its judgement, or null without a goal.
  r.add("goal.ofSave", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(text, argString(args, "text"));
    // The last argument turns exceptions off, so bad text gives a discarded value. Valid JSON of
    // the wrong shape, such as [], passes here and is refused by stateFromJson.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return argError("text", "sauvegarde illisible", "unreadable save");
    VASKEL_TRY(state, stateFromJson(j));
    return goalJudgementJson(state);
  });

  r.add("bankroll.advice", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(balance, argNumber(args, "balance"));
    VASKEL_TRY(buyin, argNumber(args, "buyin"));
    // NaN compares false with everything, so buyin < 0 alone would let it through; isfinite stops
    // it and the infinities. A buy-in of 0 and a negative balance both pass.
    if (!std::isfinite(balance) || !std::isfinite(buyin) || buyin < 0)
      return argError("buyin", "montant positif attendu", "expected a positive amount");
    BuyinAdvice a = buyinAdvice(balance, buyin);
    return Json{{"level", a.level}, {"text", textJson(a.text)}, {"colour", a.colour}};
  });

  // {log (decision log records), results (newest first), now} → the entry to play and why.
  r.add("catalog.recommend", [](const Json& args) -> Result<Json> {
    // value(), used below, throws on anything but an object, so the shape is checked first.
    if (!args.is_object()) return argError("args", "objet attendu", "expected an object");
    VASKEL_TRY(now, argNumber(args, "now"));
    // A missing "log" or "results" becomes an empty array. One of another type is read as empty by
    // the two helpers, so neither can make the command fail by not being a list.
    Recommendation rec = recommendTournament(logSamples(args.value("log", Json::array())),
                                             resultTallies(args.value("results", Json::array())), now);
    return Json{{"id", rec.entryId}, {"source", rec.source}, {"reason", textJson(rec.reason)}};
  });
}

}  // namespace vaskel::api
