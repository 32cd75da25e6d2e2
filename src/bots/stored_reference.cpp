/*
 * Turns a stored solution's advice for one hand class into a PreflopRef that bots and the coach
 * can read. storedReference is the way in: it checks the chair and cards, asks spotAdvice for a
 * match and passes the advice to solverReference. With a decision context, solverReference first
 * has personaFrequencies bend the frequencies; without one it uses them as stored. The bending
 * reaches the family frequencies and the choice of main raise, while ranges, widths and the
 * strategy shown in the details stay the solution's own. A coverage check at the end can withdraw
 * the record from judgement without removing its numbers.
 */
#include "bots/stored_reference.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/equity.h"
#include "core/format.h"
#include "strategy/preflop/live_hand_of.h"

namespace vaskel {

namespace {

// Runs the builder once per language, French first, so both wordings come from the same captured
// values.
Text both(const std::function<std::string(Lang)>& build) { return {build(Lang::Fr), build(Lang::En)}; }

// These three names form the passive family: they are summed into one frequency and share one
// range.
bool isPassive(const std::string& a) { return a == "call" || a == "limp" || a == "check"; }

Text actionLabel(const std::string& a) {
  if (a == "raise") return {"Relance", "Raise"};
  if (a == "allin") return {"Tapis", "All-in"};
  if (a == "fold") return {"Fold", "Fold"};
  if (a == "limp") return {"Limp", "Limp"};
  if (a == "check") return {"Check", "Check"};
  // Any name not listed above also ends here, so a new action name would be shown as a call until
  // it gets its own line.
  return {"Call", "Call"};
}

const std::string& pick(const Text& t, Lang l) { return l == Lang::Fr ? t.fr : t.en; }

std::string kindOf(const PreflopSituation& sit, int players, const std::string& pos) {
  switch (sit.kind) {
    // With two players the heads-up kinds win over the position, so the small blind first in gives
    // "huSb" there and "sbOpen" at a larger table.
    case SituationKind::Unopened: return players == 2 ? "huSb" : pos == "SB" ? "sbOpen" : "open";
    case SituationKind::Limped: return "limped";
    case SituationKind::VsShove: return "callShove";
    case SituationKind::VsOpen: return players == 2 ? "huBb" : pos == "BB" ? "bbDefend" : "vsOpen";
    case SituationKind::Vs3bet: return "vs3bet";
    default: return "other";
  }
}

// Index of the raise that carries the family's size: the most frequent one
// for this hand (the first on a tie); -1 without a raise.
int mainRaiseIndex(const SolverAdvice& a, const std::vector<double>& F) {
  int best = -1;
  for (size_t i = 0; i < a.actions.size(); ++i)
    if (a.actions[i] == "raise" && (best < 0 || F[i] > F[best])) best = static_cast<int>(i);
  return best;
}

}  // namespace

// Works in two stages: how often this hand plays at all (B, steps 2 and 4), then how the played
// part divides among the actions (share, steps 5 to 7). Step 8 multiplies them. Nodes without a
// fold and a wider read of the shover leave early with their own result. The result is indexed
// like adv.actions.
std::vector<double> personaFrequencies(const HandState& hand, int chair, int cls, const SolverAdvice& adv,
                                       const PreflopSituation& sit, const DecisionContext& ctx) {
  const Persona& p = ctx.persona;
  const double P = ctx.tilt, x = ctx.icmPressure;
  const std::vector<std::string>& acts = adv.actions;
  const int q = static_cast<int>(acts.size());
  std::vector<double> F = adv.freq;
  const int fold = adv.actionIndex("fold");
  const int raise = adv.actionIndex("raise");

  // 1. A node where the player may check: only the raise against the check moves.
  if (fold < 0) {
    // Aggression 0.6 is neutral. With raise 0.3, check 0.7 and aggression 0.9 the raise becomes
    // 0.45 and the check 0.55. The clamp keeps the pair's total, so other actions at the node are
    // untouched.
    const int check = adv.actionIndex("check");
    if (raise >= 0 && check >= 0) {
      const double total = F[raise] + F[check];
      F[raise] = std::clamp(F[raise] * p.aggression / 0.6, 0.0, total);
      F[check] = total - F[raise];
    }
    // The return has to come before the later steps, which use fold as an index.
    return F;
  }

  // 2. How wide the persona plays against the solution.
  const std::string pos = positionName(hand, chair);
  const bool steal = pos == "BTN" || pos == "CO" || pos == "SB";
  double v;
  if (sit.kind == SituationKind::Unopened) {
    // v multiplies the solution's playing width. With vpip 1.2, tilt 0.5, no ICM pressure,
    // stealWidth 1 and no leak it is 1.2 * 1.25 = 1.5. The short-stack leak looks at the real
    // stack, not the grid stack.
    v = p.vpip * (steal ? p.stealWidth : 1.0) * (1 + 0.5 * P) * (1 - 0.25 * x * p.icm) *
        (p.hasLeak("shortStackPassive") && adv.realS < 20 ? 0.75 : 1.0);
  } else if (sit.kind == SituationKind::VsShove) {
    // vpip plays no part against a shove: defence, tilt, ICM pressure and the calling leak set the
    // width.
    v = (1 + 0.25 * p.defence) * (1 + 0.3 * P) * (1 - 0.35 * x * p.icm) * (p.hasLeak("overShoveCall") ? 1.5 : 1.0);
  } else {
    // The exponent 0.6 damps vpip once somebody has raised or limped: 1.2 counts as about 1.12
    // here.
    v = std::pow(p.vpip, 0.6) * (1 + 0.35 * p.defence) * (1 + 0.3 * P) * (1 - 0.3 * x * p.icm) *
        (sit.kind == SituationKind::Vs3bet && p.hasLeak("overfold3b") ? 0.7 : 1.0) *
        (pos == "BB" && p.hasLeak("bbOverfold") ? 0.75 : 1.0);
  }

  // 3. Facing the hero's shove, what the bots have read of his shoving range.
  const int call = adv.actionIndex("call");
  // The read counts only if it concerns the very player the advice names as opponent and is wider
  // than the solution's range. A narrower read is ignored and the general path below applies.
  if (sit.kind == SituationKind::VsShove && ctx.shoveRead && ctx.shoveRead->seat == adv.villainChair &&
      adv.villainRange && call >= 0 && ctx.shoveRead->width > rangeWidth(*adv.villainRange)) {
    const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
    const double pot = static_cast<double>(potTotal(hand)) / bb;
    const double toCall = static_cast<double>(hand.currentBet - hand.seat(chair).bet) / bb;
    const Range read = topOfOrder(equityOrder(), ctx.shoveRead->width);
    // A call is good when its equity share of the final pot exceeds its cost. With 11.5 BB in the
    // pot and 9 to call, that takes more than 9 / 20.5, about 44% equity.
    const bool good = equityVsRange(cls, read) * (pot + toCall) - toCall > 0;
    // c is the weight of the read against the solution. Confidence 0.8 with adapt 0.5 gives 0.8 *
    // 0.75 = 0.6, so a good call that the solution makes 20% of the time rises to 0.6 + 0.4 * 0.2
    // = 0.68. Actions other than call and fold stay at zero.
    const double c = std::clamp(ctx.shoveRead->confidence * (0.5 + 0.5 * p.adapt), 0.0, 1.0);
    std::vector<double> out(q, 0.0);
    out[call] = c * (good ? 1.0 : 0.0) + (1 - c) * adv.freq[call];
    out[fold] = 1 - out[call];
    return out;
  }

  // 4. Which hands play: the solution's EV ranking, cut at its width times v.
  std::vector<double> advantage(kClassCount);
  double w = 0;
  for (int c = 0; c < kClassCount; ++c) {
    double best = -1e300;
    for (int a = 0; a < q; ++a)
      if (a != fold) best = std::max(best, static_cast<double>(adv.evAll[a][c]));
    // Ranking by the gain over folding, rather than by raw hand strength, makes a looser persona
    // add the hands closest to break-even in this very spot.
    advantage[c] = best - adv.evAll[fold][c];
    // w becomes the share of all 1326 two-card combos that the solution does not fold. Classes are
    // weighted by combo count because pairs, suited and offsuit hands differ in it.
    w += (1 - adv.range[fold][c]) * static_cast<double>(handClass(c).combos.size()) / 1326.0;
  }
  Order order(kClassCount);
  std::iota(order.begin(), order.end(), 0);
  // The stable sort keeps equal advantages in class order, so the same advice gives the same cut
  // each time.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return advantage[a] > advantage[b]; });
  // B is this hand's weight in the widened or narrowed range: a width w of 0.4 with v 1.5 takes
  // the top 60% of the order. The solution's own fold frequency for the hand no longer counts
  // directly, so a hand it mixes can become a full play or a full fold.
  const double B = topOfOrder(order, std::clamp(w * v, 0.0, 1.0))[cls];

  // 5. The split of the played share.
  std::vector<double> share(q, 0.0);
  const double s = 1 - adv.freq[fold];
  // Fold 0.6, raise 0.3 and call 0.1 give shares of 0.75 and 0.25. A hand the solution plays 2% of
  // the time or less has no meaningful split, so its best non-fold action by EV takes the whole
  // share. Without that, a loose persona's added hand would have nothing to play.
  if (s > 0.02) {
    for (int a = 0; a < q; ++a)
      if (a != fold) share[a] = adv.freq[a] / s;
  } else {
    int best = -1;
    for (int a = 0; a < q; ++a)
      if (a != fold && (best < 0 || adv.ev[a] > adv.ev[best])) best = a;
    if (best >= 0) share[best] = 1;
  }

  // 6. Raising against calling, by the persona's three-bet habits.
  if (sit.kind != SituationKind::Unopened && raise >= 0) {
    int flat = -1;
    for (int a = 0; a < q && flat < 0; ++a)
      if (acts[a] == "call" || acts[a] == "limp") flat = a;
    if (flat >= 0) {
      // Aggression 0.5 makes its factor 1. With threeBet 1.5, no tilt and no vsHeroSteal, k is 1.5
      // and a raise share of 0.2 against a call of 0.8 becomes 0.3 against 0.7. Only these two
      // trade places; a shove keeps its share.
      const double k = p.threeBet * (0.6 + 0.8 * p.aggression) * (1 + 0.6 * P) * (1 + 0.6 * ctx.vsHeroSteal);
      const double total = share[raise] + share[flat];
      share[raise] = std::clamp(share[raise] * k, 0.0, total);
      share[flat] = total - share[raise];
    }
  }

  // 7. The small blind first in: limping against raising.
  const int limp = adv.actionIndex("limp");
  if (limp >= 0 && raise >= 0) {
    const double total = share[limp] + share[raise];
    // z averages the solution's limping share of the pair with the persona's limpSB. Limp 0.3 and
    // raise 0.5 with limpSB 0.2 give z = 0.2875, hence limp 0.23 and raise 0.57. The floor of 0.01
    // avoids dividing by zero when neither has a share.
    const double z = std::clamp(0.5 * share[limp] / std::max(0.01, total) + 0.5 * p.limpSB, 0.0, 1.0);
    share[limp] = total * z;
    share[raise] = total * (1 - z);
  }

  // 8.
  std::vector<double> out(q, 0.0);
  // Steps 6 and 7 move share between actions without changing its sum, so the played actions add
  // up to B and the fold takes the rest.
  for (int a = 0; a < q; ++a) out[a] = a == fold ? 1 - B : B * share[a];
  return out;
}

PreflopRef solverReference(const HandState& hand, int chair, int cls, const SolverAdvice& adv,
                           const DecisionContext* ctx) {
  const PreflopSituation sit = preflopSituation(hand, chair);
  const std::vector<double> F = ctx ? personaFrequencies(hand, chair, cls, adv, sit, *ctx) : adv.freq;
  const std::vector<std::string>& acts = adv.actions;
  const int q = static_cast<int>(acts.size());
  const double bb = static_cast<double>(hand.bb > 0 ? hand.bb : 1);
  const int players = static_cast<int>(occupiedSeats(hand).size());
  const std::string pos = positionName(hand, chair);
  const std::string name = handClass(cls).name;

  PreflopRef r;
  r.source = "solveur";
  r.kind = kindOf(sit, players, pos);
  // A fresh PreflopRef starts with fold at 1, so the families must be cleared before the loop
  // below adds to them.
  r.fold = r.passive = r.raise = r.allin = 0;
  r.passiveName = "call";
  for (int a = 0; a < q; ++a)
    if (isPassive(acts[a])) {
      r.passiveName = acts[a];
      break;
    }
  for (int a = 0; a < q; ++a) {
    if (acts[a] == "fold") r.fold += F[a];
    else if (isPassive(acts[a])) r.passive += F[a];
    else if (acts[a] == "raise") r.raise += F[a];
    else if (acts[a] == "allin") r.allin += F[a];
  }
  // Chosen from the bent frequencies, so a persona can end up with another raise size than the
  // solution's most frequent one. The raise EV below follows the same index.
  const int mainRaise = mainRaiseIndex(adv, F);
  r.raiseToBB = mainRaise >= 0 ? adv.sizes[mainRaise] : 0;

  ReferenceEv ev;
  const int fold = adv.actionIndex("fold"), check = adv.actionIndex("check");
  // Where folding is not offered, the check's EV stands in as the value of giving up.
  ev.fold = fold >= 0 ? adv.ev[fold] : check >= 0 ? adv.ev[check] : 0.0;
  for (int a = 0; a < q; ++a)
    if (isPassive(acts[a])) {
      ev.passive = adv.ev[a];
      break;
    }
  if (mainRaise >= 0) ev.raise = adv.ev[mainRaise];
  if (int j = adv.actionIndex("allin"); j >= 0) ev.allin = adv.ev[j];
  r.ev = ev;

  // Ranges of the families, from the solution's rows.
  auto familyRange = [&](auto test) -> std::optional<Range> {
    std::optional<Range> out;
    for (int a = 0; a < q; ++a) {
      if (!test(acts[a])) continue;
      if (!out) out = emptyRange();
      for (int c = 0; c < kClassCount; ++c) (*out)[c] = std::min(1.0f, (*out)[c] + adv.range[a][c]);
    }
    return out;
  };
  r.ranges.raise = familyRange([](const std::string& a) { return a == "raise"; });
  r.ranges.passive = familyRange(isPassive);
  r.ranges.allin = familyRange([](const std::string& a) { return a == "allin"; });
  auto played = familyRange([](const std::string& a) { return a != "fold" && a != "check"; });
  r.widthPlay = played ? rangeWidth(*played) : 0;
  // Shoves count as raises here, whereas ranges.raise leaves them out.
  r.widthRaise = (r.ranges.raise ? rangeWidth(*r.ranges.raise) : 0) + (r.ranges.allin ? rangeWidth(*r.ranges.allin) : 0);
  r.widthCall = r.passiveName == "check" || !r.ranges.passive ? 0 : rangeWidth(*r.ranges.passive);
  if (r.passiveName == "check") {
    r.passive += r.fold;  // folding when a check is free is a check
    r.fold = 0;
  }
  r.pct = orderPercentile(playabilityOrder(), cls);
  // Provisional: the coverage check at the end may clear both flags.
  r.evaluated = r.exact = true;

  r.pot = static_cast<double>(potTotal(hand)) / bb;
  r.toCall = static_cast<double>(hand.currentBet - hand.seat(chair).bet) / bb;
  r.villainRange = adv.villainRange;

  // The label.
  auto phraseOf = [&](int c) -> Text {
    std::string n = positionName(hand, c);
    // A position without a phrase falls back to its plain name in both languages.
    return positionPhrase(n).value_or(Text{n, n});
  };
  // Stays empty when the advice names no opponent or the chair is vacant; the sentences then
  // simply leave the opponent out.
  const std::optional<Text> z =
      adv.villainChair >= 0 && hand.occupied(adv.villainChair) ? std::optional<Text>(phraseOf(adv.villainChair)) : std::nullopt;
  auto zs = [&](Lang l) { return z ? " " + pick(*z, l) : std::string(); };
  auto M = [&](Lang l) { return oneDecimal(adv.realS, l) + (l == Lang::Fr ? " BB effectifs" : " BB effective"); };
  const double raiseSize = static_cast<double>(sit.raiseTo) / bb;
  r.label = both([&](Lang l) -> std::string {
    const bool fr = l == Lang::Fr;
    switch (sit.kind) {
      case SituationKind::Unopened:
        if (players == 2)
          return (fr ? "Tête-à-tête, SB/bouton premier à parler, " : "Heads-up, SB/button first to act, ") + M(l);
        if (pos == "SB") return (fr ? "Small blind, tout le monde a passé, " : "Small blind, folded to you, ") + M(l);
        return (fr ? "Premier à parler " : "First in ") + pick(phraseOf(chair), l) + ", " + M(l);
      case SituationKind::Limped: return (fr ? "BB face au limp de la SB, " : "BB facing the SB limp, ") + M(l);
      case SituationKind::VsOpen:
        return pos + (fr ? " face à un open" : " facing an open") + zs(l) + (fr ? " à " : " to ") +
               oneDecimal(raiseSize, l) + " BB, " + M(l);
      case SituationKind::Vs3bet:
        return (fr ? "Face à un 3-bet" : "Facing a 3-bet") + zs(l) + (fr ? " à " : " to ") + oneDecimal(raiseSize, l) +
               " BB, " + M(l);
      case SituationKind::VsShove:
        return (fr ? "Face à un tapis" : "Facing a shove") + zs(l) + ", " + oneDecimal(r.toCall, l) +
               (fr ? " BB à payer" : " BB to call");
      default:
        return pos + ", " + (fr ? std::to_string(sit.raises) + "e relance, " : ordinal(sit.raises, l) + " raise, ") + M(l);
    }
  });

  // The opponent's range and the price of a call.
  if (adv.villainRange) {
    r.eq = equityVsRange(cls, *adv.villainRange);
    r.villainRangePct = rangeWidth(*adv.villainRange);
    // The equity a call needs: 14 BB to call into 16.5 gives 14 / 30.5, about 46%. With nothing to
    // call it stays unset, and the details omit the price.
    if (r.toCall > 0) r.need = r.toCall / (r.pot + r.toCall);
    // Called an equilibrium range only when the solved table is close to the real one: 24.6 BB
    // read from a 25 BB solution passes, 23 BB does not, and any real difference in ante fails.
    r.villainRangeNash = std::fabs(adv.realS - adv.S) <= 0.5 && adv.anteGap < 1e-9;
    r.villainRangeSrc = both([&](Lang l) {
      std::string ante = adv.ante > 0 ? (l == Lang::Fr ? ", ante " : ", ante ") + oneDecimal(adv.ante, l) + " BB" : "";
      return l == Lang::Fr ? "range d’équilibre du solveur préflop (table à " + std::to_string(adv.n) + ", " +
                                 oneDecimal(adv.S, l) + " BB" + ante + ")"
                           : "preflop solver equilibrium range (" + std::to_string(adv.n) + "-handed, " +
                                 oneDecimal(adv.S, l) + " BB" + ante + ")";
    });
  }

  // The details.
  r.details.push_back(both([&](Lang l) {
    const bool fr = l == Lang::Fr;
    std::string who = adv.n == 2 ? (fr ? "tête-à-tête" : "heads-up")
                                 : std::to_string(adv.n) + (fr ? " joueurs" : " players");
    std::string ante = adv.ante > 0 ? ", ante " + oneDecimal(adv.ante, l) + " BB" : (fr ? ", sans ante" : ", no ante");
    std::string real;
    // The same half big blind tolerance as for villainRangeNash decides whether the reader is told
    // of the stack difference.
    if (std::fabs(adv.realS - adv.S) > 0.5)
      real = fr ? " (tapis réel " + oneDecimal(adv.realS, l) + " BB, grille la plus proche)"
                : " (actual stack " + oneDecimal(adv.realS, l) + " BB, closest grid point)";
    return fr ? "Solveur préflop (équilibre de Nash) : table à " + who + ", " + oneDecimal(adv.S, l) + " BB de tapis" +
                    ante + real + "."
              : "Preflop solver (Nash equilibrium): " + who + ", " + oneDecimal(adv.S, l) + " BB stacks" + ante + real +
                    ".";
  }));
  r.details.push_back(both([&](Lang l) {
    std::string list;
    for (int a = 0; a < q; ++a) {
      if (a) list += " · ";
      list += pick(actionLabel(acts[a]), l);
      if (acts[a] != "fold" && acts[a] != "check" && adv.sizes[a] > 0) list += " " + oneDecimal(adv.sizes[a], l);
      // Uses adv.freq, so a bot's record still quotes the unbent strategy. Each share is rounded
      // alone, so three equal thirds print as 33% each and total 99.
      list += " " + std::to_string(static_cast<int>(roundHalfUp(adv.freq[a] * 100))) + percentSign(l);
    }
    return (l == Lang::Fr ? "Stratégie avec " + name + " : " : "Strategy with " + name + ": ") + list + ".";
  }));
  r.details.push_back(both([&](Lang l) {
    std::string list;
    for (int a = 0; a < q; ++a) {
      if (a) list += " · ";
      list += pick(actionLabel(acts[a]), l) + " " + signed1(adv.ev[a], l);
    }
    return (l == Lang::Fr ? "EV de chaque option (BB, depuis le début de la main) : "
                          : "EV of each option (BB, from the start of the hand): ") +
           list + ".";
  }));
  r.details.push_back(both([&](Lang l) {
    std::string raise;
    if (r.widthRaise > 0)
      raise = l == Lang::Fr ? ", dont " + pct(r.widthRaise, l) + " en relance ou tapis"
                            : ", " + pct(r.widthRaise, l) + " of them as a raise or shove";
    return l == Lang::Fr ? "Range d'équilibre " + pos + " ici : " + pct(r.widthPlay, l) + " des mains jouées" + raise + "."
                         : "Equilibrium range for " + pos + " here: " + pct(r.widthPlay, l) + " of hands played" + raise +
                               ".";
  }));
  // eq and villainRangePct are set in the same block above, so testing eq is enough before reading
  // both.
  if (r.eq) {
    const bool shove = adv.villainAction == "allin";
    r.details.push_back(both([&](Lang l) {
      std::string price;
      if (r.need)
        price = l == Lang::Fr ? " ; prix du call : " + pct(*r.need, l) : "; price of the call: " + pct(*r.need, l);
      return l == Lang::Fr ? "Équité de " + name + " contre la range de " + (shove ? "tapis" : "relance") + " adverse (" +
                                 pct(*r.villainRangePct, l) + ") : " + pct(*r.eq, l) + price + "."
                           : "Equity of " + name + " against the opponent's " + (shove ? "shoving" : "raising") +
                                 " range (" + pct(*r.villainRangePct, l) + "): " + pct(*r.eq, l) + price + ".";
    }));
  }
  if (adv.sizeNote) r.details.push_back(*adv.sizeNote);
  r.details.push_back(both([&](Lang l) {
    return l == Lang::Fr ? "Précision de la solution : exploitabilité " + oneDecimal(adv.exploitMbb, l) + " mbb/main."
                         : "Solution accuracy: exploitability " + oneDecimal(adv.exploitMbb, l) + " mbb/hand.";
  }));

  // Runs last because it overrides the flags set earlier. Frequencies, EVs and ranges remain in
  // the record, so only the judgement is withdrawn.
  if (auto issue = coverageIssue(coverageOf(adv))) {
    r.evaluated = r.exact = false;
    r.details.push_back({"Hors couverture : " + issue->fr + ". Solution montrée comme repère, le coach ne juge pas.",
                         "Outside coverage: " + issue->en + ". The solution is shown as a reference; the coach does not "
                                                            "grade it."});
  }
  return r;
}

std::optional<PreflopRef> storedReference(const HandState& hand, int chair, const DecisionContext* ctx,
                                          std::optional<Text>* offTree) {
  // The range test must come first, since the chair is then used as an index. This return and the
  // next leave offTree unwritten, so a caller gets none without a reason.
  if (chair < 0 || chair >= hand.n || !hand.occupied(chair)) return std::nullopt;
  const SeatState& me = hand.seat(chair);
  if (me.hole[0] == kNoCard) return std::nullopt;
  const int cls = classOf(me.hole[0], me.hole[1]);
  SpotAdviceResult res = spotAdvice(liveHandOf(hand), chair, cls);
  if (!res.advice) {
    // offTree may be null when the caller does not want the reason; it is written only when the
    // matcher finds no advice.
    if (offTree) *offTree = res.offTree;
    return std::nullopt;
  }
  PreflopRef r = solverReference(hand, chair, cls, *res.advice, ctx);
  // The record shares ownership of the advice, so it stays alive after the matcher's result is
  // gone.
  r.gto = res.advice;
  return r;
}

}  // namespace vaskel
