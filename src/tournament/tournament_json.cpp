/*
 * Turns a running tournament into one JSON text and back. Writers build Json values from the
 * structs, and the matching readers check type and range through a Reader that remembers the
 * failure and its path. serialize brings the generator state up to date, writes the state and
 * timers, then splices in the hand records from a cache of their texts. deserialize parses,
 * rebuilds and validates the state, reads the timers and hands both to Tournament::restore. A new
 * state field has to be added to both stateHeadJson and stateFromJson, and has to be optional
 * there if saves without it are to load.
 */
#include "tournament/tournament_json.h"

#include <cmath>

#include "bots/persona_json.h"
#include "core/json_text.h"
#include "engine/hand_json.h"
#include "tournament/config_json.h"
#include "tournament/json_reader.h"
#include "tournament/record_json.h"
#include "tournament/structure_json.h"

namespace vaskel {

using json_detail::Json;
using json_detail::Reader;

namespace {

// Widening a float to double is exact, so readRange narrows back to the same weight and a reloaded
// game writes the same text.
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
    // Written as a negated test so that a NaN would be refused too.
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

// The path p comes without a final dot, so a bad stack in chair 3 is reported as seats[3].stack.
// The trailing false marks tilt and tiltHands as optional: a save without them keeps the values s
// already has.
bool readSeat(Reader& r, const Json& j, const std::string& p, SeatRecord& s) {
  if (!r.object(j, p)) return false;
  const Json* persona = r.need(j, "persona", p + ".");
  if (!persona) return false;
  auto pr = personaFromJson(*persona);
  if (!pr) return r.fail(p + ".persona", pr.error());
  s.persona = std::move(*pr);
  return r.integer(j, "stack", p + ".", 0, kMaxChips, s.stack) && r.boolean(j, "hero", p + ".", s.hero) &&
         r.number(j, "tilt", p + ".", s.tilt, false) &&
         r.integer(j, "tiltHands", p + ".", 0, 1000000, s.tiltHands, false);
}

bool readObs(Reader& r, const Json& j, const std::string& p, ObsStats& o) {
  auto got = obsFromJson(j);
  if (!got) return r.fail(p, got.error());
  o = std::move(*got);
  return true;
}

// The list must be present, and its length is checked before any verdict in it is parsed.
bool readHandVerdicts(Reader& r, const Json& o, const char* key, const std::string& p, std::vector<HandVerdict>& out) {
  const Json* list = r.list(o, key, p, kMaxVerdicts);
  if (!list) return false;
  auto got = handVerdictsFromJson(*list);
  if (!got) return r.fail(p + key, got.error());
  out = std::move(*got);
  return true;
}

// The two tables are parallel: entry i of one names entry i of the other, and both the writer and
// the reader go through them. If the orders drifted apart, a new save would still read back, but
// flags in existing saves would land in the wrong fields.
constexpr bool HandFlags::*kFlagFields[8] = {&HandFlags::vpip,   &HandFlags::pfr,      &HandFlags::tbOpp,
                                             &HandFlags::tb,     &HandFlags::stealOpp, &HandFlags::steal,
                                             &HandFlags::jamOpp, &HandFlags::jam};
constexpr const char* kFlagNames[8] = {"vpip", "pfr", "tbOpp", "tb", "stealOpp", "steal", "jamOpp", "jam"};

// Each seat's flags as the list of the names that are set.
Json handFlagsJson(const std::vector<HandFlags>& flags) {
  Json a = Json::array();
  for (const HandFlags& f : flags) {
    // A seat with only vpip and pfr set gives the list "vpip", "pfr"; a seat with nothing set
    // gives an empty list, which keeps its position for the reader.
    Json set = Json::array();
    for (int i = 0; i < 8; ++i)
      if (f.*kFlagFields[i]) set.push_back(kFlagNames[i]);
    a.push_back(std::move(set));
  }
  return a;
}

bool readHandFlags(Reader& r, const Json& j, std::vector<HandFlags>& out) {
  const Json* list = r.list(j, "handFlags", "", kMaxChairs, false);
  // No list means either that the field is absent, which is accepted, or that it is malformed;
  // r.failed tells the two apart.
  if (!list) return !r.failed;
  for (const Json& seat : *list) {
    HandFlags f;
    if (!seat.is_array()) return r.fail("handFlags", "listes de noms attendues", "expected lists of names");
    for (const Json& name : seat) {
      // The search ends at 8 for an unknown name and for an entry that is not a string, so one
      // test refuses both. A name given twice just sets its flag again.
      int i = 0;
      while (i < 8 && !(name.is_string() && name.get<std::string>() == kFlagNames[i])) ++i;
      if (i == 8) return r.fail("handFlags", "indicateur inconnu", "unknown flag");
      f.*kFlagFields[i] = true;
    }
    out.push_back(f);
  }
  return true;
}

// ---- the runtime timers ----------------------------------------------------------

Json timersToJson(const SavedTimers& t) {
  // A timer that is not set is left out rather than written as null. With none set the object
  // stays empty, and serialize then writes no "runtime" at all.
  Json j = Json::object();
  auto put = [&](const char* key, const std::optional<double>& v) {
    if (v) j[key] = *v;
  };
  put("handEndAt", t.handEndAt);
  put("handStartAt", t.handStartAt);
  put("heroDeadline", t.heroDeadline);
  put("heroTurnStart", t.heroTurnStart);
  if (t.pending) {
    Json action{{"type", actionName(t.pending->action.type)}};
    if (t.pending->action.to) action["to"] = *t.pending->action.to;
    j["pending"] = Json{{"seat", t.pending->seat}, {"action", std::move(action)}, {"due", t.pending->due}};
  }
  if (t.freeze) j["freeze"] = verdictToJson(*t.freeze);
  return j;
}

bool readTimers(Reader& r, const Json& j, SavedTimers& t) {
  const std::string p = "runtime.";
  if (!r.object(j, "runtime")) return false;
  // An absent timer counts as success and stays unset, while a present one of the wrong type fails
  // the whole read.
  auto opt = [&](const char* key, std::optional<double>& out) {
    if (!r.find(j, key)) return true;
    double v = 0;
    if (!r.number(j, key, p, v)) return false;
    out = v;
    return true;
  };
  if (!opt("handEndAt", t.handEndAt) || !opt("handStartAt", t.handStartAt) || !opt("heroDeadline", t.heroDeadline) ||
      !opt("heroTurnStart", t.heroTurnStart))
    return false;
  // The pending action is built in a local and stored only once its seat, due time and action have
  // all passed, so t does not receive half of one.
  if (const Json* pj = r.find(j, "pending")) {
    PendingBot b;
    const std::string pp = p + "pending.";
    if (!r.object(*pj, "runtime.pending") || !r.integer(*pj, "seat", pp, 0, kMaxChairs - 1, b.seat) ||
        !r.number(*pj, "due", pp, b.due))
      return false;
    const Json* a = r.need(*pj, "action", pp);
    std::string type;
    if (!a || !r.object(*a, pp + "action") || !r.string(*a, "type", pp + "action.", type)) return false;
    auto kind = actionFromName(type);
    if (!kind) return r.fail(pp + "action.type", "action inconnue", "unknown action");
    b.action.type = *kind;
    if (r.find(*a, "to")) {
      double to = 0;
      if (!r.number(*a, "to", pp + "action.", to)) return false;
      b.action.to = to;
    }
    t.pending = b;
  }
  if (const Json* f = r.find(j, "freeze")) {
    auto v = verdictFromJson(*f);
    if (!v) return r.fail("runtime.freeze", v.error());
    t.freeze = std::move(*v);
  }
  return true;
}

}  // namespace

// ---- the state ----------------------------------------------------------------

Json qualityJson(const Quality& q) {
  return Json{{"decisions", q.decisions}, {"correct", q.correct}, {"evLost", q.evLost}, {"errors", q.errors}};
}

Json luckJson(const Luck& l) {
  return Json{{"allins", l.allins},
              {"evChips", l.evChips},
              {"actualChips", l.actualChips},
              {"badBeats", l.badBeats},
              {"suckouts", l.suckouts}};
}

namespace {

// Declared ahead of its definition because stateToJson, which is visible outside this file, builds
// on it.
Json stateHeadJson(const TournamentState& s);

}  // namespace

// Builds every record afresh, without the cache and without the timers. The generator words are
// written as they stand in s, so a caller with a live tournament needs syncRng first, as serialize
// does.
Json stateToJson(const TournamentState& s) {
  Json j = stateHeadJson(s);
  Json records = Json::array();
  for (const HandRecord& rec : s.records) records.push_back(handRecordToJson(rec));
  j["records"] = std::move(records);
  return j;
}

namespace {

// `hh` and the records keep the same last hands, so the texts are written
// once, in the records; a save without "hh" takes them back from there.
bool historiesAreRecordTexts(const TournamentState& s) {
  // Two empty lists also match: "hh" is then left out and comes back empty.
  if (s.hh.size() != s.records.size()) return false;
  for (size_t i = 0; i < s.hh.size(); ++i)
    if (s.hh[i] != s.records[i].text) return false;
  return true;
}

// Every field but the hand records.
Json stateHeadJson(const TournamentState& s) {
  // Empty chairs are written as null rather than skipped, because a seat's position in the list is
  // its chair number. The ranges follow the same rule.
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
  // JSON object keys are strings, so table 12 is stored under "12" and stateFromJson turns it back
  // into a number.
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
         {"quality", qualityJson(s.quality)},
         {"luck", luckJson(s.luck)},
         {"verdicts", std::move(verdicts)},
         {"chat", std::move(chat)},
         {"felts", std::move(felts)},
         {"payouts", s.payouts},
         {"settings", settingsToJson(s.settings)},
         {"timebankMs", s.timebankMs},
         {"handVerdicts", handVerdictsToJson(s.handVerdicts)},
         {"handFlags", handFlagsJson(s.handFlags)},
         {"startedAt", s.startedAt},
         {"startRemaining", s.startRemaining},
         {"resultSaved", s.resultSaved}};
  if (s.totalChips) j["totalChips"] = *s.totalChips;
  if (s.startRank) j["startRank"] = *s.startRank;
  if (s.finishPlace) j["finishPlace"] = *s.finishPlace;
  if (s.prize) j["prize"] = *s.prize;
  if (s.lastMove) j["lastMove"] = *s.lastMove;
  if (!historiesAreRecordTexts(s)) j["hh"] = s.hh;
  return j;
}

}  // namespace

// Fills a local state field by field, with ok gating each step so that reading stops at the first
// fault. A partly filled state is dropped with the error, which is why some steps below may store
// a value before ok is looked at again.
Result<TournamentState> stateFromJson(const Json& j) {
  Reader r;
  TournamentState s;
  const std::string p;
  if (!r.object(j, "(partie)")) return r.error("partie illisible", "unreadable game");
  bool ok = r.integer(j, "v", p, 0, 1000000, s.v);
  // Tested before anything else is read, so a save of another version is refused for its version
  // and not for some field that differs.
  if (ok && s.v != kStateVersion) ok = r.fail("v", "version de sauvegarde inconnue", "unknown save version");
  if (ok) {
    const Json* cfg = r.need(j, "cfg", p);
    ok = cfg != nullptr;
    if (ok) {
      auto c = configFromJson(*cfg);
      if (!c)
        ok = r.fail("cfg", c.error());
      else
        s.cfg = std::move(*c);
    }
  }
  ok = ok && r.string(j, "heroName", p, s.heroName) && r.integer(j, "tournamentId", p, 100000, 999999, s.tournamentId);
  if (ok) {
    const Json* g = r.need(j, "rng", p);
    // Each generator word must fit in 32 unsigned bits.
    ok = g && r.integer(*g, "a", "rng.", 0, 0xFFFFFFFFll, s.rng.a) &&
         r.integer(*g, "b", "rng.", 0, 0xFFFFFFFFll, s.rng.b) && r.integer(*g, "c", "rng.", 0, 0xFFFFFFFFll, s.rng.c) &&
         r.integer(*g, "d", "rng.", 0, 0xFFFFFFFFll, s.rng.d);
  }
  ok = ok && r.number(j, "clockMs", p, s.clockMs) && r.integer(j, "levelIdx", p, 0, kMaxLevelIdx, s.levelIdx) &&
       r.integer(j, "handNo", p, 0, kMaxHandNo, s.handNo) && r.integer(j, "tableNo", p, 1, 1000000, s.tableNo) &&
       r.integer(j, "tablesLast", p, 0, 1000000, s.tablesLast) &&
       r.integer(j, "button", p, 0, kMaxChairs - 1, s.button) &&
       r.integer(j, "personaSeq", p, 1, 1000000000, s.personaSeq) && r.number(j, "timebankMs", p, s.timebankMs) &&
       r.number(j, "startedAt", p, s.startedAt) && r.integer(j, "startRemaining", p, 0, 1000000, s.startRemaining) &&
       r.boolean(j, "resultSaved", p, s.resultSaved, false);
  if (ok) {
    const Json* seats = r.list(j, "seats", p, kMaxChairs);
    ok = seats != nullptr;
    for (size_t c = 0; ok && c < seats->size(); ++c) {
      // The slot is added before the null test so that an empty chair still takes its place and
      // later chairs keep their numbers.
      auto& slot = s.seats.emplace_back();
      if (!(*seats)[c].is_null()) ok = readSeat(r, (*seats)[c], "seats[" + std::to_string(c) + "]", slot.emplace());
    }
  }
  if (ok)
    if (const Json* h = r.find(j, "hand")) {
      auto hand = handFromJson(*h);
      if (!hand)
        ok = r.fail("hand", hand.error());
      else
        s.hand = std::move(*hand);
    }
  if (ok)
    if (const Json* ranges = r.list(j, "ranges", p, kMaxChairs, false)) {
      // A save without ranges leaves the list empty, which updateRange copes with by passing over
      // seats beyond its end.
      for (size_t c = 0; ok && c < ranges->size(); ++c) {
        auto& slot = s.ranges.emplace_back();
        if (!(*ranges)[c].is_null())
          ok = readRange(r, (*ranges)[c], "ranges[" + std::to_string(c) + "]", slot.emplace());
      }
    }
  if (ok) {
    const Json* f = r.need(j, "field", p);
    ok = f != nullptr;
    if (ok) {
      auto field = fieldFromJson(*f);
      if (!field)
        ok = r.fail("field", field.error());
      else
        s.field = std::move(*field);
    }
  }
  if (ok) {
    std::string phase;
    ok = r.string(j, "phase", p, phase);
    if (ok) {
      if (phase == "playing")
        s.phase = Phase::Playing;
      else if (phase == "busted")
        s.phase = Phase::Busted;
      else if (phase == "won")
        s.phase = Phase::Won;
      else
        ok = r.fail("phase", "playing, busted ou won attendu", "expected playing, busted or won");
    }
  }
  if (ok)
    if (const Json* obs = r.find(j, "obs")) {
      // The type test has to come before the loop, since asking an iterator for its key throws
      // when the value is not an object.
      ok = r.object(*obs, "obs");
      for (auto it = obs->begin(); ok && it != obs->end(); ++it)
        ok = readObs(r, it.value(), "obs." + it.key(), s.obs[it.key()]);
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
           r.number(*l, "evChips", "luck.", s.luck.evChips) &&
           r.number(*l, "actualChips", "luck.", s.luck.actualChips) &&
           r.integer(*l, "badBeats", "luck.", 0, 1000000000, s.luck.badBeats) &&
           r.integer(*l, "suckouts", "luck.", 0, 1000000000, s.luck.suckouts);
    }
  if (ok)
    if (const Json* list = r.list(j, "verdicts", p, kMaxVerdicts, false))
      for (size_t i = 0; ok && i < list->size(); ++i) {
        auto v = verdictFromJson((*list)[i]);
        if (!v)
          ok = r.fail("verdicts[" + std::to_string(i) + "]", v.error());
        else
          s.verdicts.push_back(std::move(*v));
      }
  if (ok)
    if (const Json* list = r.list(j, "records", p, kMaxRecords, false))
      for (size_t i = 0; ok && i < list->size(); ++i) {
        auto rec = handRecordFromJson((*list)[i]);
        if (!rec)
          ok = r.fail("records[" + std::to_string(i) + "]", rec.error());
        else
          s.records.push_back(std::move(*rec));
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
  // The test is whether "hh" was written, not whether s.hh is empty: an empty list written beside
  // some records is a state of its own and must come back empty. The records have to be read by
  // this point.
  if (ok && !j.contains("hh"))
    for (const HandRecord& rec : s.records) s.hh.push_back(rec.text);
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
        // Seven digits at most keep std::stoi below 9999999 and so within an int, and the digit
        // test refuses the signs and spaces that stoi would accept. A key such as "007" loads as
        // table 7 and is written back as "7".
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
      if (!(*list)[i].is_number())
        ok = r.fail("payouts", "nombres attendus", "expected numbers");
      else
        s.payouts.push_back((*list)[i].get<double>());
    }
  }
  if (ok) {
    // Older saves carry `speed` without `pace`: the pace then follows the speed.
    TableSettings base;
    base.pace.reset();
    static const Json kAbsent;
    const Json* given = r.find(j, "settings");
    auto patch = settingsPatchFromJson(given ? *given : kAbsent);
    if (!patch)
      ok = r.fail("settings", patch.error());
    else {
      // Settings found in the save are laid over the defaults, then the result is checked as a
      // whole, as single values can pass and still not go together.
      applySettings(base, *patch);
      s.settings = base;
      if (Status valid = validateSettings(s.settings); !valid) ok = r.fail("settings", valid.error());
    }
  }
  ok = ok && readHandVerdicts(r, j, "handVerdicts", p, s.handVerdicts) && readHandFlags(r, j, s.handFlags);
  if (ok && r.find(j, "totalChips")) {
    // Read into a local because the field is an optional. A failed read still assigns it, but ok
    // is then false and the whole state is discarded.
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
  // r.failed is needed beside ok: an optional list that is malformed gives a null pointer just
  // like an absent one, so its block is skipped with ok still true.
  if (!ok || r.failed) return r.error("partie illisible", "unreadable game");
  if (Status valid = validateState(s); !valid) return valid.error();
  return s;
}

// Takes the tournament by non-const reference because it changes two things: syncRng brings the
// generator words in the state up to date, without which a reload would replay from an old
// position, and the record cache is replaced at the end.
std::string serialize(Tournament& tournament) {
  tournament.syncRng();
  const TournamentState& s = tournament.state();
  // Compact output. Bytes that are not valid UTF-8, in a name for instance, are replaced instead
  // of making dump throw.
  auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  // The records are most of the text and never change once written: their
  // texts are kept and spliced in as the last field of the object.
  Json head = stateHeadJson(s);
  if (Json timers = timersToJson(tournament.savedTimers()); !timers.empty()) head["runtime"] = std::move(timers);
  std::string text = dump(head);
  // The head always has fields such as "v", so after the brace is removed a comma can follow
  // directly.
  text.pop_back();  // the closing brace
  text += ",\"records\":[";
  auto& cache = tournament.recordTextCache();
  std::map<int64_t, std::string> kept;
  for (size_t i = 0; i < s.records.size(); ++i) {
    const HandRecord& rec = s.records[i];
    // A cached text is moved out, appended, then moved into kept, so after one new hand only that
    // record is dumped. Since kept holds just the records still in the state, texts of dropped
    // ones go away with the old cache. This relies on ids being distinct and on a stored record
    // not being edited, as a change would not show in the text.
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

// The state is read and validated before the timers, and a fault in either refuses the whole text.
// A successful read still goes through Tournament::restore, whose result is returned as it is.
Result<Tournament> deserialize(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed)
    return makeError("partie illisible : " + parsed.error().text.fr, "unreadable game: " + parsed.error().text.en);
  const Json& j = *parsed;
  auto s = stateFromJson(j);
  if (!s) return s.error();
  // Stays empty when the save has no "runtime", so restore can tell a save without timers from one
  // whose timers were read.
  std::optional<SavedTimers> timers;
  if (j.contains("runtime")) {
    Reader r;
    if (!readTimers(r, j["runtime"], timers.emplace()) || r.failed) return r.error("partie illisible", "unreadable game");
  }
  return Tournament::restore(std::move(*s), std::move(timers));
}

}  // namespace vaskel
