// Adapters for the final-table ICM tab (src/training/icm_tab.h). The page
// hands over the stored texts of the log and of the review schedule as they
// are; what cannot be read is treated as empty here.
#include <algorithm>

#include "api/args.h"
#include "api/raw_texts.h"
#include "icm/icm_format.h"
#include "icm/icm_pushfold.h"
#include "icm/icm.h"
#include "training/icm_explorer.h"
#include "training/icm_practice.h"
#include "training/icm_tab.h"

namespace vaskel::api {

namespace {

// Keeps the order of the vector. Starting from Json::array() matters for an empty log: it dumps as
// "[]", where a default Json would dump as "null".
Json logJson(const std::vector<IcmLogRecord>& log) {
  Json out = Json::array();
  for (const IcmLogRecord& r : log) out.push_back(icmLogRecordJson(r));
  return out;
}

// cfgId, nodeId and cls together name the reviewed hand. `due` is a value of the schedule's own
// clock, which counts decisions and not time, so it means something only next to the `clock` that
// icmtab.leaks returns with these items.
Json itemJson(const IcmReviewItem& it) {
  return Json{{"cfgId", it.cfgId}, {"nodeId", it.nodeId}, {"cls", it.cls},
              {"box", it.box},     {"due", it.due},       {"label", it.label}};
}

// Sends both languages, so the page can pick one when it displays the text. Fields built with
// current() carry a single string instead.
Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// Action kinds for the answer buttons' colours.
const char* actionKind(Action a) {
  // Raise and Allin share one colour. Whatever is neither a fold nor one of these two falls to
  // "call", and because of the default branch the compiler will not point here when Action gains a
  // value.
  switch (a) {
    case Action::Fold: return "fold";
    case Action::Raise:
    case Action::Allin: return "raise";
    default: return "call";
  }
}

// Needs a complete question: q.icm and q.chip are dereferenced without a test, q.node must index
// the ICM tree, and both solutions must store a strategy for it. It also takes a number from
// `rng`, so it belongs after the draw that used the same generator.
Json questionJson(const IcmQuestion& q, Rng& rng) {
  const IcmTree& tree = q.icm->tree;
  const DecisionNode& d = tree.nodes[q.node];
  const IcmTableLayout layout = icmTableLayout(tree, d);
  // The shares come from the configuration's stacks, not from what is left behind after the bets
  // of this node. They are therefore the same at each node of one configuration.
  const std::vector<double> shares = referenceIcm(q.cfg.stacks);
  Json seats = Json::array();
  for (int p = 0; p < tree.n; ++p) {
    const IcmSeatLayout& s = layout.seats[p];
    seats.push_back(Json{{"name", icmSeatName(tree.n, p).current()},
                         {"stack", q.cfg.stacks[p]},
                         {"bet", s.bet},
                         {"behind", s.behind},
                         {"folded", s.folded},
                         {"last", s.last.current()},
                         {"share", p < static_cast<int>(shares.size()) ? shares[p] : 0.0}});
  }
  Json actions = Json::array();
  // The position in this array is the action's number: it is what icmtab.grade expects as
  // `chosen`, and bestIcm, bestChip, icmEv and chipEv count the same way. Reordering or filtering
  // the buttons here would make answers point at the wrong action.
  for (size_t a = 0; a < d.actions.size(); ++a)
    actions.push_back(Json{{"label", icmActionLabel(d, static_cast<int>(a)).current()},
                           {"kind", actionKind(d.actions[a])},
                           {"action", actionName(d.actions[a])},
                           {"size", d.sizes[a]},
                           {"icmEvText", poolPercent(q.cmp.icmEv[a])}});
  // A question is about a class, but the page shows two real cards, so one combination of the
  // class is picked at random: a pair has 6, a suited hand 4, an offsuit hand 12. The choice
  // affects only the picture, since grading works from `cls`.
  const HandClass& hc = handClass(q.cls);
  const Combo& combo = hc.combos[rng.integer(hc.comboCount())];
  // The actor's range under the ICM solution weights both playIcm and playChip. With a common
  // weight, a gap between the two shares comes from the strategies at this node and not from
  // different ranges arriving there.
  const std::vector<float> icmReach = icmReachRange(*q.icm, d, d.p);
  return Json{{"cfgId", q.cfg.id},
              {"n", q.cfg.n},
              {"D", q.cfg.D},
              {"ante", q.cfg.ante},
              {"profileText", textJson(icmProfileText(q.cfg))},
              {"node", q.node},
              {"key", d.key},
              {"actor", d.p},
              {"level", d.level},
              {"seat", icmSeatName(tree.n, d.p).current()},
              {"path", describeIcmNode(tree, d).current()},
              {"cls", q.cls},
              {"className", hc.name},
              {"cards", {static_cast<int>(combo.a), static_cast<int>(combo.b)}},
              {"review", q.review},
              {"seats", seats},
              {"pot", layout.pot},
              {"toCall", layout.toCall},
              {"heroStack", q.cfg.stacks[d.p]},
              {"heroShare", d.p < static_cast<int>(shares.size()) ? shares[d.p] : 0.0},
              {"actions", actions},
              {"icm", q.cmp.icm},
              {"chip", q.cmp.chip},
              {"icmEv", q.cmp.icmEv},
              {"chipEv", q.cmp.chipEv},
              {"bestIcm", q.cmp.bestIcm},
              {"bestChip", q.cmp.bestChip},
              {"shift", q.cmp.shift},
              {"playIcm", icmPlayShare(*q.icm, q.node, icmReach)},
              {"playChip", icmPlayShare(*q.chip, q.node, icmReach)},
              {"reach", icmReach},
              {"icmStrat", *q.icm->strategyOf(q.node)},
              {"chipStrat", *q.chip->strategyOf(q.node)}};
}

// `d` belongs to the ICM tree, and its id is used to look up both solutions, so the two must
// number their nodes alike. Both strategyOf results are dereferenced: pass only nodes that both
// solutions store, as the entries of icmExplorerSpots are.
Json spotJson(const IcmSolution& icm, const IcmSolution& chip, const DecisionNode& d) {
  Json actions = Json::array();
  for (size_t a = 0; a < d.actions.size(); ++a)
    actions.push_back(Json{{"label", icmActionLabel(d, static_cast<int>(a)).current()},
                           {"action", actionName(d.actions[a])},
                           {"size", d.sizes[a]}});
  // As in questionJson, the ICM reach weights the play share of both solutions.
  const std::vector<float> reach = icmReachRange(icm, d, d.p);
  return Json{{"node", d.id},
              {"key", d.key},
              {"actor", d.p},
              {"seat", icmSeatName(icm.tree.n, d.p).current()},
              {"level", d.level},
              {"path", describeIcmNode(icm.tree, d).current()},
              {"actions", actions},
              {"reach", reach},
              {"icmStrat", *icm.strategyOf(d.id)},
              {"chipStrat", *chip.strategyOf(d.id)},
              {"playIcm", icmPlayShare(icm, d.id, reach)},
              {"playChip", icmPlayShare(chip, d.id, reach)}};
}

// std::max_element returns end() for an empty vector, and that must not be dereferenced, hence the
// 0 for an empty list.
float largest(const std::vector<float>& v) { return v.empty() ? 0.0f : *std::max_element(v.begin(), v.end()); }

// `loading` is sent as false so that the page can test one field on both kinds of reply; the other
// kind holds nothing but {loading: true}. `call` is null when there is no shove to call.
Json correctionJson(const IcmCorrection& c) {
  Json rows = Json::array();
  for (const IcmCorrectionRow& r : c.rows)
    rows.push_back(Json{{"label", textJson(r.label)}, {"icm", textJson(r.icm)},     {"icmEv", textJson(r.icmEv)},
                        {"chip", textJson(r.chip)},   {"chipEv", textJson(r.chipEv)}, {"icmFreq", r.icmFreq},
                        {"chipFreq", r.chipFreq}});
  return Json{{"loading", false},
              {"title", textJson(c.title)},
              {"compactTitle", textJson(c.compactTitle)},
              {"rows", rows},
              {"bestIcm", c.bestIcm},
              {"bestChip", c.bestChip},
              {"decision", textJson(c.decision)},
              {"call", c.call ? textJson(*c.call) : Json(nullptr)},
              {"evNote", textJson(c.evNote)}};
}

}  // namespace

// The handlers keep no log or schedule between calls. Commands that change them take the stored
// texts, work on parsed copies and return the new texts, so a page that drops a reply loses that
// decision. Arguments are checked before any text is changed, and an error reply carries no new
// texts.
void registerIcmTabCommands(Registry& r) {
  // {log, srs: stored texts, records: [record]} → the texts' new values.
  r.add("icmtab.append", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(list, argField(args, "records"));
    if (!list->is_array()) return argError("records", "liste attendue", "expected a list");
    // When a text cannot be read, the new value holds only what this call adds, and it replaces
    // the unreadable one once the page stores it.
    std::vector<IcmLogRecord> log = parseIcmLog(textArg(args, "log"));
    IcmSchedule schedule = parseIcmSchedule(textArg(args, "srs"));
    int added = 0;
    // An entry that is not a record is passed over without failing the batch, and `added` tells
    // the page how many were taken: two records and the number 7 give 2.
    for (const Json& j : *list)
      if (auto rec = icmLogRecordFrom(j)) {
        // The order of the list counts. Each appended decision moves the schedule's clock on, and
        // a mistake is given its due time from the clock at that moment.
        appendIcmDecision(log, schedule, *rec);
        ++added;
      }
    Json out{{"added", added}};
    // The values go back as serialised strings inside the reply, the same form in which they came
    // in, so they can be stored and handed to the next command unchanged.
    putText(out, "log", logJson(log).dump());
    putText(out, "srs", icmScheduleJson(schedule).dump());
    return out;
  });

  // {log, srs, source?: "partie"|"entrainement"} → the leak summary and the
  // review counts.
  r.add("icmtab.leaks", [](const Json& args) -> Result<Json> {
    // An empty source passes this check and goes to the summary as it is; only a non-empty word
    // outside the two known ones is refused.
    const std::string source(textArg(args, "source"));
    if (!source.empty() && source != "partie" && source != "entrainement")
      return argError("source", "« partie » ou « entrainement »", "\"partie\" or \"entrainement\"");
    // The source narrows the log summary only. The review counts below come from the whole
    // schedule, whatever the source.
    const IcmLeakSummary s = icmLeakSummary(parseIcmLog(textArg(args, "log")), source);
    const IcmSchedule schedule = parseIcmSchedule(textArg(args, "srs"));
    Json lines = Json::array();
    for (const IcmLeakLine& l : s.lines)
      lines.push_back(Json{{"family", l.family}, {"dir", l.dir},     {"errors", l.errors},
                           {"n", l.n},           {"lossBB", l.lossBB}, {"traps", l.traps},
                           {"example", icmLogRecordJson(l.example)}});
    Json due = Json::array();
    // `reviews` counts what the schedule holds, `due` lists only what has come up by now. One
    // mistake just made gives reviews 1 and an empty `due`.
    for (const IcmReviewItem& it : dueIcmReviews(schedule)) due.push_back(itemJson(it));
    return Json{{"total", s.total},   {"errors", s.errors}, {"lossBB", s.lossBB},
                {"traps", s.traps},   {"lines", lines},     {"reviews", schedule.items.size()},
                {"due", due},         {"clock", schedule.clock}};
  });

  // {stacks, payouts: typed texts} → the numbers read, the position names,
  // and `message` when the input cannot be used.
  r.add("icmtab.calcInput", [](const Json& args) -> Result<Json> {
    // The same reading as in icmtab.calc but without the solve, so the page can check the fields
    // before asking for a result.
    const CalcInput in = readCalcInput(textArg(args, "stacks"), textArg(args, "payouts"));
    Json out{{"stacks", in.stacks}, {"payouts", in.payouts}, {"names", in.names}};
    // Unusable typed text is not an error of the command: the reply succeeds and the message says
    // what to correct.
    out["message"] = in.message ? Json{{"fr", in.message->fr}, {"en", in.message->en}} : Json(nullptr);
    return out;
  });

  // {stacks, payouts: typed texts, ante: "bb" | "classic" | "none"}: the
  // input read, and with `message` null the live push/fold equilibrium
  // (1,000 iterations at most, target 0.02 of the remaining pool).
  r.add("icmtab.calc", [](const Json& args) -> Result<Json> {
    const CalcInput in = readCalcInput(textArg(args, "stacks"), textArg(args, "payouts"));
    Json out{{"stacks", in.stacks}, {"payouts", in.payouts}, {"names", in.names}};
    // Returns before the ante is read, so a wrong ante goes unreported while the stacks or payouts
    // are unusable. The reply then has no `push` or other result field.
    if (in.message) {
      out["message"] = Json{{"fr", in.message->fr}, {"en", in.message->en}};
      return out;
    }
    out["message"] = nullptr;
    const std::string ante(textArg(args, "ante"));
    // The initial value already is the "none" case, which is why the chain below has no assignment
    // for it and its last branch only turns away unknown words. A missing or empty ante counts as
    // "bb".
    IcmPushFoldSpec spec{in.stacks, in.payouts, 0, ""};
    if (ante == "bb" || ante.empty()) spec = {in.stacks, in.payouts, 1, "bb"};
    else if (ante == "classic") spec = {in.stacks, in.payouts, 0.125, "classic"};
    else if (ante != "none") return argError("ante", "« bb », « classic » ou « none »", "\"bb\", \"classic\" or \"none\"");
    VASKEL_TRY(res, icmPushFold(spec, 1000, 0.02));
    const IcmPushFoldResult& pf = *res;
    // pushEv has entries only for the seats that can shove first, so its size is the number of
    // pushers. The big blind is last in the order and has none.
    const int n = pf.n, pushers = static_cast<int>(pf.pushEv.size());
    // The arrays keep one place per seat, filled with null where no range exists, so that an index
    // is always the seat's position in the typed stacks.
    Json push = Json::array(), pushWidth = Json::array(), call = Json::array(), callWidth = Json::array();
    for (int i = 0; i < n; ++i) {
      const bool pusher = i < pushers;
      push.push_back(pusher ? Json(std::vector<float>(pf.push[i].begin(), pf.push[i].end())) : Json(nullptr));
      pushWidth.push_back(pusher ? Json(rangeWidth(pf.push[i])) : Json(nullptr));
      Json c = Json::array(), cw = Json::array();
      for (int j = 0; j < n; ++j) {
        // Only a seat acting after the shover can call, and callOf is not asked about other pairs.
        // With three stacks the cells [0][1], [0][2] and [1][2] hold ranges and the other six are
        // null.
        if (pusher && j > i) {
          const Range& range = pf.callOf(i, j);
          c.push_back(std::vector<float>(range.begin(), range.end()));
          cw.push_back(rangeWidth(range));
        } else {
          c.push_back(nullptr);
          cw.push_back(nullptr);
        }
      }
      call.push_back(c);
      callWidth.push_back(cw);
    }
    out["push"] = push;
    out["pushWidth"] = pushWidth;
    out["call"] = call;  // [shover][caller]
    out["callWidth"] = callWidth;
    // The solve can end at the iteration limit, so this value, not the fact that a result came
    // back, tells how close to equilibrium the ranges are.
    out["exploit"] = pf.exploit;
    out["exploitText"] = poolPercent(pf.exploit);
    out["iters"] = pf.iters;
    out["ms"] = pf.ms;
    return out;
  });

  // {srs: stored text, players: 0 (all) or 3..6, traps: bool, seed}: a
  // practice question, due reviews first; `question` null while the
  // solutions are still loading or when no configuration fits, `has` false
  // when the library is missing.
  r.add("icmtab.draw", [](const Json& args) -> Result<Json> {
    // Anything that is not an integer counts as 0, meaning all sizes: 4.5 is ignored without an
    // error, while the integer 8 is refused below.
    const int players = args.contains("players") && args["players"].is_number_integer() ? args["players"].get<int>() : 0;
    if (players != 0 && (players < 3 || players > 6))
      return argError("players", "0 ou 3 à 6", "0 or 3 to 6");
    const bool traps = args.contains("traps") && args["traps"].is_boolean() && args["traps"].get<bool>();
    // A missing seed is 0 and not a random number, so a page that wants varied questions has to
    // send a new seed each time.
    const double seed = args.contains("seed") && args["seed"].is_number() ? args["seed"].get<double>() : 0;
    Rng rng(seed);
    const IcmSchedule schedule = parseIcmSchedule(textArg(args, "srs"));
    auto admits = [players](const IcmConfig& c) { return players == 0 || c.n == players; };
    auto q = drawIcmQuestion(rng, schedule, admits, traps);
    // The generator goes on into questionJson from the state the draw left it in, so the cards
    // shown depend on the seed too.
    return Json{{"has", hasIcmSolutions()}, {"question", q ? questionJson(*q, rng) : Json(nullptr)}};
  });

  // {cfgId, node, cls}: the correction panel of a class at a node, every
  // text in both languages; {loading: true} while the two solutions of the
  // configuration are not loaded.
  r.add("icmtab.correction", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(name, argString(args, "cfgId"));
    VASKEL_TRY(cfg, parseIcmConfigName(name));
    const std::vector<IcmConfig> all = icmConfigs();
    // A well-formed name can still be absent from the library. Refusing it here keeps it apart
    // from a configuration that is merely not loaded yet, which is answered with `loading`.
    if (std::none_of(all.begin(), all.end(), [&](const IcmConfig& c) { return c.id == name; }))
      return argError("cfgId", "configuration absente de la bibliothèque ICM", "no such configuration in the ICM library");
    VASKEL_TRY(cls, argClass(args, "cls"));
    VASKEL_TRY(nodeField, argField(args, "node"));
    if (!nodeField->is_number_integer()) return argError("node", "entier attendu", "expected an integer");
    const IcmSolutionPtr icm = icmSolutionNow(name, IcmMode::Icm);
    const IcmSolutionPtr chip = icmSolutionNow(name, IcmMode::Chip);
    // This has to come before the range check on the node, since the bounds are those of the
    // loaded tree. A wrong node number is therefore reported only once both solutions are there.
    if (!icm || !chip) return Json{{"loading", true}};
    const int node = nodeField->get<int>();
    if (node < 0 || node >= static_cast<int>(icm->tree.nodes.size()))
      return argError("node", "nœud inconnu dans cet arbre", "no such node in this tree");
    // Being in the tree is not enough: a solution may hold no strategy for the node, and then
    // there is nothing to compare.
    auto c = icmCorrection(cfg, *icm, *chip, node, cls);
    if (!c) return argError("node", "nœud absent des solutions", "node not in the solutions");
    return correctionJson(*c);
  });

  // {cfgId, node, cls, chosen, log, srs, t}: the answer graded and appended
  // to the log and the review schedule; `answer` null while the solutions
  // are not loaded.
  r.add("icmtab.grade", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(name, argString(args, "cfgId"));
    VASKEL_TRY(cfg, parseIcmConfigName(name));
    VASKEL_TRY(cls, argClass(args, "cls"));
    VASKEL_TRY(nodeField, argField(args, "node"));
    VASKEL_TRY(chosenField, argField(args, "chosen"));
    if (!nodeField->is_number_integer()) return argError("node", "entier attendu", "expected an integer");
    if (!chosenField->is_number_integer()) return argError("chosen", "entier attendu", "expected an integer");
    // The question is rebuilt from its identifiers, not taken from the page, so the strategies and
    // values used for grading come from the solutions themselves.
    IcmQuestion q;
    q.cfg = cfg;
    q.icm = icmSolutionNow(name, IcmMode::Icm);
    q.chip = icmSolutionNow(name, IcmMode::Chip);
    // This reply has neither `log` nor `srs`. The page must keep its stored texts and send the
    // answer again later.
    if (!q.icm || !q.chip) return Json{{"answer", nullptr}};
    q.node = nodeField->get<int>();
    if (q.node < 0 || q.node >= static_cast<int>(q.icm->tree.nodes.size()))
      return argError("node", "nœud inconnu dans cet arbre", "no such node in this tree");
    q.cls = cls;
    auto cmp = icmVsChip(*q.icm, *q.chip, q.node, cls);
    if (!cmp) return argError("node", "nœud absent des solutions", "node not in the solutions");
    q.cmp = *cmp;
    const int chosen = chosenField->get<int>();
    // `chosen` is an index into the actions, so it can be checked only after the comparison has
    // given their number: with three actions 0 to 2 pass and 3 is refused.
    if (chosen < 0 || chosen >= static_cast<int>(cmp->icmEv.size()))
      return argError("chosen", "action inconnue à ce nœud", "no such action at this node");
    // The time is the caller's; no clock is read here, and a missing one is recorded as 0.
    const double t = args.contains("t") && args["t"].is_number() ? args["t"].get<double>() : 0;
    const IcmAnswer a = gradeIcmAnswer(q, chosen, t);
    std::vector<IcmLogRecord> log = parseIcmLog(textArg(args, "log"));
    IcmSchedule schedule = parseIcmSchedule(textArg(args, "srs"));
    // Correct answers are appended as well. They count in the log's total and move the review
    // clock on.
    appendIcmDecision(log, schedule, a.record);
    Json out{{"answer", Json{{"chosen", a.chosen},
                                {"ok", a.ok},
                                {"lossPermil", a.lossPermil},
                                {"lossBB", a.lossBB},
                                {"lossText", poolPercent(a.lossPermil)},
                                {"trap", a.trap},
                                {"chipBest", a.chipBest},
                                {"record", icmLogRecordJson(a.record)}}}};
    putText(out, "log", logJson(log).dump());
    putText(out, "srs", icmScheduleJson(schedule).dump());
    return out;
  });

  // {players 3..6 = 6, D 10|15|20|30 = 20, profile "eq"|"g{seat}"|"c{seat}",
  // node?: a spot of the list (else the first), cls?: the selected class
  // ("AA" by default)}: the explorer's configuration, its seats and shares,
  // and, once both solutions are loaded, the spots, the chosen spot's grids
  // and the exploitability of the two solutions. `status` is "missing"
  // (not in the index), "loading" or "ready".
  r.add("icmtab.explore", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(players, argInt(args, "players", 3, 6, 6));
    VASKEL_TRY(D, argInt(args, "D", 10, 30, 20));
    // argInt checks only the bounds, so 12 gets through it and is stopped here.
    if (D != 10 && D != 15 && D != 20 && D != 30) return argError("D", "10, 15, 20 ou 30", "10, 15, 20 or 30");
    const std::string profileArg(args.contains("profile") ? textArg(args, "profile") : "eq");
    auto wanted = parseIcmProfile(profileArg);
    if (!wanted) return argError("profile", "« eq », « g » ou « c » suivi d’un siège", "\"eq\", \"g\" or \"c\" followed by a seat");
    int cls = classByName("AA");
    // An absent or null class means the default, but one that cannot be read is an error and does
    // not fall back to "AA".
    if (args.contains("cls") && !args["cls"].is_null()) {
      VASKEL_TRY(c, argClass(args, "cls"));
      cls = c;
    }
    // -1 matches no spot, so a missing or non-integer node leads to the first spot of the list.
    const int wantedNode = args.contains("node") && args["node"].is_number_integer() ? args["node"].get<int>() : -1;
    // The name may drop the requested profile when its seat does not exist at this table size:
    // "g3" with three players gives "3_20_eq". What follows must use `cfg`, which tells the page
    // what is really shown.
    const std::string name = icmExplorerConfigName(players, D, *wanted);
    VASKEL_TRY(cfg, parseIcmConfigName(name));
    const std::vector<double> shares = referenceIcm(cfg.stacks);
    Json seats = Json::array();
    for (int p = 0; p < cfg.n; ++p)
      seats.push_back(Json{{"name", icmSeatName(cfg.n, p).current()},
                           {"stack", cfg.stacks[p]},
                           {"share", p < static_cast<int>(shares.size()) ? shares[p] : 0.0}});
    // Seats, shares and the empty spot fields are filled before the library is consulted, so the
    // "missing" and "loading" replies can already draw the table. `exploit` appears only with
    // "ready".
    Json out{{"has", hasIcmSolutions()},
             {"players", players},
             {"D", D},
             {"profile", icmProfileName(cfg.profile)},
             {"cfgId", cfg.id},
             {"configText", icmConfigText(cfg).current()},
             {"seats", seats},
             {"cls", cls},
             {"className", handClass(cls).name},
             {"spots", Json::array()},
             {"spot", nullptr}};
    const std::vector<IcmConfig> configs = icmConfigs();
    // Checked before loading, so that no file is requested for a configuration the index does not
    // list.
    const bool indexed = std::any_of(configs.begin(), configs.end(), [&](const IcmConfig& c) { return c.id == name; });
    if (!indexed) {
      out["status"] = "missing";
      return out;
    }
    // Both loads start before either result is looked at.
    const IcmSolutionPtr icm = loadIcmSolution(name, IcmMode::Icm);
    const IcmSolutionPtr chip = loadIcmSolution(name, IcmMode::Chip);
    if (!icm || !chip) {
      out["status"] = "loading";
      return out;
    }
    out["status"] = "ready";
    const std::vector<IcmSpot> spots = icmExplorerSpots(*icm, *chip);
    Json list = Json::array();
    // With no spots the node stays -1 and `spot` stays null. Otherwise the first spot is the
    // choice until the loop meets the wanted node, so a node that exists in the tree but is not
    // listed is ignored.
    int node = spots.empty() ? -1 : spots.front().node;
    for (const IcmSpot& s : spots) {
      list.push_back(Json{{"node", s.node},
                          {"reach", s.reach},
                          {"path", describeIcmNode(icm->tree, icm->tree.nodes[s.node]).current()}});
      if (s.node == wantedNode) node = wantedNode;
    }
    out["spots"] = list;
    if (node >= 0) out["spot"] = spotJson(*icm, *chip, icm->tree.nodes[node]);
    // The ICM figure is divided by 1000 and sent as formatted text, while the chip figure is sent
    // as the raw number. The two cannot be compared directly.
    out["exploit"] = Json{{"icm", poolPercent(largest(icm->exploit) / 1000.0)},
                          {"icmIters", icm->iters},
                          {"chip", largest(chip->exploit)},
                          {"chipIters", chip->iters}};
    return out;
  });

  // {}: whether the library is installed, and its player counts and base
  // depths (BB), each ascending.
  r.add("icmtab.library", [](const Json&) -> Result<Json> {
    std::vector<int> players, depths;
    for (const IcmConfig& c : icmConfigs()) {
      players.push_back(c.n);
      depths.push_back(static_cast<int>(c.D));
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first. The names
    // 3_10_eq, 3_20_eq and 5_10_eq give players {3, 3, 5}, reduced to {3, 5}, and depths {10, 20,
    // 10}, reduced to {10, 20}.
    for (auto* v : {&players, &depths}) {
      std::sort(v->begin(), v->end());
      v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    return Json{{"has", hasIcmSolutions()}, {"players", players}, {"depths", depths}};
  });
}

}  // namespace vaskel::api
