/*
 * Writes a verdict as one JSON object and reads it back. The reader starts from a default Verdict
 * and overwrites what the object holds, so an absent key keeps its default. A top-level key of the
 * wrong type ends the reading with an error that names it. The ICM parts are outside this form;
 * the tournament coach carries them separately.
 */
#include "coach/verdict_json.h"

#include <cmath>

namespace vaskel {

using nlohmann::json;

json textToJson(const Text& t) { return json{{"fr", t.fr}, {"en", t.en}}; }

namespace {

// False means a value is present but has the wrong shape. An absent key is a success and leaves
// `out` untouched, and a plain string fills both languages.
bool readText(const json& j, const char* key, Text* out) {
  if (!j.contains(key)) return true;
  const json& t = j[key];
  if (t.is_string()) {  // older records kept one language
    out->fr = out->en = t.get<std::string>();
    return true;
  }
  // A missing language falls back to a null json, which is not a string, so both are required. The
  // object test must come first because value() throws on other types.
  if (!t.is_object() || !t.value("fr", json()).is_string() || !t.value("en", json()).is_string()) return false;
  out->fr = t["fr"].get<std::string>();
  out->en = t["en"].get<std::string>();
  return true;
}

}  // namespace

json verdictToJson(const Verdict& v) {
  json details = json::array();
  for (const Text& d : v.details) details.push_back(textToJson(d));
  json math = json::array();
  for (const MathSection& m : v.math) {
    json lines = json::array();
    for (const Text& l : m.lines) lines.push_back(textToJson(l));
    math.push_back({{"title", textToJson(m.title)}, {"lines", lines}});
  }
  // Only families with an EV get a key, so an unknown EV stays distinct from an EV of zero. With
  // none known, the object is written empty.
  json evByCat = json::object();
  if (v.evFold) evByCat["fold"] = *v.evFold;
  if (v.evPassive) evByCat["passive"] = *v.evPassive;
  if (v.evRaise) evByCat["raise"] = *v.evRaise;
  if (v.evAllin) evByCat["allin"] = *v.evAllin;
  return json{{"handId", v.handId},     {"street", v.street},       {"at", v.at},
              {"kind", v.kind},         {"label", textToJson(v.label)}, {"exact", v.exact},
              {"source", v.source},     {"details", details},        {"hand", v.hand},
              {"taken", textToJson(v.taken)}, {"best", textToJson(v.best)}, {"bestFreqs", textToJson(v.bestFreqs)},
              {"evLossBB", v.evLossBB}, {"evLossChips", v.evLossChips}, {"severity", v.severity},
              {"interrupt", v.interrupt}, {"close", v.close},        {"evaluated", v.evaluated},
              {"reason", textToJson(v.reason)}, {"math", math},     {"pos", v.pos},
              {"nPlayers", v.nPlayers}, {"cls", v.cls},             {"cat", v.cat},
              {"effBB", v.effBB},       {"solverFreqs", v.solverFreqs}, {"passiveName", v.passiveName},
              {"raiseToBB", v.raiseToBB}, {"evByCat", evByCat}};
}

Result<Verdict> coachVerdictFromJson(const json& j) {
  auto bad = [](const std::string& f) {
    return makeError("verdict illisible : « " + f + " »", "unreadable verdict: \"" + f + "\"");
  };
  if (!j.is_object()) return bad("(objet)");
  Verdict v;
  // Integers and floats both pass. The finite test also protects the integer casts further down,
  // since converting NaN or infinity to an integer is undefined.
  auto num = [&](const char* k, double* out) {
    if (!j.contains(k)) return true;
    if (!j[k].is_number() || !std::isfinite(j[k].get<double>())) return false;
    *out = j[k].get<double>();
    return true;
  };
  // The integer fields are read through doubles so that one loop serves all numbers. The starting
  // values repeat Verdict's defaults: without a "cls" key, cls stays -1 after the cast.
  double handId = 0, street = 0, at = -1, nPlayers = 0, cls = -1;
  for (auto [k, dst] : {std::pair{"handId", &handId}, {"street", &street}, {"at", &at}, {"nPlayers", &nPlayers},
                        {"cls", &cls}, {"evLossBB", &v.evLossBB}, {"evLossChips", &v.evLossChips},
                        {"effBB", &v.effBB}, {"raiseToBB", &v.raiseToBB}})
    if (!num(k, dst)) return bad(k);
  v.handId = static_cast<int64_t>(handId);
  v.street = static_cast<int>(street);
  v.at = static_cast<int>(at);
  v.nPlayers = static_cast<int>(nPlayers);
  v.cls = static_cast<int>(cls);
  // Strings are taken as they are, with no check against the known kinds or grades. An unknown
  // kind is later shown by its id in kindLabel.
  for (auto [k, dst] : {std::pair{"kind", &v.kind}, {"source", &v.source}, {"hand", &v.hand}, {"severity", &v.severity},
                        {"pos", &v.pos}, {"cat", &v.cat}, {"passiveName", &v.passiveName}}) {
    if (!j.contains(k)) continue;
    if (!j[k].is_string()) return bad(k);
    *dst = j[k].get<std::string>();
  }
  for (auto [k, dst] : {std::pair{"exact", &v.exact}, {"interrupt", &v.interrupt}, {"close", &v.close},
                        {"evaluated", &v.evaluated}}) {
    if (!j.contains(k)) continue;
    // Only real JSON booleans pass; 1 or "true" is an error.
    if (!j[k].is_boolean()) return bad(k);
    *dst = j[k].get<bool>();
  }
  for (auto [k, dst] : {std::pair{"label", &v.label}, {"taken", &v.taken}, {"best", &v.best},
                        {"bestFreqs", &v.bestFreqs}, {"reason", &v.reason}})
    if (!readText(j, k, dst)) return bad(k);
  if (j.contains("details")) {
    if (!j["details"].is_array()) return bad("details");
    for (const json& d : j["details"]) {
      Text t;
      // readText looks a value up by key, so each array element is wrapped in a one-key object to
      // reuse its handling of both text forms. A null element counts as present and is refused.
      json wrap{{"t", d}};
      if (!readText(wrap, "t", &t)) return bad("details");
      v.details.push_back(t);
    }
  }
  if (j.contains("math")) {
    if (!j["math"].is_array()) return bad("math");
    for (const json& m : j["math"]) {
      MathSection sec;
      if (!m.is_object() || !readText(m, "title", &sec.title)) return bad("math");
      // Unlike a bad title, absent lines or lines that are not an array are no error: the section
      // keeps its title and stays without lines.
      if (m.contains("lines") && m["lines"].is_array())
        for (const json& l : m["lines"]) {
          Text t;
          json wrap{{"t", l}};
          if (!readText(wrap, "t", &t)) return bad("math");
          sec.lines.push_back(t);
        }
      v.math.push_back(sec);
    }
  }
  if (j.contains("solverFreqs")) {
    const json& f = j["solverFreqs"];
    // The array is positional (fold, passive, raise, allin), so any length other than four is
    // refused rather than padded or cut.
    if (!f.is_array() || f.size() != 4) return bad("solverFreqs");
    for (int i = 0; i < 4; ++i) {
      if (!f[i].is_number()) return bad("solverFreqs");
      v.solverFreqs[i] = f[i].get<double>();
    }
  }
  if (j.contains("evByCat")) {
    const json& e = j["evByCat"];
    if (!e.is_object()) return bad("evByCat");
    // The counterpart of the writer: a family without a key leaves its optional empty, and a key
    // outside these four is ignored.
    for (auto [k, dst] : {std::pair{"fold", &v.evFold}, {"passive", &v.evPassive}, {"raise", &v.evRaise},
                          {"allin", &v.evAllin}})
      if (e.contains(k)) {
        if (!e[k].is_number()) return bad("evByCat");
        *dst = e[k].get<double>();
      }
  }
  return v;
}

}  // namespace vaskel
