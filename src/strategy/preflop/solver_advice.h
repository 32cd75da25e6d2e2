// The stored equilibrium answer for a live preflop decision (SolverAdvice),
// or the reason why no stored solution applies: what the reference, the
// coaches and the range panel read of the spot matcher.
//
// Two libraries answer: the six library (2 to 6 players, plain, two-size and
// uneven-stack solutions) and the preflop coach data (2 to 9 players). Depths
// and sizes are big blinds; a depth is a seat's chips for the hand, antes
// excluded ((stack + total) / big blind). Solver seats: 0 acts first preflop,
// n - 2 is the small blind, n - 1 the big blind (heads-up 0 is the small blind).
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/text.h"
#include "strategy/preflop/live_hand.h"

namespace vaskel {

struct PreflopSolution;
struct CoachSolution;

// Tolerances of a graded spot: depth 10% as a log distance, ante 0.15 BB,
// raise size 15%; uneven-stack solutions are picked within 20% and graded
// within 10%.
inline const double kDepthTolerance = 0.09531017980432493 + 1e-9;  // ln 1.1
inline const double kUnevenPickTolerance = 0.1823215567939546;     // ln 1.2
constexpr double kAnteTolerance = 0.15;
constexpr double kSizeTolerance = 0.15;

struct SolverAdvice {
  int n = 0;
  double S = 0;     // grid depth used
  double ante = 0;  // the solution's ante (six) or the snapped one (coach data)
  double realS = 0, realAnte = 0;
  int node = -1;  // node id in the solution's tree
  std::string nodeKey;
  int heroSeat = -1;  // solver seat
  std::string seatRole;
  std::vector<std::string> actions;  // "fold", "check", "limp", "call", "raise", "allin"
  std::vector<double> sizes;
  std::vector<double> freq, ev;  // per action, the hero's class
  std::vector<Range> range;      // per action, 169 probabilities
  std::vector<std::array<float, kClassCount>> evAll;
  double exploitMbb = 0;
  std::optional<Text> sizeNote;
  double depthDev = 0;
  double anteGap = 0;
  std::optional<double> sizeGap;
  bool uneven = false;
  int villainSeat = -1;   // solver seat
  int villainChair = -1;  // the same seat at the live table
  std::string villainAction;
  std::optional<Range> villainRange;
  std::vector<int> order;  // solver seat -> chair
  std::shared_ptr<const PreflopSolution> six;  // six path only
  std::shared_ptr<const CoachSolution> coach;  // coach-data path only

  // Index of the node's action of that kind, or -1.
  int actionIndex(const std::string& action) const;
};

// The matched solution's name: the six library's ("m-6_20_1") or the coach
// data configuration's ("7_20_1").
std::string solutionName(const SolverAdvice& advice);

struct SpotAdviceResult {
  std::shared_ptr<const SolverAdvice> advice;
  std::optional<Text> offTree;  // set when there is no advice
};

// The hero's decision (`heroSeat` is a chair, to act preflop).
SpotAdviceResult spotAdvice(const LiveHand& hand, int heroSeat, int heroClass);

struct CoverageFigures {
  double depthDev = 0, realS = 0, S = 0, anteGap = 0, realAnte = 0, ante = 0;
  std::optional<double> sizeGap;
  bool uneven = false;
};
// Why the spot is shown without grading, or none when it is covered.
std::optional<Text> coverageIssue(const CoverageFigures& f);
CoverageFigures coverageOf(const SolverAdvice& a);

struct ShoveCallerRange {
  int p = -1;  // solver seat
  Range range;
};
// From the hero's all-in child, while the node reached is a stored decision
// with both "call" and "fold": that seat's call row, then its fold child.
std::vector<ShoveCallerRange> shoveCallers(const SolverAdvice& advice);

// Heads-up [SB, BB]; otherwise first to act preflop .. button, SB, BB.
std::vector<int> solverSeatOrder(const LiveHand& hand);
// "BTN", "CO", ... counted from the button, "SB", "BB" for the last two.
std::string seatRole(int n, int seat);
// |ln(max(1e-6, real) / reference)|.
double logDistance(double real, double reference);
// The six library's depth grid point nearest to `depth` (the smaller on a tie).
double nearestSolutionDepth(double depth);

// Live figures of a hand for one chair, in BB.
struct LiveDepths {
  int players = 0;
  double hero = 0;
  double largestOther = 0;
  double effective = 0;
  double ante = 0;
};
LiveDepths liveDepths(const LiveHand& hand, int heroSeat);

// Every stored preflop solution that a decision of this hand can use, from
// the players, their depths and the ante at the start of the hand: the names
// of the six library, best first per depth. Empty past 6 players.
std::vector<std::string> handSolutionNames(const LiveHand& hand);
// Starts the load of every name not cached yet (direct file mode completes
// them at once).
void requestSolutions(const std::vector<std::string>& names);
// No load of these names is in flight: each is cached (a failure as none).
bool solutionsSettled(const std::vector<std::string>& names);

}  // namespace vaskel
