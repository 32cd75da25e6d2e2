// The simulated field, run before every hand of the hero. Run with
// ./vaskel bench field.
#include <benchmark/benchmark.h>

#include "tournament/field.h"
#include "tournament/stage.h"

namespace vaskel {
namespace {

// One round of hands at every other table of a full field. The field is
// restored from a copy before each round (into kept buffers, no allocation),
// so every round plays the same number of tables.
void simulateRound(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Rng rng(42);
  const Field start = newField(players, 10000, rng);
  TournamentConfig cfg = defaultConfig();
  const Level level = levelAt(cfg, 6);  // 200/400, big-blind ante 400
  Field field = start;
  FieldScratch scratch;
  int64_t eliminated = 0;
  for (auto _ : state) {
    field.stacks.assign(start.stacks.begin(), start.stacks.end());
    field.skill.assign(start.skill.begin(), start.skill.end());
    eliminated += simulateField(field, level, 9, rng, scratch);
    benchmark::DoNotOptimize(field.stacks.data());
  }
  state.SetItemsProcessed(state.iterations() * players);
  state.counters["eliminated/round"] = benchmark::Counter(static_cast<double>(eliminated) / state.iterations());
}
BENCHMARK(simulateRound)->Name("field/simulateField")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The same round through the convenience call that builds its own buffers.
void simulateRoundFresh(benchmark::State& state) {
  Rng rng(42);
  const Field start = newField(3000, 10000, rng);
  const Level level = levelAt(defaultConfig(), 6);
  Field field = start;
  for (auto _ : state) {
    field.stacks.assign(start.stacks.begin(), start.stacks.end());
    field.skill.assign(start.skill.begin(), start.skill.end());
    benchmark::DoNotOptimize(simulateField(field, level, 9, rng));
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(simulateRoundFresh)->Name("field/simulateField/unbuffered/3000")->Unit(benchmark::kMicrosecond);

// A mid-stage start of a 3000-player tournament (1200 left).
void stageStartMiddle(benchmark::State& state) {
  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = 3000;
  cfg.stage = Stage{"milieu", 1200, 35, HeroStack::Medium, {}, {}};
  Rng rng(7);
  for (auto _ : state) benchmark::DoNotOptimize(stageStart(cfg, rng)->totalChips);
}
BENCHMARK(stageStartMiddle)->Name("field/stageStart/1200of3000")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vaskel
