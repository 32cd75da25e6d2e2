/*
 * Picks a bot's action, with a strength figure and a thinking time in milliseconds. botDecision
 * checks the turn, hands later streets to postflopDecision, and before the flop draws one action
 * from the reference frequencies and then sizes it. postflopDecision compares a Monte Carlo equity
 * with fixed thresholds or with the price of a call. Chance comes from the caller's Rng, so adding
 * or reordering a draw changes later decisions from the same seed.
 */
#include "bots/decision.h"

#include <algorithm>
#include <cmath>

#include "core/equity.h"
#include "core/format.h"

namespace vaskel {

namespace {

// The range test on chair comes before occupied and seat are asked about it. postflopDecision
// repeats this check since it can also be called directly.
Status checkTurn(const HandState& hand, int chair) {
  if (hand.done || hand.street == Street::Over) return makeError("la main est terminée", "the hand is over");
  if (chair < 0 || chair >= hand.n || !hand.occupied(chair))
    return makeError("siège inconnu : " + std::to_string(chair), "no such seat: " + std::to_string(chair));
  if (hand.toAct != chair)
    return makeError("ce n’est pas à ce siège de parler", "it is not this seat's turn to act");
  return okStatus();
}

// The amount is the seat's total for the street, not the chips added, which is why callers compare
// it with stack plus bet.
Action raiseTo(const LegalActions& L, double to) {
  return {L.isBet ? ActionType::Bet : ActionType::Raise, to};
}
Action passiveAction(const LegalActions& L) {
  return {L.canCheck ? ActionType::Check : ActionType::Call, std::nullopt};
}

}  // namespace

// Walks x through the all-in, raise and passive shares; what remains folds, or checks when that is
// free. With shares 0.1, 0.3 and 0.4, x = 0.35 becomes 0.25, then -0.05: a raise. The subtraction
// happens even when raising is not allowed, so x stays negative and the same draw ends in the
// passive action.
Action preflopAction(const PreflopRef& r, const LegalActions& L, double x, bool* sized) {
  *sized = false;
  if ((x -= r.allin) < 0 && L.canRaise) return raiseTo(L, static_cast<double>(L.maxTo));
  if ((x -= r.raise) < 0 && L.canRaise) {
    *sized = true;
    // The 0 is a placeholder: when sized is true the caller must fill in the amount.
    return raiseTo(L, 0);
  }
  if ((x -= r.passive) < 0) return passiveAction(L);
  return {L.canCheck ? ActionType::Check : ActionType::Fold, std::nullopt};
}

double thinkTime(const Persona& p, const Action& action, double strength, double toCallBB, int street, Rng& rng,
                 bool easyFold) {
  double t;
  if (street == 0 && action.type == ActionType::Fold && easyFold) t = rng.range(350, 1100);
  else if (street > 0 && action.type == ActionType::Check) t = rng.range(700, 2200);
  else if (toCallBB > 15 || (street > 0 && action.type == ActionType::Raise)) t = rng.range(2500, 7000);
  else t = rng.range(1100, 3200);
  if (rng.chance(0.04)) t += rng.range(3000, 9000);
  // Strength above 0.5 lengthens the pause and below it shortens it: a tell of 0.5 with strength
  // 0.9 gives a factor of 1.24.
  if (p.timingTell > 0.3 && action.type != ActionType::Fold) t *= 1 + p.timingTell * (strength - 0.5) * 1.2;
  return std::max(250.0, t * p.speed);
}

Result<BotDecision> botDecision(const HandState& hand, int chair, const Persona& persona, const DecisionContext& ctx,
                                const SeatRanges& ranges, Rng& rng) {
  if (auto ok = checkTurn(hand, chair); !ok) return ok.error();
  if (hand.street != Street::Preflop) return postflopDecision(hand, chair, persona, ctx.tilt, ranges, rng);
  auto legal = legalActions(hand);
  if (!legal) return makeError("aucune action possible", "no legal action");
  const LegalActions& L = *legal;
  const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
  // The persona argument replaces whatever persona the context carried.
  DecisionContext withPersona = ctx;
  withPersona.persona = persona;
  PreflopRef r = preflopReference(hand, chair, &withPersona);

  bool sized = false;
  Action action = preflopAction(r, L, rng.next(), &sized);

  if (sized) {
    double p = r.raiseToBB * bb;
    if (persona.tier == kTierWeak && rng.chance(0.35)) p *= rng.pick(std::vector<double>{1.5, 1.75, 2});
    // A low pct is a strong hand, as the strength below is 1 - pct.
    if (persona.sizingTell > 0.6 && r.pct < 0.05) p *= 1.3;
    // Rounds to half big blinds: 230 at a big blind of 100 becomes 250.
    p = roundHalfUp(p / (bb / 2)) * (bb / 2);
    double maxTo = static_cast<double>(L.maxTo);
    if (p >= 0.6 * maxTo) p = maxTo;
    action.to = std::max(static_cast<double>(L.minTo), std::min(maxTo, p));
  }
  const SeatState& me = hand.seat(chair);
  // A raise that commits over 45% of the chips goes to the maximum: with 4000 in all, 2000 exceeds
  // 1800.
  if ((action.type == ActionType::Raise || action.type == ActionType::Bet) &&
      *action.to > 0.45 * static_cast<double>(me.stack + me.bet))
    action.to = static_cast<double>(L.maxTo);

  BotDecision out;
  out.action = action;
  out.strength = 1 - r.pct;
  out.thinkMs = thinkTime(persona, action, out.strength, L.toCall / bb, 0, rng, r.fold > 0.97);
  return out;
}

Result<BotDecision> postflopDecision(const HandState& hand, int chair, const Persona& persona, double tilt,
                                     const SeatRanges& ranges, Rng& rng) {
  if (auto ok = checkTurn(hand, chair); !ok) return ok.error();
  auto legal = legalActions(hand);
  if (!legal) return makeError("aucune action possible", "no legal action");
  const LegalActions& L = *legal;
  const SeatState& me = hand.seat(chair);
  const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
  const double pot = static_cast<double>(potTotal(hand));
  const int street = static_cast<int>(hand.street);
  const bool river = hand.street == Street::River;

  std::vector<Range> opp;
  for (int c : occupiedSeats(hand)) {
    if (c == chair || hand.seat(c).folded) continue;
    // A seat without an estimate, or beyond the end of ranges, counts as holding any hand.
    const auto& est = c < static_cast<int>(ranges.size()) ? ranges[c] : std::nullopt;
    opp.push_back(est ? *est : fullRange());
  }
  const int opponents = static_cast<int>(opp.size());
  double p = equityMonteCarlo({me.hole[0], me.hole[1]}, hand.board, opp, 260, rng);
  double g = std::min(1.0, persona.aggression * (1 + 0.5 * tilt));
  const double behind = static_cast<double>(me.stack + me.bet);
  // w is a fraction of the pot: 0.55 of 600 gives 330, raised to the maximum if that exceeds 70%
  // of behind. Callers test canRaise first.
  auto sizeOf = [&](double w) {
    double to = std::clamp(roundHalfUp(pot * w), static_cast<double>(L.minTo), static_cast<double>(L.maxTo));
    if (to > 0.7 * behind) to = static_cast<double>(L.maxTo);
    return raiseTo(L, to);
  };

  Action action;
  if (L.toCall == 0) {
    // The bar for a value bet rises with the field: 0.64 against one opponent, 0.88 against five.
    double v = 0.64 + 0.06 * (opponents - 1);
    if (p >= v && L.canRaise && rng.chance(0.55 + 0.4 * g)) {
      double w = p > 0.82 ? 0.75 : 0.55;
      if (persona.sizingTell > 0.5 && p > 0.8) w = 1;
      action = sizeOf(w);
    } else if (hand.preflopAggressor == chair && hand.street == Street::Flop && opponents == 1 && L.canRaise &&
               rng.chance(0.4 + 0.3 * g * persona.bluff)) {
      // The preflop aggressor can bet here whatever p is, including strong hands that missed the
      // draw above.
      action = sizeOf(0.33);
    } else if (p < 0.4 && L.canRaise && !(river && persona.hasLeak("neverRiverBluff")) &&
               rng.chance(0.07 * persona.bluff * (0.5 + g))) {
      action = sizeOf(persona.sizingTell > 0.5 ? 0.4 : 0.66);
    } else if (p > 0.5 && L.canRaise && opponents == 1 && river && rng.chance(0.3 * g)) {
      action = sizeOf(0.5);
    } else {
      action = {ActionType::Check, std::nullopt};
    }
  } else {
    double toCall = static_cast<double>(L.toCall);
    // Pot odds: calling 200 into 600 needs 0.25. Off the river, p = 0.15 with a defence of 1
    // reaches 0.26 and calls.
    double needed = toCall / (pot + toCall);
    double callBonus = 0.07 * persona.defence + 0.05 * tilt + (persona.hasLeak("callingStation") ? 0.08 : 0.0);
    double drawBonus = river ? 0.0 : 0.04;
    if (p > 0.8 && L.canRaise && rng.chance(0.3 + 0.5 * g)) {
      action = sizeOf(1.1);
    } else if (p + drawBonus + callBonus >= needed) {
      action = {ActionType::Call, std::nullopt};
    } else if (L.canRaise && !river && rng.chance(0.03 * persona.bluff * g)) {
      // Only hands too weak to call get this far, so this raise is a bluff.
      action = sizeOf(1);
    } else if (static_cast<double>(me.stack) < pot / 4 && p > 0.8 * needed) {
      action = {ActionType::Call, std::nullopt};  // pot-committed
    } else {
      action = {ActionType::Fold, std::nullopt};
    }
  }

  BotDecision out;
  out.action = action;
  out.strength = p;
  out.thinkMs = thinkTime(persona, action, p, L.toCall / bb, street, rng, false);
  return out;
}

}  // namespace vaskel
