// Adapter for src/training/learn_demos.h.
//
// learn.demo {lesson: "1-1" .. "5-2"} →
//   {blocks: [{title: Text, lines: [Text]}], figures: {name: number}}
//   or {missing: "solver", blocks: [the "Solver data missing" block], figures: {}}
//   or {error: Text, blocks: [the "Data unavailable" block], figures: {}}
// Texts are {fr, en}. Figures are fractions for shares and equities, BB for
// amounts and EVs, the payouts' unit for ICM values. An unknown lesson id is
// an argument error.
#include "api/args.h"
#include "api/learn_json.h"
#include "coach/verdict_json.h"
#include "training/learn_demos.h"

namespace vaskel::api {

void registerLearnDemoCommands(Registry& r) {
  r.add("learn.demo", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(lesson, argString(args, "lesson"));
    const auto demo = lessonDemo(lesson);
    if (!demo) return argError("lesson", "leçon inconnue : " + lesson, "unknown lesson: " + lesson);
    Json figures = Json::object();
    if (demo->missingSolver)
      return Json{{"missing", "solver"}, {"blocks", Json::array({blockJson(solverMissingBlock())})}, {"figures", figures}};
    if (demo->error)
      return Json{{"error", textToJson(*demo->error)},
                  {"blocks", Json::array({blockJson(unavailableBlock(*demo->error))})},
                  {"figures", figures}};
    Json blocks = Json::array();
    for (const ExplainBlock& b : demo->blocks) blocks.push_back(blockJson(b));
    for (const auto& [name, value] : demo->figures) figures[name] = value;
    return Json{{"blocks", blocks}, {"figures", figures}};
  });
}

}  // namespace vaskel::api
