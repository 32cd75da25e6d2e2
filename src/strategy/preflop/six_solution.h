// One stored multiway preflop solution (six/*.bin, six/x/*.bin) and its file
// format. The file stores no tree shape: the reader rebuilds the tree from the
// configuration and lays the records onto it.
//
// Raw DEFLATE; inflated, little-endian:
//   u32 R (node records) | u32 iters | f32 exploit[n] (mbb/hand) |
//   f32 values[n] (BB/hand from the start of the hand) | R records
// Record, in increasing node id: u32 node id | u8 q (actions) | f32 reach |
//   f32 gap mean | f32 gap max | q x 169 u8 strategy (action-major; one
//   class's q bytes sum to about 200, all 0 = uniform) | q x 169 i16 EV in
//   units of 0.005 BB.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/result.h"
#include "strategy/preflop/preflop_tree.h"
#include "strategy/preflop/six_names.h"

namespace vaskel {

struct NodeGap {
  float mean = 0;  // BB, between the best action and the mix
  float max = 0;
};

struct PreflopSolution {
  int n = 0;
  double S = 0;
  int A = 0;
  SolutionConfig cfg;
  std::string id;  // configName(cfg)
  PreflopTree tree;
  uint32_t iters = 0;
  std::vector<float> exploit;  // per seat, mbb per hand
  std::vector<float> values;   // per seat, BB per hand
  // Per node id; empty for a node the file does not store ("off equilibrium").
  // strat/ev: q x 169, index action * 169 + class.
  std::vector<std::vector<float>> strat, ev;
  std::vector<NodeGap> gap;
  std::vector<float> reach;  // 0 for unstored nodes

  bool stored(int node) const { return node >= 0 && node < static_cast<int>(strat.size()) && !strat[node].empty(); }
  // Null when the node is not stored.
  const float* strategy(int node) const { return stored(node) ? strat[node].data() : nullptr; }
  const float* evs(int node) const { return stored(node) ? ev[node].data() : nullptr; }
  int storedCount() const;
};

// Inflates (an already inflated image is accepted as is), rebuilds the tree
// and reads the records. A record that does not fit the tree fails with
// "solution {id} : ne correspond pas à l’arbre".
Result<PreflopSolution> parseSolution(const SolutionConfig& cfg, const uint8_t* bytes, size_t size);
inline Result<PreflopSolution> parseSolution(const SolutionConfig& cfg, const std::vector<uint8_t>& bytes) {
  return parseSolution(cfg, bytes.data(), bytes.size());
}
// Reads an inflated image only.
Result<PreflopSolution> parseSolutionImage(const SolutionConfig& cfg, const uint8_t* image, size_t size);

// ---- writing ----------------------------------------------------------------

// Nodes reached with a lower probability are not stored.
constexpr double kStoreReach = 1e-5;

// The inflated image of a solution: every node with a strategy and a reach of
// at least kStoreReach.
std::vector<uint8_t> solutionImage(const PreflopSolution& sol);
// One class's strategy as bytes summing to 200 (largest remainders).
void quantiseStrategy(const float* probs, int q, uint8_t* out);
int16_t quantiseEv(double bb);  // units of 0.005 BB, clamped

}  // namespace vaskel
