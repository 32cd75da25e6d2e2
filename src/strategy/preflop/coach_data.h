// The preflop coach data, preflop.bin: 176 configurations (2..9 players x 11
// depths x 2 antes), each solved on buildSolverTree.
//
// The asset is a raw DEFLATE stream; inflated, little-endian:
//   u32 N (176) | u32 offsets[N + 1] of each block, relative to the data area
//   (entry N = its size) | data area.
// A block holds, for every decision node in id order (q = its action count):
//   q x 169 u8  strategy in twentieths, action-major (a class sums to 19..21)
//   169 i16     the class's best EV at the node, hundredths of a BB
//   q x 169 u8  each action's shortfall from the best, units of 0.05 BB (255 =
//               12.75 or more; exactly one action per class at 0)
// then one f32 per player: exploitability, mbb per hand.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/result.h"
#include "strategy/preflop/solver_tree.h"

namespace vaskel {

class PreflopSolver;

constexpr int kCoachConfigs = 176;
constexpr std::array<int, 8> kCoachPlayers = {2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<double, 11> kCoachDepths = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100};
constexpr std::array<double, 2> kCoachAntes = {0, 1};
constexpr size_t kCoachHeaderBytes = 4 + 4 * (kCoachConfigs + 1);  // 712

// (players index x 11 + depth index) x 2 + ante index; -1 off the grids.
int coachConfigIndex(int players, double depth, double ante);
struct CoachConfig {
  int players;
  double depth;
  double ante;
};
CoachConfig coachConfigAt(int index);  // index in 0..175
std::string coachConfigName(const CoachConfig& c);  // "6_20_1"

// Bytes of a configuration's block for its tree: sum of 338 (q + 1) + 4 x players.
size_t coachBlockSize(const SolverTree& tree);

struct CoachSolution {
  CoachConfig cfg;
  SolverTree tree;  // root, nodes (in id order), byKey
  // Per node id, q x 169 raw strategy bytes: a slice of the inflated file.
  std::vector<const uint8_t*> strat;
  std::vector<std::vector<float>> ev;  // per node id, q x 169, BB from the start of the hand
  std::vector<float> exploit;          // per player, mbb per hand
  std::shared_ptr<const std::vector<uint8_t>> image;  // keeps `strat` alive

  const DecisionNode* node(const std::string& key) const { return tree.find(key); }
};

// Installs the file (raw DEFLATE; an already inflated image is accepted too),
// forgets the parsed header and empties the cache.
void setCoachData(std::vector<uint8_t> bytes);
// Forgets installed bytes: the next use reads the asset store again (the
// page's installed asset, or data/preflop.bin in direct file mode).
void resetCoachData();
// Parses the header if needed; true when the data area is not empty.
bool hasCoachData();
// The configuration (grid values only), decoded on first request and kept;
// null when there is no data, the index is past the file's count, or its block
// does not fit its tree (logged once).
std::shared_ptr<const CoachSolution> coachSolution(int players, double depth, double ante);
// The same with the reason when there is none.
Result<std::shared_ptr<const CoachSolution>> coachSolutionChecked(int players, double depth, double ante);

// The grid depth nearest to `depth` (the smaller on a tie); ante 0 or 1 (0 on a tie).
double nearestCoachDepth(double depth);
double nearestCoachAnte(double ante);

struct CoachFigures {
  std::vector<double> freq;                // per action, this class
  std::vector<double> ev;                  // per action, this class
  std::vector<std::vector<double>> range;  // per action, 169 frequencies
  std::vector<std::vector<double>> evAll;  // per action, 169 EVs
};
// Frequencies normalised per class (a class with every byte 0 gets 0).
CoachFigures coachNodeFigures(const CoachSolution& solution, const DecisionNode& node, int cls);

// ---- writing ----------------------------------------------------------------

// The block of one solved configuration: average strategies, the EVs of a
// fresh evaluate() and the given exploitability (mbb per hand, per player).
std::vector<uint8_t> encodeCoachBlock(PreflopSolver& solver, const std::vector<double>& exploitMbb);
// The inflated file from the 176 blocks in index order.
std::vector<uint8_t> coachImage(const std::vector<std::vector<uint8_t>>& blocks);
// Quantises one class's strategy to whole steps summing to `steps`: each
// share rounded down, the missing steps to the largest remainders (the
// coach data stores twentieths, the ICM files two-hundredths).
std::vector<uint8_t> quantiseLargestRemainder(const std::vector<double>& probs, int steps);
inline std::vector<uint8_t> quantiseTwentieths(const std::vector<double>& probs) {
  return quantiseLargestRemainder(probs, 20);
}

}  // namespace vaskel
