// What the review screens read of a tournament's judged decisions: the
// summary by kind of spot, the biggest mistakes, the worst single loss, the
// count of exactly judged decisions, the hero's result over the kept hands and
// the verdicts of the last finished hand. Pointers point into the state given
// and live as long as it is left unchanged.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "coach/verdict.h"
#include "tournament/tournament_state.h"

namespace vaskel {

// A loss the coach counts against the hero: graded, not close, at least 0.05 BB.
bool isMistake(const VerdictRecord& v);

// The pill of a kept verdict (the same rule as a coach's verdict).
Badge verdictBadge(const VerdictRecord& v);

struct RecordKindSummary {
  std::string kind;
  Text label;
  int n = 0;         // graded decisions
  int ok = 0;        // loss below 0.05 or close
  double evLost = 0;  // BB, the others' losses
  const VerdictRecord* worst = nullptr;  // largest loss of the kind (first of equals)
};

struct LastHandReview {
  int64_t id = 0;
  std::array<Card, 2> hole{kNoCard, kNoCard};  // the hero's, kNoCard when not dealt in
  double netBB = 0;
  std::vector<const VerdictRecord*> verdicts;  // its last two, oldest first
  // Without verdicts in that hand: the latest earlier hand with a graded
  // verdict, and that hand's last graded verdict.
  int64_t earlierId = 0;
  const VerdictRecord* earlier = nullptr;
};

struct TournamentReview {
  std::vector<RecordKindSummary> byKind;      // most decisions first
  std::vector<const VerdictRecord*> mistakes;  // largest loss first, at most kMaxReviewMistakes
  const VerdictRecord* worst = nullptr;        // the largest mistake (first of equals), or none
  int exact = 0;                               // graded verdicts whose loss is exact
  int hands = 0, handsWon = 0;                 // kept hand records, those the hero won chips in
  double netBB = 0;                            // sum of the hero's results over them, BB
  std::optional<LastHandReview> last;          // none before the first finished hand
};

inline constexpr size_t kMaxReviewMistakes = 8;

TournamentReview reviewOf(const TournamentState& s);

}  // namespace vaskel
