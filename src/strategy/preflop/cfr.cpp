/*
 * Learns and measures strategies by one recursive walk that runs in three modes. Control enters
 * through run(), evaluate() or exploitability(), which start walk() at the root; walkNode() passes
 * each seat's reach down through the frames and brings values per class back up from
 * terminalValues(). The frames are shared by successive walks, so a root value has to be read
 * before the next walk overwrites it. prepareCfr() comes first, since it sizes the tables and
 * frames that the recursion indexes.
 */
#include "strategy/preflop/cfr.h"

#include <algorithm>
#include <cstring>

namespace vaskel {

namespace {

constexpr int C = kClassCount;
constexpr double kTiny = 1e-12;  // masses at or below this count as unreached

// A terminal counts as one level, so a decision whose children are all terminals has depth 2.
// prepareCfr() sizes the frames from this.
int treeDepth(const std::vector<DecisionNode>& nodes, NodeRef ref) {
  if (ref.terminal) return 1;
  int d = 0;
  for (const NodeRef& c : nodes[ref.index].children) d = std::max(d, treeDepth(nodes, c));
  return d + 1;
}

}  // namespace

double rangeMass(const double* range) {
  const auto& w = comboShares();
  double m = 0;
  for (int c = 0; c < C; ++c) m += w[c] * range[c];
  return m;
}

// Regrets of 3, -1 and 1 give shares of 0.75, 0 and 0.25: a negative entry adds nothing to the sum
// and gets nothing from it.
void regretMatchingPlus(const double* r, int q, double* out) {
  for (int c = 0; c < C; ++c) {
    double sum = 0;
    for (int a = 0; a < q; ++a) sum += std::max(0.0, r[a * C + c]);
    if (sum > 0) {
      const double inv = 1 / sum;
      for (int a = 0; a < q; ++a) out[a * C + c] = std::max(0.0, r[a * C + c]) * inv;
    } else {
      for (int a = 0; a < q; ++a) out[a * C + c] = 1.0 / q;
    }
  }
}

void normalisedAverage(const double* s, int q, double* out) {
  for (int c = 0; c < C; ++c) {
    double sum = 0;
    for (int a = 0; a < q; ++a) sum += s[a * C + c];
    for (int a = 0; a < q; ++a) out[a * C + c] = sum > 0 ? s[a * C + c] / sum : 1.0 / q;
  }
}

// The inner loop runs over the full padded stride, so each row of m must have kClassStride
// readable floats; the padding results stay in acc and only the first C reach out.
void classMatVec(const float* m, const double* r, double scale, double* out) {
  alignas(64) float acc[kClassStride] = {};
  for (int g = 0; g < C; ++g) {
    const float w = static_cast<float>(r[g]);
    if (w == 0.0f) continue;
    const float* row = m + g * kClassStride;
    for (int f = 0; f < kClassStride; ++f) acc[f] += row[f] * w;
  }
  for (int f = 0; f < C; ++f) out[f] = acc[f] * scale;
}

// Offsets follow a node's position in the list but are looked up by its id, so the two must agree.
// Nodes with 2 and 3 actions give offsets 0, 338 and 845; the last entry lets actions() size the
// final node.
ClassRegrets::ClassRegrets(const std::vector<DecisionNode>& nodes, bool allocate) {
  size_t off = 0;
  for (const DecisionNode& d : nodes) {
    offset_.push_back(off);
    off += d.actions.size() * C;
  }
  offset_.push_back(off);
  if (!allocate) return;
  regret_.assign(off, 0.0);
  sums_.assign(off, 0.0);
}

void ClassRegrets::strategy(int node, double* out) const {
  regretMatchingPlus(regret_.data() + offset_[node], actions(node), out);
}

void ClassRegrets::average(int node, double* out) const {
  normalisedAverage(sums_.data() + offset_[node], actions(node), out);
}

void ClassRegrets::update(int node, int a, const double* act, const double* value, const double* reach,
                          const double* sigma) {
  const double w = iter_;
  const double* sa = sigma + a * C;
  double* ra = regret_.data() + offset_[node] + a * C;
  double* pa = sums_.data() + offset_[node] + a * C;
  for (int c = 0; c < C; ++c) {
    // The values already carry the other seats' reach, so the actor's own reach enters only the
    // strategy sum. A regret of 2 with an action worth -1 at a node worth 4 falls to -3 and is
    // stored as 0.
    ra[c] = std::max(0.0, ra[c] + act[c] - value[c]);
    pa[c] += w * reach[c] * sa[c];
  }
}

// The size test also turns away a pairing of an allocated table with one that was only laid out.
// The iteration count stays this table's own.
bool ClassRegrets::takeRegrets(const ClassRegrets& from) {
  // Regrets line up only on the same tree: the same nodes at the same offsets.
  if (from.offset_ != offset_ || from.regret_.size() != regret_.size()) return false;
  regret_ = from.regret_;
  return true;
}

void ClassCfr::prepareCfr(bool prepare) {
  const std::vector<DecisionNode>& nodes = cfrNodes();
  // Fresh tables also put the iteration count back to 0.
  regrets_ = ClassRegrets(nodes, prepare);
  prepared_ = prepare;
  if (!prepare) return;
  int qmax = 2;  // a terminal may use two rows of act as scratch
  for (const DecisionNode& d : nodes) qmax = std::max(qmax, static_cast<int>(d.actions.size()));
  evs_.resize(nodes.size());
  for (const DecisionNode& d : nodes) evs_[d.id].assign(d.actions.size() * C, 0.0f);
  reach_.assign(nodes.size(), 0.0);
  gapMean_.assign(nodes.size(), 0.0);
  gapMax_.assign(nodes.size(), 0.0);
  // Sized once here because walkNode() holds references to frames and pointers into their rows
  // while it recurses; resizing during a walk would leave them dangling.
  frames_.resize(treeDepth(nodes, cfrRoot()) + 1);
  for (CfrFrame& f : frames_) {
    f.val.assign(cfrSeats() * C, 0.0);
    f.act.assign(qmax * C, 0.0);
    f.sigma.assign(qmax * C, 0.0);
    f.row.assign(C, 0.0);
  }
  ones_.assign(C, 1.0);
}

void ClassCfr::run(int k) {
  for (int i = 0; i < k; ++i) {
    // Counted before the walk, so the first iteration weighs 1 in the averages and not 0.
    regrets_.nextIteration();
    walk(CfrPass::Update, -1);
  }
}

double ClassCfr::rootValue(int seat) const {
  const auto& w = comboShares();
  const double* v = frames_[0].val.data() + seat * C;
  double out = 0;
  for (int c = 0; c < C; ++c) out += w[c] * v[c];
  return out;
}

std::vector<double> ClassCfr::evaluate() {
  const int n = cfrSeats();
  std::vector<double> out(n, 0.0);
  if (!prepared_) return out;
  walk(CfrPass::Evaluate, -1);
  for (int s = 0; s < n; ++s) out[s] = rootValue(s);
  return out;
}

// The average values are copied out first because the best-response walks reuse the root frame. A
// seat worth 0.25 on average and 0.30 at its best gets 0.05. Those later walks leave evs(),
// reach() and the gaps as evaluate() set them.
std::vector<double> ClassCfr::exploitability() {
  std::vector<double> ev = evaluate();
  if (!prepared_) return ev;
  for (int s = 0; s < cfrSeats(); ++s) {
    walk(CfrPass::BestResponse, s);
    ev[s] = rootValue(s) - ev[s];
  }
  return ev;
}

void ClassCfr::walk(CfrPass pass, int br) {
  if (!prepared_) return;
  CfrFrame& f = frames_[0];
  for (int s = 0; s < cfrSeats(); ++s) {
    f.reach[s] = ones_.data();
    f.mass[s] = 1;
  }
  walkNode(cfrNodes(), cfrRoot(), 0, pass, br);
}

void ClassCfr::walkNode(const std::vector<DecisionNode>& nodes, NodeRef ref, int depth, CfrPass pass, int br) {
  CfrFrame& f = frames_[depth];
  if (ref.terminal) {
    terminalValues(ref.index, f, pass, br);
    return;
  }
  const DecisionNode& node = nodes[ref.index];
  const int n = cfrSeats();
  const int u = node.p;
  const int q = static_cast<int>(node.actions.size());
  double* sigma = f.sigma.data();
  if (pass == CfrPass::Update) regrets_.strategy(node.id, sigma);
  else regrets_.average(node.id, sigma);
  if (pass == CfrPass::Evaluate) {
    double r = 1;
    for (int s = 0; s < n; ++s) r *= f.mass[s];
    reach_[node.id] = r;
  }

  const bool responder = pass == CfrPass::BestResponse && u == br;
  CfrFrame& child = frames_[depth + 1];
  // Copies pointers, not ranges. Only the actor's entry changes from one action to the next, and a
  // best responder's stays as it was, so its values are not scaled by its own choices.
  child.reach = f.reach;
  child.mass = f.mass;
  const double* reachU = f.reach[u];
  for (int a = 0; a < q; ++a) {
    if (!responder) {
      const double* sa = sigma + a * C;
      // One row serves every action in turn: a child's subtree is finished before the next action
      // overwrites it.
      for (int c = 0; c < C; ++c) f.row[c] = reachU[c] * sa[c];
      child.reach[u] = f.row.data();
      child.mass[u] = rangeMass(f.row.data());
    }
    walkNode(nodes, node.children[a], depth + 1, pass, br);
    if (pass != CfrPass::BestResponse || responder)
      std::memcpy(f.act.data() + a * C, child.val.data() + u * C, C * sizeof(double));
    // The other seats' values add up across actions without a weight, because the actor's share is
    // already in the reach handed to the child. Children worth -0.2 and 0.5 to a seat make 0.3.
    for (int s = 0; s < n; ++s) {
      if (s == u || (pass == CfrPass::BestResponse && s != br)) continue;
      double* dst = f.val.data() + s * C;
      const double* src = child.val.data() + s * C;
      if (a == 0) std::memcpy(dst, src, C * sizeof(double));
      else
        for (int c = 0; c < C; ++c) dst[c] += src[c];
    }
  }

  if (pass == CfrPass::BestResponse && !responder) return;
  double* vu = f.val.data() + u * C;
  if (responder) {
    for (int c = 0; c < C; ++c) {
      // The children already hold best-response values, so taking the maximum per class on the way
      // up gives the best reply over the whole subtree.
      double best = f.act[c];
      for (int a = 1; a < q; ++a) best = std::max(best, f.act[a * C + c]);
      vu[c] = best;
    }
    return;
  }
  for (int c = 0; c < C; ++c) {
    double v = 0;
    for (int a = 0; a < q; ++a) v += sigma[a * C + c] * f.act[a * C + c];
    vu[c] = v;
  }
  if (pass == CfrPass::Update) {
    // vu is complete and sigma is a copy, so changing one action's regrets cannot affect the
    // update of the next.
    for (int a = 0; a < q; ++a) regrets_.update(node.id, a, f.act.data() + a * C, vu, reachU, sigma);
    return;
  }
  // Evaluate: per-class values given the node is reached, and the gaps.
  double others = 1;
  for (int s = 0; s < n; ++s)
    if (s != u) others *= f.mass[s];
  std::vector<float>& ev = evs_[node.id];
  // Dividing by the others' mass turns a reach-weighted value into one given that the node is
  // reached: -0.3 at mass 0.2 becomes -1.5. A node the others practically never reach gets zeros
  // instead of a huge quotient.
  const double scale = others > kTiny ? 1 / others : 0;
  for (int i = 0; i < q * C; ++i) ev[i] = static_cast<float>(f.act[i] * scale);
  const auto& w = comboShares();
  double sum = 0, weight = 0, mx = 0;
  for (int c = 0; c < C; ++c) {
    if (reachU[c] <= 0) continue;
    double best = f.act[c], mix = 0;
    for (int a = 0; a < q; ++a) {
      best = std::max(best, f.act[a * C + c]);
      mix += sigma[a * C + c] * f.act[a * C + c];
    }
    // Actions worth 2 and 1, played 75% and 25%, mix to 1.75 and leave a gap of 0.25.
    const double gap = (best - mix) * scale;
    sum += w[c] * reachU[c] * gap;
    weight += w[c] * reachU[c];
    mx = std::max(mx, gap);
  }
  gapMean_[node.id] = weight > 0 ? sum / weight : 0;
  gapMax_[node.id] = mx;
}

}  // namespace vaskel
