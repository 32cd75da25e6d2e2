/*
 * Turns stacks into prize equity and measures how a hand changes it. The core works on raw arrays
 * and walks over the sets of players already placed; the vector functions wrap it, one scaling
 * huge stacks, another ranking busted players below the live ones. The value change then subtracts
 * the equity of the starting stacks. A fixed prize structure feeds the reference functions, and
 * the two checks at the end report bad lists as errors, where the valuation itself only asserts
 * the player count.
 */
#include "icm/icm.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numeric>

namespace vaskel {

void icmEquityInto(const double* stacks, int n, const double* payouts, int paid, double* out) {
  assert(n >= 0 && n <= kMaxIcmPlayers);
  std::fill(out, out + n, 0.0);
  // Live players, in list order; the busted ones follow them in list order.
  int live[kMaxIcmPlayers], nLive = 0;
  double total = 0;
  for (int i = 0; i < n; ++i)
    if (stacks[i] > 0) {
      live[nLive++] = i;
      total += stacks[i];
    }
  // Without any chips there is nobody to rank, and out keeps its zeros.
  if (!(total > 0)) return;
  // Busted players start right after the live ones: stacks 50, 0, 30, 0 with three prizes give the
  // second player payouts[2] and the fourth nothing.
  int place = nLive;
  for (int i = 0; i < n; ++i)
    if (!(stacks[i] > 0)) {
      if (place < paid) out[i] = payouts[place];
      ++place;
    }

  const int places = std::min(paid, nLive);
  if (places <= 0) return;
  // Forward over the sets of players already placed (bit k = live[k]):
  // reach[m] = probability that exactly the players of m took the first
  // |m| places. Subset sums are built by additions only, so the chips left
  // for the open places never come from a cancelling subtraction.
  const unsigned full = (1u << nLive) - 1;
  double reach[1u << kMaxIcmPlayers];
  double sum[1u << kMaxIcmPlayers];
  double s[kMaxIcmPlayers];
  for (int k = 0; k < nLive; ++k) s[k] = stacks[live[k]];
  sum[0] = 0;
  // Clearing the lowest bit leaves a smaller mask whose sum is already known: sum[6] is sum[4] +
  // s[1].
  for (unsigned m = 1; m <= full; ++m) sum[m] = sum[m & (m - 1)] + s[std::countr_zero(m)];
  std::fill(reach, reach + full + 1, 0.0);
  reach[0] = 1;
  double eq[kMaxIcmPlayers] = {};
  // Adding a player always gives a larger mask, so in ascending order reach[m] is complete when it
  // is read. The full set is left out: it has no open place, and its sum of open chips would be a
  // division by zero.
  for (unsigned m = 0; m < full; ++m) {
    const double r = reach[m];
    if (r == 0) continue;
    const int k = std::popcount(m);
    // The next place to fill is k, counted from 0; beyond the paid places it adds no equity.
    if (k >= places) continue;
    const unsigned open = full & ~m;
    const double f = r / sum[open];
    const double pay = payouts[k];
    // Each open player x takes place k with probability r * s[x] / sum[open]. Stacks 60 and 40
    // with prizes 70 and 30: the empty set gives 42 and 28, then the sets of one add 0.4 * 30 = 12
    // and 0.6 * 30 = 18, for 54 and 46.
    for (unsigned rest = open; rest; rest &= rest - 1) {
      const int x = std::countr_zero(rest);
      const double p = f * s[x];
      eq[x] += p * pay;
      reach[m | (1u << x)] += p;
    }
  }
  for (int k = 0; k < nLive; ++k) out[live[k]] = eq[k];
}

std::vector<double> icmEquity(const std::vector<double>& stacks, const std::vector<double>& payouts) {
  const int n = static_cast<int>(stacks.size());
  assert(n <= kMaxIcmPlayers);
  std::vector<double> out(n);
  // Equity depends only on the ratios of the stacks: huge stacks are scaled
  // to the largest first, as their sums would overflow.
  const double largest = n ? *std::max_element(stacks.begin(), stacks.end()) : 0;
  if (largest > 1e100) {
    std::vector<double> scaled(stacks);
    for (double& s : scaled) s /= largest;
    icmEquityInto(scaled.data(), n, payouts.data(), std::min<int>(static_cast<int>(payouts.size()), n), out.data());
    return out;
  }
  icmEquityInto(stacks.data(), n, payouts.data(), std::min<int>(static_cast<int>(payouts.size()), n), out.data());
  return out;
}

std::vector<double> icmOfFinalStacks(const std::vector<double>& finals, const std::vector<double>& starting,
                                     const std::vector<double>& payouts) {
  const int n = static_cast<int>(finals.size());
  constexpr double kAlive = 0.000000001;
  std::vector<double> out(n, 0.0);
  std::vector<int> live, busted;
  // A remainder of at most kAlive counts as busted, so a rounding residue does not earn a live
  // place.
  for (int i = 0; i < n; ++i) (finals[i] > kAlive ? live : busted).push_back(i);
  auto pay = [&](size_t place) { return place < payouts.size() ? payouts[place] : 0.0; };

  std::vector<double> liveStacks, livePay;
  for (int i : live) liveStacks.push_back(finals[i]);
  for (size_t k = 0; k < live.size(); ++k) livePay.push_back(pay(k));
  std::vector<double> eq = icmEquity(liveStacks, livePay);
  for (size_t k = 0; k < live.size(); ++k) out[live[k]] = eq[k];

  auto start = [&](int i) { return i < static_cast<int>(starting.size()) ? starting[i] : 0.0; };
  // Larger starting stacks come first, which also brings equal ones next to each other for the
  // grouping below.
  std::stable_sort(busted.begin(), busted.end(), [&](int a, int b) { return start(a) > start(b); });
  size_t place = live.size();
  for (size_t g = 0; g < busted.size();) {
    size_t e = g + 1;
    while (e < busted.size() && std::fabs(start(busted[e]) - start(busted[g])) <= kAlive) ++e;
    // The group splits the prizes of all the places it covers: with one live player, two equal
    // busted stacks and prizes 50, 30, 20, each gets (30 + 20) / 2 = 25.
    double share = 0;
    for (size_t k = g; k < e; ++k) share += pay(place + (k - g));
    share /= static_cast<double>(e - g);
    for (size_t k = g; k < e; ++k) out[busted[k]] = share;
    place += e - g;
    g = e;
  }
  return out;
}

const std::array<double, 9>& referencePayouts() {
  // Computed once, on the first call, and shared by all later ones.
  static const std::array<double, 9> p = [] {
    constexpr int kPaid = 15;
    constexpr double kFloor = 1.4;  // percent of the pool every paid place gets
    double w[kPaid], sw = 0;
    for (int k = 0; k < kPaid; ++k) sw += w[k] = 1.0 / std::pow(k + 1.0, 0.95);
    std::array<double, 9> out{};
    // The floors take 15 * 1.4 = 21 percent, and the other 79 are split by weight. The weights are
    // summed over all 15 places, so the nine kept here add up to less than 1.
    for (int k = 0; k < 9; ++k) out[k] = (kFloor + (100 - kPaid * kFloor) * w[k] / sw) / 100;
    return out;
  }();
  return p;
}

std::vector<double> firstReferencePayouts(int n) {
  // Keeps the range below inside the nine stored places; a longer list of stacks gets no prize
  // past the ninth.
  n = std::clamp(n, 0, 9);
  return std::vector<double>(referencePayouts().begin(), referencePayouts().begin() + n);
}

std::vector<double> referenceIcm(const std::vector<double>& stacks) {
  return icmEquity(stacks, firstReferencePayouts(static_cast<int>(stacks.size())));
}

double chipValue(const std::vector<double>& stacks) {
  std::vector<double> pay = firstReferencePayouts(static_cast<int>(stacks.size()));
  double chips = std::accumulate(stacks.begin(), stacks.end(), 0.0);
  // Total prizes over total chips, in thousandths; the test avoids dividing by zero when there are
  // no chips.
  return chips > 0 ? 1000 * std::accumulate(pay.begin(), pay.end(), 0.0) / chips : 0.0;
}

std::vector<std::vector<double>> valueChangeOfFinals(const std::vector<std::vector<double>>& finals,
                                                     const std::vector<double>& starting, ValueMode mode,
                                                     const std::vector<double>& payouts) {
  std::vector<std::vector<double>> out;
  std::vector<double> base;
  // The baseline does not depend on the final stacks, so it is computed once for all the lists.
  // Chip mode needs none.
  if (mode == ValueMode::Icm) {
    std::vector<double> firstN(payouts.begin(), payouts.begin() + std::min(payouts.size(), starting.size()));
    base = icmEquity(starting, firstN);
  }
  for (const auto& f : finals) {
    std::vector<double> v(starting.size());
    if (mode == ValueMode::Chip) {
      // A player absent from a short list counts as finishing with 0 and loses his whole starting
      // stack.
      for (size_t i = 0; i < v.size(); ++i) v[i] = (i < f.size() ? f[i] : 0) - starting[i];
    } else {
      std::vector<double> eq = icmOfFinalStacks(f, starting, payouts);
      // Prizes given as fractions of the pool turn into thousandths: equity going from 0.20 to
      // 0.25 is a change of 50.
      for (size_t i = 0; i < v.size(); ++i) v[i] = ((i < eq.size() ? eq[i] : 0) - base[i]) * 1000;
    }
    out.push_back(std::move(v));
  }
  return out;
}

Status checkStacks(const std::vector<double>& stacks, int minPlayers, int maxPlayers) {
  const int n = static_cast<int>(stacks.size());
  if (n < minPlayers || n > maxPlayers)
    return makeError("ICM : " + std::to_string(minPlayers) + " à " + std::to_string(maxPlayers) + " tapis attendus",
                     "ICM: " + std::to_string(minPlayers) + " to " + std::to_string(maxPlayers) + " stacks expected");
  for (double s : stacks) {
    // Tested before the sign because a NaN compares false with everything and would pass the next
    // line.
    if (!std::isfinite(s)) return makeError("ICM : un tapis n’est pas un nombre", "ICM: a stack is not a number");
    // Zero is accepted: it stands for a player already out.
    if (s < 0) return makeError("ICM : un tapis est négatif", "ICM: a stack is negative");
  }
  return okStatus();
}

Status checkPayouts(const std::vector<double>& payouts) {
  if (payouts.empty()) return makeError("ICM : aucun paiement", "ICM: no payouts");
  double sum = 0;
  for (double p : payouts) {
    if (!std::isfinite(p)) return makeError("ICM : un paiement n’est pas un nombre", "ICM: a payout is not a number");
    if (p < 0) return makeError("ICM : un paiement est négatif", "ICM: a payout is negative");
    sum += p;
  }
  // With negatives refused above, this catches the list of zeros; single zero prizes are accepted.
  if (!(sum > 0)) return makeError("ICM : la somme des paiements est nulle", "ICM: the payouts sum to zero");
  return okStatus();
}

}  // namespace vaskel
