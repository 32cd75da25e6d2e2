/*
 * Turns one heads-up push/fold spot into a sequence of questions, each with its answer, tolerance
 * and worked explanation. The drawing function picks a side, a stack and a hand, hands them to the
 * builder, and keeps the result once its EV is close enough to zero. The builder reads the cached
 * equilibrium for that stack, takes the opponent's range from it and derives equity, pot, price
 * and EV in the order the player is asked for them. The EV stored on the drill also settles the
 * closing choice, so the numbers and the decision cannot disagree.
 */
#include "training/pushfold_drill.h"

#include <cmath>

#include "core/equity.h"
#include "core/format.h"
#include "core/text.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {

namespace {

const std::vector<double> kStacks = {6, 8, 10, 12, 15, 18, 20, 25};

std::string bb2(double x) { return twoDecimals(x, language()) + " BB"; }
std::string pc1(double share) { return pct1(share, language()); }
std::string num(double x) { return oneDecimal(x, language()); }

DrillStep numberStep(std::string prompt, std::string unit, double answer, double tol, std::vector<std::string> explain) {
  DrillStep s;
  s.prompt = std::move(prompt);
  s.unit = std::move(unit);
  s.answer = answer;
  s.tol = tol;
  s.explain = std::move(explain);
  return s;
}

}  // namespace

EvStepDrill evStepDrillOf(std::string_view variant, double S, const DealtClass& hand) {
  EvStepDrill d;
  // Anything other than "shove" is stored as "call", so the branch below tests the normalised
  // field and not the argument.
  d.variant = variant == "shove" ? "shove" : "call";
  d.stack = S;
  d.hand = hand;
  const auto nash = cachedPushFold(S, -1, 2, 0);
  const std::string name = handClass(hand.cls).name;
  const std::string s = num(S);
  if (d.variant == "call") {
    d.range = nash->push;
    d.rangeLabel = t("Tapis de la SB : ", "SB shoving range: ") + pct(rangeWidth(d.range), language()) + t(" des mains", " of hands");
    const double eq = equityVsRange(hand.cls, d.range);
    // The big blind has already posted 1, so calling costs S − 1 to win a pot of 2S. At 10 BB that
    // is 9 / 20 = 45 %.
    const double need = (S - 1) / (2 * S);
    // Measured against folding, so the posted blind counts as already spent. At 10 BB with 50 %
    // equity: 0.5 × 20 − 9 = 1 BB; at the required 45 % it is exactly 0.
    d.ev = eq * 2 * S - (S - 1);
    d.title = t("Payer un tapis · ", "Calling a shove · ") + s + " BB";
    d.given = {t("Tête-à-tête, blindes 0,5/1, sans ante. La SB pousse ", "Heads-up, blinds 0.5/1, no ante. The SB shoves ") + s +
                   t(" BB avec sa range de Nash ; tu es en BB avec ", " BB with its Nash range; you are in the BB with ") + name + "."};
    // The answer is asked in percent while eq stays a share from 0 to 1, hence the × 100 here but
    // not in the EV formula.
    d.steps.push_back(numberStep(t("Ton équité contre la range de tapis ?", "Your equity against the shoving range?"), "%", eq * 100, 6,
                                 {name + t(" contre la range de la SB : ", " against the SB's range: ") + pc1(eq) +
                                  t(" (matrice d’équités).", " (equity matrix).")}));
    d.steps.push_back(numberStep(t("Le pot final si tu paies ?", "The final pot if you call?"), "BB", 2 * S, 0.01,
                                 {t("Deux tapis de ", "Two stacks of ") + s + " BB : 2 × " + s + " = " + num(2 * S) + " BB."}));
    d.steps.push_back(numberStep(t("L’équité requise pour payer ?", "The equity required to call?"), "%", need * 100, 1,
                                 {t("Il te reste ", "You still put in ") + num(S - 1) + t(" BB à mettre pour un pot de ", " BB for a pot of ") +
                                  num(2 * S) + " BB : (" + s + " − 1) ÷ " + num(2 * S) + " = " + pc1(need) + "."}));
    d.steps.push_back(numberStep(t("L’EV de payer par rapport au fold ?", "The EV of calling compared with folding?"), "BB", d.ev, 0.3,
                                 {t("Équité × pot − mise : ", "Equity × pot − call: ") + pc1(eq) + " × " + num(2 * S) + " − " +
                                  num(S - 1) + " = " + bb2(d.ev) + "."}));
    DrillStep decide;
    decide.prompt = t("Ta décision ?", "Your decision?");
    decide.unit = "choice";
    decide.choices = {t("Payer", "Call"), t("Se coucher", "Fold")};
    // An index into the choices above: 0 calls, 1 folds, so the two orders must change together.
    // An EV of exactly 0 counts as a fold.
    decide.answer = d.ev > 0 ? 0 : 1;
    decide.explain = {d.ev > 0 ? t("EV positive : payer.", "Positive EV: call.") : t("EV négative : se coucher.", "Negative EV: fold.")};
    d.steps.push_back(decide);
    d.note = t("Range de tapis : l’équilibre push/fold du moteur (tête-à-tête, ", "Shoving range: the engine's push/fold equilibrium (heads-up, ") +
             s + t(" BB). Équités : la matrice du moteur.", " BB). Equities: the engine's matrix.");
  } else {
    // The opponent's range is now the big blind's calling range; at() throws if the solution holds
    // none.
    d.range = nash->calls.at(0);
    d.rangeLabel = t("Paiement de la BB : ", "BB calling range: ") + pct(rangeWidth(d.range), language()) + t(" des mains", " of hands");
    const double callFreq = callShare(hand.cls, d.range);
    const double eq = equityVsRange(hand.cls, d.range);
    // The small blind has posted 0.5, so the shove risks S − 0.5 more. At 10 BB with 40 % equity:
    // 0.4 × 20 − 9.5 = −1.5 BB.
    const double whenCalled = eq * 2 * S - (S - 0.5);
    // Taken from the solution and not from the factors shown to the player, which is why the
    // explanation further down joins the two with ≈.
    d.ev = nash->evPush[hand.cls];
    d.title = t("Pousser · ", "Shove · ") + s + " BB";
    d.given = {t("Tête-à-tête, blindes 0,5/1, sans ante. Tu es SB avec ", "Heads-up, blinds 0.5/1, no ante. You are the SB with ") + name +
                   t(" et ", " and ") + s + " BB.",
               t("La BB paie ", "The BB calls ") + pc1(callFreq) + t(" du temps vu tes cartes.", " of the time given your cards."),
               t("Ton équité contre sa range de paiement : ", "Your equity against its calling range: ") + pc1(eq) + "."};
    // The player's own 0.5 is part of the gain because the baseline is folding, which gives it up.
    // The called value uses the same baseline, so the two can be weighted together.
    d.steps.push_back(numberStep(t("Le gain quand la BB se couche ?", "The gain when the BB folds?"), "BB", 1.5, 0.01,
                                 {t("Tu gagnes les blindes : 0,5 + 1 = 1,5 BB.", "You win the blinds: 0.5 + 1 = 1.5 BB.")}));
    d.steps.push_back(numberStep(t("La valeur quand tu es payé ?", "The value when you are called?"), "BB", whenCalled, 0.3,
                                 {pc1(eq) + " × " + num(2 * S) + " − (" + s + " − 0,5) = " + bb2(whenCalled) + "."}));
    // With a 30 % call and −1.5 BB when called: 0.7 × 1.5 + 0.3 × −1.5 = 0.6 BB.
    d.steps.push_back(numberStep(t("L’EV totale du tapis ?", "The total EV of the shove?"), "BB", d.ev, 0.3,
                                 {t("(1 − paiement) × 1,5 + paiement × valeur payée : (1 − ", "(1 − call) × 1.5 + call × value when called: (1 − ") +
                                  pc1(callFreq) + ") × 1,5 + " + pc1(callFreq) + " × " + bb2(whenCalled) + " ≈ " + bb2(d.ev) + "."}));
    DrillStep decide;
    decide.prompt = t("Ta décision ?", "Your decision?");
    decide.unit = "choice";
    decide.choices = {t("Tapis", "Shove"), "Fold"};
    // Same index convention as the calling side: 0 is the shove, 1 the fold, and a zero EV folds.
    decide.answer = d.ev > 0 ? 0 : 1;
    decide.explain = {d.ev > 0 ? t("EV positive : tapis.", "Positive EV: shove.") : t("EV négative : fold.", "Negative EV: fold.")};
    d.steps.push_back(decide);
    d.note = t("Range de paiement : l’équilibre push/fold du moteur (tête-à-tête, ", "Calling range: the engine's push/fold equilibrium (heads-up, ") +
             s + t(" BB). Équités : la matrice du moteur.", " BB). Equities: the engine's matrix.");
  }
  return d;
}

EvStepDrill evStepDrill(Rng& rng, std::string_view variant) {
  EvStepDrill d;
  for (int attempt = 0; attempt < 40; ++attempt) {
    // With "both" the side is drawn again on each try, so a rejected call can be followed by a
    // shove.
    const std::string_view v = variant == "both" ? (rng.chance(0.5) ? "call" : "shove") : variant;
    const double S = rng.pick(kStacks);
    d = evStepDrillOf(v, S, drawClassByCombos(rng));
    // Each try builds a complete drill, because the EV is known only afterwards. Once the limit is
    // reached the latest one is kept, whatever its EV.
    if (std::fabs(d.ev) < 2.5 || attempt >= 31) break;
  }
  return d;
}

}  // namespace vaskel
