// Choosing a goal tournament from the player's costliest leak.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace vaskel {

// One graded decision of the decision log; `t` in ms since 1970.
struct LeakSample {
  std::string kind;
  double loss = 0;  // BB
  bool close = false;
  bool icm = false;  // graded with ICM: also counted under "icm"
  double t = 0;
};

// One line of a results record's per-kind summary.
struct KindTally {
  std::string kind;
  int n = 0, ok = 0;
  double evLost = 0;  // BB
};

struct Recommendation {
  std::string entryId;  // a catalogue entry
  std::string source;   // "log", "results" or "none"
  Text reason;
};

inline constexpr int kRecommendMinDecisions = 15;
inline constexpr double kRecommendWindowMs = 30.0 * 86400000.0;

// From the log's last 30 days; when the log is empty, from the kind lines of
// the newest 20 results (newest first). The kind with at least 15 decisions,
// a catalogue entry and one error at least that loses the most per decision
// wins; none → the 6-handed final table.
Recommendation recommendTournament(const std::vector<LeakSample>& log,
                                   const std::vector<std::vector<KindTally>>& results, double now);

// The catalogue entry that trains a kind of decision, or empty.
std::string tournamentForLeak(const std::string& kind);

}  // namespace vaskel
