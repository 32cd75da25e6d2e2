// Adapters for the preflop trees, the CFR+ solver and the coach data.
#include <algorithm>
#include <cmath>

#include "api/args.h"
#include "strategy/preflop/coach_data.h"
#include "strategy/icm/icm_tree.h"
#include "strategy/preflop/preflop_solver.h"
#include "strategy/preflop/preflop_tree.h"
#include "strategy/preflop/solver_tree.h"

namespace vaskel::api {

namespace {

constexpr size_t kMaxListedNodes = 20000;       // a larger tree is given by counts and single nodes
// At the default 1000 iterations this admits a tree of up to 3000 actions.
constexpr double kMaxSolveWork = 3e6;           // actions x iterations of one solver.solve
// Iterations run between two looks at the target, so an early stop falls on a multiple of 100 or
// on the iteration limit.
constexpr int kSolveCheckEvery = 100;

// Nearest multiple of unit, halves away from zero: 0.12344 with unit 0.001 gives 123.44, then 123,
// then 0.123. The unit must not be zero.
double rounded(double x, double unit) { return std::round(x / unit) * unit; }

Json refJson(const NodeRef& r) { return Json{{"type", r.terminal ? "t" : "d"}, {"id", r.index}}; }

// Actions and sizes are parallel lists. Children are written as references rather than nested
// nodes, so the output stays flat however deep the tree is.
Json nodeJson(const DecisionNode& d) {
  Json actions = Json::array(), children = Json::array();
  for (Action a : d.actions) actions.push_back(actionName(a));
  for (const NodeRef& c : d.children) children.push_back(refJson(c));
  return Json{{"type", "d"},      {"id", d.id},         {"p", d.p},
              {"key", d.key},     {"level", d.level},   {"actions", actions},
              {"sizes", d.sizes}, {"children", children}, {"capped", d.capped}};
}

Json potsJson(const std::vector<SidePot>& pots) {
  Json out = Json::array();
  for (const SidePot& p : pots) out.push_back(Json{{"amount", p.amount}, {"players", p.players}});
  return out;
}

// One of three overloads; treeJson picks among them by the terminal type of the tree it is given,
// so a new kind of tree needs its own.
Json termJson(const TerminalNode& t) {
  return Json{{"type", "t"},       {"id", t.id},         {"kind", termKindName(t.kind)}, {"bet", t.bet},
              {"pot", t.pot},      {"winner", t.winner}, {"players", t.players},         {"ip", t.ip},
              {"spr", t.spr},      {"pots", potsJson(t.pots)}};
}

// The orders field is left out when empty, so a reader has to accept its absence.
Json termJson(const IcmTerminal& t) {
  Json j{{"type", "t"}, {"id", t.id},   {"kind", termKindName(t.kind)}, {"bet", t.bet}, {"pot", t.pot},
         {"players", t.players}, {"ip", t.ip}, {"spr", t.spr}, {"finals", t.finals}};
  if (!t.orders.empty()) j["orders"] = t.orders;
  return j;
}

Json termJson(const SolverTerminal& t) {
  return Json{{"type", "t"}, {"id", t.id}, {"kind", termKindName(t.kind)}, {"bet", t.bet}, {"pot", t.pot},
              {"winner", t.winner}, {"a", t.a}, {"b", t.b}, {"ip", t.ip}};
}

// Counts always; every node and terminal when the tree is small enough and
// asked for; one node when a key is given.
template <class Tree>
Result<Json> treeJson(const Tree& t, const Json& args) {
  // The flag adds 0 or 1 per node.
  int capped = 0;
  for (const DecisionNode& d : t.nodes) capped += d.capped;
  Json out{{"n", t.n}, {"root", refJson(t.root)}, {"nodeCount", t.nodes.size()}, {"termCount", t.terms.size()},
           {"cappedCount", capped}};
  if (args.contains("key")) {
    VASKEL_TRY(key, argString(args, "key"));
    // byKey gives a position in t.nodes, not the node itself.
    auto it = t.byKey.find(key);
    if (it == t.byKey.end()) return makeError("nœud inconnu : " + key, "unknown node: " + key);
    out["node"] = nodeJson(t.nodes[it->second]);
  }
  VASKEL_TRY(full, argBool(args, "full", true));
  if (!full) return out;
  // Checked before the lists are built, so an oversized tree costs no serialization. Exactly 20000
  // nodes still pass.
  if (t.nodes.size() > kMaxListedNodes)
    return makeError("arbre trop grand pour être listé (" + std::to_string(t.nodes.size()) +
                         " nœuds) : demander full false, ou un nœud par sa clé",
                     "tree too large to list (" + std::to_string(t.nodes.size()) +
                         " nodes): ask for full false, or one node by its key");
  Json nodes = Json::array(), terms = Json::array();
  for (const DecisionNode& d : t.nodes) nodes.push_back(nodeJson(d));
  for (const auto& term : t.terms) terms.push_back(termJson(term));
  out["nodes"] = std::move(nodes);
  out["terms"] = std::move(terms);
  return out;
}

// Keeps the order of the list, and one bad entry refuses it whole. An empty list passes here.
Result<std::vector<double>> argStacks(const Json& args, const char* field) {
  VASKEL_TRY(v, argField(args, field));
  if (!v->is_array()) return argError(field, "liste de tapis attendue", "expected a list of stacks");
  std::vector<double> stacks;
  for (const Json& x : *v) {
    // The finite test is needed because NaN compares false with both bounds and would slip through
    // them.
    if (!x.is_number() || !std::isfinite(x.get<double>()) || x.get<double>() <= 0 || x.get<double>() > 10000)
      return argError(field, "tapis entre 0 et 10000 BB attendus", "expected stacks between 0 and 10000 BB");
    stacks.push_back(x.get<double>());
  }
  return stacks;
}

// The lower bound is excluded and the upper one included: 1 is refused, 1.5 and 10000 pass.
Result<double> argDepth(const Json& args, const char* field) {
  VASKEL_TRY(S, argNumber(args, field));
  if (S <= 1 || S > 10000) return argError(field, "entre 1 et 10000 BB", "between 1 and 10000 BB");
  return S;
}

// A missing ante counts as 0, and both bounds are accepted.
Result<double> argAnte(const Json& args) {
  VASKEL_TRY(ante, argNumber(args, "ante", 0));
  if (ante < 0 || ante > 100) return argError("ante", "entre 0 et 100 BB", "between 0 and 100 BB");
  return ante;
}

// Cuts a flat array into one row per action. Values are stored action by action, so with 169
// classes action 2, class 5 sits at 2 * 169 + 5 = 343. The caller must supply q * kClassCount
// values.
Json rows(const double* v, int q, double unit) {
  Json out = Json::array();
  for (int a = 0; a < q; ++a) {
    Json row = Json::array();
    for (int c = 0; c < kClassCount; ++c) row.push_back(rounded(v[a * kClassCount + c], unit));
    out.push_back(std::move(row));
  }
  return out;
}

// Each value times scale, rounded to the unit.
Json perSeat(const std::vector<double>& v, double scale, double unit) {
  Json out = Json::array();
  for (double x : v) out.push_back(rounded(x * scale, unit));
  return out;
}

}  // namespace

// The tree and solver commands build their tree afresh on each call and keep nothing afterwards.
// Arguments are checked in the order they are read, so the first bad one decides the error
// returned.
void registerSolverCommands(Registry& r) {
  // {kind: "preflop" | "icm" | "solver", n, S, ante, multi, maxWay, stacks, full, key}
  r.add("tree.build", [](const Json& args) -> Result<Json> {
    std::string kind = "preflop";
    if (args.is_object() && args.contains("kind")) {
      VASKEL_TRY(k, argString(args, "kind"));
      kind = k;
    }
    VASKEL_TRY(ante, argAnte(args));
    // Handled before n and S are read, because here the seats come from the stacks list and
    // neither argument is needed.
    if (kind == "icm") {
      VASKEL_TRY(stacks, argStacks(args, "stacks"));
      VASKEL_TRY(tree, buildIcmTree(stacks, ante));
      VASKEL_TRY(out, treeJson(tree, args));
      out["stacks"] = tree.stacks;
      out["ante"] = tree.ante;
      return out;
    }
    VASKEL_TRY(n, argInt(args, "n", 2, kMaxSeats));
    VASKEL_TRY(S, argDepth(args, "S"));
    if (kind == "solver") {
      VASKEL_TRY(tree, buildSolverTree(n, S, ante));
      VASKEL_TRY(out, treeJson(tree, args));
      out["S"] = S;
      out["ante"] = ante;
      return out;
    }
    // Reached after n and S have been checked, so a request with an unknown kind and a bad n
    // reports n.
    if (kind != "preflop")
      return argError("kind", "« preflop », « icm » ou « solver » attendu", "expected \"preflop\", \"icm\" or \"solver\"");
    TreeOptions opts;
    VASKEL_TRY(multi, argBool(args, "multi", false));
    VASKEL_TRY(maxWay, argInt(args, "maxWay", 2, 4, 3));
    opts.multi = multi;
    opts.maxWay = maxWay;
    // An explicit null counts as no stacks and leaves the option at its default.
    if (args.contains("stacks") && !args["stacks"].is_null()) {
      VASKEL_TRY(stacks, argStacks(args, "stacks"));
      opts.stacks = stacks;
    }
    // Two sizes or four-way pots past six players give millions of nodes.
    if ((multi || maxWay > 3) && n > 6)
      return makeError("arbre trop grand : deux tailles et pots à quatre jusqu’à 6 joueurs",
                       "tree too large: two sizes and four-way pots go up to 6 players");
    VASKEL_TRY(tree, buildPreflopTree(n, S, ante, opts));
    VASKEL_TRY(out, treeJson(tree, args));
    // Depth, ante and stacks are echoed from the tree, so the reply shows what the builder settled
    // on rather than the raw arguments.
    out["S"] = tree.S;
    out["ante"] = tree.ante;
    out["stacks"] = tree.stacks;
    return out;
  });

  // {n, S, ante, iterations (default 1000), target (mbb per hand, optional)}
  r.add("solver.solve", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(n, argInt(args, "n", 2, kMaxSeats));
    VASKEL_TRY(S, argDepth(args, "S"));
    VASKEL_TRY(ante, argAnte(args));
    VASKEL_TRY(iterations, argInt(args, "iterations", 1, 100000, 1000));
    // Zero, the default, turns early stopping off and the full iteration count is run.
    VASKEL_TRY(target, argNumber(args, "target", 0));
    VASKEL_TRY(tree, buildSolverTree(n, S, ante));
    // The tree has to exist before its cost is known. The cast makes the product a double, so a
    // large tree times many iterations cannot overflow an integer.
    const double work = static_cast<double>(tree.actionCount()) * iterations;
    if (work > kMaxSolveWork)
      return makeError("configuration trop grande pour être résolue ici : moins d’itérations ou de joueurs",
                       "configuration too large to solve here: fewer iterations or players");
    // The tree is moved into the solver and must not be read after this; the nodes below come from
    // solver.nodes().
    PreflopSolver solver(std::move(tree));
    std::vector<double> ex;
    while (solver.iter() < iterations) {
      // The last batch is cut to what remains: 250 iterations run as 100, 100 and 50.
      solver.run(std::min(kSolveCheckEvery, iterations - solver.iter()));
      if (target > 0) {
        ex = solver.exploitability();
        // The worst seat decides, not the average. Exploitability times 1000 is in mbb, so a
        // target of 5 stops once the largest value is at most 0.005.
        if (*std::max_element(ex.begin(), ex.end()) * 1000 <= target) break;
      }
    }
    // Needed even after the loop, since without a target nothing has filled ex yet.
    ex = solver.exploitability();
    const std::vector<double> values = solver.evaluate();
    Json nodes = Json::array();
    std::vector<double> sigma;
    std::vector<double> evs;
    for (const DecisionNode& d : solver.nodes()) {
      const int q = static_cast<int>(d.actions.size());
      // Resized and zeroed for each node because the number of actions varies; avgStrategy then
      // writes into this buffer.
      sigma.assign(q * kClassCount, 0.0);
      solver.avgStrategy(d.id, sigma.data());
      // Copied into doubles because rows reads a flat double array.
      evs.assign(solver.evs(d.id).begin(), solver.evs(d.id).end());
      Json node = nodeJson(d);
      node["strategy"] = rows(sigma.data(), q, 1e-5);
      node["ev"] = rows(evs.data(), q, 1e-4);
      nodes.push_back(std::move(node));
    }
    // The iterations field gives those actually run, which is fewer than asked when the target was
    // met early. Exploit is scaled to mbb, while values keep the solver's own unit.
    return Json{{"n", n},
                {"S", S},
                {"ante", ante},
                {"iterations", solver.iter()},
                {"exploit", perSeat(ex, 1000, 1e-4)},
                {"values", perSeat(values, 1, 1e-6)},
                {"nodes", std::move(nodes)}};
  });

  // {players, depth, ante, key, class (optional), snap (false)}
  r.add("coach.figures", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(players, argInt(args, "players", 2, 9));
    VASKEL_TRY(depth, argNumber(args, "depth"));
    VASKEL_TRY(ante, argNumber(args, "ante", 0));
    VASKEL_TRY(snap, argBool(args, "snap", false));
    // Snapping overwrites both variables, so the lookup and the echoed depth and ante use the
    // snapped figures. Without it the given numbers go to the lookup unchanged.
    if (snap) {
      depth = nearestCoachDepth(depth);
      ante = nearestCoachAnte(ante);
    }
    VASKEL_TRY(sol, coachSolutionChecked(players, depth, ante));
    VASKEL_TRY(key, argString(args, "key"));
    const DecisionNode* node = sol->node(key);
    if (!node) return makeError("nœud inconnu : " + key, "unknown node: " + key);
    // Class 0 is passed on when none is asked for; the per-class figures are then left out of the
    // reply, so that choice never shows.
    int cls = 0;
    const bool one = args.contains("class") && !args["class"].is_null();
    if (one) {
      VASKEL_TRY(c, argClass(args, "class"));
      cls = c;
    }
    CoachFigures f = coachNodeFigures(*sol, *node, cls);
    Json out = nodeJson(*node);
    out["players"] = players;
    out["depth"] = depth;
    out["ante"] = ante;
    // Scale 1 here, whereas solver.solve multiplies its exploit figures by 1000.
    out["exploit"] = perSeat(std::vector<double>(sol->exploit.begin(), sol->exploit.end()), 1, 1e-4);
    // Takes nested vectors, one row each, where rows above expects a single flat array.
    auto table = [](const std::vector<std::vector<double>>& t, double unit) {
      Json out = Json::array();
      for (const auto& row : t) out.push_back(perSeat(row, 1, unit));
      return out;
    };
    out["range"] = table(f.range, 1e-6);
    out["evAll"] = table(f.evAll, 1e-4);
    // Frequencies and EVs of a single hand class are added when the caller named one; range and
    // evAll are given either way.
    if (one) {
      out["class"] = handClass(cls).name;
      out["freq"] = perSeat(f.freq, 1, 1e-6);
      out["ev"] = perSeat(f.ev, 1, 1e-4);
    }
    return out;
  });
}

}  // namespace vaskel::api
