// Values of one seat at a four-player flop, per class f of its holder:
//   V(f) = sum over the opponents' classes (g, h, k) of
//          r1(g) r2(h) r3(k) P(g, h, k | f) (share(f; g, h, k) x pot - bet)
// where r are the opponents' reaches at the terminal, P the chance of their
// classes given f (card-disjoint combos over C(50,2) C(48,2) C(46,2)) and
// share the realisation model's share of the pot (multiway_valuation.h),
// its all-in equities read from the four-way table.
//
// The sum has 169^3 terms per class, so the solver estimates it: for each
// class, `samples` triples drawn from the opponents' reaches weighted by
// their combos (card removal ignored) and an importance weight
// w / (c_f c_g c_h c_k) x M1 M2 M3 / (1225 x 1128 x 1035), w the
// quadruplet's disjoint deals, c the combo counts and M the opponents'
// combo masses, which makes the estimate unbiased. Class f's draws come
// from the stream (seed, f), so the result is the same on any thread.
#pragma once
#include <cstdint>

#include "strategy/preflop/four_way_equity.h"
#include "strategy/preflop/multiway_valuation.h"

namespace vaskel {

struct QuadFlopSeat {
  double pot = 0;              // BB, ante included
  double bet = 0;              // the holder's chips in the pot
  bool holderIp = false;       // the holder acts last after the flop
  const double* opp[3] = {};   // the opponents' reaches, 169 each
  bool oppIp[3] = {};
};

// Sampled estimate of V, 169 values into `out`.
void sampleQuadFlop(const FourWayTable& table, const QuadFlopModel& model, const QuadFlopSeat& seat, int samples,
                    uint64_t seed, double* out);
// V summed exactly over the opponents' classes with non-zero reach (for
// tests and small supports: the cost is the product of the support sizes).
void exactQuadFlop(const FourWayTable& table, const QuadFlopModel& model, const QuadFlopSeat& seat, double* out);

}  // namespace vaskel
