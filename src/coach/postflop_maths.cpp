/*
 * Turns pot, bet and stack sizes into the fractions and counts used to teach postflop play, and
 * writes combo counts out as sentences in French and English. The functions keep no state between
 * calls and settle degenerate input, such as an empty pot or a draw without outs, with a fixed
 * result instead of a division by zero. The stack-to-pot ratio links several of them: sprOf
 * produces it, and the band, shove and bet-sizing functions take it, including when it is
 * infinite.
 */
#include "coach/postflop_maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vaskel {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// a / b, with `empty` when b is not positive (no pot and no bet: nothing to price).
double ratio(double a, double b, double empty) { return b > 0 ? a / b : empty; }
}  // namespace

const SprBand& sprBand(double spr) {
  static const SprBand bands[3] = {
      {"bas",
       {"SPR bas (≤ 4)", "Low SPR (≤ 4)"},
       {"top paire bon kicker et surpaires suffisent en général pour mettre le tapis : deux mises pot "
        "engagent tout.",
        "top pair good kicker and overpairs are usually enough to get the stack in: two pot-sized bets "
        "commit everything."}},
      {"moyen",
       {"SPR moyen (4 à 13)", "Medium SPR (4 to 13)"},
       {"la top paire devient une main de contrôle du pot ; pour mettre tout le tapis, il faut en général "
        "deux paires ou mieux, ou un gros tirage.",
        "top pair becomes a pot-control hand; to get the whole stack in you usually need two pair or "
        "better, or a big draw."}},
      {"haut",
       {"SPR haut (> 13)", "High SPR (> 13)"},
       {"il faut trois mises pot ou plus pour tout mettre : on ne s’engage qu’avec des mains très fortes "
        "(brelans, quintes, couleurs) ; une paire seule joue un petit pot.",
        "it takes three pot-sized bets or more to get it all in: stacking off is for very strong hands "
        "(sets, straights, flushes); a single pair plays a small pot."}},
  };
  // A called pot-sized bet triples the pot, so two of them use up 1 + 3 = 4 pots and three use up
  // 1 + 3 + 9 = 13. Both limits belong to the lower band, and an infinite ratio falls in the last.
  if (spr <= 4) return bands[0];
  if (spr <= 13) return bands[1];
  return bands[2];
}

// For 50 into 100 the defence is 100 / 150 = 67% and the folds needed are 33%, so the two add up
// to 1, even in the empty case.
double mdf(double pot, double bet) { return ratio(pot, pot + bet, 1.0); }
double foldsNeeded(double pot, double bet) { return ratio(bet, pot + bet, 0.0); }
double maxBluffShare(double pot, double bet) { return ratio(bet, pot + 2 * bet, 0.0); }
// Same formula as foldsNeeded, read as a ratio: 50 into 100 gives one bluff for three value
// combos, which is the 25% share of maxBluffShare.
double bluffsPerValue(double pot, double bet) { return ratio(bet, pot + bet, 0.0); }

double sprOf(double stack, double pot) { return pot > 0 ? stack / pot : kInf; }

// The caller pays SPR to win a final pot of 1 + 2 SPR, in units of the current pot: at SPR 2 that
// is 2 / 5 = 40%. Infinity needs its own case because the division would give NaN.
double callShoveEquity(double spr) {
  if (spr <= 0) return 0.0;
  if (std::isinf(spr)) return 0.5;  // the limit: a shove far bigger than the pot
  return spr / (1 + 2 * spr);
}

// Each called bet multiplies the pot by 1 + 2f, and the all-in pot is 1 + 2 SPR times the current
// one, so the count is a ratio of logarithms rounded up. SPR 5 with pot bets gives log 11 / log 3
// = 2.18, hence 3 bets.
int betsToAllIn(double spr, double f) {
  if (!(spr > 0)) return 0;
  if (!(f > 0)) return std::numeric_limits<int>::max();
  // The tiny offset keeps an exact power (SPR 13 = three pot bets) from
  // rounding up on the floating-point logarithms.
  const double n = std::ceil(std::log(1 + 2 * spr) / std::log(1 + 2 * f) - 0.000000001);
  // Converting an infinite or too large double to int is undefined, so such counts stop at the
  // largest int.
  if (!(n < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(n);
}

// Inverse of betsToAllIn: the k-th root gives the growth of the pot per bet. SPR 4 in two bets
// gives √9 = 3, a bet of (3 - 1) / 2 = 1 pot.
double geometricFraction(double spr, int k) {
  if (k <= 0 || !(spr > 0)) return 0.0;
  return (std::pow(1 + 2 * spr, 1.0 / k) - 1) / 2;
}

double hitChance(int outs, int unseen, int cards) {
  if (outs <= 0 || unseen <= 0) return 0.0;
  if (outs >= unseen) return 1.0;
  if (cards <= 1) return static_cast<double>(outs) / unseen;
  // Two cards are counted through the chance to miss both: 9 outs among 47 give 1 - (38 × 37) /
  // (47 × 46) = 35%. The checks above leave at least two unseen cards here.
  const double miss = static_cast<double>(unseen - outs) * (unseen - outs - 1);
  return 1 - miss / (static_cast<double>(unseen) * (unseen - 1));
}

double impliedNeeded(double pot, double bet, double p) {
  if (p <= 0) return kInf;
  // Solves p × (P + 2B + extra) = B. For 50 into 100 at 20% that is 250 - 200 = 50 more to win;
  // from 25% upwards the pot already pays and the result is 0.
  return std::max(0.0, bet / p - (pot + 2 * bet));
}

std::string suitSymbolText(const Card* cards, int n, const char* sep) {
  static const char* const kSymbols[4] = {"♠", "♥", "♦", "♣"};  // suit order of core/cards.h: s h d c
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += sep;
    // Tested before the rank and suit are used as indexes into the symbol tables.
    if (cards[i] >= kDeckSize) {
      out += "??";
      continue;
    }
    out += kRankChars[rankOf(cards[i])];
    out += kSymbols[suitOf(cards[i])];
  }
  return out;
}

// An unknown name leaves `out` unchanged.
bool comboFilterFromName(std::string_view name, ComboFilter* out) {
  if (name == "all") *out = ComboFilter::All;
  else if (name == "suited") *out = ComboFilter::Suited;
  else if (name == "offsuit") *out = ComboFilter::Offsuit;
  else return false;
  return true;
}

namespace {
int liveOfRank(int rank, CardMask dead) {
  int n = 0;
  for (int s = 0; s < 4; ++s) n += (dead & cardBit(makeCard(rank, s))) ? 0 : 1;
  return n;
}
int liveSuitedPairs(int r1, int r2, CardMask dead) {
  int n = 0;
  for (int s = 0; s < 4; ++s)
    if (!(dead & cardBit(makeCard(r1, s))) && !(dead & cardBit(makeCard(r2, s)))) ++n;
  return n;
}
std::string rankLetter(int rank) { return std::string(1, kRankChars[rank]); }
}  // namespace

// With A♠ dead, AK has 3 × 4 = 12 combos, 3 suited and 9 offsuit. A pair with one card left, or
// none, gives 0.
int comboCount(int rank1, int rank2, CardMask dead, ComboFilter filter) {
  if (rank1 < 0 || rank1 > 12 || rank2 < 0 || rank2 > 12) return 0;
  if (rank1 == rank2) {
    const int c = liveOfRank(rank1, dead);
    return c * (c - 1) / 2;
  }
  const int suited = liveSuitedPairs(rank1, rank2, dead);
  const int all = liveOfRank(rank1, dead) * liveOfRank(rank2, dead);
  switch (filter) {
    case ComboFilter::Suited: return suited;
    case ComboFilter::Offsuit: return all - suited;
    case ComboFilter::All: break;
  }
  return all;
}

Text comboCountText(int rank1, int rank2, CardMask dead, ComboFilter filter) {
  if (rank1 < 0 || rank1 > 12 || rank2 < 0 || rank2 > 12) return {"", ""};
  // The higher rank is written first whatever the order of the arguments.
  if (rank1 < rank2) std::swap(rank1, rank2);
  const std::string a = rankLetter(rank1), b = rankLetter(rank2);
  const std::string n = std::to_string(comboCount(rank1, rank2, dead, filter));
  if (rank1 == rank2) {
    const int c = liveOfRank(rank1, dead);
    // With no card left, the text shows 0 × 0 and not 0 × -1.
    const std::string cs = std::to_string(c), c1 = std::to_string(std::max(0, c - 1));
    return {a + a + " : " + cs + " " + a + " restants → " + cs + " × " + c1 + " ÷ 2 = " + n + " combos",
            a + a + ": " + cs + " " + a + " left → " + cs + " × " + c1 + " ÷ 2 = " + n + " combos"};
  }
  const std::string i = std::to_string(liveOfRank(rank1, dead)), j = std::to_string(liveOfRank(rank2, dead));
  if (filter == ComboFilter::Suited)
    return {a + b + "s : " + n + " couleurs où les deux cartes restent = " + n + " combos",
            a + b + "s: " + n + " suits with both cards left = " + n + " combos"};
  if (filter == ComboFilter::Offsuit) {
    const std::string s = std::to_string(liveSuitedPairs(rank1, rank2, dead));
    return {a + b + "o : " + i + " " + a + " restants × " + j + " " + b + " restants − " + s + " assortis = " + n +
                " combos",
            a + b + "o: " + i + " " + a + " left × " + j + " " + b + " left − " + s + " suited = " + n + " combos"};
  }
  return {a + b + " : " + i + " " + a + " restants × " + j + " " + b + " restants = " + n + " combos",
          a + b + ": " + i + " " + a + " left × " + j + " " + b + " left = " + n + " combos"};
}

}  // namespace vaskel
