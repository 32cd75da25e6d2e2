// What the drills of the Training tab share: dealing from a fresh deck, cards
// written with suit symbols, the half-big-blind rounding of bet sizes, the
// strict reading of a typed number and the texts of amounts and shares.
//
// Drill texts are built in the page's language (fixed for the life of the
// process, see core/text.h). Amounts are in big blinds; a "percent" argument
// is already multiplied by 100 (25 = 25%).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/rng.h"

namespace vaskel {

// The first n cards of a freshly shuffled 52-card deck.
std::vector<Card> dealFresh(Rng& rng, int n);
CardMask maskOf(const std::vector<Card>& cards);

// "K♥"; a ten is "T♥", or "10♥" with tenAsDigits. Suits 0..3 are ♠ ♥ ♦ ♣.
std::string cardSymbol(Card c, bool tenAsDigits = false);
std::string cardsSymbol(const std::vector<Card>& cards, bool tenAsDigits = false);  // joined by spaces
const char* suitSymbol(int suit);
char rankLetter(int rank);

// Nearest multiple of 0.5, halves up (1.25 → 1.5).
double roundHalfBB(double x);
// Nearest multiple of 0.1, halves up.
double roundTenth(double x);

// The ids of `known` (in its order) that `chosen` names.
template <class Known>
std::vector<std::string_view> chosenIds(const Known& known, const std::vector<std::string>& chosen) {
  std::vector<std::string_view> on;
  for (std::string_view id : known)
    for (const std::string& c : chosen)
      if (c == id) {
        on.push_back(id);
        break;
      }
  return on;
}

// The text without white space, the no-break spaces of French numbers included.
std::string withoutSpaces(std::string_view text);

// "12.5", "-3" or "7": optional sign, digits, optional point and digits
// (".5" and "5." too). Nothing else; nullopt on empty or malformed text.
std::optional<double> parseDecimal(std::string_view text);

// Texts in the current language's number format: "12.5 BB", "33.3%" /
// "33,3 %" (from a percent), "2.33" (two decimals, for ratios).
std::string bbText(double bb);
std::string pctText(double percent);
std::string ratioText(double x);
std::string numText(double x);  // one decimal, "−" (U+2212) below zero

}  // namespace vaskel
