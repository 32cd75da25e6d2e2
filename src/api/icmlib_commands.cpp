// Adapters for the ICM solution library (src/strategy/icm/icm_library.h).
#include "api/args.h"
#include "api/list_args.h"
#include "strategy/icm/icm_library.h"

namespace vaskel::api {

namespace {

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// Gives a config the same shape in icm.configs, icm.solution and icm.closest, so a change here
// reaches all three replies. A negative profile seat means that no seat is singled out and goes
// out as null, not as a number. Seat names are sent as the one current() string, whereas text
// keeps both fr and en.
Json configJson(const IcmConfig& c) {
  Json prof{{"kind", icmProfileKindName(c.profile.kind)}};
  prof["seat"] = c.profile.seat >= 0 ? Json(c.profile.seat) : Json(nullptr);
  Json seats = Json::array();
  for (int s = 0; s < c.n; ++s) seats.push_back(icmSeatName(c.n, s).current());
  return Json{{"id", c.id},         {"n", c.n},         {"D", c.D},
              {"profile", prof},    {"stacks", c.stacks}, {"ante", c.ante},
              {"seats", seats},     {"text", textJson(icmConfigText(c))}};
}

// Fails in two ways, both passed on to the caller: the argument cannot be read as a string, or
// parseIcmMode rejects its value.
Result<IcmMode> argMode(const Json& args) {
  VASKEL_TRY(mode, argString(args, "mode"));
  return parseIcmMode(mode);
}

// A node by id or by key.
Result<const DecisionNode*> argNode(const Json& args, const IcmTree& tree) {
  // The returned pointer refers into tree.nodes, so the caller must keep the solution that owns
  // the tree alive while using it.
  VASKEL_TRY(field, argField(args, "node"));
  if (field->is_number_integer()) {
    const long id = field->get<long>();
    // The range check comes before the indexing. A negative or too large id, an unknown key and a
    // value of another JSON type such as 1.5 all end in the one error below.
    if (id >= 0 && id < static_cast<long>(tree.nodes.size())) return &tree.nodes[id];
  } else if (field->is_string()) {
    auto it = tree.byKey.find(field->get<std::string>());
    if (it != tree.byKey.end()) return &tree.nodes[it->second];
  }
  return argError("node", "nœud inconnu dans cet arbre", "no such node in this tree");
}

// Meant for nodes that have an entry in s.strat: gap and reach are read with at(), which throws if
// the id has no entry there.
Json nodeSummary(const IcmSolution& s, const DecisionNode& d) {
  Json actions = Json::array(), labels = Json::array();
  // Actions and labels are filled in step, so index a means the same action in both.
  for (size_t a = 0; a < d.actions.size(); ++a) {
    actions.push_back(actionName(d.actions[a]));
    labels.push_back(icmActionLabel(d, static_cast<int>(a)).current());
  }
  const IcmGap& gap = s.gap.at(d.id);
  return Json{{"id", d.id},
              {"key", d.key},
              {"p", d.p},
              {"seat", icmSeatName(s.tree.n, d.p).current()},
              {"label", describeIcmNode(s.tree, d).current()},
              {"actions", actions},
              {"sizes", d.sizes},
              {"labels", labels},
              {"reach", s.reach.at(d.id)},
              {"gap", Json{{"mean", gap.mean}, {"max", gap.max}}}};
}

// "ready" with the solution, "loading" while the page fetches it, "none".
struct Lookup {
  // Set only when status is "ready"; callers test this pointer and otherwise pass the status on.
  IcmSolutionPtr solution;
  const char* status;
};
Lookup lookup(const std::string& name, IcmMode mode) {
  IcmSolutionPtr s = icmSolutionNow(name, mode);
  if (s) return {s, "ready"};
  return {nullptr, icmSolutionLoading(name, mode) ? "loading" : "none"};
}

}  // namespace

// The handlers keep no state and ask the library again on each call, so after "loading" the same
// request can simply be repeated.
void registerIcmLibCommands(Registry& r) {
  r.add("icm.configs", [](const Json&) -> Result<Json> {
    Json list = Json::array();
    for (const IcmConfig& c : icmConfigs()) list.push_back(configJson(c));
    return Json{{"configs", list}, {"has", hasIcmSolutions()}};
  });

  // {name, mode "c"|"i", node?}: the header and every stored node; with a
  // node, its strategy and EVs (q x 169, action-major) and the seat's reach.
  r.add("icm.solution", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(name, argString(args, "name"));
    VASKEL_TRY(mode, argMode(args));
    // Parsed before the lookup so that an unknown name is an error, not a status of "none".
    VASKEL_TRY(cfg, parseIcmConfigName(name));
    const Lookup l = lookup(name, mode);
    Json out{{"status", l.status}, {"id", cfg.id}, {"mode", icmModeName(mode)}};
    // Without a solution the reply ends here with status, id and mode, and a node argument is not
    // even checked.
    if (!l.solution) return out;
    const IcmSolution& s = *l.solution;
    out["cfg"] = configJson(s.cfg);
    out["iters"] = s.iters;
    out["exploit"] = s.exploit;
    out["values"] = s.values;
    out["nodeCount"] = s.tree.nodes.size();
    Json nodes = Json::array();
    // The keys of strat are indices into tree.nodes. Only nodes with a strategy are listed, so
    // this list can be shorter than nodeCount.
    for (const auto& entry : s.strat) nodes.push_back(nodeSummary(s, s.tree.nodes[entry.first]));
    out["nodes"] = nodes;
    if (args.contains("node")) {
      VASKEL_TRY(node, argNode(args, s.tree));
      // Null for a node of the tree that has no strategy: the reply then says stored false and
      // leaves out strat, ev and range.
      const std::vector<float>* strat = s.strategyOf(node->id);
      Json detail{{"id", node->id}, {"key", node->key}, {"stored", strat != nullptr}};
      if (strat) {
        // Action a and class k sit at a * 169 + k; for example, action 1 and class 5 are at 174.
        detail["strat"] = *strat;
        detail["ev"] = s.ev.at(node->id);
        detail["range"] = icmReachRange(s, *node, node->p);
      }
      out["node"] = detail;
    }
    return out;
  });

  r.add("icm.closest", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stacks, argNumbers(args, "stacks", 1, kMaxSeats));
    auto c = closestIcmConfig(stacks);
    // Finding no config is a successful reply holding null, not an error.
    if (!c) return Json(nullptr);
    return Json{{"cfg", configJson(c->cfg)}, {"dist", c->dist},   {"scale", c->scale},
                {"note", c->note.current()}, {"exact", c->exact}};
  });

  // {name, node, cls}: the two solutions compared at one node for one class.
  r.add("icm.vsChip", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(name, argString(args, "name"));
    VASKEL_TRY(cls, argClass(args, "cls"));
    // Needed only for its failure, which turns an unknown name into an error.
    VASKEL_TRY(cfg, parseIcmConfigName(name));
    (void)cfg;
    const Lookup i = lookup(name, IcmMode::Icm), c = lookup(name, IcmMode::Chip);
    // The ICM side is reported first: ICM "loading" with chip "none" gives "loading", while ICM
    // "ready" with chip "loading" gives the chip status.
    if (!i.solution || !c.solution) return Json{{"status", !i.solution ? i.status : c.status}, {"result", nullptr}};
    // The node is resolved in the ICM tree, and that one id is used for the comparison of both
    // solutions.
    VASKEL_TRY(node, argNode(args, i.solution->tree));
    auto v = icmVsChip(*i.solution, *c.solution, node->id, cls);
    // Here both solutions are present but there is no comparison to give; the "ready" status tells
    // this from a missing solution.
    if (!v) return Json{{"status", "ready"}, {"result", nullptr}};
    return Json{{"status", "ready"},
                {"result", Json{{"icm", v->icm},
                                {"chip", v->chip},
                                {"icmEv", v->icmEv},
                                {"chipEv", v->chipEv},
                                {"bestIcm", v->bestIcm},
                                {"bestChip", v->bestChip},
                                {"shift", v->shift}}}};
  });
}

}  // namespace vaskel::api
