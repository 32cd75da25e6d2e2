/*
 * Computes what each of our hands earns against the opponent's reaches when the hand ends, by
 * showdown or by fold. Hands sharing a card cannot meet, so each sum over opponents is corrected
 * through sums per card instead of comparing every pair. The scalar functions treat one set of
 * reaches; the batch functions interleave up to 16 sets (lanes) into vectors, run the same
 * arithmetic once for all, and spread the results back to the caller's arrays. For showdowns,
 * addShowdownBatch sweeps hands sorted by strength, while riverShowdowns reads positions that
 * showdownPlan has worked out beforehand. Work buffers belong to the caller and are carved up
 * inside each batch function.
 */
#include "strategy/postflop/postflop_showdown.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vaskel {

// Both lists must be sorted by ascending strength. Each hand gains scale x (pot x beaten + pot / 2
// x tied - invested x met). With pot 10, invested 4, scale 1, beaten 2.25, tied 0.5 and met 3,
// that is 22.5 + 2.5 - 12 = 13. The result is added to out, whereas metOut is overwritten.
void addShowdownValues(const ShowdownEntry* mine, int nMine, const ShowdownEntry* theirs, int nTheirs,
                       const float* theirReach, const int16_t* same, float pot, float invested, float scale,
                       float* out, float* metOut) {
  // One ascending sweep: the opponent's reach below each strength (low) and at
  // it (tie), in total and per card. When it ends, low and cardLow hold the
  // whole opponent mass, which gives the hands each of ours can meet.
  float cardLow[52] = {};
  // Must be all zero whenever a new strength begins, since it describes one tie group only.
  float cardTie[52] = {};
  float low = 0;
  const float half = 0.5f * pot;
  const float spot = scale * pot, shalf = scale * half;
  int i = 0, j = 0;
  while (i < nMine) {
    const uint32_t s = mine[i].strength;
    while (j < nTheirs && theirs[j].strength < s) {
      const ShowdownEntry& e = theirs[j++];
      const float v = theirReach[e.idx];
      if (v == 0) continue;
      low += v;
      cardLow[e.c1] += v;
      cardLow[e.c2] += v;
    }
    // k runs ahead while j stays at the start of the tie group, so that these hands are added to
    // low when the next higher strength, or the final loop, comes.
    int k = j;
    float tie = 0;
    while (k < nTheirs && theirs[k].strength == s) {
      const ShowdownEntry& e = theirs[k++];
      const float v = theirReach[e.idx];
      if (v == 0) continue;
      tie += v;
      cardTie[e.c1] += v;
      cardTie[e.c2] += v;
    }
    for (; i < nMine && mine[i].strength == s; ++i) {
      const ShowdownEntry& h = mine[i];
      const int sm = same[h.idx];
      const float sameReach = sm >= 0 ? theirReach[sm] : 0.0f;
      // Subtracting both card sums removes opponents holding either of our cards. The identical
      // hand would be removed twice, but it has our own strength and so is never in low: no
      // correction is due here.
      const float beaten = low - cardLow[h.c1] - cardLow[h.c2];
      // The identical hand is in tie once and in both card sums, so it counts 1 - 2 = -1; adding
      // its reach brings it to 0.
      const float tied = tie - cardTie[h.c1] - cardTie[h.c2] + sameReach;
      out[h.idx] += spot * beaten + shalf * tied;
    }
    // Clears just the cards this group touched, which is less work than resetting all 52.
    for (int t = j; t < k; ++t) cardTie[theirs[t].c1] = cardTie[theirs[t].c2] = 0;
  }
  // Takes in the last tie group and the hands stronger than all of ours, which the sweep left out
  // of low.
  for (; j < nTheirs; ++j) {
    const ShowdownEntry& e = theirs[j];
    const float v = theirReach[e.idx];
    if (v == 0) continue;
    low += v;
    cardLow[e.c1] += v;
    cardLow[e.c2] += v;
  }
  const float sinv = scale * invested;
  // The cost applies to each opponent hand met, win or lose, so it has to wait until low covers
  // them all.
  for (int m = 0; m < nMine; ++m) {
    const ShowdownEntry& h = mine[m];
    const int sm = same[h.idx];
    const float met = low - cardLow[h.c1] - cardLow[h.c2] + (sm >= 0 ? theirReach[sm] : 0.0f);
    out[h.idx] -= sinv * met;
    if (metOut) metOut[h.idx] = met;
  }
}

// Without AVX a vector of 8 floats is passed differently between functions;
// these helpers never leave this file, so the ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// K floats as one vector (GCC and Clang vector extension); loads and stores
// go through memcpy, so any alignment will do.
template <int K>
struct Lanes {
  typedef float Vec __attribute__((vector_size(K * sizeof(float))));
};
typedef float Vec8 __attribute__((vector_size(8 * sizeof(float))));
template <class V>
inline V load(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
inline void store(float* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// In-register transpose of an 8 x 8 block: r[i][j] becomes r[j][i].
inline void transpose8(Vec8 r[8]) {
  // Three rounds of shuffles; indices 0-7 pick from the first operand and 8-15 from the second.
  Vec8 t[8], u[8];
  for (int i = 0; i < 8; i += 2) {
    // Pairs neighbouring rows: t[i] holds columns 0, 1, 4, 5 of rows i and i + 1, and t[i + 1]
    // columns 2, 3, 6, 7.
    t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
    t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
  }
  for (int i = 0; i < 8; i += 4)
    for (int k = 0; k < 2; ++k) {
      // Joins two row pairs, so each half of u is one column over four rows: u[0] has column 0 in
      // its lower half and column 4 in its upper.
      u[i + k] = __builtin_shufflevector(t[i + k], t[i + k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      u[i + k + 2] = __builtin_shufflevector(t[i + k], t[i + k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
  // u[0..3] hold columns 0, 2, 1, 3 of rows 0-3 (both halves), u[4..7] of rows 4-7.
  const int col[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    // Lower halves give columns 0-3 and upper halves columns 4-7, now over all eight rows.
    r[col[i]] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    r[col[i] + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

// dst[j * K + k] = src[k][j] for j < n, lanes k >= used set to 0.
template <int K>
void interleave(const float* const* src, int used, int n, float* dst) {
  // Full blocks of eight hands go through the transpose, and the last n % 8 hands are copied one
  // by one. K has to be a multiple of 8.
  int j = 0;
  for (; j + 8 <= n; j += 8)
    for (int g = 0; g < K; g += 8) {
      Vec8 r[8];
      // The lane test comes before src is read, so src needs only used entries.
      for (int k = 0; k < 8; ++k) r[k] = g + k < used ? load<Vec8>(src[g + k] + j) : Vec8{};
      transpose8(r);
      for (int i = 0; i < 8; ++i) store(dst + static_cast<size_t>(j + i) * K + g, r[i]);
    }
  for (; j < n; ++j)
    for (int k = 0; k < K; ++k) dst[static_cast<size_t>(j) * K + k] = k < used ? src[k][j] : 0.0f;
}

// dst[k][j] = src[j * K + k] for k < used, j < n; lanes whose dst is null
// are skipped.
template <int K>
void deinterleave(const float* src, int used, int n, float* const* dst) {
  int j = 0;
  for (; j + 8 <= n; j += 8)
    for (int g = 0; g < used; g += 8) {
      Vec8 r[8];
      for (int i = 0; i < 8; ++i) r[i] = load<Vec8>(src + static_cast<size_t>(j + i) * K + g);
      transpose8(r);
      // The transpose always yields eight lanes; those past used have no destination and are
      // dropped.
      for (int k = 0; k < 8 && g + k < used; ++k)
        if (dst[g + k]) store(dst[g + k] + j, r[k]);
    }
  for (; j < n; ++j)
    for (int k = 0; k < used; ++k)
      if (dst[k]) dst[k][j] = src[static_cast<size_t>(j) * K + k];
}

// Vector form of addShowdownValues, with one difference for callers: lanes.out is overwritten, not
// added to. It needs (theirSize + 2 x mySize) x K floats of work. Zero reaches are not skipped,
// because one vector carries the same hand for all lanes and some may be nonzero.
template <int K>
void showdownBatch(const ShowdownEntry* mine, int nMine, int mySize, const ShowdownEntry* theirs, int nTheirs,
                   int theirSize, const int16_t* same, const TerminalLanes& lanes, float scale, float* work) {
  typedef typename Lanes<K>::Vec V;
  const int used = lanes.count;
  // Lane-interleaved copies: the opponent's reaches by hand index (read in
  // index order, so the sweep loads one vector per hand), our values and mets.
  float* reach = work;
  float* value = work + static_cast<size_t>(theirSize) * K;
  float* metOut = value + static_cast<size_t>(mySize) * K;
  interleave<K>(lanes.reach, used, theirSize, reach);
  // Hands left out of mine are never stored below, yet all mySize rows are copied out, so without
  // this they would return whatever the work buffer held before.
  if (nMine < mySize) {
    std::fill(value, value + static_cast<size_t>(mySize) * K, 0.0f);
    std::fill(metOut, metOut + static_cast<size_t>(mySize) * K, 0.0f);
  }
  alignas(64) float cardLow[52][K] = {};
  alignas(64) float cardTie[52][K] = {};
  V low = {};
  V spot, shalf, sinv;
  // Runs over all K lanes, so pot and invested need K entries even when fewer lanes are used.
  for (int k = 0; k < K; ++k) {
    spot[k] = scale * lanes.pot[k];
    shalf[k] = 0.5f * spot[k];
    sinv[k] = scale * lanes.invested[k];
  }
  auto add = [](float* at, V v) { store(at, load<V>(at) + v); };
  // An index of -1 means the opponent has no identical hand, and gives a zero vector.
  auto sameOf = [&](int idx) { return same[idx] >= 0 ? load<V>(reach + static_cast<size_t>(same[idx]) * K) : V{}; };
  int i = 0, j = 0;
  while (i < nMine) {
    const uint32_t s = mine[i].strength;
    for (; j < nTheirs && theirs[j].strength < s; ++j) {
      const V r = load<V>(reach + static_cast<size_t>(theirs[j].idx) * K);
      low += r;
      add(cardLow[theirs[j].c1], r);
      add(cardLow[theirs[j].c2], r);
    }
    V tie = {};
    // As in the scalar sweep, t looks ahead over the tie group and j stays behind, so the group
    // enters low later.
    int t = j;
    for (; t < nTheirs && theirs[t].strength == s; ++t) {
      const V r = load<V>(reach + static_cast<size_t>(theirs[t].idx) * K);
      tie += r;
      add(cardTie[theirs[t].c1], r);
      add(cardTie[theirs[t].c2], r);
    }
    for (; i < nMine && mine[i].strength == s; ++i) {
      const ShowdownEntry& h = mine[i];
      const V beaten = low - load<V>(cardLow[h.c1]) - load<V>(cardLow[h.c2]);
      const V tied = tie - load<V>(cardTie[h.c1]) - load<V>(cardTie[h.c2]) + sameOf(h.idx);
      // A plain store, since each hand is valued once here; the invested part is taken off after
      // the sweep.
      store(value + static_cast<size_t>(h.idx) * K, spot * beaten + shalf * tied);
    }
    // Empties the tie sums of this group's cards before the next strength uses them.
    for (int u = j; u < t; ++u) {
      store(cardTie[theirs[u].c1], V{});
      store(cardTie[theirs[u].c2], V{});
    }
  }
  for (; j < nTheirs; ++j) {
    const V r = load<V>(reach + static_cast<size_t>(theirs[j].idx) * K);
    low += r;
    add(cardLow[theirs[j].c1], r);
    add(cardLow[theirs[j].c2], r);
  }
  // low and cardLow now hold every opponent hand: what each of ours can meet.
  for (int m = 0; m < nMine; ++m) {
    const ShowdownEntry& h = mine[m];
    const V met = low - load<V>(cardLow[h.c1]) - load<V>(cardLow[h.c2]) + sameOf(h.idx);
    float* v = value + static_cast<size_t>(h.idx) * K;
    store(v, load<V>(v) - sinv * met);
    store(metOut + static_cast<size_t>(h.idx) * K, met);
  }
  deinterleave<K>(value, used, mySize, lanes.out);
  // Lanes with a met output usually come first (showdowns before folds).
  int withMet = 0;
  while (withMet < used && lanes.met[withMet]) ++withMet;
  deinterleave<K>(metOut, withMet, mySize, lanes.met);
  for (int k = withMet; k < used; ++k)
    if (float* met = lanes.met[k])
      for (int h = 0; h < mySize; ++h) met[h] = metOut[static_cast<size_t>(h) * K + k];
}

// Nobody shows a hand after a fold, so strengths are not needed and opponents may come in any
// order. It needs (nTheirs + nMine) x K floats of work and leaves lanes.met alone.
template <int K>
void foldLanes(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
               const uint8_t* oc2, int nTheirs, const TerminalLanes& lanes, float* work) {
  typedef typename Lanes<K>::Vec V;
  const int used = lanes.count;
  float* reach = work;
  float* value = work + static_cast<size_t>(nTheirs) * K;
  interleave<K>(lanes.reach, used, nTheirs, reach);
  alignas(64) float card[52][K] = {};
  V total = {};
  for (int j = 0; j < nTheirs; ++j) {
    const V r = load<V>(reach + static_cast<size_t>(j) * K);
    total += r;
    store(card[oc1[j]], load<V>(card[oc1[j]]) + r);
    store(card[oc2[j]], load<V>(card[oc2[j]]) + r);
  }
  // lanes.pot acts as the payoff per unit of reach met; neither invested nor a scale enters.
  // Unused lanes stay at zero.
  V payoff = {};
  for (int k = 0; k < used; ++k) payoff[k] = lanes.pot[k];
  for (int h = 0; h < nMine; ++h) {
    const int sm = same[h];
    const V sameReach = sm >= 0 ? load<V>(reach + static_cast<size_t>(sm) * K) : V{};
    store(value + static_cast<size_t>(h) * K, payoff * (total - load<V>(card[c1[h]]) - load<V>(card[c2[h]]) + sameReach));
  }
  deinterleave<K>(value, used, nMine, lanes.out);
}

// Replaces the sweep by running sums: two prefix lookups give the beaten and tied reach, and four
// card lookups the blocked part. Opponent hands, with their reaches and cards, must be in the very
// order showdownPlan saw, and so must ours. Work takes (4 x nTheirs + 2 + 2 x nMine) x K floats.
template <int K>
void riverLanes(const ShowdownPlanEntry* plan, const uint8_t* c1, const uint8_t* c2, int nMine, const uint8_t* oc1,
                const uint8_t* oc2, int nTheirs, const int16_t* same, const TerminalLanes& lanes, float* work) {
  typedef typename Lanes<K>::Vec V;
  const int used = lanes.count;
  float* reach = work;
  float* prefix = reach + static_cast<size_t>(nTheirs) * K;       // nTheirs + 1 vectors
  float* cards = prefix + static_cast<size_t>(nTheirs + 1) * K;   // 2 * nTheirs + 1 vectors
  float* value = cards + static_cast<size_t>(2 * nTheirs + 1) * K;
  float* metOut = value + static_cast<size_t>(nMine) * K;
  interleave<K>(lanes.reach, used, nTheirs, reach);
  alignas(64) float cardSum[52][K] = {};
  V run = {};
  // Entry 0 of both tables is zero, so a plan position of 0 means no hand before this point.
  store(prefix, run);
  store(cards, run);
  for (int j = 0; j < nTheirs; ++j) {
    const V r = load<V>(reach + static_cast<size_t>(j) * K);
    run += r;
    store(prefix + static_cast<size_t>(j + 1) * K, run);
    // Hand j writes the running sum of its first card at 1 + 2j and of its second at 2 + 2j. A
    // card held by hand 2 as first and hand 5 as second has entries 5 and 12, and entry 12 holds
    // both reaches.
    const V a = load<V>(cardSum[oc1[j]]) + r;
    store(cardSum[oc1[j]], a);
    store(cards + static_cast<size_t>(1 + 2 * j) * K, a);
    const V b = load<V>(cardSum[oc2[j]]) + r;
    store(cardSum[oc2[j]], b);
    store(cards + static_cast<size_t>(2 + 2 * j) * K, b);
  }
  V spot, shalf, sinv;
  for (int k = 0; k < K; ++k) {
    spot[k] = lanes.pot[k];
    shalf[k] = 0.5f * lanes.pot[k];
    sinv[k] = lanes.invested[k];
  }
  auto at = [](const float* base, int i) { return load<V>(base + static_cast<size_t>(i) * K); };
  for (int h = 0; h < nMine; ++h) {
    const ShowdownPlanEntry& e = plan[h];
    // With below 3 and upto 5, opponents 0 to 2 are beaten and 3 and 4 tie: prefix[3] is the first
    // sum and prefix[5] - prefix[3] the second.
    const V low = at(prefix, e.below);
    const V tie = at(prefix, e.upto) - low;
    const V cardBelow = at(cards, e.c1Below) + at(cards, e.c2Below);
    // The card entries at the upto positions include the weaker hands, so their share is taken off
    // to leave the tied ones.
    const V cardTie = at(cards, e.c1Upto) + at(cards, e.c2Upto) - cardBelow;
    const V sameReach = same[h] >= 0 ? at(reach, same[h]) : V{};
    const V met = run - load<V>(cardSum[c1[h]]) - load<V>(cardSum[c2[h]]) + sameReach;
    store(value + static_cast<size_t>(h) * K, spot * (low - cardBelow) + shalf * (tie - cardTie + sameReach) - sinv * met);
    store(metOut + static_cast<size_t>(h) * K, met);
  }
  deinterleave<K>(value, used, nMine, lanes.out);
  deinterleave<K>(metOut, used, nMine, lanes.met);
}

}  // namespace

// lanes.count may not exceed 16, the widest form here. The work buffer has to be sized for the
// width chosen, 8 or 16 lanes, and not for the count.
void addShowdownBatch(const ShowdownEntry* mine, int nMine, int mySize, const ShowdownEntry* theirs, int nTheirs,
                      int theirSize, const int16_t* same, const TerminalLanes& lanes, float scale, float* work) {
  // Eight lanes fill one AVX vector; more take two.
  if (lanes.count <= 8)
    showdownBatch<8>(mine, nMine, mySize, theirs, nTheirs, theirSize, same, lanes, scale, work);
  else
    showdownBatch<16>(mine, nMine, mySize, theirs, nTheirs, theirSize, same, lanes, scale, work);
}

// Records where to look in the running sums of riverLanes, which depends on strengths and cards
// but not on reaches, so one plan serves any number of calls with the same hands. Both lists must
// be in ascending strength.
std::vector<ShowdownPlanEntry> showdownPlan(const ShowdownEntry* mine, int nMine, const ShowdownEntry* theirs,
                                            int nTheirs) {
  std::vector<ShowdownPlanEntry> plan(nMine);
  // For each card, the entry of the latest weaker opponent holding it, or 0 for none. Positions
  // fit 16 bits: 1326 opponent hands end at 2652.
  uint16_t last[52] = {};
  int j = 0;
  for (int i = 0; i < nMine; ++i) {
    const uint32_t s = mine[i].strength;
    for (; j < nTheirs && theirs[j].strength < s; ++j) {
      last[theirs[j].c1] = static_cast<uint16_t>(1 + 2 * j);
      last[theirs[j].c2] = static_cast<uint16_t>(2 + 2 * j);
    }
    ShowdownPlanEntry& e = plan[i];
    const uint8_t a = mine[i].c1, b = mine[i].c2;
    e.below = static_cast<uint16_t>(j);
    // Upto starts equal to Below, so a card no tied opponent holds gives a difference of zero.
    e.c1Below = e.c1Upto = last[a];
    e.c2Below = e.c2Upto = last[b];
    int t = j;
    // Tied hands are not written to last, because our next hand of equal strength still needs the
    // positions below the group. The scan therefore restarts at j for each of our hands.
    for (; t < nTheirs && theirs[t].strength == s; ++t) {
      for (int side = 0; side < 2; ++side) {
        const uint8_t c = side == 0 ? theirs[t].c1 : theirs[t].c2;
        const auto pos = static_cast<uint16_t>(1 + side + 2 * t);
        // Later matches overwrite earlier ones, leaving the card's last entry in the group, whose
        // running sum covers all the others.
        if (c == a) e.c1Upto = pos;
        if (c == b) e.c2Upto = pos;
      }
    }
    e.upto = static_cast<uint16_t>(t);
  }
  return plan;
}

// The plan and the arrays must describe the same hands in the same order, since only positions
// link them; lanes.count is again at most 16.
void riverShowdowns(const ShowdownPlanEntry* plan, const uint8_t* c1, const uint8_t* c2, int nMine,
                    const uint8_t* oc1, const uint8_t* oc2, int nTheirs, const int16_t* same,
                    const TerminalLanes& lanes, float* work) {
  if (lanes.count <= 8)
    riverLanes<8>(plan, c1, c2, nMine, oc1, oc2, nTheirs, same, lanes, work);
  else
    riverLanes<16>(plan, c1, c2, nMine, oc1, oc2, nTheirs, same, lanes, work);
}

void foldBatch(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
               const uint8_t* oc2, int nTheirs, const TerminalLanes& lanes, float* work) {
  if (lanes.count <= 8)
    foldLanes<8>(c1, c2, same, nMine, oc1, oc2, nTheirs, lanes, work);
  else
    foldLanes<16>(c1, c2, same, nMine, oc1, oc2, nTheirs, lanes, work);
}

// Scalar counterpart of foldLanes, for one set of reaches; out is overwritten.
void foldValues(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
                const uint8_t* oc2, const float* theirReach, int nTheirs, float payoff, float* out) {
  float card[52] = {};
  float total = 0;
  for (int j = 0; j < nTheirs; ++j) {
    const float v = theirReach[j];
    if (v == 0) continue;
    total += v;
    card[oc1[j]] += v;
    card[oc2[j]] += v;
  }
  for (int h = 0; h < nMine; ++h) {
    const int sm = same[h];
    // The identical hand sits in both card sums and is added back once: total 3, card sums 0.5 and
    // 0.25 and an identical hand of 0.1 give 2.35.
    const float met = total - card[c1[h]] - card[c2[h]] + (sm >= 0 ? theirReach[sm] : 0.0f);
    out[h] = payoff * met;
  }
}

}  // namespace vaskel
