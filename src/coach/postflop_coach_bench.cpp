// The coach's per-decision work: a postflop verdict on a loaded flop and the
// maths panel's sections. Run with ./vaskel bench coach.
#include <benchmark/benchmark.h>

#include "coach/coach_samples.h"
#include "coach/maths_sections.h"
#include "coach/postflop_coach.h"
#include "strategy/postflop/postflop_library.h"

namespace vaskel {
namespace {

void postflopVerdictLoaded(benchmark::State& state) {
  const HandState h = solvedSpotSample();
  const Action check{ActionType::Check, std::nullopt};
  const CoachSettings coach = coachSettingsFor("intermediaire");
  loadPostflopIndex();
  if (!postflopVerdict(h, 5, check, coach).evaluated) state.SkipWithError("the sample is not graded");
  for (auto _ : state) benchmark::DoNotOptimize(postflopVerdict(h, 5, check, coach));
}
BENCHMARK(postflopVerdictLoaded)->Name("coach/postflopVerdict/loadedFlop")->Unit(benchmark::kMicrosecond);

void mathsSectionsFlop(benchmark::State& state) {
  const HandState h = solvedSpotSample();
  const HeroFigures f = solvedSpotFigures(h);
  const MathsInput in = solvedSpotMaths(h, f);
  for (auto _ : state) benchmark::DoNotOptimize(mathsSections(in));
}
BENCHMARK(mathsSectionsFlop)->Name("coach/mathsSections/flop")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
