/*
 * Solves a preflop tree for several seats by iterating on per-class regrets and measures how far
 * the average strategy is from a best response. One pass sends reach probabilities down from the
 * root, values the terminals, the costly ones on a thread pool, and brings the values back up,
 * then updates regrets or, when evaluating, fills the EVs, gaps and best-response values. prepare
 * lays out flat buffers and job lists once, and the passes refill them. run advances the solve;
 * evaluate must come before solution, which copies the EVs, gaps and reaches that the last
 * evaluation left.
 */
#include "strategy/preflop/multiway_solver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "strategy/preflop/four_way_flop.h"
#include "strategy/preflop/multiway_valuation.h"
#include "core/stream_rng.h"
#include "core/work_pool.h"

namespace vaskel {

namespace {

constexpr double kTiny = 1e-12;  // products of masses at or below this count as unreached
constexpr int C = kClassCount;

}  // namespace

std::vector<double> MultiwayEvaluation::exploitability() const {
  std::vector<double> out(values.size());
  for (size_t s = 0; s < values.size(); ++s) out[s] = best[s] - values[s];
  return out;
}

// A tree terminal flattened for the passes. Only the first count entries of players are filled,
// and a fold keeps them at -1. The tensors are held by shared_ptr, so the raw pointers in tensors_
// stay valid as long as the terms do.
struct MultiwaySolver::Term {
  TermKind kind = TermKind::Fold;
  int count = 1;  // players still in
  int players[4] = {-1, -1, -1, -1};
  double bet[kMaxSeats] = {};
  double pot = 0;
  int winner = -1;
  int ip = -1;
  std::shared_ptr<const DuelMatrices> duel;
  std::shared_ptr<const TripleTensors> triple;
  std::shared_ptr<const TripleFlopTensors> flop;
  std::shared_ptr<const QuadFlopModel> quad;
  double mainPot = 0, sidePot = 0;
  int shortSeat = -1;  // three-way with a side pot: the player only in the main pot
  int firstJob = -1;   // three-way: its three jobs
  double cost = 0;
};

// One seat's contraction at a three-player terminal: its value per class is
// scale x sum over slots of coef x sum over g, h of wg[g] wh[h] T_slot[g][h][f].
struct MultiwaySolver::TripleJob {
  int term = 0, seat = 0;
  int g = 0, h = 0;  // the opponents, in the tensors' order
  int slots = 0;
  int pair[3] = {0, 0, 0};  // index of (job, slot) in the tensor lists
  double coef[3] = {0, 0, 0};
  double scale = 0;
  alignas(64) float wg[kPad] = {};
  int nh = 0;
  int hIdx[kClassCount] = {};
  float hW[kClassCount] = {};
};

// Members initialise in declaration order, so tree_ has to be declared ahead of n_, which reads
// from it after the argument has been moved away.
MultiwaySolver::MultiwaySolver(PreflopTree tree, int threads)
    : tree_(std::move(tree)), n_(tree_.n), pool_(std::make_unique<WorkPool>(std::max(1, threads))) {}

MultiwaySolver::~MultiwaySolver() = default;

// A solver is handed out only once prepare has succeeded; on failure the error is returned and the
// unique_ptr destroys the half-built object.
Result<std::unique_ptr<MultiwaySolver>> MultiwaySolver::create(PreflopTree tree, int threads) {
  std::unique_ptr<MultiwaySolver> s(new MultiwaySolver(std::move(tree), threads));
  if (Status ok = s->prepare(); !ok) return ok.error();
  return s;
}

Status MultiwaySolver::prepare() {
  regrets_ = ClassRegrets(tree_.nodes);
  sigma_.assign(regrets_.offset(static_cast<int>(tree_.nodes.size())), 0.0);
  // A row holds one value per seat and class, seat s and class c at s x 169 + c; with three seats
  // that is 507 doubles per node or terminal.
  const size_t row = static_cast<size_t>(n_) * C;
  reach_.assign(tree_.nodes.size() * row, 0.0);
  val_.assign(tree_.nodes.size() * row, 0.0);
  br_.assign(tree_.nodes.size() * row, 0.0);
  treach_.assign(tree_.terms.size() * row, 0.0);
  tval_.assign(tree_.terms.size() * row, 0.0);
  evs_.resize(tree_.nodes.size());
  for (const DecisionNode& d : tree_.nodes) evs_[d.id].assign(d.actions.size() * C, 0.0f);
  gap_.assign(tree_.nodes.size(), NodeGap{});
  fixed_.assign(tree_.nodes.size(), {});
  nodeReach_.assign(tree_.nodes.size(), 0.0f);

  terms_.resize(tree_.terms.size());
  for (const TerminalNode& t : tree_.terms) {
    Term& x = terms_[t.id];
    x.kind = t.kind;
    x.pot = t.pot;
    x.winner = t.winner;
    x.ip = t.ip;
    for (int s = 0; s < n_; ++s) x.bet[s] = t.bet[s];
    x.count = static_cast<int>(t.players.size());
    if (t.kind == TermKind::Fold) {
      x.count = 1;
      x.cost = 1;
      continue;
    }
    if (x.count > 4 || (x.count == 4 && t.kind != TermKind::Flop))
      return makeError("solveur multiway : pot à plus de quatre joueurs, ou tapis à quatre (non évalué)",
                       "multiway solver: pot of more than four players, or a four-way all-in (not valued)");
    for (int k = 0; k < x.count; ++k) x.players[k] = t.players[k];
    const double depth = t.kind == TermKind::Flop ? realisationDepth(t.spr) : 0.0;
    if (x.count == 4) {
      // The table is fetched at the first four-player flop, so trees without one do not need it.
      if (!quadTable_) {
        quadTable_ = fourWayTable();
        if (!quadTable_ || quadTable_->empty())
          return makeError("table des équités à quatre absente", "four-way equity table missing");
      }
      x.quad = quadFlopModel(depth);
      x.cost = 1;
      for (int k = 0; k < 4; ++k) quadJobs_.push_back({static_cast<int>(t.id), k});
      continue;
    }
    if (x.count == 2) {
      x.duel = duelMatrices(depth);
      x.cost = 2 * C;
      continue;
    }
    auto triple = tripleTensors();
    if (!triple) return triple.error();
    x.triple = *triple;
    x.cost = 3.0 * C * C;
    if (t.kind == TermKind::Flop) {
      auto flop = tripleFlopTensors(tripleFlopDepth(t.spr));
      if (!flop) return flop.error();
      x.flop = *flop;
      continue;
    }
    // Pots: the first holds all three (and the ante); a second, if any, the two biggest.
    x.mainPot = t.pots.at(0).amount;
    // The player in the pot but missing from pots[1] is the short one; without a second pot
    // shortSeat stays -1 and sidePot 0.
    if (t.pots.size() > 1) {
      x.sidePot = t.pots[1].amount;
      for (int p : t.players)
        if (std::find(t.pots[1].players.begin(), t.pots[1].players.end(), p) == t.pots[1].players.end()) x.shortSeat = p;
    }
  }
  // Three-player jobs: one per seat in the pot, with its tensors and their
  // coefficients (pot shares and the seat's bet) fixed by the terminal.
  auto tensorId = [&](const float* p) {
    // Tensors are told apart by data pointer, so terminals that share one get the same id and
    // contractUnit reads it once for their jobs.
    for (size_t i = 0; i < tensors_.size(); ++i)
      if (tensors_[i] == p) return static_cast<int>(i);
    tensors_.push_back(p);
    tensorPairs_.emplace_back();
    return static_cast<int>(tensors_.size()) - 1;
  };
  for (size_t t = 0; t < terms_.size(); ++t) {
    Term& x = terms_[t];
    if (x.kind == TermKind::Fold || x.count != 3) continue;
    tripleTerms_.push_back(static_cast<int>(t));
    // The three jobs sit next to each other in the order of players; terminalValues and
    // finishTriple find them as firstJob + k.
    x.firstJob = static_cast<int>(jobs_.size());
    for (int k = 0; k < 3; ++k) {
      TripleJob job;
      job.term = static_cast<int>(t);
      job.seat = x.players[k];
      int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
      const float* use[3];
      double coef[3];
      int count = 0;
      if (x.kind == TermKind::Flop) {
        if (job.seat == x.ip) {
          use[count] = x.flop->ip.data();
        } else {
          if (x.players[k2] == x.ip) std::swap(k1, k2);  // g is the player in position
          use[count] = x.flop->oop.data();
        }
        coef[count++] = x.pot;
      } else {
        use[count] = x.triple->equity.data();
        coef[count++] = x.mainPot;
        // The short player has no claim on the side pot and gets two slots; the two others get
        // three.
        if (x.sidePot > 0 && job.seat != x.shortSeat) {
          if (x.players[k1] == x.shortSeat) std::swap(k1, k2);  // g: the other side-pot player; h: dead
          use[count] = x.triple->duel.data();
          coef[count++] = x.sidePot;
        }
      }
      // The bet is paid whoever wins, so it is charged over the deals' full weight instead of a
      // share.
      use[count] = x.triple->weight.data();
      coef[count++] = -x.bet[job.seat];
      job.g = x.players[k1];
      job.h = x.players[k2];
      job.slots = count;
      const int jobIndex = static_cast<int>(jobs_.size());
      for (int sl = 0; sl < count; ++sl) {
        const int tid = tensorId(use[sl]);
        job.coef[sl] = coef[sl];
        // A pair is one slot of one job. Its number is its position in pairJob_ and also its row
        // in each block of partial_.
        job.pair[sl] = static_cast<int>(pairJob_.size());
        tensorPairs_[tid].push_back(static_cast<int>(pairJob_.size()));
        pairJob_.push_back(jobIndex);
      }
      jobs_.push_back(job);
    }
  }
  // Laid out as block, pair, class. Units of different blocks or tensors write different rows, so
  // the pool needs no locks.
  partial_.assign(static_cast<size_t>(kBlocks) * pairJob_.size() * kPad, 0.0f);
  for (size_t tn = 0; tn < tensors_.size(); ++tn)
    for (int b = 0; b < kBlocks; ++b) unitOrder_.push_back(static_cast<int>(tn) * kBlocks + b);
  std::stable_sort(unitOrder_.begin(), unitOrder_.end(), [&](int a, int b) {
    return tensorPairs_[a / kBlocks].size() > tensorPairs_[b / kBlocks].size();
  });

  heavyOrder_.clear();
  for (size_t t = 0; t < terms_.size(); ++t)
    if (terms_[t].kind != TermKind::Fold) heavyOrder_.push_back(static_cast<int>(t));
  std::stable_sort(heavyOrder_.begin(), heavyOrder_.end(),
                   [&](int a, int b) { return terms_[a].cost > terms_[b].cost; });
  return okStatus();
}

// Index 0 counts the folds and index k the pots with k players in. Folds also carry count 1, hence
// the test on kind; five entries suffice because prepare refuses more than four players.
std::vector<int> MultiwaySolver::terminalCounts() const {
  std::vector<int> out(5, 0);
  for (const Term& t : terms_) ++out[t.kind == TermKind::Fold ? 0 : t.count];
  return out;
}

bool MultiwaySolver::warmStart(const MultiwaySolver& from) { return regrets_.takeRegrets(from.regrets_); }

void MultiwaySolver::strategy(int node, double* out) const { regrets_.strategy(node, out); }

// A vector of the wrong size is ignored without notice. Once set, the node plays sigma in both
// kinds of pass and its regrets are no longer updated; an empty vector in fixed_ marks a free
// node.
void MultiwaySolver::fixStrategy(int node, std::vector<double> sigma) {
  if (sigma.size() == tree_.nodes[node].actions.size() * C) fixed_[node] = std::move(sigma);
}

void MultiwaySolver::setQuadSamples(int solve, int evaluate) {
  quadSolveSamples_ = std::max(1, solve);
  quadEvaluateSamples_ = std::max(1, evaluate);
}

void MultiwaySolver::avgStrategy(int node, double* out) const {
  if (!fixed_[node].empty()) {
    std::copy(fixed_[node].begin(), fixed_[node].end(), out);
    return;
  }
  regrets_.average(node, out);
}

// Values are counterfactual: for seat u they carry the other seats' reach masses but not u's own
// reach, and the upward pass relies on that. Here seats out of the pot and two-player pots are
// valued in full, while three-player pots only get their jobs loaded.
void MultiwaySolver::terminalValues(int t, bool) {
  const Term& x = terms_[t];
  const size_t row = static_cast<size_t>(n_) * C;
  const double* reach = treach_.data() + t * row;
  double* val = tval_.data() + t * row;
  double mass[kMaxSeats];
  for (int s = 0; s < n_; ++s) mass[s] = rangeMass(reach + s * C);
  auto others = [&](int u, int skip1, int skip2) {
    double p = 1;
    for (int s = 0; s < n_; ++s)
      if (s != u && s != skip1 && s != skip2) p *= mass[s];
    return p;
  };
  bool inPot[kMaxSeats] = {};
  if (x.kind != TermKind::Fold)
    for (int k = 0; k < x.count; ++k) inPot[x.players[k]] = true;
  // Seats out of the pot lose what they put in; a fold's winner takes the pot.
  for (int u = 0; u < n_; ++u) {
    if (inPot[u]) continue;
    // A winner who put 2.5 into a pot of 4 nets 1.5; a seat that folded after posting 1 gets -1.
    double pay = -x.bet[u];
    if (x.kind == TermKind::Fold && u == x.winner) pay += x.pot;
    std::fill(val + u * C, val + (u + 1) * C, pay * others(u, -1, -1));
  }
  if (x.kind == TermKind::Fold) return;

  if (x.count == 4) return;  // the pot's seats are quad jobs

  if (x.count == 2) {
    for (int k = 0; k < 2; ++k) {
      const int u = x.players[k], o = x.players[1 - k];
      const float* share = u == x.ip ? x.duel->ip.data() : x.duel->oop.data();
      const float* weight = x.duel->weight.data();
      alignas(64) float accS[kPad] = {}, accW[kPad] = {};
      const double* r = reach + o * C;
      for (int g = 0; g < C; ++g) {
        const float w = static_cast<float>(r[g]);
        if (w == 0.0f) continue;
        const float* rs = share + g * kPad;
        const float* rw = weight + g * kPad;
        for (int f = 0; f < kPad; ++f) {
          accS[f] += w * rs[f];
          accW[f] += w * rw[f];
        }
      }
      // The opponent's reach is already in accS and accW, so only the seats outside the pot
      // remain.
      const double scale = others(u, o, -1);
      double* out = val + u * C;
      for (int f = 0; f < C; ++f) out[f] = scale * (x.pot * accS[f] - x.bet[u] * accW[f]);
    }
    return;
  }

  // Three players: load this pass's weights into the terminal's three jobs;
  // the contractions run batched over the tensors (contractJobs).
  for (int k = 0; k < 3; ++k) {
    TripleJob& job = jobs_[x.firstJob + k];
    const double* rg = reach + job.g * C;
    const double* rh = reach + job.h * C;
    for (int c = 0; c < C; ++c) job.wg[c] = static_cast<float>(rg[c]);
    job.nh = 0;
    for (int c = 0; c < C; ++c)
      if (rh[c] != 0) {
        job.hIdx[job.nh] = c;
        job.hW[job.nh++] = static_cast<float>(rh[c]);
      }
    job.scale = others(job.seat, job.g, job.h);
  }
}

// Work unit (tensor, block of opponent classes g): every job using the
// tensor adds, for each g of the block it reaches, the rows (g, h) of its h
// list. One unit reads 169 x 169 x kPad / kBlocks floats of the tensor once,
// with the 169 rows of one g held in cache across all jobs.
void MultiwaySolver::contractUnit(int unit) {
  const int tensor = unit / kBlocks, block = unit % kBlocks;
  const float* base = tensors_[tensor];
  // Neighbouring bounds meet, so the blocks cover the 169 classes once even if kBlocks does not
  // divide 169.
  const int g0 = block * kClassCount / kBlocks, g1 = (block + 1) * kClassCount / kBlocks;
  const std::vector<int>& pairs = tensorPairs_[tensor];
  for (int g = g0; g < g1; ++g) {
    const float* slab = base + static_cast<size_t>(g) * C * kPad;
    for (int pi : pairs) {
      const TripleJob& job = jobs_[pairJob_[pi]];
      const float wg = job.wg[g];
      if (wg == 0.0f) continue;
      float* __restrict acc = partial_.data() + (static_cast<size_t>(block) * pairJob_.size() + pi) * kPad;
      for (int j = 0; j < job.nh; ++j) {
        const float w = wg * job.hW[j];
        const float* __restrict row = slab + static_cast<size_t>(job.hIdx[j]) * kPad;
        for (int f = 0; f < kPad; ++f) acc[f] += w * row[f];
      }
    }
  }
}

// Needs the units of the whole batch to be done: each pair's result is spread over the blocks and
// is added up here, then weighted by its pot or bet and by the outside seats' masses.
void MultiwaySolver::finishTriple(int t) {
  const Term& x = terms_[t];
  const size_t row = static_cast<size_t>(n_) * C;
  double* val = tval_.data() + t * row;
  for (int k = 0; k < 3; ++k) {
    const TripleJob& job = jobs_[x.firstJob + k];
    double* out = val + job.seat * C;
    std::fill(out, out + C, 0.0);
    for (int sl = 0; sl < job.slots; ++sl) {
      const int pi = job.pair[sl];
      for (int b = 0; b < kBlocks; ++b) {
        const float* acc = partial_.data() + (static_cast<size_t>(b) * pairJob_.size() + pi) * kPad;
        for (int f = 0; f < C; ++f) out[f] += job.coef[sl] * acc[f];
      }
    }
    for (int f = 0; f < C; ++f) out[f] *= job.scale;
  }
}

// One seat of a four-player flop: sampled, 256 opponent triples per class
// and iteration while solving, 4,096 when evaluating; the streams are named
// by (pass, iteration, terminal, seat).
void MultiwaySolver::quadValues(const QuadJob& job, bool update) {
  const Term& x = terms_[job.term];
  const size_t row = static_cast<size_t>(n_) * C;
  const double* reach = treach_.data() + job.term * row;
  const int u = x.players[job.slot];
  QuadFlopSeat seat;
  seat.pot = x.pot;
  seat.bet = x.bet[u];
  seat.holderIp = u == x.ip;
  for (int j = 0; j < 3; ++j) {
    const int o = x.players[(job.slot + 1 + j) % 4];
    seat.opp[j] = reach + o * C;
    seat.oppIp[j] = o == x.ip;
  }
  double* out = tval_.data() + job.term * row + u * C;
  // iter only moves in run, so evaluating twice without a run in between repeats the same draws,
  // while solving and evaluating never share a stream name.
  const uint64_t seed = streamSeed(update ? 1 : 2, static_cast<uint64_t>(regrets_.iter()), static_cast<uint64_t>(job.term),
                                   static_cast<uint64_t>(u));
  sampleQuadFlop(*quadTable_, *x.quad, seat, update ? quadSolveSamples_ : quadEvaluateSamples_, seed, out);
  double others = 1;
  for (int s = 0; s < n_; ++s)
    if (std::find(x.players, x.players + 4, s) == x.players + 4) others *= rangeMass(reach + s * C);
  for (int f = 0; f < C; ++f) out[f] *= others;
}

// With update, plays the current strategies and updates regrets; without, plays the averages and
// leaves regrets alone, but fills br_, evs_, gap_ and nodeReach_. Each stage reads what the one
// before it wrote, so their order is fixed.
void MultiwaySolver::pass(bool update) {
  const size_t row = static_cast<size_t>(n_) * C;
  const int nodes = static_cast<int>(tree_.nodes.size());
  for (int id = 0; id < nodes; ++id) {
    if (!fixed_[id].empty()) std::copy(fixed_[id].begin(), fixed_[id].end(), sigma_.begin() + regrets_.offset(id));
    else if (update) strategy(id, sigma_.data() + regrets_.offset(id));
    else avgStrategy(id, sigma_.data() + regrets_.offset(id));
  }
  // Reaches, parents first (a node's id is below its children's).
  double* rootReach = reach_.data() + static_cast<size_t>(tree_.root.index) * row;
  // Each class starts at 1: reach is the product of a seat's own action probabilities, without
  // combo shares.
  std::fill(rootReach, rootReach + row, 1.0);
  for (int id = 0; id < nodes; ++id) {
    const DecisionNode& d = tree_.nodes[id];
    const double* from = reach_.data() + id * row;
    const double* sigma = sigma_.data() + regrets_.offset(id);
    for (size_t a = 0; a < d.actions.size(); ++a) {
      const NodeRef ch = d.children[a];
      double* to = (ch.terminal ? treach_.data() : reach_.data()) + ch.index * row;
      // The child inherits the reaches of all seats, then only the acting seat's row is scaled by
      // the action's probability.
      std::memcpy(to, from, row * sizeof(double));
      double* r = to + d.p * C;
      const double* sa = sigma + a * C;
      for (int c = 0; c < C; ++c) r[c] *= sa[c];
    }
  }
  // Terminals: the costly ones on the pool, folds inline.
  for (size_t t = 0; t < terms_.size(); ++t)
    if (terms_[t].kind == TermKind::Fold) terminalValues(static_cast<int>(t), update);
  pool_->run(static_cast<int>(heavyOrder_.size()), [&](int i) { terminalValues(heavyOrder_[i], update); });
  // Four-player seats (the longest tasks, first) and the three-player
  // contractions share one batch: neither reads what the other writes.
  const int quads = static_cast<int>(quadJobs_.size());
  const int units = jobs_.empty() ? 0 : static_cast<int>(unitOrder_.size());
  // Units add into partial_, so the previous pass's sums have to go first.
  if (units > 0) std::fill(partial_.begin(), partial_.end(), 0.0f);
  pool_->run(quads + units, [&](int i) {
    if (i < quads) quadValues(quadJobs_[i], update);
    else contractUnit(unitOrder_[i - quads]);
  });
  // A separate batch, because a job's slots are spread over several units that all have to be
  // finished.
  if (!jobs_.empty())
    pool_->run(static_cast<int>(tripleTerms_.size()), [&](int i) { finishTriple(tripleTerms_[i]); });

  // Values, children first.
  const auto& cw = comboShares();
  for (int id = nodes - 1; id >= 0; --id) {
    const DecisionNode& d = tree_.nodes[id];
    const int u = d.p;
    const int q = static_cast<int>(d.actions.size());
    const double* sigma = sigma_.data() + regrets_.offset(id);
    double* v = val_.data() + id * row;
    double* b = br_.data() + id * row;
    std::fill(v, v + row, 0.0);
    if (!update) std::fill(b, b + row, 0.0);
    double* vu = v + u * C;
    double* bu = b + u * C;
    // Low enough that the first action replaces it even when its value is negative.
    if (!update) std::fill(bu, bu + C, -1e300);
    for (int a = 0; a < q; ++a) {
      const NodeRef ch = d.children[a];
      const double* cv = (ch.terminal ? tval_.data() : val_.data()) + ch.index * row;
      const double* cb = (ch.terminal ? tval_.data() : br_.data()) + ch.index * row;
      for (int s = 0; s < n_; ++s) {
        if (s == u) continue;
        // For a seat that is not acting, each child's value already contains the actor's
        // probability of the action through his reach, so the values just add up. The actor's own
        // values lack it and are weighted by sigma below, or reduced to their maximum for the best
        // response.
        for (int c = 0; c < C; ++c) v[s * C + c] += cv[s * C + c];
        if (!update)
          for (int c = 0; c < C; ++c) b[s * C + c] += cb[s * C + c];
      }
      const double* sa = sigma + a * C;
      for (int c = 0; c < C; ++c) vu[c] += sa[c] * cv[u * C + c];
      if (!update)
        for (int c = 0; c < C; ++c) bu[c] = std::max(bu[c], cb[u * C + c]);
    }
    const double* reachU = reach_.data() + id * row + u * C;
    if (update && !fixed_[id].empty()) continue;
    if (update) {
      for (int a = 0; a < q; ++a) {
        const NodeRef ch = d.children[a];
        const double* act = (ch.terminal ? tval_.data() : val_.data()) + ch.index * row + u * C;
        regrets_.update(id, a, act, vu, reachU, sigma);
      }
      continue;
    }
    // EVs given the node is reached: values over the others' chance of being here.
    double others = 1, reachAll = 1;
    for (int s = 0; s < n_; ++s) {
      const double m = rangeMass(reach_.data() + id * row + s * C);
      reachAll *= m;
      if (s != u) others *= m;
    }
    nodeReach_[id] = static_cast<float>(reachAll);
    // An action value of 0.5 where the others arrive with chance 0.2 becomes an EV of 2.5 BB;
    // unreached nodes get 0 instead of a division by nearly nothing.
    const double scale = others > kTiny ? 1 / others : 0;
    std::vector<float>& ev = evs_[id];
    for (int a = 0; a < q; ++a) {
      const NodeRef ch = d.children[a];
      const double* act = (ch.terminal ? tval_.data() : val_.data()) + ch.index * row + u * C;
      for (int c = 0; c < C; ++c) ev[a * C + c] = static_cast<float>(act[c] * scale);
    }
    // Per class, the gap is the best action's EV minus that of the mix: EVs 1.0 and 0.4 played
    // half and half give 0.7 and a gap of 0.3. The average weighs classes by combos and reach.
    double sumGap = 0, sumW = 0, maxGap = 0;
    for (int c = 0; c < C; ++c) {
      double best = ev[c], mix = 0;
      for (int a = 0; a < q; ++a) {
        best = std::max(best, static_cast<double>(ev[a * C + c]));
        mix += sigma[a * C + c] * ev[a * C + c];
      }
      const double g = std::max(0.0, best - mix);
      const double wc = cw[c] * reachU[c];
      sumGap += wc * g;
      sumW += wc;
      // Classes that arrive less than once in a thousand do not set the maximum.
      if (reachU[c] >= 1e-3) maxGap = std::max(maxGap, g);
    }
    gap_[id] = NodeGap{static_cast<float>(sumW > 0 ? sumGap / sumW : 0), static_cast<float>(maxGap)};
  }
}

void MultiwaySolver::run(int k) {
  for (int i = 0; i < k; ++i) {
    regrets_.nextIteration();
    pass(true);
  }
}

// Plays the average strategies and leaves the regrets untouched, so it can be called between runs.
// The root's per-class values are averaged with the combo shares into one number per seat.
MultiwayEvaluation MultiwaySolver::evaluate() {
  pass(false);
  const size_t row = static_cast<size_t>(n_) * C;
  const auto& w = comboShares();
  MultiwayEvaluation e;
  e.values.assign(n_, 0.0);
  e.best.assign(n_, 0.0);
  const double* v = val_.data() + tree_.root.index * row;
  const double* b = br_.data() + tree_.root.index * row;
  for (int s = 0; s < n_; ++s)
    for (int c = 0; c < C; ++c) {
      e.values[s] += w[c] * v[s * C + c];
      e.best[s] += w[c] * b[s * C + c];
    }
  return e;
}

// Takes values and exploitability from e but EVs, gaps and reaches from the solver's last
// evaluation, so e should be that evaluation's result.
PreflopSolution MultiwaySolver::solution(const SolutionConfig& cfg, const MultiwayEvaluation& e) const {
  PreflopSolution sol;
  sol.n = cfg.n;
  sol.S = cfg.S;
  sol.A = cfg.A;
  sol.cfg = cfg;
  sol.id = configName(cfg);
  sol.tree = tree_;
  sol.iters = static_cast<uint32_t>(regrets_.iter());
  for (int s = 0; s < n_; ++s) {
    sol.exploit.push_back(static_cast<float>((e.best[s] - e.values[s]) * 1000));
    sol.values.push_back(static_cast<float>(e.values[s]));
  }
  const size_t nodes = tree_.nodes.size();
  sol.strat.resize(nodes);
  sol.ev = evs_;
  sol.gap = gap_;
  sol.reach = nodeReach_;
  std::vector<double> sigma;
  for (const DecisionNode& d : tree_.nodes) {
    sigma.assign(d.actions.size() * C, 0.0);
    avgStrategy(d.id, sigma.data());
    sol.strat[d.id].assign(sigma.begin(), sigma.end());
  }
  return sol;
}

// An empty counted means that all seats count; otherwise it needs an entry per seat. The result
// starts at 0 and so is never negative.
double worstMbb(const MultiwayEvaluation& e, const std::vector<bool>& counted) {
  double worst = 0;
  const std::vector<double> x = e.exploitability();
  for (size_t s = 0; s < x.size(); ++s)
    if (counted.empty() || counted[s]) worst = std::max(worst, x[s] * 1000);
  return worst;
}

MultiwayEvaluation solveToTarget(MultiwaySolver& solver, double targetMbb, int maxIters, int checkEvery,
                                 const std::vector<bool>& counted, const std::function<void(int, double)>& onCheck) {
  MultiwayEvaluation e;
  int nextCheck = std::max(1, checkEvery);
  for (;;) {
    solver.run(nextCheck - solver.iter());
    e = solver.evaluate();
    const double worst = worstMbb(e, counted);
    if (onCheck) onCheck(solver.iter(), worst);
    // Stopping at maxIters returns the evaluation even though the target may not be met.
    if (worst <= targetMbb || solver.iter() >= maxIters) return e;
    // Checks spread out as the solve gets longer: with checkEvery 50, iteration 400 is followed by
    // 450, and 1200 by 1300, since a tenth of it, 120, rounds down to 100. maxIters caps the step.
    nextCheck = std::min(maxIters, solver.iter() + std::max(checkEvery, solver.iter() / 10 / checkEvery * checkEvery));
  }
}

}  // namespace vaskel
