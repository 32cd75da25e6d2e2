/*
 * Grades a live preflop decision at a final table against an ICM push/fold equilibrium computed
 * for the actual stacks and payouts. livePushFoldSpot first decides whether the hand fits that
 * game, and returns either the spot or a bilingual reason for refusing. livePushFoldVerdict solves
 * the spot, compares the EV of playing with that of folding, and fills a Verdict with the loss,
 * the severity and the explanations. EVs are in thousandths of the remaining prize pool; the loss
 * is also converted to big blinds so that it fits the coach's common scale.
 */
#include "coach/icm_coach.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "coach/coach_text.h"
#include "core/format.h"
#include "icm/icm_pushfold.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel {

namespace {

// For reasons that read the same in both languages.
Text same(const std::string& s) { return {s, s}; }

// Takes a fraction: 0.123 gives 12.3 followed by the percent sign.
std::string pct1Of(double share, Lang l) { return formatNumber(share * 100, 1, 1, l) + percentSign(l); }

}  // namespace

// Hero is either first in, and then the pusher, or facing a single all-in, and then the caller.
// Any other history is refused with a reason, and out.spot stays empty, which is what the caller
// tests.
LivePushFoldSpotResult livePushFoldSpot(const LiveHand& hand, int heroSeat, const std::vector<double>& payouts) {
  LivePushFoldSpotResult out;
  if (!hand.preflop) {
    out.reason = same("postflop");
    return out;
  }
  if (payouts.empty()) {
    out.reason = {"pas en table finale", "not at the final table"};
    return out;
  }
  // From here on players are positions in this order, not chairs: stacks, hero, pusher and caller
  // are indexes into it.
  const std::vector<int> order = solverSeatOrder(hand);
  const int n = static_cast<int>(order.size());
  if (n < 2 || n > kIcmPushFoldMaxPlayers) {
    out.reason = same("format");
    return out;
  }
  const double bb = hand.table.bb;
  LivePushFoldSpot spot;
  spot.order = order;
  // Stacks from the start of the hand, in big blinds. Players who have already folded are kept
  // too, since ICM values every stack at the table.
  for (int c : order) spot.stacks.push_back(hand.startStacks[c] / bb);
  for (int i = 0; i < n; ++i)
    if (order[i] == heroSeat) spot.hero = i;
  // One pass over the actions: a call or a check ends it at once, folds are ignored, and the last
  // raise is remembered with whether it was all-in.
  int raises = 0, raiser = -1;
  bool raiserAllIn = false;
  for (const LiveAction& a : hand.actions) {
    if (a.move == LiveMove::Call || a.move == LiveMove::Check) {
      out.reason = {"un joueur a déjà payé ou limpé : hors du jeu push/fold",
                    "a player has already called or limped: outside the push/fold game"};
      return out;
    }
    if (a.move == LiveMove::Bet || a.move == LiveMove::Raise) {
      ++raises;
      raiser = a.seat;
      raiserAllIn = a.allIn;
    }
  }
  if (raises > 1) {
    out.reason = {"plusieurs relances : hors du jeu push/fold", "several raises: outside the push/fold game"};
    return out;
  }
  // Chair to position in the solver order, or -1 when the chair is not in it.
  auto seatOf = [&](int chair) {
    for (int i = 0; i < n; ++i)
      if (order[i] == chair) return i;
    return -1;
  };
  if (raises == 0) {
    spot.pusher = spot.hero;
    double other = 0;
    for (int i = 0; i < n; ++i)
      if (i != spot.hero) other = std::max(other, spot.stacks[i]);
    // Hero can't lose more than the largest other stack. With 30 BB against 12 and 10, eff is 12
    // and the spot is accepted; against 20 and 10 it is 20 and refused. Exactly 15 is accepted.
    const double eff = std::min(spot.stacks[spot.hero], other);
    if (eff > 15) {
      out.reason = bothLangs([&](Lang l) {
        return l == Lang::Fr ? "tapis effectif " + oneDecimal(eff, l) + " BB : au-delà de 15 BB, le push/fold n’est pas "
                                                                          "l’équilibre"
                             : "effective stack " + oneDecimal(eff, l) + " BB: above 15 BB, push/fold is not the "
                                                                          "equilibrium";
      });
      return out;
    }
  } else {
    if (!raiserAllIn) {
      out.reason = {"relance qui n’est pas un tapis : hors du jeu push/fold",
                    "a raise that is not an all-in: outside the push/fold game"};
      return out;
    }
    spot.pusher = seatOf(raiser);
    spot.caller = spot.hero;
    // The pusher must be in the order and come before the caller, as the game has one player shove
    // and a later one answer.
    if (spot.pusher < 0 || spot.pusher >= spot.caller) {
      out.reason = {"relance qui n’est pas un tapis : hors du jeu push/fold",
                    "a raise that is not an all-in: outside the push/fold game"};
      return out;
    }
    // Refused only when both stacks exceed 15 BB: a 40 BB shove into a 10 BB hero still plays for
    // 10.
    if (spot.stacks[spot.pusher] > 15 && spot.stacks[spot.hero] > 15) {
      out.reason = {"tapis de plus de 15 BB : la range de tapis du push/fold ne s'applique pas",
                    "shove of more than 15 BB: the push/fold shoving range does not apply"};
      return out;
    }
  }
  double sum = 0;
  // One payout per player: surplus places are dropped and missing ones become 0, so payouts of 50
  // and 30 with four players give 50, 30, 0, 0.
  for (int i = 0; i < n && i < static_cast<int>(payouts.size()); ++i) {
    spot.payouts.push_back(payouts[i]);
    sum += payouts[i];
  }
  while (static_cast<int>(spot.payouts.size()) < n) spot.payouts.push_back(0);
  // Written as a negation so that a NaN sum is refused as well.
  if (!(sum > 0)) {
    out.reason = {"paiements inconnus", "unknown payouts"};
    return out;
  }
  // The ante is in big blinds, like the stacks.
  spot.ante = hand.ante / bb;
  spot.anteType = hand.anteType;
  out.spot = spot;
  return out;
}

// cls is the index of hero's hand class and family the kind of action taken. On refusal
// out.verdict stays empty and out.reason says why, whether the refusal comes from the spot, the
// raise size or the solver.
IcmVerdictResult livePushFoldVerdict(const LiveHand& hand, int heroSeat, int cls, const std::string& family,
                                     const Text& taken, const std::vector<double>& payouts,
                                     const CoachSettings& coach) {
  IcmVerdictResult out;
  LivePushFoldSpotResult found = livePushFoldSpot(hand, heroSeat, payouts);
  if (!found.spot) {
    out.reason = found.reason;
    return out;
  }
  const LivePushFoldSpot& spot = *found.spot;
  // The caller is set only when hero faces a shove, so a negative one means hero is first in.
  const bool pushing = spot.caller < 0;
  if (pushing && family == "raise") {
    out.reason = {"relance plus petite qu’un tapis : hors du modèle push/fold",
                  "a raise smaller than an all-in: outside the push/fold model"};
    return out;
  }
  IcmPushFoldSpec spec{spot.stacks, spot.payouts, spot.ante, spot.anteType};
  auto solved = icmPushFold(spec, 400, 0.03);
  if (!solved) {
    out.reason = solved.error().text;
    return out;
  }
  // A reference into what solved holds, so solved must stay alive for the rest of the function.
  const IcmPushFoldResult& eq = **solved;
  const int n = static_cast<int>(spot.stacks.size());
  double playEv, foldEv, freq;
  if (pushing) {
    playEv = eq.pushEv[spot.pusher][cls];
    foldEv = eq.foldEv[spot.pusher];
    freq = eq.push[spot.pusher][cls];
  } else {
    // Calling values are stored per pusher and caller pair, because both the shoving range and the
    // stacks at risk depend on who is involved.
    const int k = eq.pair(spot.pusher, spot.caller);
    playEv = eq.callEv[k][cls];
    foldEv = eq.callFoldEv[k];
    freq = eq.call[k][cls];
  }
  // First in, only a shove counts as playing. Facing a shove, whatever is not a fold counts as the
  // call, a reraise included.
  const bool played = pushing ? family == "allin" : family != "fold";
  // A tie goes to folding.
  const bool bestPlay = playEv > foldEv;
  // The EV of the better option minus that of the chosen one, so it is 0 when hero chose the
  // better.
  const double lossPool = std::max(0.0, (bestPlay ? playEv : foldEv) - (played ? playEv : foldEv));
  double totalBB = 0;
  for (double s : spot.stacks) totalBB += s;
  // A chip is priced at its plain share of the pool. With 60 BB on the table, one BB is worth 1000
  // / 60 = 16.67 thousandths, so a loss of 5 thousandths becomes 0.3 BB.
  double lossBB = lossPool / (1000 / totalBB);
  // How often the equilibrium takes hero's own action with this hand. From 20% up it is part of a
  // mix, and the loss is capped at 0.04 BB, just under the 0.05 where the ok grade ends. Shoving a
  // hand that is pushed 25% of the time is therefore graded ok.
  const double T = played ? freq : 1 - freq;
  if (T >= 0.2) lossBB = std::min(lossBB, 0.04);
  // Rounded before grading, so the limits apply to the figure shown: 0.046 becomes 0.05 and is no
  // longer ok.
  lossBB = roundHalfUp(lossBB * 100) / 100;

  const Text name = pushing ? Text{"Tapis", "All-in"} : Text{"Call", "Call"};
  const std::string role = seatRole(n, spot.hero);
  const std::string handName = handClass(cls).name;
  Verdict v;
  v.street = 0;
  v.kind = "icmLive";
  v.label = {"Push/fold ICM · " + role, "ICM push/fold · " + role};
  v.exact = v.evaluated = true;
  v.source = t("push/fold ICM", "ICM push/fold");
  v.hand = handName;
  v.cls = cls;
  v.cat = family;
  v.taken = taken;
  v.best = bestPlay ? name : Text{"Fold", "Fold"};
  // The equilibrium's mix, not hero's choice: a freq of 0.634 reads 63% for the play and 37% for
  // the fold.
  v.bestFreqs = bothLangs([&](Lang l) {
    const std::string& nm = l == Lang::Fr ? name.fr : name.en;
    return nm + " " + std::to_string(static_cast<int>(roundHalfUp(freq * 100))) + percentSign(l) + " · Fold " +
           std::to_string(static_cast<int>(roundHalfUp((1 - freq) * 100))) + percentSign(l);
  });
  v.evLossBB = lossBB;
  v.evLossChips = roundHalfUp(lossBB * hand.table.bb);
  // Must be set before interrupt, which it holds back.
  v.close = T >= 0.2 || lossBB < 0.1;
  v.severity = severity(lossBB);
  v.interrupt = shouldInterrupt(coach, v.close, lossBB);
  v.nPlayers = n;
  v.pos = role;
  v.effBB = roundHalfUp(spot.stacks[spot.hero] * 10) / 10;

  int paid = 0;
  // Counts the places with a payout; the zeros added as padding don't count. Fewer paid places
  // than players means the bubble note is shown.
  for (double p : spot.payouts) paid += p > 0;
  v.details.push_back(bothLangs([&](Lang l) {
    std::string list;
    for (int i = 0; i < n; ++i) {
      if (i) list += " · ";
      list += seatRole(n, i) + " " + oneDecimal(spot.stacks[i], l);
    }
    const bool fr = l == Lang::Fr;
    std::string places = std::to_string(paid) + (fr ? " place" : " paid place") + (paid > 1 ? "s" : "") +
                         (fr ? " payée" + std::string(paid > 1 ? "s" : "") : "");
    std::string bubble = paid < n ? (fr ? " (bulle)" : " (bubble)") : "";
    return fr ? "Push/fold ICM calculé pour cette table : " + list + " BB ; " + places + " sur " + std::to_string(n) +
                    " joueurs" + bubble + "."
              : "ICM push/fold computed for this table: " + list + " BB; " + places + " out of " + std::to_string(n) +
                    " players" + bubble + ".";
  }));
  if (pushing) {
    // Share of hands shoved from hero's own seat, beside the two EVs that the grade compares.
    const double width = rangeWidth(eq.push[spot.pusher]);
    v.details.push_back(bothLangs([&](Lang l) {
      return l == Lang::Fr ? role + " : tapis avec " + pct1Of(width, l) + " des mains. " + handName + " : tapis " +
                                 poolText(playEv, l) + ", fold " + poolText(foldEv, l) + " du prize pool restant."
                           : role + ": shoves " + pct1Of(width, l) + " of hands. " + handName + ": shove " +
                                 poolText(playEv, l) + ", fold " + poolText(foldEv, l) + " of the remaining prize pool.";
    }));
  } else {
    // Facing a shove, two ranges are shown: the one the pusher shoves and the one hero calls with
    // against that pusher.
    const double shoveWidth = rangeWidth(eq.push[spot.pusher]);
    const double callWidth = rangeWidth(eq.callOf(spot.pusher, spot.caller));
    const std::string pusherRole = seatRole(n, spot.pusher);
    v.details.push_back(bothLangs([&](Lang l) {
      return l == Lang::Fr ? role + " face au tapis de " + pusherRole + " (" + pct1Of(shoveWidth, l) +
                                 " des mains) : call avec " + pct1Of(callWidth, l) + ". " + handName + " : call " +
                                 poolText(playEv, l) + ", fold " + poolText(foldEv, l) + " du prize pool restant."
                           : role + " facing the shove from " + pusherRole + " (" + pct1Of(shoveWidth, l) +
                                 " of hands): calls with " + pct1Of(callWidth, l) + ". " + handName + ": call " +
                                 poolText(playEv, l) + ", fold " + poolText(foldEv, l) + " of the remaining prize pool.";
    }));
  }
  v.details.push_back({"Modèle : chacun se couche ou part à tapis, le premier qui paye ferme le coup (pas de pot à trois) ; "
                       "équités exactes ; ICM de tous les tapis.",
                       "Model: everyone either folds or shoves, the first caller closes the action (no three-way pots); "
                       "exact equities; ICM of every stack."});
  // exploit uses the same unit as the EVs, so the reader can set a small loss against the accuracy
  // of the solution.
  v.details.push_back(bothLangs([&](Lang l) {
    const std::string ms = formatNumber(eq.ms, 0, 0, l);
    return l == Lang::Fr ? "Exploitabilité de cet équilibre : " + poolText(eq.exploit, l) + " du prize pool restant (" +
                               std::to_string(eq.iters) + " itérations, " + ms + " ms)."
                         : "Exploitability of this equilibrium: " + poolText(eq.exploit, l) + " of the remaining prize pool (" +
                               std::to_string(eq.iters) + " iterations, " + ms + " ms).";
  }));

  // An ok grade with T under 0.2 means that hero took the rare option but lost less than 0.05 BB,
  // hence the close-spot wording. Otherwise the action belongs to the equilibrium and is simply
  // called good.
  if (v.severity == std::string("ok")) {
    v.reason = v.close && T < 0.2 ? Text{"Spot serré en ICM : les deux options se valent.",
                                         "Close spot under ICM: both options are worth the same."}
                                  : Text{"Bonne décision en ICM.", "Good decision under ICM."};
  } else {
    v.reason = bothLangs([&](Lang l) {
      // The labels land in mid-sentence, so their capital is lowered: All-in becomes all-in.
      const std::string best = lowerFirst(l == Lang::Fr ? v.best.fr : v.best.en);
      const std::string tk = lowerFirst(l == Lang::Fr ? taken.fr : taken.en);
      return l == Lang::Fr ? "Avec les tapis et les paiements de cette table, l’équilibre ICM préfère " + best + " avec " +
                                 handName + " : " + tk + " perd " + poolText(lossPool, l) +
                                 " du prize pool restant (≈ " + oneDecimal(lossBB, l) + " BB au prorata des jetons)."
                           : "With the stacks and payouts at this table, the ICM equilibrium prefers " + best + " with " +
                                 handName + ": " + tk + " loses " + poolText(lossPool, l) +
                                 " of the remaining prize pool (≈ " + oneDecimal(lossBB, l) + " BB pro rata to chips).";
    });
  }
  // A mixed action counts as correct even when its EV is the lower one. Otherwise the error has a
  // direction: large for playing a hand that should fold, serre for folding one that should be
  // played.
  const bool correct = (played == bestPlay) || T >= 0.2;
  v.icmMeta = IcmMeta{pushing ? "push" : "call", correct ? "ok" : (played && !bestPlay) ? "large" : (!played && bestPlay) ? "serre" : "action", false, "", "", cls};
  out.verdict = v;
  return out;
}

}  // namespace vaskel
