// Adapters for the Ranges tab: the Why panel's equities and blockers, range
// figures and entry thresholds, the comparison of one spot between two
// configurations, the memory sheets and their score, and range text.
#include <cmath>

#include "api/args.h"
#include "core/equity.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_names.h"
#include "strategy/preflop/six_reading.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel::api {

namespace {

struct Spot {
  SolutionPtr sol;
  const DecisionNode* node = nullptr;
};

// The solution named in `field` and its node `key` (the root when absent);
// {pending: true} in `wait` while the file loads.
Result<Spot> spotOf(const Json& args, const char* field, Json* wait) {
  VASKEL_TRY(name, argString(args, field));
  if (!inIndex(name)) return argError(field, "absente de l’index : " + name, "not in the index: " + name);
  Spot s;
  s.sol = solutionNow(name);
  if (!s.sol) {
    if (solutionPending(name)) {
      *wait = Json{{"pending", true}};
      return s;
    }
    return makeError("solution indisponible : " + name, "solution unavailable: " + name);
  }
  std::string key = args.contains("key") ? args["key"].get<std::string>() : std::string();
  s.node = s.sol->tree.find(key);
  if (!s.node) return argError("key", "nœud inconnu : " + key, "unknown node: " + key);
  return s;
}

Json classList(const std::vector<int>& v) { return Json(v); }

// The range of the last raiser before the node: its reach along the path
// (its raise's frequency included); none when nobody raised.
std::optional<Range> raiserRange(const PreflopSolution& sol, const DecisionNode& d) {
  SpotDescription spot = describeNode(sol, d);
  if (spot.lastRaiser < 0 || spot.lastRaiser == d.p) return std::nullopt;
  return reachRange(sol, d, spot.lastRaiser);
}

// Each player behind who would re-raise the acting player's main raise: the
// path follows that raise, then the folds of the later players while their
// nodes are stored. Per player its re-raise range (raise and shove).
Json reraisersBehind(const PreflopSolution& sol, const DecisionNode& d, int cls) {
  Json out = Json::array();
  int raise = mainRaise(sol, d);
  if (raise < 0) return out;
  const NodeRef* ref = &d.children[raise];
  while (!ref->terminal && ref->index >= 0) {
    const DecisionNode& q = sol.tree.nodes[ref->index];
    const float* st = sol.strategy(q.id);
    if (!st) break;
    Range r = reachRange(sol, q, q.p);
    int fold = -1;
    Range re = emptyRange();
    for (size_t a = 0; a < q.actions.size(); ++a) {
      if (q.actions[a] == Action::Fold) fold = static_cast<int>(a);
      if (q.actions[a] == Action::Raise || q.actions[a] == Action::Allin)
        for (int c = 0; c < kClassCount; ++c) re[c] += st[a * kClassCount + c];
    }
    for (int c = 0; c < kClassCount; ++c) re[c] *= r[c];
    if (rangeWidth(re) > 0)
      out.push_back(Json{{"seat", q.p}, {"blocked", blockedShare(cls, re)}, {"average", averageBlockedShare(re)}});
    if (fold < 0) break;
    ref = &q.children[fold];
  }
  return out;
}

Json rangeTextError(const std::string& text) {
  // Items are independent: the first one that does not parse on its own is
  // the one the whole text fails on.
  size_t i = 0;
  while (i <= text.size()) {
    size_t end = text.find(',', i);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(i, end - i);
    auto r = parseRange(item);
    if (!r) {
      size_t lead = item.find_first_not_of(" \t\r\n");
      size_t tail = item.find_last_not_of(" \t\r\n");
      std::string token = lead == std::string::npos ? item : item.substr(lead, tail - lead + 1);
      return Json{{"at", i + (lead == std::string::npos ? 0 : lead)}, {"token", token},
                  {"fr", r.error().text.fr}, {"en", r.error().text.en}};
    }
    i = end + 1;
  }
  return nullptr;
}

}  // namespace

void registerRangesCommands(Registry& r) {
  // {name, key, cls} → for the class then its neighbours: equity against a
  // random hand and against the last raiser's range, the share of that range
  // they block; the average blocked share; the re-raisers behind.
  r.add("ranges.why", [](const Json& args) -> Result<Json> {
    Json wait;
    VASKEL_TRY(spot, spotOf(args, "name", &wait));
    if (!spot.sol) return wait;
    VASKEL_TRY(cls, argClass(args, "cls"));
    const PreflopSolution& sol = *spot.sol;
    std::optional<Range> raiser = raiserRange(sol, *spot.node);
    std::vector<int> classes{cls};
    for (int c : neighbourClasses(cls)) classes.push_back(c);
    Json rows = Json::array();
    for (int c : classes) {
      Json row{{"cls", c}, {"name", handClass(c).name}, {"eqRandom", equityVsRandom()[c]}};
      if (raiser) {
        row["eqRaiser"] = equityVsRange(c, *raiser);
        row["blocked"] = blockedShare(c, *raiser);
      }
      rows.push_back(std::move(row));
    }
    Json out{{"rows", rows}, {"neighbours", classList(neighbourClasses(cls))}};
    if (raiser) {
      out["raiser"] = describeNode(sol, *spot.node).lastRaiser;
      out["raiserWidth"] = rangeWidth(*raiser);
      out["average"] = averageBlockedShare(*raiser);
    } else {
      out["behind"] = reraisersBehind(sol, *spot.node, cls);
    }
    return out;
  });

  // {name, key, range: "played" | "reach" | action index, ref: "raiser" |
  // "random" | "top5".."top50"} → the figures and the entry thresholds.
  r.add("ranges.stats", [](const Json& args) -> Result<Json> {
    Json wait;
    VASKEL_TRY(spot, spotOf(args, "name", &wait));
    if (!spot.sol) return wait;
    const PreflopSolution& sol = *spot.sol;
    const DecisionNode& d = *spot.node;
    if (!sol.stored(d.id)) return makeError("nœud non stocké", "node not stored");
    const float* st = sol.strategy(d.id);
    Range reach = reachRange(sol, d, d.p);
    Range played = playedShare(sol, d);
    Range chosen = emptyRange();
    std::string which = args.contains("range") && args["range"].is_string() ? args["range"].get<std::string>() : "played";
    if (args.contains("range") && args["range"].is_number_integer()) {
      VASKEL_TRY(a, argInt(args, "range", 0, static_cast<int>(d.actions.size()) - 1));
      for (int c = 0; c < kClassCount; ++c) chosen[c] = reach[c] * st[a * kClassCount + c];
    } else if (which == "reach") {
      chosen = reach;
    } else if (which == "played") {
      for (int c = 0; c < kClassCount; ++c) chosen[c] = reach[c] * played[c];
    } else {
      return argError("range", "choix de range inconnu : " + which, "unknown range choice: " + which);
    }
    std::string ref = args.contains("ref") ? args["ref"].get<std::string>() : "random";
    Range reference = fullRange();
    if (ref == "raiser") {
      std::optional<Range> rr = raiserRange(sol, d);
      if (!rr) return argError("ref", "personne n’a relancé", "nobody raised");
      reference = *rr;
    } else if (ref.rfind("top", 0) == 0) {
      int pctTop = std::atoi(ref.c_str() + 3);
      if (pctTop != 5 && pctTop != 10 && pctTop != 20 && pctTop != 35 && pctTop != 50)
        return argError("ref", "référence inconnue : " + ref, "unknown reference: " + ref);
      reference = topEquityRange(pctTop / 100.0);
    } else if (ref != "random") {
      return argError("ref", "référence inconnue : " + ref, "unknown reference: " + ref);
    }
    RangeStats s = rangeStats(chosen, reference);
    Range relative = emptyRange();
    for (int c = 0; c < kClassCount; ++c) relative[c] = reach[c] > 0.01f ? chosen[c] / reach[c] : 0.0f;
    if (which == "reach" && !args["range"].is_number_integer()) relative = played;
    Json thresholds = Json::array();
    for (const EntryThreshold& e : entryThresholds(which == "reach" ? played : relative, reach))
      thresholds.push_back(Json{{"family", e.family}, {"all", e.all}, {"weakest", e.weakest}, {"gaps", e.gaps}});
    return Json{{"width", s.width},         {"combos", s.combos},   {"pairs", s.pairs},
                {"suited", s.suited},       {"offsuit", s.offsuit}, {"eqRandom", s.equityVsRandom},
                {"eqRef", s.equityVsRef},   {"refWidth", rangeWidth(reference)}, {"thresholds", thresholds}};
  });

  // {n, to, key} → the key at a table of `to` players, or null.
  r.add("ranges.translate", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(n, argInt(args, "n", 2, kMaxSeats));
    VASKEL_TRY(to, argInt(args, "to", 2, kMaxSeats));
    VASKEL_TRY(key, argString(args, "key"));
    std::optional<std::string> k = translateNodeKey(key, n, to);
    return Json{{"key", k ? Json(*k) : Json(nullptr)}};
  });

  // {name, key, other | exploit (an entry id of the same configuration)} → {status: "pending" | "absent" (with reason
  // "seat" or "path") | "ok", key, the lists, the per-class rows}.
  r.add("ranges.compare", [](const Json& args) -> Result<Json> {
    Json wait;
    VASKEL_TRY(here, spotOf(args, "name", &wait));
    if (!here.sol) return Json{{"status", "pending"}};
    SolutionPtr other;
    std::string otherName;
    if (args.contains("exploit")) {
      // The same configuration with one opponent locked to a profile.
      VASKEL_TRY(id, argString(args, "exploit"));
      const PreflopSolution& h = *here.sol;
      for (const ExploitEntry& e : exploitEntries(h.n, h.S, h.A))
        if (e.id == id) {
          other = exploitSolutionNow(e);
          otherName = e.id;
        }
      if (otherName.empty()) return argError("exploit", "entrée inconnue : " + id, "unknown entry: " + id);
    } else {
      VASKEL_TRY(name, argString(args, "other"));
      otherName = name;
      if (!inIndex(otherName))
        return argError("other", "absente de l’index : " + otherName, "not in the index: " + otherName);
      other = solutionNow(otherName);
    }
    if (!other) {
      if (solutionPending(otherName)) return Json{{"status", "pending"}};
      return makeError("solution indisponible : " + otherName, "solution unavailable: " + otherName);
    }
    std::optional<std::string> key = translateNodeKey(here.node->key, here.sol->n, other->n);
    bool seatThere = false;
    for (int s = 0; s < other->n; ++s) seatThere |= sixPositionName(other->n, s) == sixPositionName(here.sol->n, here.node->p);
    if (!key || !seatThere) return Json{{"status", "absent"}, {"reason", "seat"}};
    const DecisionNode* there = other->tree.find(*key);
    bool samePos = there && sixPositionName(here.sol->n, here.node->p) == sixPositionName(other->n, there->p);
    if (!there || !samePos || !other->stored(there->id) || !here.sol->stored(here.node->id))
      return Json{{"status", "absent"}, {"reason", "path"}, {"key", *key}};
    SpotComparison cmp = compareSpots(*here.sol, *here.node, *other, *there);
    auto rows = [](const std::vector<SpotComparison::Row>& v) {
      Json out = Json::array();
      for (const auto& r : v) out.push_back(Json{{"cls", r.cls}, {"a", r.a}, {"b", r.b}, {"actionA", r.actionA}, {"actionB", r.actionB}});
      return out;
    };
    return Json{{"status", "ok"},
                {"key", *key},
                {"comingIn", rows(cmp.comingIn)},
                {"droppingOut", rows(cmp.droppingOut)},
                {"changing", rows(cmp.changing)},
                {"delta", cmp.delta},
                {"playedA", cmp.playedA},
                {"playedB", cmp.playedB},
                {"mainA", cmp.mainA},
                {"mainB", cmp.mainB},
                {"widthA", cmp.widthA},
                {"widthB", cmp.widthB}};
  });

  // {name} → the memory sheets: [{key, label, p, pos}] in their order.
  r.add("ranges.sheets", [](const Json& args) -> Result<Json> {
    Json wait;
    VASKEL_TRY(spot, spotOf(args, "name", &wait));
    if (!spot.sol) return wait;
    Json list = Json::array();
    for (int id : sheetSpots(*spot.sol)) {
      const DecisionNode& d = spot.sol->tree.nodes[id];
      SpotDescription s = describeNode(*spot.sol, d);
      list.push_back(Json{{"key", d.key}, {"label", s.label}, {"p", d.p}, {"pos", s.heroPos}});
    }
    return Json{{"sheets", list}};
  });

  // {name, key, painted: 169 action indices} → {score, f, weight}.
  r.add("ranges.score", [](const Json& args) -> Result<Json> {
    Json wait;
    VASKEL_TRY(spot, spotOf(args, "name", &wait));
    if (!spot.sol) return wait;
    VASKEL_TRY(v, argField(args, "painted"));
    if (!v->is_array() || v->size() != kClassCount)
      return argError("painted", "169 actions attendues", "expected 169 actions");
    std::array<int, kClassCount> painted{};
    for (int c = 0; c < kClassCount; ++c) {
      if (!(*v)[c].is_number_integer()) return argError("painted", "indice d’action attendu", "expected an action index");
      painted[c] = (*v)[c].get<int>();
    }
    VASKEL_TRY(s, sheetScore(*spot.sol, *spot.node, painted));
    return Json{{"score", s.score}, {"f", s.f}, {"weight", s.weight}};
  });

  // {weights: 169} → {text}; {text} → {weights} or {error: {at, token, fr, en}}
  // where `at` is the offset of the first item that does not parse.
  r.add("ranges.text", [](const Json& args) -> Result<Json> {
    if (args.contains("weights")) {
      VASKEL_TRY(range, argRange(args, "weights"));
      return Json{{"text", rangeText(range)}};
    }
    VASKEL_TRY(text, argString(args, "text"));
    auto range = parseRange(text);
    if (!range) return Json{{"error", rangeTextError(text)}};
    return Json{{"weights", rangeJson(*range)}};
  });
}

}  // namespace vaskel::api
