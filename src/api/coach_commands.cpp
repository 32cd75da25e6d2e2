// Adapters for src/coach/.
#include "api/args.h"
#include "coach/preflop_coach.h"
#include "coach/verdict_json.h"
#include "engine/hand_json.h"

namespace vaskel::api {

void registerCoachCommands(Registry& r) {
  // The verdict on a hero decision, before it is applied: {hand, chair?, action: {type, to?}, level?, enabled?}.
  r.add("coach.preflopVerdict", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(handJson, argField(args, "hand"));
    auto hand = handFromJson(*handJson);
    if (!hand) return argError("hand", hand.error().text.fr, hand.error().text.en);
    int chair = hand->toAct;
    if (args.contains("chair") && !args["chair"].is_null()) {
      VASKEL_TRY(c, argInt(args, "chair", 0, 8));
      chair = c;
    }
    VASKEL_TRY(a, argField(args, "action"));
    VASKEL_TRY(typeName, argString(*a, "type"));
    auto type = actionFromName(typeName);
    if (!type) return argError("action.type", "action inconnue : " + typeName, "unknown action: " + typeName);
    Action action{*type, std::nullopt};
    if (a->contains("to") && !(*a)["to"].is_null()) {
      VASKEL_TRY(to, argNumber(*a, "to"));
      action.to = to;
    }
    std::string level = "intermediaire";
    if (args.contains("level")) {
      VASKEL_TRY(l, argString(args, "level"));
      level = l;
    }
    VASKEL_TRY(enabled, argBool(args, "enabled", true));
    PreflopCoachOptions options{coachSettingsFor(level, enabled), std::nullopt};
    if (args.contains("thresholdBB")) {
      VASKEL_TRY(t, argNumber(args, "thresholdBB"));
      options.coach.thresholdBB = t;
    }
    auto v = preflopVerdict(*hand, chair, action, options);
    if (!v) return Json(nullptr);
    return verdictToJson(*v);
  });
}

}  // namespace vaskel::api
