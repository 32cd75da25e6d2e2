/*
 * Prices an all-in call and a shove by building the stacks each outcome would leave, running
 * icmEquity on them and weighting the hero's share by the outcome's probability. Stack vectors
 * hold the occupied seats only, so a chair number must go through indexOf before it can index one.
 * shoveIcm takes its callers from the argument or, when that is null, from pushFoldCallers, and
 * its list order is the order of answering. icmSection stands apart: it turns plain names, stacks
 * and payouts into text lines and needs no table.
 */
#include "icm/icm_live.h"

#include <algorithm>
#include <numeric>

#include "core/equity.h"
#include "core/text.h"
#include "icm/icm.h"
#include "icm/icm_format.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {

namespace {

constexpr int kMaxSeats = 10;

// Keeps no more places than there are players; a shorter payout list stays as it is. Payouts 70,
// 30, 10 with two players become 70, 30.
std::vector<double> firstPayouts(const std::vector<double>& payouts, size_t n) {
  return std::vector<double>(payouts.begin(), payouts.begin() + std::min(n, payouts.size()));
}

int indexOf(const std::vector<int>& seats, int chair) {
  auto it = std::find(seats.begin(), seats.end(), chair);
  return it == seats.end() ? -1 : static_cast<int>(it - seats.begin());
}

// ICM equity of one player for the seats' current stacks with a change applied.
template <class Change>
double heroIcm(const TableView& hand, const std::vector<int>& seats, const std::vector<double>& pay, int who,
                Change change) {
  // These are the chips behind, without what is already bet. The change must therefore hand out
  // the whole pot, or chips would vanish from the ICM total.
  std::vector<double> stacks;
  for (int c : seats) stacks.push_back(hand.seats[c]->stack);
  change(stacks);
  return icmEquity(stacks, pay)[who];
}

// Gives the number without a percent sign, because the French and English sentences place the sign
// differently.
std::string pct(double share) { return formatOneDecimal(share * 100); }
std::string money(double v) { return formatFixed(v, 2); }

}  // namespace

std::optional<CallShoveIcm> callShoveIcm(const TableView& hand, int heroSeat, double heroEquity,
                                         const std::vector<double>& payouts) {
  const std::vector<int> seats = occupiedSeats(hand);
  if (seats.size() > kMaxSeats || !occupied(hand, heroSeat)) return std::nullopt;
  // An unfolded opponent marked all-in comes first, the lowest position in `seats` winning when
  // there are several. The bet comparison further down is a fallback for a table where no such
  // opponent is found.
  int shover = -1;
  for (int c : seats)
    if (c != heroSeat && hand.seats[c]->allIn && !hand.seats[c]->folded) {
      shover = c;
      break;
    }
  if (shover < 0)
    for (int c : seats)
      if (c != heroSeat && !hand.seats[c]->folded && hand.seats[c]->bet == hand.currentBet) {
        shover = c;
        break;
      }
  if (shover < 0) return std::nullopt;

  const SeatView& h = *hand.seats[heroSeat];
  const SeatView& s = *hand.seats[shover];
  const int hi = indexOf(seats, heroSeat), vi = indexOf(seats, shover);
  // Example: the hero has 500 behind and 100 posted, the shover has 1000 in, and a folded small
  // blind left 50. F = 1150, N = min(600, 1000) = 600 is the stake both can match, back = 400
  // returns to the shover, P = 1150 - 400 + 500 = 1250, and the hero keeps 500 - 500 = 0.
  const double F = potTotal(hand);
  const double N = std::min(h.stack + h.total, s.stack + s.total);
  const double back = std::max(0.0, s.total - N);  // the shove's part the hero cannot cover
  const double P = F - back + (N - h.total);
  const double heroAfterCall = h.stack - (N - h.total);

  CallShoveIcm r;
  r.pay = firstPayouts(payouts, seats.size());
  r.hero = hi;
  r.villain = vi;
  for (int c : seats) {
    r.names.push_back(hand.seats[c]->name);
    // Unlike the stacks heroIcm works on, these include the current bet, so they are not the
    // inputs of the equities below.
    r.stacks.push_back(hand.seats[c]->stack + hand.seats[c]->bet);
  }
  // Folding hands the whole pot to the shover; other players still in the hand are not modelled.
  r.fold = heroIcm(hand, seats, r.pay, hi, [&](std::vector<double>& st) { st[vi] += F; });
  r.win = heroIcm(hand, seats, r.pay, hi, [&](std::vector<double>& st) {
    st[hi] = heroAfterCall + P;
    // The uncovered part goes back to the shover whether he wins or loses, so a shover with more
    // chips survives a lost showdown.
    st[vi] += back;
  });
  r.lose = heroIcm(hand, seats, r.pay, hi, [&](std::vector<double>& st) {
    st[hi] = heroAfterCall;
    st[vi] += back + P;
  });
  // Keeps the call value between the losing and the winning equity even when the estimate falls
  // outside 0 to 1.
  const double eq = std::clamp(heroEquity, 0.0, 1.0);
  r.call = eq * r.win + (1 - eq) * r.lose;
  r.toCall = N - h.total;
  r.finalPot = P;
  return r;
}

std::vector<ShoveCaller> pushFoldCallers(const TableView& hand, int heroSeat, const Range& shoveRange) {
  std::vector<ShoveCaller> out;
  auto spot = pushSpotFromHand(hand, heroSeat);
  // An empty result means the hand does not fit the push/fold model; shoveIcm then finds nobody to
  // call and returns none.
  if (!spot || !checkSpot(*spot)) return out;
  std::vector<Range> calls = bestResponseCalls(*spot, shoveRange);
  bool after = false;
  // k advances only for unfolded chairs after the hero, because bestResponseCalls lists its ranges
  // in that order. Counting a folded chair would shift each later player onto a wrong range.
  size_t k = 0;
  for (int c : preflopOrder(hand)) {
    if (c == heroSeat) {
      after = true;
      continue;
    }
    if (!after || hand.seats[c]->folded) continue;
    out.push_back({c, calls[k++]});
  }
  return out;
}

std::optional<ShoveIcm> shoveIcm(const TableView& hand, int heroSeat, const Range& shoveRange,
                                 const std::vector<double>& payouts, const std::vector<ShoveCaller>* callers) {
  const std::vector<int> seats = occupiedSeats(hand);
  if (seats.size() > kMaxSeats || !occupied(hand, heroSeat)) return std::nullopt;
  const SeatView& h = *hand.seats[heroSeat];
  if (!h.hole) return std::nullopt;
  const int heroClass = classOf(h.hole->a, h.hole->b);
  // Works on a copy, since the filter below removes entries and the caller's list must stay
  // untouched.
  std::vector<ShoveCaller> list = callers ? *callers : pushFoldCallers(hand, heroSeat, shoveRange);
  // A removed player is treated as one who always folds: he adds no line and takes no probability,
  // but his stack still counts in each ICM calculation.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const ShoveCaller& c) { return !c.range || !occupied(hand, c.chair) || c.chair == heroSeat; }),
             list.end());
  if (list.empty()) return std::nullopt;

  const std::vector<double> pay = firstPayouts(payouts, seats.size());
  const double F = potTotal(hand);
  const int hi = indexOf(seats, heroSeat);
  const int bbi = indexOf(seats, hand.bbSeat);

  ShoveIcm r;
  // A fold is priced as if everybody else folded too, which leaves the pot to the big blind.
  r.fold = heroIcm(hand, seats, pay, hi, [&](std::vector<double>& st) {
    if (bbi >= 0) st[bbi] += F;
  });
  // Probability that nobody so far has called. It shrinks through the loop, so the list must be in
  // order of action.
  double p = 1;
  std::vector<std::string> callerLines;
  for (const ShoveCaller& c : list) {
    const SeatView& v = *hand.seats[c.chair];
    const int vi = indexOf(seats, c.chair);
    // The range's width serves as the calling probability and ignores the hero's own cards.
    const double k = rangeWidth(*c.range);
    const double C = equityVsRange(heroClass, *c.range);
    const double N = std::min(h.stack + h.total, v.stack + v.total);
    // The live bets are taken out of F and replaced by two full stakes N, leaving folded money as
    // dead chips. With F = 150, a hero with 1000 and nothing posted, and a small blind with 950
    // behind and 50 posted, N = 1000 and T = 150 - 0 - 50 + 2000 = 2100.
    const double T = F - std::min(h.total, N) - std::min(v.total, N) + 2 * N;
    const double I = heroIcm(hand, seats, pay, hi, [&](std::vector<double>& st) {
      st[hi] = h.stack + h.total - N + T;
      st[vi] = v.stack + v.total - N;
    });
    const double G = heroIcm(hand, seats, pay, hi, [&](std::vector<double>& st) {
      st[hi] = h.stack + h.total - N;
      st[vi] = v.stack + v.total - N + T;
    });
    // W is the chance that this player is the first to call. The hand is then settled heads-up, so
    // a second caller is not modelled. With widths 0.2 and 0.5 the weights are 0.2 and 0.8 × 0.5 =
    // 0.4, and 0.4 is left for nobody calling.
    const double W = p * k;
    r.push += W * (C * I + (1 - C) * G);
    callerLines.push_back(
        t(v.name + " paye " + pct(k) + " % des mains (P = " + pct(W) + " %) ; ton équité " + pct(C) +
              " % ; si tu gagnes " + money(I) + " $, si tu perds " + money(G) + " $.",
          v.name + " calls " + pct(k) + "% of hands (P = " + pct(W) + "%); your equity " + pct(C) +
              "%; if you win $" + money(I) + ", if you lose $" + money(G) + "."));
    p *= 1 - k;
  }
  const double B = heroIcm(hand, seats, pay, hi, [&](std::vector<double>& st) { st[hi] += F; });
  r.push += p * B;
  // This line is shown first but needs the final p, which is why the callers' lines were collected
  // separately.
  r.lines.push_back(t("Personne ne paye (P = " + pct(p) + " %) : tu ramasses le pot, " + money(B) + " $ d'équité.",
                      "Nobody calls (P = " + pct(p) + "%): you take the pot, $" + money(B) + " of equity."));
  r.lines.insert(r.lines.end(), callerLines.begin(), callerLines.end());
  r.lines.push_back(t("$EV(tapis) = Σ P × $ = " + money(r.push) + " $ ; $EV(fold) = " + money(r.fold) +
                          " $ (pot rendu à la BB).",
                      "$EV(shove) = Σ P × $ = $" + money(r.push) + "; $EV(fold) = $" + money(r.fold) +
                          " (pot returned to the BB)."));
  return r;
}

IcmSection icmSection(const std::vector<std::string>& names, const std::vector<double>& stacks,
                      const std::vector<double>& payouts, int heroIndex) {
  IcmSection s;
  s.title = "ICM";
  // Names and stacks may differ in length; the surplus of the longer list is ignored.
  const size_t n = std::min(names.size(), stacks.size());
  std::vector<double> st(stacks.begin(), stacks.begin() + n);
  const std::vector<double> pay = firstPayouts(payouts, n);
  std::string list;
  for (size_t k = 0; k < pay.size(); ++k) list += (k ? " · " : "") + formatMoney(pay[k]);
  s.lines.push_back(t("Paiements restants : ", "Remaining payouts: ") + list + ".");
  s.lines.push_back(t("P(finir 1er) = tapis ÷ total des jetons ; P(finir 2e) = Σ sur les autres j de P(j 1er) × "
                      "tapis ÷ (total − tapis de j), et ainsi de suite (Malmuth-Harville).",
                      "P(finish 1st) = stack ÷ total chips; P(finish 2nd) = Σ over the other players j of P(j 1st) × "
                      "stack ÷ (total − j's stack), and so on (Malmuth-Harville)."));
  double total = 0;
  // A negative stack counts as zero here and in the chip shares below, so it cannot push another
  // player's share above 100%.
  for (double v : st) total += std::max(0.0, v);
  // Sums only the places kept for n players, so the equity shares refer to money that can still be
  // won.
  const double pool = std::accumulate(pay.begin(), pay.end(), 0.0);
  auto share = [](double part, double whole) { return whole > 0 ? part / whole : 0.0; };
  // With no players, or more than icmEquity's limit here, the section keeps just the payouts and
  // the rule.
  if (n > 0 && n <= static_cast<size_t>(kMaxIcmPlayers)) {
    if (heroIndex >= 0 && static_cast<size_t>(heroIndex) < n) {
      const double mine = std::max(0.0, st[heroIndex]);
      s.lines.push_back(t("Toi : P(1er) = ", "You: P(1st) = ") + formatOneDecimal(mine) + " ÷ " +
                        formatOneDecimal(total) + " = " + formatPercent1(share(mine, total)) + ".");
    }
    const std::vector<double> eq = icmEquity(st, pay);
    for (size_t k = 0; k < n; ++k) {
      const std::string chips = formatPercent1(share(std::max(0.0, st[k]), total));
      const std::string part = formatPercent1(share(eq[k], pool));
      s.lines.push_back(t(names[k] + " : " + chips + " des jetons → " + money(eq[k]) + " $ d'équité (" + part +
                              " de la dotation restante).",
                          names[k] + ": " + chips + " of the chips → $" + money(eq[k]) + " of equity (" + part +
                              " of the remaining prize pool)."));
    }
  }
  return s;
}

}  // namespace vaskel
