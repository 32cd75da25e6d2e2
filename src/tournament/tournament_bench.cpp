// The tournament loop: the per-frame tick, a whole simulated tournament and
// the save text. Run with ./vaskel bench tournament.
#include <benchmark/benchmark.h>

#include "core/json_text.h"
#include "tournament/autoplay.h"
#include "tournament/tournament_json.h"

namespace vaskel {
namespace {

Tournament started(int fieldSize, int seed, Structure structure = Structure::Standard) {
  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = fieldSize;
  cfg.seed = seed;
  cfg.structure = structure;
  SettingsPatch pace;
  pace.pace = "turbo";
  return std::move(Tournament::create(cfg, "Hero", pace, 0)).value();
}

// A frame in which nothing is due: the hero's window is open and running.
void tickIdle(benchmark::State& state) {
  Tournament t = started(300, 3);
  double now = 1;
  while (!(t.heroToAct() && t.heroDeadline() > 0)) t.tick(now += 16);
  for (auto _ : state) {
    t.tick(now);  // the same instant: the window never runs out
    benchmark::DoNotOptimize(t.changeCount());
  }
}
BENCHMARK(tickIdle)->Name("tournament/tick/idle")->Unit(benchmark::kNanosecond);

// Frames of 16 ms of a 300-player tournament played by the reference hero,
// averaged over every frame (most idle, some with a bot decision, a deal, a
// field hand or a hand's end).
void tickPlaying(benchmark::State& state) {
  Tournament t = started(300, 5);
  Rng hero(1);
  double now = 1;
  int64_t frames = 0;
  for (auto _ : state) {
    if (t.state().phase != Phase::Playing) {
      state.PauseTiming();
      t = started(300, static_cast<int>(frames % 1000) + 6);
      state.ResumeTiming();
    }
    t.tick(now += 16);
    if (auto a = referenceHeroAction(t, hero)) t.heroAct(*a);
    t.takeFinishedHands();
    ++frames;
  }
  state.SetItemsProcessed(frames);
}
BENCHMARK(tickPlaying)->Name("tournament/tick/playing")->Unit(benchmark::kMicrosecond);

// A whole tournament to the hero's end (bust or win), hero on the reference
// strategy, 100 ms frames of simulated time. Seeds vary per iteration.
void wholeTournament(benchmark::State& state) {
  const int fieldSize = static_cast<int>(state.range(0));
  const Structure structure = state.range(1) ? Structure::Hyper : Structure::Standard;
  int seed = 1;
  int64_t hands = 0, finishes = 0;
  for (auto _ : state) {
    Tournament t = started(fieldSize, seed, structure);
    Rng hero(seed++);
    AutoplayResult r = autoplay(t, hero, 1, 100, 1000000);
    hands += r.hands;
    finishes += t.state().finishPlace.value_or(0);
  }
  state.counters["hands"] = benchmark::Counter(static_cast<double>(hands) / state.iterations());
  state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
  state.counters["place"] = benchmark::Counter(static_cast<double>(finishes) / state.iterations());
}
BENCHMARK(wholeTournament)
    ->Name("tournament/whole")
    ->Args({18, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({3000, 0})
    ->Unit(benchmark::kMillisecond);

// The save text of a long run (a 1000-player standard tournament in which
// the hero finishes 39th after 465 hands: the record list is full). Written
// as during play (the kept records' texts are reused), and read back.
Tournament longRun() {
  Tournament t = started(1000, 4);
  Rng hero(5);
  autoplay(t, hero, 1, 100, 1000000);
  return t;
}

void saveWrite(benchmark::State& state) {
  Tournament t = longRun();
  size_t bytes = serialize(t).size();
  for (auto _ : state) benchmark::DoNotOptimize(serialize(t).size());
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes));
  state.counters["records"] = benchmark::Counter(static_cast<double>(t.state().records.size()));
}
BENCHMARK(saveWrite)->Name("tournament/save/serialize")->Unit(benchmark::kMillisecond);

void saveRead(benchmark::State& state) {
  Tournament t = longRun();
  const std::string text = serialize(t);
  for (auto _ : state) {
    auto back = deserialize(text);
    benchmark::DoNotOptimize(back.ok());
  }
}
BENCHMARK(saveRead)->Name("tournament/save/deserialize")->Unit(benchmark::kMillisecond);

// The nesting check every outside JSON text passes before it is parsed, on
// the same save text: its share of a load is this time over the one above.
void saveDepthScan(benchmark::State& state) {
  Tournament t = longRun();
  const std::string text = serialize(t);
  for (auto _ : state) benchmark::DoNotOptimize(jsonDepth(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(saveDepthScan)->Name("tournament/save/depth-scan")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
