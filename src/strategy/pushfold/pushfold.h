// strategy/pushfold/: the chip-EV push/fold spots and equilibrium, the
// push/fold chart, and the table view of a live hand that the push/fold
// and ICM valuations read. Includes core/ and engine/ (the hand a table
// view is taken from) only; icm/ builds on it.
//
// Chip-EV push/fold: the first player in either shoves all-in or folds, every
// player behind either calls or folds, and the first call ends the hand (no
// overcalls). EVs of shoving and calling, best-response calling ranges, and a
// fictitious-play equilibrium solver (Brown 1951) with a run-long cache.
// All amounts are big blinds.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "strategy/pushfold/table_view.h"

namespace vaskel {

// Largest stack, pot or ante (BB) a spot may hold: beyond it the EV sums
// lose all precision, and nothing at a table comes near it.
inline constexpr double kMaxPushFoldBB = 1e6;

struct PushFoldSpot {
  double stack = 0;                 // effective stack: the shover's all-in total, the most one caller can win
  double pusherPost = 0;            // what the shover already has in the pot
  std::vector<double> callerPosts;  // per player still to act after the shover, in order of action
  double dead = 0;                  // everything in the pot before the shove, posts included
};

// Position index: -1 small blind first in, 0 button, k > 0 chairs between the
// shover and the button. Heads-up (players = 2) the small blind shoves into
// the big blind whatever the position.
PushFoldSpot pushFoldSpot(double stack, int position, int players, double ante);
// The spot of a live preflop decision of `chair`: callers are the chairs after
// it in preflop order that have not folded.
Result<PushFoldSpot> pushSpotFromHand(const TableView& hand, int chair);
// Rejects spots the model cannot value (non-positive stack, negative posts,
// no caller, a post above the stack, non-finite numbers).
Status checkSpot(const PushFoldSpot& spot);

// Probability that one opponent's hand is in `range` given the holder's class.
double callShare(int cls, const Range& range);
// Chip EV of shoving `cls` relative to folding (0); one calling range per caller.
double pushEv(int cls, const PushFoldSpot& spot, const std::vector<Range>& calls);
// Chip EV of calling the shove with `cls` for caller `caller`, relative to folding.
double callEvVsPush(int cls, const PushFoldSpot& spot, int caller, const Range& push);
// One calling range per caller: the classes whose call EV is positive. Callers
// with the same post share the range of the first of them.
std::vector<Range> bestResponseCalls(const PushFoldSpot& spot, const Range& push);
double pushEvVsBestResponse(int cls, const PushFoldSpot& spot, const Range& push);

struct PushFoldResult {
  Range push{};
  std::vector<Range> calls;            // one per entry of callerPosts
  std::array<double, kClassCount> evPush{};  // chip EV of shoving each class against `calls`
};

// Frequencies above 0.9 are reported as 1 and below 0.1 as 0.
constexpr float kSnapHigh = 0.9f;
constexpr float kSnapLow = 0.1f;
void snapRange(Range& r);

// Fictitious play from push 0.5 / call 0.2, step 1/(k+2); callers sharing a
// post share a range. The spot must pass checkSpot.
PushFoldResult solvePushFold(const PushFoldSpot& spot, int iterations = 90);

// Exploitability of a solution in BB per hand: the largest gain any player
// gets by switching to a best response (the pusher against `calls`, each
// caller against `push`, weighted by the chance that the decision is reached).
double pushFoldExploitability(const PushFoldSpot& spot, const PushFoldResult& r);

// Rounded spot of the cache: stack to the nearest half BB clamped to [1, 25],
// ante to the nearest eighth. Heads-up is the small blind's spot.
struct PushFoldKey {
  double stack;
  int position;
  double ante;
  std::string text;  // "10.5|0|9|0.125"
};
PushFoldKey pushFoldKey(double stack, int position, int players, double ante);
// solvePushFold of the rounded spot, solved once per key for the whole run.
std::shared_ptr<const PushFoldResult> cachedPushFold(double stack, int position, int players, double ante);
size_t pushFoldCacheSize();

}  // namespace vaskel
