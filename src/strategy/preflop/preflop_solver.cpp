/*
 * Supplies the CFR+ base class with its tree and its terminal payoffs. Preparation turns each
 * showdown or flop terminal into two matrices of net chips, already weighted by matchup chance.
 * During a pass, terminalValues multiplies them by the opponent's reach and scales by the mass of
 * the seats not in the pot, while folded seats and fold winners get one flat value for all
 * classes.
 */
#include "strategy/preflop/preflop_solver.h"

#include <algorithm>
#include <cmath>

#include "core/equity.h"

namespace vaskel {

double classPlayability(int cls) {
  const HandClass& h = handClass(cls);
  if (h.pair) return 1;
  // Ranks run from 0 for a deuce to 12 for an ace. T8o is 8 and 6, so its gap is 1 and its
  // playability 1.02.
  const int gap = h.hi - h.lo - 1;
  double p = 1;
  if (h.suited) p += 0.06;
  if (gap == 0) p += 0.03;
  else if (gap == 1) p += 0.02;
  else if (gap == 2) p += 0.01;
  if (h.lo >= 8) p += 0.02;  // ten or better
  if (!h.suited && h.hi != 12 && h.lo < 7 && gap >= 2) p -= 0.05;
  return p;
}

Result<PreflopSolver> PreflopSolver::create(const SolverConfig& cfg, bool prepare) {
  auto tree = buildSolverTree(cfg.n, cfg.S, cfg.ante);
  if (!tree) return tree.error();
  return PreflopSolver(std::move(*tree), prepare);
}

PreflopSolver::PreflopSolver(SolverTree tree, bool prepare) : tree_(std::move(tree)) {
  // Taken from the tree, as callers may pass one directly. It must be set before prepTerminal,
  // which reads the stack and, through isIP, the seat count.
  cfg_ = SolverConfig{tree_.n, tree_.S, tree_.ante};
  prepareCfr(prepare);
  if (!prepare) return;
  // Sized for every terminal so the terminal id is the index; fold entries stay empty.
  duels_.resize(tree_.terms.size());
  for (size_t t = 0; t < tree_.terms.size(); ++t) prepTerminal(static_cast<int>(t));
}

void PreflopSolver::prepTerminal(int t) {
  const SolverTerminal& term = tree_.terms[t];
  if (term.kind == TermKind::Fold) return;
  const int a = term.a, b = term.b;
  const double pot = term.pot;
  // Stack left behind over the pot. With S = 10, bets of 2 and a pot of 4 this is 2, giving depth
  // 0.5 and gamma 1.25.
  const double d = term.kind == TermKind::Flop ? (cfg_.S - term.bet[a]) / pot : 0.0;
  const double depth = std::min(1.0, d / 4);
  const double gamma = 1 + 0.5 * depth;
  // Realisation factors; 1 at showdown where depth is 0.
  std::array<double, kClassCount> ra{}, rb{};
  const double posA = isIP(a, b) ? 1.0 : 0.85, posB = isIP(b, a) ? 1.0 : 0.85;
  for (int c = 0; c < kClassCount; ++c) {
    const double play = classPlayability(c);
    ra[c] = 1 + (posA * play - 1) * depth;
    rb[c] = 1 + (posB * play - 1) * depth;
  }
  Duel& duel = duels_[t];
  duel.ma.assign(kClassCount * kStride, 0.0f);
  duel.mb.assign(kClassCount * kStride, 0.0f);
  for (int f = 0; f < kClassCount; ++f) {
    const float* pc = pairCountRow(f);
    const double cf = handClass(f).comboCount() * 1225.0;
    for (int g = 0; g < kClassCount; ++g) {
      const double v = pc[g];
      if (v <= 0) continue;
      const double p = matrixEquity(f, g);
      double share;
      // Depth 0 gives gamma exactly 1, where the share is the equity itself.
      if (gamma == 1) {
        share = p;
      } else {
        const double w = std::pow(p, gamma) * ra[f];
        const double j = std::pow(1 - p, gamma) * rb[g];
        share = w + j > 0 ? w / (w + j) : 0.5;
      }
      const double cg = handClass(g).comboCount() * 1225.0;
      // Entries are net of the player's own bet. Both matrices put the holder's class innermost
      // and divide by that holder's own combos, so mb is not simply the negated transpose of ma.
      duel.ma[g * kStride + f] = static_cast<float>(v / cf * (share * pot - term.bet[a]));
      duel.mb[f * kStride + g] = static_cast<float>(v / cg * ((1 - share) * pot - term.bet[b]));
    }
  }
}

void PreflopSolver::terminalValues(int t, CfrFrame& f, CfrPass pass, int br) {
  const SolverTerminal& term = tree_.terms[t];
  const int n = tree_.n;
  // Product of the masses of the seats other than u and skip; a skip of -1 leaves out only u.
  auto othersMass = [&](int u, int skip) {
    double p = 1;
    for (int s = 0; s < n; ++s)
      if (s != u && s != skip) p *= f.mass[s];
    return p;
  };
  for (int u = 0; u < n; ++u) {
    // A best-response pass fills only seat br and leaves the other seats' values untouched.
    if (pass == CfrPass::BestResponse && u != br) continue;
    double* out = f.val.data() + u * kClassCount;
    if (term.kind != TermKind::Fold && (u == term.a || u == term.b)) {
      const Duel& duel = duels_[t];
      const bool isA = u == term.a;
      const int opp = isA ? term.b : term.a;
      // The opponent is left out of the mass because its reach vector already carries its
      // probability.
      classMatVec(isA ? duel.ma.data() : duel.mb.data(), f.reach[opp], othersMass(u, opp), out);
      continue;
    }
    // A seat outside the showdown loses what it bet. A fold winner nets the pot less its own bet:
    // with a pot of 1.5 and a big blind of 1, that is +0.5.
    double pay = -term.bet[u];
    if (term.kind == TermKind::Fold && u == term.winner) pay += term.pot;
    const double v = pay * othersMass(u, -1);
    std::fill(out, out + kClassCount, v);
  }
}

}  // namespace vaskel
