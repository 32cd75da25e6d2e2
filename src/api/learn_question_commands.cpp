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
#include "api/learn_json.h"
#include "coach/verdict_json.h"
#include "training/learn_catalogue.h"
#include "training/learn_questions.h"

namespace vaskel::api {

namespace {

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
    std::vector<std::pair<std::string, int>> entries;
    for (const LearnExamEntry& e : findLearnChapter(chapter)->exam) entries.emplace_back(e.notion, e.count);
    for (const LearnQuestion& q : drawExam(rng, entries)) questions.push_back(learnQuestionJson(q));
    return Json{{"questions", questions}, {"state", stateJson(rng.state())}};
  });
}

}  // namespace vaskel::api
