// Lesson demonstrations as the lesson screen asks for them: one learn.demo
// through the command surface per lesson opened. The stored solutions and
// the push/fold equilibria are decoded and solved once per run, so the
// figures are for a lesson opened after the data is warm. Run with
// ./vaskel bench training.
#include <benchmark/benchmark.h>

#include "api/registry.h"
#include "training/learn_demos.h"

namespace vaskel {
namespace {

void lessonDemoCommand(benchmark::State& state) {
  const std::string id = demoLessonIds()[state.range(0)];
  const api::Json args = {{"lesson", id}};
  api::dispatchJson("learn.demo", args);  // warm the caches
  for (auto _ : state) benchmark::DoNotOptimize(api::dispatchJson("learn.demo", args));
  state.SetLabel(id);
}
BENCHMARK(lessonDemoCommand)->Name("training/learn.demo")->DenseRange(0, 14)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
