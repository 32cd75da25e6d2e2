// The six-max preflop simulator: grading a decision against a stored six
// solution (tolerance, the roll for mixed hands, the timeout rule), dealing a
// targeted spot, playing a live hand around the hero, the review schedule of
// missed hands and the zero-mistakes run.
//
// Seats are solver seats (0 acts first preflop, n-2 small blind, n-1 big
// blind); amounts are in big blinds; EVs are in BB from the start of the hand.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "core/rng.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel {

struct Tolerance {
  std::string_view id;  // "stricte", "normale", "souple"
  double minFreq;       // an action the solver plays this often is right
  double maxLoss;       // BB: an action losing less than this is right
};
const std::array<Tolerance, 3>& tolerances();
const Tolerance* toleranceById(std::string_view id);

// A frequency below this gets no band of the roll and does not make a hand mixed.
constexpr double kMixedFloor = 0.05;

struct SimGrade {
  int chosen = 0;
  int best = 0;  // highest EV, first on ties
  double evLoss = 0;
  bool correct = false;
  std::string severity;  // "parfait", "correct", "imprecision", "erreur", "grosse erreur"
  int rngAction = -1;    // the roll's action on a mixed hand; -1 otherwise
  bool mixed = false;
  bool timeout = false;
};
// freq and ev: one entry per action of the node for the hero's class.
// roll: 1..100 when the randomize-mixed-hands setting is on, 0 otherwise.
SimGrade gradeDecision(const std::vector<double>& freq, const std::vector<double>& ev, int chosen,
                       const Tolerance& tol, int roll, bool timeout);
// The loss a record keeps: 0 when right, at least 0.1 after a timeout, else at least 0.01.
double recordedLoss(const SimGrade& g);
// What the hero plays when the clock runs out: check, else fold, else the first action.
int timeoutAction(const std::vector<Action>& actions);
// Seconds to decide: the timer setting, or 12 in the exam when the timer is off; 0 = no deadline.
int deadlineSeconds(int timer, std::string_view mode);
constexpr int kExamSeconds = 12;
// How much of the grid shows before the answer: "full", "partial" or "hidden".
// streak: right answers in a row on this spot (progressive mode).
std::string gridShown(std::string_view gridMode, int streak, std::string_view mode, bool answered);
// The classes hidden by the partial grid for a hero holding `heroCls`: every
// pair for a pair, else the classes with the same high card and suitedness.
bool inHeroFamily(int heroCls, int cls);

// ---- targeted spots ---------------------------------------------------------

struct SpotCriteria {
  std::vector<std::string> positions;  // empty = all
  std::vector<std::string> kinds;      // empty = all
  std::string focus = "natural";       // or "hard"
  std::optional<std::string> nodeKey;  // looping on one spot
};

struct SimQuestion {
  SolutionPtr sol;
  int node = 0;
  int hero = 0;
  int cls = 0;
  std::vector<std::array<Card, 2>> hands;  // per seat
};
// Builds a question at one node (up to 20 tries); none when no class or
// deal fits. cls >= 0 forces the hero's class (a review).
std::optional<SimQuestion> questionAt(const SolutionPtr& sol, int node, const std::string& focus, Rng& rng,
                                      int cls = -1);
// Picks a node of the solutions by √reach and builds a question (up to 50
// tries). Fails with the no-spot text when nothing matches.
Result<SimQuestion> targetedQuestion(const std::vector<SolutionPtr>& sols, const SpotCriteria& c, Rng& rng);

// ---- live table -------------------------------------------------------------

struct SimStep {
  int seat = 0;
  Action action = Action::Fold;
  double size = 0;  // the amount the seat's bet reaches (0 for a fold)
  bool forced = false;
};

struct SimHand {
  SolutionPtr sol;
  int hero = 0;
  std::vector<std::array<Card, 2>> hands;
  std::vector<SimStep> steps;
  std::vector<double> bets;  // per seat, this hand
  std::vector<bool> folded;
  int node = -1;    // the hero's decision waiting, or -1 when the hand is over
  bool over = false;
  bool heroFolded = false;
  std::string end;  // the closing text (current language)
  std::vector<Card> board;
  std::vector<int> shown;    // seats whose cards are shown at the end
  std::vector<int> winners;  // seats
  double pot = 0;
};
// Deals from `seed` and plays every other seat by the solver's frequencies
// up to the hero's decision after `heroActions` (action indexes at the
// hero's successive nodes), or to the end. The same arguments give the same hand.
Result<SimHand> playLive(const SolutionPtr& sol, int hero, uint32_t seed, const std::vector<int>& heroActions);

// ---- review schedule and zero-mistakes run ----------------------------------

constexpr std::array<int, 5> kReviewGaps{3, 8, 20, 50, 120};  // decisions, per box

struct ReviewItem {
  int n = 0;
  double S = 0;
  int A = 0;
  std::string key;
  int cls = 0;
  int box = 0;
  int64_t due = 0;  // clock ticks
  std::string label;
  std::string id;  // solution id for a two-sizes or uneven-stacks solution, else empty
};
struct ReviewSchedule {
  int64_t clock = 0;
  std::map<std::string, ReviewItem> items;  // hand key → item
};
// One answer recorded: the clock moves on; a miss creates or resets the
// item; a right answer moves an existing one up a box and drops it after the last.
void reviewAfter(ReviewSchedule& s, const std::string& handKey, const ReviewItem& spot, bool correct);
std::vector<std::string> dueItems(const ReviewSchedule& s);  // by due, then key

constexpr int kZeroTarget = 50;
struct ZeroRun {
  int count = 0;
  int best = 0;
};
// Returns true when this answer completes the run (a badge; the count restarts at 0).
bool zeroAfter(ZeroRun& z, bool correct);

}  // namespace vaskel
