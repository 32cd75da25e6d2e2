// Drill questions generated and graded, per topic and per kind, as the page
// does it: through the command surface (JSON in and out). Run with
// ./vaskel bench training.
#include <benchmark/benchmark.h>

#include "api/registry.h"
#include "training/drills_quiz.h"
#include "training/drills_timed.h"

namespace vaskel {
namespace {

using api::Json;

void quizNextAndGrade(benchmark::State& state) {
  const std::string family(kQuizFamilies[state.range(0)]);
  Json next = {{"seed", 1}, {"topics", {family}}};
  for (auto _ : state) {
    const Json r = api::dispatchJson("pfmaths.next", next);
    const Json& q = r["result"]["question"];
    Json grade = {{"question", q}};
    if (q["kind"] == "choice") grade["choice"] = 0;
    else grade["text"] = "12,5 %";
    benchmark::DoNotOptimize(api::dispatchJson("pfmaths.grade", grade));
    next["state"] = r["result"]["state"];
  }
  state.SetLabel(family);
}
BENCHMARK(quizNextAndGrade)->Name("training/pfmaths.next+grade")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void timedNextAndGrade(benchmark::State& state) {
  const std::string kind(kTimedKinds[state.range(0)]);
  Json next = {{"seed", 1}, {"kinds", {kind}}};
  for (auto _ : state) {
    const Json r = api::dispatchJson("quick.next", next);
    benchmark::DoNotOptimize(
        api::dispatchJson("quick.grade", {{"question", r["result"]["question"]}, {"text", "19,6"}, {"ms", 4000}}));
    next["state"] = r["result"]["state"];
  }
  state.SetLabel(kind);
}
BENCHMARK(timedNextAndGrade)->Name("training/quick.next+grade")->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
