// The decision log behind the leak report: every preflop decision of the hero
// that the coach judged in chips, kept across tournaments, and the hands of the
// costliest mistakes kept for replay. Losses and stacks are big blinds; times
// are milliseconds since the epoch.
//
// The page stores the log ("vaskel.decisions.v1") and the leak hands
// ("vaskel.leakhands.v1") as JSON texts; these functions read them (unreadable
// text reads as empty, a wrong-shaped entry is dropped) and return what is to
// be written.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/text.h"

namespace vaskel {

constexpr size_t kDecisionLogCap = 6000;
constexpr size_t kLeakHandsCap = 150;
// A decision below this loss (BB), or a close call, is not a mistake.
constexpr double kLeakMistakeBB = 0.05;
// A spot line shows a tendency from this many decisions and this gap (share).
constexpr int kTendencyMinDecisions = 20;
constexpr double kTendencyMinGap = 0.08;

// Action categories, in the order of every four-value array below.
enum LeakCat : int { kFold = 0, kPassive = 1, kRaise = 2, kAllin = 3 };
constexpr const char* kLeakCatIds[4] = {"fold", "passive", "raise", "allin"};
// -1 for an unknown category id.
int leakCatIndex(std::string_view cat);

struct DecisionRecord {
  double t = 0;         // time of recording
  std::string tid;      // tournament key: "{tournament id}:{seed}"
  int64_t hid = 0;      // hand id
  int at = 0;           // index of the decision in the hand's event list
  std::string kind;     // spot kind of the preflop coach
  std::string label;    // spot text, in the language the hand was played in
  std::string pos;      // position name
  int n = 0;            // players dealt in, 0 if unknown
  double eff = 0;       // effective stack, 0 if unknown
  std::string hand;     // class name, "AKo"
  int cls = -1;         // class index
  std::string cat;      // category taken: "fold" "passive" "raise" "allin"
  std::string taken, best, bestFreqs;
  std::array<double, 4> f{};  // solver's category frequencies, rounded to 0.001
  double loss = 0;
  bool close = false, exact = false;
  std::string src;      // "solveur", "pushfold", ... or empty
  bool icm = false;     // judged under ICM
  std::string pn = "call";  // passive action: "call", "limp" or "check"
  std::optional<std::array<std::optional<double>, 4>> ev;  // category EVs, rounded to 0.01
  std::optional<double> rz;  // raise-to size
  bool mistake() const { return loss >= kLeakMistakeBB && !close; }
};

nlohmann::json decisionJson(const DecisionRecord& r);
// None when the entry is not a decision record: an object with a kind, a
// category, four frequencies, a loss >= 0, a time, a hand id and an event
// index. Other fields of the wrong type read as their defaults.
std::optional<DecisionRecord> decisionFrom(const nlohmann::json& j);
// The stored log is read and written without building a JSON tree (a full
// log is 6000 records, about 2 MB): unreadable text reads as empty, an entry
// of the wrong shape is dropped. The text written reads back the same.
std::vector<DecisionRecord> parseDecisionLog(std::string_view text);
std::string decisionLogText(const std::vector<DecisionRecord>& log);
// "call" unless "limp" or "check".
std::string passiveName(const std::string& pn);

// One kept hand: "{tid}|{hand record id}", the largest mistake loss in it and
// the hand record with its text emptied.
struct LeakHand {
  std::string key;
  double loss = 0;
  nlohmann::json rec;
};
std::vector<LeakHand> parseLeakHands(std::string_view text);
nlohmann::json leakHandsJson(const std::vector<LeakHand>& hands);
std::string leakHandKey(const std::string& tid, int64_t recordId);

// The decisions of one recorded hand (its JSON form) worth keeping: evaluated
// preflop verdicts that carry a category, the solver's frequencies, a
// position and a class.
std::vector<DecisionRecord> decisionsFromHand(const nlohmann::json& handRecord, const std::string& tkey, double t);

// Appends a hand's decisions that are not stored yet for this tournament
// (same hand id and event index), keeps the last 6000, and keeps the hand
// among the leak hands when a new decision is a mistake. Gives the number of
// records added.
int appendHandDecisions(std::vector<DecisionRecord>& log, std::vector<LeakHand>& leakHands, const std::string& tkey,
                        const nlohmann::json& handRecord, double t);

// Player-count band of a spot line: 2 (heads-up), 6 (3 to 6 players, also
// unknown) or 9 (7 to 9 players).
int playersBand(int n);
Text bandLabel(int band);

// Category label of the replay and the frequency bars: "Fold", "Call" /
// "Limp" / "Check", "Raise" (or "Raise to {rz} BB"), "All-in".
Text leakCatLabel(int cat, const std::string& pn, std::optional<double> rz = std::nullopt);

struct FreqPair {
  std::array<double, 4> mine{};    // share of each category among the decisions
  std::array<double, 4> solver{};  // mean of the solver's frequencies
  double minePlays() const { return 1 - mine[kFold]; }
  double solverPlays() const { return 1 - solver[kFold]; }
};
FreqPair freqPair(const std::vector<const DecisionRecord*>& records);

struct SpotLine {
  std::string key;  // "{kind}|{pos}|{band}"
  std::string kind, pos;
  int band = 6;
  Text bandText, kindLabel;
  int n = 0, errors = 0;
  double evLost = 0, per100 = 0;
  FreqPair freqs;
  std::optional<Text> tendency;
  const DecisionRecord* worst = nullptr;  // largest mistake, most recent on ties
  bool enough = false;
  std::string pn;  // passive action of the line's first decision
};
// Lines ordered by evLost, then n, both largest first; pointers into `records`.
std::vector<SpotLine> spotLines(const std::vector<DecisionRecord>& records);
std::vector<SpotLine> spotLines(const std::vector<const DecisionRecord*>& records);

// The category whose share differs most from the solver's (fold first; a
// later category wins only when strictly larger) and that difference,
// mine − solver, as a share.
struct CatGap {
  int cat = 0;
  double d = 0;
};
CatGap largestGap(const FreqPair& f);

// The tendency of a set of decisions, or none below 20 decisions or an
// 8-point gap.
std::optional<Text> tendencyText(int n, const FreqPair& f, const std::string& pn);

// Replay of a decision. The reference category is the one its `best` label
// names ("Fold", "Tapis" / "All-in", "Relance" / "Raise" / "Mise" / "Bet ...",
// anything else passive).
int bestCategory(const std::string& bestLabel);
struct ReplayGrade {
  int best = kFold;
  bool right = false;
  std::optional<double> evLoss;  // BB, only with EVs and not judged under ICM
};
// Right when `cat` is the reference; else wrong for a decision judged under
// ICM; else right when the solver plays `cat` at least 20% of the time or it
// loses less than 0.05 BB.
ReplayGrade replayGrade(const DecisionRecord& r, int cat);
// Categories offered, in order: those the solver plays more than 0.1% of the
// time, the one played and the reference, fold always, except that a spot
// where the passive action is a check offers no fold.
std::vector<int> replayButtons(const DecisionRecord& r);

// The learning-path notion that trains a spot kind at a player count, or
// empty.
std::string leakNotion(const std::string& kind, int players);

}  // namespace vaskel
