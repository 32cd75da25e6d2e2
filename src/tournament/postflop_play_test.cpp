// The postflop coach inside a running tournament: a six-player table at the
// solved depth, a hero who opens the button to 2 BB and defends his big blind
// by calling, and the flop files arriving early or late.
#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/deflate.h"
#include "strategy/postflop/postflop_library.h"
#include "tournament/loads_test_support.h"
#include "tournament/maths_view.h"
#include "tournament/tournament.h"

namespace vaskel {

namespace {

// Opens the button to 2 BB when folded to, calls a single raise in the big
// blind, checks or calls afterwards (folds to a raise past the flop).
std::optional<Action> spotHero(const Tournament& t) {
  if (!t.heroToAct()) return std::nullopt;
  const HandState& h = *t.state().hand;
  auto L = legalActions(h);
  const int hero = t.heroSeat();
  if (h.street == Street::Preflop) {
    if (hero == h.button && h.currentBet == h.bb && L->canRaise) return Action{ActionType::Raise, 2.0 * h.bb};
    if (hero == h.bbSeat && h.currentBet == 2 * h.bb) return Action{ActionType::Call, std::nullopt};
    return Action{L->canCheck ? ActionType::Check : ActionType::Fold, std::nullopt};
  }
  if (L->canCheck) return Action{ActionType::Check, std::nullopt};
  if (L->toCall <= h.seat(hero).stack / 3) return Action{ActionType::Call, std::nullopt};
  return Action{ActionType::Fold, std::nullopt};
}

struct Played {
  std::vector<std::string> histories;
  std::vector<std::string> verdicts;  // every kept hand verdict, in order
  int graded = 0, waits = 0;
  int firstGradedHand = -1;  // index among the records
  bool mathsShown = false;
};

// A six-player final table from the first hand, at 21 BB with a big blind
// ante: seed 24 brings the hero to a flop of the library in the solved spot
// on the second hand (the browser test plays the same game).
Played play(double delayMs, const std::string& base, int seed = 24, int hands = 40) {
  Played out;
  resetSixLibrary();
  setDirectFileMode(false);
  setSolutionIndex(shippedSixIndex(), "six/");
  setCoachData(dataFile("preflop.bin"));
  {
    // The index as the page installs it, under this run's own base path.
    std::vector<uint8_t> raw = dataFile("postflop/index.json");
    installAsset(base + "index.json", raw);
    loadPostflopIndex(base);
  }
  double now = 1;
  std::vector<std::pair<double, std::string>> queue;
  auto install = [&](const std::string& path) {
    std::vector<uint8_t> raw = dataFile("postflop/" + path.substr(base.size()));
    auto inflated = inflateRaw(raw);
    installAsset(path, inflated ? *inflated : std::vector<uint8_t>{});
  };
  setAssetRequester([&](const std::string& path) {
    if (path.rfind(base, 0) != 0) {  // the preflop files, at once
      installAsset(path, dataFile(path));
      return;
    }
    if (delayMs == 0) install(path);
    else queue.emplace_back(now + delayMs, path);
  });

  TournamentConfig cfg = defaultConfig();
  cfg.fieldSize = 6;
  cfg.seatsPerTable = 6;
  cfg.levelMinutes = 60;
  cfg.seed = seed;
  cfg.startBB = 21;
  cfg.antes = AnteRule::BigBlind;
  cfg.anteFromLevel = 1;
  SettingsPatch pace;
  pace.pace = "turbo";
  auto created = Tournament::create(cfg, "Hero", pace, 1.7e12);
  EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error().text.en);
  Tournament t = std::move(created).value();
  const int64_t first = t.state().handNo;
  for (int i = 0; i < 300000 && t.state().phase == Phase::Playing && t.state().handNo < first + hands; ++i) {
    for (auto it = queue.begin(); it != queue.end();) {
      if (it->first > now) {
        ++it;
        continue;
      }
      std::string path = it->second;
      it = queue.erase(it);
      install(path);
    }
    t.tick(now);
    if (t.loadsPending()) ++out.waits;
    if (t.freeze()) t.dismissFreeze();
    if (auto a = spotHero(t)) {
      if (t.state().hand->street != Street::Preflop && !out.mathsShown) {
        auto ss = tournamentMaths(t, false);
        out.mathsShown = !ss.empty() && ss[0].title.en == "Pot and pot odds";
      }
      t.heroAct(*a);
    }
    now += 20;
  }
  for (const HandRecord& r : t.state().records) {
    out.histories.push_back(r.text);
    for (const HandVerdict& hv : r.verdicts) {
      out.verdicts.push_back(hv.v.source + " " + std::to_string(hv.v.evaluated) + " " + hv.v.reason);
      if (hv.v.source == "postflop" && hv.v.evaluated) {
        if (!out.graded) out.firstGradedHand = static_cast<int>(out.histories.size()) - 1;
        ++out.graded;
      }
    }
  }
  setAssetRequester(nullptr);
  setDirectFileMode(true);
  resetSixLibrary();
  resetCoachData();
  loadPostflopIndex();
  return out;
}

TEST(PostflopPlay, FlopFilesLoadBeforeTheFirstPostflopDecision) {
  setLanguage(Lang::En);
  Played slow = play(300, "slow/postflop/");
  Played fast = play(0, "fast/postflop/");
  EXPECT_GT(fast.graded, 0) << "no postflop decision reached the solved spot";

  EXPECT_GT(slow.waits, 0);
  EXPECT_TRUE(fast.mathsShown);
  EXPECT_EQ(slow.verdicts, fast.verdicts);
  ASSERT_EQ(slow.histories.size(), fast.histories.size());
  for (size_t i = 0; i < fast.histories.size(); ++i)
    if (slow.histories[i] != fast.histories[i]) {
      ADD_FAILURE() << "hand " << i << " differs";
      break;
    }
}

}  // namespace
}  // namespace vaskel
