/*
 * Builds tournament exercises in which prize money, not chips, decides the answer: calling a
 * shove, the same hand at three stages of a tournament, and splitting the prizes in a deal. The
 * calling exercises rest on icmCallSpot, which prices folding, winning and losing with ICM and
 * derives the equity needed. They seat the player at index 0 and the shover at index 1. Generators
 * draw random stacks and hands, then store answers and explanations as text in the current
 * language. Separate functions parse and grade what the player enters.
 */
#include "training/icm_drills.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/equity.h"
#include "core/format.h"
#include "core/text.h"
#include "icm/icm.h"
#include "strategy/pushfold/pushfold.h"
#include "tournament/structure.h"
#include "training/drills.h"

namespace vaskel {

namespace {

std::string bb1(double x) { return oneDecimal(x, language()) + " BB"; }
std::string usd(double x) { return money(x, language()); }
std::string pc1(double share) { return pct1(share, language()); }

// Names and stacks are matched by index, so there must be at least one name per stack.
std::string stacksLine(const std::vector<std::string>& names, const std::vector<double>& stacks) {
  std::string out;
  for (size_t i = 0; i < stacks.size(); ++i) {
    if (i) out += ", ";
    out += names[i] + " " + oneDecimal(stacks[i], language());
  }
  return out;
}

const std::vector<double> kCallStacks = {6, 8, 10, 12, 15, 18, 20, 25, 30, 40};

// Follows the seat order used by the drills: the player first, the shoving small blind second,
// then lettered opponents. Four letters are enough for the largest table here, six players.
std::vector<std::string> playerNames(int n) {
  std::vector<std::string> names = {t("Toi", "You"), "SB"};
  const char* letters[] = {"A", "B", "C", "D"};
  for (int i = 2; i < n; ++i) names.push_back(t("Joueur ", "Player ") + std::string(letters[i - 2]));
  return names;
}

std::string rangeLabelOf(const char* fr, const char* en, const Range& r) {
  return t(fr, en) + std::string(t(" : ", ": ")) + pct(rangeWidth(r), language()) + t(" des mains", " of hands");
}

}  // namespace

// The depth is capped at 25 BB, so a risk of 40 gets the same range as a risk of 25.
Range defaultShoveRange(double risk) { return cachedPushFold(std::min(25.0, risk), -1, 2, 0)->push; }

// Stacks are in BB and counted before the hand's chips move. With a hero on 10 and a shover on 15,
// the risk is 10: folding leaves 9 and 16, winning 20 and 5, losing 0 and 25. Arguments are
// validated first because the rest indexes by seat and divides by the risk.
Result<IcmCallSpot> icmCallSpot(const std::vector<double>& stacksBB, const std::vector<double>& payouts, int hero,
                                int shover, int cls, const std::optional<Range>& range) {
  const int n = static_cast<int>(stacksBB.size());
  if (n < 2 || n > kMaxIcmPlayers)
    return makeError("entre 2 et 10 joueurs attendus", "expected between 2 and 10 players");
  if (hero < 0 || hero >= n || shover < 0 || shover >= n || hero == shover)
    return makeError("joueur ou pousseur hors de la table", "hero or shover not at the table");
  if (cls < 0 || cls >= kClassCount) return makeError("main inconnue", "unknown hand");
  for (double s : stacksBB)
    if (!(s > 0) || !std::isfinite(s)) return makeError("tapis positifs attendus", "expected positive stacks");
  if (Status st = checkPayouts(payouts); !st) return st.error();
  IcmCallSpot s;
  s.risk = std::min(stacksBB[hero], stacksBB[shover]);
  s.foldStacks = s.winStacks = s.loseStacks = stacksBB;
  // Folding hands 1 BB from the hero to the shover, which is where the −1 in the chip requirement
  // comes from.
  s.foldStacks[hero] -= 1;
  s.foldStacks[shover] += 1;
  s.winStacks[hero] += s.risk;
  s.winStacks[shover] -= s.risk;
  s.loseStacks[hero] -= s.risk;
  s.loseStacks[shover] += s.risk;
  // When the hero has the smaller or equal stack, the risk is that very value, so the subtraction
  // gives exactly zero and the comparison is reliable.
  s.busts = s.loseStacks[hero] <= 0;
  s.fold = icmEquity(s.foldStacks, payouts)[hero];
  s.win = icmEquity(s.winStacks, payouts)[hero];
  s.lose = icmEquity(s.loseStacks, payouts)[hero];
  // Break-even equity when chips are the payoff: folding is worth r − 1 more than losing, and
  // winning 2r more than losing. A risk of 10 gives 9 / 20 = 45%.
  s.chipNeed = (s.risk - 1) / (2 * s.risk);
  // Solves eq × win + (1 − eq) × lose = fold for eq. With fold 30, win 50 and lose 10, the need is
  // 20 / 40 = 50%. The floor prevents a division by zero when winning and losing pay the same.
  s.icmNeed = (s.fold - s.lose) / std::max(1e-9, s.win - s.lose);
  s.riskPremium = s.icmNeed - s.chipNeed;
  // A caller that compares several tables passes its own range. Otherwise the range follows from
  // the chips at risk.
  s.eq = equityVsRange(cls, range ? *range : defaultShoveRange(s.risk));
  s.callUSD = s.eq * s.win + (1 - s.eq) * s.lose;
  return s;
}

// Keeps three prizes and adds a zero for fourth place, so the list has one entry per player at the
// four-handed bubble table.
std::vector<double> bubblePayouts() {
  std::vector<double> p = payoutTable(10, 10);
  p.resize(3);
  p.push_back(0);
  return p;
}

// Six prizes for the six players of the final table drill.
std::vector<double> finalTablePayouts() {
  std::vector<double> p = payoutTable(45, 10);
  p.resize(6);
  return p;
}

// Accepts a comma as decimal mark and an optional unit, so "12,5%" is read as 12.5. Units are
// discarded without being compared with the step's own unit.
std::optional<double> parseDrillAnswer(std::string_view text) {
  std::string s = withoutSpaces(text);
  std::replace(s.begin(), s.end(), ',', '.');
  // Compares the end of the text backwards and without regard to case, so "BB" matches "bb". It
  // erases the ending only on a match and reports whether it did.
  auto strip = [&s](std::string_view tail) {
    if (s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                                              [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      s.erase(s.size() - tail.size());
      return true;
    }
    return false;
  };
  // The chain stops at the first ending removed, so at most one is stripped.
  strip("%") || strip(":1") || strip("bb") || strip("$");
  if (!s.empty() && s.front() == '$') s.erase(0, 1);
  return parseDecimal(s);
}

// Percent steps hold values already multiplied by 100, so nothing is scaled here. The unit also
// decides the precision, two decimals for BB and one for percentages.
std::string stepValueText(const DrillStep& step, double value) {
  if (step.unit == "%") return oneDecimal(value, language()) + percentSign(language());
  if (step.unit == "BB") return twoDecimals(value, language()) + " BB";
  if (step.unit == "$") return usd(value);
  return oneDecimal(value, language());
}

static StepGrade verdictOf(bool right) {
  StepGrade g;
  g.right = right;
  g.verdict = right ? t("Juste", "Correct") : t("À revoir", "Review this");
  return g;
}

// The small margin keeps an answer exactly at the tolerance from failing through rounding: with 45
// expected and a tolerance of 1, 46 is right.
StepGrade gradeStepNumber(const DrillStep& step, double given) {
  StepGrade g = verdictOf(std::fabs(given - step.answer) <= step.tol + 1e-9);
  g.detail = t("ta réponse ", "your answer ") + stepValueText(step, given) + t(" · attendu ", " · expected ") +
             stepValueText(step, step.answer);
  // The tolerance is shown only from 0.1 up, as it is printed with one decimal outside dollar
  // steps.
  if (step.tol >= 0.1) {
    const std::string tol = step.unit == "$" ? usd(step.tol) : oneDecimal(step.tol, language());
    g.detail += " (±" + tol + (step.unit == "%" ? std::string(percentSign(language())) : step.unit == "BB" ? " BB" : "") + ")";
  }
  return g;
}

// For a choice step, answer holds the index of the right option. An index outside the list is
// shown as a dash instead of being used to read the choices.
StepGrade gradeStepChoice(const DrillStep& step, int choice) {
  StepGrade g = verdictOf(choice == static_cast<int>(step.answer));
  const bool known = choice >= 0 && choice < static_cast<int>(step.choices.size());
  g.detail = t("ton choix : ", "your choice: ") + (known ? step.choices[choice] : std::string("—"));
  return g;
}

// Drawing a combo and then taking its class gives each class its natural frequency: an offsuit
// hand, with 12 combos, comes up twice as often as a pair, with 6. The swap varies only the
// display order, since the class is already set.
DealtClass drawClassByCombos(Rng& rng) {
  const Combo& c = allCombos()[rng.integer(kComboCount)];
  DealtClass d{classOf(c.a, c.b), {c.a, c.b}};
  if (rng.chance(0.5)) std::swap(d.cards[0], d.cards[1]);
  return d;
}

// Writes the worked solution from the figures already in the spot, in the order they are derived:
// risk, chip requirement, the three outcomes, ICM requirement, premium and value of calling. Apart
// from display scaling and the doubled risk in the formula text, it computes nothing new.
static std::vector<std::string> callExplain(const std::vector<std::string>& names, const IcmCallSpot& s, double heroStack) {
  const std::string r = oneDecimal(s.risk, language());
  std::vector<std::string> lines;
  lines.push_back(t("Jetons en jeu : ", "Chips at risk: ") + bb1(s.risk) +
                  t(" (le plus petit des deux tapis).", " (the smaller of the two stacks)."));
  lines.push_back(t("Exigence en jetons : (", "Chip-EV requirement: (") + r + " − 1) ÷ (2 × " + r + ") = " + pc1(s.chipNeed) + ".");
  lines.push_back(t("Se coucher : ", "Fold: ") + usd(s.fold) + " (" + stacksLine(names, s.foldStacks) + ").");
  lines.push_back(t("Payer et gagner : ", "Call and win: ") + usd(s.win) + " (" + stacksLine(names, s.winStacks) + ").");
  std::string lose = t("Payer et perdre : ", "Call and lose: ") + usd(s.lose) + " (" + stacksLine(names, s.loseStacks) + ")";
  if (s.busts) lose += t(" (éliminé, tu prends la dernière place payée restante)", " (busted, you take the last remaining paid place)");
  lines.push_back(lose + ".");
  lines.push_back(t("Exigence ICM : (", "ICM requirement: (") + usd(s.fold) + " − " + usd(s.lose) + ") ÷ (" + usd(s.win) + " − " +
                  usd(s.lose) + ") = " + pc1(s.icmNeed) + ".");
  lines.push_back(t("Prime de risque : ", "Risk premium: ") + signedIfNonZero(s.riskPremium * 100, 1, language()) +
                  t(" points.", " points."));
  lines.push_back(t("$EV de payer : ", "$EV of calling: ") + usd(s.callUSD) + t(" contre ", " against ") + usd(s.fold) +
                  t(" en se couchant.", " for folding."));
  (void)heroStack;
  return lines;
}

// Looks for a table and hand where the decision is close, then turns the spot into two steps, the
// chip requirement and the ICM decision. Both steps read the same spot, so their answers agree
// with the explanation.
IcmCallDrill icmCallDrill(Rng& rng) {
  IcmCallDrill d;
  const bool bubble = rng.chance(0.5);
  d.kind = bubble ? "bubble" : "final";
  d.payouts = bubble ? bubblePayouts() : finalTablePayouts();
  const int n = bubble ? 4 : 6;
  d.names = playerNames(n);
  d.title = bubble ? t("Bulle · 4 joueurs, 3 payés", "Bubble · 4 players, 3 paid") : t("Table finale · 6 joueurs", "Final table · 6 players");
  bool found = false;
  for (int attempt = 0; attempt < 80 && !found; ++attempt) {
    std::vector<double> stacks(n);
    for (double& s : stacks) s = rng.pick(kCallStacks);
    // Skips tables where both stacks exceed 25, which keeps the risk within the depth cap of
    // defaultShoveRange. A 30 against a 20 is still allowed.
    if (stacks[0] > 25 && stacks[1] > 25) continue;
    DealtClass hand = drawClassByCombos(rng);
    auto spot = icmCallSpot(stacks, d.payouts, 0, 1, hand.cls);
    if (!spot) continue;
    // The hand's equity must lie within 6 points of the span between the two requirements. With
    // needs of 45% and 55%, hands from 39% to 61% are kept.
    const double lo = std::min(spot->chipNeed, spot->icmNeed) - 0.06, hi = std::max(spot->chipNeed, spot->icmNeed) + 0.06;
    d.stacks = stacks;
    d.hand = hand;
    d.spot = *spot;
    found = spot->eq >= lo && spot->eq <= hi;
  }
  // If no try gave a close hand, every stack becomes 15 BB and any hand is accepted. The risk is
  // then 15 and the chip requirement 14 / 30, about 46.7%.
  if (!found) {
    d.stacks.assign(n, 15);
    d.hand = drawClassByCombos(rng);
    d.spot = *icmCallSpot(d.stacks, d.payouts, 0, 1, d.hand.cls);
  }
  // icmCallSpot was called without a range and used this same function and risk, so the range
  // displayed is the one behind the equity.
  d.range = defaultShoveRange(d.spot.risk);
  d.rangeLabel = rangeLabelOf("Tapis de la SB", "SB shoving range", d.range);
  d.chipCall = d.spot.eq >= d.spot.chipNeed;
  // The comparison is strict, so an exact tie in dollars counts as a fold, whereas a tie in chips
  // counts as a call.
  d.icmCall = d.spot.callUSD > d.spot.fold;
  const IcmCallSpot& s = d.spot;

  DrillStep chip;
  chip.prompt = t("Sans ICM (en jetons), de combien d’équité as-tu besoin pour payer ?",
                  "Without ICM (in chips), how much equity do you need to call?");
  chip.unit = "%";
  // Stored in percent, as the player types it. A risk of 20 gives 19 / 40 = 47.5, and the
  // tolerance of one point accepts 46.5 to 48.5.
  chip.answer = s.chipNeed * 100;
  chip.tol = 1;
  const std::string r = oneDecimal(s.risk, language());
  chip.explain = {t("(r − 1) ÷ 2r avec r = ", "(r − 1) ÷ 2r with r = ") + r + " BB : (" + r + " − 1) ÷ " +
                  oneDecimal(2 * s.risk, language()) + " = " + pc1(s.chipNeed) + "."};
  d.steps.push_back(chip);

  DrillStep icm;
  icm.prompt = t("Avec l’ICM, tu paies ou tu te couches ?", "With ICM, do you call or fold?");
  icm.unit = "choice";
  icm.choices = {t("Payer", "Call"), t("Se coucher", "Fold")};
  // Index into the choices just above, so their order must stay call, then fold.
  icm.answer = d.icmCall ? 0 : 1;
  const std::string right = d.icmCall ? t("payer", "call") : t("se coucher", "fold");
  icm.onRight = t("Bonne décision : ", "Right decision: ") + right;
  icm.onWrong = t("Il fallait ", "You had to ") + right + t(" : ton choix coûte ", ": your choice costs ") +
                usd(std::fabs(s.callUSD - s.fold)) + t(" d’équité", " in equity");
  icm.explain = callExplain(d.names, s, d.stacks[0]);
  // Added only when chips and ICM disagree, the case in which the risk premium itself changes the
  // decision.
  if (d.chipCall != d.icmCall)
    icm.explain.push_back(std::string(t(d.chipCall ? "En jetons tu aurais payé" : "En jetons tu te serais couché",
                            d.chipCall ? "In chips you would have called" : "In chips you would have folded")) +
                          t(" : la prime de risque de ", ": the risk premium of ") + oneDecimal(s.riskPremium * 100, language()) +
                          t(" points change la décision.", " points changes the decision."));
  d.steps.push_back(icm);
  return d;
}

// Puts one hand against one shoving range at three tables that differ in opponents and prizes. The
// two main stacks stay the same, so risk, equity and chip requirement are constant and only the
// ICM requirement moves.
BubbleDrill bubbleDrill(Rng& rng) {
  BubbleDrill d;
  d.heroStack = rng.pick(std::vector<double>{10, 12, 15, 18, 20});
  d.sbStack = rng.pick(std::vector<double>{15, 20, 25, 30});
  const double smaller = std::min(d.heroStack, d.sbStack);
  d.range = defaultShoveRange(smaller);
  d.rangeLabel = rangeLabelOf("Tapis de la SB", "SB shoving range", d.range);
  // Braced lists are evaluated left to right, so a given generator state reproduces the same
  // opponents.
  const std::vector<double> bubbleOthers = {rng.pick(std::vector<double>{6, 8, 30, 35}), rng.pick(std::vector<double>{12, 20, 25})};
  const std::vector<double> finalOthers = {rng.pick(std::vector<double>{8, 12}), rng.pick(std::vector<double>{20, 30}),
                                           rng.pick(std::vector<double>{35, 45}), rng.pick(std::vector<double>{10, 15})};
  struct Setup {
    const char *fr, *en;
    std::vector<double> stacks, payouts;
  };
  // The first stage pays the winner everything. ICM value is then the share of chips, so its
  // requirement equals the chip one: stacks of 12 and 20 need 11 / 24, about 45.8%. The other two
  // add opponents and a real prize list.
  std::vector<Setup> setups = {
      {"Début de tournoi", "Early tournament", {d.heroStack, d.sbStack}, {1, 0}},
      {"Bulle", "Bubble", {d.heroStack, d.sbStack, bubbleOthers[0], bubbleOthers[1]}, bubblePayouts()},
      {"Table finale", "Final table", {d.heroStack, d.sbStack, finalOthers[0], finalOthers[1], finalOthers[2], finalOthers[3]},
       finalTablePayouts()},
  };
  // Redraws only the hand, up to 120 times, until the three decisions are not all alike. If none
  // is found, the last hand and its stages are kept.
  for (int attempt = 0; attempt < 120; ++attempt) {
    d.hand = drawClassByCombos(rng);
    d.stages.clear();
    for (const Setup& st : setups) {
      BubbleStage b;
      b.label = t(st.fr, st.en);
      b.names = playerNames(static_cast<int>(st.stacks.size()));
      b.stacks = st.stacks;
      b.payouts = st.payouts;
      // Passing the range explicitly stops each stage from choosing its own, which keeps the
      // equity identical across stages.
      b.spot = *icmCallSpot(st.stacks, st.payouts, 0, 1, d.hand.cls, d.range);
      b.call = b.spot.eq >= b.spot.icmNeed;
      d.stages.push_back(std::move(b));
    }
    // Comparing neighbours is enough, since three values are equal exactly when both adjacent
    // pairs are.
    const bool differ = d.stages[0].call != d.stages[1].call || d.stages[1].call != d.stages[2].call;
    if (differ) break;
  }
  for (size_t k = 0; k < d.stages.size(); ++k) {
    BubbleStage& b = d.stages[k];
    const IcmCallSpot& s = b.spot;
    b.detail = std::string(b.call ? t("Payer", "Call") : t("Se coucher", "Fold")) + t(" · requis ", " · needed ") + pc1(s.icmNeed);
    // The first stage omits the premium and dollar amounts, as its prizes are the unit payouts 1
    // and 0 and not money.
    if (k > 0)
      b.detail += " (chipEV " + pc1(s.chipNeed) + t(", prime ", ", premium ") + signedIfNonZero(s.riskPremium * 100, 1, language()) +
                  " pts) · " + t("se coucher ", "fold ") + usd(s.fold) + t(", gagner ", ", win ") + usd(s.win) +
                  t(", perdre ", ", lose ") + usd(s.lose);
  }
  std::string parts;
  for (const BubbleStage& b : d.stages) {
    if (!parts.empty()) parts += " · ";
    parts += b.label + " " + pc1(b.spot.icmNeed);
  }
  // Any stage could supply the equity, because hand and range are shared by all of them.
  d.summary = t("Ton équité ne change pas (", "Your equity does not change (") + pc1(d.stages[0].spot.eq) +
              t(") : seul le prix de l’élimination change, (se coucher − perdre) ÷ (gagner − perdre) : ",
                "): only the price of busting does, (fold − lose) ÷ (win − lose): ") + parts + ".";
  return d;
}

// Credit is all or nothing: one wrong stage, or an answer list of another length, fails the drill.
bool bubbleRight(const BubbleDrill& d, const std::vector<bool>& calls) {
  if (calls.size() != d.stages.size()) return false;
  for (size_t k = 0; k < calls.size(); ++k)
    if (calls[k] != d.stages[k].call) return false;
  return true;
}

// Guarantees each player the last prize and splits the remainder by chips. Stacks of 50, 30 and 20
// with prizes of 50, 30 and 20 leave 100 − 3 × 20 = 40 to share, giving 40, 32 and 28, which add
// up to the pool again. Both lists must be non-empty and the chip total positive.
std::vector<double> chipChop(const std::vector<double>& stacks, const std::vector<double>& payouts) {
  const int n = static_cast<int>(stacks.size());
  double pool = 0, total = 0;
  for (int i = 0; i < n && i < static_cast<int>(payouts.size()); ++i) pool += payouts[i];
  for (double s : stacks) total += s;
  const double last = payouts[std::min(n, static_cast<int>(payouts.size())) - 1];
  std::vector<double> out(n);
  for (int i = 0; i < n; ++i) out[i] = last + (pool - n * last) * stacks[i] / total;
  return out;
}

// Draws a three- or four-handed deal and computes both splits from the same stacks and prizes. The
// player is seat 0, so both steps are answered from the first entry of each split.
DealDrill dealDrill(Rng& rng) {
  static const std::vector<double> kChips = {80000, 120000, 150000, 200000, 250000, 300000, 400000, 500000, 600000, 750000};
  DealDrill d;
  // Three players two times out of three, otherwise four. The prize list is then cut to that
  // number, so everyone left is paid.
  const int n = rng.next() < 2.0 / 3.0 ? 3 : 4;
  d.payouts = payoutTable(45, 10);
  d.payouts.resize(n);
  d.names = {t("Toi", "You")};
  const char* letters[] = {"A", "B", "C"};
  for (int i = 1; i < n; ++i) d.names.push_back(t("Joueur ", "Player ") + std::string(letters[i - 1]));
  for (int i = 0; i < n; ++i) d.stacks.push_back(rng.pick(kChips));
  for (double p : d.payouts) d.pool += p;
  d.lastPaid = d.payouts.back();
  d.chop = chipChop(d.stacks, d.payouts);
  d.icm = icmEquity(d.stacks, d.payouts);
  double total = 0;
  for (double s : d.stacks) total += s;

  DrillStep chop;
  chop.prompt = t("Combien touches-tu avec un chip chop ? (dernière place payée garantie, le reste au prorata des jetons)",
                  "How much do you get with a chip chop? (last paid place guaranteed, the rest in proportion to chips)");
  chop.unit = "$";
  chop.answer = d.chop[0];
  chop.tol = 1;
  d.steps.push_back(chop);

  DrillStep more;
  more.prompt = t("Le chip chop te donne-t-il plus que ta part ICM ?", "Does the chip chop give you more than your ICM share?");
  more.unit = "choice";
  more.choices = {t("Oui, plus", "Yes, more"), t("Non, moins", "No, less")};
  // A tie falls under the second choice, because only a strictly larger chip chop counts as more.
  more.answer = d.chop[0] > d.icm[0] ? 0 : 1;
  d.steps.push_back(more);

  // The same remainder that chipChop shares out, recomputed so the explanation can show it.
  const double rest = d.pool - n * d.lastPaid;
  d.explain = {
      t("Prix restants : ", "Remaining prize pool: ") + usd(d.pool) + t(", dont ", ", of which ") + usd(n * d.lastPaid) +
          t(" garantis (", " guaranteed (") + std::to_string(n) + " × " + usd(d.lastPaid) + t(") et ", ") and ") + usd(rest) +
          t(" à partager.", " to share."),
      t("Chip chop : ", "Chip chop: ") + usd(d.lastPaid) + " + " + usd(rest) + " × " + whole(d.stacks[0], language()) + " ÷ " +
          whole(total, language()) + " = " + usd(d.chop[0]) + ".",
      t("Valeur ICM : ", "ICM value: ") + usd(d.icm[0]) + t(" ; écart ", "; gap ") +
          std::string(d.chop[0] - d.icm[0] >= 0 ? "+" : "−") + usd(std::fabs(d.chop[0] - d.icm[0])) + ".",
      t("Le chip chop avantage les gros tapis : l’ICM donne aux petits tapis plus que leur part de jetons.",
        "The chip chop favours big stacks: ICM gives short stacks more than their share of chips."),
      t("L’ICM ignore le niveau des joueurs et les blindes à venir : un deal ICM est une base de négociation, pas la vérité.",
        "ICM ignores both the players' skill and the blinds to come: an ICM deal is a starting point for negotiation, not the truth."),
  };
  return d;
}

// Judges a call or fold already made, using the prices stored in the record. With fold 30, win 50,
// lose 10 and equity 0.6, calling is worth 34, so a recorded fold is wrong and loses 4. A right
// decision loses 0, and an exact tie favours folding. The chip verdict is kept beside it for
// comparison.
RiskPremiumRow riskPremiumRow(const RecordedCallSpot& s) {
  RiskPremiumRow r;
  r.icmNeed = (s.fold - s.lose) / std::max(0.000000001, s.win - s.lose);
  r.premium = r.icmNeed - s.chipNeed;
  r.callUSD = s.eq * s.win + (1 - s.eq) * s.lose;
  r.bestCall = r.callUSD > s.fold;
  r.chipCall = s.eq >= s.chipNeed;
  r.right = s.called == r.bestCall;
  r.lost = r.right ? 0 : std::fabs(r.callUSD - s.fold);
  return r;
}

}  // namespace vaskel
