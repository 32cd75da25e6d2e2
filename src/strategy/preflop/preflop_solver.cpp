#include "strategy/preflop/preflop_solver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/equity.h"
#include "strategy/class_strategy.h"

namespace vaskel {

namespace {

constexpr double kTiny = 1e-12;  // masses at or below this count as unreached

int treeDepth(const SolverTree& t, NodeRef ref) {
  if (ref.terminal) return 1;
  int d = 0;
  for (const NodeRef& c : t.nodes[ref.index].children) d = std::max(d, treeDepth(t, c));
  return d + 1;
}

// out[f] = scale * sum over g of m[g][f] * r[g]; rows with no reach are skipped.
void matVec(const float* m, int stride, const double* r, double scale, double* out) {
  alignas(64) float acc[176] = {};
  for (int g = 0; g < kClassCount; ++g) {
    const float w = static_cast<float>(r[g]);
    if (w == 0.0f) continue;
    const float* row = m + g * stride;
    for (int f = 0; f < 176; ++f) acc[f] += row[f] * w;
  }
  for (int f = 0; f < kClassCount; ++f) out[f] = acc[f] * scale;
}

}  // namespace

double classPlayability(int cls) {
  const HandClass& h = handClass(cls);
  if (h.pair) return 1;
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
  cfg_ = SolverConfig{tree_.n, tree_.S, tree_.ante};
  size_t off = 0;
  int qmax = 1;
  for (const DecisionNode& d : tree_.nodes) {
    offset_.push_back(off);
    off += d.actions.size() * kClassCount;
    qmax = std::max(qmax, static_cast<int>(d.actions.size()));
  }
  offset_.push_back(off);
  if (!prepare) return;
  prepared_ = true;
  regret_.assign(off, 0.0);
  avg_.assign(off, 0.0);
  evs_.resize(tree_.nodes.size());
  for (const DecisionNode& d : tree_.nodes) evs_[d.id].assign(d.actions.size() * kClassCount, 0.0f);
  duels_.resize(tree_.terms.size());
  for (size_t t = 0; t < tree_.terms.size(); ++t) prepTerminal(static_cast<int>(t));
  frames_.resize(treeDepth(tree_, tree_.root) + 1);
  for (Frame& f : frames_) {
    f.val.assign(tree_.n * kClassCount, 0.0);
    f.act.assign(qmax * kClassCount, 0.0);
    f.sigma.assign(qmax * kClassCount, 0.0);
    f.row.assign(kClassCount, 0.0);
  }
  ones_.assign(kClassCount, 1.0);
}

double PreflopSolver::mass(const double* range) { return rangeMass(range); }

void PreflopSolver::prepTerminal(int t) {
  const SolverTerminal& term = tree_.terms[t];
  if (term.kind == TermKind::Fold) return;
  const int a = term.a, b = term.b;
  const double pot = term.pot;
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
      if (gamma == 1) {
        share = p;
      } else {
        const double w = std::pow(p, gamma) * ra[f];
        const double j = std::pow(1 - p, gamma) * rb[g];
        share = w + j > 0 ? w / (w + j) : 0.5;
      }
      const double cg = handClass(g).comboCount() * 1225.0;
      duel.ma[g * kStride + f] = static_cast<float>(v / cf * (share * pot - term.bet[a]));
      duel.mb[f * kStride + g] = static_cast<float>(v / cg * ((1 - share) * pot - term.bet[b]));
    }
  }
}

void PreflopSolver::strategy(int node, double* out) const {
  regretMatchingPlus(regret_.data() + offset_[node], static_cast<int>(tree_.nodes[node].actions.size()), out);
}

void PreflopSolver::avgStrategy(int node, double* out) const {
  const int q = static_cast<int>(tree_.nodes[node].actions.size());
  normalisedAverage(avg_.data() + offset_[node], q, out);
}

void PreflopSolver::run(int k) {
  for (int i = 0; i < k; ++i) {
    ++iter_;
    walk(Mode::Update);
  }
}

void PreflopSolver::walk(Mode mode, int br) {
  if (!prepared_) return;
  Frame& f = frames_[0];
  for (int s = 0; s < tree_.n; ++s) {
    f.reach[s] = ones_.data();
    f.mass[s] = 1;
  }
  walkNode(tree_.root, 0, mode, br);
}

std::vector<double> PreflopSolver::seatValues() const {
  const auto& w = comboShares();
  std::vector<double> out(tree_.n, 0.0);
  for (int s = 0; s < tree_.n; ++s) {
    const double* v = rootValues(s);
    for (int c = 0; c < kClassCount; ++c) out[s] += w[c] * v[c];
  }
  return out;
}

std::vector<double> PreflopSolver::evaluate() {
  if (!prepared_) return std::vector<double>(tree_.n, 0.0);
  walk(Mode::Evaluate);
  return seatValues();
}

std::vector<double> PreflopSolver::exploitability() {
  std::vector<double> ev = evaluate();
  if (!prepared_) return ev;
  const auto& w = comboShares();
  for (int s = 0; s < tree_.n; ++s) {
    walk(Mode::BestResponse, s);
    double best = 0;
    const double* v = rootValues(s);
    for (int c = 0; c < kClassCount; ++c) best += w[c] * v[c];
    ev[s] = best - ev[s];
  }
  return ev;
}

void PreflopSolver::terminalValues(int t, Frame& f, Mode mode, int br) const {
  const SolverTerminal& term = tree_.terms[t];
  const int n = tree_.n;
  auto othersMass = [&](int u, int skip) {
    double p = 1;
    for (int s = 0; s < n; ++s)
      if (s != u && s != skip) p *= f.mass[s];
    return p;
  };
  for (int u = 0; u < n; ++u) {
    if (mode == Mode::BestResponse && u != br) continue;
    double* out = f.val.data() + u * kClassCount;
    if (term.kind != TermKind::Fold && (u == term.a || u == term.b)) {
      const Duel& duel = duels_[t];
      const bool isA = u == term.a;
      const int opp = isA ? term.b : term.a;
      matVec(isA ? duel.ma.data() : duel.mb.data(), kStride, f.reach[opp], othersMass(u, opp), out);
      continue;
    }
    double pay = -term.bet[u];
    if (term.kind == TermKind::Fold && u == term.winner) pay += term.pot;
    const double v = pay * othersMass(u, -1);
    std::fill(out, out + kClassCount, v);
  }
}

void PreflopSolver::walkNode(NodeRef ref, int depth, Mode mode, int br) {
  Frame& f = frames_[depth];
  if (ref.terminal) {
    terminalValues(ref.index, f, mode, br);
    return;
  }
  const DecisionNode& node = tree_.nodes[ref.index];
  const int n = tree_.n;
  const int u = node.p;
  const int q = static_cast<int>(node.actions.size());
  double* sigma = f.sigma.data();
  if (mode == Mode::Update) strategy(node.id, sigma);
  else avgStrategy(node.id, sigma);

  const bool responder = mode == Mode::BestResponse && u == br;
  Frame& child = frames_[depth + 1];
  child.reach = f.reach;
  child.mass = f.mass;
  const double* reachU = f.reach[u];
  for (int a = 0; a < q; ++a) {
    if (!responder) {
      const double* sa = sigma + a * kClassCount;
      for (int c = 0; c < kClassCount; ++c) f.row[c] = reachU[c] * sa[c];
      child.reach[u] = f.row.data();
      child.mass[u] = mass(f.row.data());
    }
    walkNode(node.children[a], depth + 1, mode, br);
    if (mode != Mode::BestResponse || responder)
      std::memcpy(f.act.data() + a * kClassCount, child.val.data() + u * kClassCount, kClassCount * sizeof(double));
    for (int s = 0; s < n; ++s) {
      if (s == u || (mode == Mode::BestResponse && s != br)) continue;
      double* dst = f.val.data() + s * kClassCount;
      const double* src = child.val.data() + s * kClassCount;
      if (a == 0) std::memcpy(dst, src, kClassCount * sizeof(double));
      else
        for (int c = 0; c < kClassCount; ++c) dst[c] += src[c];
    }
  }

  if (mode == Mode::BestResponse && !responder) return;
  double* vu = f.val.data() + u * kClassCount;
  if (responder) {
    for (int c = 0; c < kClassCount; ++c) {
      double best = f.act[c];
      for (int a = 1; a < q; ++a) best = std::max(best, f.act[a * kClassCount + c]);
      vu[c] = best;
    }
    return;
  }
  for (int c = 0; c < kClassCount; ++c) {
    double v = 0;
    for (int a = 0; a < q; ++a) v += sigma[a * kClassCount + c] * f.act[a * kClassCount + c];
    vu[c] = v;
  }
  if (mode == Mode::Update) {
    double* r = regret_.data() + offset_[node.id];
    double* s = avg_.data() + offset_[node.id];
    const double w = iter_;
    for (int a = 0; a < q; ++a) {
      const double* act = f.act.data() + a * kClassCount;
      const double* sa = sigma + a * kClassCount;
      double* ra = r + a * kClassCount;
      double* pa = s + a * kClassCount;
      for (int c = 0; c < kClassCount; ++c) {
        ra[c] = std::max(0.0, ra[c] + act[c] - vu[c]);
        pa[c] += w * reachU[c] * sa[c];
      }
    }
  } else {
    double others = 1;
    for (int s = 0; s < n; ++s)
      if (s != u) others *= f.mass[s];
    std::vector<float>& ev = evs_[node.id];
    const double scale = others > kTiny ? 1 / others : 0;
    for (int i = 0; i < q * kClassCount; ++i) ev[i] = static_cast<float>(f.act[i] * scale);
  }
}

}  // namespace vaskel
