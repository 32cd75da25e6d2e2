// Terminal values of the postflop solver, in O(n) per terminal.
//
// Both are counterfactual values of the traverser's hands against the
// opponent's reach vector, with card removal exact: opponent hands sharing a
// card with the traverser's hand are left out by inclusion-exclusion over the
// two blocking cards (the identical combo, subtracted twice, is added back).
#pragma once
#include <cstdint>
#include <vector>

namespace vaskel {

// One hand on a complete board, in a list sorted by ascending strength.
struct ShowdownEntry {
  uint32_t strength;  // hand value on the five-card board
  uint16_t idx;       // position in the player's hand list for that board
  uint8_t c1, c2;
};

// out[h] += scale * (pot * (beaten + tied / 2) - invested * met), where
// beaten, tied and met are the opponent's reach on hands that h beats, ties
// and does not block. `same[h]` is the opponent index of h's combo, or -1.
// When metOut is given it receives met (unscaled) for every hand.
void addShowdownValues(const ShowdownEntry* mine, int nMine, const ShowdownEntry* theirs, int nTheirs,
                       const float* theirReach, const int16_t* same, float pot, float invested, float scale,
                       float* out, float* metOut = nullptr);

// Up to kLanes terminals on the same board evaluated in one pass: lane k has
// its own opponent reach, pot, invested amount (or fold payoff), output and
// optional met output; lanes past `count` are ignored. A fold is a showdown
// lane with pot 0 and invested minus its payoff: its value is payoff * met.
constexpr int kLanes = 16;
struct TerminalLanes {
  int count = 0;
  const float* reach[kLanes] = {};
  float pot[kLanes] = {};      // showdown: the pot; fold: the payoff
  float invested[kLanes] = {};
  float* out[kLanes] = {};
  float* met[kLanes] = {};
};
// addShowdownValues for every lane, except that out[h] is set, not added to
// (0 for a hand left out). The sorted lists may leave hands out (a river
// card blocks them); hands are indexed 0..mySize-1 and 0..theirSize-1, and
// `work` holds (theirSize + 2 * mySize) * kLanes floats. Lists whose index
// order is their strength order are read and written sequentially.
void addShowdownBatch(const ShowdownEntry* mine, int nMine, int mySize, const ShowdownEntry* theirs, int nTheirs,
                      int theirSize, const int16_t* same, const TerminalLanes& lanes, float scale, float* work);
// foldValues for every lane (payoff in `pot`); `work` holds
// (nTheirs + nMine) * kLanes floats.
void foldBatch(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
               const uint8_t* oc2, int nTheirs, const TerminalLanes& lanes, float* work);

// The fixed part of one traverser's showdowns on a river board whose hand
// lists are both in strength order (mine[i].idx == i, theirs[j].idx == j).
// Per hand of mine: the opponent positions where its strength starts
// (below) and ends (upto), and for each of its two cards the last place in
// the opponent's card stream (1 + 2j for the first card of opponent hand j,
// 2 + 2j for its second, 0 for none) before each of those positions.
struct ShowdownPlanEntry {
  uint16_t below, upto;
  uint16_t c1Below, c2Below, c1Upto, c2Upto;
};
std::vector<ShowdownPlanEntry> showdownPlan(const ShowdownEntry* mine, int nMine, const ShowdownEntry* theirs,
                                            int nTheirs);
// addShowdownBatch over the whole lists with a plan, without branches on
// strengths: prefix sums of the opponent's reach, in total and per card,
// read at the plan's positions. c1, c2 are my hands' cards, oc1, oc2 the
// opponent's; `work` holds (4 * nTheirs + 2 * nMine + 2) * kLanes floats.
void riverShowdowns(const ShowdownPlanEntry* plan, const uint8_t* c1, const uint8_t* c2, int nMine,
                    const uint8_t* oc1, const uint8_t* oc2, int nTheirs, const int16_t* same,
                    const TerminalLanes& lanes, float* work);

// out[h] = payoff * (opponent reach on hands h does not block), for every hand
// of the list (cards c1[h], c2[h]).
void foldValues(const uint8_t* c1, const uint8_t* c2, const int16_t* same, int nMine, const uint8_t* oc1,
                const uint8_t* oc2, const float* theirReach, int nTheirs, float payoff, float* out);

}  // namespace vaskel
