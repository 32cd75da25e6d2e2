// How an answer is graded against a solution's frequencies and EVs, shared by
// the drills and the postflop training: an action the solution plays at least
// 10% of the time, or within 0.05 BB of the best, is correct; the grade then
// follows the EV lost.
#pragma once

namespace vaskel {

inline bool answerCorrect(double freq, double evLossBB) { return freq >= 0.1 || evLossBB < 0.05; }

// "imprecision" under 0.25 BB, "erreur" under 1 BB, else "grosse erreur".
inline const char* lossSeverity(double evLossBB) {
  if (evLossBB < 0.25) return "imprecision";
  if (evLossBB < 1) return "erreur";
  return "grosse erreur";
}

// "parfait" for the best action or one played at least half the time,
// "correct" for any other correct answer, else the loss's severity.
inline const char* answerSeverity(bool chosenIsBest, double freq, double evLossBB) {
  if (chosenIsBest || freq >= 0.5) return "parfait";
  if (answerCorrect(freq, evLossBB)) return "correct";
  return lossSeverity(evLossBB);
}

}  // namespace vaskel
