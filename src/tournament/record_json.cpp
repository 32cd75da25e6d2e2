/*
 * Converts verdicts, hand records, table settings and observation stats to JSON and back. The
 * writers build a value directly, while the readers pass the fields through a Reader that checks
 * type and range, in && chains that stop at the first refusal. A public reader makes its own
 * Reader and returns either a whole value or an error, so callers do not see a half-filled one. A
 * hand record nests verdicts and events: their own parsers run on the inner JSON, and the error
 * they return is reported again under the outer path. Key names and optional fields have to match
 * between a writer and its reader for a value to survive the round trip.
 */
#include "tournament/record_json.h"

#include "core/json_text.h"
#include "engine/hand_json.h"
#include "tournament/json_reader.h"

namespace vaskel {

using json_detail::Json;
using json_detail::readCards;
using json_detail::Reader;

namespace {

// The seven counters are read in one chain; the three jam fields are looked up first and read only
// when present, so an absent one leaves its optional in o unset rather than zero. On a false
// return o may be partly filled, and obsFromJson then drops it.
bool readObs(Reader& r, const Json& j, const std::string& p, ObsStats& o) {
  if (!r.object(j, p)) return false;
  // Upper bound for the counts; it fits a 32-bit int such as n below.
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

// Reads one {"at", "v"} pair. The verdict is parsed with a Reader of its own whose paths start at
// the verdict, so its error is filed again under p + ".v", which tells which entry of the list was
// at fault.
bool readHandVerdict(Reader& r, const Json& j, const std::string& p, HandVerdict& hv) {
  if (!r.object(j, p) || !r.integer(j, "at", p + ".", 0, 1000000, hv.at)) return false;
  const Json* v = r.need(j, "v", p + ".");
  if (!v) return false;
  auto vr = verdictFromJson(*v);
  if (!vr) return r.fail(p + ".v", vr.error());
  hv.v = std::move(*vr);
  return true;
}

Json handVerdictsJsonImpl(const std::vector<HandVerdict>& list) {
  Json a = Json::array();
  for (const HandVerdict& hv : list) a.push_back(Json{{"at", hv.at}, {"v", verdictToJson(hv.v)}});
  return a;
}

// Shared by the standalone list and by the list inside a hand record; p is the path used in
// errors, so the third entry of "verdicts" is reported as "verdicts[2]".
bool readHandVerdictList(Reader& r, const Json& list, const std::string& p, std::vector<HandVerdict>& out) {
  if (!list.is_array()) return r.fail(p, "liste attendue", "expected a list");
  // Checked before the resize, so an oversized list is refused without allocating room for it.
  if (list.size() > kMaxVerdicts) return r.fail(p, "liste trop longue", "list too long");
  // Sized up front so that each entry is parsed in place; after a failure the entries not yet
  // reached are still default ones.
  out.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    if (!readHandVerdict(r, list[i], p + "[" + std::to_string(i) + "]", out[i])) return false;
  return true;
}

// Adds the lookup of a required key to readHandVerdictList: a missing key fails, while an empty
// list is accepted.
bool readHandVerdicts(Reader& r, const Json& o, const char* key, const std::string& p, std::vector<HandVerdict>& out) {
  const Json* list = r.need(o, key, p);
  return list && readHandVerdictList(r, *list, p + key, out);
}

}  // namespace

Json handVerdictsToJson(const std::vector<HandVerdict>& list) { return handVerdictsJsonImpl(list); }

Result<std::vector<HandVerdict>> handVerdictsFromJson(const Json& j) {
  Reader r;
  std::vector<HandVerdict> out;
  if (!readHandVerdictList(r, j, "list", out)) return r.error("verdicts illisibles", "unreadable verdicts");
  return out;
}

Result<ObsStats> obsFromJson(const Json& j) {
  Reader r;
  ObsStats o;
  if (!readObs(r, j, "obs", o)) return r.error("statistiques illisibles", "unreadable stats");
  return o;
}

// The coach's own fields, carried through saves untouched.
constexpr const char* kCoachFields[] = {"math", "pos", "nPlayers", "cls", "cat", "effBB",
                                        "solverFreqs", "passiveName", "raiseToBB", "evByCat"};

// Writes the fixed fields first, then lays the keys kept as text in extraJson and coachJson over
// them at the top level, where verdictFromJson looks for them.
Json verdictToJson(const VerdictRecord& v) {
  Json j{{"evaluated", v.evaluated}, {"evLossBB", v.evLossBB}, {"evLossChips", v.evLossChips},
         {"close", v.close},         {"severity", v.severity}, {"interrupt", v.interrupt},
         {"kind", v.kind},           {"label", v.label},       {"hand", v.hand},
         {"taken", v.taken},         {"best", v.best},         {"bestFreqs", v.bestFreqs},
         {"reason", v.reason},       {"details", v.details},   {"exact", v.exact},
         {"source", v.source},       {"street", v.street},     {"handId", v.handId}};
  // The order decides clashes: a key in extraJson replaces a fixed field of the same name, and one
  // in coachJson replaces both.
  for (const std::string* text : {&v.extraJson, &v.coachJson}) {
    if (text->empty()) continue;
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object, so the test below skips it instead of throwing.
    Json extra = Json::parse(*text, nullptr, false);
    if (extra.is_object())
      for (auto& [k, val] : extra.items()) j[k] = val;
  }
  return j;
}

// Reads the typed fields, then the list of details, then gathers the untyped keys back into the
// two texts that verdictToJson merges. The paths are bare key names because p is empty; a caller
// holding a larger document adds its own prefix.
Result<VerdictRecord> verdictFromJson(const Json& j) {
  Reader r;
  VerdictRecord v;
  const std::string p;
  // The whole chain must hold before anything later is read. The bounds of handId are plus and
  // minus 2^53, the range in which a double holds every integer exactly.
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
  // These keys are copied without a look at their content. {"icm": 1, "pos": "BTN"} gives
  // extraJson {"icm":1} and coachJson {"pos":"BTN"}; when none is present the text stays empty and
  // the writer skips it. The contains test is required, since operator[] on a const object must
  // not be given a missing key.
  if (ok) {
    Json extra = Json::object();
    for (const char* key : {"icm", "icmMeta", "icmSpot"})
      if (j.contains(key)) extra[key] = j[key];
    if (!extra.empty()) v.extraJson = extra.dump();
    Json coach = Json::object();
    for (const char* key : kCoachFields)
      if (j.contains(key)) coach[key] = j[key];
    if (!coach.empty()) v.coachJson = coach.dump();
  }
  // A null from r.list leaves ok true, so r.failed is consulted as well.
  if (!ok || r.failed) return r.error("verdict illisible", "unreadable verdict");
  return v;
}

// Seats are written by position: an empty chair becomes null instead of being left out, so the
// index in the list stays the chair number.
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
                         {"hole", cardsJson(s->hole)},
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
              {"board", cardsJson(rec.board)},
              {"verdicts", handVerdictsToJson(rec.verdicts)},
              {"heroNet", rec.heroNet},
              {"text", rec.text}};
}

// Works in three steps, each entered only if the last one held: the plain fields with board and
// verdicts, then the seats, then the events. The parts are stored in rec as they are read, and rec
// is returned only when all of them succeeded.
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
      // The slot is added before the null test so that an empty chair still takes its place:
      // [null, {...}] gives an empty seats[0] and a filled seats[1]. The reference stays valid
      // because the vector does not grow again within the same turn of the loop.
      auto& slot = rec.seats.emplace_back();
      if (s.is_null()) continue;
      const std::string sp = "seats[" + std::to_string(c) + "].";
      RecordSeat& rs = slot.emplace();
      // Read into a vector first because the number of cards is known only afterwards, while
      // rs.hole has room for exactly two.
      std::vector<Card> hole;
      ok = r.object(s, sp) && r.string(s, "name", sp, rs.name) && r.string(s, "id", sp, rs.id) &&
           r.integer(s, "stack", sp, 0, kMaxChips, rs.stack) && r.boolean(s, "hero", sp, rs.hero) &&
           readCards(r, s, "hole", sp, hole, 2);
      // Every seat of a record was dealt in, and its two cards are written back.
      if (ok && hole.size() != 2) ok = r.fail(sp + "hole", "deux cartes attendues", "expected two cards");
      // ok still being true here means that hole has two cards, so both indexes exist.
      if (ok) rs.hole = {hole[0], hole[1]};
    }
  }
  if (ok) {
    const Json* events = r.need(j, "events", p);
    ok = events != nullptr;
    if (ok) {
      auto ev = eventsFromJson(*events);
      if (!ev)
        ok = r.fail("events", ev.error());
      else
        rec.events = std::move(*ev);
    }
  }
  if (!ok || r.failed) return r.error("main enregistrée illisible", "unreadable hand record");
  return rec;
}

// Uses the same nesting and key names that settingsPatchFromJson reads. The inner braces become
// JSON objects because each of their elements is a pair that starts with a string.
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
  // Left out when unset, so that reading the result back gives a patch without a pace.
  if (s.pace) j["pace"] = *s.pace;
  return j;
}

// Builds a patch in which a slot is set only if its key was present, so a false or 0 that was sent
// differs from a field not mentioned. Null counts as an empty patch.
Result<SettingsPatch> settingsPatchFromJson(const Json& j) {
  Reader r;
  SettingsPatch p;
  if (j.is_null()) return p;
  bool ok = r.object(j, "settings");
  // Reads into a temporary of the slot's value type and assigns it only on success, so a failed
  // read leaves the slot empty. The lambdas passed in also store their result in ok, which stops
  // the fields that follow.
  auto opt = [&](auto& slot, auto read) {
    using T = typename std::decay_t<decltype(slot)>::value_type;
    T value{};
    if (ok && read(value)) slot = value;
  };
  if (ok) {
    if (const Json* c = r.find(j, "coach")) {
      ok = r.object(*c, "coach");
      if (ok && r.find(*c, "thresholdBB"))
        opt(p.thresholdBB, [&](double& v) { return ok = r.number(*c, "thresholdBB", "coach.", v); });
      if (ok && r.find(*c, "level"))
        opt(p.coachLevel, [&](std::string& v) { return ok = r.string(*c, "level", "coach.", v); });
      if (ok && r.find(*c, "enabled"))
        opt(p.coachEnabled, [&](bool& v) { return ok = r.boolean(*c, "enabled", "coach.", v); });
    }
  }
  if (ok) {
    if (const Json* h = r.find(j, "hud")) {
      ok = r.object(*h, "hud");
      // The position of a name is its index in p.hud ("outs" is 0, "stats" is 6), so reordering
      // the names changes which slot each one fills.
      const char* keys[7] = {"outs", "equity", "odds", "stackBB", "eff", "spr", "stats"};
      for (int i = 0; ok && i < 7; ++i)
        if (r.find(*h, keys[i])) opt(p.hud[i], [&](bool& v) { return ok = r.boolean(*h, keys[i], "hud.", v); });
    }
  }
  if (ok && r.find(j, "speed")) opt(p.speed, [&](double& v) { return ok = r.number(j, "speed", "", v); });
  if (ok && r.find(j, "pace")) opt(p.pace, [&](std::string& v) { return ok = r.string(j, "pace", "", v); });
  if (ok && r.find(j, "chat")) opt(p.chat, [&](bool& v) { return ok = r.boolean(j, "chat", "", v); });
  if (ok && r.find(j, "fastForward"))
    opt(p.fastForward, [&](bool& v) { return ok = r.boolean(j, "fastForward", "", v); });
  if (!ok || r.failed) return r.error("réglages illisibles", "unreadable settings");
  return p;
}

// The jam fields are tested for presence, not for value: a stored 0 is written, an unset one is
// omitted and stays unset when readObs reads it back.
Json obsToJson(const ObsStats& o) {
  Json j{{"hands", o.hands}, {"vpip", o.vpip},         {"pfr", o.pfr},      {"tbOpp", o.tbOpp},
         {"tb", o.tb},       {"stealOpp", o.stealOpp}, {"steals", o.steals}};
  if (o.jamOppR) j["jamOppR"] = *o.jamOppR;
  if (o.jamsR) j["jamsR"] = *o.jamsR;
  if (o.jams) j["jams"] = *o.jams;
  return j;
}

}  // namespace vaskel
