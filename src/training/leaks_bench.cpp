// The leak report and the decision log's append over a full log (6,000
// decisions, 150 kept hands), through the command surface as the page calls
// them. Run with ./vaskel bench training.
#include <benchmark/benchmark.h>

#include "api/registry.h"
#include "core/rng.h"
#include "training/leaks.h"

namespace vaskel {
namespace {

using api::Json;

constexpr double kNow = 1797811200000.0;  // a Monday, 00:00 UTC

// A full log spread over ten weeks: the kinds, positions, depths and losses
// the coach gives, mistakes one decision in four.
std::string fullLog() {
  static const char* kinds[] = {"open", "sbOpen", "bbDefend", "vsOpen", "callShove", "pushfold", "vs3bet", "limped"};
  static const char* positions[] = {"UTG", "MP", "HJ", "CO", "BTN", "SB", "BB"};
  static const char* cats[] = {"fold", "passive", "raise", "allin"};
  // The fixed seed is meant to give each run the same log, so that timings can be compared.
  Rng rng(7);
  std::vector<DecisionRecord> log;
  for (size_t i = 0; i < kDecisionLogCap; ++i) {
    DecisionRecord r;
    // Records lie 1,000 seconds apart in ascending order. The oldest is 6,000 x 1,000 s, about 69
    // days, before kNow and the newest 1,000 s before it.
    r.t = kNow - static_cast<double>(kDecisionLogCap - i) * 1000.0 * 1000.0;
    // 150 decisions share a tournament, so the full log spans 40 of them, from "t0:0" to
    // "t39:273".
    r.tid = "t" + std::to_string(i / 150) + ":" + std::to_string(i / 150 * 7);
    r.hid = static_cast<int64_t>(i);
    r.at = 4;
    r.kind = kinds[rng.integer(8)];
    r.pos = positions[rng.integer(7)];
    r.n = 2 + static_cast<int>(rng.integer(8));
    r.eff = 4 + static_cast<double>(rng.integer(60));
    r.hand = "K9o";
    r.cls = 120;
    r.cat = cats[rng.integer(4)];
    r.label = std::string(r.pos) + " " + r.kind;
    r.taken = "Fold";
    r.best = "Relance à 2,2 BB";
    r.bestFreqs = "relance 80 %, fold 20 %";
    r.f = {0.2, 0.1, 0.6, 0.1};
    // The smallest loss drawn is 0.05, which equals kLeakMistakeBB, so each nonzero loss counts as
    // a mistake.
    r.loss = rng.integer(4) == 0 ? 0.05 * static_cast<double>(1 + rng.integer(40)) : 0;
    r.ev = std::array<std::optional<double>, 4>{0.0, -0.3, 0.4, std::nullopt};
    log.push_back(r);
  }
  return decisionLogText(log);
}

// The keys match the first tournament of fullLog, whose hand ids run from 0 to 149.
std::string keptHands() {
  Json hands = Json::array();
  for (int i = 0; i < static_cast<int>(kLeakHandsCap); ++i)
    hands.push_back(Json{{"key", "t0:0|" + std::to_string(i)}, {"loss", 2.0}, {"rec", Json{{"id", i}, {"events", Json::array()}}}});
  return hands.dump();
}

// The arguments are built before the loop, so generating and serialising the log stays out of the
// timing.
void leakReport(benchmark::State& state) {
  const Json args{{"log", fullLog()}, {"hands", keptHands()}, {"icmLog", "[]"}, {"learn", "{}"},
                  {"period", static_cast<int>(state.range(0))}, {"now", kNow}, {"tzOffsetMin", 60}};
  for (auto _ : state) benchmark::DoNotOptimize(api::dispatchJson("leaks.report", args));
  state.SetLabel("6000 decisions, period " + std::to_string(state.range(0)));
}
// Registers two runs, one with 30 as the period and one with 0, which the report treats as no
// limit.
BENCHMARK(leakReport)->Name("training/leaks.report")->Arg(30)->Arg(0)->Unit(benchmark::kMillisecond);

// The tournament key is absent from the log, so the decision is new, and its loss of 0.8 makes it
// a mistake. Both lists are already full, so the append has to trim them too. The arguments stay
// the same between iterations, so each one starts from the same log.
void leakAppend(benchmark::State& state) {
  Json v{{"evaluated", true}, {"evLossBB", 0.8}, {"kind", "open"}, {"hand", "T8s"}, {"pos", "CO"},
         {"nPlayers", 6}, {"cls", 60}, {"cat", "fold"}, {"effBB", 30}, {"solverFreqs", {0, 0, 1, 0}}};
  const Json args{{"log", fullLog()}, {"hands", keptHands()}, {"tkey", "new:1"}, {"t", kNow},
                  {"record", Json{{"id", 1}, {"verdicts", {{{"at", 3}, {"v", v}}}}, {"text", ""}}}};
  for (auto _ : state) benchmark::DoNotOptimize(api::dispatchJson("leaks.append", args));
  state.SetLabel("one hand onto 6000 decisions");
}
BENCHMARK(leakAppend)->Name("training/leaks.append")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
