#include <gtest/gtest.h>

#include "core/assets.h"
#include "strategy/preflop/solver_advice.h"
#include "tournament/autoplay.h"
#include "tournament/loads_test_support.h"
#include "tournament/tournament.h"

namespace vaskel {

namespace {

struct Played {
  std::vector<std::string> histories;
  int waits = 0;      // ticks at which the hand waited for its files
  int requests = 0;   // files the page was asked for
};

// Plays a seeded six-max tournament with the page's way of loading files:
// each requested file is installed `delayMs` after it was asked for (0: at once).
Played play(double delayMs, const std::string& base) {
  Played out;
  resetSixLibrary();
  setDirectFileMode(false);
  setSolutionIndex(shippedSixIndex(), base);
  setCoachData(dataFile("preflop.bin"));
  double now = 1;
  std::vector<std::pair<double, std::string>> queue;
  setAssetRequester([&](const std::string& path) {
    ++out.requests;
    if (delayMs == 0) installAsset(path, dataFile(path.substr(base.size() - 4)));
    else queue.emplace_back(now + delayMs, path);
  });

  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = 18;
  cfg.seatsPerTable = 6;
  cfg.structure = Structure::Hyper;
  cfg.seed = 31;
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
      installAsset(path, dataFile(path.substr(base.size() - 4)));
    }
    t.tick(now);
    if (t.loadsPending()) ++out.waits;
    if (t.freeze()) t.dismissFreeze();
    if (auto a = referenceHeroAction(t, hero)) t.heroAct(*a);
    now += 20;
  }
  for (const HandRecord& r : t.state().records) out.histories.push_back(r.text);
  setAssetRequester(nullptr);
  setDirectFileMode(true);
  resetSixLibrary();
  resetCoachData();
  return out;
}

TEST(TournamentLoads, LoadTimingNeverChangesTheGame) {
  Played slow = play(300, "slow/six/");
  Played fast = play(0, "fast/six/");
  EXPECT_GT(slow.requests, 0);
  EXPECT_GT(slow.waits, 0);  // the slow source made hands wait
  EXPECT_EQ(fast.waits, 0);
  EXPECT_EQ(slow.requests, fast.requests);
  ASSERT_GT(fast.histories.size(), 20u);
  ASSERT_EQ(slow.histories.size(), fast.histories.size());
  for (size_t i = 0; i < fast.histories.size(); ++i)
    if (slow.histories[i] != fast.histories[i]) {
      ADD_FAILURE() << "hand " << i << " differs:\n" << slow.histories[i] << "\n---\n" << fast.histories[i];
      break;
    }
}

}  // namespace
}  // namespace vaskel
