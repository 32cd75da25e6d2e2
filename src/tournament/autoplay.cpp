/*
 * Drives a tournament to its end or to a hand limit with a bot deciding for the hero. Each round
 * ticks the tournament, clears a freeze, lets the hero act if it is his turn and then advances the
 * simulated clock.
 */
#include "tournament/autoplay.h"

#include "bots/decision.h"

namespace vaskel {

std::optional<Action> referenceHeroAction(const Tournament& t, Rng& rng) {
  if (!t.heroToAct()) return std::nullopt;
  const TournamentState& s = t.state();
  const int seat = t.heroSeat();
  const Persona persona = heroPersona(s.heroName);
  DecisionContext ctx;
  ctx.persona = persona;
  ctx.icmPressure = t.icmPressure();
  SeatRanges ranges(s.ranges.begin(), s.ranges.end());
  // Gives the bot one range entry per player in the hand, whatever the stored length.
  ranges.resize(s.hand->n);
  auto d = botDecision(*s.hand, seat, persona, ctx, ranges, rng);
  if (!d) return Action{ActionType::Fold, std::nullopt};
  return d->action;
}

AutoplayResult autoplay(Tournament& t, Rng& heroRng, double startMs, double frameMs, int maxHands) {
  AutoplayResult out;
  double now = startMs;
  // The hand in progress at the call is not counted, only later changes of number.
  int64_t lastHand = t.state().handNo;
  while (t.state().phase == Phase::Playing && out.hands < maxHands) {
    t.tick(now);
    ++out.ticks;
    if (t.state().handNo != lastHand) {
      lastHand = t.state().handNo;
      ++out.hands;
    }
    if (t.freeze()) t.dismissFreeze();
    if (auto a = referenceHeroAction(t, heroRng)) t.heroAct(*a);
    t.takeChanges();
    t.takeFinishedHands();
    now += frameMs;
  }
  out.simulatedMs = now - startMs;
  out.finished = t.state().phase != Phase::Playing;
  return out;
}

}  // namespace vaskel
