// Showdown and flop valuation of the multiway solver: the per-class matrices
// of two-player pots, the tensors of three-player pots and the models of
// four-player flops, shared by every solver of the process.
//
// Pots that see the flop use the realisation model: with depth
// d = min(1, spr / 4), gamma = 1 + 0.5 d and r(class) = 1 + (o - 1) d,
// o = (1 for the player last to act after the flop, else 0.85) x
// playability, each player's share of the pot is e^gamma r / sum over the
// players of e^gamma r, e being all-in equity. All-ins use e itself.
//
// Layouts put the holder's class innermost, padded to kPad, so one opponent
// (or one pair of opponents) selects a contiguous row of 169 floats:
//   two players:   M[g * kPad + f]                 holder f, opponent g
//   three players: T[(g * 169 + h) * kPad + f]     holder f, opponents g, h
// Every entry is already weighted by the chance of the opponents' classes
// given the holder's (card-disjoint combos over C(50,2), C(50,2) C(48,2)).
#pragma once
#include <memory>
#include <vector>

#include "core/cards.h"
#include "core/result.h"

namespace vaskel {

constexpr int kPad = 176;  // 169 rounded up to a multiple of 16 floats

struct DuelMatrices {
  std::vector<float> weight;  // P(g | f)
  std::vector<float> ip;      // P(g | f) x share of f when f's holder is in position
  std::vector<float> oop;     // ... out of position (the two are equal at showdown)
};

struct TripleTensors {
  std::vector<float> weight;  // P(g, h | f)
  std::vector<float> equity;  // P(g, h | f) x f's share of the three-way all-in
  std::vector<float> duel;    // P(g, h | f) x f's share against g with h's cards dead
};

struct TripleFlopTensors {
  std::vector<float> ip;   // f in position against g and h
  std::vector<float> oop;  // f out of position; g is the player in position, h the other
};

// Four-player flops are valued from the four-way table by sampling (see
// four_way_flop.h); the model of one depth: e^gamma for every stored share
// value q (e = q / kQuadShareOne) and each class's realisation factor.
struct QuadFlopModel {
  double depth = 0, gamma = 1;
  std::vector<float> power;  // kQuadShareOne + 1 values
  float rIp[kClassCount] = {};
  float rOop[kClassCount] = {};
};

// The realisation depth factor min(1, spr / 4), rounded to 1e-6 so that
// equal pots share their tables.
double realisationDepth(double spr);
// Three-player flop tables (40 MB each) exist on a grid of sixteenths of the
// depth factor: the depth is rounded to it, which moves gamma by at most
// 0.016 and each realisation factor by at most 0.005.
double tripleFlopDepth(double spr);

// All-in (depth 0) or flop matrices of two players; built once per depth.
std::shared_ptr<const DuelMatrices> duelMatrices(double depth);
// Needs the three-way table (threeWayTable()); fails when it is missing.
Result<std::shared_ptr<const TripleTensors>> tripleTensors();
Result<std::shared_ptr<const TripleFlopTensors>> tripleFlopTensors(double depth);
// Exact depth (no grid: a model is 260 KB).
std::shared_ptr<const QuadFlopModel> quadFlopModel(double depth);

}  // namespace vaskel
