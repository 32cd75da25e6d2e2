/*
 * Implements the card encoding, the 169-class grid and the range notation. The fixed tables are
 * built together on first use and then only read, so class, combo and pair-count queries are plain
 * lookups. The parsers work on string views and return either a value or an error worded in French
 * and English. Ranges hold one weight per class, and wherever a width is measured each class
 * counts by its number of combos, so that 1 stands for all 1326.
 */
#include "core/cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vaskel {

// The position in the string is the rank itself, and likewise for suits below, so reordering
// either one changes what every card number means.
const char kRankChars[14] = "23456789TJQKA";
const char kSuitChars[5] = "shdc";
const char* const kRankNames[13] = {"Deuce", "Three", "Four", "Five", "Six",   "Seven", "Eight",
                                    "Nine",  "Ten",   "Jack", "Queen", "King", "Ace"};
const char* const kRankPlurals[13] = {"Deuces", "Threes", "Fours", "Fives",  "Sixes", "Sevens", "Eights",
                                      "Nines",  "Tens",   "Jacks", "Queens", "Kings", "Aces"};
const char* const kRankWordsFr[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "Valets", "Dames", "Rois", "As"};

std::string cardText(Card c) {
  // Covers kNoCard too, which would otherwise index past the rank letters.
  if (c >= kDeckSize) return "??";
  return {kRankChars[rankOf(c)], kSuitChars[suitOf(c)]};
}

std::string cardsText(const Card* cards, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += ' ';
    out += cardText(cards[i]);
  }
  return out;
}

int rankFromChar(char ch) {
  // The cast matters: toupper is undefined for a negative char, which accented input can produce.
  char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (int r = 0; r < 13; ++r)
    if (kRankChars[r] == u) return r;
  return -1;
}

int suitFromChar(char ch) {
  char l = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (int s = 0; s < 4; ++s)
    if (kSuitChars[s] == l) return s;
  return -1;
}

namespace {

std::string quoted(std::string_view s) {
  std::string out = "\u00ab ";
  out.append(s.substr(0, 40));
  if (s.size() > 40) out += "\u2026";
  out += " \u00bb";
  return out;
}

std::string quotedEn(std::string_view s) {
  std::string out = "\"";
  out.append(s.substr(0, 40));
  if (s.size() > 40) out += "\u2026";
  out += "\"";
  return out;
}

Error badCard(std::string_view text) {
  return makeError("carte invalide : " + quoted(text) + " (attendu par exemple As, Td, 2c)",
                   "invalid card: " + quotedEn(text) + " (expected e.g. As, Td, 2c)");
}

// Parses one card at the start of s; returns the characters used, 0 on failure.
size_t cardAt(std::string_view s, Card* out) {
  size_t pos = 0;
  int rank;
  // The ten is rank 8. A bare "10" is too short for this branch and fails in the next one, as '1'
  // is not a rank letter.
  if (s.size() >= 3 && s[0] == '1' && s[1] == '0') {
    rank = 8;
    pos = 2;
  } else if (!s.empty()) {
    rank = rankFromChar(s[0]);
    pos = 1;
  } else {
    return 0;
  }
  // A rank with nothing after it stops here, before s[pos] is read.
  if (rank < 0 || pos >= s.size()) return 0;
  int suit = suitFromChar(s[pos]);
  if (suit < 0) return 0;
  *out = makeCard(rank, suit);
  return pos + 1;
}

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

Result<Card> parseCard(std::string_view text) {
  Card c;
  size_t used = cardAt(text, &c);
  // The card must use up the whole text, so "AsK" is refused even though it starts with a valid
  // card.
  if (used == 0 || used != text.size()) return badCard(text);
  return c;
}

Result<std::vector<Card>> parseCards(std::string_view text) {
  std::vector<Card> cards;
  // One mask serves the whole text, so a repeat is caught within a word ("AsAs") as well as across
  // words. Text with no cards gives an empty list, not an error.
  CardMask seen = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    std::string_view word = text.substr(i, end - i);
    // A word may pack several cards ("AsKd").
    size_t k = 0;
    while (k < word.size()) {
      Card c;
      size_t used = cardAt(word.substr(k), &c);
      if (used == 0) return badCard(word);
      if (seen & cardBit(c))
        return makeError("carte en double : " + cardText(c), "card given twice: " + cardText(c));
      seen |= cardBit(c);
      cards.push_back(c);
      k += used;
    }
    i = end;
  }
  return cards;
}

namespace {

struct ClassTables {
  std::array<HandClass, kClassCount> classes;
  std::array<Combo, kComboCount> combos;
  std::vector<float> pairCount;  // 169 x 169
  std::array<int16_t, 52 * 52> comboIndex;

  ClassTables() {
    int n = 0;
    for (int r = 0; r < 13; ++r) {
      for (int c = 0; c < 13; ++c) {
        HandClass& h = classes[r * 13 + c];
        h.idx = r * 13 + c;
        // The grid counts down from the ace. Row 0, column 1 gives hi 12 and lo 11 with c > r,
        // hence AKs at index 1; its mirror, row 1, column 0, is AKo at index 13.
        h.hi = 12 - std::min(r, c);
        h.lo = 12 - std::max(r, c);
        h.pair = r == c;
        h.suited = c > r;
        h.name = {kRankChars[h.hi], kRankChars[h.lo]};
        if (!h.pair) h.name += h.suited ? 's' : 'o';
        // m is the suit of the high card and f that of the low one. Pairs take f > m so that each
        // combo appears once (6), suited classes take equal suits (4) and offsuit ones unequal
        // suits (12).
        for (int m = 0; m < 4; ++m) {
          for (int f = 0; f < 4; ++f) {
            bool take = h.pair ? f > m : (h.suited ? m == f : m != f);
            if (take) h.combos.push_back({makeCard(h.hi, m), makeCard(h.lo, f)});
          }
        }
        // n ends at 13 * 6 + 78 * 4 + 78 * 12 = 1326, exactly filling the array.
        for (const Combo& cb : h.combos) combos[n++] = cb;
      }
    }
    pairCount.assign(kClassCount * kClassCount, 0.0f);
    for (int x = 0; x < kClassCount; ++x) {
      // The count is symmetric, so half the grid is computed and written to both places.
      for (int y = x; y < kClassCount; ++y) {
        int cnt = 0;
        for (const Combo& a : classes[x].combos)
          for (const Combo& b : classes[y].combos) cnt += (a.mask() & b.mask()) == 0;
        pairCount[x * kClassCount + y] = pairCount[y * kClassCount + x] = static_cast<float>(cnt);
      }
    }
    // A card paired with itself keeps -1, as no such combo exists.
    comboIndex.fill(-1);
    int k = 0;
    for (int a = 0; a < 52; ++a)
      for (int b = a + 1; b < 52; ++b) {
        // This numbering is not the order of `combos`: the two black-and-red aces 48 and 49 open
        // that array at position 0, yet their index here is 1320. Do not use one as a position in
        // the other.
        comboIndex[a * 52 + b] = comboIndex[b * 52 + a] = static_cast<int16_t>(k);
        ++k;
      }
  }
};

const ClassTables& tables() {
  static const ClassTables t;
  return t;
}

}  // namespace

const std::array<HandClass, kClassCount>& handClasses() { return tables().classes; }
const std::array<Combo, kComboCount>& allCombos() { return tables().combos; }
float pairCount(int x, int y) { return tables().pairCount[x * kClassCount + y]; }
const float* pairCountRow(int x) { return &tables().pairCount[x * kClassCount]; }
int comboIndex(Card a, Card b) { return tables().comboIndex[a * 52 + b]; }

// Works in either card order: max and min sort the ranks first. Cards 48 and 44 give i = 0, j = 1
// and share a suit, so the class is 1; 48 and 45 differ in suit and give 13.
int classOf(Card a, Card b) {
  int h = std::max(rankOf(a), rankOf(b));
  int l = std::min(rankOf(a), rankOf(b));
  int i = 12 - h, j = 12 - l;
  if (h == l) return i * 13 + i;
  if (suitOf(a) == suitOf(b)) return i * 13 + j;
  return j * 13 + i;
}

int classByName(std::string_view name) {
  for (const HandClass& h : handClasses())
    if (h.name == name) return h.idx;
  return -1;
}

Result<int> parseClass(std::string_view name) {
  int idx = classByName(name);
  if (idx >= 0) return idx;
  return makeError("classe de main inconnue : " + quoted(name) + " (attendu par exemple AA, AKs, T9o)",
                   "unknown hand class: " + quotedEn(name) + " (expected e.g. AA, AKs, T9o)");
}

double rangeWidth(const Range& range) {
  double sum = 0;
  // A pair at full weight adds 6 and an offsuit class 12, so all thirteen pairs make 78 / 1326,
  // about 5.9%.
  for (int i = 0; i < kClassCount; ++i) sum += range[i] * handClasses()[i].comboCount();
  return sum / kComboCount;
}

// Spends a budget of combos down the order; the class where it runs out gets a fractional weight.
// With AA then KK and a width of 9 / 1326, AA takes 6 and KK gets 3 / 6 = 0.5. An order that lists
// too few classes gives a range narrower than asked.
Range topOfOrder(const Order& order, double width) {
  Range out = emptyRange();
  double budget = std::clamp(width, 0.0, 1.0) * kComboCount;
  for (int cls : order) {
    if (budget <= 0) break;
    double cc = handClasses()[cls].comboCount();
    out[cls] = static_cast<float>(std::min(1.0, budget / cc));
    budget -= cc;
  }
  return out;
}

Range bandOfOrder(const Order& order, double from, double to) {
  Range hi = topOfOrder(order, to);
  Range lo = topOfOrder(order, from);
  Range out;
  // The floor at 0 leaves an empty range when `from` is above `to`.
  for (int i = 0; i < kClassCount; ++i) out[i] = std::max(0.0f, hi[i] - lo[i]);
  return out;
}

// Gives the middle of the class's slice of the order: KK after AA sits at (6 + 3) / 1326. A class
// absent from the order counts as last, at 1.
double orderPercentile(const Order& order, int cls) {
  double start = 0;
  for (int c : order) {
    double share = handClasses()[c].comboCount() / static_cast<double>(kComboCount);
    if (c == cls) return start + share / 2;
    start += share;
  }
  return 1;
}

// ---- range text ---------------------------------------------------------

namespace {

Error badRangeItem(std::string_view item, const char* whyFr, const char* whyEn) {
  return makeError(std::string("range invalide : ") + quoted(item) + " (" + whyFr + ")",
                   std::string("invalid range: ") + quotedEn(item) + " (" + whyEn + ")");
}

struct ClassPattern {
  int hi, lo;
  char kind;  // 'p' pair, 's', 'o', 'b' both suited and offsuit
};

bool parsePattern(std::string_view s, ClassPattern* p) {
  if (s.size() < 2 || s.size() > 3) return false;
  int a = rankFromChar(s[0]), b = rankFromChar(s[1]);
  if (a < 0 || b < 0) return false;
  // Ranks may come in either order here, so "KAs" reads as AKs, unlike in classByName.
  if (a < b) std::swap(a, b);
  p->hi = a;
  p->lo = b;
  if (a == b) {
    p->kind = 'p';
    // A pair takes no suffix: "AAs" is refused.
    return s.size() == 2;
  }
  if (s.size() == 2) {
    p->kind = 'b';
    return true;
  }
  char k = static_cast<char>(std::tolower(static_cast<unsigned char>(s[2])));
  if (k != 's' && k != 'o') return false;
  p->kind = k;
  return true;
}

// Same grid rule as classOf, starting from ranks and a suited flag.
int classIndexOf(int hi, int lo, bool suited) {
  int i = 12 - hi, j = 12 - lo;
  if (hi == lo) return i * 13 + i;
  return suited ? i * 13 + j : j * 13 + i;
}

void addPattern(std::vector<int>* out, int hi, int lo, char kind) {
  if (kind == 'p') {
    out->push_back(classIndexOf(hi, hi, false));
    return;
  }
  if (kind == 's' || kind == 'b') out->push_back(classIndexOf(hi, lo, true));
  if (kind == 'o' || kind == 'b') out->push_back(classIndexOf(hi, lo, false));
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

Result<Range> parseRange(std::string_view text) {
  Range range = emptyRange();
  size_t i = 0;
  // With <=, empty text and a trailing comma still get one pass, which finds an empty item and
  // ends the loop. Empty items between commas are skipped.
  while (i <= text.size()) {
    size_t end = text.find(',', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = trim(text.substr(i, end - i));
    i = end + 1;
    if (item.empty()) {
      if (end == text.size()) break;
      continue;
    }
    float weight = 1.0f;
    std::string_view body = item;
    if (size_t colon = item.find(':'); colon != std::string_view::npos) {
      std::string w(trim(item.substr(colon + 1)));
      char* stop = nullptr;
      double v = std::strtod(w.c_str(), &stop);
      // The number must fill the whole weight, so "0.5x" fails, and the negated comparison also
      // turns away NaN, which is neither above nor below a bound.
      if (w.empty() || stop != w.c_str() + w.size() || !(v >= 0 && v <= 1))
        return badRangeItem(item, "poids attendu entre 0 et 1", "weight must be between 0 and 1");
      weight = static_cast<float>(v);
      body = trim(item.substr(0, colon));
    }
    std::vector<int> classes;
    std::string lower(body);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "any" || lower == "random" || lower == "all" || lower == "100%") {
      for (int k = 0; k < kClassCount; ++k) classes.push_back(k);
    } else if (size_t dash = body.find('-'); dash != std::string_view::npos) {
      ClassPattern a, b;
      if (!parsePattern(trim(body.substr(0, dash)), &a) || !parsePattern(trim(body.substr(dash + 1)), &b))
        return badRangeItem(item, "classe attendue de chaque côté du tiret", "expected a class on each side of the dash");
      if (a.kind != b.kind)
        return badRangeItem(item, "les deux bornes doivent être du même type", "both ends must be of the same kind");
      if (a.kind == 'p') {
        // Taking min and max lets a span run either way: "66-99" equals "99-66".
        for (int r = std::min(a.hi, b.hi); r <= std::max(a.hi, b.hi); ++r) addPattern(&classes, r, r, 'p');
      } else {
        if (a.hi != b.hi)
          return badRangeItem(item, "les deux bornes doivent partager la carte haute",
                              "both ends must share the high card");
        // The high card stays fixed while the low one moves: "A5s-A2s" covers low ranks 0 to 3,
        // four classes.
        for (int r = std::min(a.lo, b.lo); r <= std::max(a.lo, b.lo); ++r) addPattern(&classes, a.hi, r, a.kind);
      }
    } else if (!body.empty() && body.back() == '+') {
      ClassPattern p;
      if (!parsePattern(body.substr(0, body.size() - 1), &p))
        return badRangeItem(item, "classe inconnue", "unknown class");
      if (p.kind == 'p') {
        for (int r = p.hi; r <= 12; ++r) addPattern(&classes, r, r, 'p');
      } else {
        // The run stops below the high card, where the class would become a pair: "ATs+" gives
        // ATs, AJs, AQs and AKs.
        for (int r = p.lo; r < p.hi; ++r) addPattern(&classes, p.hi, r, p.kind);
      }
    } else {
      ClassPattern p;
      if (!parsePattern(body, &p)) return badRangeItem(item, "classe inconnue", "unknown class");
      addPattern(&classes, p.hi, p.lo, p.kind);
    }
    // Weights are assigned, not added, so order matters: "QQ+, KK:0" leaves AA and QQ.
    for (int k : classes) range[k] = weight;
    if (end == text.size()) break;
  }
  return range;
}

// Lists classes one by one in grid order without forming runs, so "QQ+" comes back as "AA, KK,
// QQ". An empty range gives empty text, which parseRange reads as an empty range again.
std::string rangeText(const Range& range) {
  std::string out;
  for (const HandClass& h : handClasses()) {
    float w = range[h.idx];
    if (w <= 0) continue;
    if (!out.empty()) out += ", ";
    out += h.name;
    if (w < 1) {
      char buf[32];
      // Four significant digits: a weight that needs more comes back rounded after a round trip.
      std::snprintf(buf, sizeof buf, ":%.4g", w);
      out += buf;
    }
  }
  return out;
}

}  // namespace vaskel
