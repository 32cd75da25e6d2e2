/*
 * Judges one preflop decision against a reference strategy and returns a bilingual verdict with
 * the action played, the best one, the loss in big blinds and a reason. The action is reduced to
 * one of four families, whose index looks up frequencies and EVs. Without payouts, the loss is a
 * chip EV gap. With payouts, two ICM judges are asked first, and if neither answers, the chip loss
 * may be reworked with prize-money values. The reason comes last because it reads the finished
 * loss, severity and best action.
 */
#include "coach/preflop_coach.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "engine/position.h"
#include "coach/coach_text.h"
#include "coach/icm_coach.h"
#include "coach/maths_sections.h"
#include "coach/icm_library_coach.h"
#include "icm/icm_live.h"
#include "strategy/pushfold/hand_view.h"
#include "strategy/preflop/live_hand_of.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel {

namespace {

// The positions are shared by the frequency arrays and by the EV lookup in judgePreflop, so
// reordering these names would pair a family with another one's numbers.
const char* const kFamilies[4] = {"fold", "passive", "raise", "allin"};

// An unknown name falls back to index 0, the fold.
int familyIndex(const std::string& f) {
  for (int i = 0; i < 4; ++i)
    if (f == kFamilies[i]) return i;
  return 0;
}

Text both(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }

std::string lower(std::string s) {
  // Labels are ASCII or begin with an ASCII capital; only that letter changes.
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}


// Total the player asked to raise to, in chips. Without an amount it is the legal minimum, and
// anything above the maximum is cut to it; an amount below the minimum is left as given.
double askedTotal(const LegalActions& L, const Action& a) {
  double t = a.to ? *a.to : static_cast<double>(L.minTo);
  return std::min(t, static_cast<double>(L.maxTo));
}

// A call of a shove judged against an equilibrium shoving range, as the
// collection of ICM spots keeps it.
std::optional<IcmSpot> callShoveSpot(const HandState& hand, const TableView& view, int hero, const PreflopRef& r,
                                     const std::string& family, const std::vector<double>& payouts) {
  // Qualifies only with a known equity and a villain range marked as Nash; a missing mark counts
  // as no. A "raise" is refused because the record can hold only a fold or a call, while an
  // "allin" is stored as a call.
  if (r.kind != "callShove" || !r.eq || !r.villainRangeNash.value_or(false) || family == "raise") return std::nullopt;
  auto cs = callShoveIcm(view, hero, *r.eq, payouts);
  if (!cs) return std::nullopt;
  const double bb = view.bb;
  IcmSpot s;
  s.handId = hand.handId;
  const SeatState& me = hand.seat(hero);
  s.hand = handClass(classOf(me.hole[0], me.hole[1])).name;
  s.names = cs->names;
  for (double x : cs->stacks) s.stacksBB.push_back(x / bb);
  s.payouts = cs->pay;
  s.hero = cs->hero;
  s.villain = cs->villain;
  s.eq = *r.eq;
  const Text src = r.villainRangeSrc.value_or(Text{"range d’équilibre en jetons", "chip equilibrium range"});
  s.eqRange = src;
  if (r.villainRangePct) {
    s.eqRange.fr += ", " + formatNumber(*r.villainRangePct * 100, 1, 1, Lang::Fr) + " % des mains";
    s.eqRange.en += ", " + formatNumber(*r.villainRangePct * 100, 1, 1, Lang::En) + "% of hands";
  }
  s.fold = cs->fold;
  s.win = cs->win;
  s.lose = cs->lose;
  // Without a recorded need, the chip pot odds are used: 10 to call into a final pot of 40 needs
  // 0.25. A final pot of zero gives 0 instead of a division by zero.
  s.chipNeed = r.need ? *r.need : (cs->finalPot > 0 ? cs->toCall / cs->finalPot : 0);
  s.took = family == "fold" ? "fold" : "call";
  return s;
}

// Money written as the locale writes it, with `decimals` decimals.
std::string dollars(double v, int decimals, Lang l) {
  const std::string x = formatNumber(v, decimals, decimals, l);
  return l == Lang::Fr ? x + " $" : "$" + x;
}

// The ICM value in money of calling a shove or shoving at a final table,
// which may change the chip verdict's best action and loss. `best` is the
// chip verdict's best family; returns the loss in BB.
double icmMoneyOverride(const LiveHand& live, const TableView& view, int hero, const PreflopRef& r,
                        const std::string& family, std::string& best, const std::vector<double>& payouts,
                        double chipLoss, Verdict& v) {
  const double bb = live.table.bb;
  // Starting stack in BB, later used to turn money into BB. The floor of 1 avoids dividing by zero
  // for a tiny or empty stack; the first prize below likewise falls back to 1 when it is missing
  // or not positive.
  const double G = std::max(1.0, live.startStacks[hero] / bb);
  const double first = !payouts.empty() && payouts[0] > 0 ? payouts[0] : 1;
  if (r.kind == "callShove" && r.eq) {
    auto cs = callShoveIcm(view, hero, *r.eq, payouts);
    if (!cs) return chipLoss;
    const bool called = family != "fold";
    const bool icmCall = cs->call > cs->fold;
    v.icm = IcmMoney{called ? cs->call : cs->fold, std::max(cs->call, cs->fold)};
    v.details.push_back(bothLangs([&](Lang l) {
      return l == Lang::Fr ? "ICM (table finale) : call " + dollars(cs->call, 2, l) + " d'équité contre fold " +
                                 dollars(cs->fold, 2, l) + "."
                           : "ICM (final table): call " + dollars(cs->call, 2, l) + " of equity vs fold " +
                                 dollars(cs->fold, 2, l) + ".";
    }));
    // Any chip best other than a fold counts as continuing, so the text about a reversal appears
    // only when ICM and chips disagree between calling and folding.
    if (icmCall != (best != "fold")) {
      v.details.push_back({"Ici l’ICM inverse la décision en jetons : la prime de risque compte.",
                           "Here ICM reverses the chip decision: the risk premium matters."});
      v.best = icmCall ? Text{"Call", "Call"} : Text{"Fold", "Fold"};
      v.bestFreqs = {v.best.fr + " (ICM)", v.best.en + " (ICM)"};
      best = icmCall ? "passive" : "fold";
    }
    const double diff = std::fabs(cs->call - cs->fold);
    // A gap under 0.2% of the first prize is close: with a first prize of 1000, less than 2.
    v.close = diff < 0.002 * first;
    // Agreeing with ICM clears the loss, even one the chip verdict had found.
    if (called == icmCall) return 0;
    // One BB is priced as the fold equity divided by the starting stack. With a fold worth 100, a
    // stack of 20 BB and a gap of 3, one BB is worth 5 and the loss is 0.6 BB. The larger of this
    // and the chip loss is kept, and the 0.01 floor keeps the divisor positive.
    const double value = std::max(0.01, cs->fold / G);
    const double loss = std::max(chipLoss, diff / value);
    v.details.push_back(bothLangs([&](Lang l) {
      const std::string m = dollars(diff, 2, l), b = oneDecimal(loss, l), one = dollars(cs->fold / G, 3, l);
      return l == Lang::Fr ? "Perte : " + m + " d'équité ICM, soit " + b + " BB équivalents (1 BB de ton tapis vaut " +
                                 one + ")."
                           : "Loss: " + m + " of ICM equity, i.e. " + b + " equivalent BB (1 BB of your stack is worth " +
                                 one + ").";
    }));
    return loss;
  }
  const bool shoveKind = r.kind == "pushfold" || r.kind == "open" || r.kind == "sbOpen" || r.kind == "huSb";
  // Only a shove or a fold can be priced here, and only if the reference has an all-in range; in
  // the other cases the chip loss passes through unchanged.
  if (!shoveKind || !r.ranges.allin || (family != "allin" && family != "fold")) return chipLoss;
  std::vector<ShoveCaller> callers;
  if (r.gto) {
    // The calling ranges are indexed by solver player while the ICM computation works with chairs,
    // so each one is translated through the seat order. Indexes outside that order are skipped.
    const std::vector<int> order = solverSeatOrder(live);
    for (const ShoveCallerRange& c : shoveCallers(*r.gto))
      if (c.p >= 0 && c.p < static_cast<int>(order.size())) callers.push_back({order[c.p], c.range});
  }
  // A null list, passed when the reference has no solver result, is distinct from an empty list,
  // which means that a solver result gave no usable caller.
  auto si = shoveIcm(view, hero, *r.ranges.allin, payouts, r.gto ? &callers : nullptr);
  if (!si) return chipLoss;
  const bool pushed = family == "allin";
  const bool icmPush = si->push > si->fold;
  v.icm = IcmMoney{pushed ? si->push : si->fold, std::max(si->push, si->fold)};
  v.details.push_back(bothLangs([&](Lang l) {
    return l == Lang::Fr ? "ICM (table finale) : tapis " + dollars(si->push, 2, l) + " d'équité contre fold " +
                               dollars(si->fold, 2, l) + " (adversaires derrière avec leurs ranges de call d'équilibre)."
                         : "ICM (final table): shove " + dollars(si->push, 2, l) + " of equity vs fold " +
                               dollars(si->fold, 2, l) + " (opponents behind with their equilibrium calling ranges).";
  }));
  MathSection section;
  section.title = {"ICM du tapis", "ICM of the shove"};
  for (const std::string& line : si->lines) section.lines.push_back({line, line});
  v.math.push_back(std::move(section));
  // The shove is priced against the fold only: ICM can overturn a chip best
  // that is one of those two, never a limp or a smaller raise it did not value.
  const bool icmJudgesBest = best == "allin" || best == "fold";
  const std::string icmBest = icmPush ? "allin" : "fold";
  if (icmJudgesBest && icmBest != best) {
    v.details.push_back({"Ici l’ICM change la décision en jetons : la prime de risque compte.",
                         "Here ICM changes the chip decision: the risk premium matters."});
    v.best = icmPush ? Text{"Tapis", "All-in"} : Text{"Fold", "Fold"};
    v.bestFreqs = {v.best.fr + " (ICM)", v.best.en + " (ICM)"};
  }
  const double diff = std::fabs(si->push - si->fold);
  v.close = diff < 0.002 * first;
  double loss;
  // If the player's choice agrees with ICM, the loss is cleared only when ICM was able to judge
  // the chip best. Had the chip best been a limp, a correct shove over a fold would still cost its
  // chip loss against that limp.
  if (pushed == icmPush)
    loss = icmJudgesBest ? 0 : chipLoss;
  else
    loss = std::max(chipLoss, diff / std::max(0.01, si->fold / G));
  if (icmJudgesBest) best = icmBest;
  return loss;
}

}  // namespace

// Maps an action to its family. A fold when checking is free counts as passive, since nothing had
// to be paid. A bet or raise to at least 90% of the maximum counts as all-in: with a maximum of 20
// BB, 18 is "allin" and 17 is "raise".
std::string actionFamily(const HandState& hand, const Action& action) {
  auto L = legalActions(hand);
  switch (action.type) {
    case ActionType::Fold: return L && L->canCheck ? "passive" : "fold";
    case ActionType::Check:
    case ActionType::Call: return "passive";
    case ActionType::Bet:
    case ActionType::Raise:
      if (!L) return "raise";
      return askedTotal(*L, action) >= 0.9 * static_cast<double>(L->maxTo) ? "allin" : "raise";
  }
  return "fold";
}

// Names the action as played, which can differ from its family: a raise to 18 BB out of 20 belongs
// to "allin" but still reads "Raise to 18". Only the full maximum reads as all-in. A call with
// nothing to pay reads as a check.
Text takenLabel(const HandState& hand, const Action& action) {
  auto L = legalActions(hand);
  const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
  switch (action.type) {
    case ActionType::Fold:
      if (L && L->canCheck) return {"Check", "Check"};
      return {"Fold", "Fold"};
    case ActionType::Check: return {"Check", "Check"};
    case ActionType::Call:
      if (!L || L->toCall == 0) return {"Check", "Check"};
      return both([&](Lang l) { return "Call " + oneDecimal(L->toCall / bb, l) + " BB"; });
    case ActionType::Bet:
    case ActionType::Raise: {
      if (!L) return {"Relance", "Raise"};
      double T = askedTotal(*L, action);
      double tBB = T / bb;
      if (T >= static_cast<double>(L->maxTo))
        return both([&](Lang l) { return (l == Lang::Fr ? "Tapis (" : "All-in (") + oneDecimal(tBB, l) + " BB)"; });
      if (L->isBet) return both([&](Lang l) { return (l == Lang::Fr ? "Mise " : "Bet ") + oneDecimal(tBB, l) + " BB"; });
      return both([&](Lang l) { return (l == Lang::Fr ? "Relance à " : "Raise to ") + oneDecimal(tBB, l) + " BB"; });
    }
  }
  return {"?", "?"};
}

// Names the reference's action for a family. The passive one depends on the spot, so passiveName
// decides between limp, check and call; a raise shows its size only when the reference has one.
Text familyLabel(const PreflopRef& r, const std::string& family) {
  if (family == "fold") return {"Fold", "Fold"};
  if (family == "allin") return {"Tapis", "All-in"};
  if (family == "passive") {
    if (r.passiveName == "limp") return {"Limp", "Limp"};
    if (r.passiveName == "check") return {"Check", "Check"};
    return {"Call", "Call"};
  }
  if (r.raiseToBB > 0)
    return both([&](Lang l) { return (l == Lang::Fr ? "Relance à " : "Raise to ") + oneDecimal(r.raiseToBB, l) + " BB"; });
  return {"Relance", "Raise"};
}

// Picks the sentence from the verdict, so severity, loss, closeness, labels, frequencies and EVs
// must already be filled in. Lossless or "ok" choices are handled first, then solver spots, then
// push/fold, and whatever remains is worded as the call of a shove.
Text verdictReason(const PreflopRef& r, const std::string& taken, const std::string& best, const std::string& hand,
                   const Text& phrase, const Verdict& v) {
  if (v.severity == "ok" || v.evLossBB == 0) {
    // A close spot is one the reference mixes or where the gap is tiny; a
    // pure, lossless choice is simply a good decision.
    double share = v.solverFreqs[familyIndex(taken)];
    // A choice played 97% of the time with zero loss is a "Good decision" even if it is flagged
    // close; at 60%, or with a small loss above zero, a close spot gets the "Close spot" text.
    bool mixed = v.evLossBB > 0 || share < 0.95;
    if (v.close && mixed)
      return {"Spot serré : les deux options se valent, le coach n’interrompt pas.",
              "Close spot: both options are worth the same, the coach does not interrupt."};
    return {"Bonne décision.", "Good decision."};
  }
  auto u = [&](Lang l) { return oneDecimal(v.evLossBB, l); };
  if (r.source == "solveur" && r.kind != "callShove") {
    auto E = [&](Lang l) {
      std::string p = v.nPlayers == 2 ? (l == Lang::Fr ? "en tête-à-tête" : "heads-up")
                                      : (l == Lang::Fr ? "à " + std::to_string(v.nPlayers) + " joueurs"
                                                       : std::to_string(v.nPlayers) + "-handed");
      std::string S = oneDecimal(v.effBB, l), w = pct(r.widthPlay, l);
      return l == Lang::Fr ? "l'équilibre " + p + " à " + S + " BB joue " + w + " des mains ici"
                           : "the " + p + " equilibrium at " + S + " BB plays " + w + " of hands here";
    };
    if (taken == "fold") {
      // The highest EV among those present is quoted as what the best action earns. The seed lies
      // far below any real EV, so negative values still win over it.
      double maxEv = -1e300;
      for (auto e : {v.evFold, v.evPassive, v.evRaise, v.evAllin})
        if (e) maxEv = std::max(maxEv, *e);
      return both([&](Lang l) {
        return l == Lang::Fr ? hand + " fait partie des mains à jouer : " + E(l) + ". " + v.best.fr + " rapporte " +
                                   signed1(maxEv, l) + " BB, le fold " + u(l) + " BB de moins."
                             : hand + " is one of the hands to play: " + E(l) + ". " + v.best.en + " earns " +
                                   signed1(maxEv, l) + " BB, folding " + u(l) + " BB less.";
      });
    }
    if (best == "fold")
      return both([&](Lang l) {
        return l == Lang::Fr ? hand + " est trop faible ici : " + E(l) + ", et " + hand + " n'en fait pas partie. " +
                                   v.taken.fr + " perd " + u(l) + " BB par rapport au fold."
                             : hand + " is too weak here: " + E(l) + ", and " + hand + " is not one of them. " +
                                   v.taken.en + " loses " + u(l) + " BB compared with folding.";
      });
    return both([&](Lang l) {
      return l == Lang::Fr ? "Avec " + hand + ", " + E(l) + " et préfère " + lower(v.best.fr) + " : " + lower(v.taken.fr) +
                                 " perd " + u(l) + " BB."
                           : "With " + hand + ", " + E(l) + " and prefers " + lower(v.best.en) + ": " + lower(v.taken.en) +
                                 " loses " + u(l) + " BB.";
    });
  }
  if (r.kind == "pushfold") {
    if (taken == "fold")
      return both([&](Lang l) {
        return l == Lang::Fr ? hand + " fait partie de la range de push Nash " + phrase.fr + " (" + pct(r.widthPlay, l) +
                                   " des mains) : pousser rapporte environ " + u(l) + " BB de plus que se coucher."
                             : hand + " is in the Nash push range " + phrase.en + " (" + pct(r.widthPlay, l) +
                                   " of hands): shoving earns about " + u(l) + " BB more than folding.";
      });
    if (taken == "allin")
      return both([&](Lang l) {
        return l == Lang::Fr ? hand + " est hors de la range de push Nash " + phrase.fr + " (" + pct(r.widthPlay, l) +
                                   " des mains) : contre les ranges de call, ce tapis perd environ " + u(l) + " BB."
                             : hand + " is outside the Nash push range " + phrase.en + " (" + pct(r.widthPlay, l) +
                                   " of hands): against the calling ranges, this shove loses about " + u(l) + " BB.";
      });
    bool shove = best == "allin";
    return {std::string("Sous 12 BB, la référence ne relance pas petit : c’est tapis ou fold, ici ") +
                (shove ? "tapis" : "fold") + ".",
            std::string("Under 12 BB, the reference does not min-raise: it is shove or fold, here ") +
                (shove ? "shove" : "fold") + "."};
  }
  // The call of a shove.
  double need = r.need.value_or(0), eq = r.eq.value_or(0);
  if (taken == "fold")
    return both([&](Lang l) {
      return l == Lang::Fr ? "Il te faut " + pct(need, l) + " d’équité pour payer, tu en as " + pct(eq, l) +
                                 " contre sa range de shove estimée : le call était rentable (" + u(l) + " BB)."
                           : "You need " + pct(need, l) + " equity to call and you have " + pct(eq, l) +
                                 " against their estimated shoving range: the call was profitable (" + u(l) + " BB).";
    });
  return both([&](Lang l) {
    return l == Lang::Fr ? "Il te faut " + pct(need, l) + " d’équité pour payer, tu en as " + pct(eq, l) +
                               " contre sa range de shove estimée : le call perd environ " + u(l) + " BB."
                         : "You need " + pct(need, l) + " equity to call and you have " + pct(eq, l) +
                               " against their estimated shoving range: the call loses about " + u(l) + " BB.";
  });
}

namespace {

// Returns nothing unless it is the hero's turn in a live preflop hand with legal actions. Once
// past those checks it always returns a verdict, but one with evaluated false carries a reason and
// no computed loss. The optional spot is an output that is filled only at a final table.
std::optional<Verdict> judgePreflop(const HandState& hand, int hero, const Action& action,
                                    const PreflopCoachOptions& options, std::optional<IcmSpot>* spot) {
  if (hand.done || hand.street != Street::Preflop || hand.toAct != hero || !hand.occupied(hero)) return std::nullopt;
  auto L = legalActions(hand);
  if (!L) return std::nullopt;
  const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
  PreflopRef r = preflopReference(hand, hero, nullptr);
  std::string f = actionFamily(hand, action);
  std::array<double, 4> g{r.fold, r.passive, r.raise, r.allin};
  const bool isRaise = action.type == ActionType::Bet || action.type == ActionType::Raise;
  // In push/fold spots a raise to 40% of the maximum already counts as a shove: with a maximum of
  // 10 BB, a raise to 4 BB is judged as all-in. This is wider than the 90% used by actionFamily.
  if (r.kind == "pushfold" && isRaise && askedTotal(*L, action) >= 0.4 * static_cast<double>(L->maxTo)) f = "allin";
  // When an opening spot also has an all-in range, a player who raises or shoves is credited with
  // both frequencies together: 0.3 and 0.2 become 0.5 for each.
  if (r.kind == "open" && r.ranges.allin && (f == "raise" || f == "allin")) g[2] = g[3] = std::min(1.0, g[2] + g[3]);

  std::vector<int> order;
  for (int i = 0; i < 4; ++i)
    if (g[i] > 0.001) order.push_back(i);
  // The sort is stable, so equal frequencies keep the family order and a raise precedes an all-in.
  // With no frequency above 0.001 the best falls back to a fold.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return g[a] > g[b]; });
  std::string best = order.empty() ? "fold" : kFamilies[order[0]];

  const SeatState& me = hand.seat(hero);
  Verdict v;
  v.handId = hand.handId;
  v.street = 0;
  v.kind = r.kind;
  v.label = r.label;
  v.exact = r.exact;
  v.source = r.source;
  v.details = r.details;
  v.cls = classOf(me.hole[0], me.hole[1]);
  v.hand = handClass(v.cls).name;
  v.taken = takenLabel(hand, action);
  v.best = familyLabel(r, best);
  {
    // Listed in the order of the best-family ranking.
    Text ordered;
    for (int i : order) {
      if (g[i] < 0.05) continue;
      Text label = familyLabel(r, kFamilies[i]);
      for (Lang l : {Lang::Fr, Lang::En}) {
        std::string& dst = l == Lang::Fr ? ordered.fr : ordered.en;
        if (!dst.empty()) dst += " · ";
        dst += (l == Lang::Fr ? label.fr : label.en) + " " + std::to_string(static_cast<int>(roundHalfUp(g[i] * 100))) +
               percentSign(l);
      }
    }
    v.bestFreqs = ordered;
  }
  v.evaluated = r.evaluated;
  v.pos = positionName(hand, hero);
  v.nPlayers = static_cast<int>(occupiedSeats(hand).size());
  v.cat = f;
  v.effBB = roundHalfUp((r.gto ? r.gto->realS : effectiveStack(hand, hero) / bb) * 10) / 10;
  v.solverFreqs = {r.fold, r.passive, r.raise, r.allin};
  v.passiveName = r.passiveName;
  v.raiseToBB = r.raiseToBB;
  if (r.ev) {
    // When the passive action is a check, the fold EV stays empty, so folding is not offered as an
    // alternative to a free check.
    if (r.passiveName != "check") v.evFold = r.ev->fold;
    v.evPassive = r.ev->passive;
    v.evRaise = r.ev->raise;
    v.evAllin = r.ev->allin;
  }
  v.math = preflopMathSections(r, v.hand, v.pos);

  // At the final table the ICM coach judges first: the stored ICM solution,
  // then the live push/fold equilibrium; the chip verdict below stands only
  // when neither applies, and says why.
  const bool finalTable = options.payouts && !options.payouts->empty();
  // Both are filled only at a final table; the later call to icmMoneyOverride dereferences them
  // under that same condition.
  std::optional<LiveHand> live;
  std::optional<TableView> view;  // with the hero's cards, for the money values
  if (finalTable) {
    live = liveHandOf(hand);
    view = tableViewOf(hand, hero);
    if (spot) *spot = callShoveSpot(hand, *view, hero, r, f, *options.payouts);
    // An ICM judge's verdict replaces the chip one, but keeps the maths sections, frequencies,
    // passive name and raise size taken from the chip reference.
    auto adopt = [&](Verdict out) {
      out.handId = hand.handId;
      out.math = v.math;
      out.solverFreqs = v.solverFreqs;
      out.passiveName = v.passiveName;
      out.raiseToBB = v.raiseToBB;
      return out;
    };
    // The order matters: the stored solution is tried first and the live equilibrium only if it
    // declines. Each returns early on success, and both refusal reasons are shown together
    // otherwise.
    IcmVerdictResult lib = icmLibraryJudge(*live, hero, v.cls, f, v.taken, *options.payouts, bb, options.coach);
    if (lib.verdict) return adopt(std::move(*lib.verdict));
    const Text& libReason = lib.reason;
    IcmVerdictResult icm = livePushFoldVerdict(*live, hero, v.cls, f, v.taken, *options.payouts, options.coach);
    if (icm.verdict) return adopt(std::move(*icm.verdict));
    v.details.push_back({"Solution ICM non utilisée : " + libReason.fr + " ; push/fold ICM : " + icm.reason.fr + ".",
                         "ICM solution not used: " + libReason.en + "; ICM push/fold: " + icm.reason.en + "."});
  }

  if (r.kind == "pushfold" && r.source != "solveur" && (f == "raise" || f == "passive")) {
    v.evaluated = false;
    v.reason = {"Action hors du modèle push/fold (tapis ou fold uniquement) : aucune EV calculée, le coach ne chiffre pas "
                "cette décision.",
                "Action outside the push/fold model (shove or fold only): no EV computed, the coach does not put a "
                "number on this decision."};
    return v;
  }
  if (!v.evaluated) {
    v.reason = r.details.empty() ? Text{"Spot non couvert : non jugé.", "Spot not covered: not judged."} : r.details.back();
    return v;
  }

  const int fi = familyIndex(f);
  double B = (r.kind == "pushfold" && f == "raise") ? 0 : g[fi];
  bool playedEnough = B >= 0.25;
  double loss = 0;
  // Raise and all-in stand in for each other when only one of them has an EV; a missing fold or
  // passive EV stays empty.
  auto evOf = [&](int fam) -> std::optional<double> {
    switch (fam) {
      case 0: return v.evFold;
      case 1: return v.evPassive;
      case 2: return v.evRaise ? v.evRaise : v.evAllin;
      default: return v.evAllin ? v.evAllin : v.evRaise;
    }
  };
  if (r.source == "solveur") {
    int bestFam = -1;
    double bestEv = 0;
    for (int i = 0; i < 4; ++i) {
      auto e = evOf(i);
      if (e && (bestFam < 0 || *e > bestEv)) {
        bestFam = i;
        bestEv = *e;
      }
    }
    if (bestFam >= 0) {
      best = kFamilies[bestFam];
      v.best = familyLabel(r, best);
    }
    // Detects that evOf would lend the taken action the other family's EV. Such a number must not
    // be presented as the played action's value, so the verdict is marked as not evaluated.
    bool missing = (f == "raise" && !v.evRaise && v.evAllin) || (f == "allin" && !v.evAllin && v.evRaise);
    auto takenEv = evOf(fi);
    if (missing || !takenEv || bestFam < 0) {
      v.evaluated = false;
      v.reason = {v.taken.fr + " n'existe pas dans l'arbre du solveur pour ce spot : aucune EV calculée, le coach ne "
                               "chiffre pas cette décision.",
                  v.taken.en + " does not exist in the solver tree for this spot: no EV computed, the coach does not "
                               "put a number on this decision."};
      return v;
    }
    loss = std::max(0.0, bestEv - *takenEv);
    double I = (f == "raise" && g[2] == 0) ? g[3] : B;
    v.close = I >= 0.2 || loss < 0.1;
    // An action the solver plays at least 20% of the time is part of its mix, so its EV gap is
    // capped: a gap of 0.3 BB at a 25% frequency is reported as 0.04.
    if (I >= 0.2) loss = std::min(loss, 0.04);
  } else {
    auto bestEv = evOf(familyIndex(best));
    auto takenEv = evOf(fi);
    // The fold is worth 0 against a shove when the record says so.
    if (!takenEv && fi == 0 && r.ev && r.ev->fold) takenEv = r.ev->fold;
    if (!bestEv && familyIndex(best) == 0 && r.ev && r.ev->fold) bestEv = r.ev->fold;
    // Here a missing EV on either side gives a loss of 0. The closeness limits are wider than for
    // the solver: a 25% frequency or a loss under 0.3 BB.
    loss = bestEv && takenEv ? std::max(0.0, *bestEv - *takenEv) : 0.0;
    v.close = playedEnough || loss < 0.3;
  }
  // Runs before the rounding because it may replace the loss, and it also updates the best action
  // and the closeness flag that the steps below read.
  if (finalTable) loss = icmMoneyOverride(*live, *view, hero, r, f, best, *options.payouts, loss, v);
  // Rounded to hundredths first, so the chip loss, severity, interruption and text all start from
  // the same number: 0.126 becomes 0.13.
  loss = roundHalfUp(loss * 100) / 100;
  v.evLossBB = loss;
  v.evLossChips = roundHalfUp(loss * bb);
  v.severity = severity(loss);
  v.interrupt = shouldInterrupt(options.coach, v.close, loss);
  Text phrase = positionPhrase(v.pos).value_or(Text{v.pos, v.pos});
  v.reason = verdictReason(r, f, best, v.hand, phrase, v);
  return v;
}

}  // namespace

std::optional<Verdict> preflopVerdict(const HandState& hand, int hero, const Action& action,
                                      const PreflopCoachOptions& options) {
  std::optional<IcmSpot> spot;
  std::optional<Verdict> v = judgePreflop(hand, hero, action, options, &spot);
  // The spot is recorded before the verdict is settled, so the final source, best action and loss
  // are copied in afterwards, including those of an adopted ICM verdict.
  if (v && spot) {
    spot->coachSource = v->source;
    spot->coachBest = v->best;
    spot->coachLossBB = v->evLossBB;
    v->icmSpot = std::move(spot);
  }
  return v;
}

}  // namespace vaskel
