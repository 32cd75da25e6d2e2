/*
 * Builds both players' flop ranges from a stored preflop solution. The spot gives the asset path,
 * the solution is loaded by the name inside that path, and the spot's key selects the node where
 * the big blind decides. Reaches per hand class are then copied to each combo, with the caller's
 * multiplied by his calling frequency. Each missing piece ends the work with its own error.
 */
#include "strategy/postflop/postflop_preflop.h"

#include <algorithm>

#include "core/assets.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel {

std::string preflopSolutionPath(const PostflopSpot& spot) {
  // The cast drops any fraction of the depth, so 20.0 is written as "20".
  const long depth = static_cast<long>(spot.S);
  return "six/" + std::to_string(spot.n) + "_" + std::to_string(depth) + "_" + std::to_string(spot.A) + ".bin";
}

Result<SpotFlopRanges> spotRangesFromPreflop(const PostflopSpot& spot) {
  const std::string path = preflopSolutionPath(spot);
  // Cuts the 4 characters of "six/" and the 4 of ".bin": 14 characters leave 6.
  const std::string name = path.substr(4, path.size() - 8);  // "6_20_1"
  // Tested before loading, so that an absent file gets the advice to generate it and a damaged one
  // a different message.
  if (!findAsset(path))
    return makeError("la solution préflop " + path + " est nécessaire (ranges du flop) : lance d’abord ./vaskel data six",
                     "the preflop solution " + path + " is needed (the flop ranges): run ./vaskel data six first");
  SolutionPtr sol = solutionNow(name);
  if (!sol)
    return makeError("la solution préflop " + path + " est illisible", "the preflop solution " + path + " cannot be read");
  const auto& nodes = sol->tree.nodes;
  auto node = std::find_if(nodes.begin(), nodes.end(), [&](const DecisionNode& d) { return d.key == spot.key; });
  if (node == nodes.end() || !sol->stored(node->id))
    return makeError("nœud " + spot.key + " absent de " + path, "node " + spot.key + " missing from " + path);
  int call = -1;
  for (size_t a = 0; a < node->actions.size(); ++a)
    if (node->actions[a] == Action::Call) call = static_cast<int>(a);
  if (call < 0) return makeError("pas de call au nœud " + spot.key, "no call at node " + spot.key);
  // The opener is the last raiser of the key ("3r" → seat 3).
  int opener = -1;
  // Later matches overwrite earlier ones, which leaves the last raiser. Writing i + 1 < size keeps
  // an empty key from wrapping around.
  for (size_t i = 0; i + 1 < spot.key.size(); ++i)
    if (spot.key[i + 1] == 'r' && spot.key[i] >= '0' && spot.key[i] <= '9') opener = spot.key[i] - '0';
  if (opener < 0) return makeError("pas d’ouvreur dans " + spot.key, "no opener in " + spot.key);
  const int bbSeat = node->p;
  Range bb = reachRange(*sol, *node, bbSeat);
  Range btn = reachRange(*sol, *node, opener);
  const float* strat = sol->strategy(node->id);
  SpotFlopRanges out;
  out.w[0].assign(kComboCount, 0.0f);
  out.w[1].assign(kComboCount, 0.0f);
  for (const HandClass& h : handClasses()) {
    // The strategy is stored action by action, one block of kClassCount classes each. The opener's
    // reach needs no such factor, as his raise came earlier in the key.
    float oop = bb[h.idx] * strat[call * kClassCount + h.idx];
    float ip = btn[h.idx];
    for (const Combo& c : h.combos) {
      int k = comboIndex(c.a, c.b);
      // Each combo gets the full class weight; it is not divided by the number of combos.
      out.w[0][k] = oop;
      out.w[1][k] = ip;
    }
  }
  // With too few entries for both seats, preflopExploit stays at zero.
  if (static_cast<int>(sol->exploit.size()) > std::max(bbSeat, opener))
    out.preflopExploit = {sol->exploit[bbSeat], sol->exploit[opener]};
  out.preflopIters = sol->iters;
  return out;
}

}  // namespace vaskel
