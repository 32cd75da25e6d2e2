/*
 * Writes hands and event lists as JSON and reads them back, and also reads the input for a new
 * hand. The writers emit for an event just the fields its kind uses, and the readers demand the
 * same ones, so a key changed on one side must change on the other. Each reading call has its own
 * Reader, whose methods check type and range, note a failure with the path of the bad field and
 * return false, which stops the && chains. handFromText parses and passes on to handFromJson,
 * which ends with validateHand on the whole hand.
 */
#include "engine/hand_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/json_text.h"

namespace vaskel {

using Json = nlohmann::json;

namespace {

// ---- writing -----------------------------------------------------------------------

Json seatJson(const SeatState& s) {
  return Json{{"id", s.id},       {"name", s.name},    {"stack", s.stack},
              {"startStack", s.startStack},           {"hole", cardsJson(s.hole)},
              {"folded", s.folded}, {"allIn", s.allIn}, {"bet", s.bet},
              {"total", s.total}, {"ante", s.ante},    {"acted", s.acted}};
}

Json eventJson(const Event& e) {
  Json j{{"kind", eventKindName(e.kind)}};
  switch (e.kind) {
    case EventKind::Ante:
    case EventKind::SmallBlind:
    case EventKind::BigBlind:
      j["seat"] = e.seat;
      j["amount"] = e.amount;
      j["allIn"] = e.allIn;
      break;
    case EventKind::Deal:
      break;
    case EventKind::Action:
      j["seat"] = e.seat;
      j["action"] = actionName(e.action);
      // Streets are stored by number, so renumbering the enum changes the meaning of text already
      // written.
      j["street"] = static_cast<int>(e.street);
      // Fold and check move no chips; readEvent stops before these three keys for the same two
      // actions.
      if (e.action != ActionType::Fold && e.action != ActionType::Check) {
        j["amount"] = e.amount;
        j["to"] = e.to;
        j["allIn"] = e.allIn;
      }
      break;
    case EventKind::Uncalled:
      j["seat"] = e.seat;
      j["amount"] = e.amount;
      break;
    case EventKind::Street:
      j["street"] = static_cast<int>(e.street);
      j["cards"] = cardsJson(e.cards);
      break;
    case EventKind::Show:
      j["seat"] = e.seat;
      j["cards"] = cardsJson(e.cards);
      j["desc"] = e.desc;
      break;
    case EventKind::Win:
      j["seat"] = e.seat;
      j["amount"] = e.amount;
      j["pot"] = e.pot;
      // An empty description is left out, and readEvent leaves desc untouched when the key is
      // missing.
      if (!e.desc.empty()) j["desc"] = e.desc;
      break;
  }
  return j;
}

Json potJson(const Pot& p) {
  Json j{{"amount", p.amount}, {"eligible", p.eligible}, {"winners", p.winners}, {"shares", p.shares}};
  if (!p.desc.empty()) j["desc"] = p.desc;
  return j;
}

// ---- reading -----------------------------------------------------------------------

// The field rules of the hand readers.
struct Reader : FirstFailure {
  // Returns a pointer into obj, or null after noting the failure, so callers only need to return
  // false. path is the prefix including its dot: "seats[2]." with key "bet" is reported as
  // "seats[2].bet". The pointer lasts as long as the parsed document.
  const Json* field(const Json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      fail(path + key, "manquant", "missing");
      return nullptr;
    }
    return &*it;
  }

  // Accepts whole numbers written as floats: 100.0 reads as 100, 2.5 is refused. out is written
  // only on success. hi must not be negative, because it is cast to unsigned below.
  bool integer(const Json& v, const std::string& path, int64_t lo, int64_t hi, int64_t& out) {
    double d;
    if (v.is_number_integer()) {
      // A value above the int64_t range would wrap in the signed read below, so large unsigned
      // numbers are compared as unsigned first.
      if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) return outOfRange(path, lo, hi);
      int64_t i = v.get<int64_t>();
      if (i < lo || i > hi) return i < 0 && lo == 0 ? fail(path, "négatif", "negative") : outOfRange(path, lo, hi);
      out = i;
      return true;
    }
    if (!v.is_number_float()) return fail(path, "entier attendu", "expected an integer");
    d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return fail(path, "entier attendu", "expected an integer");
    if (d < 0 && lo == 0) return fail(path, "négatif", "negative");
    // The range is checked on the double, since converting one that does not fit int64_t is
    // undefined behaviour.
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return outOfRange(path, lo, hi);
    out = static_cast<int64_t>(d);
    return true;
  }

  bool outOfRange(const std::string& path, int64_t lo, int64_t hi) {
    std::string span = std::to_string(lo) + ".." + std::to_string(hi);
    return fail(path, "hors de l’intervalle " + span, "out of range " + span);
  }

  // Reads the value as int64_t and narrows only after the range check, so lo..hi has to fit T. A
  // failure leaves out unchanged.
  template <class T>
  bool number(const Json& obj, const char* key, const std::string& path, int64_t lo, int64_t hi, T& out) {
    const Json* v = field(obj, key, path);
    int64_t i = 0;
    if (!v || !integer(*v, path + key, lo, hi, i)) return false;
    out = static_cast<T>(i);
    return true;
  }

  bool chips(const Json& obj, const char* key, const std::string& path, Chips& out) {
    return number(obj, key, path, 0, kMaxChips, out);
  }

  bool boolean(const Json& obj, const char* key, const std::string& path, bool& out) {
    const Json* v = field(obj, key, path);
    if (!v) return false;
    if (!v->is_boolean()) return fail(path + key, "booléen attendu", "expected true or false");
    out = v->get<bool>();
    return true;
  }

  bool string(const Json& obj, const char* key, const std::string& path, std::string& out) {
    const Json* v = field(obj, key, path);
    if (!v) return false;
    if (!v->is_string()) return fail(path + key, "texte attendu", "expected a string");
    out = v->get<std::string>();
    return true;
  }

  // out is null when the key is missing and points into obj otherwise, even if a later check
  // fails; use it only after true. The length is checked before an element is read, which bounds
  // the callers' loops.
  bool array(const Json& obj, const char* key, const std::string& path, const Json*& out, size_t maxSize) {
    out = field(obj, key, path);
    if (!out) return false;
    if (!out->is_array()) return fail(path + key, "liste attendue", "expected a list");
    if (out->size() > maxSize) return fail(path + key, "liste trop longue", "list too long");
    return true;
  }

  // Bounds the number of cards and the value of each; a minimum count is up to the caller. A bad
  // element is reported by index, as in "deck[7]".
  bool cards(const Json& obj, const char* key, const std::string& path, std::vector<Card>& out, size_t maxSize) {
    const Json* a;
    if (!array(obj, key, path, a, maxSize)) return false;
    out.clear();
    for (size_t i = 0; i < a->size(); ++i) {
      int64_t c;
      if (!integer((*a)[i], path + key + "[" + std::to_string(i) + "]", 0, kDeckSize - 1, c)) return false;
      out.push_back(static_cast<Card>(c));
    }
    return true;
  }

  bool chairs(const Json& obj, const char* key, const std::string& path, std::vector<int>& out) {
    const Json* a;
    if (!array(obj, key, path, a, kMaxChairs)) return false;
    out.clear();
    for (size_t i = 0; i < a->size(); ++i) {
      int64_t c;
      if (!integer((*a)[i], path + key + "[" + std::to_string(i) + "]", 0, kMaxChairs - 1, c)) return false;
      out.push_back(static_cast<int>(c));
    }
    return true;
  }

  bool object(const Json& v, const std::string& path) {
    return v.is_object() || fail(path, "objet attendu", "expected an object");
  }

  Error error(const char* whatFr, const char* whatEn) const {
    return makeError(std::string(whatFr) + " : " + fr, std::string(whatEn) + ": " + en);
  }
};

// The || chain stops at the first bad field, so s may stay partly filled on failure; handFromJson
// then drops the whole hand.
bool readSeat(Reader& r, const Json& j, const std::string& p, SeatState& s) {
  std::vector<Card> hole;
  if (!r.object(j, p) || !r.string(j, "id", p + ".", s.id) || !r.string(j, "name", p + ".", s.name) ||
      !r.chips(j, "stack", p + ".", s.stack) || !r.chips(j, "startStack", p + ".", s.startStack) ||
      !r.cards(j, "hole", p + ".", hole, 2) || !r.boolean(j, "folded", p + ".", s.folded) ||
      !r.boolean(j, "allIn", p + ".", s.allIn) || !r.chips(j, "bet", p + ".", s.bet) ||
      !r.chips(j, "total", p + ".", s.total) || !r.chips(j, "ante", p + ".", s.ante) ||
      !r.boolean(j, "acted", p + ".", s.acted))
    return false;
  // cards caps the list at two but lets shorter ones through, and hole[0] and hole[1] need both.
  if (hole.size() != 2) return r.fail(p + ".hole", "deux cartes attendues", "expected two cards");
  s.hole = {hole[0], hole[1]};
  return true;
}

// Reads kind first, since it decides which other keys are required. Fields that the kind does not
// use keep the values e came in with.
bool readEvent(Reader& r, const Json& j, const std::string& p, Event& e) {
  std::string kind;
  if (!r.object(j, p) || !r.string(j, "kind", p + ".", kind)) return false;
  auto k = eventKindFromName(kind);
  if (!k) return r.fail(p + ".kind", "type d’évènement inconnu", "unknown event kind");
  e.kind = *k;
  const std::string q = p + ".";
  std::vector<Card> cards;
  auto seat = [&] { return r.number(j, "seat", q, 0, kMaxChairs - 1, e.seat); };
  // lo is 0 for an action and 1 for a Street event. Both end at 3, whereas the street of the hand
  // itself may be 4.
  auto street = [&](int lo) {
    int s = 0;
    if (!r.number(j, "street", q, lo, 3, s)) return false;
    e.street = static_cast<Street>(s);
    return true;
  };
  switch (e.kind) {
    case EventKind::Ante:
    case EventKind::SmallBlind:
    case EventKind::BigBlind:
      return seat() && r.chips(j, "amount", q, e.amount) && r.boolean(j, "allIn", q, e.allIn);
    case EventKind::Deal:
      return true;
    case EventKind::Action: {
      std::string action;
      if (!seat() || !r.string(j, "action", q, action) || !street(0)) return false;
      auto a = actionFromName(action);
      if (!a) return r.fail(q + "action", "action inconnue", "unknown action");
      e.action = *a;
      if (e.action == ActionType::Fold || e.action == ActionType::Check) return true;
      return r.chips(j, "amount", q, e.amount) && r.chips(j, "to", q, e.to) && r.boolean(j, "allIn", q, e.allIn);
    }
    case EventKind::Uncalled:
      return seat() && r.chips(j, "amount", q, e.amount);
    case EventKind::Street:
      if (!street(1) || !r.cards(j, "cards", q, cards, 5)) return false;
      e.cards = CardRow(cards);
      return true;
    case EventKind::Show:
      if (!seat() || !r.cards(j, "cards", q, cards, 2)) return false;
      e.cards = CardRow(cards);
      return r.string(j, "desc", q, e.desc);
    case EventKind::Win:
      if (!seat() || !r.chips(j, "amount", q, e.amount) || !r.number(j, "pot", q, 0, kMaxChairs, e.pot))
        return false;
      if (j.contains("desc")) return r.string(j, "desc", q, e.desc);
      return true;
  }
  return false;
}

// shares is appended to without being cleared, so pot has to arrive empty; handFromJson passes
// freshly resized elements.
bool readPot(Reader& r, const Json& j, const std::string& p, Pot& pot) {
  const std::string q = p + ".";
  if (!r.object(j, p) || !r.chips(j, "amount", q, pot.amount) || !r.chairs(j, "eligible", q, pot.eligible) ||
      !r.chairs(j, "winners", q, pot.winners))
    return false;
  const Json* shares;
  if (!r.array(j, "shares", q, shares, kMaxChairs)) return false;
  for (size_t i = 0; i < shares->size(); ++i) {
    int64_t v;
    if (!r.integer((*shares)[i], q + "shares[" + std::to_string(i) + "]", 0, kMaxChips, v)) return false;
    pot.shares.push_back(v);
  }
  if (j.contains("desc")) return r.string(j, "desc", q, pot.desc);
  return true;
}

// With optional set, a missing key leaves out at its earlier value; a key that is present must
// still hold a known name. handFromJson requires the key, handInputFromJson does not.
bool readAnteType(Reader& r, const Json& j, AnteType& out, bool optional) {
  if (optional && !j.contains("anteType")) return true;
  std::string s;
  if (!r.string(j, "anteType", "", s)) return false;
  auto a = anteTypeFromName(s);
  if (!a) return r.fail("anteType", "« none », « classic » ou « bb » attendu", "expected \"none\", \"classic\" or \"bb\"");
  out = *a;
  return true;
}

// Up to 2^53 a double holds each integer exactly, so an id that arrives as a JSON float is still
// read unchanged.
constexpr int64_t kMaxHandId = int64_t{1} << 53;
constexpr size_t kMaxEvents = 100000;

}  // namespace

Json handToJson(const HandState& h) {
  Json seats = Json::array();
  // An empty chair is written as null rather than skipped, so the position in the array stays the
  // chair number.
  for (const auto& s : h.seats) seats.push_back(s ? seatJson(*s) : Json(nullptr));
  Json events = Json::array();
  for (const Event& e : h.events) events.push_back(eventJson(e));
  Json pots = Json::array();
  for (const Pot& p : h.pots) pots.push_back(potJson(p));
  return Json{{"handId", h.handId},
              {"n", h.n},
              {"seats", std::move(seats)},
              {"button", h.button},
              {"sbSeat", h.sbSeat},
              {"bbSeat", h.bbSeat},
              {"sb", h.sb},
              {"bb", h.bb},
              {"ante", h.ante},
              {"anteType", anteTypeName(h.anteType)},
              {"deck", cardsJson(h.deck)},
              {"board", cardsJson(h.board)},
              {"street", static_cast<int>(h.street)},
              {"toAct", h.toAct},
              {"currentBet", h.currentBet},
              {"minRaise", h.minRaise},
              {"lastAggressor", h.lastAggressor},
              {"preflopAggressor", h.preflopAggressor},
              {"deadAntes", h.deadAntes},
              {"events", std::move(events)},
              {"done", h.done},
              {"showdown", h.showdown},
              {"pots", std::move(pots)}};
}

// Works in stages, each run only if the one before held: top-level fields, seat count, list
// contents, then validateHand.
Result<HandState> handFromJson(const Json& j) {
  Reader r;
  HandState h;
  const Json* seats = nullptr;
  const Json* events = nullptr;
  const Json* pots = nullptr;
  int street = 0;
  // && leaves the rest unread after a failure, so the three list pointers are certain to be set
  // only when ok is true. The chair fields other than button accept -1 as well.
  bool ok = r.object(j, "main") && r.number(j, "handId", "", -kMaxHandId, kMaxHandId, h.handId) &&
            r.number(j, "n", "", 2, kMaxChairs, h.n) && r.array(j, "seats", "", seats, kMaxChairs) &&
            r.number(j, "button", "", 0, kMaxChairs - 1, h.button) &&
            r.number(j, "sbSeat", "", -1, kMaxChairs - 1, h.sbSeat) &&
            r.number(j, "bbSeat", "", -1, kMaxChairs - 1, h.bbSeat) && r.chips(j, "sb", "", h.sb) &&
            r.chips(j, "bb", "", h.bb) && r.chips(j, "ante", "", h.ante) && readAnteType(r, j, h.anteType, false) &&
            r.cards(j, "deck", "", h.deck, kDeckSize) && r.cards(j, "board", "", h.board, 5) &&
            r.number(j, "street", "", 0, 4, street) && r.number(j, "toAct", "", -1, kMaxChairs - 1, h.toAct) &&
            r.chips(j, "currentBet", "", h.currentBet) && r.chips(j, "minRaise", "", h.minRaise) &&
            r.number(j, "lastAggressor", "", -1, kMaxChairs - 1, h.lastAggressor) &&
            r.number(j, "preflopAggressor", "", -1, kMaxChairs - 1, h.preflopAggressor) &&
            r.chips(j, "deadAntes", "", h.deadAntes) && r.array(j, "events", "", events, kMaxEvents) &&
            r.boolean(j, "done", "", h.done) && r.boolean(j, "showdown", "", h.showdown) &&
            r.array(j, "pots", "", pots, kMaxChairs);
  // The loop below indexes the list up to n, so the sizes have to agree first. With n = 3 and two
  // entries, the third read would fall outside the array.
  if (ok && static_cast<int>(seats->size()) != h.n)
    ok = r.fail("seats", "un siège par chaise attendu (n)", "expected one entry per chair (n)");
  if (ok) {
    h.street = static_cast<Street>(street);
    h.seats.resize(h.n);
    for (int c = 0; ok && c < h.n; ++c) {
      const Json& s = (*seats)[c];
      if (s.is_null()) continue;
      ok = readSeat(r, s, "seats[" + std::to_string(c) + "]", h.seats[c].emplace());
    }
    // Sized up front so that each event is filled in place. After a bad seat the loops are skipped
    // through ok.
    h.events.resize(events->size());
    for (size_t i = 0; ok && i < events->size(); ++i)
      ok = readEvent(r, (*events)[i], "events[" + std::to_string(i) + "]", h.events[i]);
    h.pots.resize(pots->size());
    for (size_t i = 0; ok && i < pots->size(); ++i)
      ok = readPot(r, (*pots)[i], "pots[" + std::to_string(i) + "]", h.pots[i]);
  }
  if (!ok) return r.error("main illisible", "unreadable hand");
  // The readers judge one field at a time; checks on the hand as a whole are left to validateHand,
  // whose error is returned as it is.
  Status valid = validateHand(h);
  if (!valid) return valid.error();
  return h;
}

Json eventsToJson(const std::vector<Event>& events) {
  Json out = Json::array();
  for (const Event& e : events) out.push_back(eventJson(e));
  return out;
}

Result<std::vector<Event>> eventsFromJson(const Json& j) {
  Reader r;
  std::vector<Event> events;
  if (!j.is_array() || j.size() > kMaxEvents) {
    r.fail("events", "liste attendue", "expected a list");
  } else {
    events.resize(j.size());
    // Stops at the first bad event; r.failed then decides the outcome, and the partly filled
    // vector is dropped.
    for (size_t i = 0; i < j.size(); ++i)
      if (!readEvent(r, j[i], "events[" + std::to_string(i) + "]", events[i])) break;
  }
  if (r.failed) return r.error("évènements illisibles", "unreadable events");
  return events;
}

// dump() without arguments writes compact JSON on a single line. It throws if a string is not
// valid UTF-8, so seat names have to be.
std::string handToText(const HandState& h) { return handToJson(h).dump(); }

Result<HandState> handFromText(std::string_view text) {
  auto j = parseJson(text);
  if (!j) return makeError("main illisible : " + j.error().text.fr, "unreadable hand: " + j.error().text.en);
  return handFromJson(*j);
}

// handId, ante, anteType and a seat's name may be missing; the first three then keep the defaults
// of HandInput. There is no validateHand call here, so the result has passed the field rules only.
Result<HandInput> handInputFromJson(const Json& j) {
  Reader r;
  HandInput in;
  const Json* seats = nullptr;
  bool ok = r.object(j, "arguments") && r.array(j, "seats", "", seats, kMaxChairs) &&
            r.number(j, "button", "", 0, kMaxChairs - 1, in.button) && r.chips(j, "sb", "", in.sb) &&
            r.chips(j, "bb", "", in.bb) && readAnteType(r, j, in.anteType, true);
  if (ok && j.contains("handId")) ok = r.number(j, "handId", "", -kMaxHandId, kMaxHandId, in.handId);
  if (ok && j.contains("ante")) ok = r.chips(j, "ante", "", in.ante);
  if (ok) {
    for (size_t c = 0; ok && c < seats->size(); ++c) {
      const Json& s = (*seats)[c];
      // Each entry adds a chair, empty ones too, so indexes match chair numbers. The reference is
      // used only within this pass, as the next emplace_back may move the elements.
      auto& seat = in.seats.emplace_back();
      if (s.is_null()) continue;
      const std::string p = "seats[" + std::to_string(c) + "]";
      SeatInput& si = seat.emplace();
      ok = r.object(s, p) && r.string(s, "id", p + ".", si.id) && r.chips(s, "stack", p + ".", si.stack);
      if (ok) {
        // A seat without a name takes its id instead, so id "p1" alone gives the name "p1". A name
        // that is present must still be a string.
        if (s.contains("name")) ok = r.string(s, "name", p + ".", si.name);
        else si.name = si.id;
      }
    }
  }
  if (!ok) return r.error("donne illisible", "unreadable hand input");
  return in;
}

}  // namespace vaskel
