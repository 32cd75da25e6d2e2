/*
 * Turns poker calculations into worked blocks in French and English, each a title and a list of
 * sentences with the numbers filled in. A block computes its figures first and then passes lambdas
 * to `both`, so the two languages are written from the same values. The push/fold blocks rebuild
 * an EV branch by branch from the cached equilibrium, and those for a shove print the engine's
 * result next to it. The ICM blocks do the same kind of work for finishing places and for the
 * price of a call. For stored preflop solutions, solverSpot comes first: it replays the actions
 * leading to a node and fills the SolverSpot from which the later functions take pot, price, bets
 * and reach.
 */
#include "training/learn_explain.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "coach/coach_text.h"
#include "coach/seat_names.h"
#include "core/equity.h"
#include "core/format.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {

namespace {

using Build = std::function<std::string(Lang)>;
// The builders capture locals by reference. That holds because the result is finished text, with
// no builder kept for later.
Text both(const Build& b) { return bothLangs(b); }
Text same(const std::string& s) { return {s, s}; }
bool fr(Lang l) { return l == Lang::Fr; }

// Amounts: up to two decimals, none when whole (1.5, 12, 0.25).
std::string num(double x, Lang l) { return formatNumber(x, 2, 0, l); }
std::string bb(double x, Lang l) { return num(x, l) + " BB"; }
std::string sbb(double x, Lang l) { return signedIfNonZero(x, 2, l) + " BB"; }
std::string chipsText(double x, Lang l) { return whole(x, l); }
// A term of a sum: a negative value in brackets with a true minus sign.
std::string term(double x, Lang l) { return x < 0 && num(-x, l) != "0" ? "(−" + num(-x, l) + ")" : num(std::fabs(x), l); }

const char* frEn(Lang l, const char* f, const char* e) { return fr(l) ? f : e; }

// Starts with a space so that it can follow a percentage directly.
std::string comboWord(Lang l) { return frEn(l, " des mains", " of hands"); }

}  // namespace

// ---- push/fold and pot odds -------------------------------------------------

double requiredEquity(double pot, double bet) { return bet / (pot + 2 * bet); }

// `p` is the pot before the bet and `b` the bet to call. With 10 and 5 the final pot is 10 + 2 × 5
// = 20 and the required equity 5 / 20 = 25%. The two must not both be zero, since their sum is the
// divisor.
ExplainBlock equityNeededBlock(double p, double b) {
  const double final = p + 2 * b, need = requiredEquity(p, b);
  ExplainBlock blk;
  blk.title = {"Équité requise", "Required equity"};
  blk.lines.push_back(both([&](Lang l) { return frEn(l, "Pot avant la mise : ", "Pot before the bet: ") + bb(p, l) + "."; }));
  blk.lines.push_back(both([&](Lang l) { return frEn(l, "Mise à payer : ", "Bet to call: ") + bb(b, l) + "."; }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Pot final si tu paies : ", "Final pot if you call: ") + num(p, l) + " + 2 × " + num(b, l) + " = " + bb(final, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Équité requise : ", "Required equity: ") + num(b, l) + " ÷ " + num(final, l) + " = " + pct1(need, l) + ".";
  }));
  // need × final equals b by construction, so what is left is rounding noise. Below 1e-9 it is
  // replaced by a plain 0, which keeps a tiny negative remainder out of the sentence.
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Contrôle : à ", "Check: at ") + pct1(need, l) + ", EV(call) = " + pct1(need, l) + " × " + num(final, l) + " − " +
           num(b, l) + " = " + bb(std::fabs(need * final - b) < 1e-9 ? 0 : need * final - b, l) +
           frEn(l, " : payer ne gagne ni ne perd.", ": calling neither wins nor loses.");
  }));
  blk.lines.push_back({"Ce seuil ignore les mises à venir : il vaut pour un call sans action derrière (ou un tapis).",
                       "This threshold ignores future bets: it holds for a call with no action behind (or an all-in)."});
  return blk;
}

// EV of the BB's call against the SB's equilibrium shove, measured from folding = 0. The posted 1
// BB counts as already spent, so the price is S − 1: at 10 BB with 50% equity, 0.5 × 20 − 9 = +1
// BB.
double callEvHu(double S, int cls) {
  const auto nash = cachedPushFold(S, -1, 2, 0);
  return equityVsRange(cls, nash->push) * 2 * S - (S - 1);
}

// EVs here are measured from the moment after the blinds are posted, so folding is worth 0. The
// dead money therefore includes the SB's own 0.5, and the shove risks S − 0.5 more.
ExplainBlock shoveEvHuBlock(double S, int cls) {
  const auto nash = cachedPushFold(S, -1, 2, 0);
  const PushFoldSpot spot = pushFoldSpot(S, -1, 2, 0);
  // The BB's range is the best response to the pushing range. Heads-up there is one caller, so its
  // range is the first entry.
  const Range calls = bestResponseCalls(spot, nash->push).at(0);
  const double u = callShare(cls, calls), eq = equityVsRange(cls, calls);
  const double dead = spot.dead, branch = eq * 2 * S - (S - 0.5);
  // At 10 BB with 40% equity when called, the branch is 0.4 × 20 − 9.5 = −1.5. If the BB calls 30%
  // of the time, the EV is 0.7 × 1.5 + 0.3 × (−1.5) = +0.6 BB. `engine` starts from the same spot
  // and pushing range, so the two results should agree.
  const double ev = (1 - u) * dead + u * branch, engine = pushEvVsBestResponse(cls, spot, nash->push);
  const std::string name = handClass(cls).name;
  ExplainBlock blk;
  blk.title = {"EV du tapis, terme par terme", "EV of the shove, term by term"};
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "À ", "At ") + bb(S, l) + frEn(l, ", la SB pousse ", ", the SB shoves ") + pct(rangeWidth(nash->push), l) +
           comboWord(l) + frEn(l, " à l’équilibre de Nash ; la meilleure réponse de la BB paie ", " at the Nash equilibrium; the BB's best response calls ") +
           pct(rangeWidth(calls), l) + comboWord(l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Vu tes cartes (", "Given your cards (") + name + frEn(l, "), la BB paie ", "), the BB calls ") + pct1(u, l) +
           frEn(l, " du temps (combos compatibles de sa range de paiement).", " of the time (card-compatible combos of its calling range).");
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Si elle se couche : tu gagnes l’argent mort, ", "If it folds: you win the dead money, ") + bb(dead, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Si elle paie : équité ", "If it calls: equity ") + pct1(eq, l) + " × " + num(2 * S, l) + " − (" + num(S, l) + " − " + num(0.5, l) +
           ") = " + sbb(branch, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return "EV = " + pct1(1 - u, l) + " × " + num(dead, l) + " + " + pct1(u, l) + " × " + term(branch, l) + " = " + sbb(ev, l) + ".";
  }));
  // Both numbers are printed for the reader to compare; the code itself does not test that they
  // match.
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Contrôle par le moteur : ", "Engine check: ") + sbb(engine, l) + ".";
  }));
  return blk;
}

// Uses the formula of callEvHu, so the block's last line and that function agree. The EV is zero
// when the equity equals `need`: at 10 BB, 9 / 20 = 45%.
ExplainBlock callEvHuBlock(double S, int cls) {
  const auto nash = cachedPushFold(S, -1, 2, 0);
  const double eq = equityVsRange(cls, nash->push), need = (S - 1) / (2 * S), ev = eq * 2 * S - (S - 1);
  const std::string name = handClass(cls).name;
  ExplainBlock blk;
  blk.title = {"EV du call", "EV of the call"};
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "À ", "At ") + bb(S, l) + frEn(l, ", la SB pousse ", ", the SB shoves ") + pct(rangeWidth(nash->push), l) + comboWord(l) +
           frEn(l, " (équilibre de Nash).", " (Nash equilibrium).");
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Équité exacte de ", "Exact equity of ") + name + frEn(l, " contre cette range : ", " against that range: ") + pct1(eq, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "À payer : ", "To call: ") + num(S, l) + " − 1 = " + bb(S - 1, l) + frEn(l, " ; pot final ", "; final pot ") + bb(2 * S, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Équité requise : ", "Required equity: ") + num(S - 1, l) + " ÷ " + num(2 * S, l) + " = " + pct1(need, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return "EV(call) = " + pct1(eq, l) + " × " + num(2 * S, l) + " − " + num(S - 1, l) + " = " + sbb(ev, l) + ".";
  }));
  return blk;
}

// Converts a seat in order of action to the push/fold numbering, where the button is 0, earlier
// seats count upwards and the small blind is −1. Nine-handed, seat 0 gives 6, seat 6 gives 0 and
// seat 7 gives −1. Heads-up both seats give −1. With more players, the big blind's seat would give
// −2, which is not a shoving position.
int pushFoldPosition(int players, int seat) {
  if (players == 2 || seat == players - 2) return -1;
  return players - 3 - seat;
}

// Gives the value that multiShoveEvBlock prints as its engine check, without building the text.
// `cls` may lie outside the equilibrium's pushing range: the callers still respond to that range,
// not to the single hand.
double shoveEv(double S, int players, int seat, double ante, int cls) {
  const int pos = pushFoldPosition(players, seat);
  const auto nash = cachedPushFold(S, pos, players, ante);
  return pushEvVsBestResponse(cls, pushFoldSpot(S, pos, players, ante), nash->push);
}

// Splits the shove into one branch per player behind plus the branch where all fold. A branch ends
// with the first call, so pots with two callers are not part of the model.
ExplainBlock multiShoveEvBlock(double S, int players, int seat, double ante, int cls) {
  const int pos = pushFoldPosition(players, seat);
  const auto nash = cachedPushFold(S, pos, players, ante);
  const PushFoldSpot spot = pushFoldSpot(S, pos, players, ante);
  const std::vector<Range> calls = bestResponseCalls(spot, nash->push);
  // What the shover posted is already counted in the dead money, so only the rest of the stack is
  // at risk.
  const double risk = S - spot.pusherPost;
  const std::string name = handClass(cls).name;
  ExplainBlock blk;
  blk.title = {"EV du tapis, joueur par joueur", "EV of the shove, player by player"};
  blk.lines.push_back(both([&](Lang l) {
    return seatName(players, seat) + ", " + bb(S, l) + ", " + (ante > 0 ? "ante " + bb(ante, l) : frEn(l, "sans ante", "no ante")) +
           frEn(l, " : l’équilibre de Nash pousse ", ": the Nash equilibrium shoves ") + pct(rangeWidth(nash->push), l) + comboWord(l) +
           frEn(l, " ; chaque joueur derrière paie avec sa meilleure réponse.", "; each player behind calls with his best response.");
  }));
  // `still` is the probability that all players looked at so far have folded.
  double still = 1, ev = 0;
  const int behind = static_cast<int>(spot.callerPosts.size());
  for (int k = 0; k < behind; ++k) {
    // From the small blind the one player left is the big blind; from other seats the callers
    // follow the shover in order. callerPosts, calls and these seats must run in the same order.
    const int callerSeat = players == 2 ? 1 : (pos < 0 ? players - 1 : seat + 1 + k);
    const double u = callShare(cls, calls[k]);
    const double p = still * u;
    // With no compatible calling combos there is no equity to measure. The 0.5 is a filler: both
    // the EV and the sentence skip it when u is 0.
    const double eq = u > 0 ? equityVsRange(cls, calls[k]) : 0.5;
    // The full stacks already contain what both players posted, so those posts come out of the
    // dead money before 2S goes in. With 2.5 dead, nothing posted by the shover, 0.5 by the caller
    // and S = 10, the pot is 2.5 − 0 − 0.5 + 20 = 22.
    const double pot = spot.dead - spot.pusherPost - spot.callerPosts[k] + 2 * S;
    const double result = eq * pot - risk;
    if (u > 0) ev += p * result;
    const std::string who = seatName(players, callerSeat);
    blk.lines.push_back(both([&](Lang l) {
      std::string s = who + frEn(l, " paie ", " calls ") + pct1(u, l) + frEn(l, " du temps vu tes cartes ; ", " of the time given your cards; ");
      s += frEn(l, "probabilité que ce soit lui qui paie : ", "chance that he is the one who calls: ") + pct1(p, l);
      if (u > 0)
        s += frEn(l, " ; ton équité ", "; your equity ") + pct1(eq, l) + frEn(l, ", résultat ", ", result ") + pct1(eq, l) + " × " + num(pot, l) +
             " − " + num(risk, l) + " = " + sbb(result, l);
      return s + ".";
    }));
    // Has to follow the use of `still` for this player. If the first calls 10% and the second 20%,
    // their branches weigh 0.1 and 0.9 × 0.2 = 0.18, and 0.72 is left for nobody calling.
    still *= 1 - u;
  }
  // After the loop `still` is the chance that nobody calls, so with this branch the probabilities
  // add up to 1.
  ev += still * spot.dead;
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Personne ne paye : ", "Nobody calls: ") + pct1(still, l) + frEn(l, " ; tu ramasses l’argent mort, ", "; you take the dead money, ") +
           bb(spot.dead, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "EV = somme des branches = ", "EV = sum of the branches = ") + sbb(ev, l) + frEn(l, " pour ", " for ") + name + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Contrôle par le moteur : ", "Engine check: ") + sbb(pushEvVsBestResponse(cls, spot, nash->push), l) + ".";
  }));
  return blk;
}

// ---- ICM ----------------------------------------------------------------------

namespace {

// Counts from 0 for A, so indexes beyond 25 leave the alphabet.
std::string playerLetter(int i) { return std::string(1, static_cast<char>('A' + i)); }

std::string payoutsText(const std::vector<double>& payouts, Lang l) {
  std::string s;
  for (size_t i = 0; i < payouts.size(); ++i) s += (i ? " / " : "") + money(payouts[i], l);
  return s;
}

}  // namespace

// Explains player i's ICM value through the probabilities of finishing first, second and, with
// three players, third. There must be at least one payout, and no player may hold all the chips,
// because total − stacks[j] is a divisor.
ExplainBlock icmBreakdownBlock(const std::vector<double>& stacks, const std::vector<double>& payouts, int i) {
  const int n = static_cast<int>(stacks.size());
  double total = 0, pool = 0;
  for (double s : stacks) total += s;
  for (double p : payouts) pool += p;
  const double p1 = stacks[i] / total;
  // For each opponent who could finish first, i takes second with its share of the remaining
  // chips. For 3000 against 6000 and 15000: 0.25 × 3000/18000 + 0.625 × 3000/9000 = 0.25.
  double p2 = 0;
  for (int j = 0; j < n; ++j)
    if (j != i) p2 += stacks[j] / total * stacks[i] / (total - stacks[j]);
  // icmEquity handles any number of players, while the probabilities spelled out here stop at
  // third place.
  const double value = icmEquity(stacks, payouts)[i], chipValue = p1 * pool;
  const std::string who = playerLetter(i);
  ExplainBlock blk;
  blk.title = both([&](Lang l) { return frEn(l, "ICM : la valeur du tapis de ", "ICM: what the stack of ") + who + frEn(l, "", " is worth"); });
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Jetons en jeu : ", "Chips in play: ") + chipsText(total, l) + frEn(l, " ; prix : ", "; prizes: ") + payoutsText(payouts, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "P(1er) = ", "P(1st) = ") + chipsText(stacks[i], l) + " ÷ " + chipsText(total, l) + " = " + pct1(p1, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    std::string terms;
    for (int j = 0; j < n; ++j)
      if (j != i)
        terms += std::string(terms.empty() ? "" : " + ") + "P(" + playerLetter(j) + frEn(l, " 1er)", " 1st)") + " × " + chipsText(stacks[i], l) +
                 " ÷ " + chipsText(total - stacks[j], l);
    return frEn(l, "P(2e) = ", "P(2nd) = ") + terms + " = " + pct1(p2, l) + ".";
  }));
  // With stacks of 3000, 6000 and 15000 and prizes of 50, 30 and 20, the first player gets 0.125 ×
  // 50 + 0.25 × 30 + 0.625 × 20 = 26.25, against 12.5 by chip share.
  double sum = p1 * payouts[0] + (payouts.size() > 1 ? p2 * payouts[1] : 0);
  if (n == 3) {
    // The remainder is third place only because exactly three players are left; with more it would
    // cover all the lower places.
    const double p3 = 1 - p1 - p2;
    sum += payouts.size() > 2 ? p3 * payouts[2] : 0;
    blk.lines.push_back(both([&](Lang l) { return frEn(l, "P(3e) = 1 − P(1er) − P(2e) = ", "P(3rd) = 1 − P(1st) − P(2nd) = ") + pct1(p3, l) + "."; }));
  }
  blk.lines.push_back(both([&](Lang l) {
    std::string terms;
    const double probs[3] = {p1, p2, 1 - p1 - p2};
    // The third probability is usable with three players alone, hence the limit of two otherwise.
    // The number of payouts limits the terms as well, so payouts[k] stays in range.
    const int shown = std::min<int>(n == 3 ? 3 : 2, static_cast<int>(payouts.size()));
    for (int k = 0; k < shown; ++k) terms += std::string(k ? " + " : "") + pct1(probs[k], l) + " × " + money(payouts[k], l);
    return frEn(l, "Valeur ICM de ", "ICM value of ") + who + frEn(l, " : ", ": ") + terms + " = " + money(n == 3 ? sum : value, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "À la part de jetons, ce tapis vaudrait ", "By chip share this stack would be worth ") + pct1(p1, l) + " × " + money(pool, l) +
           " = " + money(chipValue, l) + ".";
  }));
  const double smallest = *std::min_element(stacks.begin(), stacks.end());
  const double largest = *std::max_element(stacks.begin(), stacks.end());
  // The extremes are copied from the same vector, so comparing with == is exact, and a stack tied
  // for smallest or largest also counts.
  if (value > chipValue && stacks[i] == smallest)
    blk.lines.push_back({"Le petit tapis vaut plus que ses jetons.", "The short stack is worth more than its chips."});
  else if (value < chipValue && stacks[i] == largest)
    blk.lines.push_back({"Le gros tapis vaut moins que ses jetons.", "The big stack is worth less than its chips."});
  else if (value > chipValue)
    blk.lines.push_back({"Ce tapis vaut plus que ses jetons.", "This stack is worth more than its chips."});
  else
    blk.lines.push_back({"Ce tapis vaut moins que ses jetons.", "This stack is worth less than its chips."});
  return blk;
}

// Values the hero's stack after a fold, a won call and a lost call. `blinds` are dead chips not
// included in `stacks`; they go to whoever takes the pot, so the three outcomes hold the same
// number of chips.
IcmCallFigures icmCallFigures(const std::vector<double>& stacks, const std::vector<double>& payouts, int hero, int shover,
                              double blinds) {
  IcmCallFigures f;
  // The shorter of the two stacks limits the loss. When the hero covers the shover, a lost call
  // still leaves chips behind.
  f.risk = std::min(stacks[hero], stacks[shover]);
  // Works on a copy, so the other players keep their stacks and the three cases do not affect one
  // another.
  auto value = [&](double heroStack, double shoverStack) {
    std::vector<double> s = stacks;
    s[hero] = heroStack;
    s[shover] = shoverStack;
    return icmEquity(s, payouts)[hero];
  };
  f.fold = value(stacks[hero], stacks[shover] + blinds);
  f.win = value(stacks[hero] + f.risk + blinds, stacks[shover] - f.risk);
  f.lose = value(stacks[hero] - f.risk, stacks[shover] + f.risk + blinds);
  // Risking 5000 with 1000 in blinds gives 5000 / 11000 = 45.5%.
  f.chipThreshold = f.risk / (2 * f.risk + blinds);
  // Solves e × win + (1 − e) × lose = fold for e. Win and lose must differ; with three players and
  // three equal prizes both would be the same and the quotient undefined.
  f.icmThreshold = (f.fold - f.lose) / (f.win - f.lose);
  return f;
}

// Shows the chip threshold and the ICM threshold of one call side by side. The difference is the
// risk premium, printed in percentage points: 45.5% against 60% would read 14.5.
ExplainBlock chipsVsIcmBlock(const std::vector<double>& stacks, const std::vector<double>& payouts, int hero, int shover,
                             double blinds) {
  const IcmCallFigures f = icmCallFigures(stacks, payouts, hero, shover, blinds);
  const std::string me = playerLetter(hero), him = playerLetter(shover);
  ExplainBlock blk;
  blk.title = {"Jetons contre ICM", "Chips vs ICM"};
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "En jetons : tu risques ", "In chips: you risk ") + chipsText(f.risk, l) + frEn(l, " pour gagner ", " to win ") +
           chipsText(f.risk + blinds, l) + frEn(l, " ; seuil ", "; threshold ") + chipsText(f.risk, l) + " ÷ (2 × " + chipsText(f.risk, l) + " + " +
           chipsText(blinds, l) + ") = " + pct1(f.chipThreshold, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) { return frEn(l, "Fold : ", "Fold: ") + me + frEn(l, " vaut ", " is worth ") + money(f.fold, l) + "."; }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Call gagné : ", "Call and win: ") + me + frEn(l, " vaut ", " is worth ") + money(f.win, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Call perdu : ", "Call and lose: ") + me + frEn(l, " vaut ", " is worth ") + money(f.lose, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Indifférence : é × ", "Indifference: e × ") + money(f.win, l) + " + (1 − " + frEn(l, "é", "e") + ") × " + money(f.lose, l) + " = " +
           money(f.fold, l) + frEn(l, ", donc é = (", ", so e = (") + money(f.fold, l) + " − " + money(f.lose, l) + ") ÷ (" + money(f.win, l) + " − " +
           money(f.lose, l) + ") = " + pct1(f.icmThreshold, l) + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Prime de risque face au tapis de ", "Risk premium against the shove of ") + him + " : " +
           formatNumber((f.icmThreshold - f.chipThreshold) * 100, 1, 1, l) + frEn(l, " points d’équité en plus.", " more points of equity.");
  }));
  // English puts the name before the noun, which the shared template cannot do, so the English
  // half of the line just added is replaced. This must directly follow that push_back, as it edits
  // the last line.
  blk.lines.back().en = "Risk premium against " + him + "'s shove: " + formatNumber((f.icmThreshold - f.chipThreshold) * 100, 1, 1, Lang::En) +
                        " more points of equity.";
  return blk;
}

// ---- stored preflop solutions -----------------------------------------------------

namespace {

// The path of actions from `at` to node `target`; false when it is not below.
bool pathTo(const SolverTree& tree, const NodeRef& at, int target, std::vector<std::pair<int, int>>& path) {
  // Terminal references are refused first, because only decision nodes can be looked up in
  // tree.nodes.
  if (at.terminal || at.index < 0) return false;
  if (at.index == target) return true;
  const DecisionNode& node = tree.nodes[at.index];
  for (size_t a = 0; a < node.actions.size(); ++a) {
    // Each step pairs a node's index with the number of the action taken there. A step is removed
    // again when its branch fails, so on success `path` holds just the route, without the target
    // itself.
    path.emplace_back(at.index, static_cast<int>(a));
    if (pathTo(tree, node.children[a], target, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

// Heads-up, seat 0 is the button and posts the small blind. It is called SB here, in line with the
// 0.5 that solverSpot places on that seat.
std::string seatName(int players, int seat) {
  if (players == 2) return seat == 0 ? "SB" : "BB";
  return seatPositionName(players, seat);
}

// rfind with position 0 tests for a prefix, so names that begin with UTG go without the English
// article, while others read like "in the CO".
Text roleText(int players, int seat) {
  const std::string name = seatName(players, seat);
  if (players == 2 && seat == 0) return {"en SB (au bouton)", "in the SB (on the button)"};
  const bool bare = name.rfind("UTG", 0) == 0;
  return {"en " + name, bare ? name : "in the " + name};
}

Text formatText(int players) {
  if (players == 2) return {"Tête-à-tête", "Heads-up"};
  return {std::to_string(players) + " joueurs", std::to_string(players) + "-handed"};
}

// Finds a stored node and rebuilds the situation the player to act there faces. Returns nullopt
// when the solution is not available, the key is unknown or the node cannot be reached from the
// root.
std::optional<SolverSpot> solverSpot(int players, double depth, double ante, const std::string& key) {
  auto sol = coachSolution(players, depth, ante);
  if (!sol) return std::nullopt;
  const DecisionNode* node = sol->node(key);
  if (!node) return std::nullopt;
  std::vector<std::pair<int, int>> steps;
  if (!pathTo(sol->tree, sol->tree.root, node->id, steps)) return std::nullopt;
  SolverSpot s;
  s.solution = sol;
  s.node = node;
  s.players = players;
  s.depth = depth;
  s.ante = ante;
  // Starts with all hands and is later multiplied by the hero's own frequencies. The opponents'
  // choices do not change it.
  s.reach = fullRange();
  s.bets.assign(players, 0.0);
  // The small blind is seat 0 heads-up and the seat before last otherwise; the big blind is the
  // last seat.
  s.bets[players == 2 ? 0 : players - 2] = 0.5;
  s.bets[players - 1] = 1;
  for (auto [id, a] : steps) {
    const DecisionNode& at = sol->tree.nodes[id];
    const Action act = at.actions[a];
    s.path.push_back({at.p, act, at.sizes[a], at.level});
    if (act == Action::Raise || act == Action::Allin) ++s.raises;
    // Sizes are totals for the player, not additions: an SB that posted 0.5 and raises to 2.5
    // stands at 2.5. Taking the larger value keeps a posted blind when an action's size is
    // smaller, and a fold leaves the chips already bet in the pot.
    if (act != Action::Fold) s.bets[at.p] = std::max(s.bets[at.p], at.sizes[a]);
    if (at.p == node->p) {
      // The hand argument 0 is arbitrary, since only `range`, which covers all classes, is read. A
      // hand that raised 60% of the time and then called 50% arrives with a weight of 0.6 × 0.5 =
      // 0.3.
      const CoachFigures fig = coachNodeFigures(*sol, at, 0);
      for (int c = 0; c < kClassCount; ++c) s.reach[c] = static_cast<float>(s.reach[c] * fig.range[a][c]);
    }
  }
  // The ante is added once for the whole table, not per player.
  s.pot = ante;
  for (double b : s.bets) s.pot += b;
  const double top = *std::max_element(s.bets.begin(), s.bets.end());
  // The price cannot exceed the stack. Against an open to 2.5 with 1 already posted, 1.5 is left
  // to call; it is 0 when nobody has bet more than the hero.
  s.toCall = std::min(top, depth) - s.bets[node->p];
  return s;
}

// Tells the action so far as one sentence. Folds are summed up at the start and the end; a fold
// between two other actions is left out.
Text actionsBefore(const SolverSpot& spot) {
  std::vector<const SolverMove*> acts;
  bool folds = false;
  for (const SolverMove& m : spot.path) {
    if (m.action == Action::Fold) folds = true;
    else acts.push_back(&m);
  }
  const int n = spot.players;
  if (acts.empty()) {
    if (!folds) return {"Personne n’a encore parlé.", "Nobody has acted yet."};
    return {"Tous les joueurs avant toi se sont couchés.", "Every player before you has folded."};
  }
  return both([&](Lang l) {
    std::string s;
    for (size_t i = 0; i < acts.size(); ++i) {
      const SolverMove& m = *acts[i];
      // The hero's own earlier actions are told in the second person.
      const bool me = m.seat == spot.node->p;
      std::string part = me ? frEn(l, "tu ", "you ") : seatName(n, m.seat) + " ";
      switch (m.action) {
        case Action::Limp: part += me ? frEn(l, "complètes (limp)", "limp") : frEn(l, "complète (limp)", "limps"); break;
        case Action::Call: part += (me ? frEn(l, "paies ", "call ") : frEn(l, "paye ", "calls ")) + bb(m.size, l); break;
        case Action::Check: part += "check"; break;
        case Action::Allin: part += (me ? frEn(l, "fais tapis (", "shove (") : frEn(l, "fait tapis (", "shoves (")) + bb(m.size, l) + ")"; break;
        case Action::Raise:
          // Level 0 is the first raise, named without a number. After that level + 2 gives the
          // usual count, so level 1 is a 3-bet and level 2 a 4-bet.
          if (m.level == 0) part += (me ? frEn(l, "relances à ", "raise to ") : frEn(l, "relance à ", "raises to ")) + bb(m.size, l);
          else part += std::to_string(m.level + 2) + (me ? frEn(l, "-bet à ", "-bet to ") : frEn(l, "-bet à ", "-bets to ")) + bb(m.size, l);
          break;
        case Action::Fold: break;
      }
      s += (i == 0 ? "" : ", ") + part;
    }
    // `acts` points into spot.path, so a different address means that the path began with a fold.
    if (acts.front() != &spot.path.front()) s = frEn(l, "Les premiers joueurs se couchent, ", "The first players fold, ") + s;
    else s = upperFirst(s);
    // back() is valid because `acts` is not empty here, and so neither is the path.
    const bool foldsAfter = spot.path.back().action == Action::Fold;
    s += foldsAfter ? frEn(l, ", les autres se couchent jusqu’à toi.", ", the others fold to you.") : ".";
    return s;
  });
}

// A raise or an all-in shows the total it goes to, but a call shows the chips still to add. With 1
// posted against a bet of 2.5, the label is "Call 1.5 BB".
Text actionLabel(const SolverSpot& spot, int a) {
  const DecisionNode& node = *spot.node;
  const double size = node.sizes[a];
  switch (node.actions[a]) {
    case Action::Fold: return same("Fold");
    case Action::Check: return same("Check");
    case Action::Limp: return same("Limp");
    case Action::Call: return both([&](Lang l) { return "Call " + bb(std::min(size, spot.depth) - spot.bets[node.p], l); });
    case Action::Allin: return both([&](Lang l) { return frEn(l, "Tapis (", "All-in (") + bb(size, l) + ")"; });
    case Action::Raise:
      return both([&](Lang l) {
        if (node.level == 0) return frEn(l, "Relance à ", "Raise to ") + bb(size, l);
        return std::to_string(node.level + 2) + frEn(l, "-bet à ", "-bet to ") + bb(size, l);
      });
  }
  return same("");
}

// Both vectors are indexed by the position of the action in the node, the same index actionLabel
// takes.
SolverHand solverHand(const SolverSpot& spot, int cls) {
  CoachFigures fig = coachNodeFigures(*spot.solution, *spot.node, cls);
  return {std::move(fig.freq), std::move(fig.ev)};
}

// Share of each action among the hands that arrive at the node, in node order. A class counts by
// reach times combos: a pair with 6 combos reaching half the time weighs 3, an offsuit hand with
// 12 arriving in full weighs 12. If nothing arrives, the shares stay 0.
std::vector<double> actionSplit(const SolverSpot& spot) {
  const DecisionNode& node = *spot.node;
  const CoachFigures fig = coachNodeFigures(*spot.solution, node, 0);
  std::vector<double> share(node.actions.size(), 0.0);
  double total = 0;
  for (int c = 0; c < kClassCount; ++c) {
    const double w = spot.reach[c] * handClass(c).comboCount();
    total += w;
    for (size_t a = 0; a < share.size(); ++a) share[a] += w * fig.range[a][c];
  }
  if (total > 0)
    for (double& x : share) x /= total;
  return share;
}

// Unlike actionSplit, this divides by all starting combos. If half the hands arrive and half of
// those fold, the result is 25%, not 50%.
double playedShare(const SolverSpot& spot) {
  const DecisionNode& node = *spot.node;
  const CoachFigures fig = coachNodeFigures(*spot.solution, node, 0);
  double played = 0;
  for (int c = 0; c < kClassCount; ++c) {
    double fold = 0;
    for (size_t a = 0; a < node.actions.size(); ++a)
      if (node.actions[a] == Action::Fold) fold += fig.range[a][c];
    played += spot.reach[c] * handClass(c).comboCount() * (1 - fold);
  }
  return played / kComboCount;
}

Text actionSplitText(const SolverSpot& spot) {
  const std::vector<double> split = actionSplit(spot);
  return both([&](Lang l) {
    std::string s;
    for (size_t a = 0; a < split.size(); ++a)
      s += (a ? " · " : "") + inLang(actionLabel(spot, static_cast<int>(a)), l) + " " + pct(split[a], l);
    return s;
  });
}

ExplainBlock solverSaysBlock(const SolverSpot& spot, int cls) {
  const SolverHand h = solverHand(spot, cls);
  const DecisionNode& node = *spot.node;
  const int q = static_cast<int>(node.actions.size());
  // The best action is chosen by EV, not by frequency. The strict comparison keeps the earlier
  // action on a tie.
  int best = 0;
  for (int a = 1; a < q; ++a)
    if (h.ev[a] > h.ev[best]) best = a;
  // Splits what lies in front of the players into posted blinds and the chips added on top.
  // Heads-up after a raise to 2.5, the blinds are 0.5 + 1 = 1.5 and the bets 2, which together
  // make the pot of 3.5.
  double blinds = 0, bets = 0;
  for (int i = 0; i < spot.players; ++i) {
    const double posted = i == spot.players - 1 ? 1.0 : (i == (spot.players == 2 ? 0 : spot.players - 2) ? 0.5 : 0.0);
    blinds += std::min(posted, spot.bets[i]);
    bets += spot.bets[i] - std::min(posted, spot.bets[i]);
  }
  const std::string name = handClass(cls).name;
  ExplainBlock blk;
  blk.title = {"Ce que dit le solveur", "What the solver says"};
  blk.lines.push_back(both([&](Lang l) {
    std::string s = frEn(l, "Pot : ", "Pot: ") + bb(spot.pot, l) + frEn(l, " (blindes ", " (blinds ") + bb(blinds, l);
    if (spot.ante > 0) s += ", ante " + bb(spot.ante, l);
    if (bets > 0) s += frEn(l, ", mises ", ", bets ") + bb(bets, l);
    return s + ").";
  }));
  // An unraised pot gets no price line, even though a player may still owe part of a blind.
  // Otherwise spot.pot does not yet include the call, so it is added: 1.5 / (3.5 + 1.5) = 30%.
  if (spot.raises > 0 && spot.toCall > 0) {
    const double need = spot.toCall / (spot.pot + spot.toCall);
    blk.lines.push_back(both([&](Lang l) {
      return frEn(l, "À payer : ", "To call: ") + bb(spot.toCall, l) + frEn(l, " ; équité requise ", "; required equity ") + num(spot.toCall, l) +
             " ÷ (" + num(spot.pot, l) + " + " + num(spot.toCall, l) + ") = " + pct1(need, l) +
             frEn(l, " pour un call sans action derrière.", " for a call with no action behind.");
    }));
  }
  blk.lines.push_back(both([&](Lang l) {
    std::string s = frEn(l, "Fréquences du solveur pour ", "Solver frequencies for ") + name + frEn(l, " : ", ": ");
    for (int a = 0; a < q; ++a) s += (a ? " · " : "") + inLang(actionLabel(spot, a), l) + " " + pct(h.freq[a], l);
    return s + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    std::string s = frEn(l, "EV de chaque action pour ", "EV of each action for ") + name +
                    frEn(l, " (par rapport au tapis de départ) : ", " (relative to the stack at the start of the hand): ");
    for (int a = 0; a < q; ++a) s += (a ? " · " : "") + inLang(actionLabel(spot, a), l) + " " + sbb(h.ev[a], l);
    return s + ".";
  }));
  blk.lines.push_back(both([&](Lang l) {
    return frEn(l, "Meilleure action : ", "Best action: ") + inLang(actionLabel(spot, best), l) + ".";
  }));
  // The 10% and 0.05 BB are part of fixed prose; nothing in this function applies them to the
  // hand.
  blk.lines.push_back({"Une action jouée au moins 10 % du temps, ou à moins de 0,05 BB de la meilleure, est correcte : à l’équilibre, les "
                       "actions d’une stratégie mixte ont la même EV.",
                       "An action played at least 10% of the time, or within 0.05 BB of the best one, is correct: at equilibrium, the "
                       "actions of a mixed strategy have the same EV."});
  return blk;
}

// Puts actionSplitText into a block, so its percentages refer to the hands that arrive here and
// not to all starting hands.
ExplainBlock fullRangeBlock(const SolverSpot& spot) {
  ExplainBlock blk;
  blk.title = {"La range complète à ce spot", "The full range in this spot"};
  const std::string who = seatName(spot.players, spot.node->p);
  blk.lines.push_back(both([&](Lang l) {
    return who + frEn(l, ", sur toutes les mains qui arrivent ici : ", ", over every hand that reaches this spot: ") +
           inLang(actionSplitText(spot), l) + ".";
  }));
  return blk;
}

}  // namespace vaskel
