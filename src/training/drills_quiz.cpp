/*
 * Builds random poker maths questions and grades the replies. A family is chosen, its generator
 * draws pot, bet and cards from the caller's Rng, computes the answer, and fills a QuizQuestion
 * with prompt, tolerance, worked steps and takeaway in the current language. Grading works from
 * that question alone: a number is compared through its tolerance and unit, a choice through its
 * index. The order of the Rng draws is part of the behaviour, since moving one changes the
 * questions a given seed produces.
 */
#include "training/drills_quiz.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "coach/postflop_maths.h"
#include "core/eval.h"
#include "core/format.h"
#include "core/text.h"
#include "engine/outs.h"
#include "training/drills.h"

namespace vaskel {

namespace {

// One bet size with its name in both languages and its size as a fraction of the pot.
struct BetSize {
  const char* fr;
  const char* en;
  double fraction;
};
// quizBet indexes this table by size and clamps to kQuizBetSizes, so the table must stay full: a
// missing entry would be zero-filled, with null names and a fraction of 0.
constexpr BetSize kBetSizes[kQuizBetSizes] = {
    {"un quart du pot", "a quarter pot", 0.25},   {"un tiers du pot", "a third pot", 1.0 / 3},
    {"la moitié du pot", "half pot", 0.5},        {"deux tiers du pot", "two-thirds pot", 2.0 / 3},
    {"trois quarts du pot", "three-quarters pot", 0.75}, {"le pot", "pot", 1.0},
    {"1,5 fois le pot", "1.5× pot", 1.5},         {"2 fois le pot", "2× pot", 2.0},
};

// Pots in big blinds, shared by the SPR, defence and bluff questions; the card-based questions
// have pot lists of their own.
const std::vector<double> kStandardPots = {6, 8, 10, 12, 15, 18, 20, 24, 30, 40};

// For texts assembled from figures. Both language versions are built before one is picked, so the
// arguments must be free of side effects such as Rng draws.
std::string tr(const std::string& fr, const std::string& en) { return t(fr, en); }
bool english() { return language() == Lang::En; }
// ": " in English, " : " in French.
const char* colon() { return english() ? ": " : " : "; }

// The higher rank goes first by convention, and the caller has to ensure it: 12 and 11 give "AK",
// two equal ranks give a pair such as "77".
std::string rankPair(int hi, int lo) { return std::string(1, rankLetter(hi)) + rankLetter(lo); }

// ---- SPR -------------------------------------------------------------------

QuizQuestion sprQuestion(Rng& rng) {
  // Stack sizes as multiples of the pot, spread so that the question on the number of pot-sized
  // bets can reach each of its four choices: 0.8 needs one bet, 2.5 two, 7 three and 16 four.
  static const std::vector<double> kMultiples = {0.8, 1.5, 2.5, 3.5, 5, 7, 9, 12, 16, 20};
  QuizQuestion q;
  q.family = "spr";
  const double P = rng.pick(kStandardPots);
  // The stack is rounded to half a big blind first, and the SPR is then taken from the rounded
  // stack, so the answer matches the amounts on display. With a pot of 6 and a multiple of 0.8,
  // the raw 4.8 becomes 5 and the SPR is 0.83, not 0.8.
  const double S = roundHalfBB(P * rng.pick(kMultiples));
  const double spr = sprOf(S, P);
  q.context = {tr("Pot au flop : " + bbText(P), "Flop pot: " + bbText(P)),
               tr("Tapis effectif : " + bbText(S), "Effective stack: " + bbText(S))};
  // Shared by the explanations below; it shows two decimals, while the numeric SPR answer is kept
  // to one.
  const std::string division = numText(S) + " ÷ " + numText(P) + " = " + ratioText(spr);
  switch (rng.integer(4)) {
    case 0: {
      const SprBand& band = sprBand(spr);
      q.topic = t("calcul", "calculation");
      q.prompt = t("Quel est le SPR au flop ?", "What is the SPR on the flop?");
      q.kind = "number";
      q.answer = roundTenth(spr);
      // The stored answer is already rounded to a tenth, so the tolerance has to cover that
      // rounding too. For 5 ÷ 6 the answer is 0.8, and a reply of 0.83 or 0.9 is still right.
      q.tol = 0.15;
      q.steps = {tr("SPR = tapis effectif ÷ pot = " + division + ".", "SPR = effective stack ÷ pot = " + division + "."),
                 band.label.current() + colon() + band.hands.current(),
                 t("Ce repère de mains est une règle empirique, pas un résultat de solveur.",
                   "This hand guide is a rule of thumb, not a solver result.")};
      q.takeaway = t("SPR = tapis effectif ÷ pot : plus il est bas, plus une main moyenne peut s’engager sans regret.",
                     "SPR = effective stack ÷ pot: the lower it is, the more readily a medium hand can commit.");
      break;
    }
    case 1: {
      q.topic = t("mises", "bets");
      q.prompt = t("Combien de mises pot (toutes payées) faut-il pour mettre les tapis ?",
                   "How many pot-sized bets (all called) does it take to get the stacks in?");
      q.kind = "choice";
      q.choices = {"1", "2", "3", t("4 ou plus", "4 or more")};
      // Four or more bets share the last choice, and the answer is a zero-based index into
      // choices. An SPR of 3.5 takes two bets, so n is 2 and the answer is 1. The cap also keeps
      // choices[n - 1] below within the list.
      const int n = std::min(betsToAllIn(spr), 4);
      q.answer = n - 1;
      // The totals follow from the tripling: from a pot of 1 the bets are 1, 3 and 9, which add up
      // to 1, 4 and 13. These are the SPR limits quoted in the last step.
      q.steps = {t("Chaque mise pot payée triple le pot : après 1, 2 puis 3 mises, chaque joueur a mis 1, 4 puis 13 "
                   "pots de départ.",
                   "Each called pot-sized bet triples the pot: after 1, 2 and 3 bets, each player has put in 1, 4 "
                   "and 13 starting pots."),
                 "SPR = " + division + ".",
                 tr("SPR ≤ 1 : une mise · ≤ 4 : deux · ≤ 13 : trois · au-delà : quatre ou plus. Ici : " +
                        q.choices[n - 1] + ".",
                    "SPR ≤ 1: one bet · ≤ 4: two · ≤ 13: three · above: four or more. Here: " + q.choices[n - 1] +
                        ".")};
      q.takeaway = t("Repères : 1, 4 et 13 fois le pot pour une, deux et trois mises pot.",
                     "Benchmarks: 1, 4 and 13 times the pot for one, two and three pot-sized bets.");
      break;
    }
    case 2: {
      // The result is a share from 0 to 1, while the answer and its tolerance are in percent. With
      // a pot of 10 and a stack of 50, the call is 50 for a final pot of 110, so the answer is
      // about 45.5.
      const double need = callShoveEquity(spr);
      q.topic = t("tapis", "shove");
      q.prompt = t("Il fait tapis au flop. Quelle équité te faut-il pour payer ?",
                   "He shoves on the flop. How much equity do you need to call?");
      q.kind = "number";
      q.unit = "%";
      q.answer = need * 100;
      q.tol = 1;
      // The final pot counts the stack twice, once for the shove and once for the call, on top of
      // the pot already there.
      const std::string finalPot = numText(P) + " + 2 × " + numText(S) + " = " + bbText(P + 2 * S);
      const std::string calc = ratioText(spr) + " ÷ " + ratioText(1 + 2 * spr) + " = " + pctText(need * 100);
      q.steps = {tr("Tu paies " + bbText(S) + " pour un pot final de " + finalPot + ".",
                    "You call " + bbText(S) + " for a final pot of " + finalPot + "."),
                 tr("Équité requise = " + numText(S) + " ÷ " + numText(P + 2 * S) + " = SPR ÷ (1 + 2 × SPR) = " + calc + ".",
                    "Required equity = " + numText(S) + " ÷ " + numText(P + 2 * S) + " = SPR ÷ (1 + 2 × SPR) = " + calc + ".")};
      q.takeaway = t("SPR 1 → 33 %, SPR 4 → 44 %, SPR 13 → 48 %", "SPR 1 → 33%, SPR 4 → 44%, SPR 13 → 48%");
      break;
    }
    default: {
      // n is the number of streets left to bet, 2 or 3. The prompt names the streets to match, so
      // the two must change together.
      const int n = 2 + rng.integer(2);
      // The fraction f solves (1 + 2f)^n = 1 + 2 × SPR. With an SPR of 12 and two streets, the
      // root of 25 is 5, so f is 2 and the answer is 200 percent.
      const double f = geometricFraction(spr, n);
      q.topic = t("géométrique", "geometric");
      q.prompt = n == 3 ? t("Quelle taille de mise (en % du pot), la même au flop, à la turn et à la river, met les tapis "
                            "au milieu pile à la river ?",
                            "What bet size (as a % of the pot), the same on the flop, turn and river, gets the stacks "
                            "in exactly by the river?")
                        : t("Quelle taille de mise (en % du pot), la même à la turn et à la river, met les tapis au "
                            "milieu pile à la river ?",
                            "What bet size (as a % of the pot), the same on the turn and river, gets the stacks in "
                            "exactly by the river?");
      q.kind = "number";
      q.unit = "%";
      q.answer = f * 100;
      q.tol = 3;
      const std::string ns = std::to_string(n);
      std::string bets;
      double total = 0;
      for (int k = 0; k < n; ++k) {
        // The pot before bet k has already grown k times by 1 + 2f. For a pot of 10, a stack of
        // 120 and f = 2, the bets are 20 and then 100, and their total of 120 is the whole stack,
        // which the check in the steps displays.
        const double b = P * f * std::pow(1 + 2 * f, k);
        total += b;
        // The separator goes before each bet but the first: "then" comes before the last one and a
        // comma before a middle one, so three bets read "a, b then c" and two read "a then b".
        bets += (k ? (k == n - 1 ? t(" puis ", " then ") : ", ") : "") + bbText(b);
      }
      q.steps = {tr("Une mise de f × pot payée multiplie le pot par (1 + 2f) : il faut (1 + 2f)^" + ns +
                        " = 1 + 2 × SPR = 1 + 2 × " + ratioText(spr) + " = " + ratioText(1 + 2 * spr) + ".",
                    "A called bet of f × pot multiplies the pot by (1 + 2f): we need (1 + 2f)^" + ns +
                        " = 1 + 2 × SPR = 1 + 2 × " + ratioText(spr) + " = " + ratioText(1 + 2 * spr) + "."),
                 "f = ((1 + 2 × " + ratioText(spr) + ")^(1/" + ns + ") − 1) ÷ 2 = " + pctText(f * 100) + ".",
                 tr("Vérification : mises de " + bets + ", soit " + bbText(total) + " au total, le tapis de " + bbText(S) + ".",
                    "Check: bets of " + bets + ", " + bbText(total) + " in total, the " + bbText(S) + " stack.")};
      q.takeaway = t("La même fraction du pot à chaque rue fait grossir le pot de façon géométrique : c’est la taille "
                     "qui met tout au milieu sans à-coup.",
                     "The same fraction of the pot on every street grows the pot geometrically: it is the size that "
                     "gets everything in without a jump.");
      break;
    }
  }
  return q;
}

// ---- defence ---------------------------------------------------------------

QuizQuestion mdfQuestion(Rng& rng) {
  QuizQuestion q;
  q.family = "mdf";
  const double P = rng.pick(kStandardPots);
  const QuizBet b = drawQuizBet(P, rng);
  // All the figures use the rounded bet, not the fraction in the label. A quarter of 15 is 3.75
  // and becomes 4, so the MDF is 15 ÷ 19 = 78.9%, not the 80% of an exact quarter.
  const double B = b.bet;
  q.context = {tr("Pot : " + bbText(P), "Pot: " + bbText(P)),
               tr("Il mise " + bbText(B) + " (" + b.label + ")", "He bets " + bbText(B) + " (" + b.label + ")")};
  q.kind = "number";
  q.unit = "%";
  q.tol = 1;
  // Both values are needed in either branch, because each explanation contrasts its own figure
  // with the other. maxBluffShare doubles as the required equity since both are bet ÷ (pot + 2 ×
  // bet): for 5 into 10, the MDF is 66.7% and the required equity 25%.
  const double m = mdf(P, B), need = maxBluffShare(P, B);
  // One draw decides which of the two questions is asked, and values below two thirds go to the
  // MDF. The context, unit and tolerance set above serve both.
  if (rng.next() < 2.0 / 3) {
    q.topic = "mdf";
    q.prompt = t("Quelle part minimale de ta range dois-tu continuer (fréquence minimale de défense) ?",
                 "What minimum share of your range must you continue with (minimum defense frequency)?");
    q.answer = m * 100;
    const std::string calc = numText(P) + " ÷ (" + numText(P) + " + " + numText(B) + ") = " + numText(P) + " ÷ " +
                             numText(P + B) + " = " + pctText(m * 100);
    // The second step uses the complement of the MDF: for 5 into 10 he risks 5 to win 10, so
    // folding more than 33.3% of the time gives any bet of his an immediate profit.
    q.steps = {tr("MDF = pot ÷ (pot + mise) = " + calc + ".", "MDF = pot ÷ (pot + bet) = " + calc + "."),
               tr("Si tu te couches plus de " + pctText((1 - m) * 100) +
                      " du temps, il gagne de l’argent en misant n’importe quelles deux cartes.",
                  "If you fold more than " + pctText((1 - m) * 100) +
                      " of the time, he makes money betting any two cards."),
               tr("Ne la confonds pas avec l’équité requise pour payer (" + pctText(need * 100) +
                      ") : la MDF porte sur toute ta range, l’équité requise sur ta main seule.",
                  "Don't confuse it with the equity needed to call (" + pctText(need * 100) +
                      "): MDF is about your whole range, required equity about your hand alone.")};
    q.takeaway = t("Plus la mise est grosse, moins tu dois défendre : demi-pot → 67 %, pot → 50 %.",
                   "The bigger the bet, the less you must defend: half pot → 67%, pot → 50%.");
  } else {
    q.topic = t("équité requise", "required equity");
    q.prompt = t("Quelle équité faut-il à ta main pour payer (sans compter les mises futures) ?",
                 "How much equity does your hand need to call (ignoring future bets)?");
    q.answer = need * 100;
    const std::string finalPot = numText(P) + " + 2 × " + numText(B) + " = " + bbText(P + 2 * B);
    const std::string calc = numText(B) + " ÷ " + numText(P + 2 * B) + " = " + pctText(need * 100);
    q.steps = {tr("Tu paies " + bbText(B) + " pour un pot final de " + finalPot + ".",
                  "You call " + bbText(B) + " for a final pot of " + finalPot + "."),
               tr("Équité requise = mise ÷ (pot + 2 × mise) = " + calc + ".",
                  "Required equity = bet ÷ (pot + 2 × bet) = " + calc + "."),
               tr("À comparer avec la MDF (" + pctText(m * 100) +
                      ") : elle dit quelle part de ta range doit continuer, pas ce qu’il faut à une main précise.",
                  "Compare with the MDF (" + pctText(m * 100) +
                      "): it says what share of your range must continue, not what one hand needs.")};
    q.takeaway = t("Demi-pot → 25 % d’équité, pot → 33 %, 2 fois le pot → 40 %.",
                   "Half pot → 25% equity, pot → 33%, 2× pot → 40%.");
  }
  return q;
}

// ---- bluffs ----------------------------------------------------------------

QuizQuestion bluffQuestion(Rng& rng) {
  // Value combo counts for the ratio question, the last case below; the two percentage questions
  // do not use them.
  static const std::vector<double> kValueCombos = {6, 8, 9, 10, 12, 15, 18, 20, 24};
  QuizQuestion q;
  q.family = "bluff";
  const double P = rng.pick(kStandardPots);
  const QuizBet b = drawQuizBet(P, rng);
  const double B = b.bet;
  q.context = {tr("Pot : " + bbText(P), "Pot: " + bbText(P)),
               tr("Ta mise : " + bbText(B) + " (" + b.label + ")", "Your bet: " + bbText(B) + " (" + b.label + ")")};
  q.kind = "number";
  switch (rng.integer(3)) {
    case 0: {
      // A bluff with no showdown value wins P when he folds and loses B when he calls, so it
      // breaks even at B ÷ (P + B). A bet of 9 into 12 gives 9 ÷ 21 = 42.9%.
      const double f = foldsNeeded(P, B);
      q.topic = t("fold nécessaire", "required fold rate");
      q.prompt = t("À la river, tu bluffes sans aucune valeur à l’abattage. Combien de folds te faut-il pour que le "
                   "bluff soit rentable ?",
                   "On the river you bluff with no showdown value. How often must he fold for the bluff to break "
                   "even?");
      q.unit = "%";
      q.answer = f * 100;
      q.tol = 1;
      const std::string calc = numText(B) + " ÷ (" + numText(P) + " + " + numText(B) + ") = " + pctText(f * 100);
      q.steps = {tr("Tu risques " + bbText(B) + " pour gagner " + bbText(P) + ".",
                    "You risk " + bbText(B) + " to win " + bbText(P) + "."),
                 tr("Folds nécessaires = mise ÷ (pot + mise) = " + calc + ".",
                    "Folds needed = bet ÷ (pot + bet) = " + calc + "."),
                 tr("Au-delà de " + pctText(f * 100) + " de folds, le bluff rapporte immédiatement.",
                    "With more than " + pctText(f * 100) + " folds, the bluff makes money at once.")};
      q.takeaway = t("Un bluff de B dans un pot P doit passer B ÷ (P + B) du temps : demi-pot → 33 %, pot → 50 %.",
                     "A bluff of B into P must work B ÷ (P + B) of the time: half pot → 33%, pot → 50%.");
      break;
    }
    case 1: {
      // The limit is the caller's own price: he pays B for a final pot of P + 2B, so bluffs above
      // that share would make his call profitable. A bet of 9 into 12 gives 9 ÷ 30 = 30%.
      const double s = maxBluffShare(P, B);
      q.topic = t("part de bluffs", "bluff share");
      q.prompt = t("Ta range de river est polarisée (valeur ou bluff). Quelle part de bluffs peut-elle contenir au "
                   "plus, pour qu’une main qui ne bat que les bluffs ne puisse pas payer avec profit ?",
                   "Your river range is polarised (value or bluff). What is the largest share of bluffs it can hold "
                   "so that a bluff-catcher cannot call profitably?");
      q.unit = "%";
      q.answer = s * 100;
      q.tol = 1;
      const std::string calc = numText(B) + " ÷ " + numText(P + 2 * B) + " = " + pctText(s * 100);
      q.steps = {tr("Il paie " + bbText(B) + " pour un pot final de " + bbText(P + 2 * B) +
                        " : il lui faut que tu bluffes au moins " + calc + " du temps.",
                    "He calls " + bbText(B) + " for a final pot of " + bbText(P + 2 * B) +
                        ": he needs you to be bluffing at least " + calc + " of the time."),
                 tr("Avec exactement " + pctText(s * 100) + " de bluffs, payer et se coucher lui rapportent autant : "
                        "il est indifférent.",
                    "With exactly " + pctText(s * 100) + " bluffs, calling and folding earn him the same: he is "
                        "indifferent.")};
      q.takeaway = t("Part de bluffs équilibrée à la river = mise ÷ (pot + 2 × mise) : demi-pot → 25 %, pot → 33 %.",
                     "Balanced river bluff share = bet ÷ (pot + 2 × bet): half pot → 25%, pot → 33%.");
      break;
    }
    default: {
      const double V = rng.pick(kValueCombos);
      const double r = bluffsPerValue(P, B);
      // The unrounded count is kept for the explanations and the tolerance; only the stored answer
      // is rounded to a tenth. With 12 value combos and a pot-sized bet, the ratio is 0.5 and the
      // count 6, and 6 of 18 combos makes the 33.3% share shown in the steps.
      const double exact = V * r;
      q.topic = "ratio";
      const std::string v = numText(V);
      q.prompt = tr("Tu as " + v + " combos de valeur dans ta range de mise à la river. Combien de combos de bluff te "
                    "faut-il pour être équilibré ?",
                    "You have " + v + " value combos in your river betting range. How many bluff combos do you need "
                    "to be balanced?");
      q.unit = "combos";
      q.answer = roundTenth(exact);
      // Half a combo is the least allowance, and above about 8.3 combos the 6 percent takes over.
      // For 24 value combos and a bet of twice the pot, the count is 16 and the tolerance 0.96.
      q.tol = std::max(0.5, 0.06 * exact);
      const std::string calc = numText(B) + " ÷ (" + numText(P) + " + " + numText(B) + ") = " + ratioText(r);
      const std::string share = numText(exact) + " ÷ (" + v + " + " + numText(exact) + ") = " +
                                pctText(100 * exact / (V + exact));
      q.steps = {tr("Bluffs par combo de valeur = mise ÷ (pot + mise) = " + calc + ".",
                    "Bluffs per value combo = bet ÷ (pot + bet) = " + calc + "."),
                 tr(v + " × " + ratioText(r) + " = " + numText(exact) + " combos de bluff.",
                    v + " × " + ratioText(r) + " = " + numText(exact) + " bluff combos."),
                 tr("Part de bluffs obtenue : " + share + ", soit mise ÷ (pot + 2 × mise).",
                    "Resulting bluff share: " + share + ", which is bet ÷ (pot + 2 × bet).")};
      q.takeaway = t("Pour une mise pot, un bluff pour deux combos de valeur ; pour un demi-pot, un pour trois.",
                     "For a pot-sized bet, one bluff for every two value combos; for half pot, one for every three.");
      break;
    }
  }
  return q;
}

// ---- combos ----------------------------------------------------------------

std::vector<Card> sortedHighFirst(std::vector<Card> cards) {
  // Works on a copy, so the caller's deal order is kept. Callers read the first card as the
  // highest rank, which relies on Card values growing with rank.
  std::sort(cards.begin(), cards.end(), [](Card a, Card b) { return a > b; });
  return cards;
}

// Keeps one bit per rank in `seen`, and a bit that is already set means a pair. An empty list
// counts as distinct.
bool distinctRanks(const std::vector<Card>& cards) {
  int seen = 0;
  for (Card c : cards) {
    if (seen & (1 << rankOf(c))) return false;
    seen |= 1 << rankOf(c);
  }
  return true;
}

// Deals n cards until `fits` holds: `tries` deals at a time, again and again
// (every bound of the quiz finds a deal with near certainty in one round).
template <class Fits>
std::vector<Card> dealUntil(Rng& rng, int n, int tries, Fits fits) {
  // `tries` only sets the length of a round and does not limit the search, so a predicate that no
  // deal can satisfy would loop forever. Each attempt shuffles a new deck, and a predicate that
  // writes to a captured variable leaves there the result of its last call.
  for (;;) {
    for (int i = 0; i < tries; ++i) {
      std::vector<Card> d = dealFresh(rng, n);
      if (fits(d)) return d;
    }
  }
}

// Asks how many combos of one named hand remain, given the flop and the hero's cards. The hand is
// picked from sets, the top two pair and some top pairs, and the count removes all five visible
// cards.
QuizQuestion oneHandQuestion(Rng& rng) {
  const std::vector<Card> d = dealUntil(rng, 5, 50, [](const std::vector<Card>& d) {
    // The condition covers the flop only, and the hero's two cards may be anything. Three
    // different ranks are required so that top and middle card are distinct, and rank 7 is a nine,
    // so the flop is nine-high or better.
    std::vector<Card> flop(d.begin(), d.begin() + 3);
    return distinctRanks(flop) && rankOf(sortedHighFirst(flop)[0]) >= 7;
  });
  QuizQuestion q;
  q.board = sortedHighFirst({d[0], d[1], d[2]});
  q.hero = {d[3], d[4]};
  const int top = rankOf(q.board[0]), mid = rankOf(q.board[1]);
  struct Candidate {
    int hi, lo;
    std::string label;
  };
  std::vector<Candidate> list = {
      {top, top, rankPair(top, top) + t(" (brelan)", " (set)")},
      {mid, mid, rankPair(mid, mid) + t(" (brelan)", " (set)")},
      {top, mid, rankPair(top, mid) + t(" (deux paires)", " (two pair)")},
  };
  // An ace, king or queen with the top card; one that pairs the second card
  // is two pair, listed above already.
  for (int x : {12, 11, 10}) {
    // x equal to the top card would repeat the set of that rank. On a flop of T 7 2 this loop adds
    // AT, KT and QT; on K Q 4 it adds only AK, because KQ is already listed as two pair.
    if (x == top || x == mid) continue;
    // The added card can rank below the top card, as a queen does on a king-high flop, so the two
    // are put in order before they are named and counted.
    const int hi = std::max(x, top), lo = std::min(x, top);
    list.push_back({hi, lo, rankPair(hi, lo) + t(" (top paire)", " (top pair)")});
  }
  const Candidate& c = rng.pick(list);
  const CardMask dead = maskOf(q.board) | maskOf(q.hero);
  q.family = "combos";
  q.topic = t("une main", "one hand");
  q.prompt = tr("Combien de combos de " + c.label + " l’adversaire peut-il avoir ?",
                "How many combos of " + c.label + " can the opponent have?");
  q.context = {t("Ses cartes ne peuvent être ni les tiennes ni celles du tableau.",
                 "His cards can be neither yours nor the board's.")};
  q.kind = "number";
  q.unit = "combos";
  // The hero's cards block as well as the board. For TT with one ten on the flop, three tens are
  // left and make 3 combos; if the hero holds another ten, two are left and make 1.
  q.answer = comboCount(c.hi, c.lo, dead);
  // A count has to be exact to be right; gradeQuizNumber still calls a reply that is one combo off
  // close.
  q.tol = 0;
  q.steps = {tr("Cartes visibles : le tableau " + cardsSymbol(q.board) + " et tes cartes " + cardsSymbol(q.hero) + ".",
                "Visible cards: the board " + cardsSymbol(q.board) + " and your cards " + cardsSymbol(q.hero) + "."),
             comboCountText(c.hi, c.lo, dead).current() + "."};
  q.takeaway = t("Une paire : 6 combos, 3 si une carte de son rang est visible, 1 si deux. Deux hauteurs : 16, moins "
                 "les cartes que tu vois.",
                 "A pair: 6 combos, 3 with one card of its rank visible, 1 with two. Two ranks: 16, minus the cards "
                 "you can see.");
  return q;
}

// Asks how many two-card hands of the flop's main suit are left. The count covers any two hidden
// cards of that suit, with no filter on their ranks.
QuizQuestion flushDrawQuestion(Rng& rng) {
  const std::vector<Card> d = dealUntil(rng, 5, 80, [](const std::vector<Card>& d) {
    // The first two cards share a suit and the third has another, so the flop holds exactly two
    // cards of the suit and no flush is made yet. The board below keeps the dealt order, since
    // d[0] identifies the suit.
    return suitOf(d[0]) == suitOf(d[1]) && suitOf(d[2]) != suitOf(d[0]) && distinctRanks({d[0], d[1], d[2]});
  });
  QuizQuestion q;
  q.board = {d[0], d[1], d[2]};
  q.hero = {d[3], d[4]};
  const int suit = suitOf(d[0]);
  int visible = 0;
  // Runs over the flop and the hero's cards alike. Two of the suit are on the flop and the hero
  // holds none, one or two more, so n is 11, 10 or 9 and the answer 55, 45 or 36.
  for (Card c : d) visible += suitOf(c) == suit;
  const int n = 13 - visible;
  const std::string sym = suitSymbol(suit);
  q.family = "combos";
  q.topic = t("tirages couleur", "flush draws");
  q.prompt = tr("Combien de combos de tirage couleur à " + sym + " (deux cartes de cette couleur en main) sont encore "
                "possibles ?",
                "How many " + sym + " flush draw combos (two cards of that suit in hand) are still possible?");
  q.kind = "number";
  q.unit = "combos";
  // One of n and n − 1 is even, so the integer division loses nothing.
  q.answer = n * (n - 1) / 2;
  q.tol = 0;
  const std::string v = std::to_string(visible), ns = std::to_string(n);
  q.steps = {tr("Cartes à " + sym + " visibles : " + v + " (tableau et ta main) → 13 − " + v + " = " + ns +
                    " encore cachées.",
                "Visible " + sym + " cards: " + v + " (board and your hand) → 13 − " + v + " = " + ns + " unseen."),
             tr(ns + " × " + std::to_string(n - 1) + " ÷ 2 = " + std::to_string(n * (n - 1) / 2) + " combos.",
                ns + " × " + std::to_string(n - 1) + " ÷ 2 = " + std::to_string(n * (n - 1) / 2) + " combos.")};
  q.takeaway = t("Deux cartes d’une couleur parmi n encore cachées : n × (n − 1) ÷ 2. Avec deux cartes de la couleur "
                 "au flop, 11 × 10 ÷ 2 = 55 au plus.",
                 "Two cards of one suit among n unseen: n × (n − 1) ÷ 2. With two of the suit on the flop, at most "
                 "11 × 10 ÷ 2 = 55.");
  return q;
}

// Used here with five, six and seven cards; the result is the category of the best hand among
// them, such as HIGH or PAIR.
int categoryOf(const std::vector<Card>& cards) { return handCategory(evaluateHand(cards)); }

// Builds a river decision with a bluff-catcher. It finds a board that allows enough missed hands,
// keeps a few of them as bluffs, gives the hero third pair, and then compares the share of bluffs
// in the bettor's range with the price of the call.
QuizQuestion valueVersusBluffsQuestion(Rng& rng) {
  static const std::vector<double> kPots = {10, 12, 16, 20};
  std::vector<Card> board;
  std::vector<std::pair<int, int>> candidates;  // bluff hands (higher rank, lower rank), strongest first
  for (;;) {
    // The board has five different ranks, no straight and a jack or better on top. At most two
    // cards share a suit, so no two hole cards can complete a flush, which the checks below depend
    // on.
    board = dealUntil(rng, 5, 200, [](const std::vector<Card>& d) {
      int perSuit[4] = {0, 0, 0, 0};
      for (Card c : d) ++perSuit[suitOf(c)];
      return distinctRanks(d) && categoryOf(d) == HIGH && rankOf(sortedHighFirst(d)[0]) >= 9 &&
             *std::max_element(perSuit, perSuit + 4) <= 2;
    });
    board = sortedHighFirst(board);
    int onBoard = 0;
    for (Card c : board) onBoard |= 1 << rankOf(c);
    candidates.clear();
    // Bluffs run from ace-high down to eight-high, with both ranks absent from the board. That
    // rules out pairs before the evaluator is called.
    for (int hi = 12; hi >= 6; --hi) {
      if (onBoard & (1 << hi)) continue;
      for (int lo = hi - 1; lo >= 0; --lo) {
        if (onBoard & (1 << lo)) continue;
        std::vector<Card> seven = board;
        // The two suits are arbitrary: no flush is possible on this board, so the category depends
        // on ranks alone. Requiring HIGH therefore throws out the hands that complete a straight.
        seven.push_back(makeCard(hi, 0));
        seven.push_back(makeCard(lo, 1));
        if (categoryOf(seven) == HIGH) candidates.push_back({hi, lo});
      }
    }
    // Up to three bluffs are drawn below, so a board with fewer candidates is dropped and the
    // search starts again.
    if (candidates.size() >= 3) break;
  }
  // Keep 1 to 3 of them, in the candidates' order.
  const int keep = 1 + rng.integer(3);
  // Shuffling the indexes and cutting the list to `keep` picks a random subset without repeats;
  // sorting them afterwards restores the strongest-first order. With indexes 4, 0, 2 kept, the
  // bluffs are listed as 0, 2, 4.
  std::vector<int> idx(candidates.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  rng.shuffle(idx);
  idx.resize(keep);
  std::sort(idx.begin(), idx.end());
  std::vector<std::pair<int, int>> bluffs;
  for (int i : idx) bluffs.push_back(candidates[i]);

  // The hero pairs the board's third card, with a kicker that leaves exactly one pair.
  const Card third = board[2];
  // The board ranks are all different, so the other three cards of this rank are free, and the
  // first suit that is not the board card's will do.
  Card pairCard = kNoCard;
  for (int s = 0; s < 4 && pairCard == kNoCard; ++s)
    if (s != suitOf(third)) pairCard = makeCard(rankOf(third), s);
  int onBoard = 0;
  for (Card c : board) onBoard |= 1 << rankOf(c);
  std::vector<int> absent;
  for (int r = 0; r < 13; ++r)
    if (!(onBoard & (1 << r))) absent.push_back(r);
  std::vector<int> order = absent;
  rng.shuffle(order);
  // Fallback for the case where no rank in the shuffled order leaves a plain pair.
  Card kicker = makeCard(absent.front(), 0);
  const CardMask seen = maskOf(board) | cardBit(pairCard);
  for (int r : order) {
    Card c = kNoCard;
    for (int s = 0; s < 4 && c == kNoCard; ++s)
      if (!(seen & cardBit(makeCard(r, s)))) c = makeCard(r, s);
    if (c == kNoCard) continue;
    std::vector<Card> seven = board;
    seven.push_back(pairCard);
    seven.push_back(c);
    // The kicker's rank is absent from the board and four cards of a suit are the most that can
    // meet here, so only a straight can fail this test. On Q J T 8 2 a nine would make one and is
    // passed over.
    if (categoryOf(seven) == PAIR) {
      kicker = c;
      break;
    }
  }

  QuizQuestion q;
  q.family = "combos";
  q.topic = t("valeur contre bluffs", "value versus bluffs");
  q.board = board;
  q.hero = {pairCard, kicker};
  const double P = rng.pick(kPots);
  const QuizBet b = drawQuizBet(P, rng);
  const double B = b.bet;
  const bool suitedOnly = rng.chance(0.6);
  // The hero's cards are part of the dead cards, so his kicker can remove some of the bluffs
  // counted below.
  const CardMask dead = maskOf(board) | maskOf(q.hero);
  const int top = rankOf(board[0]), mid = rankOf(board[1]);
  // Value is the top set, the middle set and the top two pair. The hero's cards match neither
  // rank, so three cards of each are left: 3 + 3 + 9 = 15 combos.
  const int C = comboCount(top, top, dead) + comboCount(mid, mid, dead) + comboCount(top, mid, dead);
  const ComboFilter filter = suitedOnly ? ComboFilter::Suited : ComboFilter::All;
  int N = 0;
  std::string bluffNames;
  for (auto [hi, lo] : bluffs) {
    // Bluff ranks are absent from the board, so only the hero's kicker can block them. A bluff
    // counts 4 combos when suited only and 16 otherwise; with one of its ranks held by the hero,
    // it counts 3 or 12.
    N += comboCount(hi, lo, dead, filter);
    bluffNames += (bluffNames.empty() ? "" : ", ") + rankPair(hi, lo) + (suitedOnly ? "s" : "");
  }
  // The share of bluffs in the betting range, which is also how often the hero wins a call. One
  // unblocked suited bluff against 15 value combos gives 4 ÷ 19 = 21.1%.
  const double T = N / static_cast<double>(std::max(1, C + N));
  const double need = maxBluffShare(P, B);
  // Equality counts as a call, and this test agrees with the sign of the EV worked out below,
  // because T × (P + B) ≥ (1 − T) × B rearranges to T ≥ B ÷ (P + 2B).
  const bool call = T >= need;
  const std::string valueNames = rankPair(top, top) + ", " + rankPair(mid, mid) + ", " + rankPair(top, mid);
  q.context = {tr("Pot : " + bbText(P) + ", il mise " + bbText(B) + " (" + b.label + ")",
                  "Pot: " + bbText(P) + ", he bets " + bbText(B) + " (" + b.label + ")"),
               tr("Sa range de mise : valeur " + valueNames + " · bluffs " + bluffNames +
                      (suitedOnly ? " (assortis seulement)" : " (tous les combos)"),
                  "His betting range: value " + valueNames + " · bluffs " + bluffNames +
                      (suitedOnly ? " (suited only)" : " (all combos)"))};
  q.prompt = t("Ta paire ne bat que ses bluffs. Payer ou se coucher ?", "Your pair only beats his bluffs. Call or fold?");
  q.kind = "choice";
  q.choices = {t("Payer", "Call"), t("Se coucher", "Fold")};
  q.answer = call ? 0 : 1;
  q.steps.push_back(comboCountText(top, top, dead).current() + t(" (brelan)", " (set)"));
  q.steps.push_back(comboCountText(mid, mid, dead).current() + t(" (brelan)", " (set)"));
  q.steps.push_back(comboCountText(top, mid, dead).current() + t(" (deux paires)", " (two pair)"));
  // These lines use the same dead cards and filter as the count N, so the combos listed one by one
  // add up to the total in the next step.
  for (auto [hi, lo] : bluffs) q.steps.push_back(comboCountText(hi, lo, dead, filter).current() + t(" (bluff)", " (bluff)"));
  const std::string Cs = std::to_string(C), Ns = std::to_string(N);
  q.steps.push_back(tr("Valeur " + Cs + " combos, bluffs " + Ns + " combos : part de bluffs = " + Ns + " ÷ (" + Cs +
                           " + " + Ns + ") = " + pctText(T * 100) + ".",
                       "Value " + Cs + " combos, bluffs " + Ns + " combos: bluff share = " + Ns + " ÷ (" + Cs + " + " +
                           Ns + ") = " + pctText(T * 100) + "."));
  q.steps.push_back(tr("Pour payer, il faut au moins mise ÷ (pot + 2 × mise) = " + numText(B) + " ÷ " +
                           numText(P + 2 * B) + " = " + pctText(need * 100) + " de bluffs.",
                       "To call you need at least bet ÷ (pot + 2 × bet) = " + numText(B) + " ÷ " + numText(P + 2 * B) +
                           " = " + pctText(need * 100) + " bluffs."));
  // A winning call earns the pot and his bet, and a losing one costs the call. With T = 4 ÷ 19 and
  // 5 bet into 10, this is 3.16 − 3.95 = −0.79, a fold, in line with 21.1% being below the
  // required 25%.
  const double ev = T * (P + B) - (1 - T) * B;
  const std::string evCalc = ratioText(T) + " × " + numText(P + B) + " − " + ratioText(1 - T) + " × " + numText(B) +
                             " = " + signed1(ev, language()) + " BB";
  q.steps.push_back(tr("EV(payer) = T × (pot + mise) − (1 − T) × mise = " + evCalc + (call ? " → payer." : " → se coucher."),
                       "EV(call) = T × (pot + bet) − (1 − T) × bet = " + evCalc + (call ? " → call." : " → fold.")));
  q.takeaway = t("Compte les combos de valeur et de bluff avec tes blockers : tu paies si la part de bluffs atteint "
                 "mise ÷ (pot + 2 × mise).",
                 "Count his value and bluff combos with your blockers removed: call when the bluff share reaches "
                 "bet ÷ (pot + 2 × bet).");
  return q;
}

// Splits the family into its three kinds; the kind is drawn before any card is dealt.
QuizQuestion combosQuestion(Rng& rng) {
  switch (rng.integer(3)) {
    case 0: return oneHandQuestion(rng);
    case 1: return flushDrawQuestion(rng);
    default: return valueVersusBluffsQuestion(rng);
  }
}

// ---- draws -----------------------------------------------------------------

QuizQuestion drawQuestion(Rng& rng) {
  static const std::vector<double> kPots = {8, 10, 12, 16, 20, 24};
  // Filled by the predicate below. dealUntil returns on the first deal that passes, so what is
  // left here belongs to the deal in `d`.
  std::optional<Outs> outs;
  const std::vector<Card> d = dealUntil(rng, 6, 400, [&outs](const std::vector<Card>& d) {
    const std::vector<Card> board(d.begin(), d.begin() + 4);
    // All six cards together must be no more than high card, so the hero has nothing made on the
    // turn and still depends on the river.
    if (categoryOf(d) != HIGH) return false;
    outs = countOuts({d[4], d[5]}, board);
    // An empty result from countOuts rejects the deal, which is why `outs` can be dereferenced
    // after the search without another check.
    return outs && outs->outs >= 8 && outs->outs <= 15;
  });
  QuizQuestion q;
  q.family = "tirage";
  q.board = {d[0], d[1], d[2], d[3]};
  q.hero = {d[4], d[5]};
  const double P = rng.pick(kPots);
  const QuizBet b = drawQuizBet(P, rng);
  const double B = b.bet;
  const int n = outs->outs;
  // Six of the 52 cards are visible, which leaves 46 for the river. Nine outs give 9 ÷ 46 = 19.6%.
  const double p = hitChance(n, 46, 1);
  const std::string label = outs->label.current();
  q.context = {tr("Turn : " + cardsSymbol(q.board), "Turn: " + cardsSymbol(q.board)),
               tr("Tes cartes : " + cardsSymbol(q.hero) + " (" + label + ")",
                  "Your cards: " + cardsSymbol(q.hero) + " (" + label + ")"),
               tr("Pot : " + bbText(P) + ", il mise " + bbText(B) + " (" + b.label + ")",
                  "Pot: " + bbText(P) + ", he bets " + bbText(B) + " (" + b.label + ")")};
  const std::string ns = std::to_string(n);
  q.steps.push_back(ns + " outs (" + label + ")" + colon() + cardsSymbol(outs->cards) + " → p = " + ns + " ÷ 46 = " +
                    pctText(p * 100) + ".");
  // The price of the call as a share from 0 to 1, on the same scale as p, so the two can be
  // compared directly.
  const double need = maxBluffShare(P, B);
  const std::string needCalc = numText(B) + " ÷ (" + numText(P) + " + 2 × " + numText(B) + ") = " + pctText(need * 100);
  switch (rng.integer(3)) {
    case 0: {
      q.topic = t("probabilité", "probability");
      q.prompt = t("Quelle est ta probabilité de toucher ton tirage à la river ?",
                   "What is your probability of hitting your draw on the river?");
      q.kind = "number";
      q.unit = "%";
      q.answer = p * 100;
      q.tol = 1;
      // Compares the rule of 2 with the exact chance, both in percent: nine outs give 18 against
      // 19.57, a gap of 1.6 points. The plural is chosen from the rounded gap so that it agrees
      // with the number printed.
      const double gap = std::fabs(2.0 * n - p * 100);
      const std::string pts = numText(gap) + " point" + plural(roundTenth(gap), language());
      q.steps.push_back(tr("Règle du 2 : " + ns + " × 2 = " + std::to_string(2 * n) + " %, à " + pts + " du compte exact.",
                           "Rule of 2: " + ns + " × 2 = " + std::to_string(2 * n) + "%, " + pts + " off the exact count."));
      q.takeaway = t("Une carte à venir : outs ÷ 46 à la turn, et la règle du 2 (outs × 2 %) donne le bon ordre de grandeur.",
                     "One card to come: outs ÷ 46 on the turn, and the rule of 2 (outs × 2%) gets you close.");
      break;
    }
    case 1: {
      // An exact tie is a call. With nine outs and a pot of 20, a bet of 5 asks for 5 ÷ 30 = 16.7%
      // and is called, while a bet of 10 asks for 25% and is folded.
      const bool call = p >= need;
      q.topic = t("cote directe", "direct odds");
      q.prompt = t("Avec la seule cote directe (sans gains futurs), payer ou se coucher ?",
                   "On direct odds alone (no future winnings), call or fold?");
      q.kind = "choice";
      q.choices = {t("Payer", "Call"), t("Se coucher", "Fold")};
      q.answer = call ? 0 : 1;
      q.steps.push_back(tr("Équité requise = mise ÷ (pot + 2 × mise) = " + needCalc + ".",
                           "Required equity = bet ÷ (pot + 2 × bet) = " + needCalc + "."));
      q.steps.push_back(call ? tr(pctText(p * 100) + " ≥ " + pctText(need * 100) + " → payer.",
                                  pctText(p * 100) + " ≥ " + pctText(need * 100) + " → call.")
                             : tr(pctText(p * 100) + " < " + pctText(need * 100) +
                                      " → se coucher, sauf si les cotes implicites suffisent.",
                                  pctText(p * 100) + " < " + pctText(need * 100) +
                                      " → fold, unless the implied odds are good enough."));
      q.steps.push_back(t("On suppose que chaque out gagne et qu’on ne gagne rien quand on rate.",
                          "This assumes every out wins and nothing is won on a miss."));
      q.takeaway = t("Une carte à venir : paie si outs ÷ 46 atteint mise ÷ (pot + 2 × mise).",
                     "One card to come: call when outs ÷ 46 reaches bet ÷ (pot + 2 × bet).");
      break;
    }
    default: {
      // For nine outs and 10 bet into 20, the break-even extra is 10 ÷ 0.1957 − 40, about 11.1 big
      // blinds.
      const double X = impliedNeeded(P, B, p);
      q.topic = t("cote implicite", "implied odds");
      q.prompt = t("Combien dois-tu gagner EN PLUS à la river quand tu touches pour que payer soit à l’équilibre ?",
                   "How much MORE must you win on the river when you hit for the call to break even?");
      q.kind = "number";
      q.unit = "BB";
      q.answer = roundTenth(X);
      // Five percent of the amount takes over from the half big blind once X passes 10; for 11.1
      // it allows about 0.56.
      q.tol = std::max(0.5, 0.05 * X);
      // The difference is worked out again here without a floor, so it can print below zero. For 5
      // bet into 20 with nine outs it is 25.6 − 30 = −4.4, and the step then ends on 0 BB.
      const std::string calc = numText(B) + " ÷ " + formatNumber(p, 3, 0, language()) + " − (" + numText(P) +
                               " + 2 × " + numText(B) + ") = " + numText(B / p - (P + 2 * B));
      q.steps.push_back(tr("Payer est à l’équilibre si p × (pot + mise + X) = (1 − p) × mise, donc X = mise ÷ p − (pot + 2 × mise).",
                           "The call breaks even when p × (pot + bet + X) = (1 − p) × bet, so X = bet ÷ p − (pot + 2 × bet)."));
      q.steps.push_back("X = " + calc + (X > 0 ? " → " + bbText(X) + "." : t(" → 0 BB : la cote directe suffit déjà.",
                                                                            " → 0 BB: direct odds are already enough.")));
      q.takeaway = t("Les cotes implicites, c’est ce qu’il faut encore lui prendre quand tu touches : plus la mise est "
                     "grosse, plus il en faut.",
                     "Implied odds are what you still have to win from him when you hit: the bigger the bet, the "
                     "more you need.");
      break;
    }
  }
  return q;
}

}  // namespace

// Turns a size index into an amount the drills can display: rounded to half a big blind, at least
// 1, and labelled with the nearest plain name. An index outside the table is clamped to its first
// or last entry.
QuizBet quizBet(double pot, int size) {
  const BetSize& s = kBetSizes[std::clamp(size, 0, kQuizBetSizes - 1)];
  const double raw = pot * s.fraction;
  const double bet = std::max(1.0, roundHalfBB(raw));
  std::string label = t(s.fr, s.en);
  // The sign marks a bet that rounding or the minimum has moved away from its named fraction. A
  // third of 10 is 3.33 and becomes 3.5, shown as "≈ a third pot"; half of 10 stays 5 and is
  // unmarked. The small margin ignores floating-point noise.
  if (std::fabs(bet - raw) > 1e-9) label = "≈ " + label;
  return {bet, label};
}

QuizBet drawQuizBet(double pot, Rng& rng) { return quizBet(pot, rng.integer(kQuizBetSizes)); }

// Any name not tested here, "tirage" included, gives a draw question, so a new family needs its
// own line before the last return.
QuizQuestion quizQuestionOf(Rng& rng, std::string_view family) {
  if (family == "spr") return sprQuestion(rng);
  if (family == "mdf") return mdfQuestion(rng);
  if (family == "bluff") return bluffQuestion(rng);
  if (family == "combos") return combosQuestion(rng);
  return drawQuestion(rng);
}

// Unknown names are dropped and repeated ones count once, because chosenIds walks the known
// families. If nothing valid remains, all families are in play, which also keeps the index draw
// from running on an empty list.
QuizQuestion quizQuestion(Rng& rng, const std::vector<std::string>& families) {
  std::vector<std::string_view> on = chosenIds(kQuizFamilies, families);
  if (on.empty()) on.assign(kQuizFamilies.begin(), kQuizFamilies.end());
  return quizQuestionOf(rng, on[rng.integer(static_cast<int>(on.size()))]);
}

// Accepts a number with its unit and either decimal mark: "12,5 %" loses its space, then its sign,
// and is read as 12.5. Whatever is left must be a plain decimal, so "1,234.5" turns into "1.234.5"
// and yields nullopt.
std::optional<double> parseQuizAnswer(std::string_view text) {
  const std::string s = withoutSpaces(text);
  std::string lower;
  for (char c : s) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  // "combos" has to come before "combo"; the other way round, an "s" would stay behind and the
  // number would be refused. The text is already in lower case, so "BB" is matched as well.
  for (const char* word : {"combos", "combo", "bb", "%"})
    for (size_t at; (at = lower.find(word)) != std::string::npos;) lower.erase(at, std::string_view(word).size());
  std::replace(lower.begin(), lower.end(), ',', '.');
  return parseDecimal(lower);
}

const char* verdictName(QuizVerdict v) {
  switch (v) {
    case QuizVerdict::Right: return "right";
    case QuizVerdict::Close: return "close";
    case QuizVerdict::Wrong: return "wrong";
  }
  // Reached only for a value outside the enumeration, which is reported as wrong.
  return "wrong";
}

std::string quizValueText(double value, const std::string& unit, bool exactCount) {
  // An exact count is printed as a whole number; other values get one decimal after rounding.
  const std::string number = exactCount ? whole(value, language()) : numText(roundTenth(value));
  if (unit == "%") return number + percentSign(language());
  if (unit == "BB") return number + " BB";
  if (unit == "combos") return number + " combos";
  return number;
}

// Grades in three bands around the answer and fills in the texts for the reply. The unit matters
// twice, for the width of the close band and for the formatting.
QuizGrade gradeQuizNumber(const QuizQuestion& q, double given) {
  const double gap = std::fabs(given - q.answer);
  QuizGrade g;
  // The tiny margin keeps a reply that sits right on the tolerance from failing through
  // floating-point error.
  if (gap <= q.tol + 1e-9) g.verdict = QuizVerdict::Right;
  else if (gap <= std::max(3 * q.tol, q.unit == "%" ? 3.0 : 1.0)) g.verdict = QuizVerdict::Close;
  else g.verdict = QuizVerdict::Wrong;
  // Zero tolerance is what separates counted combos from the balanced bluff ratio, which has the
  // same unit but a fractional answer.
  const bool exactCount = q.unit == "combos" && q.tol == 0;
  g.expected = quizValueText(q.answer, q.unit, exactCount);
  g.given = quizValueText(given, q.unit, false);
  // The tolerance text is set only when there is some allowance to mention.
  if (q.tol > 0) g.tol = quizValueText(q.tol, q.unit, false);
  return g;
}

// A choice is either right or wrong, with no close band. The answer is stored as a double but
// holds an index, hence the casts.
QuizGrade gradeQuizChoice(const QuizQuestion& q, int choice) {
  QuizGrade g;
  g.verdict = choice == static_cast<int>(q.answer) ? QuizVerdict::Right : QuizVerdict::Wrong;
  // An index outside the list gives an empty text instead of reading past the choices, so a stray
  // reply is graded wrong with nothing shown as given.
  const auto text = [&q](int i) { return i >= 0 && i < static_cast<int>(q.choices.size()) ? q.choices[i] : std::string(); };
  g.expected = text(static_cast<int>(q.answer));
  g.given = text(choice);
  return g;
}

}  // namespace vaskel
