// Adapters for the six library and the exploit library.
#include <cmath>

#include "api/args.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel::api {

namespace {

Json configJson(const SolutionConfig& c) {
  Json j{{"n", c.n}, {"S", c.S}, {"A", c.A}, {"multi", c.multi}, {"maxWay", c.maxWay}};
  if (!c.stacks.empty()) j["stacks"] = c.stacks;
  return j;
}

Json describeJson(const SpotDescription& d) {
  return Json{{"node", d.node},       {"key", d.key},           {"hero", d.hero},
              {"heroPos", d.heroPos}, {"heroActed", d.heroActed}, {"limper", d.limper},
              {"raises", d.raises},   {"lastRaiser", d.lastRaiser}, {"callers", d.callers},
              {"facingJam", d.facingJam}, {"opener", d.opener},   {"openSize", d.openSize},
              {"openJam", d.openJam}, {"label", d.label},       {"reach", d.reach},
              {"kind", spotKind(d)}};
}

Json floats(const float* p, size_t n) { return Json(std::vector<float>(p, p + n)); }

Json summaryJson(const PreflopSolution& s) {
  return Json{{"id", s.id},
              {"cfg", configJson(s.cfg)},
              {"iters", s.iters},
              {"exploit", s.exploit},
              {"values", s.values},
              {"nodes", s.tree.nodes.size()},
              {"stored", s.storedCount()},
              {"cappedReach", cappedReach(s)}};
}

// One node's figures: per action its name, size, 169 frequencies and EVs;
// the spot; each seat's range on the way here; the main raise and child keys.
Json nodeFigures(const PreflopSolution& s, const DecisionNode& d) {
  Json out = summaryJson(s);
  out["spot"] = describeJson(describeNode(s, d));
  out["p"] = d.p;
  out["capped"] = d.capped;
  out["stored"] = s.stored(d.id);
  Json actions = Json::array();
  for (size_t a = 0; a < d.actions.size(); ++a) {
    Json j{{"action", actionName(d.actions[a])},
           {"size", d.sizes[a]},
           {"childKey", childKey(s, d, static_cast<int>(a))}};
    if (s.stored(d.id)) {
      j["freq"] = floats(s.strategy(d.id) + a * kClassCount, kClassCount);
      j["ev"] = floats(s.evs(d.id) + a * kClassCount, kClassCount);
    }
    actions.push_back(std::move(j));
  }
  out["actions"] = std::move(actions);
  if (s.stored(d.id)) {
    out["gap"] = Json{{"mean", s.gap[d.id].mean}, {"max", s.gap[d.id].max}};
    out["mainRaise"] = mainRaise(s, d);
  }
  Json ranges = Json::array();
  for (int seat = 0; seat < s.n; ++seat) ranges.push_back(rangeJson(reachRange(s, d, seat)));
  out["ranges"] = std::move(ranges);
  return out;
}

// While the file loads: {pending: true}; a file that failed is absent.
Result<Json> solutionResult(const SolutionPtr& sol, const std::string& name, const Json& args) {
  if (!sol) {
    if (solutionPending(name)) return Json{{"pending", true}};
    return makeError("solution indisponible : " + name, "solution unavailable: " + name);
  }
  if (args.contains("key")) {
    VASKEL_TRY(key, argString(args, "key"));
    const DecisionNode* d = sol->tree.find(key);
    if (!d) return argError("key", "nœud inconnu : " + key, "unknown node: " + key);
    return nodeFigures(*sol, *d);
  }
  Json out = summaryJson(*sol);
  Json spots = Json::array();
  for (const SpotDescription& d : listSpotDescriptions(*sol)) spots.push_back(describeJson(d));
  out["spots"] = std::move(spots);
  return out;
}

Json entryJson(const ExploitEntry& e) {
  return Json{{"id", e.id},     {"n", e.n},           {"S", e.S},       {"A", e.A},
              {"V", e.V},       {"prof", lockProfileId(e.prof)},       {"label", lockProfileLabel(e.prof).current()},
              {"gto", e.gto},   {"x", e.x},           {"risk", e.risk}, {"exploit", e.exploit}};
}

}  // namespace

void registerSixCommands(Registry& r) {
  // {} → the installed names, each parsed, and the plain configurations.
  r.add("six.index", [](const Json&) -> Result<Json> {
    Json configs = Json::array();
    for (const IndexedConfig& c : configsFor()) configs.push_back(Json{{"id", c.id}, {"cfg", configJson(c.cfg)}});
    Json plain = Json::array();
    for (const PlainConfig& c : plainConfigs()) plain.push_back(Json{{"n", c.n}, {"S", c.S}, {"A", c.A}});
    return Json{{"names", solutionIndex()}, {"configs", configs}, {"plain", plain}};
  });
  // {name, key?} → a summary with every stored spot, or one node's figures;
  // {pending: true} while the file loads.
  r.add("six.solution", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(name, argString(args, "name"));
    if (!inIndex(name)) return argError("name", "absente de l’index : " + name, "not in the index: " + name);
    return solutionResult(solutionNow(name), name, args);
  });
  // {path, status}: the page could not fetch a file of either library; the
  // load waiting for it completes as failed.
  r.add("six.assetFailed", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(path, argString(args, "path"));
    std::string status = args.contains("status") ? args["status"].dump() : "?";
    solutionAssetFailed(path, status);
    return Json(nullptr);
  });
  // {n, S, A} → the entries of that configuration; with {id} also the
  // solution (as six.solution, with key).
  r.add("six.exploit", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(n, argInt(args, "n", 2, kMaxSeats));
    VASKEL_TRY(S, argNumber(args, "S"));
    VASKEL_TRY(A, argInt(args, "A", 0, 1, 1));
    std::vector<ExploitEntry> entries = exploitEntries(n, S, A);
    Json list = Json::array();
    for (const ExploitEntry& e : entries) list.push_back(entryJson(e));
    Json out{{"entries", list}};
    if (args.contains("id")) {
      VASKEL_TRY(id, argString(args, "id"));
      const ExploitEntry* hit = nullptr;
      for (const ExploitEntry& e : entries)
        if (e.id == id) hit = &e;
      if (!hit) return argError("id", "entrée inconnue : " + id, "unknown entry: " + id);
      VASKEL_TRY(sol, solutionResult(exploitSolutionNow(*hit), hit->id, args));
      out["solution"] = sol;
    }
    return out;
  });
}

}  // namespace vaskel::api
