// Traversals of the postflop solver: DCFR training, best response,
// evaluation, and the extraction of the stored nodes.
#include "strategy/postflop/postflop_solver.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "strategy/postflop/postflop_solver_scratch.h"
#include "strategy/postflop/postflop_sums.h"

namespace vaskel {

namespace {

inline float sumValue(float s) { return s; }
inline float sumValue(uint16_t code) { return decodeSum(code); }

// The average strategy from strategy sums stored action-major (a * H + h):
// sums normalised per hand (the row's scale cancels out), uniform where all
// are 0. Blocks of hands keep their rows in cache between the two passes, so
// the arrays are read from memory once.
template <class Sum>
void averageStrategy(const Sum* S, int A, int H, float* const* sigma, float* norm) {
  constexpr int kBlock = 256;
  const float uniform = 1.0f / static_cast<float>(A);
  for (int start = 0; start < H; start += kBlock) {
    const int end = std::min(H, start + kBlock);
    for (int h = start; h < end; ++h) norm[h] = sumValue(S[h]);
    for (int a = 1; a < A; ++a) {
      const Sum* r = S + static_cast<size_t>(a) * H;
      for (int h = start; h < end; ++h) norm[h] += sumValue(r[h]);
    }
    for (int h = start; h < end; ++h) norm[h] = norm[h] > 0 ? 1.0f / norm[h] : 0.0f;
    for (int a = 0; a < A; ++a) {
      const Sum* r = S + static_cast<size_t>(a) * H;
      float* s = sigma[a];
      for (int h = start; h < end; ++h) s[h] = norm[h] > 0 ? sumValue(r[h]) * norm[h] : uniform;
    }
  }
}

// Fused training passes over one node's rows, so each array is read from
// memory once and written once. Both compute the regret-matched strategy as
// matchRegrets does, hand by hand (the row's scale cancels out of it); the
// rows are separate restrict pointers so that the loops vectorise (rows past
// A are never touched).
//
// Regret rows are stored as 16-bit levels of one scale per row (RowScale).
// Before a pass writes a row, it bounds the largest value the row can take,
// so the new scale is known up front and the row is written in the same
// pass; the largest level written gives the next pass's bound.

// Largest elements of arrays that are never negative, kept as float bit
// patterns: those of non-negative floats order as the floats do, and an
// integer maximum vectorises inside the loops that write the values.
inline uint32_t bitsOf(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
inline float floatOf(uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Largest element of v (0 for none), v >= 0.
float maxOf(const float* __restrict v, int n) {
  uint32_t top = 0;
  for (int j = 0; j < n; ++j) top = std::max(top, bitsOf(v[j]));
  return floatOf(top);
}

// The opponent's node, going down: strategy sums S = keep * S + reach *
// sigma, and each action's reach for the children with its largest element
// (outMax: the children's sums are scaled by it, and a child no hand reaches
// is skipped). Coded sums (16 bits) are rescaled in the same pass: the row's
// new largest sum is at most its old largest, discounted, plus the largest
// reach (reachMax), which gives the new scale before the row is written.
template <int A, class Sum>
[[gnu::noinline]] void trainOpponent(const int16_t* __restrict R, Sum* __restrict S, RowScale& scale,
                                     const float* __restrict reach, float reachMax, int H, float keep,
                                     uint32_t salt, float* __restrict o0, float* __restrict o1,
                                     float* __restrict o2, float* outMax) {
  constexpr bool kCoded = std::is_same_v<Sum, uint16_t>;
  const float uniform = 1.0f / static_cast<float>(A);
  float* out[3] = {o0, o1, o2};
  uint32_t most[A] = {};
  float next = 0, fromCode = 0, toCode = 0;
  if constexpr (kCoded) {
    next = sumScaleFor(scale.sumMax * keep + reachMax);
    fromCode = scale.sum * keep;
    toCode = next > 0 ? 1.0f / next : 0.0f;
  }
  if constexpr (kCoded) {
    // One pass per hand, as for floats: the regret-matched strategy, the
    // children's reaches and the codes (branch-free, so that it vectorises).
    const uint16_t* dither[3];
    for (int a = 0; a < A; ++a) dither[a] = dithersFor(salt + static_cast<uint32_t>(a) * 0x68E31DA4u);
    uint32_t top = 0;
    for (int h = 0; h < H; ++h) {
      float pos[A];
      float sum = 0;
      for (int a = 0; a < A; ++a) {
        pos[a] = std::max(static_cast<float>(R[static_cast<size_t>(a) * H + h]), 0.0f);
        sum += pos[a];
      }
      // Levels are whole numbers: a positive sum is at least 1, and where it
      // is 0 every pos is 0 and the strategy is uniform (flat). Without a
      // compare the vector loop needs fewer mask operations.
      const float inv = 1.0f / std::max(sum, 1.0f);
      const float flat = uniform - uniform * std::min(sum, 1.0f);
      for (int a = 0; a < A; ++a) {
        const float r = reach[h] * (pos[a] * inv + flat);
        out[a][h] = r;
        most[a] = std::max(most[a], bitsOf(r));
        uint16_t& x = S[static_cast<size_t>(a) * H + h];
        x = encodeSumDithered((decodeSum(x) * fromCode + r) * toCode, dither[a][h]);
        top = std::max<uint32_t>(top, x);
      }
    }
    scale.sum = next;
    scale.sumMax = decodeSum(static_cast<uint16_t>(top)) * next;
  } else {
    for (int h = 0; h < H; ++h) {
      float pos[A];
      float sum = 0;
      for (int a = 0; a < A; ++a) {
        pos[a] = std::max(static_cast<float>(R[static_cast<size_t>(a) * H + h]), 0.0f);
        sum += pos[a];
      }
      const float inv = 1.0f / std::max(sum, 1.0f);
      const float flat = uniform - uniform * std::min(sum, 1.0f);
      for (int a = 0; a < A; ++a) {
        const float r = reach[h] * (pos[a] * inv + flat);
        S[static_cast<size_t>(a) * H + h] = S[static_cast<size_t>(a) * H + h] * keep + r;
        out[a][h] = r;
        most[a] = std::max(most[a], bitsOf(r));
      }
    }
  }
  for (int a = 0; a < A; ++a) outMax[a] = floatOf(most[a]);
}

// The traverser's node, coming up: its value under the current strategy, and
// the discounted regrets plus this iteration's ones. This iteration's regret
// of a hand is at most the spread of its action values (its value is a mix
// of them), so a regret is at most the largest old one, discounted, plus
// the largest spread.
template <int A>
[[gnu::noinline]] void trainOwn(int16_t* __restrict R, RowScale& scale, const float* __restrict c0,
                                const float* __restrict c1, const float* __restrict c2, int H, float posScale,
                                float negScale, float* __restrict v) {
  const float uniform = 1.0f / static_cast<float>(A);
  const float* child[3] = {c0, c1, c2};
  uint32_t widest = 0;  // the largest spread (never negative)
  for (int h = 0; h < H; ++h) {
    float hi = child[0][h], lo = child[0][h];
    for (int a = 1; a < A; ++a) {
      hi = std::max(hi, child[a][h]);
      lo = std::min(lo, child[a][h]);
    }
    widest = std::max(widest, bitsOf(hi - lo));
  }
  const float bound = scale.regretMax * std::max(posScale, negScale) + floatOf(widest);
  const float toLevel = bound > 0 ? kRegretLevels / bound : 0.0f;
  const float fromLevel = scale.regret;
  int top = 0;
  for (int h = 0; h < H; ++h) {
    float r[A], pos[A];
    float sum = 0;
    for (int a = 0; a < A; ++a) {
      r[a] = static_cast<float>(R[static_cast<size_t>(a) * H + h]) * fromLevel;
      pos[a] = std::max(r[a], 0.0f);
      sum += pos[a];
    }
    const float norm = sum > 0 ? 1.0f / sum : 0.0f;
    float value = (norm > 0 ? pos[0] * norm : uniform) * child[0][h];
    for (int a = 1; a < A; ++a) value += (norm > 0 ? pos[a] * norm : uniform) * child[a][h];
    v[h] = value;
    for (int a = 0; a < A; ++a) {
      const float next = (r[a] * (r[a] > 0 ? posScale : negScale) + (child[a][h] - value)) * toLevel;
      const int level = static_cast<int>(next + (next >= 0 ? 0.5f : -0.5f));
      R[static_cast<size_t>(a) * H + h] = static_cast<int16_t>(level);
      top = std::max(top, std::abs(level));
    }
  }
  scale.regret = bound > 0 ? bound / kRegretLevels : 0.0f;
  scale.regretMax = static_cast<float>(top) * scale.regret;
}

bool anyPositive(const float* v, int n) {
  int any = 0;
  for (int i = 0; i < n; ++i) any |= v[i] > 0;  // an integer reduction: vectorised
  return any != 0;
}

// A dot product in 16 interleaved partial sums, so that it vectorises
// without reordering by the compiler (the order is fixed: results are the
// same on every run).
float dot(const float* __restrict a, const float* __restrict b, int n) {
  float acc[16] = {};
  int j = 0;
  for (; j + 16 <= n; j += 16)
    for (int k = 0; k < 16; ++k) acc[k] += a[j + k] * b[j + k];
  float sum = 0;
  for (int k = 0; k < 16; ++k) sum += acc[k];
  for (; j < n; ++j) sum += a[j] * b[j];
  return sum;
}

}  // namespace

namespace {

// The lanes of allinValues in one pass over the matrix (it is read from
// memory once), its counts scaled to shares as they are used.
template <class T>
void allinLanes(const T* equity, float scale, int H0, int H1, int p, const TerminalLanes& lanes, float* row) {
  const int K = lanes.count;
  // Each row of counts is widened to floats once, for all the lanes.
  auto widen = [&](int h) {
    const T* __restrict counts = equity + static_cast<size_t>(h) * H1;
    for (int j = 0; j < H1; ++j) row[j] = static_cast<float>(static_cast<int32_t>(counts[j]));
  };
  if (p == 0) {
    for (int h = 0; h < H0; ++h) {
      widen(h);
      for (int k = 0; k < K; ++k)
        lanes.out[k][h] = lanes.pot[k] * scale * dot(row, lanes.reach[k], H1) - lanes.invested[k] * lanes.met[k][h];
    }
    return;
  }
  for (int k = 0; k < K; ++k) std::fill(lanes.out[k], lanes.out[k] + H1, 0.0f);
  for (int h = 0; h < H0; ++h) {
    bool any = false;
    for (int k = 0; k < K; ++k) any = any || lanes.reach[k][h] != 0;
    if (!any) continue;
    widen(h);
    for (int k = 0; k < K; ++k) {
      const float rh = lanes.reach[k][h];
      if (rh == 0) continue;
      float* __restrict out = lanes.out[k];
      const float* __restrict r = row;
      for (int j = 0; j < H1; ++j) out[j] += r[j] * rh;
    }
  }
  for (int k = 0; k < K; ++k) {
    const float pot = lanes.pot[k], inv = lanes.invested[k], share = pot * scale;
    float* out = lanes.out[k];
    const float* m = lanes.met[k];
    for (int j = 0; j < H1; ++j) out[j] = (pot - inv) * m[j] - share * out[j];
  }
}

}  // namespace

// Called all-ins before the river: OOP's equity matrix against each lane's
// reach, minus what the player put in on the hands he can meet.
void PostflopSolver::allinValues(const Board& B, int p, const TerminalLanes& lanes, float* work) const {
  const int o = 1 - p;
  const Hands& mine = B.hands[p];
  const Hands& theirs = B.hands[o];
  const int Hp = mine.size();
  const int H0 = B.hands[0].size(), H1 = B.hands[1].size();
  TerminalLanes met = lanes;
  for (int k = 0; k < lanes.count; ++k) {
    met.pot[k] = 1;
    met.out[k] = lanes.met[k];
  }
  foldBatch(mine.c1.data(), mine.c2.data(), mine.same.data(), Hp, theirs.c1.data(), theirs.c2.data(), theirs.size(),
            met, work);
  // The fold sweep is done with `work`: it now holds a widened matrix row.
  if (B.count == 4) allinLanes(B.equity8.data(), B.equityScale, H0, H1, p, lanes, work);
  else allinLanes(B.equity16.data(), B.equityScale, H0, H1, p, lanes, work);
}

void PostflopSolver::average(size_t off, int A, int H, float* const* sigma, float* norm) const {
  if (!cfg_.compactSums) averageStrategy(floatSums_.data() + off, A, H, sigma, norm);
  else averageStrategy(sums_.data() + off, A, H, sigma, norm);
}

// One street for traverser p, in three passes: the opponent's reach down to
// every leaf (it depends only on his strategy), the leaves (the showdowns of
// the board in one batched sweep, the deals on the worker pool), then the
// values back up with the regret updates. Levels index the per-thread
// buffers: a street started by a deal works one level below its parent.
template <PostflopSolver::Mode M>
void PostflopSolver::street(int planIndex, int b, int p, const float* oppRoot, float oppRootMax,
                            const float* ownRoot, float* out, int worker, int level) {
  const StreetPlan& plan = plans_[planIndex];
  const Board& B = boards_[b];
  const int o = 1 - p;
  const Hands& mine = B.hands[p];
  const Hands& theirs = B.hands[o];
  const int Hp = mine.size(), Ho = theirs.size();
  Scratch& s = *scratch_[worker];
  const int items = static_cast<int>(plan.items.size());
  const float* opp[kMaxItems];
  const float* own[kMaxItems];
  float oppMax[kMaxItems];  // training: the largest of opp[i]
  float* cfv[kMaxItems];
  bool live[kMaxItems];
  for (int i = 0; i < items; ++i) {
    cfv[i] = s.at(level, s.lay.cfv(i));
    opp[i] = own[i] = nullptr;
    oppMax[i] = 0;
    live[i] = false;
  }
  opp[0] = oppRoot;
  oppMax[0] = oppRootMax;
  own[0] = ownRoot;
  live[0] = true;
  float* norm = s.at(level, s.lay.norm());
  auto sigmaOf = [&](int d, int a) { return s.at(level, s.lay.sigma(d, a)); };

  // ---- down: reaches --------------------------------------------------------
  for (int d = 0; d < plan.decisions; ++d) {
    if (!live[d]) continue;
    const PostflopTreeNode& node = tree_.nodes[plan.items[d]];
    const int A = node.actionCount;
    const size_t off = B.offset[streetIndex_[plan.items[d]]];
    float* sigma[3] = {sigmaOf(d, 0), sigmaOf(d, 1), sigmaOf(d, 2)};
    if (node.player == o) {
      float* childReach[3] = {};
      for (int a = 0; a < A; ++a) childReach[a] = s.at(level, s.lay.opp(plan.child[d][a]));
      if constexpr (M == Mode::Train) {
        const int16_t* R = regret_.data() + off;
        RowScale& sc = scale_[B.firstRow + streetIndex_[plan.items[d]]];
        float* const* c = childReach;
        // The dither of the coded sums: a function of the iteration and the row.
        const uint32_t salt = static_cast<uint32_t>(iter_) * 0xB5297A4Du +
                              static_cast<uint32_t>(B.firstRow + streetIndex_[plan.items[d]]) * 0x1B56C4E9u;
        float most[3] = {};
        auto train = [&](auto* S) {
          const float m = oppMax[d];
          if (A == 1) trainOpponent<1>(R, S, sc, opp[d], m, Ho, avgScale_, salt, c[0], nullptr, nullptr, most);
          else if (A == 2) trainOpponent<2>(R, S, sc, opp[d], m, Ho, avgScale_, salt, c[0], c[1], nullptr, most);
          else trainOpponent<3>(R, S, sc, opp[d], m, Ho, avgScale_, salt, c[0], c[1], c[2], most);
        };
        if (!cfg_.compactSums) train(floatSums_.data() + off);
        else train(sums_.data() + off);
        for (int a = 0; a < A; ++a) {
          const int c = plan.child[d][a];
          oppMax[c] = most[a];
          live[c] = most[a] > 0;
        }
      } else {
        average(off, A, Ho, sigma, norm);
        for (int a = 0; a < A; ++a) {
          for (int h = 0; h < Ho; ++h) childReach[a][h] = opp[d][h] * sigma[a][h];
          live[plan.child[d][a]] = anyPositive(childReach[a], Ho);
        }
      }
      for (int a = 0; a < A; ++a) {
        const int c = plan.child[d][a];
        opp[c] = childReach[a];
        own[c] = own[d];
      }
    } else {
      if constexpr (M == Mode::Eval || M == Mode::Extract) average(off, A, Hp, sigma, norm);
      for (int a = 0; a < A; ++a) {
        const int c = plan.child[d][a];
        opp[c] = opp[d];
        oppMax[c] = oppMax[d];
        live[c] = true;
        if constexpr (M == Mode::Extract) {
          float* r = s.at(level, s.lay.own(c));
          for (int h = 0; h < Hp; ++h) r[h] = own[d][h] * sigma[a][h];
          own[c] = r;
        }
      }
    }
  }

  // ---- leaves -----------------------------------------------------------------
  TerminalLanes showdowns, allins, folds;
  int deals[kMaxItems];
  int dealCount = 0;
  for (int i = plan.decisions; i < items; ++i) {
    if (!live[i]) continue;
    const PostflopTreeNode& node = tree_.nodes[plan.items[i]];
    if (node.kind == PostflopNodeKind::Fold) {
      const int k = folds.count++;
      assert(k < kLanes);
      folds.reach[k] = opp[i];
      folds.pot[k] = static_cast<float>(node.player == p ? -node.invested[p] : node.pot - node.invested[p]);
      folds.out[k] = cfv[i];
    } else if (node.kind == PostflopNodeKind::Showdown) {
      TerminalLanes& lanes = B.count == 5 ? showdowns : allins;
      const int k = lanes.count++;
      assert(k < kLanes);
      lanes.reach[k] = opp[i];
      lanes.pot[k] = static_cast<float>(node.pot);
      lanes.invested[k] = static_cast<float>(node.invested[p]);
      lanes.out[k] = cfv[i];
      lanes.met[k] = s.at(level, s.lay.own(i));  // a leaf has no own reach
    } else if (node.kind == PostflopNodeKind::Chance) {
      deals[dealCount++] = i;
    }
  }
  // A fold that meets the same opponent hands as a river showdown (folding
  // or calling the same bet) is worth its payoff times the showdown's met.
  // The other river folds ride the showdown sweep as lanes of their own while
  // all its lanes fit one 8-lane vector; past that a fold pass of their own
  // costs less than a sweep of twice the width.
  TerminalLanes rest;
  const float* foldMet[kLanes] = {};
  const int showdownCount = showdowns.count;
  int unmatched = 0;
  for (int k = 0; k < folds.count; ++k) {
    for (int j = 0; j < showdownCount && !foldMet[k]; ++j)
      if (showdowns.reach[j] == folds.reach[k]) foldMet[k] = showdowns.met[j];
    unmatched += foldMet[k] ? 0 : 1;
  }
  const bool foldsRide = B.count == 5 && showdownCount + unmatched <= 8;
  for (int k = 0; k < folds.count; ++k) {
    if (foldMet[k]) continue;
    if (foldsRide) {
      const int r = showdowns.count++;
      assert(r < kLanes);
      showdowns.reach[r] = folds.reach[k];
      showdowns.pot[r] = 0;
      showdowns.invested[r] = -folds.pot[k];
      showdowns.out[r] = folds.out[k];
      showdowns.met[r] = nullptr;
      continue;
    }
    const int r = rest.count++;
    rest.reach[r] = folds.reach[k];
    rest.pot[r] = folds.pot[k];
    rest.out[r] = folds.out[k];
  }
  // A river showdown's met is wanted only by a fold that shares its reach.
  for (int j = 0; j < showdownCount; ++j) {
    bool wanted = false;
    for (int k = 0; k < folds.count; ++k) wanted = wanted || foldMet[k] == showdowns.met[j];
    if (!wanted) showdowns.met[j] = nullptr;
  }
  if (showdowns.count)
    riverShowdowns(B.plan[p].data(), mine.c1.data(), mine.c2.data(), Hp, theirs.c1.data(), theirs.c2.data(), Ho,
                   mine.same.data(), showdowns, s.work.data());
  if (allins.count) allinValues(B, p, allins, s.work.data());
  for (int k = 0; k < folds.count; ++k)
    if (const float* met = foldMet[k])
      for (int h = 0; h < Hp; ++h) folds.out[k][h] = folds.pot[k] * met[h];
  if (rest.count)
    foldBatch(mine.c1.data(), mine.c2.data(), mine.same.data(), Hp, theirs.c1.data(), theirs.c2.data(), Ho, rest,
              s.work.data());

  if (dealCount) {
    // Every card of every deal of this street is one task; each writes its
    // values, in its child board's index space, to a buffer of its own, and
    // the cards are summed in order afterwards.
    const int reps = static_cast<int>(B.reps.size());
    float* buffers = level == 0 ? dealOut_.data() : s.deal.data();
    pool_->parallelFor(dealCount * reps, [&](int t, int w) {
      const int leaf = deals[t / reps];
      const Rep& rep = B.reps[t % reps];
      const Board& C = boards_[rep.board];
      Scratch& ws = *scratch_[w];
      float* inOpp = ws.at(level + 1, ws.lay.inOpp());
      float* inOwn = nullptr;
      const Hands& co = C.hands[o];
      const Hands& cp = C.hands[p];
      uint32_t most = 0;
      for (int j = 0; j < co.size(); ++j) {
        inOpp[j] = opp[leaf][co.fromParent[j]];
        if constexpr (M == Mode::Train) most = std::max(most, bitsOf(inOpp[j]));
      }
      if constexpr (M == Mode::Extract) {
        inOwn = ws.at(level + 1, ws.lay.inOwn());
        for (int j = 0; j < cp.size(); ++j) inOwn[j] = own[leaf][cp.fromParent[j]];
      }
      const int next = tree_.nodes[plan.items[leaf]].children[0];
      street<M>(planAt_[next], rep.board, p, inOpp, floatOf(most), inOwn,
                buffers + static_cast<size_t>(t) * s.lay.stride, w, level + 1);
    });
    for (int k = 0; k < dealCount; ++k) {
      float* v = cfv[deals[k]];
      std::fill(v, v + Hp, 0.0f);
      for (int r = 0; r < reps; ++r) {
        const float* childValues = buffers + static_cast<size_t>(k * reps + r) * s.lay.stride;
        for (const NextCard& nc : B.reps[r].cards) {
          const int16_t* c = nc.child[p].data();
          for (int h = 0; h < Hp; ++h) v[h] += c[h] >= 0 ? childValues[c[h]] : 0.0f;
        }
      }
      for (int h = 0; h < Hp; ++h) v[h] *= B.chanceScale;
    }
  }

  // ---- up: values and regrets -------------------------------------------------
  for (int d = plan.decisions - 1; d >= 0; --d) {
    if (!live[d]) continue;
    const int n = plan.items[d];
    const PostflopTreeNode& node = tree_.nodes[n];
    const int A = node.actionCount;
    float* v = cfv[d];
    const float* child[3] = {};
    for (int a = 0; a < A; ++a) child[a] = cfv[plan.child[d][a]];
    if (node.player == o) {
      std::fill(v, v + Hp, 0.0f);
      for (int a = 0; a < A; ++a)
        if (live[plan.child[d][a]])
          for (int h = 0; h < Hp; ++h) v[h] += child[a][h];
      continue;
    }
    if constexpr (M == Mode::Best) {
      std::memcpy(v, child[0], sizeof(float) * Hp);
      for (int a = 1; a < A; ++a)
        for (int h = 0; h < Hp; ++h) v[h] = std::max(v[h], child[a][h]);
      continue;
    }
    if constexpr (M == Mode::Train) {
      int16_t* R = regret_.data() + B.offset[streetIndex_[n]];
      RowScale& sc = scale_[B.firstRow + streetIndex_[n]];
      const float* c1 = A > 1 ? child[1] : child[0];
      const float* c2 = A > 2 ? child[2] : child[0];
      if (A == 1) trainOwn<1>(R, sc, child[0], c1, c2, Hp, posScale_, negScale_, v);
      else if (A == 2) trainOwn<2>(R, sc, child[0], c1, c2, Hp, posScale_, negScale_, v);
      else trainOwn<3>(R, sc, child[0], c1, c2, Hp, posScale_, negScale_, v);
      continue;
    }
    float* sigma[3] = {sigmaOf(d, 0), sigmaOf(d, 1), sigmaOf(d, 2)};
    for (int h = 0; h < Hp; ++h) v[h] = sigma[0][h] * child[0][h];
    for (int a = 1; a < A; ++a)
      for (int h = 0; h < Hp; ++h) v[h] += sigma[a][h] * child[a][h];
    if constexpr (M == Mode::Extract) {
      auto it = records_.find(recordKey(n, b));
      if (it == records_.end()) continue;
      Record& rec = it->second;
      foldValues(mine.c1.data(), mine.c2.data(), mine.same.data(), Hp, theirs.c1.data(), theirs.c2.data(), opp[d], Ho,
                 1.0f, norm);
      rec.reach.assign(own[d], own[d] + Hp);
      rec.strat.resize(static_cast<size_t>(A) * Hp);
      rec.ev.resize(static_cast<size_t>(A) * Hp);
      double mass = 0, line = 0;
      const float* weight = cfg_.weights[p].data();
      for (int h = 0; h < Hp; ++h) {
        const double w = weight[mine.combo(h)];
        mass += w * own[d][h] * norm[h];
        line += w * norm[h];
      }
      rec.prob = B.pairs > 0 ? mass / B.pairs : 0;
      rec.lineReach = B.pairs > 0 ? line / B.pairs : 0;
      for (int a = 0; a < A; ++a)
        for (int h = 0; h < Hp; ++h) {
          rec.strat[static_cast<size_t>(a) * Hp + h] = sigma[a][h];
          rec.ev[static_cast<size_t>(a) * Hp + h] = norm[h] > 1e-12f ? child[a][h] / norm[h] : 0.0f;
        }
    }
  }
  std::memcpy(out, cfv[0], sizeof(float) * Hp);
}

template <PostflopSolver::Mode M>
double PostflopSolver::traverse(int p) {
  const Board& root = boards_[0];
  const int o = 1 - p;
  std::vector<float> cfv(root.hands[p].size()), own(root.hands[p].size(), 1.0f);
  const std::vector<float>& weight = root.hands[o].weight;
  street<M>(planAt_[0], 0, p, weight.data(), maxOf(weight.data(), root.hands[o].size()), own.data(), cfv.data(), 0,
            0);
  double v = 0;
  for (int h = 0; h < root.hands[p].size(); ++h) v += static_cast<double>(root.hands[p].weight[h]) * cfv[h];
  return root.pairs > 0 ? v / root.pairs : 0;
}

void PostflopSolver::endTraining() {
  regret_.reset(0);
  trained_ = true;
}

void PostflopSolver::run(int k) {
  assert(training());
  if (!training()) return;  // no regrets left to train
  // Discounted CFR, alpha 3, beta 0, gamma 4: before iteration t adds to
  // them, positive regrets are scaled by (t-1)^3 / ((t-1)^3 + 1), negative
  // ones by 1/2, and strategy sums by ((t-1) / t)^4. On this tree these
  // reach a given exploitability in fewer iterations than 1.5, 0, 2.
  for (int i = 0; i < k; ++i) {
    ++iter_;
    const double t1 = iter_ - 1;
    const double a = t1 * t1 * t1;
    posScale_ = static_cast<float>(a / (a + 1));
    negScale_ = 0.5f;
    const double keep = (t1 / iter_) * (t1 / iter_);
    avgScale_ = static_cast<float>(keep * keep);
    traverse<Mode::Train>(0);
    traverse<Mode::Train>(1);
  }
}

std::array<double, 2> PostflopSolver::values() { return {traverse<Mode::Eval>(0), traverse<Mode::Eval>(1)}; }

double PostflopSolver::exploitability() {
  return (traverse<Mode::Best>(0) + traverse<Mode::Best>(1) - tree_.cfg.pot) / 2;
}

// ---- extraction ---------------------------------------------------------------

namespace {

std::string cardKey(Card c) {
  std::string s(1, '/');
  s += std::to_string(c);
  s += '/';
  return s;
}

SuitPerm compose(const SuitPerm& outer, const SuitPerm& inner) {  // outer after inner
  SuitPerm r{};
  for (int s = 0; s < 4; ++s) r[s] = outer[inner[s]];
  return r;
}

}  // namespace

std::vector<PostflopNode> PostflopSolver::extract(const PostflopExtractRequest& req) {
  records_.clear();
  std::vector<int> wanted{0};
  auto findNext = [&](int b, Card c, int* rep) -> const NextCard* {
    for (size_t k = 0; k < boards_[b].reps.size(); ++k)
      for (const NextCard& nc : boards_[b].reps[k].cards)
        if (nc.card == c) {
          *rep = static_cast<int>(k);
          return &nc;
        }
    return nullptr;
  };
  if (boards_[0].count < 5) {
    for (Card t : req.turns) {
      int k;
      if (boards_[0].count == 3 && findNext(0, t, &k)) wanted.push_back(boards_[0].reps[k].board);
    }
    for (const auto& [t, r] : req.rivers) {
      int turnBoard = 0;
      Card river = r;
      if (boards_[0].count == 3) {
        int k;
        const NextCard* nc = findNext(0, t, &k);
        if (!nc) continue;
        turnBoard = boards_[0].reps[k].board;
        river = mapCard(r, inversePerm(suitPermutations()[nc->perm]));
      }
      int k2;
      if (findNext(turnBoard, river, &k2)) wanted.push_back(boards_[turnBoard].reps[k2].board);
    }
  }
  for (int b : wanted)
    for (size_t n = 0; n < tree_.nodes.size(); ++n)
      if (tree_.nodes[n].kind == PostflopNodeKind::Decision && tree_.nodes[n].street == boards_[b].street)
        records_.emplace(recordKey(static_cast<int>(n), b), Record{});
  traverse<Mode::Extract>(0);
  traverse<Mode::Extract>(1);

  std::vector<PostflopNode> out;
  emit(0, 0, suitPermutations()[0], kNoCard, "", req, out);
  records_.clear();
  return out;
}

bool PostflopSolver::emit(int n, int b, const SuitPerm& toRep, Card realTurn, const std::string& key,
                          const PostflopExtractRequest& req, std::vector<PostflopNode>& out) {
  const PostflopTreeNode& node = tree_.nodes[n];
  const Board& B = boards_[b];
  if (node.kind == PostflopNodeKind::Chance) {
    // Cards are named in the real frame; toRep takes them to the solved one.
    auto descend = [&](Card real, Card turn) {
      const Card inRep = mapCard(real, toRep);
      for (const Rep& rep : B.reps)
        for (const NextCard& nc : rep.cards)
          if (nc.card == inRep) {
            const SuitPerm next = compose(inversePerm(suitPermutations()[nc.perm]), toRep);
            return emit(node.children[0], rep.board, next, turn, key + cardKey(real), req, out);
          }
      return false;
    };
    std::vector<Card> cards;
    if (B.count == 3) {
      cards = req.turns;
    } else if (B.count == 4) {
      for (const auto& [t, r] : req.rivers)
        if (boards_[0].count == 4 || t == realTurn) cards.push_back(r);
    }
    std::sort(cards.begin(), cards.end());
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
    bool any = false;
    for (Card c : cards) any = descend(c, B.count == 3 ? c : realTurn) || any;
    return any;
  }
  if (node.kind != PostflopNodeKind::Decision) return false;
  auto it = records_.find(recordKey(n, b));
  if (it == records_.end()) return false;
  const Record& rec = it->second;
  // A node the opponent never reaches was not visited: it has no values.
  if (rec.reach.empty() || rec.lineReach <= 0) return false;

  const size_t at = out.size();
  PostflopNode pn;
  pn.key = key;
  pn.player = node.player;
  pn.street = node.street;
  const int A = node.actionCount;
  for (int a = 0; a < A; ++a) {
    pn.actions.push_back(node.actions[a]);
    pn.amounts.push_back(node.amounts[a]);
  }
  pn.prob = static_cast<float>(rec.prob);
  const Hands& hands = B.hands[node.player];
  const int H = hands.size();
  const SuitPerm toReal = inversePerm(toRep);
  std::vector<std::pair<uint16_t, int>> present;
  for (int h = 0; h < H; ++h) {
    if (rec.reach[h] <= 0 || rec.reach[h] < req.minReach) continue;
    int real = comboIndex(mapCard(hands.c1[h], toReal), mapCard(hands.c2[h], toReal));
    present.emplace_back(static_cast<uint16_t>(real), h);
  }
  std::sort(present.begin(), present.end());
  for (const auto& [combo, h] : present) {
    pn.combos.push_back(combo);
    pn.reach.push_back(rec.reach[h]);
    for (int a = 0; a < A; ++a) {
      pn.strat.push_back(rec.strat[static_cast<size_t>(a) * H + h]);
      pn.ev.push_back(rec.ev[static_cast<size_t>(a) * H + h]);
    }
  }
  out.push_back(std::move(pn));
  bool below = false;
  for (int a = 0; a < A; ++a)
    below = emit(node.children[a], b, toRep, realTurn, key + static_cast<char>('0' + a), req, out) || below;
  const bool kept = B.street == boards_[0].street || rec.lineReach >= req.minLineReach || below;
  if (!kept) out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
  return kept;
}

}  // namespace vaskel
