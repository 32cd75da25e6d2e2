// Adapters for src/bots/.
#include "api/args.h"
#include "bots/decision.h"
#include "bots/persona.h"
#include "bots/persona_json.h"
#include "bots/reference.h"
#include "engine/hand_json.h"
#include "strategy/preflop/live_hand_of.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel::api {

namespace {
Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// Reads the required "hand" field. A parsing failure keeps its two texts but is wrapped again, so
// the caller learns which argument was at fault.
Result<HandState> argHand(const Json& args) {
  VASKEL_TRY(v, argField(args, "hand"));
  auto hand = handFromJson(*v);
  if (!hand) return argError("hand", hand.error().text.fr, hand.error().text.en);
  return hand;
}

// Picks the seat a command works on: an explicit "chair", or the seat to act when it is absent or
// null. Call it after argHand, since the bounds and the default both come from the parsed hand.
Result<int> argChair(const Json& args, const HandState& hand) {
  if (!args.contains("chair") || args["chair"].is_null()) {
    // A negative toAct means nobody is to act, so there is no default to fall back on.
    if (hand.toAct < 0) return argError("chair", "personne n’est à parler", "nobody is to act");
    return hand.toAct;
  }
  // The range check must come before occupied() and seat(), which take the chair as an index: with
  // n = 6, only 0 to 5 get through.
  VASKEL_TRY(chair, argInt(args, "chair", 0, hand.n - 1));
  if (!hand.occupied(chair)) return argError("chair", "siège vide", "empty seat");
  if (hand.seat(chair).hole[0] == kNoCard) return argError("chair", "pas de cartes à ce siège", "no cards at this seat");
  return chair;
}

// The decision context of a bot: {persona, tilt, icmPressure, vsHeroSteal, shoveRead}.
Result<DecisionContext> contextFromJson(const Json& v) {
  // Apart from the object itself nothing is mandatory: a missing persona or shoveRead leaves what
  // DecisionContext starts with, and the three numbers default to 0.
  if (!v.is_object()) return argError("context", "objet attendu", "expected an object");
  DecisionContext ctx;
  if (v.contains("persona")) {
    auto p = personaFromJson(v["persona"]);
    if (!p) return argError("context.persona", p.error().text.fr, p.error().text.en);
    ctx.persona = *p;
  }
  // Each name is paired with a pointer to its member of ctx, so one loop reads, checks and stores
  // all three. A further 0 to 1 setting needs only another pair.
  for (auto [name, dst] : {std::pair{"tilt", &ctx.tilt}, {"icmPressure", &ctx.icmPressure}, {"vsHeroSteal", &ctx.vsHeroSteal}}) {
    VASKEL_TRY(x, argNumber(v, name, 0));
    if (x < 0 || x > 1) return argError(std::string("context.") + name, "hors de [0, 1]", "outside [0, 1]");
    *dst = x;
  }
  // Once shoveRead is given, its seat, width and confidence are all required, as these argInt and
  // argNumber calls have no fallback.
  if (v.contains("shoveRead") && !v["shoveRead"].is_null()) {
    const Json& r = v["shoveRead"];
    ShoveRead read;
    VASKEL_TRY(seat, argInt(r, "seat", 0, 8));
    VASKEL_TRY(width, argNumber(r, "width"));
    VASKEL_TRY(confidence, argNumber(r, "confidence"));
    read.seat = seat;
    // Width and confidence are clamped where tilt and its neighbours are refused: a width of 1.4
    // becomes 1 without an error.
    read.width = std::clamp(width, 0.0, 1.0);
    read.confidence = std::clamp(confidence, 0.0, 1.0);
    ctx.shoveRead = read;
  }
  return ctx;
}

// Writes a preflop reference as JSON. "ranges" and "details" are always present, if need be empty,
// while the optional figures get a key only when they are set, so a reader must test for the key
// and not for null.
Json refJson(const PreflopRef& r) {
  Json ranges = Json::object();
  if (r.ranges.raise) ranges["raise"] = rangeJson(*r.ranges.raise);
  if (r.ranges.passive) ranges["passive"] = rangeJson(*r.ranges.passive);
  if (r.ranges.allin) ranges["allin"] = rangeJson(*r.ranges.allin);
  Json out{{"kind", r.kind},          {"label", textJson(r.label)}, {"fold", r.fold},
           {"passive", r.passive},    {"raise", r.raise},           {"allin", r.allin},
           {"passiveName", r.passiveName}, {"raiseToBB", r.raiseToBB}, {"ranges", ranges},
           {"widthPlay", r.widthPlay}, {"widthRaise", r.widthRaise}, {"widthCall", r.widthCall},
           {"pct", r.pct},            {"evaluated", r.evaluated},   {"exact", r.exact},
           {"source", r.source}};
  // Two levels of option: "ev" is left out when there are no values at all, and inside it an
  // action without a value has no key.
  if (r.ev) {
    Json ev = Json::object();
    if (r.ev->fold) ev["fold"] = *r.ev->fold;
    if (r.ev->passive) ev["passive"] = *r.ev->passive;
    if (r.ev->raise) ev["raise"] = *r.ev->raise;
    if (r.ev->allin) ev["allin"] = *r.ev->allin;
    out["ev"] = ev;
  }
  if (r.eq) out["eq"] = *r.eq;
  if (r.need) out["need"] = *r.need;
  if (r.villainRangePct) out["villainRangePct"] = *r.villainRangePct;
  if (r.villainRangeNash) out["villainRangeNash"] = *r.villainRangeNash;
  if (r.villainRangeSrc) out["villainRangeSrc"] = textJson(*r.villainRangeSrc);
  Json details = Json::array();
  for (const Text& d : r.details) details.push_back(textJson(d));
  out["details"] = details;
  return out;
}
// Writes a stored solution's answer as JSON. The first block of keys is always there; those added
// below it depend on the solution and the spot.
Json adviceJson(const SolverAdvice& a) {
  Json out{{"n", a.n},
           {"S", a.S},
           {"ante", a.ante},
           {"realS", a.realS},
           {"realAnte", a.realAnte},
           {"node", a.nodeKey},
           {"heroSeat", a.heroSeat},
           {"seatRole", a.seatRole},
           {"actions", a.actions},
           {"sizes", a.sizes},
           {"freq", a.freq},
           {"ev", a.ev},
           {"exploitMbb", a.exploitMbb},
           {"depthDev", a.depthDev},
           {"anteGap", a.anteGap},
           {"uneven", a.uneven},
           {"library", a.six ? "six" : "coach"}};
  if (a.six) out["solution"] = solutionName(a);
  if (a.sizeNote) out["sizeNote"] = textJson(*a.sizeNote);
  if (a.sizeGap) out["sizeGap"] = *a.sizeGap;
  // A negative villainSeat stands for no villain, so the three villain keys appear together or not
  // at all.
  if (a.villainSeat >= 0) {
    out["villainSeat"] = a.villainSeat;
    out["villainChair"] = a.villainChair;
    out["villainAction"] = a.villainAction;
  }
  if (a.villainRange) out["villainRange"] = rangeJson(*a.villainRange);
  // "coverage" is written only when coverageIssue has something to report; its absence means no
  // issue was raised.
  if (auto issue = coverageIssue(coverageOf(a))) out["coverage"] = textJson(*issue);
  return out;
}
}  // namespace

void registerBotsCommands(Registry& r) {
  // Draws `count` opponents in a row from one generator, as a tournament seats them.
  r.add("bots.persona", [](const Json& args) -> Result<Json> {
    // argRng takes "state" before "seed", so passing back the state returned by an earlier call
    // carries on its sequence instead of starting again.
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(buyIn, argNumber(args, "buyIn", 10));
    VASKEL_TRY(count, argInt(args, "count", 1, 1000, 1));
    std::string mix;
    // Without a mix, or with null, the findMix check is skipped and makeOpponent receives the
    // string as constructed.
    if (args.contains("mix") && !args["mix"].is_null()) {
      // VASKEL_TRY expands to several statements, so it needs a braced block and cannot be the
      // lone body of an if.
      VASKEL_TRY(m, argString(args, "mix"));
      if (!findMix(m)) return argError("mix", "table inconnue : " + m, "unknown table mix: " + m);
      mix = m;
    }
    if (buyIn < 0) return argError("buyIn", "doit être positif", "must not be negative");
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
      // Ids are numbered within one call: a count of 3 gives p1, p2 and p3, and the next call
      // starts at p1 again. A caller joining several batches has to rename them.
      std::string id = "p";
      id += std::to_string(i + 1);
      Persona p = makeOpponent(mix, rng, buyIn, id);
      Json j = personaToJson(p);
      j["skill"] = tierSkill(p);
      j["avatarColour"] = avatarColour(p.name);
      j["initials"] = initials(p.name);
      list.push_back(std::move(j));
    }
    return Json{{"personas", list}, {"state", stateJson(rng.state())}};
  });

  // The reference of a preflop decision; with a context, as that bot sees it.
  r.add("preflop.reference", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    if (hand.done || hand.street != Street::Preflop)
      return argError("hand", "la main n’est pas au préflop", "the hand is not preflop");
    VASKEL_TRY(chair, argChair(args, hand));
    // The context decides the point of view: preflopReference gets its address, or a null pointer
    // when it is absent or null. ctx lives only in this block, so the answer is turned into JSON
    // before leaving it.
    if (args.contains("context") && !args["context"].is_null()) {
      VASKEL_TRY(ctx, contextFromJson(args["context"]));
      return refJson(preflopReference(hand, chair, &ctx));
    }
    return refJson(preflopReference(hand, chair, nullptr));
  });

  // The stored equilibrium answer for a preflop decision: {advice} or {reason}.
  r.add("spot.advice", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    // "seat" is accepted as another name for "chair". It is copied over "chair" in a private copy
    // of the arguments, so it wins when both are given, a null seat means the seat to act, and
    // errors still name "chair".
    Json chairArgs = args;
    if (args.contains("seat")) chairArgs["chair"] = args["seat"];
    VASKEL_TRY(chair, argChair(chairArgs, hand));
    const SeatState& me = hand.seat(chair);
    SpotAdviceResult res = spotAdvice(liveHandOf(hand), chair, classOf(me.hole[0], me.hole[1]));
    // Having no stored answer is a successful result with a null advice and a reason. This relies
    // on spotAdvice filling offTree whenever advice is empty.
    if (!res.advice) return Json{{"advice", nullptr}, {"reason", textJson(*res.offTree)}};
    return Json{{"advice", adviceJson(*res.advice)}};
  });

  // One bot decision for the chair to act: {action: {type, to}, thinkMs, strength, state}.
  r.add("bots.decide", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argHand(args));
    VASKEL_TRY(rng, argRng(args));
    // Unlike in preflop.reference, the context is required here, because the persona that decides
    // is taken from it.
    VASKEL_TRY(ctxJson, argField(args, "context"));
    VASKEL_TRY(ctx, contextFromJson(*ctxJson));
    SeatRanges ranges(hand.n);
    if (args.contains("ranges") && !args["ranges"].is_null()) {
      const Json& list = args["ranges"];
      // The size limit keeps ranges[i] within the hand.n slots made above. A shorter list is fine:
      // seats past its end, like null items, keep their initial slot.
      if (!list.is_array() || static_cast<int>(list.size()) > hand.n)
        return argError("ranges", "une range (ou null) par siège", "one range (or null) per seat");
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_null()) continue;
        VASKEL_TRY(range, rangeFromJson(list[i], "ranges"));
        ranges[i] = range;
      }
    }
    int chair = hand.toAct;
    if (args.contains("chair") && !args["chair"].is_null()) {
      VASKEL_TRY(c, argInt(args, "chair", 0, 8));
      chair = c;
    }
    // rng is passed in here and its state read only afterwards, so the returned state is the one
    // to send with the next decision.
    VASKEL_TRY(d, botDecision(hand, chair, ctx.persona, ctx, ranges, rng));
    Json action{{"type", actionName(d.action.type)}};
    // "to" is present only when the action carries an amount.
    if (d.action.to) action["to"] = *d.action.to;
    return Json{{"action", action}, {"thinkMs", d.thinkMs}, {"strength", d.strength}, {"state", stateJson(rng.state())}};
  });

  // Lists what a table can be made of. Only the mixes' strength and its label depend on buyIn;
  // styles and leaks come straight from their tables.
  r.add("bots.mixes", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(buyIn, argNumber(args, "buyIn", 10));
    Json list = Json::array();
    for (const TableMix& m : tableMixes()) {
      TableStrength s = tableStrength(m.id, buyIn);
      list.push_back({{"id", m.id}, {"label", textJson(m.label)}, {"description", textJson(m.description)},
                      {"strength", s.score}, {"strengthLabel", textJson(s.label)}});
    }
    Json styles = Json::array();
    for (const StyleInfo& s : styleTable())
      styles.push_back({{"key", s.key}, {"label", textJson(s.label)}, {"short", s.shortLabel},
                        {"description", textJson(s.description)}, {"strength", s.strength}});
    Json leaks = Json::array();
    for (const LeakInfo& l : leakTable()) leaks.push_back({{"key", l.key}, {"fr", l.fr}, {"en", l.en}});
    return Json{{"mixes", list}, {"styles", styles}, {"leaks", leaks}};
  });
}

}  // namespace vaskel::api
