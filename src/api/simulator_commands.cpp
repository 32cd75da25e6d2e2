// Adapters for the six-max simulator: the solutions of a set of criteria, a
// targeted or live question, grading, the review schedule, the run and the report.
#include <algorithm>
#include <cmath>
#include <map>

#include "api/args.h"
#include "api/registry.h"
#include "core/format.h"
#include "core/text.h"
#include "training/simulator.h"

namespace vaskel::api {

namespace {

// An absent field gives an empty list, which has() reads as no restriction. A field that is
// present but not an array, null included, is an error, and one wrong element refuses the whole
// list.
Result<std::vector<double>> numberList(const Json& args, const char* field) {
  std::vector<double> out;
  if (!args.contains(field)) return out;
  const Json& v = args[field];
  if (!v.is_array()) return argError(field, "liste attendue", "a list is expected");
  for (const Json& x : v) {
    if (!x.is_number()) return argError(field, "nombres attendus", "numbers are expected");
    out.push_back(x.get<double>());
  }
  return out;
}

// Same rules as numberList, for texts.
Result<std::vector<std::string>> stringList(const Json& args, const char* field) {
  std::vector<std::string> out;
  if (!args.contains(field)) return out;
  const Json& v = args[field];
  if (!v.is_array()) return argError(field, "liste attendue", "a list is expected");
  for (const Json& x : v) {
    if (!x.is_string()) return argError(field, "textes attendus", "texts are expected");
    out.push_back(x.get<std::string>());
  }
  return out;
}

bool has(const std::vector<double>& list, double x) {
  return list.empty() || std::any_of(list.begin(), list.end(), [x](double y) { return std::abs(x - y) < 1e-9; });
}

// The index names of the criteria: with cfgId that one alone; otherwise
// each equal-stacks configuration, its two-sizes solution when wanted and present.
Result<std::vector<std::string>> criteriaNames(const Json& args) {
  // A text cfgId takes priority, and the other criteria are then not read at all. An id that is
  // not in the index gives an empty list, not an error.
  if (args.contains("cfgId") && args["cfgId"].is_string()) {
    std::string id = args["cfgId"].get<std::string>();
    if (inIndex(id)) return std::vector<std::string>{id};
    return std::vector<std::string>{};
  }
  VASKEL_TRY(formats, numberList(args, "formats"));
  VASKEL_TRY(stacks, numberList(args, "stacks"));
  VASKEL_TRY(antes, numberList(args, "antes"));
  VASKEL_TRY(multi, argBool(args, "multi", false));
  std::vector<std::string> out;
  for (const IndexedConfig& c : configsFor()) {
    const SolutionConfig& cfg = c.cfg;
    // Two-sizes and uneven-stacks entries are skipped, as are those whose maxWay is not 3. A
    // two-sizes solution gets in only through its plain counterpart, below.
    if (cfg.multi || !cfg.stacks.empty() || cfg.maxWay != 3) continue;
    if (!has(formats, cfg.n) || !has(stacks, cfg.S) || !has(antes, cfg.A)) continue;
    // Only the flag differs, so configName gives the name of the two-sizes twin. If it is not in
    // the index, or not wanted, the plain id is used: a configuration yields one name, never both.
    SolutionConfig two = cfg;
    two.multi = true;
    std::string twoName = configName(two);
    out.push_back(multi && inIndex(twoName) ? twoName : c.id);
  }
  return out;
}

// Keeps, in order, the names that are in the index and whose solution is available now. The others
// are left out without an error, so the result can be shorter than "names", or empty.
Result<std::vector<SolutionPtr>> loadedSolutions(const Json& args) {
  VASKEL_TRY(names, stringList(args, "names"));
  std::vector<SolutionPtr> sols;
  for (const std::string& name : names)
    if (SolutionPtr s = inIndex(name) ? solutionNow(name) : nullptr) sols.push_back(s);
  return sols;
}

Json floats(const float* p, size_t n) { return Json(std::vector<float>(p, p + n)); }

// Whatever the page shows of one decision: the solution, the spot, the path,
// each seat's bet, the hero's class and the node's grid.
Json questionJson(const SolutionPtr& sol, int node, int hero, int cls, const std::vector<std::array<Card, 2>>& hands) {
  const DecisionNode& d = sol->tree.nodes[node];
  const SpotDescription spot = describeNode(*sol, d);
  const int q = static_cast<int>(d.actions.size());
  // A plain solution gets an empty "id" because n, S and A are enough to name it again, as the
  // review branch of sim.question does. Two-sizes and uneven-stacks solutions need their own id.
  const bool marked = sol->cfg.multi || !sol->cfg.stacks.empty();
  Json out{{"name", sol->id},   {"id", marked ? sol->id : ""}, {"n", sol->n},   {"S", sol->S},
           {"A", sol->A},       {"multi", sol->cfg.multi},     {"uneven", !sol->cfg.stacks.empty()},
           {"key", d.key},      {"node", node},                {"hero", hero},  {"heroPos", spot.heroPos},
           {"kind", spotKind(spot)}, {"label", spot.label},    {"reach", spot.reach},
           {"heroActed", spot.heroActed}, {"cls", cls},        {"clsName", handClass(cls).name}};
  // Starts at 0, so an empty list reports 0.
  double worst = 0;
  for (float e : sol->exploit) worst = std::max(worst, static_cast<double>(e));
  out["exploit"] = worst;
  out["stacks"] = sol->tree.stacks;
  Json cards = Json::array();
  for (const auto& h : hands) cards.push_back(cardsJson(h));
  out["hands"] = cards;
  // Bets on the way here: blinds, then every non-fold step's amount.
  std::vector<double> bets(sol->n, 0);
  // The last two seats hold the blinds, so a solution needs at least two seats for these indices
  // to be valid.
  bets[sol->n - 2] = 0.5;
  bets[sol->n - 1] = 1;
  Json steps = Json::array();
  for (const WalkStep& s : walkKey(sol->tree, d).steps) {
    // The step's size replaces the seat's bet and is not added to it: a small blind that calls 2
    // goes from 0.5 to 2. A fold leaves in place what the seat had already put in.
    if (s.a != Action::Fold && s.a != Action::Check) bets[s.p] = s.size;
    steps.push_back(Json{{"seat", s.p}, {"action", actionName(s.a)}, {"size", s.size}});
  }
  out["steps"] = steps;
  out["bets"] = bets;
  double top = *std::max_element(bets.begin(), bets.end());
  // The highest bet, capped by the hero's stack, less what he has already put in. Facing 20 with a
  // stack of 12 and 1 posted, that is min(20, 12) - 1 = 11. The floor of 0 covers a stack smaller
  // than the blind: min(1, 0.5) - 1 would be negative.
  out["toCall"] = std::max(0.0, std::min(top, sol->tree.stacks[hero]) - bets[hero]);
  // Bets of folded seats count too: an ante of 1, the blinds and a raise to 2 by another seat make
  // 1 + 0.5 + 1 + 2 = 4.5.
  double pot = sol->tree.ante;
  for (double b : bets) pot += b;
  out["pot"] = pot;
  Json actions = Json::array();
  // Strategy and values are stored action after action, kClassCount figures each, so the hero's
  // class under action a is at a * kClassCount + cls and a whole grid starts at a * kClassCount.
  for (int a = 0; a < q; ++a)
    actions.push_back(Json{{"action", actionName(d.actions[a])},
                           {"size", d.sizes[a]},
                           {"freq", sol->strategy(node)[a * kClassCount + cls]},
                           {"ev", sol->evs(node)[a * kClassCount + cls]},
                           {"grid", floats(sol->strategy(node) + a * kClassCount, kClassCount)},
                           {"gridEv", floats(sol->evs(node) + a * kClassCount, kClassCount)}});
  out["actions"] = actions;
  if (spot.heroActed) out["heroReach"] = rangeJson(reachRange(*sol, d, hero));
  return out;
}

// A hand waiting for the hero has node >= 0 and carries the full question. A finished one has only
// the solution's identity and the hero's seat, so readers must not expect "actions" there. Both
// get "hands" and "live".
Json liveJson(const SimHand& h) {
  Json out = h.node >= 0 ? questionJson(h.sol, h.node, h.hero, classOf(h.hands[h.hero][0], h.hands[h.hero][1]), h.hands)
                         : Json{{"name", h.sol->id}, {"n", h.sol->n}, {"S", h.sol->S}, {"A", h.sol->A}, {"hero", h.hero}};
  Json cards = Json::array();
  for (const auto& c : h.hands) cards.push_back(cardsJson(c));
  out["hands"] = cards;
  Json steps = Json::array();
  // The steps of the hand as it was played, with their "forced" flag. They go under "live", apart
  // from the top-level "steps" that questionJson rebuilds from the node.
  for (const SimStep& s : h.steps)
    steps.push_back(Json{{"seat", s.seat}, {"action", actionName(s.action)}, {"size", s.size}, {"forced", s.forced}});
  out["live"] = Json{{"over", h.over},     {"end", h.end},         {"steps", steps},
                     {"bets", h.bets},     {"folded", h.folded},   {"heroFolded", h.heroFolded},
                     {"board", std::vector<int>(h.board.begin(), h.board.end())}, {"shown", h.shown}, {"winners", h.winners},
                     {"pot", h.pot},       {"stacks", h.sol->tree.stacks}};
  return out;
}

Json gradeJson(const SimGrade& g) {
  Json out{{"chosen", g.chosen},     {"best", g.best},     {"evLoss", g.evLoss}, {"correct", g.correct},
           {"severity", g.severity}, {"mixed", g.mixed},   {"timeout", g.timeout}, {"loss", recordedLoss(g)}};
  // A negative rngAction means there is none, and the key is then left out.
  if (g.rngAction >= 0) out["rngAction"] = g.rngAction;
  return out;
}

// value() throws on anything but an object, so callers check that first. Missing fields take the
// defaults; the default n of 0 makes scheduleFrom drop an item that does not give its number of
// players.
ReviewItem itemFrom(const Json& v) {
  ReviewItem it;
  it.n = v.value("n", 0);
  it.S = v.value("S", 0.0);
  it.A = v.value("A", 0);
  it.key = v.value("key", "");
  it.cls = v.value("cls", 0);
  it.box = v.value("box", 0);
  it.due = v.value("due", int64_t{0});
  it.label = v.value("label", "");
  it.id = v.value("id", "");
  return it;
}

// Keeps what it can read: a value that is not an object gives an empty schedule, and the clock is
// kept even when "items" is missing.
ReviewSchedule scheduleFrom(const Json& j) {
  ReviewSchedule s;
  if (!j.is_object()) return s;
  if (j.contains("clock") && j["clock"].is_number()) s.clock = j["clock"].get<int64_t>();
  if (!j.contains("items") || !j["items"].is_object()) return s;
  for (const auto& [key, v] : j["items"].items()) {
    if (!v.is_object()) continue;
    ReviewItem it = itemFrom(v);
    if (it.n < 2 || it.cls < 0 || it.cls >= kClassCount) continue;  // an unreadable item is dropped alone
    s.items[key] = it;
  }
  return s;
}

// Writes the form that scheduleFrom reads back. The id is left out when empty, which is also its
// default on reading.
Json scheduleJson(const ReviewSchedule& s) {
  Json items = Json::object();
  for (const auto& [key, it] : s.items) {
    Json j{{"n", it.n}, {"S", it.S}, {"A", it.A}, {"key", it.key}, {"cls", it.cls}, {"box", it.box}, {"due", it.due}, {"label", it.label}};
    if (!it.id.empty()) j["id"] = it.id;
    items[key] = j;
  }
  return Json{{"clock", s.clock}, {"items", items}};
}

// ---- report -----------------------------------------------------------------

struct Tally {
  // n counts the decisions, ok the correct ones among them, and loss adds up the losses of them
  // all, right or wrong.
  int n = 0;
  int ok = 0;
  double loss = 0;
};

// The loss is rounded to three decimals for display only (1.23456 becomes 1.235); sorting uses the
// unrounded sums.
Json tallyJson(const std::string& key, const Tally& t) {
  return Json{{"key", key}, {"n", t.n}, {"ok", t.ok}, {"loss", std::round(t.loss * 1000) / 1000}};
}

// A missing field, or one of another type, reads as 0 here and as an empty text in str.
double num(const Json& r, const char* f) { return r.contains(f) && r[f].is_number() ? r[f].get<double>() : 0.0; }
std::string str(const Json& r, const char* f) { return r.contains(f) && r[f].is_string() ? r[f].get<std::string>() : ""; }

// Records with the same key are decisions of the same spot: n, S, A and the node's key joined by
// bars, after the id when there is one. The fixed language keeps the key independent of the
// page's.
std::string spotKeyOf(const Json& r) {
  std::string id = str(r, "id");
  std::string out = id.empty() ? "" : id + "|";
  return out + std::to_string(static_cast<int>(num(r, "n"))) + "|" + formatNumber(num(r, "S"), 2, 0, Lang::En) + "|" +
         std::to_string(static_cast<int>(num(r, "A"))) + "|" + str(r, "key");
}

// One pass fills the tallies and the list of misses, and the tables are built from them
// afterwards. Elements that are not objects are skipped and do not count in the totals.
Json reportJson(const Json& records) {
  Tally all;
  std::map<std::string, Tally> byPos, byKind, byFormat;
  std::map<double, Tally> byDepth;
  struct Miss {
    double loss;
    size_t index;
  };
  std::vector<Miss> misses;
  std::map<std::string, Tally> bySpot;
  std::map<std::string, Json> spotInfo;
  for (size_t i = 0; i < records.size(); ++i) {
    const Json& r = records[i];
    if (!r.is_object()) continue;
    bool ok = r.value("ok", false);
    double loss = num(r, "loss");
    // Each record is added to five tallies. [] creates a tally on first use, and the nodes of a
    // map do not move, so the pointers stay valid while the loop uses them.
    for (Tally* t : {&all, &byPos[str(r, "pos")], &byKind[str(r, "kind")], &byDepth[num(r, "S")],
                     &byFormat[std::to_string(static_cast<int>(num(r, "n")))]}) {
      t->n += 1;
      t->ok += ok ? 1 : 0;
      t->loss += loss;
    }
    std::string spot = spotKeyOf(r);
    Tally& s = bySpot[spot];
    s.n += 1, s.ok += ok ? 1 : 0, s.loss += loss;
    // The first record of a spot supplies its description; later ones with the same key add only
    // to the tally.
    if (!spotInfo.count(spot)) spotInfo[spot] = Json{{"n", r.value("n", 0)}, {"S", num(r, "S")}, {"A", r.value("A", 0)}, {"label", str(r, "label")}, {"key", str(r, "key")}};
    if (!ok) misses.push_back({loss, i});
  }
  Json out{{"n", all.n}, {"ok", all.ok}, {"loss", std::round(all.loss * 1000) / 1000}};
  Json pos = Json::array();
  // A position outside these six, an empty one included, counts in the totals but gets no row.
  for (const char* p : {"UTG", "HJ", "CO", "BTN", "SB", "BB"})
    if (byPos.count(p)) pos.push_back(tallyJson(p, byPos[p]));
  out["byPosition"] = pos;
  std::vector<std::pair<std::string, Tally>> kinds(byKind.begin(), byKind.end());
  // Largest loss first; being stable, the sort leaves kinds with equal losses in the map's
  // alphabetical order.
  std::stable_sort(kinds.begin(), kinds.end(), [](auto& a, auto& b) { return a.second.loss > b.second.loss; });
  Json kind = Json::array();
  for (auto& [k, t] : kinds) kind.push_back(tallyJson(k, t));
  out["byKind"] = kind;
  Json depth = Json::array();
  for (auto& [S, t] : byDepth) {
    Json j = tallyJson("", t);
    // Replaces the empty text key with the depth as a number. The map already gives the depths in
    // ascending order.
    j["key"] = S;
    depth.push_back(j);
  }
  out["byDepth"] = depth;
  Json format = Json::array();
  // Walked backwards for the largest format first. The keys compare as texts, which follows the
  // numbers as long as they have one digit: "6" comes before "3" here.
  for (auto it = byFormat.rbegin(); it != byFormat.rend(); ++it) {
    Json j = tallyJson("", it->second);
    j["key"] = std::stoi(it->first);
    format.push_back(j);
  }
  out["byFormat"] = format;
  std::stable_sort(misses.begin(), misses.end(), [](const Miss& a, const Miss& b) { return a.loss > b.loss; });
  Json worst = Json::array();
  std::vector<std::string> seen;
  // Goes from the largest loss down and keeps each hand once, so a hand missed three times appears
  // with its costliest miss. It stops at twelve rows.
  for (const Miss& m : misses) {
    const Json& r = records[m.index];
    std::string hand = spotKeyOf(r) + "|" + str(r, "cls");
    if (std::find(seen.begin(), seen.end(), hand) != seen.end()) continue;
    seen.push_back(hand);
    Json j = r;
    j["handKey"] = hand;
    worst.push_back(j);
    if (worst.size() == 12) break;
  }
  out["worst"] = worst;
  // Only spots with at least one wrong answer qualify. One that was always answered correctly
  // stays out, even if its summed loss is above 0.
  std::vector<std::pair<std::string, Tally>> spots;
  for (auto& [k, t] : bySpot)
    if (t.ok < t.n) spots.emplace_back(k, t);
  std::stable_sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.second.loss > b.second.loss; });
  Json work = Json::array();
  for (size_t i = 0; i < spots.size() && i < 8; ++i) {
    Json j = tallyJson(spots[i].first, spots[i].second);
    j["spot"] = spotInfo[spots[i].first];
    work.push_back(j);
  }
  out["spots"] = work;
  return out;
}

}  // namespace

void registerSimulatorCommands(Registry& r) {
  // {formats, stacks, antes, multi, cfgId?} → {names, pending, missing}:
  // every solution of the criteria, their loads started.
  r.add("sim.solutions", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(names, criteriaNames(args));
    int pending = 0;
    Json missing = Json::array(), loaded = Json::array();
    for (const std::string& name : names) {
      // The order of these tests puts each name in one group only: ready, still loading, or
      // neither. Loading names are only counted; the other two groups are listed.
      if (solutionNow(name)) loaded.push_back(name);
      else if (solutionPending(name)) ++pending;
      else missing.push_back(name);
    }
    return Json{{"names", names}, {"loaded", loaded}, {"pending", pending}, {"missing", missing}};
  });
  // {names, positions, kinds, focus, nodeKey?, seed} → a targeted question;
  // with {review: {n, S, A, id?, key, cls}} that hand's question, or null when its
  // solution or node no longer exists.
  r.add("sim.question", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(seed, argNumber(args, "seed", 0));
    Rng rng(seed);
    VASKEL_TRY(focus, argString(args.contains("focus") ? args : Json{{"focus", "natural"}}, "focus"));
    // Handled before "names" is read, since a review carries its own solution and does not need
    // them.
    if (args.contains("review") && args["review"].is_object()) {
      const Json& rv = args["review"];
      // The solution: the record's id (two sizes, uneven stacks), else the plain configuration.
      std::string name = rv.value("id", "");
      if (name.empty()) name = plainConfigName(rv.value("n", 0), rv.value("S", 0.0), rv.value("A", 0));
      SolutionPtr sol = inIndex(name) ? solutionNow(name) : nullptr;
      const DecisionNode* d = sol ? sol->tree.find(rv.value("key", "")) : nullptr;
      // The class may come as a name or as a number. A missing one becomes -1, which the range
      // test below turns into null.
      int cls = rv.contains("cls") && rv["cls"].is_string() ? classByName(rv["cls"].get<std::string>()) : rv.value("cls", -1);
      // Being in the tree is not enough: the node must also be stored in the solution, because
      // questionJson reads its strategy and values.
      if (!d || !sol->stored(d->id) || cls < 0 || cls >= kClassCount) return Json(nullptr);
      auto q = questionAt(sol, d->id, "natural", rng, cls);
      if (!q) return Json(nullptr);
      return questionJson(q->sol, q->node, q->hero, q->cls, q->hands);
    }
    VASKEL_TRY(sols, loadedSolutions(args));
    SpotCriteria c;
    VASKEL_TRY(positions, stringList(args, "positions"));
    VASKEL_TRY(kinds, stringList(args, "kinds"));
    c.positions = positions;
    c.kinds = kinds;
    c.focus = focus;
    if (args.contains("nodeKey") && args["nodeKey"].is_string()) c.nodeKey = args["nodeKey"].get<std::string>();
    VASKEL_TRY(q, targetedQuestion(sols, c, rng));
    return questionJson(q.sol, q.node, q.hero, q.cls, q.hands);
  });
  // {names, hero, seed, heroActions} → the live hand at the hero's next
  // decision or at its end; the solution is drawn from `names` by the seed.
  r.add("sim.live", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(sols, loadedSolutions(args));
    if (sols.empty()) return makeError("Aucun spot ne correspond à ces réglages.", "No spot matches these settings.");
    VASKEL_TRY(seed, argNumber(args, "seed", 0));
    // The solution is drawn by a generator of its own, so the choice does not depend on the hero's
    // actions. The same seed finds the same solution again as long as the same ones are loaded.
    Rng pick(seed + 0.5);
    const SolutionPtr& sol = sols[pick.integer(static_cast<int>(sols.size()))];
    VASKEL_TRY(hero, argInt(args, "hero", 0, kMaxSeats - 1));
    // Nothing is kept between calls: each request brings all the hero's actions so far, and the
    // hand is played again from its seed.
    std::vector<int> acts;
    if (args.contains("heroActions") && args["heroActions"].is_array())
      for (const Json& a : args["heroActions"])
        if (a.is_number_integer()) acts.push_back(a.get<int>());
    // argInt bounds the seat by kMaxSeats, not by this table, so it is wrapped: seat 5 at a table
    // of 4 becomes seat 1.
    VASKEL_TRY(hand, playLive(sol, hero % sol->n, static_cast<uint32_t>(seed), acts));
    return liveJson(hand);
  });
  // {name, key, cls, chosen, tol, roll, timeout} → the grade.
  r.add("sim.grade", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(name, argString(args, "name"));
    SolutionPtr sol = inIndex(name) ? solutionNow(name) : nullptr;
    if (!sol) return makeError("solution indisponible : " + name, "solution unavailable: " + name);
    VASKEL_TRY(key, argString(args, "key"));
    const DecisionNode* d = sol->tree.find(key);
    if (!d || !sol->stored(d->id)) return argError("key", "nœud inconnu : " + key, "unknown node: " + key);
    VASKEL_TRY(cls, argClass(args, "cls"));
    const int q = static_cast<int>(d->actions.size());
    // -1, also the default, means no choice. It is accepted only with "timeout", and timeoutAction
    // then supplies the action to grade.
    VASKEL_TRY(chosen, argInt(args, "chosen", -1, q - 1, -1));
    VASKEL_TRY(tolId, argString(args.contains("tol") ? args : Json{{"tol", "normale"}}, "tol"));
    const Tolerance* tol = toleranceById(tolId);
    if (!tol) return argError("tol", "tolérance inconnue : " + tolId, "unknown tolerance: " + tolId);
    VASKEL_TRY(roll, argInt(args, "roll", 0, 100, 0));
    VASKEL_TRY(timeout, argBool(args, "timeout", false));
    if (chosen < 0) {
      if (!timeout) return argError("chosen", "action manquante", "no action chosen");
      chosen = timeoutAction(d->actions);
    }
    std::vector<double> freq(q), ev(q);
    for (int a = 0; a < q; ++a) {
      freq[a] = sol->strategy(d->id)[a * kClassCount + cls];
      ev[a] = sol->evs(d->id)[a * kClassCount + cls];
    }
    return gradeJson(gradeDecision(freq, ev, chosen, *tol, roll, timeout));
  });
  // {timer, mode, grid, streak, answered} → {deadline (s), grid ("full", "partial", "hidden")}.
  r.add("sim.rules", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(timer, argInt(args, "timer", 0, 600, 0));
    VASKEL_TRY(streak, argInt(args, "streak", 0, 1 << 30, 0));
    VASKEL_TRY(answered, argBool(args, "answered", false));
    std::string mode = args.value("mode", "spots"), grid = args.value("grid", "visible");
    return Json{{"deadline", deadlineSeconds(timer, mode)}, {"grid", gridShown(grid, streak, mode, answered)}};
  });
  // {srs, zero, handKey, item, correct, mode} → {srs, zero, badge, due}: the
  // schedule after one answer (an unreadable schedule starts empty), and in
  // "zero" mode the run, `badge` true when this answer completed it.
  r.add("sim.after", [](const Json& args) -> Result<Json> {
    // The schedule arrives with the request and leaves with the answer; nothing is stored here, so
    // the caller must keep the returned one.
    ReviewSchedule s = scheduleFrom(args.value("srs", Json::object()));
    VASKEL_TRY(handKey, argString(args, "handKey"));
    VASKEL_TRY(correct, argBool(args, "correct", false));
    const Json item = args.value("item", Json::object());
    ReviewItem spot = itemFrom(item.is_object() ? item : Json::object());
    // Updates s in place, so it must run before scheduleJson and dueItems report the new state.
    reviewAfter(s, handKey, spot, correct);
    Json out{{"srs", scheduleJson(s)}, {"due", dueItems(s)}, {"badge", false}};
    // In other modes "zero" is absent from the answer and "badge" stays false.
    if (args.value("mode", "") == "zero") {
      const Json zj = args.value("zero", Json::object());
      ZeroRun z{zj.is_object() ? zj.value("count", 0) : 0, zj.is_object() ? zj.value("best", 0) : 0};
      // Updates z, so it must come before the count and the best are written out.
      out["badge"] = zeroAfter(z, correct);
      out["zero"] = Json{{"count", z.count}, {"best", z.best}};
    }
    return out;
  });
  // {srs} → {srs (readable items only), due: hand keys by due date}.
  r.add("sim.due", [](const Json& args) -> Result<Json> {
    // Reading the schedule and writing it back is what removes the unreadable items.
    ReviewSchedule s = scheduleFrom(args.value("srs", Json::object()));
    return Json{{"srs", scheduleJson(s)}, {"due", dueItems(s)}};
  });
  // {records} → totals, the tables by position, kind, depth and format, the
  // worst mistakes and the spots to work on.
  r.add("sim.report", [](const Json& args) -> Result<Json> {
    const Json records = args.value("records", Json::array());
    // Anything but an array counts as no records and gives zero totals and empty tables.
    return reportJson(records.is_array() ? records : Json::array());
  });
}

}  // namespace vaskel::api
