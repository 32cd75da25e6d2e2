/*
 * Converts a persona to JSON and back. Both directions walk one table of numeric fields, so their
 * key names cannot drift apart. Reading starts from a default Persona and takes the known keys
 * that are present; the first field with a wrong type or a value out of bounds ends it with an
 * error naming that field in French and English.
 */
#include "bots/persona_json.h"

#include <cmath>

namespace vaskel {

namespace {
struct NumField {
  const char* name;
  double Persona::*member;
};
// A new double in Persona needs a row here, or it is neither written nor read back.
const NumField kNumFields[] = {
    {"vpip", &Persona::vpip},           {"aggression", &Persona::aggression}, {"threeBet", &Persona::threeBet},
    {"bluff", &Persona::bluff},         {"defence", &Persona::defence},       {"stealWidth", &Persona::stealWidth},
    {"adapt", &Persona::adapt},         {"tiltSens", &Persona::tiltSens},     {"icm", &Persona::icm},
    {"sizingTell", &Persona::sizingTell}, {"timingTell", &Persona::timingTell}, {"speed", &Persona::speed},
    {"chat", &Persona::chat},           {"limpSB", &Persona::limpSB},
};
}  // namespace

nlohmann::json personaToJson(const Persona& p) {
  nlohmann::json j{{"id", p.id}, {"name", p.name}, {"country", p.country}, {"tier", p.tier}};
  for (const NumField& f : kNumFields) j[f.name] = p.*f.member;
  j["leaks"] = p.leaks;
  return j;
}

Result<Persona> personaFromJson(const nlohmann::json& j) {
  auto bad = [](const std::string& field) {
    return makeError("persona illisible : champ « " + field + " »", "unreadable persona: field \"" + field + "\"");
  };
  if (!j.is_object()) return bad("(objet)");
  Persona p;
  for (auto [name, member] : {std::pair{"id", &Persona::id}, {"name", &Persona::name},
                              {"country", &Persona::country}, {"tier", &Persona::tier}}) {
    if (!j.contains(name)) continue;
    if (!j[name].is_string()) return bad(name);
    p.*member = j[name].get<std::string>();
  }
  for (const NumField& f : kNumFields) {
    if (!j.contains(f.name)) continue;
    if (!j[f.name].is_number() || !std::isfinite(j[f.name].get<double>())) return bad(f.name);
    p.*f.member = j[f.name].get<double>();
  }
  // The two factors of a bot's thinking time (drawn within 0.5..2 and 0..1):
  // outside these bounds a delay would run past any clock a save keeps.
  if (!(p.speed > 0 && p.speed <= 10)) return bad("speed");
  if (!(p.timingTell >= 0 && p.timingTell <= 1)) return bad("timingTell");
  if (j.contains("leaks")) {
    if (!j["leaks"].is_array()) return bad("leaks");
    // Keys are kept as they come, without a lookup in leakTable. applyLeaks is not run: for a
    // drawn persona the stored numbers already carry its shifts, and a second pass would double
    // them.
    for (const auto& l : j["leaks"]) {
      if (!l.is_string()) return bad("leaks");
      p.leaks.push_back(l.get<std::string>());
    }
  }
  return p;
}

}  // namespace vaskel
