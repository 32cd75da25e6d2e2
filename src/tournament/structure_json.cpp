/*
 * Writes levels and the simulated field as JSON and reads them back with checks. Reading goes
 * through chipsIn for whole numbers, and the first bad value ends it with an error naming the
 * field in both languages.
 */
#include "tournament/structure_json.h"

#include <cmath>

namespace vaskel {

using nlohmann::json;

json levelToJson(const Level& l) {
  return json{{"n", l.n}, {"sb", l.sb}, {"bb", l.bb}, {"ante", l.ante}, {"anteType", anteId(l.anteType)}};
}

namespace {
Error badLevel(const std::string& field) {
  return makeError("niveau illisible : champ « " + field + " »", "unreadable level: field \"" + field + "\"");
}
// A whole number of chips in [lo, 10^12].
bool chipsIn(const json& v, Chips lo, Chips& out) {
  // The value is read as a double, so 800.0 passes and 800.5 does not. The bounds come before the
  // cast, which keeps it in range, and out is left untouched on refusal.
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > 1e12) return false;
  out = static_cast<Chips>(d);
  return true;
}
}  // namespace

Result<Level> levelFromJson(const json& j) {
  if (!j.is_object()) return badLevel("(objet)");
  Level l;
  // A big blind of at least 2 keeps the default small blind at 1 or more; an odd one is halved
  // downward, 75 giving 37.
  if (!j.contains("bb") || !chipsIn(j["bb"], 2, l.bb)) return badLevel("bb");
  l.sb = l.bb / 2;
  if (j.contains("sb") && !chipsIn(j["sb"], 0, l.sb)) return badLevel("sb");
  if (j.contains("ante") && !chipsIn(j["ante"], 0, l.ante)) return badLevel("ante");
  // Only a default: a given anteType replaces it below, whatever the ante amount.
  l.anteType = l.ante > 0 ? AnteRule::Classic : AnteRule::None;
  if (j.contains("anteType")) {
    auto a = j["anteType"].is_string() ? parseAnte(j["anteType"].get<std::string>()) : std::nullopt;
    if (!a) return badLevel("anteType");
    l.anteType = *a;
  }
  if (j.contains("n")) {
    Chips n;
    // The cap of 100000 also makes the narrowing to int lossless.
    if (!chipsIn(j["n"], 1, n) || n > 100000) return badLevel("n");
    l.n = static_cast<int>(n);
  }
  return l;
}

json fieldToJson(const Field& f) { return json{{"stacks", f.stacks}, {"skill", f.skill}}; }

Result<Field> fieldFromJson(const json& j) {
  auto bad = [](const char* field) {
    return makeError(std::string("field illisible : champ « ") + field + " »",
                     std::string("unreadable field: field \"") + field + "\"");
  };
  if (!j.is_object()) return bad("(objet)");
  if (!j.contains("stacks") || !j["stacks"].is_array()) return bad("stacks");
  if (!j.contains("skill") || !j["skill"].is_array()) return bad("skill");
  Field f;
  f.stacks.reserve(j["stacks"].size());
  for (const json& v : j["stacks"]) {
    Chips c;
    // Stacks start at 1 chip, so a player without chips cannot be in a loaded field.
    if (!chipsIn(v, 1, c)) return bad("stacks");
    f.stacks.push_back(c);
  }
  for (const json& v : j["skill"]) {
    // Only the type is checked here; validateField judges the finished record before it is
    // returned.
    if (!v.is_number()) return bad("skill");
    f.skill.push_back(v.get<double>());
  }
  if (Status s = validateField(f); !s) return s.error();
  return f;
}

}  // namespace vaskel
