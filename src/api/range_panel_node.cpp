/*
 * Looks up the advice's node in its solution and packs its description, actions and figures as
 * JSON, and answers whether solutions are installed or one is ready.
 */
#include "api/args.h"
#include "api/range_panel.h"
#include "strategy/preflop/six_library.h"
#include "strategy/preflop/six_spots.h"

namespace vaskel::api {

namespace {
Json floats(const float* p) { return Json(std::vector<float>(p, p + kClassCount)); }
}  // namespace

Json sixPanelNode(const SolverAdvice& a) {
  if (!a.six) return nullptr;
  const PreflopSolution& sol = *a.six;
  const DecisionNode* node = sol.tree.find(a.nodeKey);
  // The node can be in the tree without figures, so this test must precede the loop, which offsets
  // the strategy and EV pointers unchecked.
  if (!node || !sol.stored(node->id)) return nullptr;
  const SpotDescription d = describeNode(sol, *node);
  Json actions = Json::array();
  // Figures lie action by action, kClassCount floats each: with 169 classes, action 2 starts at
  // offset 338.
  for (size_t i = 0; i < node->actions.size(); ++i)
    actions.push_back(Json{{"action", actionName(node->actions[i])},
                           {"size", node->sizes[i]},
                           {"freq", floats(sol.strategy(node->id) + i * kClassCount)},
                           {"ev", floats(sol.evs(node->id) + i * kClassCount)}});
  return Json{{"label", d.label},
              {"raises", d.raises},
              {"heroActed", d.heroActed},
              {"actions", std::move(actions)},
              {"reach", d.heroActed ? rangeJson(reachRange(sol, *node, a.heroSeat)) : Json(nullptr)}};
}

bool sixLibraryInstalled() { return hasSolutions(); }

bool askPlainSolution(int n, double S, int A) { return static_cast<bool>(solutionNow(n, S, A)); }

}  // namespace vaskel::api
