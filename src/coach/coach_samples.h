// A fixed hand in the solved postflop spot, for the benchmarks (native and
// through core.wasm): six-max, blinds 50/100 with a big blind ante of 100,
// the button opens to 2 BB with A♠ Q♠, the big blind calls with T♣ 9♣, and
// the flop K♠ 7♠ 6♠ is dealt with the big blind to act.
#pragma once
#include "coach/maths_sections.h"
#include "engine/figures.h"
#include "engine/hand.h"

namespace vaskel {

HandState solvedSpotSample();
// The big blind's table figures there, with an equity as the panel shows it.
HeroFigures solvedSpotFigures(const HandState& sample);
// The big blind's maths panel request there, range note included.
MathsInput solvedSpotMaths(const HandState& sample, const HeroFigures& figures);

}  // namespace vaskel
