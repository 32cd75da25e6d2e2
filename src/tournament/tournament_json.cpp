#include "tournament/tournament_json.h"

#include <cmath>

#include "bots/persona_json.h"
#include "engine/hand_json.h"
#include "tournament/config_json.h"
#include "tournament/structure_json.h"

namespace vaskel {

using Json = nlohmann::json;

namespace {

// ---- reading helpers: the first failure keeps the path of the field at fault

struct Reader {
  bool failed = false;
  std::string fr, en;

  bool fail(const std::string& path, const std::string& whyFr, const std::string& whyEn) {
    if (!failed) {
      failed = true;
      fr = "« " + path + " » : " + whyFr;
      en = "\"" + path + "\": " + whyEn;
    }
    return false;
  }
  bool fail(const std::string& path, const Error& e) { return fail(path, e.text.fr, e.text.en); }

  // Present (and not null) field of an object.
  const Json* find(const Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
  }
  const Json* need(const Json& o, const char* key, const std::string& path) {
    const Json* v = find(o, key);
    if (!v) fail(path + key, "manquant", "missing");
    return v;
  }

  template <class T>
  bool integer(const Json& o, const char* key, const std::string& path, int64_t lo, int64_t hi, T& out,
               bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_number()) return fail(path + key, "nombre entier attendu", "expected an integer");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return fail(path + key, "nombre entier attendu", "expected an integer");
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return fail(path + key, "hors limites", "out of bounds");
    out = static_cast<T>(v->is_number_integer() ? v->get<int64_t>() : static_cast<int64_t>(d));
    return true;
  }
  bool number(const Json& o, const char* key, const std::string& path, double& out, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_number() || !std::isfinite(v->get<double>()))
      return fail(path + key, "nombre attendu", "expected a number");
    out = v->get<double>();
    return true;
  }
  bool boolean(const Json& o, const char* key, const std::string& path, bool& out, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_boolean()) return fail(path + key, "booléen attendu", "expected a boolean");
    out = v->get<bool>();
    return true;
  }
  bool string(const Json& o, const char* key, const std::string& path, std::string& out, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return !required;
    if (!v->is_string()) return fail(path + key, "texte attendu", "expected a text");
    out = v->get<std::string>();
    return true;
  }
  const Json* list(const Json& o, const char* key, const std::string& path, size_t cap, bool required = true) {
    const Json* v = required ? need(o, key, path) : find(o, key);
    if (!v) return nullptr;
    if (!v->is_array()) {
      fail(path + key, "liste attendue", "expected a list");
      return nullptr;
    }
    if (v->size() > cap) {
      fail(path + key, "liste trop longue", "list too long");
      return nullptr;
    }
    return v;
  }
  bool object(const Json& v, const std::string& path) {
    return v.is_object() ? true : fail(path, "objet attendu", "expected an object");
  }
  Error error(const char* whatFr, const char* whatEn) const {
    return makeError(std::string(whatFr) + " : " + fr, std::string(whatEn) + ": " + en);
  }
};

Json cardsJson(const Card* c, size_t n) {
  Json a = Json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(static_cast<int>(c[i]));
  return a;
}

bool readCards(Reader& r, const Json& o, const char* key, const std::string& path, std::vector<Card>& out,
               size_t cap) {
  const Json* v = r.list(o, key, path, cap);
  if (!v) return false;
  out.clear();
  for (const Json& c : *v) {
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() >= kDeckSize)
      return r.fail(path + key, "carte 0..51 attendue", "expected a card 0..51");
    out.push_back(static_cast<Card>(c.get<int>()));
  }
  return true;
}

Json rangeToJson(const Range& range) {
  Json a = Json::array();
  for (float w : range) a.push_back(static_cast<double>(w));
  return a;
}

bool readRange(Reader& r, const Json& v, const std::string& path, Range& out) {
  if (!v.is_array() || v.size() != kClassCount) return r.fail(path, "169 poids attendus", "expected 169 weights");
  for (int i = 0; i < kClassCount; ++i) {
    if (!v[i].is_number()) return r.fail(path, "169 poids attendus", "expected 169 weights");
    const double w = v[i].get<double>();
    if (!(w >= 0 && w <= 1)) return r.fail(path, "poids hors de [0, 1]", "weight outside [0, 1]");
    out[i] = static_cast<float>(w);
  }
  return true;
}

// ---- pieces ------------------------------------------------------------------

Json seatToJson(const SeatRecord& s) {
  return Json{{"persona", personaToJson(s.persona)},
              {"stack", s.stack},
              {"hero", s.hero},
              {"tilt", s.tilt},
              {"tiltHands", s.tiltHands}};
}

bool readSeat(Reader& r, const Json& j, const std::string& p, SeatRecord& s) {
  if (!r.object(j, p)) return false;
  const Json* persona = r.need(j, "persona", p + ".");
  if (!persona) return false;
  auto pr = personaFromJson(*persona);
  if (!pr) return r.fail(p + ".persona", pr.error());
  s.persona = std::move(*pr);
  return r.integer(j, "stack", p + ".", 0, kMaxChips, s.stack) && r.boolean(j, "hero", p + ".", s.hero) &&
         r.number(j, "tilt", p + ".", s.tilt, false) && r.integer(j, "tiltHands", p + ".", 0, 1000000, s.tiltHands, false);
}

bool readObs(Reader& r, const Json& j, const std::string& p, ObsStats& o) {
  if (!r.object(j, p)) return false;
  constexpr int64_t kMax = 1000000000;
  bool ok = r.integer(j, "hands", p + ".", 0, kMax, o.hands) && r.integer(j, "vpip", p + ".", 0, kMax, o.vpip) &&
            r.integer(j, "pfr", p + ".", 0, kMax, o.pfr) && r.integer(j, "tbOpp", p + ".", 0, kMax, o.tbOpp) &&
            r.integer(j, "tb", p + ".", 0, kMax, o.tb) && r.integer(j, "stealOpp", p + ".", 0, kMax, o.stealOpp) &&
            r.integer(j, "steals", p + ".", 0, kMax, o.steals);
  double x = 0;
  int n = 0;
  if (ok && r.find(j, "jamOppR")) {
    ok = r.number(j, "jamOppR", p + ".", x);
    o.jamOppR = x;
  }
  if (ok && r.find(j, "jamsR")) {
    ok = r.number(j, "jamsR", p + ".", x);
    o.jamsR = x;
  }
  if (ok && r.find(j, "jams")) {
    ok = r.integer(j, "jams", p + ".", 0, kMax, n);
    o.jams = n;
  }
  return ok;
}

bool readHandVerdict(Reader& r, const Json& j, const std::string& p, HandVerdict& hv) {
  if (!r.object(j, p) || !r.integer(j, "at", p + ".", 0, 1000000, hv.at)) return false;
  const Json* v = r.need(j, "v", p + ".");
  if (!v) return false;
  auto vr = verdictFromJson(*v);
  if (!vr) return r.fail(p + ".v", vr.error());
  hv.v = std::move(*vr);
  return true;
}

Json handVerdictsJson(const std::vector<HandVerdict>& list) {
  Json a = Json::array();
  for (const HandVerdict& hv : list) a.push_back(Json{{"at", hv.at}, {"v", verdictToJson(hv.v)}});
  return a;
}

bool readHandVerdicts(Reader& r, const Json& o, const char* key, const std::string& p, std::vector<HandVerdict>& out) {
  const Json* list = r.list(o, key, p, kMaxVerdicts);
  if (!list) return false;
  out.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i)
    if (!readHandVerdict(r, (*list)[i], p + key + "[" + std::to_string(i) + "]", out[i])) return false;
  return true;
}

constexpr bool HandFlags::*kFlagFields[8] = {&HandFlags::vpip,     &HandFlags::pfr,   &HandFlags::tbOpp,
                                              &HandFlags::tb,       &HandFlags::stealOpp, &HandFlags::steal,
                                              &HandFlags::jamOpp,   &HandFlags::jam};
constexpr const char* kFlagNames[8] = {"vpip", "pfr", "tbOpp", "tb", "stealOpp", "steal", "jamOpp", "jam"};

// Each seat's flags as the list of the names that are set.
Json handFlagsJson(const std::vector<HandFlags>& flags) {
  Json a = Json::array();
  for (const HandFlags& f : flags) {
    Json set = Json::array();
    for (int i = 0; i < 8; ++i)
      if (f.*kFlagFields[i]) set.push_back(kFlagNames[i]);
    a.push_back(std::move(set));
  }
  return a;
}

bool readHandFlags(Reader& r, const Json& j, std::vector<HandFlags>& out) {
  const Json* list = r.list(j, "handFlags", "", kMaxChairs, false);
  if (!list) return !r.failed;
  for (const Json& seat : *list) {
    HandFlags f;
    if (!seat.is_array()) return r.fail("handFlags", "listes de noms attendues", "expected lists of names");
    for (const Json& name : seat) {
      int i = 0;
      while (i < 8 && !(name.is_string() && name.get<std::string>() == kFlagNames[i])) ++i;
      if (i == 8) return r.fail("handFlags", "indicateur inconnu", "unknown flag");
      f.*kFlagFields[i] = true;
    }
    out.push_back(f);
  }
  return true;
}

}  // namespace

// ---- verdicts, records, settings ------------------------------------------------

Json verdictToJson(const VerdictRecord& v) {
  Json j{{"evaluated", v.evaluated}, {"evLossBB", v.evLossBB}, {"evLossChips", v.evLossChips},
         {"close", v.close},         {"severity", v.severity}, {"interrupt", v.interrupt},
         {"kind", v.kind},           {"label", v.label},       {"hand", v.hand},
         {"taken", v.taken},         {"best", v.best},         {"bestFreqs", v.bestFreqs},
         {"reason", v.reason},       {"details", v.details},   {"exact", v.exact},
         {"source", v.source},       {"street", v.street},     {"handId", v.handId}};
  if (!v.extraJson.empty()) {
    Json extra = Json::parse(v.extraJson, nullptr, false);
    if (extra.is_object())
      for (auto& [k, val] : extra.items()) j[k] = val;
  }
  return j;
}

Result<VerdictRecord> verdictFromJson(const Json& j) {
  Reader r;
  VerdictRecord v;
  const std::string p;
  bool ok = r.object(j, "verdict") && r.boolean(j, "evaluated", p, v.evaluated) &&
            r.number(j, "evLossBB", p, v.evLossBB, false) && r.number(j, "evLossChips", p, v.evLossChips, false) &&
            r.boolean(j, "close", p, v.close, false) && r.string(j, "severity", p, v.severity, false) &&
            r.boolean(j, "interrupt", p, v.interrupt, false) && r.string(j, "kind", p, v.kind, false) &&
            r.string(j, "label", p, v.label, false) && r.string(j, "hand", p, v.hand, false) &&
            r.string(j, "taken", p, v.taken, false) && r.string(j, "best", p, v.best, false) &&
            r.string(j, "bestFreqs", p, v.bestFreqs, false) && r.string(j, "reason", p, v.reason, false) &&
            r.boolean(j, "exact", p, v.exact, false) && r.string(j, "source", p, v.source, false) &&
            r.integer(j, "street", p, 0, 3, v.street, false) &&
            r.integer(j, "handId", p, -(int64_t{1} << 53), int64_t{1} << 53, v.handId, false);
  if (ok && v.evLossBB < 0) ok = r.fail("evLossBB", "perte négative", "negative loss");
  if (ok)
    if (const Json* d = r.list(j, "details", p, 1000, false)) {
      for (const Json& line : *d) {
        if (!line.is_string()) {
          ok = r.fail("details", "textes attendus", "expected texts");
          break;
        }
        v.details.push_back(line.get<std::string>());
      }
    }
  if (ok) {
    Json extra = Json::object();
    for (const char* key : {"icm", "icmMeta", "icmSpot"})
      if (j.contains(key)) extra[key] = j[key];
    if (!extra.empty()) v.extraJson = extra.dump();
  }
  if (!ok) return r.error("verdict illisible", "unreadable verdict");
  return v;
}

Json handRecordToJson(const HandRecord& rec) {
  Json seats = Json::array();
  for (const auto& s : rec.seats) {
    if (!s) {
      seats.push_back(nullptr);
      continue;
    }
    seats.push_back(Json{{"name", s->name},
                         {"id", s->id},
                         {"stack", s->stack},
                         {"hole", cardsJson(s->hole.data(), 2)},
                         {"hero", s->hero}});
  }
  return Json{{"id", rec.id},
              {"level", rec.level},
              {"sb", rec.sb},
              {"bb", rec.bb},
              {"ante", rec.ante},
              {"button", rec.button},
              {"tableNo", rec.tableNo},
              {"n", rec.n},
              {"seats", std::move(seats)},
              {"events", eventsToJson(rec.events)},
              {"board", cardsJson(rec.board.data(), rec.board.size())},
              {"verdicts", handVerdictsJson(rec.verdicts)},
              {"heroNet", rec.heroNet},
              {"text", rec.text}};
}

Result<HandRecord> handRecordFromJson(const Json& j) {
  Reader r;
  HandRecord rec;
  const std::string p;
  bool ok = r.object(j, "record") && r.integer(j, "id", p, -(int64_t{1} << 53), int64_t{1} << 53, rec.id) &&
            r.integer(j, "level", p, 1, 1000001, rec.level) && r.integer(j, "sb", p, 0, kMaxChips, rec.sb) &&
            r.integer(j, "bb", p, 0, kMaxChips, rec.bb) && r.integer(j, "ante", p, 0, kMaxChips, rec.ante) &&
            r.integer(j, "button", p, 0, kMaxChairs - 1, rec.button) &&
            r.integer(j, "tableNo", p, 0, 1000000, rec.tableNo) && r.integer(j, "n", p, 0, kMaxChairs, rec.n) &&
            readCards(r, j, "board", p, rec.board, 5) &&
            r.integer(j, "heroNet", p, -kMaxChips, kMaxChips, rec.heroNet) && r.string(j, "text", p, rec.text, false) &&
            readHandVerdicts(r, j, "verdicts", p, rec.verdicts);
  if (ok) {
    const Json* seats = r.list(j, "seats", p, kMaxChairs);
    ok = seats != nullptr;
    for (size_t c = 0; ok && c < seats->size(); ++c) {
      const Json& s = (*seats)[c];
      auto& slot = rec.seats.emplace_back();
      if (s.is_null()) continue;
      const std::string sp = "seats[" + std::to_string(c) + "].";
      RecordSeat& rs = slot.emplace();
      std::vector<Card> hole;
      ok = r.object(s, sp) && r.string(s, "name", sp, rs.name) && r.string(s, "id", sp, rs.id) &&
           r.integer(s, "stack", sp, 0, kMaxChips, rs.stack) && r.boolean(s, "hero", sp, rs.hero) &&
           readCards(r, s, "hole", sp, hole, 2);
      if (ok && hole.size() == 2) rs.hole = {hole[0], hole[1]};
    }
  }
  if (ok) {
    const Json* events = r.need(j, "events", p);
    ok = events != nullptr;
    if (ok) {
      auto ev = eventsFromJson(*events);
      if (!ev) ok = r.fail("events", ev.error());
      else rec.events = std::move(*ev);
    }
  }
  if (!ok) return r.error("main enregistrée illisible", "unreadable hand record");
  return rec;
}

Json settingsToJson(const TableSettings& s) {
  Json j{{"coach", {{"thresholdBB", s.coach.thresholdBB}, {"level", s.coach.level}, {"enabled", s.coach.enabled}}},
         {"hud",
          {{"outs", s.hud.outs},
           {"equity", s.hud.equity},
           {"odds", s.hud.odds},
           {"stackBB", s.hud.stackBB},
           {"eff", s.hud.eff},
           {"spr", s.hud.spr},
           {"stats", s.hud.stats}}},
         {"speed", s.speed},
         {"chat", s.chat},
         {"fastForward", s.fastForward}};
  if (s.pace) j["pace"] = *s.pace;
  return j;
}

Result<SettingsPatch> settingsPatchFromJson(const Json& j) {
  Reader r;
  SettingsPatch p;
  if (j.is_null()) return p;
  bool ok = r.object(j, "settings");
  auto opt = [&](auto& slot, auto read) {
    using T = typename std::decay_t<decltype(slot)>::value_type;
    T value{};
    if (ok && read(value)) slot = value;
  };
  if (ok) {
    if (const Json* c = r.find(j, "coach")) {
      ok = r.object(*c, "coach");
      if (ok && r.find(*c, "thresholdBB")) opt(p.thresholdBB, [&](double& v) { return ok = r.number(*c, "thresholdBB", "coach.", v); });
      if (ok && r.find(*c, "level")) opt(p.coachLevel, [&](std::string& v) { return ok = r.string(*c, "level", "coach.", v); });
      if (ok && r.find(*c, "enabled")) opt(p.coachEnabled, [&](bool& v) { return ok = r.boolean(*c, "enabled", "coach.", v); });
    }
  }
  if (ok) {
    if (const Json* h = r.find(j, "hud")) {
      ok = r.object(*h, "hud");
      const char* keys[7] = {"outs", "equity", "odds", "stackBB", "eff", "spr", "stats"};
      for (int i = 0; ok && i < 7; ++i)
        if (r.find(*h, keys[i])) opt(p.hud[i], [&](bool& v) { return ok = r.boolean(*h, keys[i], "hud.", v); });
    }
  }
  if (ok && r.find(j, "speed")) opt(p.speed, [&](double& v) { return ok = r.number(j, "speed", "", v); });
  if (ok && r.find(j, "pace")) opt(p.pace, [&](std::string& v) { return ok = r.string(j, "pace", "", v); });
  if (ok && r.find(j, "chat")) opt(p.chat, [&](bool& v) { return ok = r.boolean(j, "chat", "", v); });
  if (ok && r.find(j, "fastForward")) opt(p.fastForward, [&](bool& v) { return ok = r.boolean(j, "fastForward", "", v); });
  if (!ok) return r.error("réglages illisibles", "unreadable settings");
  return p;
}

Json obsToJson(const ObsStats& o) {
  Json j{{"hands", o.hands},       {"vpip", o.vpip},   {"pfr", o.pfr},          {"tbOpp", o.tbOpp},
         {"tb", o.tb},             {"stealOpp", o.stealOpp}, {"steals", o.steals}};
  if (o.jamOppR) j["jamOppR"] = *o.jamOppR;
  if (o.jamsR) j["jamsR"] = *o.jamsR;
  if (o.jams) j["jams"] = *o.jams;
  return j;
}

// ---- the state ----------------------------------------------------------------

namespace {

Json stateHeadJson(const TournamentState& s);

}  // namespace

Json stateToJson(const TournamentState& s) {
  Json j = stateHeadJson(s);
  Json records = Json::array();
  for (const HandRecord& rec : s.records) records.push_back(handRecordToJson(rec));
  j["records"] = std::move(records);
  return j;
}

namespace {

// Every field but the hand records.
Json stateHeadJson(const TournamentState& s) {
  Json seats = Json::array();
  for (const auto& seat : s.seats) seats.push_back(seat ? seatToJson(*seat) : Json(nullptr));
  Json ranges = Json::array();
  for (const auto& r : s.ranges) ranges.push_back(r ? rangeToJson(*r) : Json(nullptr));
  Json obs = Json::object();
  for (const auto& [id, o] : s.obs) obs[id] = obsToJson(o);
  Json verdicts = Json::array();
  for (const VerdictRecord& v : s.verdicts) verdicts.push_back(verdictToJson(v));
  Json chat = Json::array();
  for (const ChatLine& c : s.chat) chat.push_back(Json{{"who", c.who}, {"text", c.text}});
  Json felts = Json::object();
  for (const auto& [table, felt] : s.felts) felts[std::to_string(table)] = felt;
  Json j{{"v", s.v},
         {"cfg", configToJson(s.cfg)},
         {"heroName", s.heroName},
         {"tournamentId", s.tournamentId},
         {"rng", {{"a", s.rng.a}, {"b", s.rng.b}, {"c", s.rng.c}, {"d", s.rng.d}}},
         {"clockMs", s.clockMs},
         {"levelIdx", s.levelIdx},
         {"handNo", s.handNo},
         {"tableNo", s.tableNo},
         {"tablesLast", s.tablesLast},
         {"seats", std::move(seats)},
         {"button", s.button},
         {"hand", s.hand ? handToJson(*s.hand) : Json(nullptr)},
         {"ranges", std::move(ranges)},
         {"field", fieldToJson(s.field)},
         {"personaSeq", s.personaSeq},
         {"phase", phaseName(s.phase)},
         {"obs", std::move(obs)},
         {"heroObs", obsToJson(s.heroObs)},
         {"quality",
          {{"decisions", s.quality.decisions},
           {"correct", s.quality.correct},
           {"evLost", s.quality.evLost},
           {"errors", s.quality.errors}}},
         {"luck",
          {{"allins", s.luck.allins},
           {"evChips", s.luck.evChips},
           {"actualChips", s.luck.actualChips},
           {"badBeats", s.luck.badBeats},
           {"suckouts", s.luck.suckouts}}},
         {"verdicts", std::move(verdicts)},
         {"hh", s.hh},
         {"chat", std::move(chat)},
         {"felts", std::move(felts)},
         {"payouts", s.payouts},
         {"settings", settingsToJson(s.settings)},
         {"timebankMs", s.timebankMs},
         {"handVerdicts", handVerdictsJson(s.handVerdicts)},
         {"handFlags", handFlagsJson(s.handFlags)},
         {"startedAt", s.startedAt},
         {"startRemaining", s.startRemaining},
         {"resultSaved", s.resultSaved}};
  if (s.totalChips) j["totalChips"] = *s.totalChips;
  if (s.startRank) j["startRank"] = *s.startRank;
  if (s.finishPlace) j["finishPlace"] = *s.finishPlace;
  if (s.prize) j["prize"] = *s.prize;
  if (s.lastMove) j["lastMove"] = *s.lastMove;
  return j;
}

}  // namespace

Result<TournamentState> stateFromJson(const Json& j) {
  Reader r;
  TournamentState s;
  const std::string p;
  if (!r.object(j, "(partie)")) return r.error("partie illisible", "unreadable game");
  bool ok = r.integer(j, "v", p, 0, 1000000, s.v);
  if (ok && s.v != kStateVersion) ok = r.fail("v", "version de sauvegarde inconnue", "unknown save version");
  if (ok) {
    const Json* cfg = r.need(j, "cfg", p);
    ok = cfg != nullptr;
    if (ok) {
      auto c = configFromJson(*cfg);
      if (!c) ok = r.fail("cfg", c.error());
      else s.cfg = std::move(*c);
    }
  }
  ok = ok && r.string(j, "heroName", p, s.heroName) && r.integer(j, "tournamentId", p, 100000, 999999, s.tournamentId);
  if (ok) {
    const Json* g = r.need(j, "rng", p);
    ok = g && r.integer(*g, "a", "rng.", 0, 0xFFFFFFFFll, s.rng.a) && r.integer(*g, "b", "rng.", 0, 0xFFFFFFFFll, s.rng.b) &&
         r.integer(*g, "c", "rng.", 0, 0xFFFFFFFFll, s.rng.c) && r.integer(*g, "d", "rng.", 0, 0xFFFFFFFFll, s.rng.d);
  }
  ok = ok && r.number(j, "clockMs", p, s.clockMs) && r.integer(j, "levelIdx", p, 0, 1000000, s.levelIdx) &&
       r.integer(j, "handNo", p, 0, int64_t{1} << 53, s.handNo) && r.integer(j, "tableNo", p, 1, 1000000, s.tableNo) &&
       r.integer(j, "tablesLast", p, 0, 1000000, s.tablesLast) && r.integer(j, "button", p, 0, kMaxChairs - 1, s.button) &&
       r.integer(j, "personaSeq", p, 1, 1000000000, s.personaSeq) && r.number(j, "timebankMs", p, s.timebankMs) &&
       r.number(j, "startedAt", p, s.startedAt) && r.integer(j, "startRemaining", p, 0, 1000000, s.startRemaining) &&
       r.boolean(j, "resultSaved", p, s.resultSaved, false);
  if (ok) {
    const Json* seats = r.list(j, "seats", p, kMaxChairs);
    ok = seats != nullptr;
    for (size_t c = 0; ok && c < seats->size(); ++c) {
      auto& slot = s.seats.emplace_back();
      if (!(*seats)[c].is_null()) ok = readSeat(r, (*seats)[c], "seats[" + std::to_string(c) + "]", slot.emplace());
    }
  }
  if (ok)
    if (const Json* h = r.find(j, "hand")) {
      auto hand = handFromJson(*h);
      if (!hand) ok = r.fail("hand", hand.error());
      else s.hand = std::move(*hand);
    }
  if (ok)
    if (const Json* ranges = r.list(j, "ranges", p, kMaxChairs, false)) {
      for (size_t c = 0; ok && c < ranges->size(); ++c) {
        auto& slot = s.ranges.emplace_back();
        if (!(*ranges)[c].is_null()) ok = readRange(r, (*ranges)[c], "ranges[" + std::to_string(c) + "]", slot.emplace());
      }
    }
  if (ok) {
    const Json* f = r.need(j, "field", p);
    ok = f != nullptr;
    if (ok) {
      auto field = fieldFromJson(*f);
      if (!field) ok = r.fail("field", field.error());
      else s.field = std::move(*field);
    }
  }
  if (ok) {
    std::string phase;
    ok = r.string(j, "phase", p, phase);
    if (ok) {
      if (phase == "playing") s.phase = Phase::Playing;
      else if (phase == "busted") s.phase = Phase::Busted;
      else if (phase == "won") s.phase = Phase::Won;
      else ok = r.fail("phase", "playing, busted ou won attendu", "expected playing, busted or won");
    }
  }
  if (ok)
    if (const Json* obs = r.find(j, "obs")) {
      ok = r.object(*obs, "obs");
      for (auto it = obs->begin(); ok && it != obs->end(); ++it) ok = readObs(r, it.value(), "obs." + it.key(), s.obs[it.key()]);
    }
  if (ok)
    if (const Json* o = r.find(j, "heroObs")) ok = readObs(r, *o, "heroObs", s.heroObs);
  if (ok)
    if (const Json* q = r.find(j, "quality")) {
      ok = r.object(*q, "quality") && r.integer(*q, "decisions", "quality.", 0, 1000000000, s.quality.decisions) &&
           r.integer(*q, "correct", "quality.", 0, 1000000000, s.quality.correct) &&
           r.number(*q, "evLost", "quality.", s.quality.evLost) &&
           r.integer(*q, "errors", "quality.", 0, 1000000000, s.quality.errors);
    }
  if (ok)
    if (const Json* l = r.find(j, "luck")) {
      ok = r.object(*l, "luck") && r.integer(*l, "allins", "luck.", 0, 1000000000, s.luck.allins) &&
           r.number(*l, "evChips", "luck.", s.luck.evChips) && r.number(*l, "actualChips", "luck.", s.luck.actualChips) &&
           r.integer(*l, "badBeats", "luck.", 0, 1000000000, s.luck.badBeats) &&
           r.integer(*l, "suckouts", "luck.", 0, 1000000000, s.luck.suckouts);
    }
  if (ok)
    if (const Json* list = r.list(j, "verdicts", p, kMaxVerdicts, false))
      for (size_t i = 0; ok && i < list->size(); ++i) {
        auto v = verdictFromJson((*list)[i]);
        if (!v) ok = r.fail("verdicts[" + std::to_string(i) + "]", v.error());
        else s.verdicts.push_back(std::move(*v));
      }
  if (ok)
    if (const Json* list = r.list(j, "records", p, kMaxRecords, false))
      for (size_t i = 0; ok && i < list->size(); ++i) {
        auto rec = handRecordFromJson((*list)[i]);
        if (!rec) ok = r.fail("records[" + std::to_string(i) + "]", rec.error());
        else s.records.push_back(std::move(*rec));
      }
  if (ok)
    if (const Json* list = r.list(j, "hh", p, kMaxHistories, false))
      for (const Json& text : *list) {
        if (!text.is_string()) {
          ok = r.fail("hh", "textes attendus", "expected texts");
          break;
        }
        s.hh.push_back(text.get<std::string>());
      }
  if (ok)
    if (const Json* list = r.list(j, "chat", p, kMaxChat, false))
      for (size_t i = 0; ok && i < list->size(); ++i) {
        ChatLine line;
        const std::string cp = "chat[" + std::to_string(i) + "].";
        ok = r.object((*list)[i], cp) && r.string((*list)[i], "who", cp, line.who) &&
             r.string((*list)[i], "text", cp, line.text);
        s.chat.push_back(std::move(line));
      }
  if (ok)
    if (const Json* felts = r.find(j, "felts")) {
      ok = r.object(*felts, "felts");
      for (auto it = felts->begin(); ok && it != felts->end(); ++it) {
        const std::string& key = it.key();
        if (key.empty() || key.size() > 7 || key.find_first_not_of("0123456789") != std::string::npos ||
            !it.value().is_string()) {
          ok = r.fail("felts", "numéro de table → texte attendu", "expected table number → text");
          break;
        }
        s.felts[std::stoi(key)] = it.value().get<std::string>();
      }
    }
  if (ok) {
    const Json* list = r.list(j, "payouts", p, kMaxField);
    ok = list != nullptr;
    for (size_t i = 0; ok && i < list->size(); ++i) {
      if (!(*list)[i].is_number()) ok = r.fail("payouts", "nombres attendus", "expected numbers");
      else s.payouts.push_back((*list)[i].get<double>());
    }
  }
  if (ok) {
    // Older saves carry `speed` without `pace`: the pace then follows the speed.
    TableSettings base;
    base.pace.reset();
    auto patch = settingsPatchFromJson(r.find(j, "settings") ? j["settings"] : Json(nullptr));
    if (!patch) ok = r.fail("settings", patch.error());
    else {
      applySettings(base, *patch);
      s.settings = base;
      if (Status valid = validateSettings(s.settings); !valid) ok = r.fail("settings", valid.error());
    }
  }
  ok = ok && readHandVerdicts(r, j, "handVerdicts", p, s.handVerdicts) && readHandFlags(r, j, s.handFlags);
  if (ok && r.find(j, "totalChips")) {
    Chips t = 0;
    ok = r.integer(j, "totalChips", p, 1, kMaxChips, t);
    s.totalChips = t;
  }
  if (ok && r.find(j, "startRank")) {
    int v = 0;
    ok = r.integer(j, "startRank", p, 1, 1000000, v);
    s.startRank = v;
  }
  if (ok && r.find(j, "finishPlace")) {
    int v = 0;
    ok = r.integer(j, "finishPlace", p, 1, 1000000, v);
    s.finishPlace = v;
  }
  if (ok && r.find(j, "prize")) {
    double v = 0;
    ok = r.number(j, "prize", p, v);
    s.prize = v;
  }
  if (ok && r.find(j, "lastMove")) {
    std::string v;
    ok = r.string(j, "lastMove", p, v);
    s.lastMove = v;
  }
  if (!ok) return r.error("partie illisible", "unreadable game");
  if (Status valid = validateState(s); !valid) return valid.error();
  return s;
}

std::string serialize(Tournament& tournament) {
  tournament.syncRng();
  const TournamentState& s = tournament.state();
  auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  // The records are most of the text and never change once written: their
  // texts are kept and spliced in as the last field of the object.
  std::string text = dump(stateHeadJson(s));
  text.pop_back();  // the closing brace
  text += ",\"records\":[";
  auto& cache = tournament.recordTextCache();
  std::map<int64_t, std::string> kept;
  for (size_t i = 0; i < s.records.size(); ++i) {
    const HandRecord& rec = s.records[i];
    auto it = cache.find(rec.id);
    std::string piece = it != cache.end() ? std::move(it->second) : dump(handRecordToJson(rec));
    if (i) text += ',';
    text += piece;
    kept.emplace(rec.id, std::move(piece));
  }
  text += "]}";
  cache = std::move(kept);
  return text;
}

Result<Tournament> deserialize(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return makeError("partie illisible : JSON invalide", "unreadable game: invalid JSON");
  auto s = stateFromJson(j);
  if (!s) return s.error();
  return Tournament::restore(std::move(*s));
}

}  // namespace vaskel
