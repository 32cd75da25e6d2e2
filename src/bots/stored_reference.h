// The preflop reference built from a matched stored solution: the
// solution's frequencies, EVs and ranges for the hand held, the opponent's
// range and the sentences that explain it. For a bot the frequencies are
// first bent by its persona: how wide it plays follows its parameters and
// leaks, which hands it plays follows the solution's EV ranking, and the
// split between raising, calling and limping its aggression and limping.
#pragma once
#include <optional>
#include <vector>

#include "bots/reference.h"
#include "engine/position.h"
#include "strategy/preflop/solver_advice.h"

namespace vaskel {

PreflopRef solverReference(const HandState& hand, int chair, int cls, const SolverAdvice& advice,
                           const DecisionContext* ctx);

// Per action of the advice, in node order.
std::vector<double> personaFrequencies(const HandState& hand, int chair, int cls, const SolverAdvice& advice,
                                       const PreflopSituation& situation, const DecisionContext& ctx);

// The stored-reference hook: the matcher's advice as a reference record, or
// none with the reason in `offTree`.
std::optional<PreflopRef> storedReference(const HandState& hand, int chair, const DecisionContext* ctx,
                                          std::optional<Text>* offTree);

}  // namespace vaskel
