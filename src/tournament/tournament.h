// One multi-table tournament for the hero: the hero's table played hand by
// hand, the simulated field, the clock and its levels, balancing, places and
// prizes, the coach's counts, luck, observation stats and the chat.
//
// It changes only in tick(now), heroAct and the settings calls. Every time
// (`now`, deadlines, due times) is in milliseconds on the caller's display
// clock: the core never reads a clock, so a run is a pure function of its
// configuration, seed and the times it is given.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bots/reference.h"
#include "core/result.h"
#include "core/rng.h"
#include "tournament/structure.h"
#include "tournament/tournament_state.h"

namespace vaskel {

// What changed since the page last asked; the page redraws those parts.
enum ChangeFlag : uint32_t {
  kChangedTable = 1u << 0,  // seats, stacks, button, table number
  kChangedHand = 1u << 1,   // a deal or an action
  kChangedChat = 1u << 2,
  kChangedLevel = 1u << 3,
  kChangedHeroTurn = 1u << 4,  // the hero's window opened or closed
  kChangedFreeze = 1u << 5,
  kChangedPhase = 1u << 6,
  kChangedSettings = 1u << 7,
  kChangedBot = 1u << 8,  // a bot started thinking
};

// The settings given at creation, laid over the defaults (coach and hud
// field by field).
struct SettingsPatch {
  std::optional<double> thresholdBB;
  std::optional<std::string> coachLevel;
  std::optional<bool> coachEnabled;
  std::array<std::optional<bool>, 7> hud;  // outs, equity, odds, stackBB, eff, spr, stats
  std::optional<double> speed;
  std::optional<std::string> pace;
  std::optional<bool> chat, fastForward;
};
void applySettings(TableSettings& settings, const SettingsPatch& patch);
Status validateSettings(const TableSettings& settings);

struct PendingBot {
  int seat = -1;
  Action action;
  double due = 0;
};

// The runtime timers a save carries, so that a loaded game continues the
// same sequence: every time is in milliseconds after the last tick before
// the save (negative when already past), to be laid on whatever display
// clock the loaded game runs on. Absent means not running (0 at runtime).
struct SavedTimers {
  std::optional<double> handEndAt, handStartAt, heroDeadline, heroTurnStart;
  std::optional<PendingBot> pending;  // `due` after the last tick too
  std::optional<VerdictRecord> freeze;
};

class Tournament {
 public:
  // A new tournament; `nowWall` (ms since 1970) only fills `startedAt`.
  static Result<Tournament> create(const TournamentConfig& cfg, const std::string& heroName,
                                   const SettingsPatch& settings, double nowWall);
  // A tournament continuing a saved state and its timers; both are checked
  // first. Without timers (older saves) the runtime starts empty: the hero's
  // window restarts, a pending bot action is decided again, a finished hand
  // is followed at once by the next deal.
  static Result<Tournament> restore(TournamentState state, std::optional<SavedTimers> timers = std::nullopt);

  const TournamentState& state() const { return s_; }

  // ---- driving
  // One display frame. A frame consumes at most one second of the game's
  // time: the clock, the bots' delays, the pauses and the hero's window and
  // time bank; the rest of a longer gap (a hidden window, a sleeping
  // machine, a slow frame) passes for nothing, as a pause would.
  void tick(double now);
  // Before the first tick: lays the saved timers on the display clock, `now`
  // standing for the instant of the save; the first tick does it when nobody
  // did. Later calls change nothing.
  void resumeAt(double now);
  // Ignored when no hand runs, it is over, it is not the hero's turn or play is frozen.
  void heroAct(const Action& action, bool timedOut = false);
  void dismissFreeze();
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Refreshes `s.rng` and calls onSave.
  void save();
  // Refreshes `s.rng` only (the save text is being built).
  void syncRng() { s_.rng = rng_.state(); }
  // The runtime timers relative to the last tick, for the save text.
  SavedTimers savedTimers() const;
  Status setSettings(const SettingsPatch& patch);
  void setFelt(int tableNo, const std::string& felt);
  void markResultSaved();
  // Wall-clock time (ms since 1970) for the hand histories; 0 = startedAt + clock.
  void setWallClock(double wallMs) { wall_ = wallMs; }

  // ---- what changed (drained by the page each frame)
  uint32_t takeChanges();
  std::vector<HandRecord> takeFinishedHands();
  bool takeWantsSave();
  uint64_t changeCount() const { return changeCount_; }
  // Listeners run after every change with the flags of that change.
  int subscribe(std::function<void(uint32_t)> listener);
  void unsubscribe(int id);
  std::function<void(const HandRecord&)> onHandDone;
  std::function<void(const TournamentState&)> onSave;

  // ---- reading
  Level level() const;
  int heroSeat() const;
  int remaining() const;
  int paidPlaces() const { return static_cast<int>(s_.payouts.size()); }
  Chips totalChips() const { return totalChipsOf(s_); }
  double avgStack() const;
  const PaceInfo& pace() const { return paceOf(s_.settings); }
  double levelMs() const { return s_.cfg.levelMinutes * 60000.0; }
  double timeToNextLevel() const;
  double realTimeToNextLevel() const { return timeToNextLevel() / pace().clock; }
  Chips stackOf(int seat) const;
  int heroPlace() const;
  double icmPressure() const;
  std::optional<std::vector<double>> finalTablePayouts() const;
  std::optional<Range> rangeOf(int seat) const;
  const std::optional<VerdictRecord>& freeze() const { return freeze_; }
  const std::optional<PendingBot>& pendingBot() const { return pending_; }
  double heroDeadline() const { return heroDeadline_; }
  double heroTurnStart() const { return heroTurnStart_; }
  double handEndAt() const { return handEndAt_; }
  double handStartAt() const { return handStartAt_; }
  double lastReal() const { return lastReal_; }
  bool heroToAct() const;
  // The stored solutions the running hand's decisions can use are still
  // loading: its next action waits and the clock stands still.
  bool loadsPending() const;
  // What the bots have read of the hero's shoves, and of his steals from `seat`'s view.
  std::optional<ShoveRead> heroShoveRead() const;
  double vsHeroSteal(int seat) const;
  // Console lines ("action illégale" ...) not yet taken, oldest first, capped.
  const std::vector<std::string>& console() const { return console_; }
  std::vector<std::string> takeConsole() { return std::exchange(console_, {}); }
  // Graded decisions the hero made himself that carry extra coach data, with
  // the wall-clock time of the decision (ms since 1970), for the ICM decision
  // log that the page keeps.
  struct JudgedDecision {
    VerdictRecord verdict;
    double wallMs = 0;
  };
  std::vector<JudgedDecision> takeJudgedDecisions() { return std::exchange(judged_, {}); }
  // JSON texts of kept hand records by hand id, built once by the save writer
  // (a record never changes once written).
  std::map<int64_t, std::string>& recordTextCache() { return recordTexts_; }
  // The generator in its current state (refreshed into the state on save).
  const Rng& rng() const { return rng_; }

 private:
  explicit Tournament(TournamentState s);

  void changed(uint32_t flags);
  void shiftTimers(double ms);
  void dealNextHand(double now);
  void balance(bool forced);
  void applySeatAction(int seat, const Action& action, double t);
  void endHand(double t);
  void countLuck();
  void countStats();
  void tiltAndChat();
  void eliminate();
  void updateRange(int seat, const Action& action);
  void updateFlags(int seat, const Action& action);
  void decideBot(int seat, double now);
  void judgeHero(const Action& action, bool timedOut);
  void requestHandSolutions();
  void newBotAt(int seat, Chips stack, double skill);
  void botLeaves(int seat);
  void dealer(const std::string& text);
  void say(const std::string& who, const std::string& text);
  void log(const std::string& line);
  int occupiedSeats() const;
  int randomEmptySeat();
  double historyTime() const;

  TournamentState s_;
  Rng rng_;
  // Runtime: the timers are saved relative to the last tick (SavedTimers).
  std::optional<PendingBot> pending_;
  double handEndAt_ = 0, handStartAt_ = 0, heroDeadline_ = 0, heroTurnStart_ = 0, lastReal_ = 0, wall_ = 0;
  bool ticked_ = false;                  // lastReal_ holds a tick's time
  std::optional<SavedTimers> restored_;  // timers of a loaded save, until resumeAt
  std::optional<VerdictRecord> freeze_;
  bool paused_ = false;
  uint32_t changes_ = 0;
  uint64_t changeCount_ = 0;
  bool wantsSave_ = false;
  std::vector<HandRecord> finished_;
  std::vector<std::pair<int, std::function<void(uint32_t)>>> listeners_;
  int nextListener_ = 1;
  std::vector<std::string> console_;
  std::vector<JudgedDecision> judged_;
  FieldScratch scratch_;
  std::map<int64_t, std::string> recordTexts_;
  std::vector<std::string> awaiting_;     // solution names the running hand asked for
  std::vector<std::string> awaitingIcm_;  // ICM configurations it asked for, at a final table
  std::optional<std::pair<std::string, std::string>> awaitingFlop_;  // (spot, flop) file the hand asked for
};

}  // namespace vaskel
