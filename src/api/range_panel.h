// The six-max range panel's view of a stored decision point, built where the
// preflop tree's types are known (the tournament's own action type shares
// the name).
#pragma once
#include "api/registry.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel::api {

// The advice's node in its six-library solution: label, raises before it,
// whether the hero acted earlier, per action its name, size, 169 frequencies
// and EVs, and the hero's reach (null when he has not acted). Null when the
// advice does not come from the six library or the node is not stored.
Json sixPanelNode(const SolverAdvice& advice);

// The six library has an index installed.
bool sixLibraryInstalled();
// Asks for the plain solution (n players, grid depth S, ante A): true when it
// is cached, else its load is started (or it failed).
bool askPlainSolution(int n, double S, int A);

}  // namespace vaskel::api
