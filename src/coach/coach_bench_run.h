// Timings of the coach's per-decision work on the solved-spot sample, for the
// wasm benchmark (ui/core/bench.mjs); natively the Google benchmarks measure
// the same calls.
#pragma once

namespace vaskel {

struct CoachTimings {
  bool graded = false;        // the sample's verdict was graded (its flop file was loaded)
  double postflopVerdictMs = 0;  // mean per call
  double mathsSectionsMs = 0;
};
CoachTimings timeCoach(int iterations);

}  // namespace vaskel
