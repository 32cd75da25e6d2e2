#include "strategy/postflop_showdown.h"

namespace vaskel {

void addShowdownValues(const ShowdownEntry* mine, int nMine, const ShowdownEntry* theirs, int nTheirs,
                       const float* theirReach, const int16_t* same, float pot, float invested, float scale,
                       float* out) {
  float cardAll[52] = {};
  float total = 0;
  for (int j = 0; j < nTheirs; ++j) {
    const ShowdownEntry& e = theirs[j];
    float v = theirReach[e.idx];
    total += v;
    cardAll[e.c1] += v;
    cardAll[e.c2] += v;
  }
  float cardLow[52] = {};
  float cardTie[52] = {};
  float low = 0;
  int j = 0;
  const float half = 0.5f * pot;
  int i = 0;
  while (i < nMine) {
    const uint32_t s = mine[i].strength;
    while (j < nTheirs && theirs[j].strength < s) {
      const ShowdownEntry& e = theirs[j++];
      float v = theirReach[e.idx];
      low += v;
      cardLow[e.c1] += v;
      cardLow[e.c2] += v;
    }
    int k = j;
    float tie = 0;
    while (k < nTheirs && theirs[k].strength == s) {
      const ShowdownEntry& e = theirs[k++];
      float v = theirReach[e.idx];
      tie += v;
      cardTie[e.c1] += v;
      cardTie[e.c2] += v;
    }
    for (; i < nMine && mine[i].strength == s; ++i) {
      const ShowdownEntry& h = mine[i];
      const int sm = same[h.idx];
      const float sameReach = sm >= 0 ? theirReach[sm] : 0.0f;
      const float met = total - cardAll[h.c1] - cardAll[h.c2] + sameReach;
      const float beaten = low - cardLow[h.c1] - cardLow[h.c2];
      const float tied = tie - cardTie[h.c1] - cardTie[h.c2] + sameReach;
      out[h.idx] += scale * (pot * beaten + half * tied - invested * met);
    }
    for (int t = j; t < k; ++t) cardTie[theirs[t].c1] = cardTie[theirs[t].c2] = 0;
  }
}

void foldValues(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
                const uint8_t* oc2, const float* theirReach, int nTheirs, float payoff, float* out) {
  float card[52] = {};
  float total = 0;
  for (int j = 0; j < nTheirs; ++j) {
    float v = theirReach[j];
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
