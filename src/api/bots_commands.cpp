// Adapters for src/bots/.
#include "api/args.h"
#include "bots/persona.h"
#include "bots/persona_json.h"

namespace vaskel::api {

namespace {
Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }
}  // namespace

void registerBotsCommands(Registry& r) {
  // Draws `count` opponents in a row from one generator, as a tournament seats them.
  r.add("bots.persona", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(buyIn, argNumber(args, "buyIn", 10));
    VASKEL_TRY(count, argInt(args, "count", 1, 1000, 1));
    std::string mix;
    if (args.contains("mix") && !args["mix"].is_null()) {
      VASKEL_TRY(m, argString(args, "mix"));
      if (!findMix(m)) return argError("mix", "table inconnue : " + m, "unknown table mix: " + m);
      mix = m;
    }
    if (buyIn < 0) return argError("buyIn", "doit être positif", "must not be negative");
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
      std::string id = "p";
      id += std::to_string(i + 1);
      Persona p = makeOpponent(mix, rng, buyIn, id);
      Json j = personaToJson(p);
      j["skill"] = tierSkill(p);
      j["avatarColour"] = avatarColour(p.name);
      j["initials"] = initials(p.name);
      list.push_back(std::move(j));
    }
    return Json{{"personas", list}, {"state", stateJson(rng.state())}};
  });

  r.add("bots.mixes", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(buyIn, argNumber(args, "buyIn", 10));
    Json list = Json::array();
    for (const TableMix& m : tableMixes()) {
      TableStrength s = tableStrength(m.id, buyIn);
      list.push_back({{"id", m.id}, {"label", textJson(m.label)}, {"description", textJson(m.description)},
                      {"strength", s.score}, {"strengthLabel", textJson(s.label)}});
    }
    Json styles = Json::array();
    for (const StyleInfo& s : styleTable())
      styles.push_back({{"key", s.key}, {"label", textJson(s.label)}, {"short", s.shortLabel},
                        {"description", textJson(s.description)}, {"strength", s.strength}});
    Json leaks = Json::array();
    for (const LeakInfo& l : leakTable()) leaks.push_back({{"key", l.key}, {"fr", l.fr}, {"en", l.en}});
    return Json{{"mixes", list}, {"styles", styles}, {"leaks", leaks}};
  });
}

}  // namespace vaskel::api
