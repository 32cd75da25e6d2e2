// The whole state of a running tournament as one plain record: everything
// here is saved (its JSON text is the saved game), and beside it only the
// timers that are running (SavedTimers, tournament.h).
//
// Seats are numbered 0..seatsPerTable-1 like the chairs of a hand. Chip
// amounts are integer chips; luck figures are in big blinds; times are
// milliseconds (the tournament clock, or since 1970 for `startedAt`).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bots/persona.h"
#include "core/cards.h"
#include "core/rng.h"
#include "core/text.h"
#include "engine/hand.h"
#include "tournament/config.h"
#include "tournament/field.h"
#include "coach/verdict_record.h"

namespace vaskel {

inline constexpr int kStateVersion = 1;
inline constexpr size_t kMaxVerdicts = 2000;
inline constexpr size_t kMaxRecords = 300;
inline constexpr size_t kMaxChat = 60;
// Hand-history texts kept in `hh`. Every text also lives in its hand record;
// an uncapped list would let a long tournament outgrow the page's store
// (about 5 MB for every save together), and a refused write loses the game.
inline constexpr size_t kMaxHistories = 300;
inline constexpr double kTimebankMs = 30000;
// Bounds a save is read within. Play keeps its counters inside them (they
// stop at the bound, or start again), so every save the engine writes reads back. The clock
// stops at kMaxLevelIdx levels.
inline constexpr int kMaxLevelIdx = 1000000;
inline constexpr int64_t kMaxHandNo = int64_t{1} << 52;
inline constexpr int64_t kFirstHandNo = 1000000;
inline constexpr double kHeroWindowMs = 15000;
// The most of the game's time (clock, delays, the hero's window) one tick moves.
inline constexpr double kMaxTickMs = 1000;

struct SeatRecord {
  Persona persona;
  Chips stack = 0;  // between hands
  bool hero = false;
  double tilt = 0;    // 0..1
  int tiltHands = 0;  // hands of tilt left
  bool operator==(const SeatRecord&) const = default;
};

// Counters of what the table has seen of one player. The decaying shove
// counts (factor 0.97 per hand) exist from the first hand seen, `jams` from
// the first shove.
struct ObsStats {
  int hands = 0, vpip = 0, pfr = 0, tbOpp = 0, tb = 0, stealOpp = 0, steals = 0;
  std::optional<double> jamOppR, jamsR;
  std::optional<int> jams;
  bool operator==(const ObsStats&) const = default;
};

struct Quality {
  int decisions = 0, correct = 0;
  double evLost = 0;  // BB
  int errors = 0;
  bool operator==(const Quality&) const = default;
};

struct Luck {
  int allins = 0;
  double evChips = 0, actualChips = 0;  // BB
  int badBeats = 0, suckouts = 0;
  bool operator==(const Luck&) const = default;
};

struct HandVerdict {
  int at = 0;  // events of the hand before the hero's action
  VerdictRecord v;
  bool operator==(const HandVerdict&) const = default;
};

struct ChatLine {
  std::string who, text;
  bool operator==(const ChatLine&) const = default;
};

struct HudSettings {
  bool outs = true, equity = true, odds = true, stackBB = true, eff = true, spr = true, stats = true;
  bool operator==(const HudSettings&) const = default;
};

struct TableSettings {
  CoachSettings coach;
  HudSettings hud;
  double speed = 1;  // older saves only; see `pace`
  std::optional<std::string> pace = "reel";
  bool chat = true;
  bool fastForward = true;
  bool operator==(const TableSettings&) const = default;
};

struct RecordSeat {
  std::string name, id;
  Chips stack = 0;  // at the start of the hand
  std::array<Card, 2> hole{kNoCard, kNoCard};
  bool hero = false;
  bool operator==(const RecordSeat&) const = default;
};

// One finished hand, as the history, the review and the leak finder read it.
struct HandRecord {
  int64_t id = 0;
  int level = 1;  // level number
  Chips sb = 0, bb = 0, ante = 0;
  int button = 0, tableNo = 1, n = 0;
  std::vector<std::optional<RecordSeat>> seats;
  std::vector<Event> events;
  std::vector<Card> board;
  std::vector<HandVerdict> verdicts;
  Chips heroNet = 0;  // 0 when the hero was not dealt in
  std::string text;   // hand-history text
  bool operator==(const HandRecord&) const = default;
};

// What a seat did preflop in the hand in progress, counted into its
// observation stats when the hand ends.
struct HandFlags {
  bool vpip = false, pfr = false, tbOpp = false, tb = false, stealOpp = false, steal = false, jamOpp = false,
       jam = false;
  bool operator==(const HandFlags&) const = default;
};

enum class Phase : uint8_t { Playing, Busted, Won };
const char* phaseName(Phase p);  // "playing", "busted", "won"

struct TournamentState {
  int v = kStateVersion;
  TournamentConfig cfg;
  std::string heroName;
  int tournamentId = 100000;
  RngState rng;
  double clockMs = 0;
  int levelIdx = 0;
  int64_t handNo = 1000000;
  int tableNo = 1;
  int tablesLast = 1;
  std::vector<std::optional<SeatRecord>> seats;  // seatsPerTable entries
  int button = 0;
  std::optional<HandState> hand;
  std::vector<std::optional<Range>> ranges;  // empty, or one per seat
  Field field;
  int personaSeq = 1;
  Phase phase = Phase::Playing;
  std::map<std::string, ObsStats> obs;  // persona id -> stats
  ObsStats heroObs;
  Quality quality;
  Luck luck;
  std::vector<VerdictRecord> verdicts;  // oldest first, at most kMaxVerdicts
  std::vector<HandRecord> records;      // oldest first, at most kMaxRecords
  std::vector<std::string> hh;          // oldest first, at most kMaxHistories
  std::vector<ChatLine> chat;           // oldest first, at most kMaxChat
  std::map<int, std::string> felts;     // table number -> felt id
  std::vector<double> payouts;          // dollars, first place first
  TableSettings settings;
  double timebankMs = kTimebankMs;
  std::vector<HandVerdict> handVerdicts;
  // One per seat during a hand (saved so that a game loaded mid-hand still
  // counts that hand's stats whole); empty between hands.
  std::vector<HandFlags> handFlags;
  double startedAt = 0;
  std::optional<Chips> totalChips;
  std::optional<int> startRank;
  int startRemaining = 0;
  std::optional<int> finishPlace;
  std::optional<double> prize;
  std::optional<std::string> lastMove;
  bool resultSaved = false;
  bool operator==(const TournamentState&) const = default;
};

// One row of the pace table: factors on the tournament clock, the bots'
// thinking times and the end-of-hand pause; the first bot's minimum wait.
struct PaceInfo {
  const char* id;
  Text label;
  Text hint;
  double clock, think, end;
  double startMs;
};
// "reel", "normal", "rapide", "turbo", in this order.
const std::vector<PaceInfo>& paceTable();
const PaceInfo* findPace(std::string_view id);
// The pace in force: `pace`, else from `speed` for older saves (4 "turbo",
// 2 "rapide", else "normal"); an unknown id reads as "normal".
const PaceInfo& paceOf(const TableSettings& settings);

// Every rule a saved state obeys: sizes of the lists, seats consistent with
// the hand in progress, one hero at most, chips conserved against the total.
Status validateState(const TournamentState& s);

// Chips in play: `totalChips` when present, else fieldSize x starting stack.
Chips totalChipsOf(const TournamentState& s);

}  // namespace vaskel
