/*
 * Supplies the terminal payoffs that the CFR engine in ClassCfr needs to solve an ICM or chip
 * tree. The constructor computes what does not depend on strategy: payoffs per outcome and seat,
 * and pot shares for two-way flops. During a pass, terminalValues picks a routine by the number of
 * seats still in, reads the frame's reaches and masses, and fills the 169 values of each wanted
 * seat in f.val. A best-response pass fills seat br alone. The routines use f.act and the members
 * acc_, wq_ and wr_ as scratch, so one solver must not evaluate terminals from two threads at
 * once.
 */
#include "strategy/icm/icm_solver.h"

#include <algorithm>
#include <cmath>

#include "core/equity.h"
#include "strategy/icm/icm_terminal.h"
#include "strategy/preflop/preflop_solver.h"

namespace vaskel {

namespace {

// Two-player chance and showdown matrices, [opponent g][holder f] with a
// padded stride: N = pairCount / (combos(f) x 1225), E = N x equity of f.
struct DuelMatrices {
  std::vector<float> n, e;
  DuelMatrices() : n(kClassCount * kClassStride, 0.0f), e(kClassCount * kClassStride, 0.0f) {
    for (int f = 0; f < kClassCount; ++f) {
      const float* pc = pairCountRow(f);
      // With the holder's two cards gone, 50 remain and make 1225 opposing combos. Aces against
      // kings have 6 x 6 = 36 pairs, so n is 36 / (6 x 1225), about 0.0049.
      const double cf = handClass(f).comboCount() * 1225.0;
      for (int g = 0; g < kClassCount; ++g) {
        // Class pairs that cannot be dealt together keep the initial zero in both matrices, as
        // does the padding of the stride.
        if (pc[g] <= 0) continue;
        n[g * kClassStride + f] = static_cast<float>(pc[g] / cf);
        e[g * kClassStride + f] = static_cast<float>(pc[g] / cf * matrixEquity(f, g));
      }
    }
  }
};

const DuelMatrices& duelMatrices() {
  static const DuelMatrices m;
  return m;
}

// Averages a per-class value over one seat's range, weighted by combo share and reach, which gives
// the single number a folded seat needs.
double dotCombos(const double* r, const double* x) {
  const auto& w = comboShares();
  double s = 0;
  for (int c = 0; c < kClassCount; ++c) s += w[c] * r[c] * x[c];
  return s;
}

}  // namespace

IcmSolver::IcmSolver(IcmTree tree, ValueMode mode, std::vector<double> payouts,
                     std::shared_ptr<const ThreeWayOrderTable> three)
    : tree_(std::move(tree)), mode_(mode), payouts_(std::move(payouts)), three_(std::move(three)) {
  const DuelMatrices& dm = duelMatrices();
  terms_.resize(tree_.terms.size());
  for (const IcmTerminal& t : tree_.terms) {
    Term& out = terms_[t.id];
    // The rows keep the order of terminalValueChange, and the evaluators index by it: row 0 when
    // one seat is left, the winner's position for two seats or a three-way flop, orderIndex for a
    // three-way showdown.
    for (const std::vector<double>& d : terminalValueChange(tree_, t, mode_, payouts_)) {
      std::array<double, kMaxSeats> row{};
      for (size_t s = 0; s < d.size() && s < kMaxSeats; ++s) row[s] = d[s];
      out.delta.push_back(row);
    }
    if (t.kind != TermKind::Flop || t.players.size() != 2) continue;
    // Realised share of the pot, as the preflop solver's flop terminals.
    const int a = t.players[0], b = t.players[1];
    // Depth grows with the stack-to-pot ratio and stops at 1 from a ratio of 4. A ratio of 2 gives
    // depth 0.5 and gamma 1.25.
    const double depth = std::min(1.0, t.spr / 4);
    const double gamma = 1 + 0.5 * depth;
    const double posA = postflopOrder(tree_.n, a) > postflopOrder(tree_.n, b) ? 1.0 : 0.85;
    const double posB = posA == 1.0 ? 0.85 : 1.0;
    out.shareA.assign(kClassCount * kStride, 0.0f);
    out.shareB.assign(kClassCount * kStride, 0.0f);
    for (int f = 0; f < kClassCount; ++f) {
      // At depth 0 both factors and gamma are 1, so the share falls back to plain equity.
      const double ra = 1 + (posA * classPlayability(f) - 1) * depth;
      for (int g = 0; g < kClassCount; ++g) {
        const float nfg = dm.n[g * kStride + f];
        if (nfg <= 0) continue;
        const double rb = 1 + (posB * classPlayability(g) - 1) * depth;
        const double p = matrixEquity(f, g);
        const double w = std::pow(p, gamma) * ra;
        const double j = std::pow(1 - p, gamma) * rb;
        // A gamma above 1 widens the favourite's lead: with equal factors, p = 0.6 and gamma 1.5
        // give about 0.65. The 0.5 covers the case where both weights are zero.
        const double share = w + j > 0 ? w / (w + j) : 0.5;
        out.shareA[g * kStride + f] = static_cast<float>(nfg * share);
        // The indices swap because b is now the holder and a the opponent, and the deal weight is
        // taken from b's side. The two shares of a matchup add up to 1.
        out.shareB[f * kStride + g] = static_cast<float>(dm.n[f * kStride + g] * (1 - share));
      }
    }
  }

  // This call belongs in the body: the virtual hooks resolve to this class here and find tree_
  // set, which would not hold in the base constructor.
  prepareCfr();
  acc_.assign(kOrderCount * kThreeWayBuckets, 0.0f);
  wq_.assign(kClassCount, 0.0);
  wr_.assign(kClassCount, 0.0);
}

void IcmSolver::terminalValues(int t, CfrFrame& f, CfrPass pass, int br) {
  const IcmTerminal& term = tree_.terms[t];
  if (term.players.size() == 3) return threeWay(t, f, pass, br);
  if (term.players.size() == 2) return twoWay(t, f, pass, br);
  // With one seat left no cards are compared, so a seat's value is the same for all its classes:
  // its payoff times the masses of the others. A payoff of 2 with masses 0.5 and 0.2 gives 0.2.
  const auto& d = terms_[t].delta[0];
  for (int u = 0; u < tree_.n; ++u) {
    if (pass == CfrPass::BestResponse && u != br) continue;
    double others = 1;
    for (int s = 0; s < tree_.n; ++s)
      if (s != u) others *= f.mass[s];
    std::fill(f.val.data() + u * kClassCount, f.val.data() + (u + 1) * kClassCount, d[u] * others);
  }
}

void IcmSolver::twoWay(int t, CfrFrame& f, CfrPass pass, int br) {
  const IcmTerminal& term = tree_.terms[t];
  const Term& pre = terms_[t];
  const int n = tree_.n;
  const int a = term.players[0], b = term.players[1];
  const auto& d0 = pre.delta[0];  // a first
  const auto& d1 = pre.delta[1];  // b first
  const DuelMatrices& dm = duelMatrices();
  const bool flop = term.kind == TermKind::Flop;
  // A showdown uses one equity matrix for both seats, as it is written from the holder's side.
  // Flop shares depend on position and so need a matrix for each seat.
  const float* ea = flop ? pre.shareA.data() : dm.e.data();
  const float* eb = flop ? pre.shareB.data() : dm.e.data();
  double rest = 1;  // masses of the folded seats
  for (int s = 0; s < n; ++s)
    if (s != a && s != b) rest *= f.mass[s];
  const bool all = pass != CfrPass::BestResponse;
  const bool foldedWanted = all || (br != a && br != b);
  double* x0 = f.act.data();  // scratch: act is rewritten by the parent after each child
  double* x1 = x0 + kClassCount;
  // This block takes a's view, which also serves the folded seats; it is skipped when b alone is
  // wanted.
  if (all || br == a || foldedWanted) {
    classMatVec(dm.n.data(), f.reach[b], 1, x0);
    classMatVec(ea, f.reach[b], 1, x1);
    if (all || br == a) {
      double* out = f.val.data() + a * kClassCount;
      // x0 is the weight of b's range against class c and x1 the part a wins, so this is the
      // losing payoff plus the gain from winning. With payoffs 10 and -10, x0 = 1 and x1 = 0.6, it
      // gives -10 + 20 x 0.6 = 2 before rest.
      for (int c = 0; c < kClassCount; ++c) out[c] = rest * (d1[a] * x0[c] + (d0[a] - d1[a]) * x1[c]);
    }
    if (foldedWanted) {
      // m weighs all deals of the two live hands and w those won by a. A folded seat's payoff
      // depends on who wins, though not on its own class.
      const double m = dotCombos(f.reach[a], x0), w = dotCombos(f.reach[a], x1);
      for (int s = 0; s < n; ++s) {
        if (s == a || s == b || (!all && s != br)) continue;
        double others = 1;
        // The seat's own mass is left out, since its value must not include its own reach.
        for (int k = 0; k < n; ++k)
          if (k != a && k != b && k != s) others *= f.mass[k];
        std::fill(f.val.data() + s * kClassCount, f.val.data() + (s + 1) * kClassCount,
                  others * (d1[s] * m + (d0[s] - d1[s]) * w));
      }
    }
  }
  // b's view overwrites x0 and x1, so it has to come after the folded seats have used a's.
  if (all || br == b) {
    classMatVec(dm.n.data(), f.reach[a], 1, x0);
    classMatVec(eb, f.reach[a], 1, x1);
    double* out = f.val.data() + b * kClassCount;
    for (int c = 0; c < kClassCount; ++c) out[c] = rest * (d0[b] * x0[c] + (d1[b] - d0[b]) * x1[c]);
  }
}

void IcmSolver::threeWay(int t, CfrFrame& f, CfrPass pass, int br) {
  const IcmTerminal& term = tree_.terms[t];
  const Term& pre = terms_[t];
  const int n = tree_.n;
  const bool showdown = term.kind == TermKind::Showdown;
  double rest = 1;
  std::array<bool, kMaxSeats> in{};
  for (int s : term.players) in[s] = true;
  for (int s = 0; s < n; ++s)
    if (!in[s]) rest *= f.mass[s];
  const bool all = pass != CfrPass::BestResponse;
  // Stays -1 when br has folded, which sends a best-response pass to the folded branch below.
  int brPos = -1;
  for (int p = 0; p < 3; ++p)
    if (term.players[p] == br) brPos = p;
  static constexpr int kTableOrders[kOrderCount][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

  for (int p = 0; p < 3; ++p) {
    const bool wantSelf = all || brPos == p;
    // The folded seats are valued once, from the first live seat's view, because averaging over
    // that seat's range already covers all three hands.
    const bool wantFolded = p == 0 && (all || brPos < 0);
    if (!wantSelf && !wantFolded) continue;
    // q and r are the other two positions in ascending order: p = 1 gives 0 and 2. role maps the
    // table's numbering, where 0 is the seat being valued, back to these positions.
    const int q = p == 0 ? 1 : 0, r = p == 2 ? 1 : 2;
    const int role[3] = {p, q, r};
    const double* rq = f.reach[term.players[q]];
    const double* rr = f.reach[term.players[r]];
    // The two conditioning seats by group, weighted by combos over the
    // deals left for them.
    constexpr int B = kThreeWayBuckets;
    const auto& of = threeWayBucketOf();
    std::fill(wq_.begin(), wq_.begin() + B, 0.0);
    std::fill(wr_.begin(), wr_.begin() + B, 0.0);
    for (int c = 0; c < kClassCount; ++c) {
      // The second seat draws from 50 cards, 1225 combos, and the third from 48, 1128 combos.
      wq_[of[c]] += rq[c] * handClass(c).comboCount() / 1225.0;
      wr_[of[c]] += rr[c] * handClass(c).comboCount() / 1128.0;
    }
    std::fill(acc_.begin(), acc_.end(), 0.0f);
    for (int iq = 0; iq < B; ++iq) {
      if (wq_[iq] == 0) continue;
      for (int ir = 0; ir < B; ++ir) {
        if (wr_[ir] == 0) continue;
        const float w = static_cast<float>(wq_[iq] * wr_[ir]);
        const float* rows = three_->rows(iq, ir);
        // acc_ ends up holding, for each finishing order and group of the valued seat, the table
        // rows summed over both opponents' ranges.
        for (int k = 0; k < kOrderCount * B; ++k) acc_[k] += w * rows[k];
      }
    }
    // Outcome index of each table order in the terminal's finals.
    int outcome[kOrderCount];
    for (int o = 0; o < kOrderCount; ++o) {
      const int t0 = role[kTableOrders[o][0]], t1 = role[kTableOrders[o][1]], t2 = role[kTableOrders[o][2]];
      // With p = 1 the roles are 1, 0, 2, so table order 0, 1, 2 means position 1 first, then 0,
      // then 2. A showdown needs that full order because side pots can depend on it; a flop
      // terminal looks up the winner alone.
      outcome[o] = showdown ? orderIndex(t0, t1, t2) : t0;
    }
    // Adds payoff times weight over the six orders. Classes of one group read the same entry and
    // so get the same value here.
    auto valueFor = [&](int seat, double* out) {
      std::fill(out, out + kClassCount, 0.0);
      for (int o = 0; o < kOrderCount; ++o) {
        const double d = pre.delta[outcome[o]][seat];
        const float* src = acc_.data() + o * B;
        for (int k = 0; k < kClassCount; ++k) out[k] += d * src[of[k]];
      }
    };
    if (wantSelf) {
      const int seat = term.players[p];
      double* out = f.val.data() + seat * kClassCount;
      valueFor(seat, out);
      for (int k = 0; k < kClassCount; ++k) out[k] *= rest;
    }
    if (wantFolded) {
      // f.act can be borrowed here because the parent rewrites it after each child; f.val would
      // not do, as it already holds results.
      double* scratch = f.act.data();
      const double* rp = f.reach[term.players[p]];
      for (int s = 0; s < n; ++s) {
        if (in[s] || (!all && s != br)) continue;
        valueFor(s, scratch);
        double others = 1;
        for (int k = 0; k < n; ++k)
          if (!in[k] && k != s) others *= f.mass[k];
        std::fill(f.val.data() + s * kClassCount, f.val.data() + (s + 1) * kClassCount,
                  others * dotCombos(rp, scratch));
      }
    }
  }
}

}  // namespace vaskel
