// What the learning path's home costs when the tab opens, through the command
// surface as the page calls it: the leak flags over a full decision log (6000
// records, a week of them recent) and the home built from a full progress
// record (3000 activities, every notion carded). Run with ./vaskel bench training.
#include <benchmark/benchmark.h>

#include "api/registry.h"
#include "training/learn_catalogue.h"
#include "training/learn_progress.h"
#include "training/leaks.h"

namespace vaskel {
namespace {

using api::Json;

constexpr int64_t kNow = 1'798'200'000'000;

std::string fullDecisionLog() {
  const char* kinds[] = {"open", "bbDefend", "vsOpen", "pushfold", "callShove", "limped"};
  const char* positions[] = {"UTG", "HJ", "CO", "BTN", "SB", "BB"};
  Json log = Json::array();
  for (int i = 0; i < static_cast<int>(kDecisionLogCap); ++i)
    log.push_back(Json{{"t", kNow - static_cast<int64_t>(i) * 600'000},  // one every 10 minutes
                       {"tid", "t" + std::to_string(i / 300) + ":1"},
                       {"hid", i},
                       {"at", 2},
                       {"kind", kinds[i % 6]},
                       {"label", "spot"},
                       {"pos", positions[(i / 6) % 6]},
                       {"n", i % 3 == 0 ? 2 : (i % 3 == 1 ? 6 : 9)},
                       {"eff", 25},
                       {"hand", "K9o"},
                       {"cls", 60},
                       {"cat", i % 4 == 0 ? "fold" : "raise"},
                       {"taken", "Fold"},
                       {"best", "Raise"},
                       {"bestFreqs", ""},
                       {"f", {0.3, 0.2, 0.5, 0}},
                       {"loss", i % 4 == 0 ? 0.4 : 0.0}});
  return log.dump();
}

std::string fullProgress() {
  LearnProgress p;
  for (const LearnChapter& c : learnChapters())
    for (const LearnLesson& l : c.lessons) markLessonRead(p, l.id, kNow - 100 * 86'400'000LL);
  for (int i = 0; i < 3000; ++i) {
    const std::string& notion = learnNotions()[i % learnNotions().size()].id;
    recordAnswer(p, "practice", notion, i % 3 != 0, kNow - (3000 - i) * 3'600'000LL, 60);
  }
  return learnProgressJson(p).dump();
}

void flagLeaksFullLog(benchmark::State& state) {
  const Json args = {{"progress", fullProgress()}, {"decisions", fullDecisionLog()}, {"now", kNow}};
  for (auto _ : state) benchmark::DoNotOptimize(api::dispatchJson("learn.flagLeaks", args));
}
BENCHMARK(flagLeaksFullLog)->Name("training/learn.flagLeaks 6000 decisions")->Unit(benchmark::kMillisecond);

void homeFullProgress(benchmark::State& state) {
  const Json args = {{"progress", fullProgress()}, {"now", kNow}};
  for (auto _ : state) benchmark::DoNotOptimize(api::dispatchJson("learn.home", args));
}
BENCHMARK(homeFullProgress)->Name("training/learn.home 3000 activities")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaskel
