// Adapters for the learning path's exercises.
//
// learn.question {notion, state?|seed?} → {question: Question | null, state}
// learn.exam {chapter: 1..5, state?|seed?} → {questions: [Question], state}
//   count questions per exam entry of the chapter, failures skipped, the list
//   shuffled; empty when no notion of the chapter can be made (solver data
//   missing).
// Question: {notion, context, ask, choices: [Text], correct: [int], best: int,
//   demo: [{title: Text, lines: [Text]}], source: Text, cards?: [int, int],
//   hand?: "AKo", table?: [{label: Text, freq: 0..1, ev: BB}]}
// Text is {"fr": "...", "en": "..."}. The page keeps `state` between calls.
#include "api/args.h"
#include "coach/verdict_json.h"
#include "training/learn_questions.h"

namespace vaskel::api {

namespace {

Json blockJson(const ExplainBlock& b) {
  Json lines = Json::array();
  for (const Text& t : b.lines) lines.push_back(textToJson(t));
  return Json{{"title", textToJson(b.title)}, {"lines", lines}};
}

Json learnQuestionJson(const LearnQuestion& q) {
  Json choices = Json::array(), demo = Json::array();
  for (const Text& c : q.choices) choices.push_back(textToJson(c));
  for (const ExplainBlock& b : q.demo) demo.push_back(blockJson(b));
  Json j = {{"notion", q.notion},   {"context", textToJson(q.context)}, {"ask", textToJson(q.ask)},
            {"choices", choices},   {"correct", q.correct},             {"best", q.best},
            {"demo", demo},         {"source", textToJson(q.source)}};
  if (q.cards.size() == 2) j["cards"] = cardsJson(q.cards);
  if (!q.hand.empty()) j["hand"] = q.hand;
  if (!q.table.empty()) {
    Json rows = Json::array();
    for (const LearnTableRow& r : q.table) rows.push_back(Json{{"label", textToJson(r.label)}, {"freq", r.freq}, {"ev", r.ev}});
    j["table"] = rows;
  }
  return j;
}

// The exam of each chapter: (notion, number of questions), ten in all.
const std::vector<std::pair<std::string, int>>& examOf(int chapter) {
  static const std::vector<std::vector<std::pair<std::string, int>>> exams = {
      {{"pot-odds", 2}, {"call-shove", 3}, {"push-hu", 3}, {"hu-bb-defense", 2}},
      {{"hu-sb-first", 4}, {"hu-bb-vs-limp", 3}, {"hu-vs-3bet", 3}},
      {{"open-6max", 4}, {"bb-defense-6max", 3}, {"push-multi", 3}},
      {{"open-9max", 4}, {"vs-open-9max", 3}, {"bb-defense-9max", 3}},
      {{"icm-basics", 5}, {"icm-call", 5}},
  };
  return exams.at(chapter - 1);
}

}  // namespace

void registerLearnQuestionCommands(Registry& r) {
  r.add("learn.question", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(notion, argString(args, "notion"));
    const std::optional<LearnQuestion> q = makeQuestion(rng, notion);
    return Json{{"question", q ? learnQuestionJson(*q) : Json(nullptr)}, {"state", stateJson(rng.state())}};
  });
  r.add("learn.exam", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(chapter, argInt(args, "chapter", 1, 5));
    Json questions = Json::array();
    for (const LearnQuestion& q : drawExam(rng, examOf(chapter))) questions.push_back(learnQuestionJson(q));
    return Json{{"questions", questions}, {"state", stateJson(rng.state())}};
  });
}

}  // namespace vaskel::api
