/*
 * Computes one hero's table numbers from a hand it only reads: price of a call, pot, effective
 * stacks, stack-to-pot ratio, outs and, on request, simulated equity. A single pass over the
 * chairs fills the opponents and a matching list of ranges, which the simulation then takes.
 * Optional figures stay empty when they do not apply.
 */
#include "engine/figures.h"

#include <algorithm>

#include "core/equity.h"

namespace vaskel {

HeroFigures heroFigures(const HandState& h, int hero, const std::vector<std::optional<Range>>& ranges,
                        bool withEquity) {
  HeroFigures f;
  const SeatState& me = h.seat(hero);
  if (h.toAct == hero) {
    if (auto legal = legalActions(h)) f.toCall = legal->toCall;
  }
  f.pot = potTotal(h);
  // The guard keeps the division defined. With 180 in the pot and 100 to call, the odds are 1.8
  // and the needed equity is 100 / 280, about 0.357.
  if (f.toCall > 0) {
    f.potOdds = static_cast<double>(f.pot) / f.toCall;
    f.neededEquity = static_cast<double>(f.toCall) / (f.pot + f.toCall);
  }
  const double bb = static_cast<double>(h.bb);
  f.deadMoneyBB = h.deadAntes / bb;

  Chips largestEffective = 0;
  bool anyEstimate = false;
  std::vector<Range> oppRanges;
  for (int c = 0; c < h.n; ++c) {
    if (c == hero || !h.occupied(c) || h.seat(c).folded) continue;
    const SeatState& s = h.seat(c);
    OpponentFigures o;
    o.seat = c;
    o.name = s.name;
    Chips eff = std::min(me.stack + me.bet, s.stack + s.bet);
    largestEffective = std::max(largestEffective, eff);
    o.effectiveBB = eff / bb;
    const std::optional<Range>* estimate = c < static_cast<int>(ranges.size()) ? &ranges[c] : nullptr;
    if (estimate && estimate->has_value()) {
      o.rangeWidth = rangeWidth(**estimate);
      oppRanges.push_back(**estimate);
      anyEstimate = true;
    } else {
      // An opponent without an estimate still adds an entry, so the simulation faces everyone
      // still in.
      oppRanges.push_back(fullRange());
    }
    f.opponents.push_back(std::move(o));
  }

  const bool postflop = h.street >= Street::Flop && h.street <= Street::River;
  if (postflop && !me.folded) {
    Chips bets = 0;
    for (const auto& s : h.seats)
      if (s) bets += s->bet;
    // Takes out this street's bets, folded seats' included: a pot of 480 holding a 200 bet gives
    // 280.
    const Chips streetPot = f.pot - bets;
    if (streetPot > 0) f.spr = static_cast<double>(std::min(me.stack, largestEffective)) / streetPot;
    if (h.board.size() < 5) f.outs = countOuts(me.hole, h.board);
  }

  if (withEquity && !me.folded && !f.opponents.empty()) {
    f.trials = h.board.empty() ? kFiguresTrialsPreflop : kFiguresTrialsPostflop;
    Rng rng(static_cast<double>(h.handId) + static_cast<double>(h.board.size()));
    f.equity = equityMonteCarlo(Combo{me.hole[0], me.hole[1]}, h.board, oppRanges, f.trials, rng);
    f.equitySource = anyEstimate ? Text{"contre les ranges estimées (préflop)", "against estimated ranges (preflop)"}
                                 : Text{"contre des mains aléatoires", "against random hands"};
  }
  return f;
}

}  // namespace vaskel
