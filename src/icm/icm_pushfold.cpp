/*
 * Solves a push-or-fold game under ICM in which players act in seat order, the first shove ends
 * the opening round and at most one player calls it. icmPushFoldGame settles each possible ending
 * once and stores what it changes for each player, in thousandths of the prize pool. Solver then
 * works on those tables alone, repeatedly blending best responses into average ranges. Its
 * respond() must run before step(), exploitability() or fill(), which use the figures it leaves
 * behind. icmPushFold puts a mutex-guarded cache, shared by the whole process, in front of
 * solveIcmPushFold.
 */
#include "icm/icm_pushfold.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <numeric>

#include <fmt/format.h>

#include "icm/icm.h"
#include "core/class_sums.h"

namespace vaskel {

// Any text other than the two known ones means no ante; the cache key uses the parsed type, so
// such texts share one entry.
AnteType anteTypeOf(std::string_view text) {
  if (text == "classic") return AnteType::Classic;
  if (text == "bb") return AnteType::BigBlind;
  return AnteType::None;
}

namespace {

const char* anteTypeName(AnteType a) {
  switch (a) {
    case AnteType::Classic: return "classic";
    case AnteType::BigBlind: return "bb";
    default: return "none";
  }
}

Status checkSpec(const IcmPushFoldSpec& spec) {
  const int n = static_cast<int>(spec.stacks.size());
  if (n < 2 || n > kIcmPushFoldMaxPlayers) return makeError("push/fold ICM : 2 à 9 joueurs", "ICM push/fold: 2 to 9 players");
  for (double s : spec.stacks) {
    // Tested before the sign so that a NaN or an infinity gets its own message.
    if (!std::isfinite(s)) return makeError("push/fold ICM : un tapis n’est pas un nombre", "ICM push/fold: a stack is not a number");
    if (!(s > 0)) return makeError("push/fold ICM : chaque tapis doit être positif", "ICM push/fold: every stack must be positive");
  }
  if (Status p = checkPayouts(spec.payouts); !p) return p.error();
  if (!std::isfinite(spec.ante) || spec.ante < 0)
    return makeError("push/fold ICM : l’ante doit être un nombre positif ou nul",
                     "ICM push/fold: the ante must be a number, zero or more");
  return okStatus();
}

// Values are relative to the equity before the hand: 0 means nothing changed, and 5 is a gain of
// half a percent of the prize pool. The game's start, fractions and base must be filled in before
// this is called.
std::vector<double> valueChange(const IcmPushFoldGame& g, const std::vector<double>& finals) {
  std::vector<double> eq = icmOfFinalStacks(finals, g.start, g.fractions);
  std::vector<double> v(g.n);
  for (int p = 0; p < g.n; ++p) v[p] = (eq[p] - g.base[p]) * 1000;
  return v;
}

}  // namespace

// Settles a hand with unequal bets. `order` lists the contenders from best hand to worst; each
// takes from every player up to the size of his own bet, less what was taken before, and money
// nobody takes returns to its owner. With bets 10 and 6 and the second player winning, he takes 6
// from each, so he gains 6 and the first player keeps his other 4.
std::vector<double> settleBets(const IcmPushFoldGame& g, const std::vector<double>& bets, const std::vector<int>& order) {
  std::vector<double> taken(g.n, 0.0), won(g.n, 0.0);
  for (size_t k = 0; k < order.size(); ++k) {
    const int w = order[k];
    for (int p = 0; p < g.n; ++p) {
      // The winner's own bet is included, so `won` contains his stake as well as his profit.
      double take = std::max(0.0, std::min(bets[p], bets[w]) - taken[p]);
      taken[p] += take;
      won[w] += take;
    }
    // The antes go whole to the best hand and are not limited by what he posted himself.
    if (k == 0) won[w] += g.antePool;
  }
  std::vector<double> finals(g.n);
  for (int p = 0; p < g.n; ++p) finals[p] = g.start[p] - g.antePosted[p] - bets[p] + won[p] + (bets[p] - taken[p]);
  return finals;
}

Result<IcmPushFoldGame> icmPushFoldGame(const IcmPushFoldSpec& spec) {
  if (Status s = checkSpec(spec); !s) return s.error();
  IcmPushFoldGame g;
  const int n = g.n = static_cast<int>(spec.stacks.size());
  // With two players the first seat is the small blind and acts first; otherwise the blinds are
  // the last two seats.
  g.sb = n == 2 ? 0 : n - 2;
  g.bb = n == 2 ? 1 : n - 1;
  const double paySum = std::accumulate(spec.payouts.begin(), spec.payouts.end(), 0.0);
  for (double p : spec.payouts) g.fractions.push_back(p / paySum);
  // Players outside the paid places need an entry of zero, because one fraction per player is read
  // below.
  if (static_cast<int>(g.fractions.size()) < n) g.fractions.resize(n, 0.0);

  g.start = spec.stacks;
  g.antePosted.assign(n, 0.0);
  const AnteType type = anteTypeOf(spec.anteType);
  for (int p = 0; p < n; ++p)
    if (type == AnteType::Classic || (type == AnteType::BigBlind && p == g.bb))
      g.antePosted[p] = std::min(spec.ante, g.start[p]);
  g.antePool = std::accumulate(g.antePosted.begin(), g.antePosted.end(), 0.0);
  for (int p = 0; p < n; ++p) g.behind.push_back(g.start[p] - g.antePosted[p]);
  g.blinds.assign(n, 0.0);
  g.blinds[g.sb] = std::min(0.5, g.behind[g.sb]);
  g.blinds[g.bb] = std::min(1.0, g.behind[g.bb]);

  std::vector<double> firstN(g.fractions.begin(), g.fractions.begin() + n);
  // base must exist before the first valueChange, which subtracts it.
  g.base = icmEquity(g.start, firstN);
  g.allFold = valueChange(g, settleBets(g, g.blinds, {g.bb}));

  g.shove.assign(n, 0.0);
  g.winI.resize(g.pairCount());
  g.winJ.resize(g.pairCount());
  for (int i = 0; i < g.pushers(); ++i) {
    double cover = 0;
    // Chips beyond the largest stack still to act can never be called, so they stay out of the
    // shove: with 20 behind and opponents holding 12 and 8, he shoves 12.
    for (int j = i + 1; j < n; ++j) cover = std::max(cover, g.behind[j]);
    // Never below what he has already posted: an uncovered part comes back.
    g.shove[i] = std::max(g.blinds[i], std::min(g.behind[i], cover));
    std::vector<double> bets = g.blinds;
    bets[i] = g.shove[i];
    g.steal.push_back(valueChange(g, settleBets(g, bets, {i})));
    for (int j = i + 1; j < n; ++j) {
      std::vector<double> called = bets;
      // A caller matches the shove at most, but a blind already posted may exceed it; settleBets
      // returns or redistributes the difference.
      called[j] = std::max(g.blinds[j], std::min(g.behind[j], g.shove[i]));
      // The loser is listed too, since he can still win money the winner's bet does not reach. If
      // i shoves 0.3 against a dead blind of 0.5 and a caller's 1, i takes 0.3 from each and j the
      // remaining 0.2 of the dead blind.
      g.winI[g.pair(i, j)] = valueChange(g, settleBets(g, called, {i, j}));
      g.winJ[g.pair(i, j)] = valueChange(g, settleBets(g, called, {j, i}));
    }
  }
  return g;
}

// ---- solver -----------------------------------------------------------------

namespace {

constexpr int kMaxN = kIcmPushFoldMaxPlayers;
// One entry for each pusher and later caller: 9 × 8 / 2 = 36.
constexpr int kMaxPairs = kMaxN * (kMaxN - 1) / 2;

double comboWeight(int c) { return comboShares()[c]; }

// Figures of a profile that the game value depends on (no card removal).
struct Masses {
  std::array<double, kMaxN> push{};
  std::array<double, kMaxPairs> call{};
  std::array<double, kMaxPairs> eq{};  // the pusher's average equity when called
};

class Solver {
 public:
  explicit Solver(const IcmPushFoldGame& g) : g_(g), pairs_(g.pairCount()) {}

  // Best responses to the current profile, with every EV they rest on.
  void respond() {
    // The profile's frequencies come first, because values() builds the fold values used below
    // from cur_.
    masses(&cur_);
    values(cur_, &game_, &after_);
    const auto& invTotal = inversePairTotals();
    constexpr double kTiny = 1e-300;
    for (int i = 0; i < g_.pushers(); ++i) {
      // Shoving: class by class in the inner loops so that they vectorise.
      std::array<double, kClassCount> still, v;
      // still[c] is the chance that nobody has called yet when the pusher holds class c; v[c]
      // gathers the value of the hands that were called.
      still.fill(1);
      v.fill(0);
      for (int j = i + 1; j < g_.n; ++j) {
        const int pr = g_.pair(i, j);
        const ClassSums& s = call_[pr].scaledSums();
        // The range's sums carry a common scale. It cancels in a ratio such as the equity, but the
        // calling probability is an absolute figure and needs it divided out.
        const double invZ = 1 / call_[pr].scale();
        const double a = g_.winI[pr][i], b = g_.winJ[pr][i];
        for (int c = 0; c < kClassCount; ++c) {
          const double cnt = s.count[c];
          const double cp = cnt * invZ * invTotal[c];
          // The floor on the divisor avoids a division by zero without a branch. For a class that
          // meets no calling hand, 0.5 is a mere placeholder: its calling probability is 0.
          const double q = s.win[c] / std::max(cnt, kTiny);
          const double ceq = cnt > 0 ? q : 0.5;
          // b is the pusher's value when he loses and a when he wins, so the bracket runs from b
          // to a as his equity goes from 0 to 1.
          v[c] += still[c] * cp * (b + ceq * (a - b));
          still[c] *= 1 - cp;
        }
      }
      const double steal = g_.steal[i][i];
      // Folding is not worth 0: the players after him may shove, call or leave the blinds alone,
      // and each ending moves his equity.
      foldEv_[i] = game_[i + 1][i];
      bestPush_[i].clear();
      for (int c = 0; c < kClassCount; ++c) {
        pushEv_[i][c] = v[c] + still[c] * steal;
        // The comparison is strict, so a hand worth the same either way is folded; the calling
        // choice below follows the same rule.
        if (pushEv_[i][c] > foldEv_[i]) bestPush_[i].add(c);
      }
      // Calling: the caller's equity against the shoving range.
      std::array<double, kClassCount> peq;
      // This equity depends only on the shover's range, so it is computed once and reused for each
      // possible caller.
      const ClassSums& ps = push_[i].scaledSums();
      for (int c = 0; c < kClassCount; ++c) {
        const double q = ps.win[c] / std::max(ps.count[c], kTiny);
        peq[c] = ps.count[c] > 0 ? q : 0.5;
      }
      for (int j = i + 1; j < g_.n; ++j) {
        const int pr = g_.pair(i, j);
        // If j folds, the players after him may still call, and his equity then depends on who is
        // eliminated.
        const double fold = callFoldEv_[pr] = after_[i][j + 1][j];
        const double win = g_.winJ[pr][j], lose = g_.winI[pr][j];
        ClassValues& ev = callEv_[pr];
        for (int c = 0; c < kClassCount; ++c) ev[c] = lose + peq[c] * (win - lose);
        bestCall_[pr].clear();
        for (int c = 0; c < kClassCount; ++c)
          if (ev[c] > fold) bestCall_[pr].add(c);
      }
    }
  }

  // The step shrinks as 1/(t + 1): the first best response weighs as much as the starting range,
  // the second gets a third, and so on. The ranges thus settle towards an average instead of
  // jumping between best responses.
  void step(int t) {
    const double s = 1.0 / (t + 1);
    for (int i = 0; i < g_.pushers(); ++i) push_[i].blend(bestPush_[i], s);
    for (int p = 0; p < pairs_; ++p) call_[p].blend(bestCall_[p], s);
  }

  // Largest gain of one player switching every strategy of his to the best
  // responses of the last respond(), in the game value from seat 0.
  double exploitability() {
    const Vec base = game_[0];
    std::array<ClassValues, kMaxN> wins;  // pusher i's equity-weighted meetings with each class (scaled)
    for (int i = 0; i < g_.pushers(); ++i) rangeWinsAgainst(push_[i].scaledWeights(), &wins[i]);
    double worst = 0;
    for (int k = 0; k < g_.n; ++k) {
      // Starts from the current profile and replaces only player k's own decisions; everybody else
      // keeps theirs.
      Masses m = cur_;
      if (k < g_.pushers()) {
        m.push[k] = massOf(bestPush_[k]);
        // His callers keep their frequencies, but the equity changes with the hands he now shoves,
        // averaged over meetings with their calling ranges.
        for (int j = k + 1; j < g_.n; ++j) {
          const int pr = g_.pair(k, j);
          const ClassSums& s = call_[pr].scaledSums();
          double num = 0, den = 0;
          for (int q = 0; q < bestPush_[k].size; ++q) {
            const int c = bestPush_[k].idx[q];
            num += s.win[c];
            den += s.count[c];
          }
          m.eq[pr] = den > 0 ? num / den : 0.5;
        }
      }
      // The same player as a caller against each earlier shover. The stored equity is always the
      // pusher's, hence the numerator from `wins`; both sums carry the scale of the same shoving
      // range, so it cancels.
      for (int i = 0; i < std::min(k, g_.pushers()); ++i) {
        const int pr = g_.pair(i, k);
        const ClassSums& ps = push_[i].scaledSums();
        m.call[pr] = massOf(bestCall_[pr]);
        double num = 0, den = 0;
        for (int q = 0; q < bestCall_[pr].size; ++q) {
          const int h = bestCall_[pr].idx[q];
          num += wins[i][h];
          den += ps.count[h];
        }
        m.eq[pr] = den > 0 ? num / den : 0.5;
      }
      values(m, &scratchGame_, &scratchAfter_);
      // worst starts at 0, so a small negative gain from rounding or from the frequency model is
      // not reported.
      worst = std::max(worst, scratchGame_[0][k] - base[k]);
    }
    return worst;
  }

  // The ranges are the averages, while the EVs come from the last respond(). Calling it after a
  // step() without a new respond() would pair ranges with values of an older profile.
  void fill(IcmPushFoldResult* r) const {
    r->n = g_.n;
    r->push.resize(g_.n);
    for (int i = 0; i < g_.n; ++i) r->push[i] = push_[i].range();
    r->call.resize(pairs_);
    r->callEv.resize(pairs_);
    r->callFoldEv.resize(pairs_);
    for (int p = 0; p < pairs_; ++p) {
      r->call[p] = call_[p].range();
      r->callEv[p] = callEv_[p];
      r->callFoldEv[p] = callFoldEv_[p];
    }
    r->pushEv.assign(pushEv_.begin(), pushEv_.begin() + g_.pushers());
    r->foldEv.assign(foldEv_.begin(), foldEv_.begin() + g_.pushers());
  }

 private:
  using Vec = std::array<double, kMaxN>;
  using Game = std::array<Vec, kMaxN + 1>;                      // game value from seat k on
  using After = std::array<std::array<Vec, kMaxN + 1>, kMaxN>;  // [pusher][first to answer]

  static double massOf(const ClassSet& set) {
    double m = 0;
    for (int q = 0; q < set.size; ++q) m += comboWeight(set.idx[q]);
    return m;
  }

  // Reduces the ranges to one frequency per decision and one average equity per pair, which is all
  // values() needs. A pair that never meets gets 0.5.
  void masses(Masses* m) const {
    for (int i = 0; i < g_.pushers(); ++i) {
      m->push[i] = push_[i].mass();
      const auto& w = push_[i].scaledWeights();
      for (int j = i + 1; j < g_.n; ++j) {
        const int pr = g_.pair(i, j);
        const ClassSums& s = call_[pr].scaledSums();
        double num = 0, den = 0;
        for (int c = 0; c < kClassCount; ++c) {
          num += w[c] * s.win[c];
          den += w[c] * s.count[c];
        }
        m->call[pr] = call_[pr].mass();
        m->eq[pr] = den > 0 ? num / den : 0.5;
      }
    }
  }

  // Value vectors of a profile: after[i][j] = after pusher i's shove, players
  // from j on answer; game[k] = everybody before k folded.
  void values(const Masses& m, Game* game, After* after) const {
    const int n = g_.n;
    for (int i = 0; i < g_.pushers(); ++i) {
      // If nobody is left to answer, the shove has taken the blinds and antes.
      Vec& tail = (*after)[i][n];
      std::copy(g_.steal[i].begin(), g_.steal[i].end(), tail.begin());
      // Runs from the last player back, because each entry needs the value of the next one. With a
      // call chance of 0.25, pusher equity of 0.6, outcomes of 10 and -10 and a next value of 4,
      // the entry is 0.25 × 2 + 0.75 × 4 = 3.5.
      for (int j = n - 1; j > i; --j) {
        const int pr = g_.pair(i, j);
        const double cm = m.call[pr], e = m.eq[pr];
        const Vec& next = (*after)[i][j + 1];
        Vec& cur = (*after)[i][j];
        for (int x = 0; x < n; ++x)
          cur[x] = cm * (e * g_.winI[pr][x] + (1 - e) * g_.winJ[pr][x]) + (1 - cm) * next[x];
      }
    }
    // Once the action reaches the big blind he wins without playing, so the entries from his seat
    // on are the all-fold result.
    for (int k = n; k >= g_.bb; --k) std::copy(g_.allFold.begin(), g_.allFold.end(), (*game)[k].begin());
    for (int k = g_.bb - 1; k >= 0; --k) {
      const double pm = m.push[k];
      for (int x = 0; x < n; ++x) (*game)[k][x] = pm * (*after)[k][k + 1][x] + (1 - pm) * (*game)[k + 1][x];
    }
  }

  // Held by reference: the game must outlive the solver.
  const IcmPushFoldGame& g_;
  const int pairs_;
  // Every shove and call probability starts at 0.5; the big blind's shoving
  // range keeps it (he never shoves).
  std::array<AveragedRange, kMaxN> push_;
  std::array<AveragedRange, kMaxPairs> call_;
  std::array<ClassSet, kMaxN> bestPush_;
  std::array<ClassSet, kMaxPairs> bestCall_;
  std::array<ClassValues, kMaxN> pushEv_{};
  Vec foldEv_{};
  std::array<ClassValues, kMaxPairs> callEv_{};
  std::array<double, kMaxPairs> callFoldEv_{};
  Masses cur_;
  Game game_{}, scratchGame_{};
  After after_{}, scratchAfter_{};
};

}  // namespace

Result<IcmPushFoldResult> solveIcmPushFold(const IcmPushFoldSpec& spec, int maxIterations, double target) {
  const auto t0 = std::chrono::steady_clock::now();
  auto game = icmPushFoldGame(spec);
  if (!game) return game.error();
  // At least one round runs, even for a limit of zero or less.
  maxIterations = std::max(1, maxIterations);
  auto solver = std::make_unique<Solver>(*game);  // ~0.5 MB of arrays: off the stack

  IcmPushFoldResult r;
  r.spec = spec;
  int t = 1;
  for (; t <= maxIterations; ++t) {
    solver->respond();
    // A measuring round uses up an iteration without changing the ranges, so the profile that
    // meets the target is exactly the one returned.
    if (t % kIcmPushFoldMeasureEvery == 0) {
      if (solver->exploitability() < target) break;
      continue;
    }
    solver->step(t);
  }
  // When the loop runs out without reaching the target, t has gone one past the limit.
  r.iters = std::min(t, maxIterations);
  // The last step() may have moved the ranges after the last respond(), so the EVs and the
  // exploitability are computed again for the final profile.
  solver->respond();
  r.exploit = std::max(0.0, solver->exploitability());
  solver->fill(&r);
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

// ---- cache ------------------------------------------------------------------

std::string icmPushFoldCacheKey(const IcmPushFoldSpec& spec, int maxIterations, double target) {
  // Rounds to 1/scale, so nearly equal requests share a key: stacks of 12.341 and 12.344 both
  // become 12.34. The solver itself gets the unrounded values of whichever request came first.
  auto list = [](const std::vector<double>& v, double scale) {
    std::string s = "[";
    for (size_t k = 0; k < v.size(); ++k) {
      if (k) s += ',';
      s += fmt::format("{}", std::round(v[k] * scale) / scale);
    }
    return s + "]";
  };
  // The target is part of the request: a result solved to a looser target
  // must not answer a stricter one.
  return fmt::format("[{},{},{},\"{}\"]{}|{}", list(spec.stacks, 100), list(spec.payouts, 1e6), spec.ante,
                     anteTypeName(anteTypeOf(spec.anteType)), maxIterations, target);
}

namespace {
// `order` holds each key of `entries` once, and both change together under the mutex; eviction
// relies on that.
struct IcmCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const IcmPushFoldResult>, std::less<>> entries;
  std::deque<std::string> order;  // oldest first
};
IcmCache& icmCache() {
  static IcmCache c;
  return c;
}
}  // namespace

Result<std::shared_ptr<const IcmPushFoldResult>> icmPushFold(const IcmPushFoldSpec& spec, int maxIterations,
                                                             double target) {
  // Invalid requests stop here, so they neither form a key nor enter the cache.
  if (Status s = checkSpec(spec); !s) return s.error();
  const std::string key = icmPushFoldCacheKey(spec, maxIterations, target);
  IcmCache& cache = icmCache();
  {
    // The lock is released before solving, so a long solve does not block other lookups. Two
    // threads may then solve the same request at the same time.
    std::lock_guard lock(cache.mutex);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) return it->second;
  }
  auto solved = solveIcmPushFold(spec, maxIterations, target);
  if (!solved) return solved.error();
  auto shared = std::make_shared<const IcmPushFoldResult>(std::move(*solved));
  std::lock_guard lock(cache.mutex);
  // If another thread stored this key meanwhile, emplace keeps its result and that one is
  // returned; the key is then not queued a second time.
  auto [it, inserted] = cache.entries.emplace(key, shared);
  if (inserted) {
    cache.order.push_back(key);
    // Evicts in order of insertion; a cache hit does not renew an entry. Callers still holding an
    // evicted result keep it alive through their shared pointer.
    while (cache.order.size() > kIcmPushFoldCacheCapacity) {
      cache.entries.erase(cache.order.front());
      cache.order.pop_front();
    }
  }
  return it->second;
}

size_t icmPushFoldCacheSize() {
  std::lock_guard lock(icmCache().mutex);
  return icmCache().entries.size();
}

}  // namespace vaskel
