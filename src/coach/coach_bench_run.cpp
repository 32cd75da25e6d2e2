/*
 * Times two pieces of coach work on one fixed hand, the grading of a big blind check and the
 * building of the maths panel sections, and returns the mean milliseconds per call. The inputs are
 * built before each loop, so their setup stays out of the means.
 */
#include "coach/coach_bench_run.h"

#include <chrono>

#include "coach/coach_samples.h"
#include "coach/maths_sections.h"
#include "coach/postflop_coach.h"
#include "strategy/postflop/postflop_library.h"

namespace vaskel {

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

CoachTimings timeCoach(int iterations) {
  CoachTimings out;
  const HandState h = solvedSpotSample();
  const Action check{ActionType::Check, std::nullopt};
  const CoachSettings coach = coachSettingsFor("intermediaire");
  ensurePostflopIndex();
  // One untimed call first, so that one-off loading does not weigh on the mean measured below.
  out.graded = postflopVerdict(h, 5, check, coach).evaluated;
  auto t0 = std::chrono::steady_clock::now();
  int kept = 0;
  for (int i = 0; i < iterations; ++i) kept += postflopVerdict(h, 5, check, coach).evaluated ? 1 : 0;
  // The divisor is iterations, so the caller must pass a value above zero.
  out.postflopVerdictMs = msSince(t0) / iterations;
  const HeroFigures f = solvedSpotFigures(h);
  const MathsInput in = solvedSpotMaths(h, f);
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) kept += static_cast<int>(mathsSections(in).size());
  out.mathsSectionsMs = msSince(t0) / iterations;
  if (kept < 0) out.graded = false;  // keeps the loops from being optimised away
  return out;
}

}  // namespace vaskel
