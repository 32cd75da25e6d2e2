// The ICM and EV drills of the Training tab: the ICM value of calling a
// single shove in the big blind, and the drills built on it (calling a shove
// under ICM, the same hand at three stages of a tournament, final-table
// deals), with the steps a player answers and their grading.
//
// Stacks are in big blinds, payouts and ICM values in dollars. A "%" step's
// answer and tolerance are percentages (44.4 for 44.4%).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "core/rng.h"

namespace vaskel {

// The value of calling a shove: the hero in the big blind facing `shover`'s
// all-in, everyone else folded. r = min(hero, shover) chips change hands.
struct IcmCallSpot {
  double risk = 0;                       // r, BB
  std::vector<double> foldStacks;        // hero − 1, shover + 1
  std::vector<double> winStacks;         // hero + r, shover − r
  std::vector<double> loseStacks;        // hero − r, shover + r
  double fold = 0, win = 0, lose = 0;    // the hero's ICM values, dollars
  double chipNeed = 0;                   // (r − 1) ÷ 2r
  double icmNeed = 0;                    // (fold − lose) ÷ (win − lose)
  double riskPremium = 0;                // icmNeed − chipNeed
  double eq = 0;                         // the class's equity against the range
  double callUSD = 0;                    // eq × win + (1 − eq) × lose
  bool busts = false;                    // calling and losing leaves the hero with nothing
};

// The shover's range when none is recorded: the small blind's Nash shove
// against the big blind for min(25, r) BB, no ante.
Range defaultShoveRange(double risk);

// Fails on fewer than two players, more than the ICM can value, a hero or
// shover out of range or the same seat, a non-positive stack or bad payouts.
Result<IcmCallSpot> icmCallSpot(const std::vector<double>& stacksBB, const std::vector<double>& payouts, int hero,
                                int shover, int cls, const std::optional<Range>& range = std::nullopt);

// Payouts of the drills, by the tournament's payout rule: the bubble is the
// three paid places of a 10-player field with a 10 buy-in and 0 for the
// fourth player; the final table the first six places of a 45-player field.
std::vector<double> bubblePayouts();
std::vector<double> finalTablePayouts();

// One step of a drill: a number to type (within `tol` of `answer`) or a
// choice among `choices` (`answer` is the right index).
struct DrillStep {
  std::string prompt;
  std::string unit;  // "%", "BB", "$" or "choice"
  double answer = 0;
  double tol = 0;
  std::vector<std::string> choices;
  std::vector<std::string> explain;  // shown once the step is answered
  std::string onRight, onWrong;      // a line shown after a right or a wrong answer (may be empty)
};

struct StepGrade {
  bool right = false;
  std::string verdict;  // "Juste" / "Correct" or "À revoir" / "Review this"
  std::string detail;   // "your answer 32 · expected 34.5 (±6)" or "your choice: Call"
};

// A typed answer: spaces removed, a decimal comma, a trailing "%", "$",
// "BB" or ": 1" accepted; nullopt when no number is left.
std::optional<double> parseDrillAnswer(std::string_view text);
StepGrade gradeStepNumber(const DrillStep& step, double given);
StepGrade gradeStepChoice(const DrillStep& step, int choice);
// The step's answer as the correction writes it ("34.5%", "12.0 BB", "$41.20").
std::string stepValueText(const DrillStep& step, double value);

// A class drawn in proportion to its combos, with the two cards of the drawn combo.
struct DealtClass {
  int cls;
  std::vector<Card> cards;
};
DealtClass drawClassByCombos(Rng& rng);

// "Calling a shove (ICM)": the hero (player 0) in the big blind facing the
// small blind's (player 1) Nash shove at a bubble or a final table.
struct IcmCallDrill {
  std::string kind;  // "bubble" or "final"
  std::string title;
  std::vector<std::string> names;
  std::vector<double> stacks;
  std::vector<double> payouts;
  DealtClass hand;
  Range range;
  std::string rangeLabel;
  IcmCallSpot spot;
  bool chipCall = false;  // what chip EV alone says
  bool icmCall = false;   // callUSD > fold
  std::vector<DrillStep> steps;
};
IcmCallDrill icmCallDrill(Rng& rng);

// "Bubble pressure": one hand at three stages of a tournament.
struct BubbleStage {
  std::string label;
  std::vector<std::string> names;
  std::vector<double> stacks;
  std::vector<double> payouts;
  IcmCallSpot spot;
  bool call = false;  // eq ≥ icmNeed
  std::string detail;
};
struct BubbleDrill {
  DealtClass hand;
  double heroStack = 0, sbStack = 0;
  Range range;
  std::string rangeLabel;
  std::vector<BubbleStage> stages;  // early, bubble, final table
  std::string summary;
};
BubbleDrill bubbleDrill(Rng& rng);
// Right when every stage's pick (true = call) matches its decision.
bool bubbleRight(const BubbleDrill& d, const std::vector<bool>& calls);

// "Deals": a chip chop against the ICM values at the last 3 or 4 paid places.
struct DealDrill {
  std::vector<std::string> names;  // the hero first
  std::vector<double> stacks;      // chips
  std::vector<double> payouts;
  double pool = 0, lastPaid = 0;
  std::vector<double> chop, icm;
  std::vector<DrillStep> steps;
  std::vector<std::string> explain;
};
DealDrill dealDrill(Rng& rng);
// last + (pool − players × last) × stack ÷ total chips, per player.
std::vector<double> chipChop(const std::vector<double>& stacks, const std::vector<double>& payouts);

// "My hands": the risk premium of a call spot recorded in a real game.
struct RecordedCallSpot {
  double eq = 0, chipNeed = 0, fold = 0, win = 0, lose = 0;
  bool called = false;
};
struct RiskPremiumRow {
  double icmNeed = 0, premium = 0, callUSD = 0, lost = 0;
  bool bestCall = false, chipCall = false, right = false;
};
RiskPremiumRow riskPremiumRow(const RecordedCallSpot& s);

}  // namespace vaskel
