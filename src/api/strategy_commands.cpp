// Adapters for src/strategy/pushfold/ (push/fold spots, charts and table views).
#include <cmath>

#include "api/args.h"
#include "api/list_args.h"
#include "core/equity.h"
#include "strategy/pushfold/pushfold.h"
#include "strategy/pushfold/pushfold_chart.h"
#include "strategy/pushfold/table_view_json.h"

namespace vaskel::api {

namespace {

// The same range in three forms: the weights for a program, the text for a reader and the width as
// one number.
Json rangeResult(const Range& r) {
  return Json{{"weights", rangeJson(r)}, {"text", rangeText(r)}, {"width", rangeWidth(r)}};
}

// Uses the field names argSpot reads under "spot", so a reply can be sent back unchanged as an
// argument.
Json spotJson(const PushFoldSpot& s) {
  return Json{{"stack", s.stack}, {"pusherPost", s.pusherPost}, {"callerPosts", s.callerPosts}, {"dead", s.dead}};
}

// A table position: -1 small blind, 0 button, k chairs before the button.
// Heads-up the button is the small blind (-1 or 0); otherwise up to
// players - 3 chairs before the button.
Result<int> argPlayers(const Json& args) { return argInt(args, "players", 2, 10, 9); }
// Players must be read first, as the upper bound depends on them: 9 players allow -1 to 6, 3
// players allow -1 to 0. Heads-up needs its own case because players - 3 would give -1 and shut
// out the button.
Result<int> argPosition(const Json& args, int players) {
  return argInt(args, "position", -1, players == 2 ? 0 : players - 3);
}

Result<double> argStack(const Json& args) {
  VASKEL_TRY(stack, argNumber(args, "stack"));
  // Written as a negation so that NaN, which compares false with everything, is refused too.
  if (!(stack > 0)) return argError("stack", "doit être positif", "must be positive");
  if (stack > kMaxPushFoldBB)
    return argError("stack", "au plus 1 000 000 BB", "at most 1,000,000 BB");
  return stack;
}

Result<double> argAnte(const Json& args) {
  VASKEL_TRY(ante, argNumber(args, "ante", 0));
  // Zero passes, being also the default when the field is absent.
  if (ante < 0) return argError("ante", "ne peut pas être négative", "cannot be negative");
  if (ante > kMaxPushFoldBB) return argError("ante", "au plus 1 000 000 BB", "at most 1,000,000 BB");
  return ante;
}

// {spot: {stack, pusherPost, callerPosts, dead}} or the standard spot of
// {stack, position, players, ante}.
Result<PushFoldSpot> argSpot(const Json& args) {
  PushFoldSpot s;
  // A null "spot" counts as absent and falls through to the standard spot.
  if (args.is_object() && args.contains("spot") && !args["spot"].is_null()) {
    const Json& j = args["spot"];
    if (!j.is_object()) return argError("spot", "objet attendu", "expected an object");
    VASKEL_TRY(stack, argNumber(j, "stack"));
    VASKEL_TRY(post, argNumber(j, "pusherPost", 0));
    // At least one caller is required, which keeps the highest caller index in pushfold.callEv at
    // 0 or more.
    VASKEL_TRY(posts, argNumbers(j, "callerPosts", 1, 9));
    // Unlike pusherPost, dead has no default: leaving it out is an error.
    VASKEL_TRY(dead, argNumber(j, "dead"));
    s = {stack, post, posts, dead};
  } else {
    VASKEL_TRY(stack, argStack(args));
    VASKEL_TRY(players, argPlayers(args));
    VASKEL_TRY(position, argPosition(args, players));
    VASKEL_TRY(ante, argAnte(args));
    s = pushFoldSpot(stack, position, players, ante);
  }
  // Both forms end in checkSpot. A spot given field by field has not passed through argStack or
  // argAnte, so this is its check as a whole.
  if (Status ok = checkSpot(s); !ok) return ok.error();
  return s;
}

// Reads exactly count ranges, in caller order, and stops at the first one that does not parse. The
// count comes from the spot: position 0 with 9 players leaves the two blinds to act, so a list
// holding just "QQ+" is answered with "2 ranges expected".
Result<std::vector<Range>> argRanges(const Json& args, const char* field, size_t count) {
  VASKEL_TRY(v, argField(args, field));
  if (!v->is_array() || v->size() != count)
    return argError(field, std::to_string(count) + " ranges attendues (une par joueur derrière)",
                    std::to_string(count) + " ranges expected (one per player behind)");
  std::vector<Range> out;
  for (const Json& item : *v) {
    auto r = rangeFromJson(item, field);
    if (!r) return r.error();
    out.push_back(*r);
  }
  return out;
}

// Pairs a result with the spot it was solved for. The spot must be the matching one, since the
// exploitability is worked out here from both and is not stored in the result.
Json solutionJson(const PushFoldSpot& spot, const PushFoldResult& r) {
  Json calls = Json::array();
  for (const Range& c : r.calls) calls.push_back(rangeResult(c));
  return Json{{"spot", spotJson(spot)},
              {"push", rangeResult(r.push)},
              {"calls", calls},
              {"evPush", std::vector<double>(r.evPush.begin(), r.evPush.end())},
              {"exploit", pushFoldExploitability(spot, r)}};
}

}  // namespace

// In these handlers a failed VASKEL_TRY returns its error as the reply, so the lines below it work
// on values already checked. Arguments that bound others are therefore read first, such as players
// before position.
void registerStrategyCommands(Registry& r) {
  r.add("pushfold.chart", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stack, argStack(args));
    VASKEL_TRY(players, argPlayers(args));
    VASKEL_TRY(position, argPosition(args, players));
    VASKEL_TRY(ante, argAnte(args));
    const int record = chartRecordIndex(chartStackIndex(stack), chartPositionIndex(position, players), chartAnteIndex(ante));
    // The grid point tells the page which stack and ante the chart answered for, as these can
    // differ from the ones asked.
    ChartGridPoint g = chartGridPoint(stack, ante);
    Json out = rangeResult(pushChart(stack, position, players, ante));
    out["record"] = record;
    out["grid"] = Json{{"stack", g.stack}, {"ante", g.ante}};
    out["covered"] = chartCovers(stack, ante);
    out["embedded"] = hasPushFoldChart();
    return out;
  });

  r.add("pushfold.gridPoint", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stack, argNumber(args, "stack"));
    VASKEL_TRY(ante, argAnte(args));
    ChartGridPoint g = chartGridPoint(stack, ante);
    return Json{{"stack", g.stack}, {"ante", g.ante}, {"covered", chartCovers(stack, ante)}};
  });

  r.add("pushfold.spot", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(spot, argSpot(args));
    return spotJson(spot);
  });

  r.add("pushfold.spotFromHand", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, argField(args, "hand"));
    auto view = tableViewFromJson(*hand);
    if (!view) return view.error();
    VASKEL_TRY(chair, argInt(args, "chair", 0, 9));
    // Chips are turned into big blinds: with bb 100, a 1000-chip pusher facing bets of 50 and 100
    // gives a stack of 10 and caller posts of 0.5 and 1.
    VASKEL_TRY(spot, pushSpotFromHand(*view, chair));
    return spotJson(spot);
  });

  r.add("pushfold.callShare", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cls, argClass(args, "class"));
    VASKEL_TRY(range, argRange(args, "range"));
    return Json{{"share", callShare(cls, range)}};
  });

  // EV of shoving a class: against given calling ranges, or against the best
  // response to a shoving range.
  r.add("pushfold.pushEv", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cls, argClass(args, "class"));
    VASKEL_TRY(spot, argSpot(args));
    // When both are sent, "calls" wins and "push" is not read. The spot comes first because its
    // number of callers fixes how many ranges are expected.
    if (args.contains("calls")) {
      VASKEL_TRY(calls, argRanges(args, "calls", spot.callerPosts.size()));
      return Json{{"ev", pushEv(cls, spot, calls)}};
    }
    VASKEL_TRY(push, argRange(args, "push"));
    return Json{{"ev", pushEvVsBestResponse(cls, spot, push)}};
  });

  r.add("pushfold.callEv", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(cls, argClass(args, "class"));
    VASKEL_TRY(spot, argSpot(args));
    // A caller is an index into callerPosts: with two callers, 0 or 1 is accepted.
    VASKEL_TRY(caller, argInt(args, "caller", 0, static_cast<int>(spot.callerPosts.size()) - 1));
    VASKEL_TRY(push, argRange(args, "push"));
    return Json{{"ev", callEvVsPush(cls, spot, caller, push)}};
  });

  r.add("pushfold.bestResponse", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(spot, argSpot(args));
    VASKEL_TRY(push, argRange(args, "push"));
    Json calls = Json::array();
    // The replies keep the order of bestResponseCalls, which the page matches to callers by index.
    for (const Range& c : bestResponseCalls(spot, push)) calls.push_back(rangeResult(c));
    return Json{{"calls", calls}};
  });

  r.add("pushfold.solve", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(spot, argSpot(args));
    VASKEL_TRY(iterations, argInt(args, "iterations", 1, 100000, 90));
    return solutionJson(spot, solvePushFold(spot, iterations));
  });

  r.add("pushfold.cached", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stack, argStack(args));
    VASKEL_TRY(players, argPlayers(args));
    VASKEL_TRY(position, argPosition(args, players));
    VASKEL_TRY(ante, argAnte(args));
    // The key holds the rounded inputs: stack 10.3 and ante 0.12 become 10.5 and 0.125, with the
    // text "10.5|0|9|0.125".
    PushFoldKey key = pushFoldKey(stack, position, players, ante);
    auto solved = cachedPushFold(stack, position, players, ante);
    // The spot is rebuilt from the key and not from the raw arguments, so the exploitability is
    // measured on the rounded stack and ante.
    Json out = solutionJson(pushFoldSpot(key.stack, key.position, 9, key.ante), *solved);
    out["key"] = key.text;
    return out;
  });
}

}  // namespace vaskel::api
