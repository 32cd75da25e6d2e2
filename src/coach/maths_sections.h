// The maths panel the table shows at every hero decision, preflop included:
// the solver's preflop figures, pot odds, outs, equity, stacks and SPR, the
// defence frequency facing a bet, the price of a bluff, the ICM table and the
// coach's last verdicts; and the short maths lines of the action panel.
//
// Chips come from the hand; every amount in the texts is in big blinds.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "bots/reference.h"
#include "coach/verdict.h"
#include "engine/figures.h"
#include "engine/hand.h"

namespace vaskel {

// The preflop sections of a reference: the stored solution's figures (and
// the equity against the opponent's range), or the push/fold EV.
std::vector<MathSection> preflopMathSections(const PreflopRef& r, const std::string& hand, const std::string& pos);

struct MathsInput {
  const HandState* hand = nullptr;
  int hero = -1;                          // chair
  const HeroFigures* figures = nullptr;   // the hero's table figures, equity included when computed
  const PreflopRef* reference = nullptr;  // the hero's preflop reference, while deciding on street 0
  std::string position;                   // the hero's position name, for the preflop section
  const std::vector<double>* icmPayouts = nullptr;  // prizes still to win, at a final table
  std::vector<MathSection> lastVerdicts;  // each already titled and written out
  bool rangeNote = false;
};

// In the panel's order; empty while no hand runs or the hero has no seat.
// A failure while building the postflop sections is logged and they are
// skipped; the others still show.
std::vector<MathSection> mathsSections(const MathsInput& in);

// Flop to river, hero to act: facing a bet, the defence frequency (and the
// next card's chance with outs); otherwise, for a bet or raise to `betTo`
// chips, the folds a bluff needs and the opponent's defence frequency.
std::vector<Text> hudMathLines(const HandState& hand, int hero, double betTo);

}  // namespace vaskel
