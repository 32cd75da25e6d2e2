/*
 * Builds the asset path of the preflop solution a spot depends on, and reports in French and
 * English whether that file is absent or present but unreadable by this build.
 */
#include "strategy/postflop_preflop.h"

#include "core/assets.h"

namespace vaskel {

std::string preflopSolutionPath(const PostflopSpot& spot) {
  // The cast drops the fraction, so an S of 17.9 names the 17 file.
  const long depth = static_cast<long>(spot.S);
  return "six/" + std::to_string(spot.n) + "_" + std::to_string(depth) + "_" + std::to_string(spot.A) + ".bin";
}

Result<SpotFlopRanges> spotRangesFromPreflop(const PostflopSpot& spot) {
  const std::string path = preflopSolutionPath(spot);
  if (!findAsset(path))
    return makeError("la solution préflop " + path + " est nécessaire (ranges du flop) : lance d’abord ./vaskel data six",
                     "the preflop solution " + path + " is needed (the flop ranges): run ./vaskel data six first");
  return makeError("la solution préflop " + path + " existe mais cette version ne sait pas encore la lire",
                   "the preflop solution " + path + " exists but this build cannot read it yet");
}

}  // namespace vaskel
