/*
 * Computes all-in equities on two levels: between hand classes, read from an embedded table, and
 * between concrete cards, by running out boards. matchupHalfPoints scores one pair of combos over
 * all boards; exactClassEquity averages that over a class pair, and computeEquityMatrix does so
 * for the whole table. The range functions average table rows, and the class orders sort by equity
 * against a full range. The table, those scores and both orders are built once on first use and
 * then shared as constants.
 */
#include "core/equity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

#include "core/embedded.h"
#include "core/eval.h"

namespace vaskel {

// ---- matrix -----------------------------------------------------------------

namespace {

struct MatrixData {
  std::vector<uint16_t> raw;
  std::vector<float> cells;
  MatrixData() {
    Blob blob = embeddedEquityMatrix();
    cells.assign(kClassCount * kClassCount, 0.5f);
    // Any size but 169 * 169 * 2 = 57122 bytes leaves raw empty, which is what hasEquityMatrix
    // tests, while every cell stays at 0.5 so lookups still work.
    if (blob.size != kClassCount * kClassCount * 2) return;
    raw.resize(kClassCount * kClassCount);
    for (size_t i = 0; i < raw.size(); ++i) {
      // Low byte first: bytes 0x00 0x80 give 32768, a cell of about 0.500008.
      raw[i] = static_cast<uint16_t>(blob.data[2 * i] | (blob.data[2 * i + 1] << 8));
      cells[i] = raw[i] / 65535.0f;
    }
  }
};

const MatrixData& matrixData() {
  static const MatrixData m;
  return m;
}

}  // namespace

const std::vector<uint16_t>& equityMatrixRaw() { return matrixData().raw; }
bool hasEquityMatrix() { return !matrixData().raw.empty(); }
const float* equityMatrix() { return matrixData().cells.data(); }

namespace {

// A heads-up matchup of two combos, with the suits renamed to the smallest
// form: two matchups that differ only by a permutation of suits have the same
// equity on the full set of boards.
struct Matchup {
  Card a0, a1, b0, b1;
  uint32_t key() const { return uint32_t{a0} << 24 | uint32_t{a1} << 16 | uint32_t{b0} << 8 | b1; }
};

// Tries all 24 suit renamings and keeps the smallest key. The higher card goes first within each
// hand, but the two hands never swap places, since the result is the first hand's equity. As Ah
// against Ks Kd and Ah Ad against Kd Kc come out equal: in both, the hands share exactly one suit.
Matchup canonical(Combo a, Combo b) {
  static const auto kPerms = [] {
    std::array<std::array<int, 4>, 24> p{};
    std::array<int, 4> s{0, 1, 2, 3};
    int k = 0;
    do p[k++] = s;
    while (std::next_permutation(s.begin(), s.end()));
    return p;
  }();
  Matchup best{255, 255, 255, 255};
  for (const auto& p : kPerms) {
    auto map = [&](Card c) { return makeCard(rankOf(c), p[suitOf(c)]); };
    Card x0 = map(a.a), x1 = map(a.b), y0 = map(b.a), y1 = map(b.b);
    if (x0 < x1) std::swap(x0, x1);
    if (y0 < y1) std::swap(y0, y1);
    Matchup m{x0, x1, y0, y1};
    if (m.key() < best.key()) best = m;
  }
  return best;
}

// Half-points won by the first hand over every five-card board: a win scores
// 2, a tie 1. Boards are enumerated with nested loops so each level adds one
// card to both partial keys.
uint64_t matchupHalfPoints(const Matchup& m, uint64_t* boards) {
  // The four cards must be distinct, which leaves 48 live cards and C(48, 5) = 1,712,304 boards.
  CardMask dead = cardBit(m.a0) | cardBit(m.a1) | cardBit(m.b0) | cardBit(m.b1);
  Card live[48];
  int n = 0;
  for (int c = 0; c < 52; ++c)
    if (!(dead & cardBit(static_cast<Card>(c)))) live[n++] = static_cast<Card>(c);
  HandKey a0 = HandKey().plus(m.a0).plus(m.a1);
  HandKey b0 = HandKey().plus(m.b0).plus(m.b1);
  uint64_t points = 0, count = 0;
  for (int i = 0; i < n; ++i) {
    HandKey a1 = a0.plus(live[i]), b1 = b0.plus(live[i]);
    for (int j = i + 1; j < n; ++j) {
      HandKey a2 = a1.plus(live[j]), b2 = b1.plus(live[j]);
      for (int k = j + 1; k < n; ++k) {
        HandKey a3 = a2.plus(live[k]), b3 = b2.plus(live[k]);
        for (int l = k + 1; l < n; ++l) {
          HandKey a4 = a3.plus(live[l]), b4 = b3.plus(live[l]);
          for (int q = l + 1; q < n; ++q) {
            HandValue va = evaluateKey(a4.plus(live[q]));
            HandValue vb = evaluateKey(b4.plus(live[q]));
            points += (va > vb) * 2 + (va == vb);
          }
          count += n - l - 1;
        }
      }
    }
  }
  *boards = count;
  return points;
}

// All matchups of class r against class c with their multiplicities.
std::map<uint32_t, std::pair<Matchup, int>> matchupsOf(int r, int c) {
  // AA against KK has 36 combo pairs but only three entries, with multiplicities 6, 24 and 6 for
  // two, one and no shared suits.
  std::map<uint32_t, std::pair<Matchup, int>> out;
  for (const Combo& a : handClass(r).combos) {
    for (const Combo& b : handClass(c).combos) {
      if (a.mask() & b.mask()) continue;
      Matchup m = canonical(a, b);
      auto [it, inserted] = out.try_emplace(m.key(), m, 0);
      ++it->second.second;
    }
  }
  return out;
}

// Pools the points before dividing, each matchup counted as often as it occurs. The 2.0 matches
// the two half-points that a won board scores.
double equityOfMatchups(const std::map<uint32_t, std::pair<Matchup, int>>& ms) {
  double num = 0, den = 0;
  for (const auto& [key, entry] : ms) {
    uint64_t boards = 0;
    uint64_t points = matchupHalfPoints(entry.first, &boards);
    num += static_cast<double>(points) * entry.second;
    den += 2.0 * static_cast<double>(boards) * entry.second;
  }
  return den > 0 ? num / den : 0.5;
}

}  // namespace

double headsUpAllBoards(Combo a, Combo b) {
  uint64_t boards = 0;
  uint64_t points = matchupHalfPoints(Matchup{a.a, a.b, b.a, b.b}, &boards);
  return boards ? points / (2.0 * boards) : 0.5;
}

double exactClassEquity(int r, int c) {
  // A class against itself is symmetric, so one half needs no enumeration.
  if (r == c) return 0.5;
  return equityOfMatchups(matchupsOf(r, c));
}

int canonicalMatchupCount() {
  int total = 0;
  for (int r = 0; r < kClassCount; ++r)
    for (int c = r; c < kClassCount; ++c) total += static_cast<int>(matchupsOf(r, c).size());
  return total;
}

// Workers take jobs from a shared counter and write each result to that job's own slot, so eq
// needs no lock and is read only after the joins. progress runs on the worker threads, one call at
// a time, but its counts may arrive out of order because done is raised before the mutex is taken.
std::vector<uint16_t> computeEquityMatrix(int threads, const std::function<void(int, int)>& progress) {
  // Only r < c is computed; the shares of the two sides sum to one, so the
  // mirror cell is 1 minus the cell. The diagonal is exactly one half.
  std::vector<std::pair<int, int>> jobs;
  for (int r = 0; r < kClassCount; ++r)
    for (int c = r + 1; c < kClassCount; ++c) jobs.emplace_back(r, c);
  // Biggest jobs first keeps the threads busy to the end.
  std::vector<int> order(jobs.size());
  std::iota(order.begin(), order.end(), 0);
  // Each canonical matchup runs through the same number of boards, so their count measures a job's
  // work.
  std::vector<int> cost(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i)
    cost[i] = static_cast<int>(matchupsOf(jobs[i].first, jobs[i].second).size());
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return cost[x] > cost[y]; });

  std::vector<double> eq(jobs.size());
  std::atomic<int> next{0}, done{0};
  std::mutex progressMutex;
  auto worker = [&] {
    for (;;) {
      int k = next.fetch_add(1);
      if (k >= static_cast<int>(order.size())) return;
      int j = order[k];
      eq[j] = exactClassEquity(jobs[j].first, jobs[j].second);
      int d = done.fetch_add(1) + 1;
      if (progress) {
        std::lock_guard<std::mutex> lock(progressMutex);
        progress(d, static_cast<int>(jobs.size()));
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
  for (auto& th : pool) th.join();

  std::vector<uint16_t> cells(kClassCount * kClassCount);
  for (int i = 0; i < kClassCount; ++i) cells[i * kClassCount + i] = 32768;  // 0.5 * 65535 rounded half up
  for (size_t j = 0; j < jobs.size(); ++j) {
    auto [r, c] = jobs[j];
    // Both cells are rounded to the nearest integer: 0.8 is stored as 52428 and its mirror as
    // 13107.
    cells[r * kClassCount + c] = static_cast<uint16_t>(std::floor(eq[j] * 65535.0 + 0.5));
    cells[c * kClassCount + r] = static_cast<uint16_t>(std::floor((1.0 - eq[j]) * 65535.0 + 0.5));
  }
  return cells;
}

// ---- range arithmetic -----------------------------------------------------

double equityVsRange(int cls, const Range& range) {
  // A class counts by its weight times its disjoint combo pairs with cls. For AA, a range of KK at
  // 1 and AKs at 0.5 weighs 36 and 12 * 0.5 = 6, because the aces held rule out half of the 24 AKs
  // pairs. A range that meets nothing gives 0.5.
  const float* pc = pairCountRow(cls);
  const float* eq = equityMatrix() + cls * kClassCount;
  double num = 0, den = 0;
  for (int l = 0; l < kClassCount; ++l) {
    if (range[l] <= 0) continue;
    double w = range[l] * pc[l];
    num += w * eq[l];
    den += w;
  }
  return den > 0 ? num / den : 0.5;
}

double rangeVsRange(const Range& a, const Range& b) {
  // The same average over both ranges, each class pair counting by both weights and its disjoint
  // combo pairs.
  double num = 0, den = 0;
  for (int i = 0; i < kClassCount; ++i) {
    if (a[i] <= 0) continue;
    const float* pc = pairCountRow(i);
    const float* eq = equityMatrix() + i * kClassCount;
    for (int j = 0; j < kClassCount; ++j) {
      if (b[j] <= 0) continue;
      double w = static_cast<double>(a[i]) * b[j] * pc[j];
      num += w * eq[j];
      den += w;
    }
  }
  return den > 0 ? num / den : 0.5;
}

const std::vector<double>& equityVsRandom() {
  static const std::vector<double> v = [] {
    std::vector<double> out(kClassCount);
    Range all = fullRange();
    for (int i = 0; i < kClassCount; ++i) out[i] = equityVsRange(i, all);
    return out;
  }();
  return v;
}

namespace {
Order orderByScore(const std::vector<double>& score) {
  Order order(kClassCount);
  std::iota(order.begin(), order.end(), 0);
  // The stable sort leaves equal scores in class index order. Without a matrix every equity is
  // 0.5, so equityOrder is then simply 0 to 168.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return score[x] > score[y]; });
  return order;
}
}  // namespace

const Order& equityOrder() {
  static const Order o = orderByScore(equityVsRandom());
  return o;
}

const Order& playabilityOrder() {
  static const Order o = [] {
    // A copy, so the bonuses below leave the shared equity scores alone.
    std::vector<double> score = equityVsRandom();
    for (const HandClass& h : handClasses()) {
      double& s = score[h.idx];
      // Pairs stop here, since the gap and suit adjustments below are meant for two different
      // ranks.
      if (h.pair) {
        s += 0.035 + 0.001 * h.hi;
        continue;
      }
      // The number of ranks strictly between the two cards. A5s has a gap of 8 and earns nothing
      // for it, but collects 0.03 + 0.012 + 0.01 = 0.052.
      int gap = h.hi - h.lo - 1;
      if (h.suited) s += 0.03;
      if (gap == 0) s += 0.018;
      else if (gap == 1) s += 0.011;
      else if (gap == 2) s += 0.004;
      if (h.suited && h.hi == 12) s += 0.012;
      if (h.name == "A5s") s += 0.01;
      if (!h.suited && h.hi != 12 && h.lo < 7) s -= 0.02;
    }
    return orderByScore(score);
  }();
  return o;
}

// pot excludes the call itself. With pot 150, toCall 50 and equity 0.4, calling is worth 0.4 * 200
// - 50 = 30 and needs an equity of 0.25.
CallEv callEv(int cls, const Range& range, double pot, double toCall) {
  double eq = equityVsRange(cls, range);
  double total = pot + toCall;
  return {eq * total - toCall, eq, total > 0 ? toCall / total : 0};
}

// ---- concrete cards -------------------------------------------------------

void ComboSampler::reset(const Range& range) {
  // Each class spans its weight times its combos: six combos at 1 then four at 0.5 give sums 6 and
  // 8. A class of weight 0 repeats the previous sum and so has no width.
  double run = 0;
  for (int k = 0; k < kClassCount; ++k) {
    if (range[k] > 0) run += range[k] * handClass(k).comboCount();
    cum[k] = run;
  }
  total = run;
}

// Picks a class by its span in cum, then one of its combos, and redraws both when a card is dead.
// Redrawing the class too keeps the live combos at their relative weights. *out is written only on
// success.
bool sampleCombo(const ComboSampler& s, CardMask dead, Rng& rng, Combo* out) {
  if (s.total <= 0) return false;
  for (int attempt = 0; attempt < 60; ++attempt) {
    double u = rng.next() * s.total;
    // Lowest class whose cumulative weight reaches u.
    int k = static_cast<int>(std::lower_bound(s.cum.begin(), s.cum.end(), u) - s.cum.begin());
    if (k >= kClassCount) k = kClassCount - 1;
    const HandClass& h = handClass(k);
    const Combo& c = h.combos[rng.integer(h.comboCount())];
    if (!(c.mask() & dead)) {
      *out = c;
      return true;
    }
  }
  return false;
}

double equityMonteCarlo(Combo hero, const std::vector<Card>& board, const std::vector<Range>& ranges, int trials,
                        Rng& rng) {
  const int nb = static_cast<int>(std::min<size_t>(board.size(), 5));
  const int nOpp = static_cast<int>(ranges.size());
  std::vector<ComboSampler> samplers(nOpp);
  for (int i = 0; i < nOpp; ++i) samplers[i].reset(ranges[i]);
  CardMask fixedDead = hero.mask();
  for (int i = 0; i < nb; ++i) fixedDead |= cardBit(board[i]);
  std::vector<Combo> opp(nOpp);
  double score = 0;
  int counted = 0;
  for (int t = 0; t < trials; ++t) {
    CardMask dead = fixedDead;
    bool failed = false;
    // Opponents draw in list order, each avoiding hero, the board and the hands drawn before. If
    // one cannot draw, the whole trial is dropped, and the final average divides by completed
    // trials alone.
    for (int i = 0; i < nOpp; ++i) {
      if (!sampleCombo(samplers[i], dead, rng, &opp[i])) {
        failed = true;
        break;
      }
      dead |= opp[i].mask();
    }
    if (failed) continue;
    HandKey boardKey;
    for (int i = 0; i < nb; ++i) boardKey = boardKey.plus(board[i]);
    for (int i = nb; i < 5; ++i) {
      Card c;
      do c = static_cast<Card>(rng.integer(52));
      while (dead & cardBit(c));
      dead |= cardBit(c);
      boardKey = boardKey.plus(c);
    }
    HandValue heroValue = evaluateKey(boardKey.plus(hero.a).plus(hero.b));
    HandValue best = 0;
    int holders = 0;
    for (int i = 0; i < nOpp; ++i) {
      HandValue v = evaluateKey(boardKey.plus(opp[i].a).plus(opp[i].b));
      if (v > best) {
        best = v;
        holders = 1;
      } else if (v == best) {
        ++holders;
      }
    }
    // holders counts the opponents sharing the best hand: if hero ties two of them, the pot splits
    // three ways and hero scores 1/3.
    if (nOpp == 0 || heroValue > best) score += 1;
    else if (heroValue == best) score += 1.0 / (holders + 1);
    ++counted;
  }
  return counted ? score / counted : 0;
}

std::vector<double> equityExact(const std::vector<Combo>& hands, const std::vector<Card>& board, Rng& rng,
                                int samples) {
  const int np = static_cast<int>(hands.size());
  std::vector<double> shares(np, 0.0);
  if (np == 0) return shares;
  CardMask dead = 0;
  for (const Combo& h : hands) dead |= h.mask();
  HandKey boardKey;
  for (Card c : board) {
    dead |= cardBit(c);
    boardKey = boardKey.plus(c);
  }
  std::vector<Card> live;
  for (int c = 0; c < 52; ++c)
    if (!(dead & cardBit(static_cast<Card>(c)))) live.push_back(static_cast<Card>(c));
  const int toCome = std::max(0, 5 - static_cast<int>(board.size()));
  std::vector<HandKey> handKeys(np);
  for (int i = 0; i < np; ++i) handKeys[i] = HandKey().plus(hands[i].a).plus(hands[i].b);

  // Board + hand keys add; HandKey::plus only takes cards, so runouts are
  // scored by merging the board's cards into each hand key.
  std::vector<Card> fixedBoard(board.begin(), board.end());
  std::vector<HandValue> values(np);
  // Each runout pays out a total of 1, split evenly among the best hands, so the shares sum to 1
  // once divided by the number of runouts.
  auto score = [&](const HandKey& runout) {
    HandValue best = 0;
    int holders = 0;
    for (int i = 0; i < np; ++i) {
      // Both partial keys include kKeyInit, so their sum holds it twice and one copy is taken out.
      HandKey k{handKeys[i].key + runout.key - eval_detail::kKeyInit, handKeys[i].suits | runout.suits};
      values[i] = evaluateKey(k);
      if (values[i] > best) {
        best = values[i];
        holders = 1;
      } else if (values[i] == best) {
        ++holders;
      }
    }
    for (int i = 0; i < np; ++i)
      if (values[i] == best) shares[i] += 1.0 / holders;
  };

  double runouts = 0;
  const int nl = static_cast<int>(live.size());
  if (toCome == 0) {
    score(boardKey);
    runouts = 1;
  } else if (toCome == 1) {
    for (int i = 0; i < nl; ++i) score(boardKey.plus(live[i]));
    runouts = nl;
  } else if (toCome == 2) {
    for (int i = 0; i < nl; ++i) {
      HandKey k1 = boardKey.plus(live[i]);
      for (int j = i + 1; j < nl; ++j) score(k1.plus(live[j]));
    }
    // Starting j after i counts each pair of cards once: two hands on a flop leave 45 live cards
    // and 45 * 44 / 2 = 990 runouts.
    runouts = nl * (nl - 1) / 2.0;
  } else {
    std::vector<Card> work;
    for (int s = 0; s < samples; ++s) {
      // Every sample starts again from the full live list. A drawn card is overwritten by the last
      // one still in play and the count shrinks, so no card comes twice in a runout.
      work = live;
      HandKey k = boardKey;
      int count = nl;
      for (int d = 0; d < toCome && count > 0; ++d) {
        int idx = rng.integer(count);
        k = k.plus(work[idx]);
        work[idx] = work[count - 1];
        --count;
      }
      score(k);
    }
    runouts = samples;
  }
  // With no samples nothing was scored, and the shares stay 0.
  if (runouts > 0)
    for (double& s : shares) s /= runouts;
  return shares;
}

}  // namespace vaskel
