// Solving one flop of a spot into the solution a flop file stores: the
// solver runs until its exploitability reaches the target, then the whole
// flop, the kept turns and the kept rivers are extracted.
#pragma once
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/result.h"
#include "strategy/postflop/postflop_solution.h"
#include "strategy/postflop/postflop_spot.h"

namespace vaskel {

struct FlopSolveOptions {
  double targetPct = 0.3;  // stop at this exploitability, % of the pot
  int maxIterations = 1000;
  int checkEvery = 20;     // iterations before the first exploitability check
  int threads = 0;         // 0: every core
  bool suitIsomorphism = true;
  bool compactSums = false;  // PostflopSolverConfig::compactSums
  // What is stored (PostflopExtractRequest): the whole flop; on the kept
  // turns and rivers, the nodes the player not acting there reaches at least
  // minLineReach of the time (and the nodes on the way to them); at a node,
  // the hands the acting player brings there at least minReach of the time.
  double minLineReach = 1e-3;
  double minReach = 1e-4;
  std::function<void(int iterations, double exploitPct, double seconds)> progress;
};

struct FlopSolveResult {
  FlopSolution solution;  // with its index entry in meta
  double seconds = 0;     // setup and iterations, extraction excluded
  size_t solverBytes = 0;
  std::array<int, 3> boards{};  // boards solved per street
};

// `flop` is the stored (canonical) board; w the two flop ranges by combo.
Result<FlopSolveResult> solveFlop(const PostflopSpot& spot, const std::array<Card, 3>& flop,
                                  const std::array<std::vector<float>, 2>& w, const FlopSolveOptions& opt);

// The flops of the library: for each texture class, its count of canonical
// flops drawn with a fixed seed (AsJs6s always among the monotone ones), in
// the classes' display order.
std::vector<std::array<Card, 3>> libraryFlops();

// The kept cards of a flop: kTurnsKept turns, and kRiversKept rivers for each,
// drawn from a generator seeded by the flop's name (the same flop always
// keeps the same cards).
void keptCards(const std::array<Card, 3>& flop, std::vector<Card>& turns, std::vector<std::pair<Card, Card>>& rivers);

}  // namespace vaskel
