#include <gtest/gtest.h>

#include "core/assets.h"
#include "strategy/preflop/solver_advice.h"
#include "tournament/autoplay.h"
#include "tournament/loads_test_support.h"
#include "tournament/tournament.h"

namespace vaskel {

namespace {

// The history without its header's date: that clock follows the hero's own
// pace, and a hero who acts the instant he may cannot act before the table's
// files have settled.
std::string withoutDate(const std::string& history) {
  const size_t line = history.find('\n');
  const size_t dash = history.rfind(" - ", line);
  return dash == std::string::npos ? history : history.substr(0, dash) + history.substr(line);
}

struct Played {
  std::vector<std::string> histories;
  std::vector<std::string> verdicts;  // kind, source, loss and interruption of each graded decision
  int waits = 0;      // ticks at which the hand waited for its files
  int requests = 0;   // files the page was asked for
};

TournamentConfig sixMax() {
  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = 18;
  cfg.seatsPerTable = 6;
  cfg.structure = Structure::Hyper;
  cfg.seed = 31;
  return cfg;
}

// Five left at the final table, every one of them paid.
TournamentConfig finalFive() {
  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = 300;
  cfg.seatsPerTable = 6;
  cfg.structure = Structure::Hyper;
  cfg.seed = 12;
  Stage stage;
  stage.id = "scenario";
  stage.remaining = 5;
  stage.avgBB = 15;
  stage.tableBB = {15, 15, 15, 15, 15};
  cfg.stage = stage;
  return cfg;
}

// Plays a seeded tournament with the page's way of loading files: each
// requested file (of the six library and of the ICM library, served under
// `prefix`) is installed `delayMs` after it was asked for (0: at once). With
// `icmFails`, the ICM library's files cannot be fetched: the page reports
// each as failed when it would have arrived.
Played play(double delayMs, const std::string& prefix, const TournamentConfig& cfg, bool icmFails = false) {
  Played out;
  resetSixLibrary();
  setDirectFileMode(false);
  setSolutionIndex(shippedSixIndex(), prefix + "six/");
  setIcmIndex(icmIndexNames(), prefix + "icm/");
  setCoachData(dataFile("preflop.bin"));
  double now = 1;
  std::vector<std::pair<double, std::string>> queue;
  auto deliver = [&](const std::string& path) {
    if (icmFails && path.rfind(prefix + "icm/", 0) == 0) assetFailed(path);
    else installAsset(path, dataFile(path.substr(prefix.size())));
  };
  setAssetRequester([&](const std::string& path) {
    ++out.requests;
    if (delayMs == 0) deliver(path);
    else queue.emplace_back(now + delayMs, path);
  });

  SettingsPatch pace;
  pace.pace = "rapide";
  auto created = Tournament::create(cfg, "Hero", pace, 1.7e12);
  EXPECT_TRUE(created.ok());
  Tournament t = std::move(created).value();
  Rng hero(9);
  const int64_t first = t.state().handNo;
  for (int i = 0; i < 400000 && t.state().phase == Phase::Playing && t.state().handNo < first + 40; ++i) {
    for (auto it = queue.begin(); it != queue.end();) {
      if (it->first > now) {
        ++it;
        continue;
      }
      std::string path = it->second;
      it = queue.erase(it);
      deliver(path);
    }
    t.tick(now);
    if (t.loadsPending()) ++out.waits;
    if (t.freeze()) t.dismissFreeze();
    if (auto a = referenceHeroAction(t, hero)) t.heroAct(*a);
    now += 20;
  }
  for (const HandRecord& r : t.state().records) out.histories.push_back(r.text);
  for (const VerdictRecord& v : t.state().verdicts)
    out.verdicts.push_back(v.kind + " " + v.source + " " + std::to_string(v.evLossBB) + (v.interrupt ? " !" : ""));
  setAssetRequester(nullptr);
  setDirectFileMode(true);
  resetSixLibrary();
  resetIcmIndex();
  resetCoachData();
  return out;
}

void expectSameGame(const Played& slow, const Played& fast, size_t minHands, bool dates = true) {
  EXPECT_GT(slow.requests, 0);
  EXPECT_GT(slow.waits, 0);  // the slow source made hands wait
  EXPECT_EQ(fast.waits, 0);
  EXPECT_EQ(slow.requests, fast.requests);
  ASSERT_GE(fast.histories.size(), minHands);
  ASSERT_EQ(slow.histories.size(), fast.histories.size());
  for (size_t i = 0; i < fast.histories.size(); ++i)
    if (dates ? slow.histories[i] != fast.histories[i]
              : withoutDate(slow.histories[i]) != withoutDate(fast.histories[i])) {
      ADD_FAILURE() << "hand " << i << " differs:\n" << slow.histories[i] << "\n---\n" << fast.histories[i];
      break;
    }
  EXPECT_EQ(slow.verdicts, fast.verdicts);
}

TEST(TournamentLoads, LoadTimingNeverChangesTheGame) {
  expectSameGame(play(300, "slow/", sixMax()), play(0, "fast/", sixMax()), 20);
}

// At the final table the ICM coach reads the ICM library too: its verdicts,
// and so the interruptions, do not depend on when those files arrive.
TEST(TournamentLoads, LoadTimingNeverChangesTheFinalTableVerdicts) {
  Played slow = play(4000, "slow/", finalFive());
  Played fast = play(0, "fast/", finalFive());
  expectSameGame(slow, fast, 20, false);
  int library = 0;
  for (const std::string& v : fast.verdicts) library += v.rfind("icm ", 0) == 0;
  EXPECT_GT(library, 0);
}

// A file the page cannot fetch ends its load as failed: the final table plays
// on, judged without that file, instead of waiting for it for good.
TEST(TournamentLoads, AFileThatCannotBeFetchedDoesNotStopPlay) {
  Played played = play(300, "gone/", finalFive(), true);
  EXPECT_GT(played.waits, 0);
  EXPECT_GE(played.histories.size(), 20u);
}

}  // namespace
}  // namespace vaskel
