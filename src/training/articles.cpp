#include "training/articles.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "core/cards.h"
#include "core/equity.h"
#include "core/rng.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold_chart.h"

namespace vaskel {

namespace {

double choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

// Hypergeometric: exactly k of the K marked cards among n drawn from N.
double exactlyOf(int N, int K, int n, int k) { return choose(K, k) * choose(N - K, n - k) / choose(N, n); }

int cls(const char* name) {
  const int c = classByName(name);
  assert(c >= 0);
  return c;
}

double matrix(const char* a, const char* b) { return matrixEquity(cls(a), cls(b)); }
double vsRandom(const char* a) { return equityVsRandom()[cls(a)]; }

Combo combo(const char* text) {
  auto cards = parseCards(text);
  assert(cards && cards->size() == 2);
  return Combo{(*cards)[0], (*cards)[1]};
}

// Exact share of the pot of the first hand over every turn and river.
double onFlop(const char* hero, const char* villain, const char* flop) {
  auto board = parseCards(flop);
  assert(board);
  Rng rng(1);
  return equityExact({combo(hero), combo(villain)}, *board, rng)[0];
}

// Combos of a class that share no card with `dead`.
int combosLeft(const char* name, const char* deadCards) {
  auto dead = parseCards(deadCards);
  assert(dead);
  CardMask mask = 0;
  for (Card c : *dead) mask |= cardBit(c);
  int n = 0;
  for (const Combo& k : handClass(cls(name)).combos) n += (k.mask() & mask) == 0;
  return n;
}

double pushWidth(int position, double ante) { return rangeWidth(pushChart(10, position, 9, ante)); }

// The price of calling `toCall` into a pot that already holds the bet: the
// equity at which the call breaks even.
double neededToCall(double pot, double toCall) { return callEv(0, fullRange(), pot, toCall).needed; }

}  // namespace

double boardHitsShare(int hits, int cards) { return 1 - choose(50 - hits, cards) / choose(50, cards); }

double drawChance(int outs, int cards, int unseen) { return 1 - choose(unseen - outs, cards) / choose(unseen, cards); }

double binomialBetween(int n, double p, int lo, int hi) {
  double s = 0;
  for (int k = lo; k <= hi; ++k) s += choose(n, k) * std::pow(p, k) * std::pow(1 - p, n - k);
  return s;
}

ArticleFigures articleFigures(int multiwayTrials) {
  ArticleFigures f;

  // Pot odds: bets as fractions of a pot of 1, the call into pot + bet.
  f["potTenBetFive"] = neededToCall(10 + 5, 5);
  f["callThirdPot"] = neededToCall(1 + 1.0 / 3, 1.0 / 3);
  f["callHalfPot"] = neededToCall(1 + 0.5, 0.5);
  f["callThreeQuarterPot"] = neededToCall(1 + 0.75, 0.75);
  f["callFullPot"] = neededToCall(1 + 1, 1);

  // Big blind defence with a big-blind ante: blinds 0.5 + 1, ante 1.
  f["bbPotVsTwo"] = 0.5 + 1 + 2 + 1;
  f["bbCallVsTwo"] = neededToCall(0.5 + 1 + 2 + 1, 1);
  f["bbCallVsThree"] = neededToCall(0.5 + 1 + 3 + 1, 2);
  f["bbPotAfterCallVsTwo"] = 0.5 + 1 + 2 + 1 + 1;
  f["bbPotVsThree"] = 0.5 + 1 + 3 + 1;
  f["bbPotAfterCallVsThree"] = 0.5 + 1 + 3 + 1 + 2;

  // Short stacks: raising to 2.2 BB from 10 BB, then folding to a shove.
  f["raiseFoldCost"] = 2.2 / 10;

  // Judging decisions: an 80% favourite.
  f["favouriteLoses"] = 1 - 0.8;
  f["favouriteLosesOneIn"] = 1 / (1 - 0.8);
  f["favouriteLosesTwice"] = (1 - 0.8) * (1 - 0.8);

  // Preflop matchups, from the equity matrix.
  f["akoVsQq"] = matrix("AKo", "QQ");
  f["aksVsQq"] = matrix("AKs", "QQ");
  f["akoVs22"] = matrix("AKo", "22");
  f["aksVs22"] = matrix("AKs", "22");
  f["twosVsAks"] = matrix("22", "AKs");
  f["akoVsAqo"] = matrix("AKo", "AQo");
  f["akoVsKqo"] = matrix("AKo", "KQo");
  f["kjoVsAko"] = matrix("KJo", "AKo");
  f["a5oVsAko"] = matrix("A5o", "AKo");
  f["s76VsAko"] = matrix("76s", "AKo");
  f["jtsVsAko"] = matrix("JTs", "AKo");
  f["aaVsKk"] = matrix("AA", "KK");
  f["qqVsJj"] = matrix("QQ", "JJ");
  f["jjVsQq"] = matrix("JJ", "QQ");
  f["threesVsTwos"] = matrix("33", "22");
  f["ttVsAko"] = matrix("TT", "AKo");
  f["akoVsTt"] = matrix("AKo", "TT");
  f["ttVs98s"] = matrix("TT", "98s");
  f["twosVs43s"] = matrix("22", "43s");
  f["a2oVsKqo"] = matrix("A2o", "KQo");
  f["k2oVsQjo"] = matrix("K2o", "QJo");
  f["akoVs32o"] = matrix("AKo", "32o");
  f["s72oVsAa"] = matrix("72o", "AA");
  f["akoVsRandom"] = vsRandom("AKo");
  f["aaVsRandom"] = vsRandom("AA");

  // Aces against several random hands: Monte-Carlo with a fixed seed.
  {
    Rng rng(20260);
    for (int n = 2; n <= 5; ++n) {
      std::vector<Range> field(n, fullRange());
      f["aaVs" + std::to_string(n) + "Random"] = equityMonteCarlo(combo("AsAh"), {}, field, multiwayTrials, rng);
    }
  }

  // Set mining: a pocket pair has two cards of its rank left among 50.
  const double set = boardHitsShare(2);
  f["setOnFlop"] = set;
  f["setMissOnFlop"] = 1 - set;
  f["setOneIn"] = 1 / set;
  f["setOddsAgainst"] = (1 - set) / set;
  f["setWinNeededForThree"] = 3 * (1 - set) / set;

  // Draws: outs among 47 unseen cards on the flop, 46 on the turn.
  for (int outs : {4, 8, 9, 12, 15}) {
    f["outs" + std::to_string(outs) + "TwoCards"] = drawChance(outs, 2);
    f["outs" + std::to_string(outs) + "RuleOfFour"] = outs * 4.0 / 100;
  }
  f["outs9OneCard"] = drawChance(9, 1);
  f["outs9RuleOfTwo"] = 9 * 2.0 / 100;

  // Combos, from the table of hand classes.
  {
    int pairs = 0, suited = 0, all = 0;
    for (const HandClass& h : handClasses()) {
      all += h.comboCount();
      if (h.pair) pairs += h.comboCount();
      if (h.suited) suited += h.comboCount();
    }
    f["comboTotal"] = all;
    f["classTotal"] = kClassCount;
    f["pairCombos"] = handClass(cls("AA")).comboCount();
    f["suitedCombos"] = handClass(cls("AKs")).comboCount();
    f["offsuitCombos"] = handClass(cls("AKo")).comboCount();
    f["akCombos"] = handClass(cls("AKs")).comboCount() + handClass(cls("AKo")).comboCount();
    f["givenPairOneIn"] = double(all) / handClass(cls("AA")).comboCount();
    f["givenPairShare"] = handClass(cls("AA")).comboCount() / double(all);
    f["anyPairOneIn"] = double(all) / pairs;
    f["anyPairShare"] = pairs / double(all);
    f["akShare"] = f["akCombos"] / all;
    f["suitedShare"] = suited / double(all);
  }

  // Blockers: the hero holds As (and Kd).
  f["aaWithAce"] = combosLeft("AA", "As");
  f["akWithAce"] = combosLeft("AKs", "As") + combosLeft("AKo", "As");
  f["aaWithAk"] = combosLeft("AA", "As Kd");
  f["kkWithAk"] = combosLeft("KK", "As Kd");
  f["akWithAk"] = combosLeft("AKs", "As Kd") + combosLeft("AKo", "As Kd");
  f["premiumWithAk"] = f["aaWithAk"] + f["kkWithAk"] + f["akWithAk"];
  f["premiumFree"] = handClass(cls("AA")).comboCount() + handClass(cls("KK")).comboCount() + f["akCombos"];

  // Suitedness: each suited class against its offsuit twin, versus a random hand.
  {
    double sum = 0, lo = 1, hi = 0;
    int n = 0;
    for (const HandClass& h : handClasses()) {
      if (!h.suited) continue;
      std::string off = h.name;
      off.back() = 'o';
      const double gain = equityVsRandom()[h.idx] - equityVsRandom()[cls(off.c_str())];
      sum += gain;
      lo = std::min(lo, gain);
      hi = std::max(hi, gain);
      ++n;
    }
    f["suitedPairsCount"] = n;
    f["suitedGainMean"] = sum / n;
    f["suitedGainMin"] = lo;
    f["suitedGainMax"] = hi;
  }
  f["jtsVsRandom"] = vsRandom("JTs");
  f["jtoVsRandom"] = vsRandom("JTo");
  // Two suited hole cards leave 11 of their suit among 50 unseen cards.
  f["flushOnFlop"] = exactlyOf(50, 11, 3, 3);
  f["flushDrawOnFlop"] = exactlyOf(50, 11, 3, 2);
  f["flushByRiver"] = exactlyOf(50, 11, 5, 3) + exactlyOf(50, 11, 5, 4) + exactlyOf(50, 11, 5, 5);

  // Overcards on the flop.
  f["aceOnFlopWithKk"] = boardHitsShare(4);
  f["overOnFlopWithQq"] = boardHitsShare(8);
  f["akPairsOnFlop"] = boardHitsShare(6);

  // Bluffs: the share of folds at which a pure bluff of `bet` into 1 breaks even.
  f["bluffThirdPot"] = neededToCall(1, 1.0 / 3);
  f["bluffHalfPot"] = neededToCall(1, 0.5);
  f["bluffThreeQuarterPot"] = neededToCall(1, 0.75);
  f["bluffFullPot"] = neededToCall(1, 1);
  f["bluffTwicePot"] = neededToCall(1, 2);

  // Antes: blinds 0.5 + 1, a big-blind ante of 1; a raise to 2.2 risks 2.2.
  f["potNoAnte"] = 0.5 + 1;
  f["potWithAnte"] = 0.5 + 1 + 1;
  f["anteGrowth"] = (f["potWithAnte"] - f["potNoAnte"]) / f["potNoAnte"];
  f["stealWithAnte"] = neededToCall(f["potWithAnte"], 2.2);
  f["stealNoAnte"] = neededToCall(f["potNoAnte"], 2.2);
  f["stealPotWithAnte"] = 2.2 + f["potWithAnte"];
  f["stealPotNoAnte"] = 2.2 + f["potNoAnte"];

  // Push/fold chart, 10 BB nine-handed; positions count the chairs between
  // the shover and the button (-1 the small blind).
  for (double ante : {0.0, 1.0}) {
    const std::string a = ante > 0 ? "Ante" : "";
    f["pushUtg" + a] = pushWidth(6, ante);
    f["pushCo" + a] = pushWidth(1, ante);
    f["pushBtn" + a] = pushWidth(0, ante);
    f["pushSb" + a] = pushWidth(-1, ante);
  }

  // Bubble: four equal stacks, three paid 50/30/20.
  {
    const std::vector<double> pay{0.5, 0.3, 0.2};
    const double now = icmEquity({1, 1, 1, 1}, pay)[0];
    const double won = icmEquity({2, 1, 1}, pay)[0];
    f["bubbleEach"] = now;
    f["bubbleWin"] = won;
    f["bubbleGain"] = won - now;
    f["bubbleLoss"] = now;
    f["bubbleNeeded"] = now / won;
  }

  // Big draws on T♥ 7♥ 2♣.
  f["comboDrawVsTopPair"] = onFlop("9h8h", "AcTs", "Th7h2c");
  f["nutFlushDrawVsTopPair"] = onFlop("Ah4h", "KcTs", "Th7h2c");
  f["comboDrawVsSet"] = onFlop("9h8h", "7c7d", "Th7h2c");
  f["flushDrawVsSet"] = onFlop("Ah4h", "7c7d", "Th7h2c");

  // Cards have no memory: aces are one deal in 221.
  {
    const double aa = handClass(cls("AA")).comboCount() / double(kComboCount);
    f["aaOneIn"] = 1 / aa;
    f["noAaIn500"] = std::pow(1 - aa, 500);
  }

  // Sample size: 15% of places paid.
  f["noCashIn10"] = binomialBetween(10, 0.15, 0, 0);
  f["cashesIn50"] = 50 * 0.15;
  f["fourOrFewerIn50"] = binomialBetween(50, 0.15, 0, 4);
  f["elevenOrMoreIn50"] = binomialBetween(50, 0.15, 11, 50);
  return f;
}

}  // namespace vaskel
