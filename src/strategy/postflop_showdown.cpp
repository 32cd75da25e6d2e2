/*
 * Values hands at the end of a line, either at showdown or after a fold, against a whole range of
 * opponent hands weighted by reach. The scalar routines and their batched twins share one idea:
 * sum the reach in total and per card, then take away what a hand's own two cards block. A combo
 * equal to ours sits under both cards and is subtracted twice, so it is added back once. The
 * showdown routines add into the output, while the fold routines overwrite it.
 */
#include "strategy/postflop_showdown.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vaskel {

// Both entry lists must be sorted by ascending strength, because the sweep never steps back. Each
// hand gains scale * (pot * beaten + pot / 2 * tied - invested * met). With pot 10, invested 4,
// scale 1, beaten 0.5, tied 0.2 and met 1 that is 5 + 1 - 4 = 2. The result is added to out, so
// the caller clears it first; metOut is overwritten, carries no scale and may be null.
void addShowdownValues(const ShowdownEntry* mine, int nMine, const ShowdownEntry* theirs, int nTheirs,
                       const float* theirReach, const int16_t* same, float pot, float invested, float scale,
                       float* out, float* metOut) {
  // One ascending sweep: the opponent's reach below each strength (low) and at
  // it (tie), in total and per card. When it ends, low and cardLow hold the
  // whole opponent mass, which gives the hands each of ours can meet.
  float cardLow[52] = {};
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
    // k runs ahead while j stays at the start of the tie group, so the next, stronger group of
    // ours moves these hands into low.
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
      // No add-back is needed here: the opponent's copy of our own combo has our strength, so it
      // is in tie and not in low.
      const float beaten = low - cardLow[h.c1] - cardLow[h.c2];
      const float tied = tie - cardTie[h.c1] - cardTie[h.c2] + sameReach;
      out[h.idx] += spot * beaten + shalf * tied;
    }
    // Clears just the cards this group touched, which leaves cardTie all zero for the next
    // strength.
    for (int t = j; t < k; ++t) cardTie[theirs[t].c1] = cardTie[theirs[t].c2] = 0;
  }
  // These hands beat all of ours and add nothing to beaten or tied, but the stake is lost to them,
  // so met has to count them.
  for (; j < nTheirs; ++j) {
    const ShowdownEntry& e = theirs[j];
    const float v = theirReach[e.idx];
    if (v == 0) continue;
    low += v;
    cardLow[e.c1] += v;
    cardLow[e.c2] += v;
  }
  const float sinv = scale * invested;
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

// kLanes floats as one vector (GCC and Clang vector extension); loads and
// stores go through memcpy, so any alignment will do.
typedef float LaneVec __attribute__((vector_size(kLanes * sizeof(float))));
inline LaneVec load(const float* p) {
  LaneVec v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(float* p, LaneVec v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

// Runs the same sweep for up to kLanes reach vectors at once, one per lane, all over the same
// cards. work must hold (theirSize + 2 * mySize) * kLanes floats: the opponent's reaches, then our
// values, then the mets. theirSize and mySize span the hand indices, while nTheirs and nMine count
// the sorted entries.
void addShowdownBatch(const ShowdownEntry* mine, int nMine, int mySize, const ShowdownEntry* theirs, int nTheirs,
                      int theirSize, const int16_t* same, const TerminalLanes& lanes, float scale, float* work) {
  constexpr int K = kLanes;
  const int used = lanes.count;
  // Lane-interleaved copies: the opponent's reaches by hand index (read in
  // index order, so the sweep loads one vector per hand), our values and mets.
  float* reach = work;
  float* value = work + static_cast<size_t>(theirSize) * K;
  float* metOut = value + static_cast<size_t>(mySize) * K;
  // lanes.reach is read only below count; the spare lanes get zero reach, and their results are
  // not copied out.
  for (int j = 0; j < theirSize; ++j)
    for (int k = 0; k < K; ++k) reach[static_cast<size_t>(j) * K + k] = k < used ? lanes.reach[k][j] : 0.0f;
  std::fill(value, value + static_cast<size_t>(mySize) * K, 0.0f);
  std::fill(metOut, metOut + static_cast<size_t>(mySize) * K, 0.0f);
  alignas(64) float cardLow[52][K] = {};
  alignas(64) float cardTie[52][K] = {};
  LaneVec low = {};
  LaneVec spot, shalf, sinv;
  for (int k = 0; k < K; ++k) {
    spot[k] = scale * lanes.pot[k];
    shalf[k] = 0.5f * spot[k];
    sinv[k] = scale * lanes.invested[k];
  }
  auto add = [](float* at, LaneVec v) { store(at, load(at) + v); };
  // A negative index means the opponent's list lacks our combo, so there is nothing to add back.
  auto sameOf = [&](int idx) { return same[idx] >= 0 ? load(reach + static_cast<size_t>(same[idx]) * K) : LaneVec{}; };
  int i = 0, j = 0;
  while (i < nMine) {
    const uint32_t s = mine[i].strength;
    for (; j < nTheirs && theirs[j].strength < s; ++j) {
      const LaneVec r = load(reach + static_cast<size_t>(theirs[j].idx) * K);
      low += r;
      add(cardLow[theirs[j].c1], r);
      add(cardLow[theirs[j].c2], r);
    }
    LaneVec tie = {};
    int t = j;
    for (; t < nTheirs && theirs[t].strength == s; ++t) {
      const LaneVec r = load(reach + static_cast<size_t>(theirs[t].idx) * K);
      tie += r;
      add(cardTie[theirs[t].c1], r);
      add(cardTie[theirs[t].c2], r);
    }
    for (; i < nMine && mine[i].strength == s; ++i) {
      const ShowdownEntry& h = mine[i];
      const LaneVec beaten = low - load(cardLow[h.c1]) - load(cardLow[h.c2]);
      const LaneVec tied = tie - load(cardTie[h.c1]) - load(cardTie[h.c2]) + sameOf(h.idx);
      // A plain store is enough as long as each hand index occurs once in mine; the stake comes
      // off in the last pass, when low is complete.
      store(value + static_cast<size_t>(h.idx) * K, spot * beaten + shalf * tied);
    }
    for (int u = j; u < t; ++u) {
      store(cardTie[theirs[u].c1], LaneVec{});
      store(cardTie[theirs[u].c2], LaneVec{});
    }
  }
  for (; j < nTheirs; ++j) {
    const LaneVec r = load(reach + static_cast<size_t>(theirs[j].idx) * K);
    low += r;
    add(cardLow[theirs[j].c1], r);
    add(cardLow[theirs[j].c2], r);
  }
  // low and cardLow now hold every opponent hand: what each of ours can meet.
  for (int m = 0; m < nMine; ++m) {
    const ShowdownEntry& h = mine[m];
    const LaneVec met = low - load(cardLow[h.c1]) - load(cardLow[h.c2]) + sameOf(h.idx);
    float* v = value + static_cast<size_t>(h.idx) * K;
    store(v, load(v) - sinv * met);
    store(metOut + static_cast<size_t>(h.idx) * K, met);
  }
  // Turns the lanes back into one array per caller. Values accumulate in out, mets are
  // overwritten, and a null met pointer skips that copy.
  for (int k = 0; k < used; ++k) {
    float* out = lanes.out[k];
    for (int h = 0; h < mySize; ++h) out[h] += value[static_cast<size_t>(h) * K + k];
    if (float* met = lanes.met[k])
      for (int h = 0; h < mySize; ++h) met[h] = metOut[static_cast<size_t>(h) * K + k];
  }
}

// lanes.pot is used here as the signed payoff itself: no invested amount is subtracted, so the
// caller must put the net win or loss there. work must hold (nTheirs + nMine) * kLanes floats.
void foldBatch(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
               const uint8_t* oc2, int nTheirs, const TerminalLanes& lanes, float* work) {
  constexpr int K = kLanes;
  const int used = lanes.count;
  float* reach = work;
  float* value = work + static_cast<size_t>(nTheirs) * K;
  alignas(64) float card[52][K] = {};
  LaneVec total = {};
  for (int j = 0; j < nTheirs; ++j) {
    LaneVec r = {};
    for (int k = 0; k < used; ++k) r[k] = lanes.reach[k][j];
    store(reach + static_cast<size_t>(j) * K, r);
    total += r;
    store(card[oc1[j]], load(card[oc1[j]]) + r);
    store(card[oc2[j]], load(card[oc2[j]]) + r);
  }
  LaneVec payoff = {};
  for (int k = 0; k < used; ++k) payoff[k] = lanes.pot[k];
  for (int h = 0; h < nMine; ++h) {
    const int sm = same[h];
    const LaneVec sameReach = sm >= 0 ? load(reach + static_cast<size_t>(sm) * K) : LaneVec{};
    store(value + static_cast<size_t>(h) * K, payoff * (total - load(card[c1[h]]) - load(card[c2[h]]) + sameReach));
  }
  for (int k = 0; k < used; ++k) {
    float* out = lanes.out[k];
    for (int h = 0; h < nMine; ++h) out[h] = value[static_cast<size_t>(h) * K + k];
  }
}

// Gives payoff times the opponent reach that shares no card with each hand. With total 1.0, card
// sums 0.3 and 0.2 and an identical combo of 0.1, met is 0.6, and a payoff of -2 gives -1.2. A
// payoff of 1 returns the mass itself, which the solver uses as a normaliser.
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
    const float met = total - card[c1[h]] - card[c2[h]] + (sm >= 0 ? theirReach[sm] : 0.0f);
    out[h] = payoff * met;
  }
}

}  // namespace vaskel
