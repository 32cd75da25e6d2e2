// The heads-up ranges drill: a decision of a stored heads-up solution of the
// preflop coach data, a hand dealt from the range that really reaches it, and
// the grade of the player's action against the solver's frequencies and EVs.
//
// Players: 0 = the small blind (on the button, first to act), 1 = the big
// blind. Amounts in BB; EVs are relative to the stack at the start of the hand.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/rng.h"
#include "strategy/preflop/preflop_tree.h"

namespace vaskel {

// Family ids, in display order; a node's family follows from the number of
// actions before it (0, 1, 2, 3 or more).
inline constexpr std::array<std::string_view, 4> kHuFamilies = {"sbOpen", "bbDefend", "sbVsReraise", "deep"};
std::string_view huFamilyOf(size_t actionsBefore);
std::string huFamilyLabel(std::string_view family);

struct HuMove {
  int player;   // 0 SB, 1 BB
  Action action;
  double size;  // BB the action reaches (0 for a fold)
  int level;    // raises made before it
};

struct HuSpot {
  double depth = 0, ante = 0;
  int node = 0;
  std::string family;
  std::vector<HuMove> history;
  Range reach{};          // the actor's: product of its strategy along the history
  double heroPct = 0;     // the actor's share of the 1326 combos reaching the node
  double villainPct = 0;  // the opponent's
};

// Every node where both players still hold at least 0.3% of their combos,
// built once per (depth, ante) and kept; empty without the coach data.
const std::vector<HuSpot>& huSpots(double depth, double ante);

struct HuOptions {
  std::vector<std::string> families = {"sbOpen", "bbDefend"};
  std::string stack = "all";  // "all" or one depth ("20")
  std::string ante = "none";  // "none", "bb" or "both"
  std::string focus = "natural";  // or "hard"
};

// The weight multiplier of a class under focus "hard", by the gap (BB)
// between its best and second-best action EV.
double hardMultiplier(double gap);

struct HuQuestion {
  HuSpot spot;
  int cls = 0;
  std::vector<Card> cards;
  std::vector<Action> actions;
  std::vector<double> sizes;
  int level = 0;  // raises made before this decision
  std::vector<double> freq, ev;             // per action, this class
  std::vector<std::vector<double>> range;   // per action, 169 normalised frequencies
  std::vector<std::vector<double>> evAll;   // per action, 169 EVs
};

// Up to 20 tries; none when no spot or no class fits the options.
std::optional<HuQuestion> drawHuQuestion(Rng& rng, const HuOptions& options);
// The question of a stored node for a given class (no drawing); none off the data.
std::optional<HuQuestion> huQuestionOf(const HuSpot& spot, int cls, const std::vector<Card>& cards);

struct HuGrade {
  int chosen = 0;
  int best = 0;  // highest EV, first on ties
  std::vector<int> bests;  // every action with the highest EV
  double evLoss = 0;
  bool correct = false;
  std::string severity;  // "parfait", "correct", "imprecision", "erreur", "grosse erreur"
};
HuGrade gradeHu(const std::vector<double>& freq, const std::vector<double>& ev, int chosen);
std::string severityLabel(std::string_view severity);
const char* severityColour(std::string_view severity);

// Texts of the table view.
struct HuSeatView {
  std::string position;  // "SB" or "BB"
  double stack = 0, bet = 0;
  bool actor = false;
  std::string action;  // the seat's last action
  std::string note;
};
struct HuView {
  std::vector<HuSeatView> seats;  // SB, BB
  double pot = 0, toCall = 0;
  std::string eyebrow, situation, question;
  std::vector<std::string> buttons;
};
HuView huView(const HuQuestion& q);

}  // namespace vaskel
