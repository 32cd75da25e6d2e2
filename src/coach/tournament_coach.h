// The coach as the tournament asks it: one hero decision, before it is
// applied, judged by the coach of its street. Texts are kept in the language
// of the page that judged them.
#pragma once
#include <optional>

#include "coach/verdict_record.h"

namespace vaskel {

std::optional<VerdictRecord> judgeHeroDecision(const CoachRequest& request);

}  // namespace vaskel
