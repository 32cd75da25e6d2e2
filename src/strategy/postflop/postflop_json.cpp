/*
 * Converts the postflop index and flop ranges between JSON and their structs. Reading is strict:
 * postflopIndexFromJson checks the types, names, cards and list sizes it relies on, and the first
 * bad entry refuses the whole index. Ranges go through flopRangesFromJson, for a spot entry as for
 * a standalone text, and weightsFromJson brings the accepted forms down to weights by combo.
 * Writing goes the other way through the entry functions and rounds weights and some values to
 * 1e-4.
 */
#include "strategy/postflop/postflop_json.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <set>

#include "core/json_text.h"

namespace vaskel {

using nlohmann::json;

namespace {

Error unreadable(const std::string& what) {
  return makeError("index postflop illisible : " + what, "unreadable postflop index: " + what);
}

// Nearest multiple of unit: 0.123456 with unit 1e-4 gives 0.1235.
double rounded(double x, double unit) { return std::round(x / unit) * unit; }

// Index lists are a few dozen entries; a longer one is a damaged file, and
// reading it whole would cost seconds and memory for nothing.
constexpr size_t kMaxSpots = 256;
constexpr size_t kMaxFlops = 20000;

// Spot ids and flop names become parts of file paths: letters, digits and
// "_" only, so that no entry can name a file outside the library.
bool pathPiece(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  // isalnum is undefined for negative values, hence the cast. Dots and slashes are refused, so
  // "../x" does not pass.
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// A flop name is three different cards written together ("As5h4d").
std::optional<CardMask> flopCards(const std::string& name) {
  if (name.size() != 6) return std::nullopt;
  CardMask m = 0;
  for (int i = 0; i < 3; ++i) {
    auto c = parseCard(name.substr(2 * i, 2));
    // A repeated card is found by its bit already being in the mask: "AsAs4d" stops at the second
    // As.
    if (!c || (m & cardBit(*c))) return std::nullopt;
    m |= cardBit(*c);
  }
  return m;
}

// The integer test comes first, so a string or 3.5 is refused before conversion. The range is
// checked on 64 bits, so a huge number cannot be narrowed to int and land inside the deck.
bool isCard(const json& v) { return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < kDeckSize; }

// A range text and 169 class weights are both expanded by comboWeightsOf, while 1326 weights are
// taken as they stand, so callers can index the result by combo in every case. `field` only names
// the culprit in messages; an error from the range text is passed on unchanged.
Result<std::vector<float>> weightsFromJson(const json& r, const std::string& field) {
  std::vector<float> out;
  if (r.is_string()) {
    auto range = parseRange(r.get<std::string>());
    if (!range) return range.error();
    return comboWeightsOf(*range);
  }
  if (!r.is_array() || (r.size() != kComboCount && r.size() != kClassCount))
    return makeError(field + " : 1326 ou 169 poids, ou un texte de range",
                     field + ": 1326 or 169 weights, or a range text");
  for (const json& v : r) {
    if (!v.is_number()) return makeError(field + " : poids non numérique", field + ": weight is not a number");
    double w = v.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(w >= 0 && w <= 1)) return makeError(field + " : poids hors de [0, 1]", field + ": weight outside [0, 1]");
    out.push_back(static_cast<float>(w));
  }
  if (out.size() == kClassCount) {
    Range range;
    for (int i = 0; i < kClassCount; ++i) range[i] = out[i];
    return comboWeightsOf(range);
  }
  return out;
}

// A missing or null key leaves `out` at its default and still succeeds; false means the value has
// the wrong type. Callers that require a key must test for its presence themselves.
template <class T>
bool read(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else {
    if (!it->is_number()) return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

// The "w" form wins when an object holds both forms. Its order is [OOP, IP], so index 0 of the
// result is OOP either way.
Result<std::array<std::vector<float>, 2>> flopRangesFromJson(const json& j) {
  std::array<std::vector<float>, 2> out;
  if (j.is_object() && j.contains("w")) {
    const json& w = j["w"];
    if (!w.is_array() || w.size() != 2) return makeError("w : deux ranges", "w: two ranges");
    for (int p = 0; p < 2; ++p) {
      auto r = weightsFromJson(w[p], p == 0 ? "w[0]" : "w[1]");
      if (!r) return r.error();
      out[p] = std::move(*r);
    }
    return out;
  }
  if (!j.is_object() || !j.contains("oop") || !j.contains("ip"))
    return makeError("ranges attendues : {\"oop\": …, \"ip\": …}", "ranges expected: {\"oop\": ..., \"ip\": ...}");
  const char* keys[2] = {"oop", "ip"};
  for (int p = 0; p < 2; ++p) {
    auto r = weightsFromJson(j[keys[p]], keys[p]);
    if (!r) return r.error();
    out[p] = std::move(*r);
  }
  return out;
}

Result<std::array<std::vector<float>, 2>> flopRangesFromText(std::string_view text) {
  auto j = parseJson(text);
  if (!j) return makeError("ranges : " + j.error().text.fr, "ranges: " + j.error().text.en);
  return flopRangesFromJson(*j);
}

// Without ranges the entry stays small, as the two weight lists hold up to 1326 numbers each.
json spotEntryToJson(const PostflopSpotEntry& e, bool withRanges) {
  json j{{"id", e.id}, {"pot", e.pot}, {"stack", e.stack}};
  if (withRanges) {
    json w = json::array();
    for (int p = 0; p < 2; ++p) {
      json list = json::array();
      // A weight read back can differ from the one in memory by up to 0.00005.
      for (float x : e.w[p]) list.push_back(rounded(x, 1e-4));
      w.push_back(std::move(list));
    }
    j["w"] = std::move(w);
  }
  j["preflopExploit"] = {e.preflopExploit[0], e.preflopExploit[1]};
  j["preflopIters"] = e.preflopIters;
  return j;
}

json flopEntryToJson(const PostflopFlopEntry& e) {
  json rivers = json::array();
  // Each river is written as a two-element array [turn, river], the shape postflopIndexFromJson
  // expects.
  for (const auto& [t, r] : e.rivers) rivers.push_back({t, r});
  return json{{"spot", e.spot},
              {"flop", e.flop},
              {"cls", e.cls},
              {"iters", e.iters},
              {"exploit", rounded(e.exploit, 1e-4)},
              {"pot", e.pot},
              {"stack", e.stack},
              {"valueOOP", rounded(e.valueOOP, 1e-4)},
              {"nodes", e.nodes},
              {"turns", e.turns},
              {"rivers", rivers}};
}

json postflopIndexToJson(const PostflopIndex& index) {
  json spots = json::array(), flops = json::array();
  for (const PostflopSpotEntry& s : index.spots) spots.push_back(spotEntryToJson(s, true));
  for (const PostflopFlopEntry& f : index.flops) flops.push_back(flopEntryToJson(f));
  return json{{"spots", spots}, {"flops", flops}};
}

Result<PostflopIndex> postflopIndexFromJson(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return unreadable("JSON");
  const json& j = *parsed;
  PostflopIndex index;
  // Static, so that the references below can bind to it without a copy. A missing list counts as
  // empty, not as an error.
  static const json kNone = json::array();
  const json& spots = j.contains("spots") ? j["spots"] : kNone;
  const json& flops = j.contains("flops") ? j["flops"] : kNone;
  if (!spots.is_array() || !flops.is_array()) return unreadable("spots/flops");
  if (spots.size() > kMaxSpots || flops.size() > kMaxFlops) return unreadable("trop d’entrées / too many entries");
  for (const json& s : spots) {
    PostflopSpotEntry e;
    // read() accepts a missing key, hence the separate test for "id". A null id gets through
    // read() but leaves e.id empty, which pathPiece refuses.
    if (!s.is_object() || !s.contains("id") || !read(s, "id", e.id) || !read(s, "pot", e.pot) ||
        !read(s, "stack", e.stack) || !read(s, "preflopIters", e.preflopIters) || !pathPiece(e.id))
      return unreadable("spot");
    if (s.contains("w")) {
      // The whole spot is passed because its own "w" key selects the first form. A spot without
      // "w" is valid and keeps its weights empty.
      auto w = flopRangesFromJson(s);
      if (!w) return unreadable("w");
      e.w = std::move(*w);
    }
    if (s.contains("preflopExploit")) {
      const json& x = s["preflopExploit"];
      if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number()) return unreadable("preflopExploit");
      e.preflopExploit = {x[0].get<double>(), x[1].get<double>()};
    }
    index.spots.push_back(std::move(e));
  }
  for (const json& f : flops) {
    PostflopFlopEntry e;
    if (!f.is_object() || !f.contains("spot") || !f.contains("flop") || !read(f, "spot", e.spot) ||
        !read(f, "flop", e.flop) || !read(f, "cls", e.cls) || !read(f, "iters", e.iters) ||
        !read(f, "exploit", e.exploit) || !read(f, "pot", e.pot) || !read(f, "stack", e.stack) ||
        !read(f, "valueOOP", e.valueOOP) || !read(f, "nodes", e.nodes) || !pathPiece(e.spot))
      return unreadable("flop");
    // The flop name also ends up in a file path; parsing it as three distinct cards is stricter
    // than pathPiece, so it needs no second check.
    const auto board = flopCards(e.flop);
    // The name's length is unchecked at this point, so the message quotes at most 12 characters.
    if (!board) return unreadable("flop " + e.flop.substr(0, 12));
    // Turns: cards off the flop, each once; rivers: a listed turn, then a
    // card off the flop and that turn, each pair once.
    CardMask turnsSeen = 0;
    if (f.contains("turns")) {
      if (!f["turns"].is_array() || f["turns"].size() > kDeckSize) return unreadable("turns");
      for (const json& t : f["turns"]) {
        // isCard must come first: it guarantees that cardBit gets an index inside the deck. The
        // mask joins the flop and the turns read so far, so one test catches a flop card and a
        // repeated turn.
        if (!isCard(t) || ((*board | turnsSeen) & cardBit(t.get<int>()))) return unreadable("turns");
        turnsSeen |= cardBit(t.get<int>());
        e.turns.push_back(t.get<int>());
      }
    }
    if (f.contains("rivers")) {
      if (!f["rivers"].is_array() || f["rivers"].size() > kDeckSize * kDeckSize) return unreadable("rivers");
      std::set<std::pair<int, int>> seen;
      for (const json& r : f["rivers"]) {
        if (!r.is_array() || r.size() != 2 || !isCard(r[0]) || !isCard(r[1])) return unreadable("rivers");
        const int turn = r[0].get<int>(), river = r[1].get<int>();
        // Turns must have been read before this: without a "turns" list the mask is 0 and any
        // river is refused. The same river may follow two different turns, but emplace reports a
        // repeated (turn, river) pair.
        if (!(turnsSeen & cardBit(turn)) || turn == river || (*board & cardBit(river)) ||
            !seen.emplace(turn, river).second)
          return unreadable("rivers");
        e.rivers.emplace_back(turn, river);
      }
    }
    index.flops.push_back(std::move(e));
  }
  return index;
}

}  // namespace vaskel
