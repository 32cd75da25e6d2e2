// The coach's judgement of one hero decision, as the tournament keeps and
// counts it, and the seam through which a coach is asked for one. Without an
// installed coach no decision is judged and nothing is counted.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coach/verdict.h"
#include "engine/hand.h"

namespace vaskel {

struct VerdictRecord {
  bool evaluated = false;  // false: spot not covered, only `reason` matters
  double evLossBB = 0;     // >= 0, rounded to 0.01 by the coach
  double evLossChips = 0;
  bool close = false;           // never a mistake, never interrupts
  std::string severity = "ok";  // "ok", "petite", "moyenne", "grave"
  bool interrupt = false;
  std::string kind, label, hand, taken, best, bestFreqs, reason;
  std::vector<std::string> details;
  bool exact = false;
  std::string source;
  int street = 0;  // 0 preflop .. 3 river
  int64_t handId = 0;
  // Fields the tournament only carries (`icm`, `icmMeta`, `icmSpot`): the JSON
  // text of an object holding them, or empty.
  std::string extraJson;
  // The rest of the coach's record (maths sections, frequencies, EVs by
  // family, position, class): JSON object text, or empty.
  std::string coachJson;
  bool operator==(const VerdictRecord&) const = default;
};


struct CoachRequest {
  const HandState* hand = nullptr;  // before the hero's action is applied
  int seat = -1;
  Action action;
  CoachSettings coach;
  std::vector<double> icmPayouts;  // prizes still to be won at a final table, else empty
};

// Returns the verdict of the decision, or none (no coach for that spot). May
// throw: the tournament logs the error and counts no verdict.
using CoachHook = std::function<std::optional<VerdictRecord>(const CoachRequest&)>;
void setCoachHook(CoachHook hook);
const CoachHook& coachHook();

}  // namespace vaskel
