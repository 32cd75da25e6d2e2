/*
 * Carries a tournament configuration to and from JSON. Reading copies a base configuration, lays
 * the given fields over the copy, merges the stage through readStage, then has validateConfig
 * judge the whole result. The small readers check types and whole numbers, while field ranges and
 * limits between fields are left to that last step. The first failure ends the read with an error,
 * so no half-filled configuration is returned. Writing leaves out absent optional fields other
 * than anteFromLevel, which suits a later read over the default configuration.
 */
#include "tournament/config_json.h"

#include <cmath>

#include "tournament/stage.h"

namespace vaskel {

using nlohmann::json;

namespace {

// Same wording as the errors of config.cpp, so a wrong type and a wrong range read alike to the
// player.
Error bad(const std::string& field, const std::string& fr, const std::string& en) {
  return makeError("configuration : champ « " + field + " » : " + fr,
                   "configuration: field \"" + field + "\": " + en);
}

// Present and not null.
const json* given(const json& j, const char* key) {
  // A null counts as missing here, so it keeps the base value; fields where null means removal
  // call contains themselves. The pointer refers into j and lasts only as long as j is left
  // unchanged.
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

Result<double> number(const json& v, const std::string& field) {
  // The finite test matters for values built in code, since JSON text cannot spell an infinity or
  // NaN.
  if (!v.is_number() || !std::isfinite(v.get<double>())) return bad(field, "nombre attendu", "expected a number");
  return v.get<double>();
}

Result<int> integer(const json& v, const std::string& field) {
  auto d = number(v, field);
  if (!d) return d.error();
  // Whole numbers written as reals are accepted: 9.0 reads as 9, while 9.5 is refused. The 2e9
  // limit keeps the cast below within a 32-bit int, whose maximum is 2147483647.
  if (*d != std::floor(*d) || std::fabs(*d) > 2e9) return bad(field, "entier attendu", "expected an integer");
  return static_cast<int>(*d);
}

Result<std::string> text(const json& v, const std::string& field) {
  if (!v.is_string()) return bad(field, "texte attendu", "expected a text");
  return v.get<std::string>();
}

// st arrives holding the base stage, or the defaults when there is none. haveBase says which, so
// that fields absent from j count as supplied only when a base stage provided them.
Status readStage(const json& j, Stage& st, bool haveBase) {
  if (!j.is_object()) return bad("stage", "objet attendu", "expected an object");
  bool haveRemaining = haveBase, haveAvg = haveBase, haveHero = haveBase;
  if (const json* v = given(j, "id")) {
    auto r = text(*v, "stage.id");
    if (!r) return r.error();
    // An unknown id reads as a start from the first hand.
    st.id = stageInfo(*r).id;
  }
  if (const json* v = given(j, "remaining")) {
    auto r = number(*v, "stage.remaining");
    if (!r) return r.error();
    st.remaining = *r;
    haveRemaining = true;
  }
  if (const json* v = given(j, "avgBB")) {
    auto r = number(*v, "stage.avgBB");
    if (!r) return r.error();
    st.avgBB = *r;
    haveAvg = true;
  }
  if (const json* v = given(j, "hero")) {
    auto r = text(*v, "stage.hero");
    if (!r) return r.error();
    auto h = parseHeroStack(*r);
    if (!h)
      return bad("stage.hero", "« short », « medium », « big », « leader » ou « random » attendu",
                 "expected \"short\", \"medium\", \"big\", \"leader\" or \"random\"");
    st.hero = *h;
    haveHero = true;
  }
  // The list is replaced as a whole, not merged stack by stack. Null or an empty list removes it,
  // and a missing key keeps the base list.
  if (j.contains("tableBB")) {
    st.tableBB.clear();
    if (const json* v = given(j, "tableBB")) {
      if (!v->is_array()) return bad("stage.tableBB", "liste de tapis en BB attendue", "expected a list of stacks in BB");
      for (const json& x : *v) {
        auto r = number(x, "stage.tableBB");
        if (!r) return r.error();
        st.tableBB.push_back(*r);
      }
    }
  }
  if (j.contains("tableArch")) {
    st.tableArch.clear();
    if (const json* v = given(j, "tableArch")) {
      if (!v->is_array()) return bad("stage.tableArch", "liste de styles attendue", "expected a list of styles");
      for (const json& x : *v) {
        // A null element becomes an empty style rather than being skipped, so later styles stay
        // lined up with their stacks: [null, "x"] puts "x" on the second place.
        if (x.is_null()) {
          st.tableArch.emplace_back();
          continue;
        }
        auto r = text(x, "stage.tableArch");
        if (!r) return r.error();
        st.tableArch.push_back(*r);
      }
    }
  }
  // A later stage must state these three fields when no base stage supplied them. Otherwise an
  // omitted avgBB would stay at 0, which validateStage accepts.
  if (st.id != "debut") {
    if (!haveRemaining) return bad("stage.remaining", "manquant", "missing");
    if (!haveAvg) return bad("stage.avgBB", "manquant", "missing");
    if (!haveHero) return bad("stage.hero", "manquant", "missing");
  }
  return okStatus();
}

}  // namespace

json stageToJson(const Stage& s) {
  json j{{"id", s.id}, {"remaining", s.remaining}, {"avgBB", s.avgBB}, {"hero", heroStackId(s.hero)}};
  // An empty list means absent, and leaving it out reads back as empty when there is no base
  // stage.
  if (!s.tableBB.empty()) j["tableBB"] = s.tableBB;
  if (!s.tableArch.empty()) j["tableArch"] = s.tableArch;
  return j;
}

json configToJson(const TournamentConfig& c) {
  // anteFromLevel is written even when absent, as null, because its default is 3: leaving it out
  // would bring antes back at level 3 on the next read.
  json j{{"name", c.name},
         {"fieldSize", c.fieldSize},
         {"buyin", c.buyin},
         {"startBB", c.startBB},
         {"levelMinutes", c.levelMinutes},
         {"structure", structureId(c.structure)},
         {"antes", anteId(c.antes)},
         {"anteFromLevel", c.anteFromLevel ? json(*c.anteFromLevel) : json(nullptr)},
         {"seatsPerTable", c.seatsPerTable},
         {"seed", c.seed}};
  // These optional fields are empty in the default configuration, so leaving them out is enough to
  // read them back as absent.
  if (c.paidPlaces) j["paidPlaces"] = *c.paidPlaces;
  if (c.opponents) j["opponents"] = *c.opponents;
  if (c.stage) j["stage"] = stageToJson(*c.stage);
  if (c.objective) j["objective"] = *c.objective;
  if (c.catalogId) j["catalogId"] = *c.catalogId;
  return j;
}

// With the default base, missing fields take their default values rather than causing an error.
Result<TournamentConfig> configFromJson(const json& j) { return configFromJson(j, defaultConfig()); }

Result<TournamentConfig> configFromJson(const json& j, const TournamentConfig& base) {
  if (!j.is_object()) return makeError("configuration : objet JSON attendu", "configuration: expected a JSON object");
  TournamentConfig c = base;

// The return inside the macro leaves configFromJson itself, and the key doubles as the field name
// in the error. A null value keeps the base value.
#define VASKEL_READ(key, reader, member)      \
  if (const json* v = given(j, key)) {        \
    auto r = reader(*v, key);                 \
    if (!r) return r.error();                 \
    c.member = *r;                            \
  }
  VASKEL_READ("name", text, name)
  VASKEL_READ("fieldSize", integer, fieldSize)
  VASKEL_READ("buyin", number, buyin)
  VASKEL_READ("startBB", integer, startBB)
  VASKEL_READ("levelMinutes", number, levelMinutes)
  VASKEL_READ("seatsPerTable", integer, seatsPerTable)
  VASKEL_READ("seed", integer, seed)
#undef VASKEL_READ

  if (const json* v = given(j, "structure")) {
    auto r = text(*v, "structure");
    if (!r) return r.error();
    auto s = parseStructure(*r);
    if (!s) return bad("structure", "« standard », « turbo » ou « hyper » attendu",
                       "expected \"standard\", \"turbo\" or \"hyper\"");
    c.structure = *s;
  }
  if (const json* v = given(j, "antes")) {
    auto r = text(*v, "antes");
    if (!r) return r.error();
    auto a = parseAnte(*r);
    if (!a) return bad("antes", "« bb », « classic » ou « none » attendu", "expected \"bb\", \"classic\" or \"none\"");
    c.antes = *a;
  }
  // Optional fields: missing keeps the base, null removes.
  auto optionalInt = [&](const char* key, std::optional<int>& member) -> Status {
    if (!j.contains(key)) return okStatus();
    // The contains test above must come first, because operator[] on a const json requires the key
    // to exist.
    if (j[key].is_null()) {
      member.reset();
      return okStatus();
    }
    auto r = integer(j[key], key);
    if (!r) return r.error();
    member = *r;
    return okStatus();
  };
  auto optionalText = [&](const char* key, std::optional<std::string>& member) -> Status {
    if (!j.contains(key)) return okStatus();
    if (j[key].is_null()) {
      member.reset();
      return okStatus();
    }
    auto r = text(j[key], key);
    if (!r) return r.error();
    member = *r;
    return okStatus();
  };
  // The pointers lead into c, so the lambdas write straight to the copy being built.
  for (auto [key, member] : {std::pair{"anteFromLevel", &c.anteFromLevel}, {"paidPlaces", &c.paidPlaces}})
    if (Status s = optionalInt(key, *member); !s) return s.error();
  for (auto [key, member] : {std::pair{"opponents", &c.opponents}, {"objective", &c.objective},
                             {"catalogId", &c.catalogId}})
    if (Status s = optionalText(key, *member); !s) return s.error();

  if (j.contains("stage")) {
    if (j["stage"].is_null()) {
      c.stage.reset();
    } else {
      // Starting from the base stage is what merges field by field: {"hero": "big"} over a stage
      // with three 15 BB stacks changes the hero's place and keeps the stacks.
      Stage st = base.stage.value_or(Stage{});
      if (Status s = readStage(j["stage"], st, base.stage.has_value()); !s) return s.error();
      c.stage = st;
    }
  }
  // Validation runs on the merged result, not just on the fields in j, since a new value can clash
  // with one kept from the base.
  if (Status s = validateConfig(c); !s) return s.error();
  return c;
}

}  // namespace vaskel
