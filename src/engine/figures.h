// The hero's table figures: what the heads-up display and the maths panel show.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/text.h"
#include "engine/hand.h"
#include "engine/outs.h"

namespace vaskel {

struct OpponentFigures {
  int seat = -1;
  std::string name;
  double effectiveBB = 0;  // min(hero's stack + bet, opponent's stack + bet) / big blind
  std::optional<double> rangeWidth;  // of the estimated range, when there is one
};

struct HeroFigures {
  Chips toCall = 0;  // only when it is the hero's turn
  Chips pot = 0;     // every chip put in, current bets included
  std::optional<double> potOdds;       // pot / toCall, when there is something to call
  std::optional<double> neededEquity;  // toCall / (pot + toCall)
  std::vector<OpponentFigures> opponents;  // every opponent still in, in chair order
  double deadMoneyBB = 0;
  std::optional<double> spr;  // after the flop, hero still in
  std::optional<Outs> outs;   // flop and turn, hero still in
  std::optional<double> equity;
  int trials = 0;  // Monte-Carlo trials behind `equity`
  Text equitySource;
};

constexpr int kFiguresTrialsPreflop = 2500;
constexpr int kFiguresTrialsPostflop = 1500;

// `ranges[chair]` is the estimated range of that chair, or none (a random hand);
// the list may be shorter than the table. The equity is drawn from a generator
// seeded with hand id + board size, so the same spot always shows the same
// figure. `hero` must be an occupied chair.
HeroFigures heroFigures(const HandState& hand, int hero, const std::vector<std::optional<Range>>& ranges,
                        bool withEquity);

}  // namespace vaskel
