// The demonstrations of the learning path's fifteen lessons: every number a
// lesson shows is computed here when the lesson opens, from the equity
// matrix, the push/fold equilibrium, the stored preflop coach solutions and
// the ICM valuation; the worked blocks come from learn_explain.h. Nothing is
// copied from a chart.
//
// Besides the blocks it shows, a demonstration hands back its figures by
// name (fractions for shares and equities, BB for amounts and EVs, the
// payouts' unit for ICM values) so that the lesson's written body quotes the
// same values.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "training/learn_explain.h"

namespace vaskel {

struct LessonDemo {
  std::vector<ExplainBlock> blocks;
  std::vector<std::pair<std::string, double>> figures;  // in the order computed
  bool missingSolver = false;  // a stored preflop solution it needs is not loaded
  std::optional<Text> error;   // the calculation failed: no block, no figure
};

// "1-1" .. "5-2", in the catalogue's order.
const std::vector<std::string>& demoLessonIds();

// The demonstration of a lesson; nullopt for an unknown id. Never throws:
// a failed calculation comes back with `error` set and nothing else.
std::optional<LessonDemo> lessonDemo(std::string_view lesson);

// The single block shown instead of the demonstration when it failed or
// when the solver data is missing.
ExplainBlock unavailableBlock(const Text& error);
ExplainBlock solverMissingBlock();

}  // namespace vaskel
