// Adapters for the preflop and ICM drills of the Training tab: the heads-up
// ranges drill ("hudrill.*") and the ICM and EV drills ("icmdrill.*"). A
// question goes to the page whole; to grade, the page hands back the step or
// the figures a grade needs. The page keeps the generator's state.
#include "api/args.h"
#include "api/list_args.h"
#include "icm/icm.h"
#include "strategy/preflop/coach_data.h"
#include "training/hu_drill.h"
#include "training/icm_drills.h"
#include "training/pushfold_drill.h"

namespace vaskel::api {

namespace {

// Makes one inner array per row, in the same order; no rows give an empty array and not null.
Json rowsJson(const std::vector<std::vector<double>>& rows) {
  Json out = Json::array();
  for (const auto& r : rows) out.push_back(r);
  return out;
}

Json handJson(const DealtClass& h) { return Json{{"cls", h.cls}, {"name", handClass(h.cls).name}, {"cards", cardsJson(h.cards)}}; }

// The reply carries the answer and its tolerance along with the prompt, because the page must send
// the step back to icmdrill.grade, which keeps no copy.
Json stepJson(const DrillStep& s) {
  Json j = {{"prompt", s.prompt}, {"unit", s.unit}, {"answer", s.answer}, {"tol", s.tol},
            {"choices", s.choices}, {"explain", s.explain}};
  // The two optional messages are left out when empty, so the page must test for the key.
  if (!s.onRight.empty()) j["onRight"] = s.onRight;
  if (!s.onWrong.empty()) j["onWrong"] = s.onWrong;
  // For a choice the answer is an index held as a number: with three choices, 1 gives the text of
  // the second one. An index outside the list gives an empty text instead of reading past the end.
  // Other units go through stepValueText.
  j["answerText"] = s.unit == "choice" ? (s.answer >= 0 && s.answer < s.choices.size() ? s.choices[static_cast<size_t>(s.answer)] : "")
                                       : stepValueText(s, s.answer);
  return j;
}

Json stepsJson(const std::vector<DrillStep>& steps) {
  Json out = Json::array();
  for (const DrillStep& s : steps) out.push_back(stepJson(s));
  return out;
}

// Shared by the spot, call and bubble commands, so a field added or renamed here changes all three
// replies.
Json spotJson(const IcmCallSpot& s) {
  return Json{{"risk", s.risk},         {"foldStacks", s.foldStacks}, {"winStacks", s.winStacks},
              {"loseStacks", s.loseStacks}, {"fold", s.fold},     {"win", s.win},
              {"lose", s.lose},         {"chipNeed", s.chipNeed},     {"icmNeed", s.icmNeed},
              {"riskPremium", s.riskPremium}, {"eq", s.eq},       {"callUSD", s.callUSD},
              {"busts", s.busts}};
}

const char* actionKind(Action a) { return actionName(a); }

// Rebuilds from the page's JSON only what grading reads: the unit, the answer, and then either the
// choices or the tolerance. The prompt and the explanations are not read back, so they keep their
// defaults in the returned step. The first field that fails ends the reading with its error.
Result<DrillStep> stepOfJson(const Json& j) {
  DrillStep s;
  VASKEL_TRY(unit, argString(j, "unit"));
  VASKEL_TRY(answer, argNumber(j, "answer"));
  s.unit = unit;
  s.answer = answer;
  // The unit decides which other fields are required: a choice needs its list of texts and no
  // tolerance, a figure needs a tolerance and no list.
  if (unit == "choice") {
    if (!j.contains("choices") || !j["choices"].is_array())
      return argError("step.choices", "liste de choix attendue", "expected a list of choices");
    for (const Json& c : j["choices"]) {
      if (!c.is_string()) return argError("step.choices", "liste de choix attendue", "expected a list of choices");
      s.choices.push_back(c.get<std::string>());
    }
  } else if (unit == "%" || unit == "BB" || unit == "$") {
    VASKEL_TRY(tol, argNumber(j, "tol"));
    // Written as a negation so that NaN is refused too, since any comparison with NaN is false. A
    // tolerance of 0 is accepted.
    if (!(tol >= 0)) return argError("step.tol", "tolérance positive ou nulle attendue", "expected a tolerance of 0 or more");
    s.tol = tol;
  } else {
    return argError("step.unit", "« % », « BB », « $ » ou « choice » attendu", "expected \"%\", \"BB\", \"$\" or \"choice\"");
  }
  return s;
}

// Starts from the default options and replaces only those the page sent. Missing or null options
// mean all defaults; a value that is present but not an object is an error. The texts themselves
// are not compared with known values here.
Result<HuOptions> huOptions(const Json& args) {
  HuOptions o;
  if (!args.contains("options") || args["options"].is_null()) return o;
  const Json& j = args["options"];
  if (!j.is_object()) return argError("options", "objet attendu", "expected an object");
  // Inside the object only an absent key keeps its default: a key holding null is still read as a
  // value.
  if (j.contains("families")) {
    VASKEL_TRY(f, argTexts(j, "families"));
    o.families = f;
  }
  if (j.contains("stack")) {
    VASKEL_TRY(s, argString(j, "stack"));
    o.stack = s;
  }
  if (j.contains("ante")) {
    VASKEL_TRY(a, argString(j, "ante"));
    o.ante = a;
  }
  if (j.contains("focus")) {
    VASKEL_TRY(f, argString(j, "focus"));
    o.focus = f;
  }
  return o;
}

// Joins the raw question with the texts and seats of its view, so that the page can draw the table
// without working anything out. The figures that hudrill.grade needs later, freq and ev, go out in
// the same reply.
Json huQuestionJson(const HuQuestion& q) {
  const HuView v = huView(q);
  Json actions = Json::array();
  // Actions, sizes and button labels are parallel lists: index a is the same action in all three,
  // and the page sends that index back as "chosen".
  for (size_t a = 0; a < q.actions.size(); ++a)
    actions.push_back({{"kind", actionKind(q.actions[a])}, {"size", q.sizes[a]}, {"label", v.buttons[a]}});
  Json seats = Json::array();
  for (const HuSeatView& s : v.seats)
    seats.push_back({{"position", s.position}, {"stack", s.stack}, {"bet", s.bet}, {"actor", s.actor},
                     {"action", s.action}, {"note", s.note}});
  std::vector<double> reach(q.spot.reach.begin(), q.spot.reach.end());
  // The actor is derived from the history: player 0 opens, and afterwards it is the one who did
  // not act last. If the last entry is by player 0, the actor is 1 - 0 = 1.
  return Json{{"depth", q.spot.depth},   {"ante", q.spot.ante},       {"node", q.spot.node},
              {"family", q.spot.family}, {"familyLabel", huFamilyLabel(q.spot.family)},
              {"heroPct", q.spot.heroPct}, {"villainPct", q.spot.villainPct},
              {"actor", q.spot.history.empty() ? 0 : 1 - q.spot.history.back().player},
              {"level", q.level},        {"cls", q.cls},              {"name", handClass(q.cls).name},
              {"cards", cardsJson(q.cards)}, {"actions", actions},   {"freq", q.freq},
              {"ev", q.ev},              {"range", rowsJson(q.range)}, {"evAll", rowsJson(q.evAll)},
              {"reach", reach},          {"seats", seats},            {"pot", v.pot},
              {"toCall", v.toCall},      {"eyebrow", v.eyebrow},      {"situation", v.situation},
              {"question", v.question}};
}

// Passes the count as both the minimum and the maximum, so the list must have exactly that many
// numbers.
Result<std::vector<double>> doubles(const Json& args, const char* field, int count) {
  return argNumbers(args, field, count, count, true);
}

}  // namespace

// The handlers capture nothing and keep no drill between calls: what a grade needs comes back in
// the arguments, and the generator is rebuilt from them for each draw. Arguments are checked one
// by one, and the first that fails becomes the reply.
void registerPreflopDrillCommands(Registry& r) {
  // {} → {available}: whether the heads-up solutions of the coach data are installed.
  r.add("hudrill.available", [](const Json&) -> Result<Json> { return Json{{"available", hasCoachData()}}; });
  // {state?|seed?, options?} → {question | null, state}
  r.add("hudrill.next", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(opts, huOptions(args));
    // Options that leave nothing to draw give a null question in a successful reply, and the state
    // is still returned.
    const std::optional<HuQuestion> q = drawHuQuestion(rng, opts);
    return Json{{"question", q ? huQuestionJson(*q) : Json(nullptr)}, {"state", stateJson(rng.state())}};
  });
  // {freq, ev, chosen} → {chosen, best, bests, evLoss, correct, severity, label, colour}
  r.add("hudrill.grade", [](const Json& args) -> Result<Json> {
    // The list of values is read first because its length sets the limits of the other two: with 3
    // values, freq must hold 3 numbers and chosen must lie between 0 and 2.
    VASKEL_TRY(ev, argNumbers(args, "ev", 1, 16, true));
    VASKEL_TRY(freq, doubles(args, "freq", static_cast<int>(ev.size())));
    VASKEL_TRY(chosen, argInt(args, "chosen", 0, static_cast<int>(ev.size()) - 1));
    const HuGrade g = gradeHu(freq, ev, chosen);
    return Json{{"chosen", g.chosen}, {"best", g.best}, {"bests", g.bests}, {"evLoss", g.evLoss},
                {"correct", g.correct}, {"severity", g.severity}, {"label", severityLabel(g.severity)},
                {"colour", severityColour(g.severity)}};
  });
  // {stacks, payouts, hero, shover, cls, range?} → the ICM value of calling the shove
  r.add("icmdrill.spot", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(stacks, argNumbers(args, "stacks", 2, kMaxIcmPlayers));
    VASKEL_TRY(payouts, argNumbers(args, "payouts", 1, 64));
    // Both seats are indices into the stacks, so these must be read first: 3 stacks allow seats 0
    // to 2.
    const int n = static_cast<int>(stacks.size());
    VASKEL_TRY(hero, argInt(args, "hero", 0, n - 1));
    VASKEL_TRY(shover, argInt(args, "shover", 0, n - 1));
    VASKEL_TRY(cls, argClass(args, "cls"));
    std::optional<Range> range;
    // A missing or null range stays unset and is passed on that way, which differs from an empty
    // range: one that is given must hold at least one hand.
    if (args.contains("range") && !args["range"].is_null()) {
      VASKEL_TRY(rg, argNonEmptyRange(args, "range"));
      range = rg;
    }
    // The calculation can refuse its input as well, and its error then goes to the page like that
    // of a bad argument.
    VASKEL_TRY(spot, icmCallSpot(stacks, payouts, hero, shover, cls, range));
    return spotJson(spot);
  });
  // {state?|seed?, variant: "both"|"call"|"shove"} → {drill, state}
  r.add("icmdrill.ev", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    // Without a variant both kinds may be drawn. The text is checked against the three names
    // before the drill is made, and the reply gives the variant of the drill itself, which need
    // not repeat the one requested.
    std::string variant = "both";
    if (args.contains("variant")) {
      VASKEL_TRY(v, argString(args, "variant"));
      if (v != "both" && v != "call" && v != "shove")
        return argError("variant", "« both », « call » ou « shove » attendu", "expected \"both\", \"call\" or \"shove\"");
      variant = v;
    }
    const EvStepDrill d = evStepDrill(rng, variant);
    Json j = {{"variant", d.variant}, {"stack", d.stack}, {"hand", handJson(d.hand)}, {"title", d.title},
              {"given", d.given}, {"steps", stepsJson(d.steps)}, {"range", rangeJson(d.range)},
              {"rangeLabel", d.rangeLabel}, {"note", d.note}, {"ev", d.ev}};
    // The state is read after the drill has used the generator, so sending it back continues the
    // stream, while sending the earlier state again replays this drill.
    return Json{{"drill", j}, {"state", stateJson(rng.state())}};
  });
  // {state?|seed?} → {drill, state}. The drill holds both verdicts, chipCall and icmCall, beside
  // the spot they concern, so the page can show where they differ.
  r.add("icmdrill.call", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    const IcmCallDrill d = icmCallDrill(rng);
    Json j = {{"kind", d.kind}, {"title", d.title}, {"names", d.names}, {"stacks", d.stacks}, {"payouts", d.payouts},
              {"hand", handJson(d.hand)}, {"range", rangeJson(d.range)}, {"rangeLabel", d.rangeLabel},
              {"spot", spotJson(d.spot)}, {"chipCall", d.chipCall}, {"icmCall", d.icmCall}, {"steps", stepsJson(d.steps)}};
    return Json{{"drill", j}, {"state", stateJson(rng.state())}};
  });
  // {state?|seed?} → {drill, state}. The hand, the range and the two stacks are common to the
  // drill, while each stage brings its own stacks, payouts, spot and decision.
  r.add("icmdrill.bubble", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    const BubbleDrill d = bubbleDrill(rng);
    Json stages = Json::array();
    for (const BubbleStage& b : d.stages)
      stages.push_back({{"label", b.label}, {"names", b.names}, {"stacks", b.stacks}, {"payouts", b.payouts},
                        {"spot", spotJson(b.spot)}, {"call", b.call}, {"detail", b.detail}});
    Json j = {{"hand", handJson(d.hand)}, {"heroStack", d.heroStack}, {"sbStack", d.sbStack}, {"range", rangeJson(d.range)},
              {"rangeLabel", d.rangeLabel}, {"stages", stages}, {"summary", d.summary}};
    return Json{{"drill", j}, {"state", stateJson(rng.state())}};
  });
  // {state?|seed?} → {drill, state}. No hand is dealt here: the drill compares ways to share the
  // pool, with the chop and icm figures given beside the steps.
  r.add("icmdrill.deal", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    const DealDrill d = dealDrill(rng);
    Json j = {{"names", d.names}, {"stacks", d.stacks}, {"payouts", d.payouts}, {"pool", d.pool},
              {"lastPaid", d.lastPaid}, {"chop", d.chop}, {"icm", d.icm}, {"steps", stepsJson(d.steps)},
              {"explain", d.explain}};
    return Json{{"drill", j}, {"state", stateJson(rng.state())}};
  });
  // {step, text} or {step, choice} → {answered, right, verdict, detail}; answered
  // is false when the text reads as no number.
  r.add("icmdrill.grade", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(sj, argField(args, "step"));
    if (!sj->is_object()) return argError("step", "objet attendu", "expected an object");
    // The step is validated before the player's answer, since its unit decides whether "choice" or
    // "text" is read from the arguments.
    VASKEL_TRY(step, stepOfJson(*sj));
    StepGrade g;
    if (step.unit == "choice") {
      // The index is limited by the list the page sent: 4 choices allow 0 to 3, and an empty list
      // leaves no valid index.
      VASKEL_TRY(choice, argInt(args, "choice", 0, static_cast<int>(step.choices.size()) - 1));
      g = gradeStepChoice(step, choice);
    } else {
      VASKEL_TRY(text, argString(args, "text"));
      const std::optional<double> v = parseDrillAnswer(text);
      // Unreadable text is neither an error nor a wrong answer: the reply stops at "answered",
      // with no verdict to show.
      if (!v) return Json{{"answered", false}};
      g = gradeStepNumber(step, *v);
    }
    return Json{{"answered", true}, {"right", g.right}, {"verdict", g.verdict}, {"detail", g.detail}};
  });
  // {spots: [{eq, chipNeed, fold, win, lose, took}]} → {rows}
  r.add("icmdrill.premiums", [](const Json& args) -> Result<Json> {
    // The rows come back in the order of the spots, and an empty list gives empty rows. One bad
    // entry fails the whole request, so no partial list is returned.
    VASKEL_TRY(list, argField(args, "spots"));
    if (!list->is_array()) return argError("spots", "liste attendue", "expected a list");
    Json rows = Json::array();
    for (const Json& s : *list) {
      if (!s.is_object()) return argError("spots", "liste d’objets attendue", "expected a list of objects");
      RecordedCallSpot rs;
      VASKEL_TRY(eq, argNumber(s, "eq"));
      VASKEL_TRY(chipNeed, argNumber(s, "chipNeed"));
      VASKEL_TRY(fold, argNumber(s, "fold"));
      VASKEL_TRY(win, argNumber(s, "win"));
      VASKEL_TRY(lose, argNumber(s, "lose"));
      VASKEL_TRY(took, argString(s, "took"));
      // The values are set by position, so they must follow the order of the fields in
      // RecordedCallSpot. Only the exact text "call" counts as a call; any other text is taken as
      // not calling.
      rs = {eq, chipNeed, fold, win, lose, took == "call"};
      const RiskPremiumRow row = riskPremiumRow(rs);
      rows.push_back({{"icmNeed", row.icmNeed}, {"premium", row.premium}, {"callUSD", row.callUSD}, {"lost", row.lost},
                      {"bestCall", row.bestCall}, {"chipCall", row.chipCall}, {"right", row.right}});
    }
    return Json{{"rows", rows}};
  });
}

}  // namespace vaskel::api
