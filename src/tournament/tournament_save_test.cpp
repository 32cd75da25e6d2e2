// A saved game continues the same game: save at any instant, load on another
// display clock, play on with the same frames and the same hero, and every
// hand comes out byte for byte as without the save. And the frame gaps a
// real page sees (a hidden window, a sleeping machine) never cost the hero.
#include <gtest/gtest.h>

#include <cmath>

#include "coach/verdict_record.h"
#include "tournament/autoplay.h"
#include "tournament/tournament.h"
#include "tournament/tournament_json.h"

namespace vaskel {
namespace {

using Json = nlohmann::json;

TournamentConfig config(int fieldSize, int seats, int seed) {
  TournamentConfig c = defaultConfig();
  c.fieldSize = fieldSize;
  c.seatsPerTable = seats;
  c.structure = Structure::Hyper;
  c.seed = seed;
  return c;
}

Tournament make(const TournamentConfig& cfg, const char* pace) {
  SettingsPatch p;
  p.pace = pace;
  auto t = Tournament::create(cfg, "Hero", p, 1.7e12);
  EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error().text.en);
  return std::move(t).value();
}

uint64_t mix(uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Display-clock time of frame i: whole milliseconds, 16 or 17 apart, with a
// stall every few hundred frames (1.5 s to a minute: a slow frame, a hidden
// window), the same for every game of one schedule.
struct Frames {
  uint64_t seed;
  std::vector<double> at{1};
  double operator[](size_t i) {
    while (at.size() <= i) {
      const uint64_t h = mix(seed * 1000003 + at.size());
      const double step = h % 397 == 0 ? 1500 + static_cast<double>((h >> 16) % 58500) : 16 + static_cast<double>(h % 2);
      at.push_back(at.back() + step);
    }
    return at[i];
  }
};

// The hero: the reference strategy after a thinking time of his own (now and
// then into the time bank, or past it), dismissing a coach's interruption
// a few frames late. Plain data, so that it is saved with the game.
struct ScriptedHero {
  Rng rng;
  int64_t hand = -1;
  size_t events = 0;
  double thinkMs = 0;
  int frozenFrames = 0;

  void frame(Tournament& t) {
    if (t.freeze()) {
      if (++frozenFrames >= 5) {
        frozenFrames = 0;
        t.dismissFreeze();
      }
      return;
    }
    if (!t.heroToAct() || t.heroDeadline() == 0) return;
    const HandState& h = *t.state().hand;
    if (h.handId != hand || h.events.size() != events) {
      hand = h.handId;
      events = h.events.size();
      const double u = rng.next();
      thinkMs = u < 0.03 ? 60000 : u < 0.12 ? 15000 + 10000 * rng.next() : 3000 * rng.next();
    }
    if (t.lastReal() - t.heroTurnStart() >= thinkMs)
      if (auto a = referenceHeroAction(t, rng)) t.heroAct(*a);
  }
};

// Moments worth a save, each checked after a frame.
enum class Moment { Any, EndOfHandPause, FirstBotWait, BotThinking, HeroTurn, TimeBank, LevelDue, CoachInterrupt, Count };
const char* momentName(Moment m) {
  static const char* names[] = {"any",       "end-of-hand pause", "first bot wait", "bot thinking",
                                "hero turn", "time bank",         "level due",      "coach interruption"};
  return names[static_cast<int>(m)];
}

bool isMoment(const Tournament& t, Moment m) {
  const double now = t.lastReal();
  const auto& h = t.state().hand;
  switch (m) {
    case Moment::Any: return true;
    case Moment::EndOfHandPause: return h && h->done && t.handEndAt() > now;
    case Moment::FirstBotWait: return h && !h->done && t.handStartAt() > now;
    case Moment::BotThinking: return t.pendingBot() && t.pendingBot()->due > now;
    case Moment::HeroTurn: return t.heroToAct() && t.heroDeadline() > now;
    case Moment::TimeBank: return t.heroToAct() && t.heroDeadline() != 0 && now > t.heroDeadline();
    // The clock has passed into the next level; the next deal changes it.
    case Moment::LevelDue:
      return h && static_cast<int>(std::floor(t.state().clockMs / t.levelMs())) != t.state().levelIdx;
    case Moment::CoachInterrupt: return t.freeze().has_value();
    case Moment::Count: break;
  }
  return false;
}

struct Snapshot {
  Moment moment;
  size_t frame;
  std::string text;
  ScriptedHero hero;
};

struct Game {
  std::vector<std::string> hh;
  std::string state;  // every saved field but the runtime timers
  std::optional<int> finishPlace;
  size_t frames = 0;
};

Game finish(const Tournament& t, size_t frames) {
  return Game{t.state().hh, stateToJson(t.state()).dump(), t.state().finishPlace, frames};
}

// Plays frames from `first` until the hero's tournament ends or `last`.
void play(Tournament& t, ScriptedHero& hero, Frames& frames, size_t first, size_t last, double offset,
          const std::function<void(size_t)>& after = {}) {
  for (size_t i = first; i < last && t.state().phase == Phase::Playing; ++i) {
    t.tick(frames[i] + offset);
    hero.frame(t);
    t.takeChanges();
    t.takeFinishedHands();
    if (after) after(i);
  }
}

TEST(TournamentSave, ASaveAtAnyInstantContinuesTheSameGame) {
  struct Case {
    int fieldSize, seats, seed;
    const char* pace;
    bool strictCoach = false;  // a stand-in coach that interrupts now and then
  } cases[] = {
      {6, 6, 101, "turbo"},        {6, 6, 102, "rapide"}, {6, 6, 103, "normal", true}, {9, 9, 104, "turbo"},
      {9, 9, 105, "rapide", true}, {18, 9, 106, "turbo"}, {14, 6, 107, "turbo"},       {6, 6, 108, "reel"},
  };
  constexpr size_t kMaxFrames = 400000;
  std::vector<int> covered(static_cast<int>(Moment::Count), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    // Its verdicts follow from the spot alone, as a coach's must.
    setCoachHook(!c.strictCoach ? CoachHook{} : [](const CoachRequest& req) -> std::optional<VerdictRecord> {
      VerdictRecord v;
      v.evaluated = true;
      v.evLossBB = (req.hand->handId + static_cast<int64_t>(req.hand->events.size())) % 5 == 0 ? 1.5 : 0;
      v.interrupt = v.evLossBB > 0;
      return v;
    });
    const TournamentConfig cfg = config(c.fieldSize, c.seats, c.seed);
    Frames frames{static_cast<uint64_t>(c.seed)};

    // Uninterrupted, never saved.
    Tournament plain = make(cfg, c.pace);
    ScriptedHero plainHero{Rng(c.seed + 0.5)};
    size_t played = 0;
    play(plain, plainHero, frames, 0, kMaxFrames, 0, [&](size_t i) { played = i + 1; });
    const Game want = finish(plain, played);
    ASSERT_NE(plain.state().phase, Phase::Playing);

    // The same game, saved at one instant of each kind, each from a frame
    // drawn in its first half.
    Tournament t = make(cfg, c.pace);
    ScriptedHero hero{Rng(c.seed + 0.5)};
    Rng pick(c.seed);
    std::vector<size_t> from;
    for (int m = 0; m < static_cast<int>(Moment::Count); ++m) from.push_back(pick.integer(static_cast<int>(played / 2)));
    std::vector<Snapshot> snaps;
    std::vector<bool> taken(from.size(), false);
    play(t, hero, frames, 0, kMaxFrames, 0, [&](size_t i) {
      for (int m = 0; m < static_cast<int>(Moment::Count); ++m)
        if (!taken[m] && i >= from[m] && isMoment(t, static_cast<Moment>(m))) {
          taken[m] = true;
          snaps.push_back(Snapshot{static_cast<Moment>(m), i, serialize(t), hero});
        }
    });
    // Saving does not change the game.
    EXPECT_TRUE(finish(t, played).state == want.state);

    for (Snapshot& snap : snaps) {
      SCOPED_TRACE(momentName(snap.moment));
      ++covered[static_cast<int>(snap.moment)];
      auto loaded = deserialize(snap.text);
      ASSERT_TRUE(loaded.ok()) << loaded.error().text.en;
      // Loaded on a clock of its own: the save's instant is now 9 999 000 ms.
      const double offset = 9999000 - frames[snap.frame];
      loaded->resumeAt(frames[snap.frame] + offset);
      play(*loaded, snap.hero, frames, snap.frame + 1, played, offset);
      const Game got = finish(*loaded, played);
      EXPECT_EQ(got.finishPlace, want.finishPlace);
      ASSERT_EQ(got.hh.size(), want.hh.size());
      for (size_t k = 0; k < got.hh.size(); ++k) ASSERT_EQ(got.hh[k], want.hh[k]) << "hand " << k;
      EXPECT_TRUE(got.state == want.state);
    }
  }
  setCoachHook({});
  for (int m = 0; m < static_cast<int>(Moment::Count); ++m)
    EXPECT_GT(covered[m], 0) << "no save taken at a " << momentName(static_cast<Moment>(m));
}

// Ticks every 50 ms until `done`; false when it never held.
template <class Done>
bool tickUntil(Tournament& t, double& now, Done done, int budget = 100000) {
  for (int i = 0; i < budget; ++i) {
    t.tick(now += 50);
    if (done()) return true;
  }
  return false;
}

// A save without timers (older saves) starts them empty: a finished hand is
// followed by the next deal at the first tick, the hero's window restarts
// with 15 s; the same save with its timers keeps both.
TEST(TournamentSave, OlderSavesWithoutTimers) {
  struct Case {
    const char* what;
    std::function<bool(const Tournament&, double)> at;
    std::function<void(const Tournament& withTimers, const Tournament& without, double now)> check;
  } cases[] = {
      {"end-of-hand pause", [](const Tournament& t, double now) { return t.state().hand && t.state().hand->done && t.handEndAt() > now + 500; },
       [](const Tournament& with, const Tournament& without, double) {
         EXPECT_EQ(without.state().handNo, with.state().handNo + 1);
       }},
      {"hero's window",
       [](const Tournament& t, double now) { return t.heroToAct() && t.heroDeadline() > 0 && t.heroDeadline() < now + 9000; },
       [](const Tournament& with, const Tournament& without, double now) {
         EXPECT_LT(with.heroDeadline() - now, 9000);
         EXPECT_EQ(without.heroDeadline() - now, 15000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tournament t = make(config(18, 9, 14), "normal");
    double now = 1;
    ASSERT_TRUE(tickUntil(t, now, [&] { return c.at(t, now); }));
    const std::string text = serialize(t);
    Json old = Json::parse(text);
    ASSERT_TRUE(old.contains("runtime"));
    old.erase("runtime");
    auto with = deserialize(text);
    auto without = deserialize(old.dump());
    ASSERT_TRUE(with.ok() && without.ok());
    const double later = now + 5000000;
    with->tick(later);
    without->tick(later);
    c.check(*with, *without, later);
  }
}

TEST(TournamentSave, BrokenTimersAreRefused) {
  Tournament t = make(config(18, 9, 5), "normal");
  double now = 1;
  ASSERT_TRUE(tickUntil(t, now, [&] { return t.pendingBot().has_value(); }));
  const Json good = Json::parse(serialize(t));
  ASSERT_TRUE(deserialize(good.dump()).ok());
  const int seat = good["runtime"]["pending"]["seat"];
  for (const auto& [pointer, value] : std::vector<std::pair<const char*, Json>>{
           {"/runtime/pending/seat", (seat + 1) % 9},
           {"/runtime/pending/action/type", "shove"},
           {"/runtime/pending/due", "soon"},
           {"/runtime/handStartAt", 1e12},
           {"/runtime/heroDeadline", 2000},  // while a bot is to act
           {"/runtime", Json::array()},
       }) {
    Json bad = good;
    bad[Json::json_pointer(pointer)] = value;
    EXPECT_FALSE(deserialize(bad.dump()).ok()) << pointer;
  }
}

// A gap between two frames moves the game by one second at most: the hero
// keeps his decision and his time bank, the bots and the pause wait too.
TEST(TournamentSave, AStalledFrameCostsOneSecondAtMost) {
  Tournament t = make(config(18, 9, 31), "reel");
  double now = 1;
  ASSERT_TRUE(tickUntil(t, now, [&] { return t.heroToAct() && t.heroDeadline() > 0; }));
  const double window = t.heroDeadline() - now, clock = t.state().clockMs;
  t.tick(now += 60000);  // a minute away
  ASSERT_TRUE(t.heroToAct());
  EXPECT_EQ(t.heroDeadline() - now, window - 1000);
  EXPECT_EQ(t.state().clockMs, clock + 1000);
  for (int i = 0; i < 16; ++i) t.tick(now += 3600000);  // asleep for hours, 2 s into the time bank
  ASSERT_TRUE(t.heroToAct());
  t.heroAct(Action{ActionType::Fold, std::nullopt});
  EXPECT_EQ(t.state().timebankMs, 30000 - (17000 - window));

  ASSERT_TRUE(tickUntil(t, now, [&] { return t.pendingBot() && t.pendingBot()->due > now + 1500; }));
  const double botWait = t.pendingBot()->due - now;
  t.tick(now += 600000);
  ASSERT_TRUE(t.pendingBot());
  EXPECT_EQ(t.pendingBot()->due - now, botWait - 1000);
}

}  // namespace
}  // namespace vaskel
