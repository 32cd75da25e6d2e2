// Leak flags: mistakes of the last week in real tournament decisions pull the
// matching notion of the learning path back into review at once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "training/leaks.h"
#include "training/learn_progress.h"

namespace vaskel {

constexpr int64_t kLearnLeakWindowMs = 7 * kLearnDayMs;
// A spot line flags its notion from this many mistakes and this loss (BB).
constexpr int kLearnLeakMinErrors = 2;
constexpr double kLearnLeakMinLossBB = 1.0;

// For each notion with decisions of the last 7 days that are newer than its
// card's last answer (a card already flagged and due is left alone), the
// first spot line of those decisions with at least 2 mistakes and 1 BB lost
// makes the card due now, at most in box 1, with reason "fuite" and a note
// naming the spot. Gives the notions flagged, in catalogue order.
std::vector<std::string> flagLeakNotions(LearnProgress& p, const std::vector<DecisionRecord>& decisions, int64_t now);

// "Live play over the last 7 days: {kind} {position} ({band}), {errors} mistakes, −{loss} BB"
Text leakNoteText(const SpotLine& line);

}  // namespace vaskel
