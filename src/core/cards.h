// Cards, the 169 starting-hand classes, their combos and ranges.
//
// Card = rank * 4 + suit; rank 0..12 = "23456789TJQKA" (0 = deuce, 12 = ace),
// suit 0..3 = "shdc". Hand classes live on a 13 x 13 grid whose row/column 0 is
// the ace: pairs on the diagonal, suited right of it, offsuit left of it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vaskel {

using Card = uint8_t;
using CardMask = uint64_t;  // bit c set = card c present
constexpr int kDeckSize = 52;
constexpr int kClassCount = 169;
constexpr int kComboCount = 1326;
constexpr Card kNoCard = 0xFF;

constexpr int rankOf(Card c) { return c >> 2; }
constexpr int suitOf(Card c) { return c & 3; }
constexpr Card makeCard(int rank, int suit) { return static_cast<Card>(rank * 4 + suit); }
constexpr CardMask cardBit(Card c) { return CardMask{1} << c; }

extern const char kRankChars[14];  // "23456789TJQKA"
extern const char kSuitChars[5];   // "shdc"
extern const char* const kRankNames[13];        // "Deuce" .. "Ace"
extern const char* const kRankPlurals[13];      // "Deuces" .. "Aces"
extern const char* const kRankWordsFr[13];      // "2" .. "10", "Valets", "Dames", "Rois", "As"

std::string cardText(Card c);
std::string cardsText(const Card* cards, int n);
inline std::string cardsText(const std::vector<Card>& cards) {
  return cardsText(cards.data(), static_cast<int>(cards.size()));
}
int rankFromChar(char ch);  // -1 when not a rank letter (case-insensitive)
int suitFromChar(char ch);  // -1 when not a suit letter

// "As", "td"; the 10 may also be written "10h".
Result<Card> parseCard(std::string_view text);
// Cards separated by spaces or commas, or packed ("AsKd"). Rejects repeats.
Result<std::vector<Card>> parseCards(std::string_view text);

struct Combo {
  Card a;  // the higher rank (for a pair, the lower suit)
  Card b;
  CardMask mask() const { return cardBit(a) | cardBit(b); }
};

struct HandClass {
  int idx;
  std::string name;  // "AA", "AKs", "AKo"
  int hi;            // ranks 0..12
  int lo;
  bool pair;
  bool suited;
  std::vector<Combo> combos;  // 6, 4 or 12
  int comboCount() const { return static_cast<int>(combos.size()); }
};

// The fixed table of 169 classes, built on first use.
const std::array<HandClass, kClassCount>& handClasses();
inline const HandClass& handClass(int idx) { return handClasses()[idx]; }
int classOf(Card a, Card b);
// Exact name lookup; -1 when there is no such class.
int classByName(std::string_view name);
Result<int> parseClass(std::string_view name);
// Number of card-disjoint (combo of x, combo of y) pairs: AA-KK 36, AKo-AKo 84.
float pairCount(int x, int y);
const float* pairCountRow(int x);

// Every one of the 1326 combos, class by class in class index order.
const std::array<Combo, kComboCount>& allCombos();
// Index 0..1325 of an unordered two-card combo (lexicographic over cards).
int comboIndex(Card a, Card b);

using Range = std::array<float, kClassCount>;
using Order = std::vector<int>;

inline Range emptyRange() { Range r{}; return r; }
inline Range fullRange() { Range r; r.fill(1.0f); return r; }
double rangeWidth(const Range& range);
Range topOfOrder(const Order& order, double width);
Range bandOfOrder(const Order& order, double from, double to);
double orderPercentile(const Order& order, int cls);

// Range text: comma-separated items, each a class ("AKs", "QQ"), both suits
// of two ranks ("AK"), a run upwards ("77+", "ATs+", "K9o+"), a span
// ("A5s-A2s", "99-66"), "any"/"random" for every class; an optional weight
// ":0.5" applies to the item. Later items overwrite earlier ones.
Result<Range> parseRange(std::string_view text);
// Compact text of a range in the same notation (weights below 1 as ":w").
std::string rangeText(const Range& range);

}  // namespace vaskel
