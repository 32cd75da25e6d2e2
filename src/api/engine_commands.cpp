// Adapters for src/engine/: the hand engine, positions and the hero's figures.
// A hand crosses the boundary whole, as the JSON of `handToJson`.
#include "api/args.h"
#include "engine/figures.h"
#include "engine/hand.h"
#include "engine/hand_json.h"
#include "engine/position.h"

namespace vaskel::api {

namespace {

// Null keeps "no value" apart from a computed 0, which the page would otherwise show as a real
// figure.
Json optionalJson(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

// Null stands for "nobody can act", as in a finished hand; otherwise the reply lists what the
// player to act may do.
Json legalJson(const std::optional<LegalActions>& l) {
  if (!l) return nullptr;
  return Json{{"canFold", l->canFold}, {"canCheck", l->canCheck}, {"toCall", l->toCall}, {"canRaise", l->canRaise},
              {"minTo", l->minTo},     {"maxTo", l->maxTo},       {"isBet", l->isBet}};
}

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// Rebuilds the hand from the request every time. No hand is kept between commands, so the caller
// must send back the latest JSON it received.
Result<HandState> argHand(const Json& args) {
  VASKEL_TRY(v, argField(args, "hand"));
  return handFromJson(*v);
}

// Needs the parsed hand because the upper bound is its number of chairs: with three, seats 0 to 2
// pass. The range is checked first, so `occupied` is asked only about a chair that exists.
Result<int> argSeat(const Json& args, const HandState& hand) {
  VASKEL_TRY(seat, argInt(args, "seat", 0, hand.n - 1));
  if (!hand.occupied(seat)) return argError("seat", "siège vide", "empty chair");
  return seat;
}

// Only the form is judged here, that is a known action name. Whether the move is legal is left to
// applyAction, which knows the hand.
Result<Action> argAction(const Json& args) {
  VASKEL_TRY(a, argActionFields(args, "action"));
  auto type = actionFromName(a.type);
  if (!type)
    return argError("action.type", "fold, check, call, bet ou raise attendu", "expected fold, check, call, bet or raise");
  return Action{*type, a.to};
}

Json situationJson(const PreflopSituation& s) {
  return Json{{"kind", situationKindName(s.kind)}, {"raiser", s.raiser},         {"raiseTo", s.raiseTo},
              {"raises", s.raises},                {"callers", s.callers},       {"limpers", s.limpers},
              {"heroOpened", s.heroOpened},        {"raiserAllIn", s.raiserAllIn}, {"firstRaiser", s.firstRaiser}};
}

// Turns the hero's figures into JSON, with null for each optional figure that is missing. Labels
// are sent in the current language, and the outs label also in both.
Json figuresJson(const HeroFigures& f) {
  Json opponents = Json::array();
  for (const OpponentFigures& o : f.opponents)
    opponents.push_back({{"seat", o.seat}, {"name", o.name}, {"effectiveBB", o.effectiveBB},
                         {"rangeWidth", optionalJson(o.rangeWidth)}});
  Json outs = nullptr;
  if (f.outs) {
    Json cards = Json::array();
    for (Card c : f.outs->cards) cards.push_back(cardText(c));
    outs = {{"outs", f.outs->outs}, {"label", f.outs->label.current()}, {"labelText", textJson(f.outs->label)},
            {"cards", cards}};
  }
  Json j{{"toCall", f.toCall},       {"pot", f.pot},
         {"potOdds", optionalJson(f.potOdds)}, {"neededEquity", optionalJson(f.neededEquity)},
         {"opponents", opponents},   {"deadMoneyBB", f.deadMoneyBB},
         {"spr", optionalJson(f.spr)}, {"outs", outs},
         {"equity", optionalJson(f.equity)}};
  // The number of trials and the source describe an equity, so the two keys are left out when
  // there is none.
  if (f.equity) {
    j["trials"] = f.trials;
    j["equitySource"] = f.equitySource.current();
  }
  return j;
}

}  // namespace

void registerEngineCommands(Registry& r) {
  r.add("hand.start", [](const Json& args) -> Result<Json> {
    // The table settings sit at the top level of the arguments, beside the generator's seed or
    // state, not under a "hand" field.
    VASKEL_TRY(input, handInputFromJson(args));
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(hand, startHand(input, rng));
    // Read after startHand has used the generator, so the caller can go on from this state for the
    // next hand.
    const RngState& s = rng.state();
    return Json{{"hand", handToJson(hand)},
                {"legal", legalJson(legalActions(hand))},
                {"state", {{"a", s.a}, {"b", s.b}, {"c", s.c}, {"d", s.d}}}};
  });

  r.add("hand.legal", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    return legalJson(legalActions(hand));
  });

  r.add("hand.act", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    VASKEL_TRY(action, argAction(args));
    // Changes the local copy in place. On a refusal only the error is returned, and the caller's
    // own JSON is still the hand before the action.
    Status applied = applyAction(hand, action);
    if (!applied) return applied.error();
    return Json{{"hand", handToJson(hand)}, {"legal", legalJson(legalActions(hand))}};
  });

  r.add("hand.situation", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    VASKEL_TRY(seat, argSeat(args, hand));
    // This name is also the key for the phrase below, whose result is dereferenced without a test:
    // a position name added to the engine needs a phrase too.
    const char* name = positionName(hand, seat);
    return Json{{"positionIndex", positionIndex(hand, seat)},
                {"positionName", name},
                {"positionPhrase", textJson(*positionPhrase(name))},
                {"situation", situationJson(preflopSituation(hand, seat))},
                {"effectiveStack", effectiveStack(hand, seat)}};
  });

  r.add("hand.figures", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    VASKEL_TRY(seat, argSeat(args, hand));
    VASKEL_TRY(withEquity, argBool(args, "equity", false));
    // One slot per chair, empty at first, so a chair without a range in the request stays
    // "unknown".
    std::vector<std::optional<Range>> ranges(hand.n);
    if (args.contains("ranges") && !args["ranges"].is_null()) {
      const Json& list = args["ranges"];
      // The list may be shorter than the table, and the chairs it does not reach keep no range. A
      // longer one is refused, since `ranges` has only hand.n slots to write to.
      if (!list.is_array() || static_cast<int>(list.size()) > hand.n)
        return argError("ranges", "une range (ou null) par siège attendue", "expected one range (or null) per chair");
      for (size_t c = 0; c < list.size(); ++c) {
        // A null is skipped but still counts as a place: in [null, "QQ+"] the range belongs to
        // chair 1.
        if (list[c].is_null()) continue;
        auto range = rangeFromJson(list[c], "ranges[" + std::to_string(c) + "]");
        if (!range) return range.error();
        ranges[c] = *range;
      }
    }
    return figuresJson(heroFigures(hand, seat, ranges, withEquity));
  });
}

}  // namespace vaskel::api
