#include "strategy/postflop_showdown.h"

namespace vaskel {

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
      const float beaten = low - cardLow[h.c1] - cardLow[h.c2];
      const float tied = tie - cardTie[h.c1] - cardTie[h.c2] + sameReach;
      out[h.idx] += spot * beaten + shalf * tied;
    }
    for (int t = j; t < k; ++t) cardTie[theirs[t].c1] = cardTie[theirs[t].c2] = 0;
  }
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
