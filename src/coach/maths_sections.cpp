/*
 * Turns a poker hand and figures computed elsewhere into titled blocks of explanatory text, in
 * French and English, with the formulas written out and the hand's own numbers put in.
 * mathsSections drives it: it checks the hand, converts it to big blinds in a Live snapshot, then
 * appends sections in display order, choosing them by street, by whose turn it is and by whether
 * there is something to call. The section builders read that snapshot and hold no state between
 * calls. The preflop sections can also be asked for on their own, without a hand, and hudMathLines
 * gives a short version of the postflop figures for a bet being sized.
 */
#include "coach/maths_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "coach/postflop_maths.h"
#include "core/format.h"
#include "icm/icm_live.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel {

namespace {

using Build = std::function<std::string(Lang)>;
// Runs the builder once per language, French first, and keeps both results. The lambda is finished
// with before this returns, which is why callers can capture locals by reference; since it runs
// twice, it must not change what it captures.
Text both(const Build& build) { return {build(Lang::Fr), build(Lang::En)}; }
bool fr(Lang l) { return l == Lang::Fr; }

// Signed amount with two decimals and a true minus sign (U+2212) in place of the hyphen.
std::string signed2(double x, Lang l) {
  // Rounding comes before the choice of sign, so a tiny value carries none: 0.004 becomes 0.4
  // hundredths, rounds to 0 and prints as zero without a plus. Testing x itself would print a
  // signed zero.
  const double r = roundHalfUp(x * 100) / 100;
  return (r > 0 ? "+" : r < 0 ? "\u2212" : "") + formatNumber(std::fabs(r), 2, 2, l);
}
std::string bb1(double x, Lang l) { return oneDecimal(x, l); }

// ---- preflop ------------------------------------------------------------------

void solverSections(const PreflopRef& r, const SolverAdvice& a, const std::string& hand, const std::string& pos,
                    std::vector<MathSection>& out) {
  // The first section explains the solver's answer for the spot and is appended whatever the
  // reference holds; the second, on equity against the opponent's range, depends on optional
  // fields of the reference.
  MathSection s;
  s.title = {"Préflop : " + r.label.fr, "Preflop: " + r.label.en};
  s.lines.push_back(both([&](Lang l) {
    // Solver values stand next to the actual ones because the solved spot can differ from the hand
    // in stack and ante; the frequencies and EVs further down belong to the solved spot.
    const std::string S = oneDecimal(a.S, l), real = formatNumber(a.realS, 1, 1, l), ante = formatNumber(a.ante, 1, 1, l),
                      realAnte = formatNumber(a.realAnte, 1, 1, l);
    return fr(l) ? "Spot du solveur : table à " + std::to_string(a.n) + " joueurs, tapis " + S + " BB (réel " + real +
                       " BB), ante " + ante + " BB (réelle " + realAnte + " BB), " + pos + "."
                 : "Solver spot: " + std::to_string(a.n) + "-handed table, stacks " + S + " BB (actual " + real +
                       " BB), ante " + ante + " BB (actual " + realAnte + " BB), " + pos + ".";
  }));
  s.lines.push_back(both([&](Lang l) {
    const std::string x = formatNumber(a.exploitMbb, 1, 1, l);
    return fr(l) ? "Méthode : équilibre de Nash de l'arbre préflop complet par CFR+ (regret minimisé à chaque nœud, "
                   "stratégie moyenne pondérée), arrêté quand l'exploitabilité est de " +
                       x + " mbb/main (une meilleure réponse ne gagne pas plus que cela)."
                 : "Method: Nash equilibrium of the full preflop tree via CFR+ (regret minimised at every node, weighted "
                   "average strategy), stopped when exploitability reaches " +
                       x + " mbb/hand (a best response wins no more than that).";
  }));
  s.lines.push_back(both([&](Lang l) {
    std::string list;
    for (size_t i = 0; i < a.actions.size(); ++i) {
      if (i) list += " · ";
      // Percentages are rounded one by one, so the list need not add up to 100: three actions at
      // one third each print as 33, 33 and 33. The loop reads freq by the index of actions, so the
      // two lists must run in parallel.
      list += a.actions[i] + " " + std::to_string(static_cast<int>(roundHalfUp(a.freq[i] * 100))) + percentSign(l);
    }
    return (fr(l) ? "Fréquences avec " + hand + " : " : "Frequencies with " + hand + ": ") + list + ".";
  }));
  s.lines.push_back(both([&](Lang l) {
    std::string list;
    for (size_t i = 0; i < a.actions.size(); ++i) {
      if (i) list += " · ";
      // These EVs count from the start of the hand, so chips already posted weigh on them and
      // folding a blind is below 0. The push/fold section uses another zero point, where folding
      // is worth 0; the two sets of figures can't be compared directly.
      list += a.actions[i] + " " + signed2(a.ev[i], l);
    }
    return (fr(l) ? "EV de chaque action (BB, gain net depuis le début de la main, contre les ranges "
                    "d'équilibre des autres) : "
                  : "EV of each action (BB, net gain from the start of the hand, against the others' "
                    "equilibrium ranges): ") +
           list + ".";
  }));
  // The constants in this text are typed in, not read from the advice, so a change to the solver's
  // model has to be copied here by hand. Worked through for 60% equity in position, playability
  // left aside: 0.6^1.5 = 0.465 against 0.4^1.5 × 0.85 = 0.215, a share of 0.465 ÷ 0.680, about
  // 68% of the pot.
  s.lines.push_back(
      {"Un pot qui voit le flop vaut : part du pot = (équité^γ × r) ÷ (équité^γ × r + (1 − équité)^γ × r adverse), "
       "γ = 1,5 et r = 1 en position, 0,85 hors de position, × jouabilité de la main (assorties, connecteurs), ramenés "
       "à 1 quand il ne reste plus rien à miser. Un tapis payé vaut l’équité exacte × le pot.",
       "A pot that sees the flop is worth: share of the pot = (equity^γ × r) ÷ (equity^γ × r + (1 − equity)^γ × "
       "opponent r), γ = 1.5 and r = 1 in position, 0.85 out of position, × hand playability (suited, connected), "
       "brought back to 1 when nothing is left to bet. A called all-in is worth exact equity × pot."});
  // Index of the highest EV. The strict comparison keeps the earliest action on a tie.
  size_t best = 0;
  for (size_t i = 1; i < a.ev.size(); ++i)
    if (a.ev[i] > a.ev[best]) best = i;
  // With an empty EV list, best is still 0 and would index past the end, so the line is left out.
  // Example: EVs of 0, −0.40 and +0.30 make the third action best, and by the printed rule the
  // first one loses 0.30 BB.
  if (!a.ev.empty())
    s.lines.push_back(both([&](Lang l) {
      return fr(l) ? "Meilleure EV : " + a.actions[best] + " (" + signed2(a.ev[best], l) +
                         " BB). Perte d'une autre action = EV de la meilleure − EV de l'action."
                   : "Best EV: " + a.actions[best] + " (" + signed2(a.ev[best], l) +
                         " BB). Loss of another action = EV of the best − EV of that action.";
    }));
  out.push_back(std::move(s));
  // The equity section needs both the range width and the equity; with either one absent the
  // function ends after the solver section.
  if (!r.villainRangePct || !r.eq) return;
  MathSection e;
  e.title = {"Équité contre la range adverse", "Equity against the opponent's range"};
  e.lines.push_back(both([&](Lang l) {
    const std::string w = formatNumber(*r.villainRangePct * 100, 0, 0, l) + percentSign(l);
    return fr(l) ? "Range adverse (équilibre) : " + w + " des mains." : "Opponent range (equilibrium): " + w + " of hands.";
  }));
  e.lines.push_back(both([&](Lang l) {
    return fr(l) ? "Équité de " + hand + " contre cette range : " + pct1(*r.eq, l) +
                       " (matrice d'équités exactes, toutes les cartes du tableau énumérées, retrait des cartes compris)."
                 : "Equity of " + hand + " against this range: " + pct1(*r.eq, l) +
                       " (exact equity matrix, every board enumerated, card removal included).";
  }));
  // The pot in the reference does not yet hold the call, so the final pot is p + d. With 3 BB to
  // call into 5 BB at 45% equity: 0.45 × 8 − 3 = +0.60 BB against folding.
  if (r.toCall > 0) {
    const double d = r.toCall, p = r.pot, eq = *r.eq;
    e.lines.push_back(both([&](Lang l) {
      // V is computed from the unrounded equity while E is shown with two decimals, so redoing the
      // printed product can differ slightly: at 0.456 the line shows 0.46 × 8.0 − 3.0, yet V is
      // +0.65 and not +0.68.
      const std::string D = formatNumber(d, 1, 1, l), P = formatNumber(p + d, 1, 1, l), E = formatNumber(eq, 2, 2, l),
                        V = signed2(eq * (p + d) - d, l);
      return fr(l) ? "Si l'on paye " + D + " BB pour un pot final de " + P + " BB : EV(call) = équité × pot final − mise = " +
                         E + " × " + P + " − " + D + " = " + V + " BB (par rapport au fold, si tout va à tapis)."
                   : "If you call " + D + " BB for a final pot of " + P + " BB: EV(call) = equity × final pot − bet = " +
                         E + " × " + P + " − " + D + " = " + V + " BB (relative to folding, if it all goes in).";
    }));
  }
  out.push_back(std::move(e));
}

// ---- the live hand in BB ----------------------------------------------------------

struct Live {
  // Held by reference: a Live must not outlive its hand, nor be reused once the hand has moved on,
  // because the amounts below are computed once in the constructor while h would show the new
  // state.
  const HandState& h;
  int hero;
  double bb;
  double pot = 0;        // every chip put in, current bets included
  double streetPot = 0;  // the pot when this street started
  // Stays 0 when it is not the hero's turn, so a zero here does not by itself mean that no bet is
  // out; heroToAct tells the two apart.
  double toCall = 0;
  double heroBet = 0;
  double heroStack = 0;  // behind
  double effective = 0;  // min(hero's stack + bet, the largest opponent's)
  // Opponents who have not folded, players already all-in included.
  int opponents = 0;
  bool heroToAct = false;
  bool canRaise = false;
  bool folded = false;
  int boardCards = 0;

  // The chair must be valid and occupied and the big blind nonzero: the seat is read and amounts
  // are divided by bb with no check here. Both callers test the chair first.
  Live(const HandState& hand, int chair) : h(hand), hero(chair), bb(static_cast<double>(hand.bb)) {
    const SeatState& me = h.seat(hero);
    pot = static_cast<double>(potTotal(h)) / bb;
    double bets = 0, largest = 0;
    for (int c = 0; c < h.n; ++c) {
      if (!h.occupied(c)) continue;
      const SeatState& s = h.seat(c);
      // Bets of folded players count too, because their chips are in the pot; the fold test below
      // concerns the opponent count and the largest stack only.
      bets += static_cast<double>(s.bet);
      if (c != hero && !s.folded) {
        ++opponents;
        largest = std::max(largest, static_cast<double>(s.stack + s.bet));
      }
    }
    // Taking the bets in front out of the full pot leaves what was there when the street began: a
    // pot of 12 BB with a single 4 BB bet out gives 8 BB.
    streetPot = pot - bets / bb;
    heroBet = static_cast<double>(me.bet) / bb;
    heroStack = static_cast<double>(me.stack) / bb;
    // Stacks are taken with the current bet put back, so the figure does not shrink as chips go in
    // during the street. When no opponent is left, largest is 0 and so is the result, which is why
    // callers test it before building an SPR.
    effective = std::min(static_cast<double>(me.stack + me.bet), largest) / bb;
    folded = me.folded;
    boardCards = static_cast<int>(h.board.size());
    heroToAct = !h.done && h.toAct == hero;
    // Amount to call and right to raise are asked for on the hero's turn only; if the engine
    // returns no legal actions, both keep their defaults of 0 and false.
    if (heroToAct)
      if (auto L = legalActions(h)) {
        toCall = static_cast<double>(L->toCall) / bb;
        canRaise = L->canRaise;
      }
  }
  // Relies on the streets being declared in playing order, with the turn between the flop and the
  // river.
  bool postflop() const { return h.street >= Street::Flop && h.street <= Street::River; }
  bool river() const { return h.street == Street::River; }
};

std::string cardsSym(const std::vector<Card>& cs) { return suitSymbolText(cs, " "); }

// ---- sections 2 to 8 ---------------------------------------------------------------

MathSection potOddsSection(const Live& x) {
  MathSection s;
  s.title = {"Pot et cote du pot", "Pot and pot odds"};
  const HandState& h = x.h;
  // Writes the pot out as a sum of antes and contributions. Seats are filtered on what they put
  // in, not on whether they folded, so a folded player's chips keep their place in the list.
  s.lines.push_back(both([&](Lang l) {
    std::string bets;
    for (int c = 0; c < h.n; ++c) {
      if (!h.occupied(c) || h.seat(c).total <= 0) continue;
      if (!bets.empty()) bets += " + ";
      bets += h.seat(c).name + " " + bb1(static_cast<double>(h.seat(c).total) / x.bb, l);
    }
    const std::string a = bb1(static_cast<double>(h.deadAntes) / x.bb, l);
    return fr(l) ? "Pot = antes " + a + " + mises devant (" + bets + ") = " + bb1(x.pot, l) + " BB."
                 : "Pot = antes " + a + " + bets in front (" + bets + ") = " + bb1(x.pot, l) + " BB.";
  }));
  if (x.toCall > 0) {
    // The pot already contains the opponent's bet, so the call is added once in the denominator.
    // With 2 BB to call and 6 BB in the pot, 2 ÷ (6 + 2) = 25%.
    const double c = x.toCall, p = x.pot, need = c / (p + c);
    s.lines.push_back(both([&](Lang l) {
      return fr(l) ? "À payer : " + bb1(c, l) + " BB. Cote du pot = pot ÷ à payer = " + bb1(p, l) + " ÷ " + bb1(c, l) +
                         " = " + potOdds(p, c, l) + "."
                   : "To call: " + bb1(c, l) + " BB. Pot odds = pot ÷ to call = " + bb1(p, l) + " ÷ " + bb1(c, l) +
                         " = " + potOdds(p, c, l) + ".";
    }));
    s.lines.push_back(both([&](Lang l) {
      const std::string C = bb1(c, l), P = bb1(p, l), PC = bb1(p + c, l);
      return fr(l) ? "Équité requise = à payer ÷ (pot + à payer) = " + C + " ÷ (" + P + " + " + C + ") = " + C + " ÷ " + PC +
                         " = " + pct1(need, l) + "."
                   : "Required equity = to call ÷ (pot + to call) = " + C + " ÷ (" + P + " + " + C + ") = " + C + " ÷ " +
                         PC + " = " + pct1(need, l) + ".";
    }));
    s.lines.push_back(both([&](Lang l) {
      return fr(l) ? "Payer est rentable (sans compter les mises à venir) si ton équité dépasse " + pct1(need, l) + "."
                   : "Calling is profitable (ignoring future bets) if your equity is above " + pct1(need, l) + ".";
    }));
  } else {
    // Also reached when the hero is not the one to act, since toCall is 0 then.
    s.lines.push_back({"Rien à payer : pas de cote du pot à calculer.", "Nothing to call: no pot odds to calculate."});
  }
  return s;
}

// The draw section in facingBet words this caveat on its own, so a change of substance must be
// made in both places.
const Text kOutsCaveat{"Les outs comptent les cartes qui te donnent une quinte ou mieux ; elles ne garantissent pas "
                       "le gain (tableau pairé, meilleure couleur adverse…).",
                       "Outs count the cards that give you a straight or better; they do not guarantee a win (paired "
                       "board, better flush for the opponent…)."};

// Shows the chance of hitting on the next card and, from the flop, over two cards, next to the
// rule of 2 and 4 for comparison. It handles three or four board cards; on a full board no outs
// are counted by the caller.
MathSection outsSection(const Live& x, const Outs& o) {
  MathSection s;
  s.title = {"Outs", "Outs"};
  // The hero sees two hole cards and the board, so 52 − 2 − b cards are unseen: 47 on the flop, 46
  // on the turn. Opponents' cards are unknown and stay in that number.
  const int b = x.boardCards, u = 50 - b, n = o.outs;
  s.lines.push_back(both([&](Lang l) {
    return std::to_string(n) + " outs (" + (fr(l) ? o.label.fr : o.label.en) + (fr(l) ? ") : " : "): ") +
           cardsSym(o.cards) + ".";
  }));
  s.lines.push_back(both([&](Lang l) {
    return fr(l) ? "Cartes invisibles : 52 − 2 (tes cartes) − " + std::to_string(b) + " (tableau) = " + std::to_string(u) + "."
                 : "Unseen cards: 52 − 2 (your cards) − " + std::to_string(b) + " (board) = " + std::to_string(u) + ".";
  }));
  const std::string N = std::to_string(n), U = std::to_string(u);
  if (b == 3) {
    s.lines.push_back(both([&](Lang l) {
      const std::string p = pct1(hitChance(n, u, 1), l), two = std::to_string(2 * n) + percentSign(l);
      return fr(l) ? "Turn seule : " + N + " ÷ " + U + " = " + p + " (règle du 2 : " + N + " × 2 = " + two + ")."
                   : "Turn only: " + N + " ÷ " + U + " = " + p + " (rule of 2: " + N + " × 2 = " + two + ").";
    }));
    s.lines.push_back(both([&](Lang l) {
      // Two cards are handled through the chance of missing both, since adding the single chances
      // would count hitting twice. Nine outs on the flop: 1 − (38/47) × (37/46) = 35.0%, where the
      // rule of 4 says 36%.
      const double hit = hitChance(n, u, 2);
      const std::string miss = pct1(1 - hit, l), p = pct1(hit, l), four = std::to_string(4 * n) + percentSign(l);
      const std::string f = "1 − (" + std::to_string(u - n) + "/" + U + ") × (" + std::to_string(u - n - 1) + "/" +
                            std::to_string(u - 1) + ") = 1 − " + miss + " = " + p;
      return fr(l) ? "Turn ou river (si tu vois les deux) : " + f + " (règle du 4 : " + N + " × 4 = " + four + ")."
                   : "Turn or river (if you see both): " + f + " (rule of 4: " + N + " × 4 = " + four + ").";
    }));
  } else if (b == 4) {
    // One card to come, out of 46 unseen: nine outs give 9 ÷ 46 = 19.6%, against 18% by the rule
    // of 2.
    s.lines.push_back(both([&](Lang l) {
      const std::string p = pct1(hitChance(n, u, 1), l), two = std::to_string(2 * n) + percentSign(l);
      return fr(l) ? "River : " + N + " ÷ " + U + " = " + p + " (règle du 2 : " + two + ")."
                   : "River: " + N + " ÷ " + U + " = " + p + " (rule of 2: " + two + ").";
    }));
  }
  s.lines.push_back(kOutsCaveat);
  return s;
}

// Appends up to two sections: the simulated equity with its margin, then the effective stacks.
// They are independent, so the stacks still appear when no equity was computed.
void equityAndStacks(const Live& x, const HeroFigures& f, std::vector<MathSection>& out) {
  const HandState& h = x.h;
  // The trial count is a divisor in the margin below, so a result with no trials is skipped.
  if (f.equity && f.trials > 0) {
    MathSection s;
    s.title = {"Équité", "Equity"};
    const int n = f.trials;
    const double eq = *f.equity;
    s.lines.push_back(both([&](Lang l) {
      const std::string N = whole(n, l);
      return fr(l) ? "Méthode : on distribue " + N + " fois une main à chaque adversaire selon sa range, puis les cartes "
                         "du tableau qui manquent ; équité = victoires + ½ × égalités, divisé par " + N + "."
                   : "Method: we deal " + N + " times a hand for each opponent from their range, then the missing board "
                         "cards; equity = wins + ½ × ties, divided by " + N + ".";
    }));
    s.lines.push_back(both([&](Lang l) {
      std::string list;
      for (const OpponentFigures& o : f.opponents) {
        if (!list.empty()) list += ", ";
        // Names the range dealt to the opponent: an estimated preflop width if there is one,
        // otherwise a random hand. The equity above is worth no more than these assumptions, hence
        // their place in the text.
        list += o.name + " (" +
                (o.rangeWidth ? (fr(l) ? "range préflop estimée " : "estimated preflop range ") + pct1(*o.rangeWidth, l) +
                                    (fr(l) ? " des mains" : " of hands")
                              : std::string(fr(l) ? "main aléatoire" : "random hand")) +
                ")";
      }
      return (fr(l) ? "Adversaires : " : "Opponents: ") + list + ".";
    }));
    s.lines.push_back(both([&](Lang l) {
      // Half-width of the usual 95% interval for a proportion. With 40% equity over 10,000 trials:
      // 1.96 × √(0.4 × 0.6 ÷ 10000) = 0.0096, so about ±1.0%. It measures sampling noise alone,
      // not a wrong guess about the ranges, and it falls to 0 when every trial gave the same full
      // win or full loss.
      const double half = 1.96 * std::sqrt(eq * (1 - eq) / n);
      const std::string E = pct1(eq, l), H = pct1(half, l), e2 = formatNumber(eq, 3, 3, l),
                        q2 = formatNumber(1 - eq, 3, 3, l), N = whole(n, l);
      return fr(l) ? "Résultat : " + E + " ± " + H + " (intervalle à 95 % : 1,96 × √(p(1−p)/n) = 1,96 × √(" + e2 + " × " + q2 +
                         " / " + N + "))."
                   : "Result: " + E + " ± " + H + " (95% interval: 1.96 × √(p(1−p)/n) = 1.96 × √(" + e2 + " × " + q2 +
                         " / " + N + ")).";
    }));
    if (f.neededEquity) {
      const double need = *f.neededEquity;
      s.lines.push_back(both([&](Lang l) {
        // Equality counts as profitable, although a call at exactly the required equity breaks
        // even. The margin of error is not taken into account in this verdict.
        const bool ok = eq >= need;
        return fr(l) ? "Comparaison : équité " + pct1(eq, l) + " contre " + pct1(need, l) + " requis → " +
                           (ok ? "payer est rentable à la cote directe." : "pas assez d’équité à la cote directe.")
                     : "Comparison: equity " + pct1(eq, l) + " vs " + pct1(need, l) + " required → " +
                           (ok ? "calling is profitable on direct odds." : "not enough equity on direct odds.");
      }));
    }
    out.push_back(std::move(s));
  }
  MathSection s;
  s.title = {"Tapis effectifs et SPR", "Effective stacks and SPR"};
  const SeatState& me = h.seat(x.hero);
  const double mine = static_cast<double>(me.stack + me.bet) / x.bb;
  // The two stacks come from the hand but the result comes from the figures, so the printed min()
  // holds only if the figures were computed for this same state of the hand.
  for (const OpponentFigures& o : f.opponents) {
    const SeatState& them = h.seat(o.seat);
    const double theirs = static_cast<double>(them.stack + them.bet) / x.bb;
    s.lines.push_back(both([&](Lang l) {
      return fr(l) ? "Tapis effectif avec " + o.name + " = min(toi " + bb1(mine, l) + ", lui " + bb1(theirs, l) + ") = " +
                         bb1(o.effectiveBB, l) + " BB."
                   : "Effective stack with " + o.name + " = min(you " + bb1(mine, l) + ", them " + bb1(theirs, l) + ") = " +
                         bb1(o.effectiveBB, l) + " BB.";
    }));
  }
  // A single SPR is given, against the largest stack still in, even when several opponents are
  // listed above. The pot test protects the division.
  if (x.postflop() && x.streetPot > 0 && !f.opponents.empty()) {
    s.lines.push_back(both([&](Lang l) {
      const std::string S = bb1(x.effective, l), P = bb1(x.streetPot, l),
                        R = formatNumber(x.effective / x.streetPot, 1, 1, l);
      return fr(l) ? "SPR = tapis effectif ÷ pot au début du tour = " + S + " ÷ " + P + " = " + R + "."
                   : "SPR = effective stack ÷ pot at the start of the street = " + S + " ÷ " + P + " = " + R + ".";
    }));
  }
  // Before the flop with no opponent listed there is nothing to say, and a title without lines is
  // not sent.
  if (!s.lines.empty()) out.push_back(std::move(s));
}

// Commitment figures drawn from the stack-to-pot ratio. The caller must make sure that the
// street's starting pot is above 0, as it divides here.
MathSection sprSection(const Live& x) {
  MathSection s;
  s.title = {"SPR : combien de mises jusqu’au tapis", "SPR: how many bets until all-in"};
  const double stack = std::min(x.effective, x.heroStack + x.heroBet);
  const double spr = stack / x.streetPot;
  // Number of streets left to bet, the current one included: 3 on the flop, 2 on the turn, 1 on
  // the river.
  const int k = x.h.street == Street::Flop ? 3 : x.h.street == Street::Turn ? 2 : 1;
  auto num = [](double v, Lang l) { return formatNumber(v, 1, 1, l); };
  s.lines.push_back(both([&](Lang l) {
    const std::string f = bb1(stack, l) + " ÷ " + bb1(x.streetPot, l) + " = " + num(spr, l);
    return fr(l) ? "SPR = tapis effectif ÷ pot au début du tour = " + f + "."
                 : "SPR = effective stack ÷ pot at the start of the street = " + f + ".";
  }));
  // A called pot-sized bet triples the pot, hence the series: from a pot of 1, bets of 1, 3 and 9
  // bring a player's total to 1, 4 and 13. An SPR of 5 is therefore beyond two pot-sized bets and
  // within reach of three.
  s.lines.push_back(both([&](Lang l) {
    const std::string a = std::to_string(betsToAllIn(spr)), b = std::to_string(betsToAllIn(spr, 0.5));
    return fr(l) ? "Pourquoi 1, 4 et 13 : après k mises pot payées, chaque joueur a mis (3^k − 1) ÷ 2 fois le pot de "
                   "départ, soit 1, puis 4, puis 13. Ici il faut " + a + " mise(s) pot (ou " + b +
                       " mises d’un demi-pot) pour mettre tous les jetons au milieu."
                 : "Why 1, 4 and 13: after k pot-sized bets are called, each player has put in (3^k − 1) ÷ 2 times the "
                   "starting pot, i.e. 1, then 4, then 13. Here it takes " + a + " pot-sized bet(s) (or " + b +
                       " half-pot bets) to get all the chips in.";
  }));
  // The same fraction f on each street multiplies the pot by 1 + 2f when called, and the pot must
  // end at 1 + 2 × SPR times its start. With an SPR of 4 on the turn, 9^(1/2) = 3 and f = (3 − 1)
  // ÷ 2 = 1, so a full pot twice.
  s.lines.push_back(both([&](Lang l) {
    const std::string K = std::to_string(k), g = pct(geometricFraction(spr, k), l);
    return fr(l) ? "Mise géométrique : pour être à tapis en " + K + " mise(s) égale(s) d’ici la river, mise " + g +
                       " du pot à chaque tour (f = ((1 + 2 × SPR)^(1/" + K + ") − 1) ÷ 2)."
                 : "Geometric sizing: to get all-in with " + K + " equal bet(s) by the river, bet " + g +
                       " of the pot on each street (f = ((1 + 2 × SPR)^(1/" + K + ") − 1) ÷ 2).";
  }));
  // Calling a shove of S into a pot of P costs S for a final pot of P + 2S; dividing by P gives
  // the printed formula. An SPR of 4 asks for 4 ÷ 9 = 44.4%. It is reckoned from the pot at the
  // start of the street, not from bets made since.
  s.lines.push_back(both([&](Lang l) {
    const std::string e = pct1(callShoveEquity(spr), l), R = num(spr, l), D = num(1 + 2 * spr, l);
    return fr(l) ? "S’il fait tapis maintenant, il te faut " + e + " d’équité pour payer (SPR ÷ (1 + 2 × SPR) = " + R +
                       " ÷ " + D + ")."
                 : "If they shove now, you need " + e + " equity to call (SPR ÷ (1 + 2 × SPR) = " + R + " ÷ " + D + ").";
  }));
  // The band is picked from the unrounded ratio, so close to a limit the SPR printed above, shown
  // with one decimal, can seem to belong to the neighbouring band.
  const SprBand& band = sprBand(spr);
  s.lines.push_back({band.label.fr + " : " + band.hands.fr, band.label.en + ": " + band.hands.en});
  s.lines.push_back({"Ce dernier repère est une règle empirique, pas un calcul du solveur : les chiffres au-dessus, eux, "
                     "sont exacts.",
                     "This last benchmark is a rule of thumb, not a solver calculation: the numbers above, on the "
                     "other hand, are exact."});
  return s;
}

// Appends the defence figures against a bet, then, before the river and with outs in hand, a
// section on the price of the draw. Meant for a hero who is to act with something to call: toCall
// is the numerator of the required equity and of the implied odds.
void facingBet(const Live& x, const std::optional<Outs>& outs, std::vector<MathSection>& out) {
  const HandState& h = x.h;
  // What the bettor risks and what the hero must pay differ once the hero has chips in front.
  // Example: the hero bets 2 BB into 6 and is raised to 8. The pot is 16, the call 6 and the risk
  // 8, so the raiser plays 8 to win 8: MDF 50%, while the call needs 6 ÷ 22 = 27.3%.
  double risk = x.toCall;
  std::string name;
  // The recorded aggressor is used only if it is an occupied chair other than the hero's. Failing
  // that, or if that seat has no bet in front, the risk stays at the amount to call.
  if (h.lastAggressor >= 0 && h.lastAggressor < h.n && h.occupied(h.lastAggressor) && h.lastAggressor != x.hero) {
    const SeatState& a = h.seat(h.lastAggressor);
    name = a.name;
    if (a.bet > 0) risk = static_cast<double>(a.bet) / x.bb;
  }
  // With no usable aggressor, the name is taken from a live opponent who has a bet in front. The
  // loop does not stop at a match, so the highest such chair gives the name.
  if (name.empty()) {
    for (int c = 0; c < h.n; ++c)
      if (c != x.hero && h.occupied(c) && !h.seat(c).folded && h.seat(c).bet > 0) name = h.seat(c).name;
  }
  const double W = x.pot - risk, c = x.toCall;
  MathSection s;
  s.title = {"Face à la mise : MDF et équité requise", "Facing the bet: MDF and required equity"};
  s.lines.push_back(both([&](Lang l) {
    // W can reach 0 when the whole pot is the bet itself; the share is then shown as 0 rather than
    // divided.
    const std::string share = formatNumber(W > 0 ? risk / W * 100 : 0, 0, 0, l) + percentSign(l);
    return fr(l) ? name + " risque " + bb1(risk, l) + " BB pour gagner " + bb1(W, l) + " BB (le pot sans sa mise) : " +
                       share + " du pot."
                 : name + " risks " + bb1(risk, l) + " BB to win " + bb1(W, l) + " BB (the pot without their bet): " +
                       share + " of the pot.";
  }));
  // W + risk is the pot by construction, which lets the line below print x.pot as the denominator.
  const double m = mdf(W, risk);
  s.lines.push_back(both([&](Lang l) {
    const std::string f = bb1(W, l) + " ÷ " + bb1(x.pot, l) + " = " + pct1(m, l);
    return fr(l) ? "Fréquence minimale de défense (MDF) = pot ÷ (pot + mise) = " + f + ". Si tu te couches avec plus de " +
                       pct1(1 - m, l) + " de ta range, n’importe quelles deux cartes deviennent un bluff rentable pour lui."
                 : "Minimum defense frequency (MDF) = pot ÷ (pot + bet) = " + f + ". If you fold more than " +
                       pct1(1 - m, l) + " of your range, any two cards become a profitable bluff for them.";
  }));
  // Uses the amount to call, not the risk: this is the hero's own price, whereas the MDF above
  // looks at the bet from the bettor's side.
  s.lines.push_back(both([&](Lang l) {
    const std::string f = bb1(c, l) + " ÷ " + bb1(x.pot + c, l) + " = " + pct1(c / (x.pot + c), l);
    return fr(l) ? "Équité nécessaire pour payer = à payer ÷ (pot + à payer) = " + f + "."
                 : "Equity needed to call = to call ÷ (pot + to call) = " + f + ".";
  }));
  s.lines.push_back({"La MDF concerne toute ta range (quelle part de tes mains continue), l’équité requise ta main "
                     "seule (sans compter les mises à venir). Les deux supposent qu’il n’y a pas de rake.",
                     "MDF is about your whole range (what share of your hands continues), required equity is about "
                     "your hand alone (not counting future bets). Both assume there is no rake."});
  if (x.opponents > 1)
    s.lines.push_back({"En multiway, la MDF s’applique à l’ensemble des joueurs qui restent à parler, pas à toi seul : "
                       "chacun de vous peut défendre moins.",
                       "Multiway, MDF applies to all the players still to act, not to you alone: each of you can "
                       "defend less."});
  // Reserved for the river because the formula needs bluffs with no chance to improve. For a bet
  // of 8 into 8 the limit is 8 ÷ (8 + 16) = 33.3%, which equals the caller's price for a bet of
  // that size.
  if (x.river())
    s.lines.push_back(both([&](Lang l) {
      const std::string b = pct1(maxBluffShare(W, risk), l);
      return fr(l) ? "River : si sa range est polarisée (value ou bluff), elle peut contenir au plus " + b +
                         " de bluffs pour qu’un call avec une main qui ne bat que les bluffs ne perde pas d’argent "
                         "(mise ÷ (pot + 2 × mise))."
                   : "River: if their range is polarized (value or bluff), it can contain at most " + b +
                         " bluffs for a call with a hand that only beats bluffs not to lose money (bet ÷ (pot + 2 × bet)).";
    }));
  out.push_back(std::move(s));

  // With no card to come, or no outs found, there is no draw to price.
  if (x.boardCards >= 5 || !outs) return;
  const Outs& o = *outs;
  const int u = 50 - x.boardCards;
  // p is the chance on the next card alone, q the required equity and X the extra win that brings
  // the call to zero EV. Nine outs on the flop, 3 BB to call, 9 BB in the pot: p = 19.1%, q = 3 ÷
  // 12 = 25%, X = 3 × 47 ÷ 9 − 9 − 3 = 3.7 BB. The outs must be above 0, as p is a divisor.
  const double p = hitChance(o.outs, u, 1), q = c / (x.pot + c), X = c / p - x.pot - c;
  // What can still be won after the call. The effective stack includes bets of this street, so the
  // hero's bet and the call both come off: 13 BB effective, nothing in front and 3 BB to call
  // leave 10.
  const double behind = std::max(0.0, x.effective - x.heroBet - c);
  MathSection d;
  d.title = {"Tirage : cote directe et cote implicite", "Draw: direct odds and implied odds"};
  d.lines.push_back(both([&](Lang l) {
    return std::to_string(o.outs) + " outs (" + (fr(l) ? o.label.fr : o.label.en) + (fr(l) ? ") : " : "): ") +
           cardsSym(o.cards) + ".";
  }));
  d.lines.push_back(both([&](Lang l) {
    const std::string f = std::to_string(o.outs) + " ÷ " + std::to_string(u) + " = " + pct1(p, l);
    return fr(l) ? "Prochaine carte : " + f + " ; il te faut " + pct1(q, l) + " → " +
                       (p >= q ? "la cote directe suffit." : "la cote directe ne suffit pas.")
                 : "Next card: " + f + "; you need " + pct1(q, l) + " → " +
                       (p >= q ? "direct odds are enough." : "direct odds are not enough.");
  }));
  if (x.boardCards == 3)
    d.lines.push_back(both([&](Lang l) {
      const std::string t2 = pct1(hitChance(o.outs, u, 2), l);
      return fr(l) ? "Turn et river ensemble : " + t2 + ", mais ce chiffre ne vaut que si tu es à tapis (sinon tu paieras "
                         "encore au turn)."
                   : "Turn and river together: " + t2 + ", but that number only applies if you are all-in (otherwise "
                         "you will pay again on the turn).";
    }));
  // The same test as X > 0, since c ÷ p exceeds pot + c exactly when p is below c ÷ (pot + c). The
  // clamp to 0 below therefore matters only for rounding noise.
  if (p < q) {
    d.lines.push_back(both([&](Lang l) {
      const std::string f = bb1(c, l) + " ÷ " + pct1(p, l) + " − " + bb1(x.pot, l) + " − " + bb1(c, l) + " = " +
                            bb1(std::max(0.0, X), l);
      return fr(l) ? "Cote implicite : EV(call) = p × (pot + X) − (1 − p) × à payer = 0 ⇒ X = à payer ÷ p − pot − à payer = " +
                         f + " BB à gagner en plus quand tu touches."
                   : "Implied odds: EV(call) = p × (pot + X) − (1 − p) × to call = 0 ⇒ X = to call ÷ p − pot − to call = " +
                         f + " BB extra to win when you hit.";
    }));
    // Even winning the whole remaining stack would not cover X, so no later bet can repair the
    // price. Otherwise the text gives the part of that stack that must be won: 3.7 of 10 BB is
    // about 37%.
    if (behind < X)
      d.lines.push_back(both([&](Lang l) {
        return fr(l) ? "Il ne lui restera que " + bb1(behind, l) + " BB derrière : même s’il paie tout, la cote implicite ne "
                           "suffit pas."
                     : "They will only have " + bb1(behind, l) + " BB behind: even if they pay it all off, the implied "
                           "odds are not enough.";
      }));
    else
      d.lines.push_back(both([&](Lang l) {
        const std::string share = pct1(X / std::max(1.0, behind), l);
        return fr(l) ? "Il lui restera " + bb1(behind, l) + " BB derrière : il doit en payer au moins " + share +
                           " quand tu touches."
                     : "They will have " + bb1(behind, l) + " BB behind: they need to pay off at least " + share +
                           " of it when you hit.";
      }));
  } else {
    d.lines.push_back({"La cote directe suffit : pas besoin de gains futurs.", "Direct odds are enough: no need for future winnings."});
  }
  d.lines.push_back({"Les outs comptent les cartes qui te donnent une quinte ou mieux ; certaines peuvent être « sales » "
                     "(tableau qui se paire, meilleure couleur adverse) : ta vraie chance de gagner est un peu plus basse.",
                     "Outs count the cards that give you a straight or better; some may be “dirty” (board pairing, "
                     "better flush for the opponent): your real chance of winning is a little lower."});
  out.push_back(std::move(d));
}

// A table of common bet sizes with the folds a bluff needs and the opponent's matching defence. On
// the river it adds the balance of bluffs and value bets.
MathSection bluffPriceSection(const Live& x) {
  MathSection s;
  s.title = {"Si tu mises : le prix d’un bluff", "If you bet: the price of a bluff"};
  s.lines.push_back({"Un bluff de B dans un pot de P est rentable tout de suite s’il fait coucher plus de B ÷ (P + B) "
                     "du temps ; l’adversaire doit défendre P ÷ (P + B) de sa range (MDF) pour l’en empêcher.",
                     "A bluff of B into a pot of P is immediately profitable if it gets folds more than B ÷ (P + B) of "
                     "the time; the opponent must defend P ÷ (P + B) of their range (MDF) to prevent it."});
  struct Size {
    const char* label;
    // Bet size as a fraction of the pot.
    double f;
  };
  static const Size kSizes[] = {{"1/3 pot", 1.0 / 3}, {"1/2 pot", 0.5}, {"3/4 pot", 0.75}, {"pot", 1}, {"2 × pot", 2}};
  for (const Size& z : kSizes) {
    s.lines.push_back(both([&](Lang l) {
      // The ratios depend on the fraction alone, so the pot is taken as 1 and only the BB amount
      // uses the real pot. For half a pot: 0.5 ÷ 1.5 = 33% folds and 67% defence. On the river 0.5
      // ÷ 2 = 25% bluffs, which against 75% value makes 0.33 bluff per value combo.
      std::string line = std::string(z.label) + " (" + bb1(x.streetPot * z.f, l) + " BB)" + (fr(l) ? " : " : ": ") +
                         (fr(l) ? "folds nécessaires " : "folds needed ") + pct(foldsNeeded(1, z.f), l) +
                         (fr(l) ? " · MDF adverse " : " · opponent MDF ") + pct(mdf(1, z.f), l);
      if (x.river())
        line += (fr(l) ? " · range polarisée : au plus " : " · polarized range: at most ") + pct(maxBluffShare(1, z.f), l) +
                (fr(l) ? " de bluffs, soit " : " bluffs, i.e. ") + twoDecimals(bluffsPerValue(1, z.f), l) +
                (fr(l) ? " bluff par combo de value" : " bluff per value combo");
      return line + ".";
    }));
  }
  if (!x.river())
    s.lines.push_back({"Avant la river, un bluff garde un peu d’équité (un tirage) : il peut être rentable même avec "
                       "moins de folds que ce seuil. Le seuil est exact pour un bluff sans aucune chance de gagner à "
                       "l’abattage.",
                       "Before the river, a bluff keeps some equity (a draw): it can be profitable even with fewer "
                       "folds than this threshold. The threshold is exact for a bluff with no chance of winning at "
                       "showdown."});
  return s;
}

// Fixed text telling the player what the other sections leave out; the caller decides through a
// flag whether it is shown.
MathSection rangeNoteSection() {
  return MathSection{
      {"Range adverse sur ce tableau", "Opponent's range on this board"},
      {{"Non couvert ici : pas de range résolue pour cette main. Les seules ranges postflop exactes de l’application "
        "viennent du solveur, pour les spots de la section Postflop ; quand ta main suit l’un d’eux, le verdict du "
        "coach donne la stratégie du solveur.",
        "Not covered here: no solved range for this hand. The only exact postflop ranges in the app come from the "
        "solver, for the spots in the Postflop section; when your hand follows one of them, the coach's verdict "
        "gives the solver strategy."},
       {"Le comptage des combos et des bloqueurs se travaille avec des ranges définies dans Entraînement › Maths "
        "postflop.",
        "Counting combos and blockers is practised with defined ranges in Training › Postflop maths."}}};
}

}  // namespace

// Gives the solver sections or the push/fold one, not both, because their conditions on the source
// exclude each other. With neither met, the result is empty and the caller simply adds nothing.
std::vector<MathSection> preflopMathSections(const PreflopRef& r, const std::string& hand, const std::string& pos) {
  std::vector<MathSection> out;
  // The source is compared as plain text, so this spelling must match the one written by whoever
  // fills the reference.
  if (r.source == "solveur" && r.gto) solverSections(r, *r.gto, hand, pos, out);
  if (r.kind == "pushfold" && r.ev && r.ev->allin && r.source != "solveur") {
    // Measured against folding now, which is worth 0, so the sign alone decides; exactly 0 is
    // worded as a fold.
    const double E = *r.ev->allin;
    out.push_back(MathSection{
        {"Push/fold", "Push/fold"},
        {{"EV(push) = P(tout le monde passe) × pot actuel + Σ P(un joueur paye) × (équité × pot final − mise), "
          "adversaires en meilleure réponse à la range Nash.",
          "EV(push) = P(everyone folds) × current pot + Σ P(one player calls) × (equity × final pot − bet), "
          "opponents best-responding to the Nash range."},
         both([&](Lang l) {
           const std::string ev = (E >= 0 ? "+" : "\u2212") + formatNumber(std::fabs(E), 2, 2, l);
           return fr(l) ? "Avec " + hand + " : EV(push) = " + ev + " BB, EV(fold) = 0 → " + (E > 0 ? "pousser" : "se coucher") + "."
                        : "With " + hand + ": EV(push) = " + ev + " BB, EV(fold) = 0 → " + (E > 0 ? "shove" : "fold") + ".";
         })}});
  }
  return out;
}

// The order of the calls below is the order on screen. Sections lacking their input are skipped
// one by one, so a partly filled input still gives a useful list.
std::vector<MathSection> mathsSections(const MathsInput& in) {
  std::vector<MathSection> out;
  // Must come before the Live snapshot, which reads the hero's seat without checking it. A
  // finished hand gives an empty list, past verdicts included.
  if (!in.hand || in.hand->done || in.hero < 0 || in.hero >= in.hand->n || !in.hand->occupied(in.hero)) return out;
  const HandState& h = *in.hand;
  const Live x(h, in.hero);
  const SeatState& me = h.seat(in.hero);

  // The reference answers a decision, so it is shown on the hero's turn only. The card test keeps
  // a hole card outside the deck's range from reaching the hand classification.
  if (h.street == Street::Preflop && x.heroToAct && in.reference && me.hole[0] < kDeckSize) {
    const std::string hand = handClass(classOf(me.hole[0], me.hole[1])).name;
    for (MathSection& s : preflopMathSections(*in.reference, hand, in.position)) out.push_back(std::move(s));
  }
  out.push_back(potOddsSection(x));
  // Counted once and shared by the outs section and the draw part of facingBet, so both speak of
  // the same cards. Left empty before the flop, on the river and after a fold.
  std::optional<Outs> outs;
  if (!x.folded && x.postflop() && x.boardCards < 5) outs = countOuts(me.hole, h.board);
  if (!x.folded && outs) out.push_back(outsSection(x, *outs));
  if (in.figures) equityAndStacks(x, *in.figures, out);

  if (x.postflop()) {
    // A failure here costs the remaining postflop sections only: those already added stay, the
    // error is logged, and the ICM block and past verdicts still follow.
    try {
      // These tests are what sprSection relies on: a pot to divide by, and a stack that can still
      // be played.
      if (x.streetPot > 0 && x.effective > 0 && !x.folded) out.push_back(sprSection(x));
      // Facing a bet and being free to bet are exclusive cases, so at most one of the two sections
      // appears, and neither does while someone else is to act.
      if (x.heroToAct && x.toCall > 0) facingBet(x, outs, out);
      else if (x.heroToAct && x.canRaise) out.push_back(bluffPriceSection(x));
      if (in.rangeNote && x.opponents > 0) out.push_back(rangeNoteSection());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "maths : sections postflop : %s\n", e.what());
    }
  }

  if (in.icmPayouts && !in.icmPayouts->empty()) {
    std::vector<std::string> names;
    std::vector<double> stacks;
    // Position in the list of occupied chairs, not the chair number: with chairs 0, 2 and 5
    // occupied and the hero in 5, the index is 2. It must be taken before the name is added.
    int heroIndex = -1;
    for (int c = 0; c < h.n; ++c) {
      if (!h.occupied(c)) continue;
      if (c == in.hero) heroIndex = static_cast<int>(names.size());
      names.push_back(h.seat(c).name);
      // Chips put in during the hand go back to their owner, so the ICM figures do not depend on
      // who is ahead in the current pot.
      stacks.push_back(static_cast<double>(h.seat(c).stack + h.seat(c).total) / x.bb);
    }
    IcmSection icm = icmSection(names, stacks, *in.icmPayouts, heroIndex);
    // The ICM module returns text in one form, which is copied to both languages.
    MathSection s{{icm.title, icm.title}, {}};
    for (const std::string& line : icm.lines) s.lines.push_back({line, line});
    out.push_back(std::move(s));
  }
  for (const MathSection& v : in.lastVerdicts) out.push_back(v);
  return out;
}

// Short lines for the display during play: the MDF and the chance of hitting when facing a bet,
// otherwise the price of the bluff being sized. betTo is in chips and is the total the hero's bet
// would reach, not the amount added.
std::vector<Text> hudMathLines(const HandState& h, int hero, double betTo) {
  std::vector<Text> out;
  if (h.done || hero < 0 || hero >= h.n || !h.occupied(hero) || h.toAct != hero) return out;
  if (h.street < Street::Flop || h.street > Street::River) return out;
  auto L = legalActions(h);
  if (!L) return out;
  const Live x(h, hero);
  if (L->toCall > 0) {
    // The same choice of risk as in facingBet; the two must stay in step, or the display and the
    // detailed section would show different MDFs for one bet.
    double risk = x.toCall;
    if (h.lastAggressor >= 0 && h.lastAggressor < h.n && h.occupied(h.lastAggressor) && h.lastAggressor != hero &&
        h.seat(h.lastAggressor).bet > 0)
      risk = static_cast<double>(h.seat(h.lastAggressor).bet) / x.bb;
    const double m = mdf(x.pot - risk, risk);
    out.push_back(both([&](Lang l) { return "MDF " + pct(m, l); }));
    if (x.boardCards < 5)
      if (auto o = countOuts(h.seat(hero).hole, h.board)) {
        // Next card only, from the 50 − board unseen cards, even on the flop where two are to
        // come.
        const double p = hitChance(o->outs, 50 - x.boardCards, 1);
        out.push_back(both([&](Lang l) { return std::to_string(o->outs) + (fr(l) ? " outs : " : " outs: ") + pct(p, l); }));
      }
    return out;
  }
  if (!L->canRaise) return out;
  // Chips actually added by the bet, since what is already in front is part of the pot.
  const double d = betTo - static_cast<double>(h.seat(hero).bet);
  // Written as a negation so that a NaN size is rejected along with zero and negative ones.
  if (!(d > 0)) return out;
  // Chips are kept as they are: both figures are ratios, so converting to BB would cancel out.
  // Adding 300 to a pot of 600 needs 300 ÷ 900 = 33% folds, and the opponent's MDF is 67%.
  const double pot = static_cast<double>(potTotal(h));
  out.push_back(both([&](Lang l) {
    return (fr(l) ? "Bluff rentable si fold ≥ " : "Profitable bluff if fold ≥ ") + pct(foldsNeeded(pot, d), l);
  }));
  out.push_back(both([&](Lang l) { return (fr(l) ? "MDF adverse " : "Opponent MDF ") + pct(mdf(pot, d), l); }));
  return out;
}

}  // namespace vaskel
