// The figures the reading articles quote: each one computed here from the
// engine (the equity matrix, exact runouts, the push/fold chart, ICM, combo
// counts), so that an article can never disagree with the rest of the trainer.
#pragma once
#include <map>
#include <string>

namespace vaskel {

// Figure name → value. Equities, frequencies and widths are shares 0..1;
// counts, ratios and big-blind amounts are plain numbers.
using ArticleFigures = std::map<std::string, double>;

// Every figure of every article. The multiway equities are Monte-Carlo
// (fixed seed, `multiwayTrials` deals per field size); everything else is
// exact or read from the shipped tables.
ArticleFigures articleFigures(int multiwayTrials = 200000);

// Share of the flops (or of the `cards`-card boards) dealt from the 50 unseen
// cards that hold at least one of `hits` specific unseen cards.
double boardHitsShare(int hits, int cards = 3);
// Chance that at least one of `outs` unseen cards comes among the next
// `cards` drawn from `unseen` cards.
double drawChance(int outs, int cards, int unseen = 47);
// Binomial probability of between `lo` and `hi` successes out of `n` trials.
double binomialBetween(int n, double p, int lo, int hi);

}  // namespace vaskel
