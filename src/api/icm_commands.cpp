// Adapters for src/icm/.
#include "api/args.h"
#include "api/list_args.h"
#include "icm/icm.h"
#include "icm/icm_format.h"
#include "icm/icm_live.h"
#include "icm/icm_pushfold.h"
#include "strategy/pushfold/table_view_json.h"

namespace vaskel::api {

namespace {

// Takes the field name because final and starting stacks obey the same limits as the plain
// "stacks": at least one, at most kMaxIcmPlayers.
Result<std::vector<double>> argStacks(const Json& args, const char* field = "stacks") {
  return argNumbers(args, field, 1, kMaxIcmPlayers);
}

// Two stages: argNumbers checks that there are 1 to 100 numbers, then checkPayouts judges them as
// a prize list. Handlers that use this get payouts that passed both.
Result<std::vector<double>> argPayouts(const Json& args) {
  VASKEL_TRY(payouts, argNumbers(args, "payouts", 1, 100));
  if (Status ok = checkPayouts(payouts); !ok) return ok.error();
  return payouts;
}

// Reads a TableView, not the engine's HandState. The adapters of the engine have a function of the
// same name; each sits in an unnamed namespace, so they do not clash.
Result<TableView> argHand(const Json& args) {
  VASKEL_TRY(hand, argField(args, "hand"));
  return tableViewFromJson(*hand);
}

Json weights(const Range& r) { return rangeJson(r); }

// Unfolds the solver's result for the page. The calling data is stored once per pair of pusher and
// caller; here it becomes square n by n tables, read as call[pusher][caller].
Json pushFoldJson(const IcmPushFoldResult& r) {
  const int n = r.n;
  const int pushers = static_cast<int>(r.pushEv.size());
  Json push = Json::array(), widths = Json::array();
  for (const Range& p : r.push) {
    push.push_back(weights(p));
    widths.push_back(rangeWidth(p));
  }
  Json call = Json::array(), callWidth = Json::array(), callEv = Json::array(), callFoldEv = Json::array();
  for (int i = 0; i < n; ++i) {
    Json c = Json::array(), cw = Json::array(), ce = Json::array(), cf = Json::array();
    for (int j = 0; j < n; ++j) {
      // A caller always comes after the pusher, so only cells above the diagonal are filled. With
      // n = 3 and two pushers these are (0,1), (0,2) and (1,2). `pair` is asked for no other
      // combination.
      if (i < pushers && j > i) {
        const int pr = r.pair(i, j);
        c.push_back(weights(r.call[pr]));
        cw.push_back(rangeWidth(r.call[pr]));
        ce.push_back(std::vector<double>(r.callEv[pr].begin(), r.callEv[pr].end()));
        cf.push_back(r.callFoldEv[pr]);
      } else {
        // Nulls hold the place of the impossible pairs; leaving them out would shift the columns
        // and break the lookup by caller.
        c.push_back(nullptr);
        cw.push_back(nullptr);
        ce.push_back(nullptr);
        cf.push_back(nullptr);
      }
    }
    call.push_back(c);
    callWidth.push_back(cw);
    callEv.push_back(ce);
    callFoldEv.push_back(cf);
  }
  Json pushEv = Json::array();
  for (const auto& e : r.pushEv) pushEv.push_back(std::vector<double>(e.begin(), e.end()));
  // The spec is sent back with the solution, so a reply can be matched to the stacks, payouts and
  // ante it was solved for.
  return Json{{"spec", {{"stacks", r.spec.stacks}, {"payouts", r.spec.payouts}, {"ante", r.spec.ante},
                        {"anteType", r.spec.anteType}}},
              {"n", n},
              {"push", push},
              {"pushWidth", widths},
              {"call", call},
              {"callWidth", callWidth},
              {"pushEv", pushEv},
              {"foldEv", r.foldEv},
              {"callEv", callEv},
              {"callFoldEv", callFoldEv},
              {"exploit", r.exploit},
              {"iters", r.iters},
              {"ms", r.ms}};
}

}  // namespace

void registerIcmCommands(Registry& r) {
  r.add("icm.equity", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stacks, argStacks(args));
    VASKEL_TRY(payouts, argPayouts(args));
    return Json{{"equities", icmEquity(stacks, payouts)}};
  });

  r.add("icm.finalStacks", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(finals, argStacks(args, "finals"));
    VASKEL_TRY(starting, argStacks(args, "starting"));
    // The two lists are read side by side, entry i being the same player in both, so their lengths
    // must agree.
    if (finals.size() != starting.size())
      return argError("starting", "un tapis de départ par tapis final", "one starting stack per final stack");
    VASKEL_TRY(payouts, argPayouts(args));
    return Json{{"equities", icmOfFinalStacks(finals, starting, payouts)}};
  });

  r.add("icm.referencePayouts", [](const Json&) -> Result<Json> {
    const auto& p = referencePayouts();
    return Json{{"payouts", std::vector<double>(p.begin(), p.end())}};
  });

  r.add("icm.reference", [](const Json& args) -> Result<Json> {
    // The limit here is a plain 9, not kMaxIcmPlayers, and no payouts are asked for: the caller
    // supplies stacks alone.
    VASKEL_TRY(stacks, argNumbers(args, "stacks", 1, 9));
    return Json{{"equities", referenceIcm(stacks)}, {"chipValue", chipValue(stacks)}};
  });

  r.add("icm.chipValue", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stacks, argNumbers(args, "stacks", 1, 9));
    return Json{{"chipValue", chipValue(stacks)}};
  });

  r.add("icm.poolPercent", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(value, argNumber(args, "value"));
    return Json{{"text", poolPercent(value)}};
  });

  // Value change of a terminal's lists of final stacks.
  r.add("icm.valueChange", [](const Json& args) -> Result<Json> {
    // Read first because its length sets the length of each list in `finals`.
    VASKEL_TRY(starting, argStacks(args, "starting"));
    VASKEL_TRY(list, argField(args, "finals"));
    if (!list->is_array() || list->empty() || list->size() > 720)
      return argError("finals", "liste de listes de tapis attendue", "expected a list of stack lists");
    std::vector<std::vector<double>> finals;
    for (const Json& f : *list) {
      // Minimum and maximum are both the number of starting stacks, so with three players a list
      // of two or four numbers is refused. One bad list fails the whole request.
      auto one = numbersFromJson(f, "finals", static_cast<int>(starting.size()), static_cast<int>(starting.size()));
      if (!one) return one.error();
      finals.push_back(*one);
    }
    VASKEL_TRY(mode, argString(args, "mode"));
    if (mode != "chip" && mode != "icm") return argError("mode", "« chip » ou « icm » attendu", "expected \"chip\" or \"icm\"");
    std::vector<double> payouts;
    // Payouts are required only in "icm" mode. In "chip" mode the vector stays empty, and a
    // payouts field in the request is not looked at.
    if (mode == "icm") {
      VASKEL_TRY(p, argPayouts(args));
      payouts = p;
    }
    return Json{{"changes", valueChangeOfFinals(finals, starting, mode == "chip" ? ValueMode::Chip : ValueMode::Icm, payouts)}};
  });

  r.add("icm.callShove", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    VASKEL_TRY(hero, argInt(args, "hero", 0, 9));
    VASKEL_TRY(equity, argNumber(args, "equity"));
    // The equity is a fraction: an even chance is 0.5, and 50 is refused.
    if (equity < 0 || equity > 1) return argError("equity", "doit être entre 0 et 1", "must be between 0 and 1");
    VASKEL_TRY(payouts, argPayouts(args));
    auto res = callShoveIcm(hand, hero, equity, payouts);
    // No result is not an error: the command succeeds with null, and the caller has to test for it
    // before reading the fields.
    if (!res) return Json(nullptr);
    return Json{{"call", res->call},   {"fold", res->fold},     {"win", res->win},
                {"lose", res->lose},   {"names", res->names},   {"stacks", res->stacks},
                {"pay", res->pay},     {"hero", res->hero},     {"villain", res->villain},
                {"risk", {{"toCall", res->toCall}, {"final", res->finalPot}}}};
  });

  r.add("icm.shove", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    VASKEL_TRY(hero, argInt(args, "hero", 0, 9));
    VASKEL_TRY(range, argRange(args, "range"));
    VASKEL_TRY(payouts, argPayouts(args));
    std::vector<ShoveCaller> callers;
    // Keeps two cases apart. Without callers, or with null, shoveIcm gets a null pointer; an empty
    // list is still a list, and its address is passed.
    const bool given = args.contains("callers") && !args["callers"].is_null();
    if (given) {
      const Json& list = args["callers"];
      if (!list.is_array()) return argError("callers", "liste attendue", "expected a list");
      for (const Json& c : list) {
        // The type is tested before get<int>, which would otherwise throw on a text chair or
        // silently cut a fraction.
        if (!c.is_object() || !c.contains("chair") || !c["chair"].is_number_integer())
          return argError("callers", "chaque entrée est {chair, range}", "each entry is {chair, range}");
        // The range starts empty and stays so when the entry names only a chair or gives a null
        // range.
        ShoveCaller sc{c["chair"].get<int>(), std::nullopt};
        if (c.contains("range") && !c["range"].is_null()) {
          auto rr = rangeFromJson(c["range"], "callers");
          if (!rr) return rr.error();
          sc.range = *rr;
        }
        callers.push_back(sc);
      }
    }
    auto res = shoveIcm(hand, hero, range, payouts, given ? &callers : nullptr);
    if (!res) return Json(nullptr);
    return Json{{"push", res->push}, {"fold", res->fold}, {"lines", res->lines}};
  });

  r.add("icm.section", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stacks, argStacks(args));
    VASKEL_TRY(payouts, argPayouts(args));
    std::vector<std::string> names;
    if (args.contains("names") && args["names"].is_array()) {
      // An entry that is not text becomes "?" instead of being dropped, so the names after it stay
      // beside their own stacks.
      for (const Json& n : args["names"]) names.push_back(n.is_string() ? n.get<std::string>() : "?");
    }
    // Also catches a request without names: the list is then empty while there is at least one
    // stack.
    if (names.size() != stacks.size())
      return argError("names", "un nom par tapis", "one name per stack");
    // A request that leaves the hero out gets -1, which is no index in the list.
    VASKEL_TRY(hero, argInt(args, "hero", -1, 9, -1));
    IcmSection s = icmSection(names, stacks, payouts, hero);
    return Json{{"title", s.title}, {"lines", s.lines}};
  });

  r.add("icm.pushFold", [](const Json& args) -> Result<Json> {
    // The list is looked at before argNumbers so that a wrong number of players gets its own
    // message. argNumbers then goes over the same field with the same limits for its contents.
    VASKEL_TRY(list, argField(args, "stacks"));
    if (!list->is_array() || list->size() < 2 || list->size() > kIcmPushFoldMaxPlayers)
      return makeError("push/fold ICM : 2 à 9 joueurs", "ICM push/fold: 2 to 9 players");
    IcmPushFoldSpec spec;
    VASKEL_TRY(stacks, argNumbers(args, "stacks", 2, kIcmPushFoldMaxPlayers));
    VASKEL_TRY(payouts, argPayouts(args));
    VASKEL_TRY(ante, argNumber(args, "ante", 0));
    spec.stacks = stacks;
    spec.payouts = payouts;
    spec.ante = ante;
    // An anteType that is missing or not text is passed over, and the spec keeps the value it was
    // created with.
    if (args.contains("anteType") && args["anteType"].is_string()) spec.anteType = args["anteType"].get<std::string>();
    VASKEL_TRY(iterations, argInt(args, "iterations", 1, 100000, 1000));
    // The solver receives both a cap on iterations and a target, 1000 and 0.02 when the caller
    // gives neither. Zero is an accepted target.
    VASKEL_TRY(target, argNumber(args, "target", 0.02));
    if (target < 0) return argError("target", "ne peut pas être négative", "cannot be negative");
    VASKEL_TRY(res, icmPushFold(spec, iterations, target));
    return pushFoldJson(*res);
  });
}

}  // namespace vaskel::api
