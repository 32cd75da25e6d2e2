/*
 * Computes what a reference strategy does preflop with the hand a seat holds: frequencies for
 * raising, calling or limping, shoving and folding, plus ranges, widths and texts in French and
 * English. preflopReference asks a replaceable hook for a stored answer first and otherwise uses
 * heuristicReference. That one gathers the seat's facts in a Spot, then hands it with an empty
 * PreflopRef to one function per situation, which fills it from push charts or from the top and
 * middle slices of two hand orders. For a bot, persona factors stretch or shrink these slices; for
 * the hero they stay at 1. Results that are not exact lose their evaluated flag at the end, so the
 * coach does not grade them.
 */
#include "bots/reference.h"

#include "bots/stored_reference.h"
#include <algorithm>
#include <cmath>

#include "core/equity.h"
#include "core/format.h"
#include "engine/position.h"
#include "strategy/pushfold/pushfold.h"
#include "strategy/pushfold/pushfold_chart.h"
#include "strategy/pushfold/hand_view.h"

namespace vaskel {

namespace {

// Returns a reference to a function-local static, so the default hook is in place on first use
// whatever the initialisation order of other files, and setStoredReferenceHook can assign through
// it.
StoredReferenceHook& storedHook() {
  static StoredReferenceHook hook = storedReference;
  return hook;
}

// Texts with numbers in both languages' formats.
struct Fmt {
  static std::string x(double v, Lang l) { return oneDecimal(v, l); }
  static std::string w(double share, Lang l) { return pct(share, l); }
};

// Runs the builder at once, French first and then English, and keeps no copy of it. That is why
// callers can pass lambdas that capture locals by reference.
Text pair(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A class can sit partly in both slices, and a frequency above 1 would make the fold share
// negative, hence the cap: 0.7 + 0.5 gives 1.
Range sumCapped(const Range& a, const Range& b) {
  Range out;
  for (int i = 0; i < kClassCount; ++i) out[i] = std::min(1.0f, a[i] + b[i]);
  return out;
}

// Takes out of a what b already plays. The floor matters where b holds more of a class than a
// does: 0.3 - 1 gives 0.
Range minusFloored(const Range& a, const Range& b) {
  Range out;
  for (int i = 0; i < kClassCount; ++i) out[i] = std::max(0.0f, a[i] - b[i]);
  return out;
}

// Doubling before rounding gives steps of half a big blind: 7.92 becomes 15.84, then 16, then 8.
double roundHalfBB(double v) { return roundHalfUp(v * 2) / 2; }

// Everything a reference of this chair reads, once.
struct Spot {
  // Held by reference, as the context is by pointer, so a Spot must not outlive the call that
  // received them.
  const HandState& hand;
  int chair;
  // Null exactly when persona is null, so code that has tested persona may read ctx without
  // another test.
  const DecisionContext* ctx;
  const Persona* persona;  // null for the hero
  int k;                   // hand class
  std::string name;        // "AKs"
  int players;
  // -2 is the big blind and -1 the small blind; from 0 upwards the opening widths shrink as the
  // index grows.
  int d;                   // position index
  std::string posName;
  Text phrase;
  double bb;
  double ante;  // dead antes in big blinds
  double own;   // (stack + bet) in big blinds
  double S;     // effective stack in big blinds
  PreflopSituation sit;
  // Persona factors (1 without persona).
  double openF = 1, defF = 1, tbF = 1, shoveF = 1;
  double tilt = 0, pressure = 0;

  // Reads the whole table state once. The order inside matters: k comes before name, bb before
  // each amount in big blinds, and own before S. For the hero the persona block is skipped and the
  // factors keep their 1, tilt and pressure their 0.
  Spot(const HandState& h, int c, const DecisionContext* x) : hand(h), chair(c), ctx(x), persona(x ? &x->persona : nullptr) {
    const SeatState& me = hand.seat(chair);
    k = classOf(me.hole[0], me.hole[1]);
    name = handClass(k).name;
    players = static_cast<int>(occupiedSeats(hand).size());
    d = positionIndex(hand, chair);
    posName = positionName(hand, chair);
    phrase = positionPhrase(posName).value_or(Text{posName, posName});
    // Avoids a division by zero when no big blind is set; amounts are then expressed in single
    // chips.
    bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
    ante = hand.deadAntes / bb;
    own = (me.stack + me.bet) / bb;
    double other = 0;
    for (int o : occupiedSeats(hand)) {
      // All-in opponents still count, since their chips are in play. With 30 BB of our own against
      // live stacks of 18 and 12, S becomes 18; if everyone else has folded it is 0.
      if (o == chair || hand.seat(o).folded) continue;
      other = std::max(other, (hand.seat(o).stack + hand.seat(o).bet) / bb);
    }
    S = std::min(own, other);
    sit = preflopSituation(hand, chair);
    if (persona) {
      const Persona& p = *persona;
      tilt = ctx->tilt;
      pressure = ctx->icmPressure;
      bool steal = posName == "BTN" || posName == "CO" || posName == "SB";
      // Tilt widens the opening range and ICM pressure narrows it: vpip 1.2 from a non-steal seat
      // with tilt 0.5 and no pressure gives 1.2 * 1.25 = 1.5.
      openF = p.vpip * (steal ? p.stealWidth : 1.0) * (1 + 0.5 * tilt) * (1 - 0.25 * pressure * p.icm);
      // The exponent damps vpip, so a loose bot defends wider by less than it opens wider: vpip 2
      // gives about 1.52 here.
      defF = std::pow(p.vpip, 0.6) * (1 + 0.35 * p.defence) * (1 + 0.3 * tilt) * (1 - 0.3 * pressure * p.icm);
      // Aggression 0.5 is neutral, because 0.6 + 0.8 * 0.5 = 1.
      tbF = p.threeBet * (0.6 + 0.8 * p.aggression) * (1 + 0.6 * tilt) * (1 + 0.6 * ctx->vsHeroSteal);
      shoveF = std::sqrt(p.vpip) * (1 + 0.3 * tilt) * (p.hasLeak("shortStackPassive") ? 0.6 : 1.0);
    }
  }
  // False for the hero, so callers need no persona test of their own.
  bool leak(const char* key) const { return persona && persona->hasLeak(key); }
  double stackOf(int c) const { return (hand.seat(c).stack + hand.seat(c).bet) / bb; }
};

Text phraseOf(const HandState& hand, int chair) {
  std::string n = positionName(hand, chair);
  return positionPhrase(n).value_or(Text{n, n});
}

// Nobody has entered the pot. Up to 12 BB effective the answer is shove or fold from the push
// chart; deeper, a small blind with more than two players mixes raises and limps, and the other
// seats raise, with chart shoves added up to 20 BB.
void unopened(const Spot& s, PreflopRef& r) {
  // Chart lookups get -1 for a big blind seat, the same index as the small blind.
  int I = s.d == -2 ? -1 : s.d;
  if (s.S <= 12) {
    Range R = pushChart(s.S, I, s.players, s.ante);
    // The exact comparison with 1 keeps the chart range untouched. Any other factor rebuilds it as
    // the strongest hands by equity at the scaled width, which can change its shape as well: width
    // 0.30 with factor 0.6 becomes the top 0.18.
    Range X = s.shoveF == 1 ? R : topOfOrder(equityOrder(), clamp01(rangeWidth(R) * s.shoveF));
    r.kind = "pushfold";
    r.label = pair([&](Lang l) {
      return l == Lang::Fr ? "Push/fold " + s.phrase.fr + ", " + Fmt::x(s.S, l) + " BB effectifs"
                           : "Push/fold " + s.phrase.en + ", " + Fmt::x(s.S, l) + " BB effective";
    });
    r.allin = X[s.k];
    r.fold = 1 - r.allin;
    r.widthPlay = r.widthRaise = rangeWidth(X);
    r.pct = orderPercentile(equityOrder(), s.k);
    r.ranges.allin = X;
    r.evaluated = r.exact = true;
    ChartGridPoint g = chartGridPoint(s.S, s.ante);
    // Outside the chart's grid the nearest figures stay in the result as a guide, but both flags
    // are withdrawn and no EV is computed.
    if (!chartCovers(s.S, s.ante)) {
      r.evaluated = r.exact = false;
      r.details.push_back(pair([&](Lang l) {
        return l == Lang::Fr ? "Hors couverture : table push/fold calculée pour " + Fmt::x(g.stack, l) + " BB et ante " +
                                   Fmt::x(g.ante, l) + " BB, la table réelle est à " + Fmt::x(s.S, l) + " BB et ante " +
                                   Fmt::x(s.ante, l) + " BB. Le coach ne juge pas."
                             : "Outside coverage: push/fold table computed for " + Fmt::x(g.stack, l) + " BB and a " +
                                   Fmt::x(g.ante, l) + " BB ante, the real table is at " + Fmt::x(s.S, l) +
                                   " BB with a " + Fmt::x(s.ante, l) + " BB ante. The coach does not grade it.";
      }));
      return;
    }
    if (!s.persona) {
      auto spot = pushSpotFromHand(tableViewOf(s.hand, s.chair), s.chair);
      if (spot) {
        // R is the chart range and not the hand held, so callers respond to the whole pushing
        // strategy. If no push spot can be built from the table, the result goes out without an
        // EV.
        double E = pushEvVsBestResponse(s.k, *spot, R);
        r.ev = ReferenceEv{0.0, std::nullopt, std::nullopt, E};
        r.details.push_back(pair([&](Lang l) {
          return l == Lang::Fr ? "Range de push Nash (chip-EV) : " + Fmt::w(rangeWidth(R), l) + " des mains."
                               : "Nash push range (chip-EV): " + Fmt::w(rangeWidth(R), l) + " of hands.";
        }));
        r.details.push_back(pair([&](Lang l) {
          return l == Lang::Fr ? "EV du push avec " + s.name + " : " + signed1(E, l) +
                                     " BB (les adversaires payent en meilleure réponse)."
                               : "EV of shoving with " + s.name + ": " + signed1(E, l) +
                                     " BB (opponents call with a best response).";
        }));
      }
    }
    return;
  }

  const bool sb = s.d == -1;
  if (sb && s.players > 2) {
    double L = s.persona ? s.persona->limpSB : 0.5;
    // X is the total share played, U the raised part and Q the limped part. With an ante of at
    // least 0.3, no persona and more than 15 BB: X = 0.65, U = 0.325, Q = 0.325 and Z = 0.24375.
    double X = std::clamp((s.ante < 0.3 ? 0.55 : 0.65) * s.openF, 0.1, 0.95);
    double U = s.S <= 15 ? 0.7 * X : X * (1 - L);
    double Q = s.S <= 15 ? 0 : X - U;
    double Z = 0.75 * U;
    // The raising range is split in two: the best hands up to Z, and a weaker slice just below the
    // limps. In the example above, limps cover 0.24375 to 0.56875 and the second raising slice
    // runs from there to 0.65.
    Range raise = sumCapped(topOfOrder(playabilityOrder(), Z), bandOfOrder(playabilityOrder(), Z + Q, X));
    Range limp = bandOfOrder(playabilityOrder(), Z, Z + Q);
    r.kind = "sbOpen";
    r.label = pair([&](Lang l) {
      return l == Lang::Fr ? "Small blind, tout le monde a passé, " + Fmt::x(s.S, l) + " BB"
                           : "Small blind, folded to you, " + Fmt::x(s.S, l) + " BB";
    });
    r.passiveName = "limp";
    r.raise = raise[s.k];
    r.passive = limp[s.k];
    r.ranges.raise = raise;
    r.ranges.passive = limp;
    double shoveWidth = 0;
    if (s.S <= 15) {
      Range shove = pushChart(s.S, -1, s.players, s.ante);
      shoveWidth = rangeWidth(shove);
      // A shove gets what the raise and the limp leave of the chart's frequency, so no hand is
      // counted twice: chart 1 and raise 0.4 give 0.6. The range stored for display remains the
      // full chart.
      r.allin = std::max(0.0, shove[s.k] - r.raise - r.passive);
      r.ranges.allin = shove;
    }
    r.fold = std::max(0.0, 1 - r.raise - r.passive - r.allin);
    r.raiseToBB = openSize(-1, s.S, s.players);
    // The two ranges largely overlap, so the wider one is taken instead of their sum.
    r.widthPlay = std::max(X, shoveWidth);
    r.widthRaise = U;
    r.widthCall = Q;
    r.evaluated = true;
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "Référence SB (BB ante) : ~" + Fmt::w(X, l) + " des mains jouées, dont ~" + Fmt::w(Q, l) +
                                 " en limp."
                           : "SB reference (BB ante): ~" + Fmt::w(X, l) + " of hands played, ~" + Fmt::w(Q, l) +
                                 " of them as a limp.";
    }));
    return;
  }

  // The heads-up small blind opens nothing off the stored trees; it only
  // shoves the chart up to 20 big blinds.
  double G = sb ? 0.0 : std::clamp(openWidth(I, s.S, s.ante, s.players) * s.openF, 0.02, 0.95);
  Range W = topOfOrder(playabilityOrder(), G);
  r.kind = "open";
  r.label = pair([&](Lang l) { return "Open " + (l == Lang::Fr ? s.phrase.fr : s.phrase.en) + ", " + Fmt::x(s.S, l) + " BB"; });
  r.raise = W[s.k];
  r.ranges.raise = W;
  r.raiseToBB = openSize(I, s.S, s.players);
  r.widthPlay = r.widthRaise = G;
  if (s.S <= 20) {
    Range R = pushChart(s.S, I, s.players, s.ante);
    r.ranges.allin = R;
    // The small raise has priority and the shove takes the rest. For the heads-up small blind G is
    // 0, so the chart frequency goes entirely to the shove.
    r.allin = std::max(0.0, R[s.k] - r.raise);
    r.widthPlay = std::max(G, rangeWidth(R));
    double wp = r.widthPlay;
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "Entre 12 et 20 BB, relancer petit ou pousser sont tous deux jouables : la référence joue ~" +
                                 Fmt::w(wp, l) + " des mains."
                           : "Between 12 and 20 BB, a small raise and a shove are both playable: the reference plays ~" +
                                 Fmt::w(wp, l) + " of hands.";
    }));
  }
  r.fold = std::max(0.0, 1 - r.raise - r.allin);
  // Set without exact, so preflopReference will clear it again and add the reason; a direct caller
  // of heuristicReference sees it as true.
  r.evaluated = true;
  r.details.push_back(pair([&](Lang l) {
    return l == Lang::Fr ? "Référence d'open " + s.phrase.fr + " : " + Fmt::w(G, l) +
                               " des mains (cibles de référence, ajustées à la profondeur et aux antes)."
                         : "Open reference " + s.phrase.en + ": " + Fmt::w(G, l) +
                               " of hands (reference targets, adjusted for stack depth and antes).";
  }));
}

// Estimates the shover's range, computes the hand's equity against it and turns that into the EV
// of calling in big blinds. The answer is pure: call when the EV beats a threshold, otherwise
// fold.
void facingShove(const Spot& s, PreflopRef& r) {
  const HandState& hand = s.hand;
  int shover = s.sit.raiser;
  // The shover's own full stack, not the effective one, selects the chart, as the chart describes
  // that player's decision.
  double Ws = s.stackOf(shover);
  int u = positionIndex(hand, shover);
  if (u == -2) u = -1;
  Text shoverPhrase = phraseOf(hand, shover);
  Range R;
  bool nash = false;
  if (s.sit.raises == 1) {
    // A first-in shove from up to 25 BB reads the chart; a deeper one is taken as the strongest 8%
    // by equity.
    if (Ws <= 25) {
      R = pushChart(std::min(25.0, Ws), u, s.players, s.ante);
      nash = true;
    } else {
      R = topOfOrder(equityOrder(), 0.08);
    }
    double wR = rangeWidth(R);
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "Range de shove estimée : Nash " + shoverPhrase.fr + " à " + Fmt::x(Ws, l) + " BB (" +
                                 Fmt::w(wR, l) + ")."
                           : "Estimated shoving range: Nash " + shoverPhrase.en + " at " + Fmt::x(Ws, l) + " BB (" +
                                 Fmt::w(wR, l) + ").";
    }));
    // A read on this very seat can widen the estimate but never tighten it, because a width at or
    // below the chart's is ignored.
    if (s.persona && s.ctx->shoveRead && s.ctx->shoveRead->seat == shover && s.ctx->shoveRead->width > wR) {
      // Even with adapt 0 half of the confidence counts. Confidence 0.8 and adapt 0.5 give c =
      // 0.6; a read of 0.5 against a chart width of 0.2 then yields 0.6 * 0.5 + 0.4 * 0.2 = 0.38.
      double c = clamp01(s.ctx->shoveRead->confidence * (0.5 + 0.5 * s.persona->adapt));
      R = topOfOrder(equityOrder(), c * s.ctx->shoveRead->width + (1 - c) * wR);
      nash = false;
    }
  } else {
    // A shove over one raise is taken as somewhat wider than a normal 3-bet: small blind over a
    // button open gives 1.3 * 0.11 = 0.143. From the third raise on it is a flat 4%.
    double width = s.sit.raises >= 3
                       ? 0.04
                       : std::clamp(1.3 * threeBetWidth(u, positionIndex(hand, s.sit.firstRaiser)), 0.06, 0.3);
    R = topOfOrder(equityOrder(), width);
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "Range de re-shove estimée : " + Fmt::w(width, l) + " des mains."
                           : "Estimated re-shove range: " + Fmt::w(width, l) + " of hands.";
    }));
  }
  const SeatState& me = hand.seat(s.chair);
  // A short caller puts in no more than the remaining stack.
  Chips C = std::min(hand.currentBet - me.bet, me.stack);
  double T = static_cast<double>(hand.deadAntes) + static_cast<double>(C);
  // Sums the pot after the call. Folded players' chips stay in, and each contribution is capped at
  // what this seat matches, since the excess cannot be won. Example with BB 100: antes 100, call
  // 900, shover 1000, dead small blind 50 and own 100 make 2150. With equity 0.45 the EV is (967.5
  // - 900) / 100 = 0.675 BB, and the equity needed is 900 / 2150, about 0.42.
  for (int o : occupiedSeats(hand)) T += static_cast<double>(std::min(hand.seat(o).total, me.total + C));
  double eq = equityVsRange(s.k, R);
  double V = (eq * T - static_cast<double>(C)) / s.bb;
  double cBB = C / s.bb, tBB = T / s.bb;

  r.kind = "callShove";
  r.label = pair([&](Lang l) {
    return l == Lang::Fr ? "Face à un tapis, " + Fmt::x(cBB, l) + " BB à payer" : "Facing a shove, " + Fmt::x(cBB, l) + " BB to call";
  });
  r.eq = eq;
  r.need = T > 0 ? C / T : 0;
  r.villainRangePct = rangeWidth(R);
  r.villainRangeNash = nash;
  r.villainRangeSrc = pair([&](Lang l) {
    return l == Lang::Fr ? "range de tapis Nash en jetons du pousseur (push/fold, " + Fmt::x(Ws, l) + " BB)"
                         : "the shover's Nash chip-EV shoving range (push/fold, " + Fmt::x(Ws, l) + " BB)";
  });
  r.ev = ReferenceEv{0.0, V, std::nullopt, std::nullopt};
  r.ranges.allin = R;

  bool multiway = playersBehind(hand, s.chair) > 0;
  // Lets a bot call at a small loss: with a pot of 20 BB, defence 1 is worth 0.18 BB and the leak
  // another 0.6. A negative defence asks for extra profit instead.
  double bonus = s.persona ? s.persona->defence * 0.06 * tBB * 0.15 + (s.leak("overShoveCall") ? 0.6 : 0.0) : 0.0;
  double caution = (s.persona ? s.persona->icm : 1.0) * s.pressure * 0.08 * tBB;
  double threshold = (multiway ? 0.015 * tBB : 0.0) + caution - bonus;
  // For the hero with nobody behind the threshold is 0, and a call worth exactly 0 is folded. With
  // players still to act, a 20 BB pot demands more than 0.3 BB, since they may yet join.
  r.passive = V > threshold ? 1 : 0;
  r.fold = 1 - r.passive;
  r.passiveName = "call";
  // Replaces the playability percentile set by heuristicReference, because an all-in call is
  // decided by raw equity.
  r.pct = orderPercentile(equityOrder(), s.k);
  r.widthCall = 0;

  // Exact needs a single shove inside the chart's coverage. Grading further needs nobody left to
  // act and no persona, since the price above assumes a pot without new callers.
  r.exact = s.sit.raises == 1 && Ws <= 25 && chartCovers(Ws, s.ante);
  r.evaluated = r.exact && !multiway && !s.persona;
  if (!r.exact)
    r.details.push_back({"Range adverse estimée (pas une solution calculée pour ce spot) : le coach ne juge pas.",
                         "Estimated opponent range (not a computed solution for this spot): the coach does not judge."});
  r.details.push_back(pair([&](Lang l) {
    return l == Lang::Fr ? "Équité de " + s.name + " contre cette range : " + Fmt::w(eq, l) + " ; il en faut " +
                               Fmt::w(*r.need, l) + " (pot " + Fmt::x(tBB, l) + " BB après call)."
                         : "Equity of " + s.name + " against this range: " + Fmt::w(eq, l) + "; you need " +
                               Fmt::w(*r.need, l) + " (pot " + Fmt::x(tBB, l) + " BB after the call).";
  }));
  if (multiway)
    r.details.push_back({"Des joueurs restent à parler derrière : spot multiway, non jugé.",
                         "Players are still to act behind: multiway spot, not judged."});
}

// Builds two widths, R for all hands that continue and X for the part that raises again, then
// places them in the hand order. Up to 25 BB the raise is a shove, deeper it is a sized 3-bet.
void facingOpen(const Spot& s, PreflopRef& r) {
  const HandState& hand = s.hand;
  int o = positionIndex(hand, s.sit.raiser);
  double size = s.sit.raiseTo / s.bb;
  double R, X;
  if (s.d == -2) {
    R = bbDefendWidth(o, size, s.ante, s.players);
    X = threeBetWidth(-2, o);
  } else if (s.d == -1) {
    X = threeBetWidth(-1, o);
    R = X + 0.07;
  } else {
    // Seats outside the blinds scale with the opener's width at a fixed depth of 40 BB. Against an
    // opener at index 1 with w = 0.31, X is 0.062; a late seat deeper than 25 BB continues with
    // about 0.19, any seat at 25 BB or less with 0.093.
    double w = openWidth(o, 40, s.ante, s.players);
    X = std::max(0.03, 0.2 * w);
    R = X + (s.S > 25 && s.d <= 1 ? w * 0.42 : s.S > 25 ? w * 0.3 : w * 0.1);
  }
  // Heads-up values replace the table before the persona factors apply, so a bot's style still
  // shapes them.
  if (s.players == 2) {
    R = std::min(0.85, 1.15 * R);
    X = 0.2;
  }
  X = std::clamp(X * s.tbF, 0.01, 0.4);
  // X must be final first: as the lower bound of R it keeps the calling share U from going
  // negative.
  R = std::clamp(R * s.defF, X, 0.9);
  double U = R - X;
  Text openerPhrase = phraseOf(hand, s.sit.raiser);
  r.kind = s.d == -2 ? "bbDefend" : "vsOpen";
  r.label = pair([&](Lang l) {
    return l == Lang::Fr ? s.posName + " face à un open " + openerPhrase.fr + " à " + Fmt::x(size, l) + " BB, " +
                               Fmt::x(s.S, l) + " BB effectifs"
                         : s.posName + " facing an open " + openerPhrase.en + " to " + Fmt::x(size, l) + " BB, " +
                               Fmt::x(s.S, l) + " BB effective";
  });
  if (s.S <= 25) {
    // Shoving is wider than the 3-bet it replaces. Big blind against a button open to 2 BB with
    // antes: X = 0.12 gives Q = 0.162, and R = 0.66 gives U = 0.54. The call share A is then 0.297
    // at 20 BB and 0.162 at 15 BB.
    double Q = std::clamp(1.35 * X, 0.02, 0.45);
    Range shove = topOfOrder(equityOrder(), Q);
    double A = s.S > 18 ? 0.55 * U : 0.3 * U;
    // The shove follows the equity order and the call the playability order, so the slices overlap
    // unevenly. Subtracting the shove prevents double counting, but the real calling width can
    // differ from A.
    Range call = minusFloored(topOfOrder(playabilityOrder(), Q + A), shove);
    r.allin = shove[s.k];
    r.passive = std::min(1 - r.allin, static_cast<double>(call[s.k]));
    r.fold = std::max(0.0, 1 - r.allin - r.passive);
    r.ranges.allin = shove;
    r.ranges.passive = call;
    r.widthPlay = Q + A;
    r.widthRaise = Q;
    r.widthCall = A;
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "À " + Fmt::x(s.S, l) + " BB, la référence re-vole à tapis ~" + Fmt::w(Q, l) + " et paye ~" +
                                 Fmt::w(A, l) + "."
                           : "At " + Fmt::x(s.S, l) + " BB, the reference re-steals all-in ~" + Fmt::w(Q, l) +
                                 " and calls ~" + Fmt::w(A, l) + ".";
    }));
  } else {
    // Three adjoining slices of one order. With X = 0.12 and U = 0.54, value raises end at 0.072,
    // calls at 0.612 and bluffs at 0.66, which is R. The bluffs are thus the best hands too weak
    // to call.
    double V3 = 0.6 * X, B3 = X - V3;
    Range three = sumCapped(topOfOrder(playabilityOrder(), V3), bandOfOrder(playabilityOrder(), V3 + U, V3 + U + B3));
    Range call = bandOfOrder(playabilityOrder(), V3, V3 + U);
    r.raise = three[s.k];
    r.passive = call[s.k];
    r.fold = std::max(0.0, 1 - r.raise - r.passive);
    r.ranges.raise = three;
    r.ranges.passive = call;
    // The blinds raise larger because they act first after the flop against most openers: an open
    // to 2.2 BB becomes 8 from a blind and 6.5 from elsewhere.
    r.raiseToBB = roundHalfBB(size * (s.d < 0 ? 3.6 : 3.0));
    r.widthPlay = R;
    r.widthRaise = X;
    r.widthCall = U;
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "Référence : défendre ~" + Fmt::w(R, l) + " des mains, dont ~" + Fmt::w(X, l) +
                                 " en 3-bet (valeur + quelques bluffs assortis)."
                           : "Reference: defend ~" + Fmt::w(R, l) + " of hands, ~" + Fmt::w(X, l) +
                                 " of them as a 3-bet (value + a few suited bluffs).";
    }));
  }
  r.evaluated = true;
}

// Continues with a fraction of the seat's own opening range, so wide openers also continue wider.
// A button at 40 BB with antes opens 0.48 and keeps 0.42 of that, about 0.20.
void facingThreeBet(const Spot& s, PreflopRef& r) {
  double G = s.d == -1 ? 0.45 : openWidth(s.d, s.S, s.ante, s.players);
  // Defence moves the share by up to 40% for values from -1 to 1. At -1 with the leak the factor
  // is 0.3, and the clamp below keeps at least 3% of hands.
  double Rm = s.persona ? 1 + 0.4 * s.persona->defence - (s.leak("overfold3b") ? 0.3 : 0.0) : 1.0;
  double X = std::clamp(0.42 * G * Rm, 0.03, 0.6);
  double s3 = s.sit.raiseTo / s.bb;
  r.kind = "vs3bet";
  r.label = pair([&](Lang l) {
    return l == Lang::Fr ? "Face à un 3-bet à " + Fmt::x(s3, l) + " BB, " + Fmt::x(s.S, l) + " BB effectifs"
                         : "Facing a 3-bet to " + Fmt::x(s3, l) + " BB, " + Fmt::x(s.S, l) + " BB effective";
  });
  // When the 3-bet already costs a third of the effective stack, or the stack is at most 30 BB,
  // calling is dropped: the choice is shove or fold. At 40 BB that starts at a 3-bet to 13.2 BB.
  if (s3 >= s.S * 0.33 || s.S <= 30) {
    Range shove = topOfOrder(equityOrder(), 0.8 * X);
    r.allin = shove[s.k];
    r.fold = 1 - r.allin;
    r.ranges.allin = shove;
    r.widthPlay = r.widthRaise = 0.8 * X;
    r.details.push_back(pair([&](Lang l) {
      return l == Lang::Fr ? "3-bet gros par rapport aux tapis : la référence continue à tapis avec ~" + Fmt::w(0.8 * X, l) +
                                 " des mains."
                           : "Large 3-bet relative to the stacks: the reference continues all-in with ~" +
                                 Fmt::w(0.8 * X, l) + " of hands.";
    }));
    return;
  }
  // The 4-bet share stops growing at 3.5%. With X = 0.20 the uncapped 0.06 becomes 0.035, and the
  // hands from there to 0.20 call.
  double Q = std::min(0.035, 0.3 * X);
  Range four = topOfOrder(playabilityOrder(), Q);
  Range call = bandOfOrder(playabilityOrder(), Q, X);
  r.raise = four[s.k];
  r.passive = call[s.k];
  r.fold = std::max(0.0, 1 - r.raise - r.passive);
  r.ranges.raise = four;
  r.ranges.passive = call;
  r.raiseToBB = roundHalfUp(s3 * 2.3);
  r.widthPlay = X;
  r.widthRaise = Q;
  r.widthCall = X - Q;
  r.details.push_back(pair([&](Lang l) {
    return l == Lang::Fr ? "Référence : continuer ~" + Fmt::w(X, l) + " des mains (4-bet ~" + Fmt::w(Q, l) + ")."
                         : "Reference: continue with ~" + Fmt::w(X, l) + " of hands (4-bet ~" + Fmt::w(Q, l) + ").";
  }));
}

// The big blind may check for free and therefore never folds here; other seats raise, limp behind
// or fold.
void facingLimps(const Spot& s, PreflopRef& r) {
  const HandState& hand = s.hand;
  bool bbSeat = s.d == -2;
  bool loneSbLimp = s.sit.limpers.size() == 1 && s.sit.limpers[0] == hand.sbSeat;
  // A lone small blind limp is attacked with 0.38 of hands, other limped pots with 0.14.
  // Aggression 0.6 is neutral below, so 0.72 raises 0.38 to 0.456.
  double I = bbSeat ? (loneSbLimp ? 0.38 : 0.14) : 0.1 * s.openF;
  double aggr = s.persona ? s.persona->aggression / 0.6 : 1.0;
  Range raise = topOfOrder(playabilityOrder(), std::clamp(I * aggr, 0.02, 0.6));
  r.kind = "limped";
  r.label = bbSeat ? Text{"BB face à un limp", "BB facing a limp"} : Text{"Face à des limps", "Facing limps"};
  r.raise = raise[s.k];
  r.ranges.raise = raise;
  if (bbSeat) {
    r.passive = 1 - r.raise;
    r.passiveName = "check";
    r.fold = 0;
  } else {
    // Loose bots limp behind more: vpip 2 gives 0.19, vpip 1 the hero's 0.04, and vpip 0.7 goes
    // below zero and is clamped to none.
    double w = s.persona ? std::clamp((s.persona->vpip - 1) * 0.15 + 0.04, 0.0, 0.3) : 0.04;
    Range over = bandOfOrder(playabilityOrder(), I, I + w);
    r.passive = over[s.k];
    r.ranges.passive = over;
    r.fold = std::max(0.0, 1 - r.raise - r.passive);
  }
  // One big blind more per limper: two limpers give a raise to 5.
  r.raiseToBB = 3 + static_cast<double>(s.sit.limpers.size());
  r.widthRaise = r.widthPlay = rangeWidth(raise);
  r.evaluated = bbSeat && loneSbLimp && s.S > 15;
  double wr = r.widthRaise;
  r.details.push_back(pair([&](Lang l) {
    if (l == Lang::Fr)
      return "Référence : relancer ~" + Fmt::w(wr, l) + " des mains, " + (bbSeat ? "checker" : "se coucher") + " le reste.";
    return "Reference: raise ~" + Fmt::w(wr, l) + " of hands, " + (bbSeat ? "check" : "fold") + " the rest.";
  }));
}

// Fallback for pots with several raises, and for an open with callers at 20 BB or less. It plays a
// short list of top hands and is never graded.
void otherSpot(const Spot& s, PreflopRef& r) {
  const HandState& hand = s.hand;
  const SeatState& me = hand.seat(s.chair);
  double w = (s.sit.raises >= 2 ? 0.03 : 0.08) * (s.persona ? s.persona->vpip : 1.0);
  Range T = topOfOrder(playabilityOrder(), w);
  Range M = topOfOrder(playabilityOrder(), 0.025);
  double toCall = (hand.currentBet - me.bet) / s.bb;
  r.kind = "other";
  // Once calling costs 40% of the effective stack, a call would commit the seat anyway, so the
  // played hands go all-in.
  if (toCall >= 0.4 * s.S) {
    r.allin = T[s.k];
    r.fold = 1 - r.allin;
    r.ranges.allin = T;
  } else {
    r.raise = M[s.k];
    // M does not depend on the persona, so a tight bot's T can be narrower than M; the floor then
    // leaves no calls.
    r.passive = std::max(0.0, static_cast<double>(T[s.k] - M[s.k]));
    r.fold = std::max(0.0, 1 - r.raise - r.passive);
    r.raiseToBB = roundHalfUp(s.sit.raiseTo / s.bb * 2.5);
    r.ranges.raise = M;
    r.ranges.passive = minusFloored(T, M);
  }
  r.widthPlay = rangeWidth(T);
  r.evaluated = false;
  r.label = {"Pot multi-relancé ou multiway", "Multi-raised or multiway pot"};
  r.details.push_back({"Spot hors du périmètre que le coach juge exactement (squeeze, 4-bet, multiway) : non jugé.",
                       "Spot outside what the coach grades exactly (squeeze, 4-bet, multiway): not judged."});
}

void openWithCallers(const Spot& s, PreflopRef& r) {
  const HandState& hand = s.hand;
  int o = positionIndex(hand, s.sit.raiser);
  double size = s.sit.raiseTo / s.bb;
  double W = std::clamp(0.035 * s.tbF, 0.01, 0.2);
  // W is the lower bound in both cases, so the calling slice from W to R cannot be inverted.
  double R = s.d == -2 ? std::clamp(0.8 * bbDefendWidth(o, size, s.ante, s.players) * s.defF, W, 0.85)
                       : std::clamp(0.1 * s.defF, W, 0.5);
  Range raise = topOfOrder(playabilityOrder(), W);
  Range call = bandOfOrder(playabilityOrder(), W, R);
  r.kind = "vsOpenMulti";
  r.raise = raise[s.k];
  r.passive = call[s.k];
  r.fold = std::max(0.0, 1 - r.raise - r.passive);
  r.ranges.raise = raise;
  r.ranges.passive = call;
  // Each caller adds one open size: an open to 2.5 BB with one caller gives 12.5, rounded up to
  // 13.
  r.raiseToBB = roundHalfUp(size * (4 + static_cast<double>(s.sit.callers.size())));
  r.widthPlay = R;
  r.widthRaise = W;
  r.widthCall = R - W;
  r.evaluated = false;
  r.label = {"Open et call(s) devant toi", "Open and call(s) in front of you"};
  r.details.push_back({"Spot multiway (squeeze / overcall) : hors du périmètre que le coach juge exactement, non jugé.",
                       "Multiway spot (squeeze / overcall): outside what the coach grades exactly, not judged."});
}

}  // namespace

// Affects each later call of preflopReference in the process. An empty hook turns the stored
// lookup off.
void setStoredReferenceHook(StoredReferenceHook hook) { storedHook() = std::move(hook); }

// Share of hands opened when folded to, by position. Antes make stealing pay, so less than 0.3 BB
// of them narrows the range, as does a stack above 60 BB, more so in early seats. Position 3 at 80
// BB without antes gives 0.19 * 0.86 * 0.88, about 0.144.
double openWidth(int position, double stack, double ante, int players) {
  if (players == 2) return 0.8;
  static const double kBase[7] = {0.48, 0.31, 0.23, 0.19, 0.16, 0.14, 0.12};
  // Positions below 0 read the first entry and those above 6 the last, so the index stays inside
  // the table.
  int i = std::clamp(position, 0, 6);
  double w = kBase[i];
  if (ante < 0.3) w *= 0.86;
  if (stack > 60) w *= i >= 3 ? 0.88 : 0.96;
  return w;
}

// The small blind test comes first, so that seat gets 2.5 or 3 even heads-up, where other
// positions get 2.
double openSize(int position, double stack, int players) {
  if (position == -1) return stack <= 20 ? 2.5 : 3;
  if (players == 2 || stack <= 25) return 2;
  if (stack <= 50) return 2.2;
  return 2.5;
}

// The larger the open, the fewer hands defend. The pieces meet at their limits, 0.56 at 2.5 BB and
// 0.46 at 3 BB, so a tiny change in size causes no jump; the floor of 0.25 is reached near 4.9 BB.
double bbDefendWidth(int opener, double s, double ante, int players) {
  double base = s <= 2     ? 0.66
                : s <= 2.5 ? 0.66 - (s - 2) * 0.2
                : s <= 3   ? 0.56 - (s - 2.5) * 0.2
                           : std::max(0.25, 0.46 - (s - 3) * 0.11);
  double c = opener == -1 ? 0.6 : openWidth(opener, 40, ante, players);
  // Scales with the opener's range relative to 0.48, damped by the exponent: an opener at 0.12
  // multiplies the base by about 0.64 instead of 0.25.
  double w = base * std::pow(c / 0.48, 0.32);
  if (ante < 0.3) w *= 0.86;
  return std::clamp(w, 0.15, 0.78);
}

double threeBetWidth(int own, int opener) {
  if (own == -2) {
    switch (opener) {
      case -1: return 0.15;
      case 0: return 0.12;
      case 1: return 0.09;
      case 2: return 0.07;
      default: return 0.05;
    }
  }
  if (own == -1) {
    switch (opener) {
      case 0: return 0.11;
      case 1: return 0.08;
      default: return 0.05;
    }
  }
  // The fixed arguments switch off the depth, ante and heads-up adjustments, so the result depends
  // on the opener alone: index 0 gives 0.096, and index 6 gives 0.024, lifted to 0.03.
  return std::max(0.03, 0.2 * openWidth(opener, 40, 1, 9));
}

// Counts opponents who can still act: not folded, not all-in, and either yet to act or short of
// the current bet, as after a raise behind them.
int playersBehind(const HandState& hand, int chair) {
  int n = 0;
  for (int c : occupiedSeats(hand)) {
    if (c == chair) continue;
    const SeatState& s = hand.seat(c);
    if (s.folded || s.allIn) continue;
    if (!s.acted || s.bet < hand.currentBet) ++n;
  }
  return n;
}

// Sets kind and the playability percentile as defaults, which the situation functions may
// overwrite. The stored hook is not consulted here, so this gives the pure heuristic.
PreflopRef heuristicReference(const HandState& hand, int chair, const DecisionContext* ctx) {
  Spot s(hand, chair, ctx);
  PreflopRef r;
  r.kind = situationKindName(s.sit.kind);
  r.pct = orderPercentile(playabilityOrder(), s.k);
  switch (s.sit.kind) {
    case SituationKind::Unopened: unopened(s, r); break;
    case SituationKind::VsShove: facingShove(s, r); break;
    case SituationKind::VsOpen: facingOpen(s, r); break;
    case SituationKind::Vs3bet: facingThreeBet(s, r); break;
    case SituationKind::Limped: facingLimps(s, r); break;
    case SituationKind::VsOpenMulti:
      // At 20 BB or less a sized squeeze leaves little behind, so the spot uses the fallback with
      // its shove branch.
      if (s.S > 20) openWithCallers(s, r);
      else otherSpot(s, r);
      break;
    case SituationKind::Other: otherSpot(s, r); break;
  }
  return r;
}

// A stored answer is returned untouched. Otherwise the heuristic result is labelled with its
// source, and the hook may have left in offTree the reason it had no answer, which ends up in the
// text.
PreflopRef preflopReference(const HandState& hand, int chair, const DecisionContext* ctx) {
  std::optional<Text> offTree;
  if (storedHook())
    if (auto stored = storedHook()(hand, chair, ctx, &offTree)) return *stored;
  PreflopRef r = heuristicReference(hand, chair, ctx);
  r.source = r.exact ? "pushfold" : "heuristique";
  // Functions that already refused to grade have added their own explanation and skip this block.
  // It catches results marked evaluated but not exact, such as a normal open, so that the coach
  // never grades a rule of thumb.
  if (!r.exact && r.evaluated) {
    r.evaluated = false;
    Text why = offTree.value_or(Text{"situation non couverte", "situation not covered"});
    r.details.push_back({"Spot hors de l'arbre du solveur (" + why.fr + ") : le coach ne juge pas.",
                         "Spot outside the solver tree (" + why.en + "): the coach does not judge."});
  }
  return r;
}

}  // namespace vaskel
