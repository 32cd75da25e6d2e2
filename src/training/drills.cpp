/*
 * Supplies the drills with fresh deals, card texts, bet rounding and number formatting, and reads
 * typed numbers back. Typed text should go through withoutSpaces before parseDecimal, which
 * rejects blanks. The amount and share texts look up the language at each call.
 */
#include "training/drills.h"

#include <cmath>
#include <cstdlib>

#include "core/format.h"
#include "core/text.h"

namespace vaskel {

// The whole deck is shuffled whatever n is. n must lie between 0 and kDeckSize, or the copy would
// run past the array.
std::vector<Card> dealFresh(Rng& rng, int n) {
  Card deck[kDeckSize];
  for (int i = 0; i < kDeckSize; ++i) deck[i] = static_cast<Card>(i);
  rng.shuffle(deck);
  return std::vector<Card>(deck, deck + n);
}

CardMask maskOf(const std::vector<Card>& cards) {
  CardMask m = 0;
  for (Card c : cards) m |= cardBit(c);
  return m;
}

const char* suitSymbol(int suit) {
  static const char* const kSymbols[4] = {"♠", "♥", "♦", "♣"};
  return kSymbols[suit & 3];
}

char rankLetter(int rank) { return kRankChars[rank]; }

std::string cardSymbol(Card c, bool tenAsDigits) {
  const int r = rankOf(c);
  std::string out = (tenAsDigits && r == 8) ? std::string("10") : std::string(1, kRankChars[r]);
  return out + suitSymbol(suitOf(c));
}

std::string cardsSymbol(const std::vector<Card>& cards, bool tenAsDigits) {
  std::string out;
  for (Card c : cards) {
    if (!out.empty()) out += ' ';
    out += cardSymbol(c, tenAsDigits);
  }
  return out;
}

double roundHalfBB(double x) { return roundHalfUp(x * 2) / 2; }
double roundTenth(double x) { return roundHalfUp(x * 10) / 10; }

std::string withoutSpaces(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') s += c;
  // These are multi-byte UTF-8 sequences, so they are searched and erased whole, not byte by byte
  // like the blanks above.
  for (const char* nb : {"\xC2\xA0", "\xE2\x80\xAF"})  // U+00A0, U+202F
    for (size_t at; (at = s.find(nb)) != std::string::npos;) s.erase(at, std::string_view(nb).size());
  return s;
}

std::optional<double> parseDecimal(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  // The digit count turns away "-" and ".", the position check trailing text such as "12x".
  if (digits == 0 || i != s.size()) return std::nullopt;
  // The text is now plain decimal notation, which strtod reads the same in
  // every locale the core runs under (the "C" locale, never changed).
  const double v = std::strtod(std::string(s).c_str(), nullptr);
  // A long enough run of digits overflows to infinity in strtod and is refused here.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string bbText(double bb) { return oneDecimal(bb, language()) + " BB"; }
std::string pctText(double percent) { return oneDecimal(percent, language()) + percentSign(language()); }
std::string ratioText(double x) { return twoDecimals(x, language()); }
std::string numText(double x) {
  // Rounding comes before the sign test, so -0.04 counts as zero and gets no U+2212.
  const double r = roundTenth(x);
  return r < 0 ? "\u2212" + oneDecimal(-r, language()) : oneDecimal(r, language());
}

}  // namespace vaskel
