// The postflop arithmetic the program teaches: defence frequencies, the price
// of a bluff, stack-to-pot ratio and its bands, geometric sizing, the chance to
// hit a draw, implied odds and combo counting. The maths panel, the HUD lines
// and the maths drills all use these same formulas.
//
// Pots and bets are in any one unit (chips or BB); P is the pot before the bet,
// B the bet. Results are fractions (0.25 = 25%) unless stated.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/text.h"

namespace vaskel {

// Stack-to-pot bands: "bas" (SPR <= 4), "moyen" (<= 13), "haut" (> 13).
struct SprBand {
  std::string id;
  Text label;  // "SPR bas (≤ 4)" / "Low SPR (≤ 4)"
  Text hands;  // which hands usually want the whole stack in
};
const SprBand& sprBand(double spr);

double mdf(double pot, double bet);            // P / (P + B): minimum defence frequency
double foldsNeeded(double pot, double bet);    // B / (P + B): folds a pure bluff needs
double maxBluffShare(double pot, double bet);  // B / (P + 2B): polarised bluff share, equity to call
double bluffsPerValue(double pot, double bet); // B / (P + B): bluff combos per value combo
double sprOf(double stack, double pot);        // stack / pot; +infinity when the pot is 0
double callShoveEquity(double spr);            // SPR / (1 + 2 SPR): equity to call a shove now
// Bets of f x pot, each called, needed to get all-in: 0 when SPR <= 0.
int betsToAllIn(double spr, double f = 1.0);
// The one pot fraction that gets all-in in k equal bets, each called.
double geometricFraction(double spr, int k);
// Chance to hit one of `outs` among `unseen` cards with 1 or 2 cards to come.
double hitChance(int outs, int unseen, int cards);
// Extra winnings needed when the draw hits, for a call of B into P with hit
// chance p (same unit as P and B); +infinity when p <= 0.
double impliedNeeded(double pot, double bet, double p);

// Cards written with suit symbols after the rank letter, joined by `sep`:
// "K♥ 9♥ 4♥".
std::string suitSymbolText(const Card* cards, int n, const char* sep = " ");
inline std::string suitSymbolText(const std::vector<Card>& cards, const char* sep = " ") {
  return suitSymbolText(cards.data(), static_cast<int>(cards.size()), sep);
}

enum class ComboFilter : uint8_t { All, Suited, Offsuit };
// "all", "suited", "offsuit"; false for any other name.
bool comboFilterFromName(std::string_view name, ComboFilter* out);
// Combos of ranks rank1 and rank2 (0 = deuce .. 12 = ace) that use no dead
// card. A pair counts each unordered suit pair once (the filter does not apply).
int comboCount(int rank1, int rank2, CardMask dead, ComboFilter filter = ComboFilter::All);
// The counting written out: "KK: 3 K left → 3 × 2 ÷ 2 = 3 combos",
// "AK: 3 A left × 4 K left = 12 combos".
Text comboCountText(int rank1, int rank2, CardMask dead, ComboFilter filter = ComboFilter::All);

}  // namespace vaskel
