// Adapters for src/coach/.
#include "api/args.h"
#include "coach/preflop_coach.h"
#include "coach/verdict_json.h"
#include "engine/hand.h"
#include "engine/hand_json.h"

namespace vaskel::api {

// The checks run from the hand to the chair to the action, each relying on the one before, and the
// grading options are read last.
void registerCoachCommands(Registry& r) {
  // The verdict on a hero decision, before it is applied: {hand, chair?, action: {type, to?}, level?, enabled?}.
  r.add("coach.preflopVerdict", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(handJson, argField(args, "hand"));
    auto hand = handFromJson(*handJson);
    if (!hand) return argError("hand", hand.error().text.fr, hand.error().text.en);
    // This must precede the chair, whose default is toAct and would otherwise be negative.
    if (hand->done || hand->toAct < 0) return argError("hand", "la donne est finie", "the hand is over");
    VASKEL_TRY(chair, argInt(args, "chair", 0, hand->n - 1, hand->toAct));
    if (!hand->occupied(chair)) return argError("chair", "siège vide", "empty chair");
    if (chair != hand->toAct) return argError("chair", "ce n’est pas à ce siège de parler", "it is not this chair's turn");
    VASKEL_TRY(a, argActionFields(args, "action"));
    auto type = actionFromName(a.type);
    if (!type) return argError("action.type", "action inconnue : " + a.type, "unknown action: " + a.type);
    const Action action{*type, a.to};
    // Only a decision the rules allow is graded: the engine tries it on a copy.
    HandState probe = *hand;
    // applyAction changes the state it is given, so it works on probe; preflopVerdict below needs
    // the hand as it stood before the action.
    if (Status legal = applyAction(probe, action); !legal)
      return argError("action", legal.error().text.fr, legal.error().text.en);
    std::string level = "intermediaire";
    if (args.contains("level")) {
      VASKEL_TRY(l, argString(args, "level"));
      if (l != "debutant" && l != "intermediaire" && l != "exigeant")
        return argError("level", "debutant, intermediaire ou exigeant attendu", "expected debutant, intermediaire or exigeant");
      level = l;
    }
    VASKEL_TRY(enabled, argBool(args, "enabled", true));
    // The level supplies a full set of settings first, then thresholdBB replaces that one value.
    // In the reverse order the level would overwrite the caller's threshold.
    PreflopCoachOptions options{coachSettingsFor(level, enabled), std::nullopt};
    if (args.contains("thresholdBB")) {
      VASKEL_TRY(t, argNumber(args, "thresholdBB"));
      if (t < 0 || t > 100) return argError("thresholdBB", "seuil de 0 à 100 BB attendu", "expected a threshold from 0 to 100 BB");
      options.coach.thresholdBB = t;
    }
    auto v = preflopVerdict(*hand, chair, action, options);
    // No verdict is a success with a null result, not an error, so callers must test for null
    // before reading any field.
    if (!v) return Json(nullptr);
    return verdictToJson(*v);
  });
}

}  // namespace vaskel::api
