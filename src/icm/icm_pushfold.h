// Push/fold equilibrium under ICM for the exact stacks, antes and payouts of a
// table: every player folds or shoves all-in, every player behind folds or
// calls, the first caller closes the action; values are changes of ICM equity.
// Solved by fictitious play with pure best responses (Brown 1951).
//
// Seats are solver seats: 0 first to act preflop, ..., n-2 the small blind,
// n-1 the big blind; heads-up 0 is the small blind and 1 the big blind.
// Stacks and antes are in BB. Every value is in thousandths of the remaining
// prize pool (payouts are normalised to sum to 1).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/result.h"

namespace vaskel {

constexpr int kIcmPushFoldMaxPlayers = 9;

enum class AnteType { None, Classic, BigBlind };
// "classic": every player posts the ante; "bb": the big blind posts it;
// anything else: no ante.
AnteType anteTypeOf(std::string_view text);

struct IcmPushFoldSpec {
  std::vector<double> stacks;   // BB, solver seat order
  std::vector<double> payouts;  // places still to be paid, first place first
  double ante = 0;              // BB
  std::string anteType;         // "classic", "bb", anything else for none
};

using ClassValues = std::array<double, kClassCount>;

// The fixed part of the game: posts, shove amounts and the value change of
// every way a hand can end.
struct IcmPushFoldGame {
  int n = 0;
  int sb = 0, bb = 1;
  std::vector<double> fractions;   // payouts / their sum, at least n places
  std::vector<double> start;       // starting stacks
  std::vector<double> antePosted;
  std::vector<double> behind;      // start - ante posted
  std::vector<double> blinds;      // bets posted as blinds
  double antePool = 0;
  std::vector<double> shove;       // each pusher's all-in total (bet)
  std::vector<double> base;        // icmEquity of the starting stacks
  std::vector<double> allFold;     // everybody folds to the big blind
  std::vector<std::vector<double>> steal;  // per pusher: everybody folds to his shove
  std::vector<std::vector<double>> winI;   // per pair: pusher wins the showdown
  std::vector<std::vector<double>> winJ;   // per pair: caller wins
  int pushers() const { return bb; }       // seats 0 .. bb-1
  // Pairs (pusher i, later player j), i < bb, j > i, in order.
  int pair(int i, int j) const { return i * (2 * n - i - 1) / 2 + (j - i - 1); }
  int pairCount() const { return pair(bb - 1, n - 1) + 1; }
};

Result<IcmPushFoldGame> icmPushFoldGame(const IcmPushFoldSpec& spec);
// Chips each player ends with when the bets are settled in a finishing order
// (best hand first); the first also takes the ante pool.
std::vector<double> settleBets(const IcmPushFoldGame& g, const std::vector<double>& bets,
                               const std::vector<int>& order);

struct IcmPushFoldResult {
  IcmPushFoldSpec spec;
  int n = 0;
  std::vector<Range> push;           // per player; only seats before the big blind push
  std::vector<Range> call;           // per pair (see IcmPushFoldGame::pair)
  std::vector<ClassValues> pushEv;   // per pusher
  std::vector<double> foldEv;        // per pusher
  std::vector<ClassValues> callEv;   // per pair: value for the caller of calling
  std::vector<double> callFoldEv;    // per pair: value for the caller of folding
  double exploit = 0;
  int iters = 0;
  double ms = 0;
  int pair(int i, int j) const { return i * (2 * n - i - 1) / 2 + (j - i - 1); }
  const Range& callOf(int i, int j) const { return call[pair(i, j)]; }
};

constexpr int kIcmPushFoldMeasureEvery = 50;

// Fictitious play from every probability at 0.5, step 1/(t+1); every 50th t
// measures the exploitability and stops below `target`.
Result<IcmPushFoldResult> solveIcmPushFold(const IcmPushFoldSpec& spec, int maxIterations = 1000,
                                           double target = 0.02);
// The same, kept for the run: a repeated request returns the same result.
Result<std::shared_ptr<const IcmPushFoldResult>> icmPushFold(const IcmPushFoldSpec& spec,
                                                             int maxIterations = 1000, double target = 0.02);
std::string icmPushFoldCacheKey(const IcmPushFoldSpec& spec, int maxIterations, double target);
// Entries kept at most; the oldest goes first beyond it.
constexpr size_t kIcmPushFoldCacheCapacity = 128;
size_t icmPushFoldCacheSize();

}  // namespace vaskel
