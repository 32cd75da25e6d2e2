// The seat rules of a preflop betting round that both tree builders (chips
// and ICM) follow. A state is any struct with per-seat `bet`, `folded` and
// `needs` (still to act); `stacks` are the seats' stacks for betting, in BB.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "strategy/preflop/preflop_tree.h"

namespace vaskel::bet_seats {

template <class State>
bool allIn(const State& st, const std::vector<double>& stacks, int s) {
  return st.bet[s] >= stacks[s] - kChipEps;
}

// Seats still in the hand, of the first `n`.
template <class State>
int liveCount(const State& st, int n) {
  int c = 0;
  for (int i = 0; i < n; ++i) c += !st.folded[i];
  return c;
}

// The next seat after `after` that still has to act and can, or -1.
template <class State>
int nextActor(const State& st, const std::vector<double>& stacks, int n, int after) {
  for (int k = 1; k <= n; ++k) {
    int s = (after + k) % n;
    if (!st.folded[s] && st.needs[s] && !allIn(st, stacks, s)) return s;
  }
  return -1;
}

// The most seat `m` can put in: its stack, or the largest stack still
// against it when that is smaller.
template <class State>
double cap(const State& st, const std::vector<double>& stacks, int n, int m) {
  double other = 0;
  for (int i = 0; i < n; ++i)
    if (i != m && !st.folded[i]) other = std::max(other, stacks[i]);
  return std::min(stacks[m], other);
}

// Where a betting round that two seats or more saw to its end goes: to a
// showdown when no more betting can happen (an all-in, or at most one seat
// with chips behind), else to the flop, with `spr` the second largest stack
// behind over `pot`. `ip` is the last of `players` to act after the flop;
// `capped` are the bets as they stand in the pots.
struct RoundEnd {
  bool showdown = false;
  int ip = -1;
  double spr = 0;
};

template <class State>
RoundEnd roundEnd(const State& st, const std::vector<double>& stacks, int n, const std::vector<int>& players,
                  const std::vector<double>& capped, double pot) {
  RoundEnd end;
  std::vector<double> left;
  bool anyAllIn = false;
  for (int s : players) {
    left.push_back(stacks[s] - capped[s]);
    anyAllIn = anyAllIn || allIn(st, stacks, s);
    if (end.ip < 0 || postflopOrder(n, s) > postflopOrder(n, end.ip)) end.ip = s;
  }
  std::sort(left.begin(), left.end(), std::greater<double>());
  int withChips = 0;
  for (double l : left) withChips += l > kChipEps;
  end.showdown = withChips <= 1 || left[1] <= kChipEps || anyAllIn;
  if (!end.showdown) end.spr = left[1] / pot;
  return end;
}

// The actions offered at a node with their sizes, each pair once, in the
// order first added.
struct Menu {
  std::vector<Action> actions;
  std::vector<double> sizes;
  void add(Action a, double size) {
    for (size_t i = 0; i < actions.size(); ++i)
      if (actions[i] == a && std::fabs(sizes[i] - size) < kChipEps) return;
    actions.push_back(a);
    sizes.push_back(size);
  }
};

}  // namespace vaskel::bet_seats
