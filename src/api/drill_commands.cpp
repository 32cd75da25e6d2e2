// Adapters for the drills of the Training tab: the postflop maths quiz
// ("pfmaths.*") and the timed drills ("quick.*"). A question goes to the page
// whole; the page hands back the fields a grade needs (kind, unit, answer,
// tol, choices, limitMs) with the typed text. The page keeps the generator's
// state between questions.
#include "api/args.h"
#include "api/list_args.h"
#include "training/drills_quiz.h"
#include "training/drills_timed.h"

namespace vaskel::api {

namespace {

// Sends the complete question, explanation included, because the grade later works from what the
// page returns. `board` and `hero` are present only when they hold cards, so a reader must test
// for the key.
Json quizJson(const QuizQuestion& q) {
  Json j = {{"family", q.family}, {"topic", q.topic},     {"prompt", q.prompt},  {"context", q.context},
            {"kind", q.kind},     {"unit", q.unit},       {"answer", q.answer},  {"tol", q.tol},
            {"choices", q.choices}, {"steps", q.steps},   {"takeaway", q.takeaway}};
  if (!q.board.empty()) j["board"] = cardsJson(q.board);
  if (!q.hero.empty()) j["hero"] = cardsJson(q.hero);
  return j;
}

// The expected answer goes out as a number and as text. The text comes from timedValueText, which
// also formats the player's value in quick.grade, so the two read alike.
Json timedJson(const TimedQuestion& q) {
  Json j = {{"kind", q.kind},         {"title", q.title}, {"prompt", q.prompt}, {"context", q.context},
            {"answer", q.answer},     {"unit", q.unit},   {"tol", q.tol},       {"limitMs", q.limitMs},
            {"solution", q.solution}, {"answerText", timedValueText(q.answer, q.unit)}};
  if (!q.hole.empty()) j["hole"] = cardsJson(q.hole);
  if (!q.board.empty()) j["board"] = cardsJson(q.board);
  // A negative class means the question has none, and it must not reach handClass. Index 0 is a
  // real class, hence >= 0 rather than > 0.
  if (q.heroCls >= 0) {
    j["heroCls"] = q.heroCls;
    j["heroName"] = handClass(q.heroCls).name;
  }
  if (q.villainCls >= 0) {
    j["villainCls"] = q.villainCls;
    j["villainName"] = handClass(q.villainCls).name;
  }
  if (q.hasRange) j["range"] = rangeJson(q.range);
  if (!q.note.empty()) j["note"] = q.note;
  return j;
}

// Returns a pointer to the field, not a copy, so the result must not be kept beyond the life of
// `args`.
Result<const Json*> questionArg(const Json& args) {
  VASKEL_TRY(q, argField(args, "question"));
  if (!q->is_object()) return argError("question", "objet attendu", "expected an object");
  return q;
}

// Rebuilds just enough of a question to grade it; topic, prompt, steps and the like keep their
// defaults. The kind is settled first because it decides which other fields are required: unit and
// tolerance for a number, the list of choices for a choice.
Result<QuizQuestion> quizOfJson(const Json& j) {
  QuizQuestion q;
  VASKEL_TRY(kind, argString(j, "kind"));
  if (kind != "number" && kind != "choice")
    return argError("question.kind", "« number » ou « choice » attendu", "expected \"number\" or \"choice\"");
  q.kind = kind;
  VASKEL_TRY(answer, argNumber(j, "answer"));
  q.answer = answer;
  if (kind == "number") {
    VASKEL_TRY(unit, argString(j, "unit"));
    VASKEL_TRY(tol, argNumber(j, "tol"));
    // Written as a negated >= so that a NaN, for which every comparison is false, is refused too;
    // `tol < 0` would let it through.
    if (!(tol >= 0)) return argError("question.tol", "tolérance positive ou nulle attendue", "expected a tolerance of 0 or more");
    q.unit = unit;
    q.tol = tol;
  } else {
    // The key is tested first because reading a missing key with [] from a const object is not
    // allowed.
    if (!j.contains("choices") || !j["choices"].is_array())
      return argError("question.choices", "liste de choix attendue", "expected a list of choices");
    for (const Json& c : j["choices"]) {
      if (!c.is_string()) return argError("question.choices", "liste de choix attendue", "expected a list of choices");
      q.choices.push_back(c.get<std::string>());
    }
  }
  return q;
}

// Counterpart of timedJson for grading: of the whole question only the unit, answer, tolerance and
// time limit are read back. The limit runs from 1 to 3,600,000 ms, which is one hour.
Result<TimedQuestion> timedOfJson(const Json& j) {
  TimedQuestion q;
  VASKEL_TRY(unit, argString(j, "unit"));
  VASKEL_TRY(answer, argNumber(j, "answer"));
  VASKEL_TRY(tol, argNumber(j, "tol"));
  VASKEL_TRY(limit, argInt(j, "limitMs", 1, 3600000));
  if (!(tol >= 0)) return argError("question.tol", "tolérance positive ou nulle attendue", "expected a tolerance of 0 or more");
  q.unit = unit;
  q.answer = answer;
  q.tol = tol;
  q.limitMs = limit;
  return q;
}

// Text that reads as no number gives {value: null} in a successful reply, not an error, so the
// page can call this on half-typed input.
Json parsed(const std::optional<double>& v) { return Json{{"value", v ? Json(*v) : Json(nullptr)}}; }

}  // namespace

// Each exchange is complete in itself: "next" takes the generator's state and returns the new one,
// and "grade" takes the question back, so no question is stored here.
void registerDrillCommands(Registry& r) {
  // {state?|seed?, topics?: [ids]} → {question, state}
  r.add("pfmaths.next", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(topics, argTexts(args, "topics"));
    const QuizQuestion q = quizQuestion(rng, topics);
    // The state is taken once the question has been drawn. Sending the old one again would start
    // the generator from the same point.
    return Json{{"question", quizJson(q)}, {"state", stateJson(rng.state())}};
  });
  // {text} → {value: number | null}
  r.add("pfmaths.parse", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(text, argString(args, "text"));
    return parsed(parseQuizAnswer(text));
  });
  // {question, text} for a number question, {question, choice} for a choice
  // → {answered, verdict, expected, given, tol}; answered is false (and
  // nothing is graded) when the text reads as no number.
  r.add("pfmaths.grade", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(qj, questionArg(args));
    VASKEL_TRY(q, quizOfJson(*qj));
    QuizGrade g;
    if (q.kind == "choice") {
      // The last valid index depends on the question: with three choices, 0 to 2 are accepted.
      VASKEL_TRY(choice, argInt(args, "choice", 0, static_cast<int>(q.choices.size()) - 1));
      g = gradeQuizChoice(q, choice);
    } else {
      VASKEL_TRY(text, argString(args, "text"));
      // The same parser answers pfmaths.parse, so the number shown while typing is the number that
      // gets graded.
      const std::optional<double> v = parseQuizAnswer(text);
      if (!v) return Json{{"answered", false}};
      g = gradeQuizNumber(q, *v);
    }
    return Json{{"answered", true}, {"verdict", verdictName(g.verdict)}, {"expected", g.expected},
                {"given", g.given},  {"tol", g.tol}};
  });
  // {state?|seed?, kinds?: [ids]} → {question, state}
  r.add("quick.next", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(kinds, argTexts(args, "kinds"));
    const TimedQuestion q = timedQuestion(rng, kinds);
    return Json{{"question", timedJson(q)}, {"state", stateJson(rng.state())}};
  });
  r.add("quick.parse", [](const Json& args) -> Result<Json> {
    // The timed drills have their own parser, separate from the quiz's; quick.grade uses this one
    // as well.
    VASKEL_TRY(text, argString(args, "text"));
    return parsed(parseTimedAnswer(text));
  });
  // {question, text, ms} → {answered, ok, onTime, points, value, valueText}
  r.add("quick.grade", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(qj, questionArg(args));
    VASKEL_TRY(q, timedOfJson(*qj));
    VASKEL_TRY(text, argString(args, "text"));
    VASKEL_TRY(ms, argNumber(args, "ms"));
    // Refuses a NaN as well as a negative time. It runs before the text is parsed, so a bad
    // duration is an error even when the text holds no number.
    if (!(ms >= 0)) return argError("ms", "durée positive ou nulle attendue", "expected a duration of 0 or more");
    const std::optional<double> v = parseTimedAnswer(text);
    if (!v) return Json{{"answered", false}};
    const TimedGrade g = gradeTimed(q, *v, ms);
    return Json{{"answered", true}, {"ok", g.ok}, {"onTime", g.onTime}, {"points", g.points},
                {"value", *v},      {"valueText", timedValueText(*v, q.unit)}};
  });
}

}  // namespace vaskel::api
