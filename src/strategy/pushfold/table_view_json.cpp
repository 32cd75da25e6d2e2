/*
 * Turns a JSON hand record into a table view, or returns an error in French and English. Seats are
 * read first, because the range check on chair numbers, the blind placement and the default
 * current bet depend on them. Absent or null amounts and chair numbers take defaults, while a
 * value of the wrong kind ends the conversion.
 */
#include "strategy/pushfold/table_view_json.h"

#include <cmath>

namespace vaskel {

namespace {

using Json = nlohmann::json;

Error bad(const std::string& what, const std::string& fr, const std::string& en) {
  return makeError("main : « " + what + " » " + fr, "hand: \"" + what + "\" " + en);
}

Result<double> amount(const Json& o, const char* key, double fallback) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_number()) return bad(key, "doit être un nombre", "must be a number");
  double v = it->get<double>();
  if (!std::isfinite(v) || v < 0) return bad(key, "doit être un nombre positif ou nul", "must be a number, zero or more");
  return v;
}

Result<int> chair(const Json& o, const char* key, int fallback) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_number_integer()) return bad(key, "doit être un numéro de siège", "must be a chair number");
  return it->get<int>();
}

// Lenient, unlike the amounts: a missing or non-boolean value counts as false and raises no error.
bool flag(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_boolean() && it->get<bool>();
}

Result<Combo> hole(const Json& v) {
  std::vector<Card> cards;
  if (v.is_string()) {
    auto parsed = parseCards(v.get<std::string>());
    if (!parsed) return parsed.error();
    cards = *parsed;
  } else if (v.is_array()) {
    for (const Json& c : v) {
      if (c.is_number_integer() && c.get<int>() >= 0 && c.get<int>() < kDeckSize) cards.push_back(static_cast<Card>(c.get<int>()));
      else if (c.is_string()) {
        auto one = parseCard(c.get<std::string>());
        if (!one) return one.error();
        cards.push_back(*one);
      } else {
        return bad("hole", "carte illisible", "unreadable card");
      }
    }
  }
  // A value that is neither text nor array also ends here, since it leaves the list empty.
  if (cards.size() != 2 || cards[0] == cards[1]) return bad("hole", "deux cartes attendues", "two cards expected");
  return Combo{cards[0], cards[1]};
}

}  // namespace

Result<TableView> tableViewFromJson(const Json& j) {
  if (!j.is_object()) return makeError("main : objet attendu", "hand: an object is expected");
  auto seats = j.find("seats");
  if (seats == j.end() || !seats->is_array() || seats->empty() || seats->size() > 10)
    return bad("seats", "doit lister 1 à 10 sièges", "must list 1 to 10 seats");
  TableView t;
  for (const Json& s : *seats) {
    if (s.is_null()) {
      // An empty chair still takes a slot, so that chair numbers in the record stay valid as
      // indices.
      t.seats.emplace_back();
      continue;
    }
    if (!s.is_object()) return bad("seats", "chaque siège est un objet ou null", "each seat is an object or null");
    SeatView v;
    if (auto n = s.find("name"); n != s.end() && n->is_string()) v.name = n->get<std::string>();
    else v.name = "Seat " + std::to_string(t.seats.size() + 1);
    auto stack = amount(s, "stack", 0), bet = amount(s, "bet", 0);
    if (!stack) return stack.error();
    if (!bet) return bet.error();
    // The bet stands in for a missing total, so a seat given only a bet of 200 still adds 200 to
    // the pot. The bet must have passed its check before it is read here.
    auto total = amount(s, "total", *bet);
    if (!total) return total.error();
    v.stack = *stack;
    v.bet = *bet;
    v.total = *total;
    v.folded = flag(s, "folded");
    v.allIn = flag(s, "allIn");
    // Null and an empty array both mean that the cards are unknown, which is not an error.
    if (auto h = s.find("hole"); h != s.end() && !h->is_null() && !(h->is_array() && h->empty())) {
      auto c = hole(*h);
      if (!c) return c.error();
      v.hole = *c;
    }
    t.seats.push_back(std::move(v));
  }
  const int n = static_cast<int>(t.seats.size());
  auto button = chair(j, "button", 0), sb = chair(j, "sbSeat", -1), bbSeat = chair(j, "bbSeat", -1);
  if (!button) return button.error();
  if (!sb) return sb.error();
  if (!bbSeat) return bbSeat.error();
  // -1 passes because it is the mark for a blind that was not given; a button of -1 becomes chair
  // 0 below.
  for (int c : {*button, *sb, *bbSeat})
    if (c < -1 || c >= n) return bad("button", "siège hors de la table", "chair outside the table");
  t.button = std::max(0, *button);
  t.sbSeat = *sb;
  t.bbSeat = *bbSeat;
  // Must come before the blinds are placed: heads-up, placeBlinds takes the last seat of the walk
  // as the button, which holds only if that chair is occupied.
  if (!occupied(t, t.button)) return bad("button", "doit être un siège occupé", "must be an occupied chair");
  // One missing blind is enough to place both again, so a lone sbSeat or bbSeat in the record is
  // overwritten.
  if (t.sbSeat < 0 || t.bbSeat < 0) placeBlinds(t);
  // Also rejects a table with a single player, where placeBlinds changes nothing and a blind is
  // still -1.
  if (!occupied(t, t.sbSeat) || !occupied(t, t.bbSeat) || t.sbSeat == t.bbSeat)
    return bad("sbSeat", "les blindes doivent être deux sièges occupés", "the blinds must be two occupied chairs");
  auto bbAmount = amount(j, "bb", 1), antes = amount(j, "deadAntes", 0);
  if (!bbAmount) return bbAmount.error();
  if (!antes) return antes.error();
  if (!(*bbAmount > 0)) return bad("bb", "doit être positive", "must be positive");
  t.bb = *bbAmount;
  t.deadAntes = *antes;
  double highest = 0;
  for (const auto& s : t.seats)
    if (s) highest = std::max(highest, s->bet);
  // Without an explicit value the highest seat bet is used: bets of 50, 100 and 300 give 300.
  auto current = amount(j, "currentBet", highest);
  if (!current) return current.error();
  t.currentBet = *current;
  return t;
}

}  // namespace vaskel
