/*
 * Builds timed poker questions with worked solutions in French or English, and grades the answers.
 * timedQuestion picks a kind, timedQuestionOf hands over to one builder, and that builder draws
 * its numbers from the Rng and fills a TimedQuestion with prompt, answer, unit, tolerance, time
 * limit and solution lines. Builders about draws get their cards from dealDraw, which redeals
 * until the hand suits the question. parseTimedAnswer turns typed text into a number on the same
 * scale as the stored answer, so a percentage is held as 25 and not 0.25, and gradeTimed compares
 * the two. The Rng is the only thing that changes from call to call.
 */
#include "training/drills_timed.h"

#include <algorithm>
#include <cmath>

#include "coach/postflop_maths.h"
#include "core/equity.h"
#include "core/eval.h"
#include "core/format.h"
#include "core/text.h"
#include "training/drills.h"

namespace vaskel {

namespace {

// Both versions are composed before one is chosen, and the result is stored as plain text, so a
// question keeps the language in force when it was built.
std::string tr(const std::string& fr, const std::string& en) { return t(fr, en); }
// French typography puts a space before the colon, English does not.
const char* colon() { return language() == Lang::En ? ": " : " : "; }
std::string cards10(const std::vector<Card>& cards) { return cardsSymbol(cards, true); }
// The plural is decided on the rounded gap rather than the raw one, so a gap of 1.03 counts as 1.
std::string points(double gap) {
  return numText(gap) + " point" + plural(roundTenth(gap), language());
}
// The first letter is made a string so that + joins text; adding two chars would add their codes
// as integers.
std::string rankPair(int hi, int lo) { return std::string(1, rankLetter(hi)) + rankLetter(lo); }

// Milliseconds. gradeTimed spreads its speed bonus over the limit, so a limit also sets how fast
// points fall: a second costs about 4.2 points at 12000 and 1.7 at 30000.
constexpr int kPotOddsMs = 12000, kImpliedMs = 30000, kOutsMs = 15000, kOutsPctMs = 15000, kCombosMs = 20000,
              kHandVsHandMs = 12000, kRangeMs = 15000;

// Bet sizes as shares of the pot. The 1.0 and 2.0 force floating division; 1 / 3 would be zero.
const std::vector<double> kBetFractions = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1, 1.5, 2};

// The floor of 0.5 keeps the bet above zero, which matters because the pot odds are divided by it.
double timedBet(double pot, double fraction) { return std::max(0.5, roundHalfBB(fraction * pot)); }

TimedQuestion potOddsQuestion(Rng& rng) {
  static const std::vector<double> kPots = {3, 4, 5, 6, 7.5, 8, 10, 12, 14, 15, 18, 20, 24, 25, 30, 36, 40};
  TimedQuestion q;
  q.kind = "potOdds";
  q.title = t("Cote du pot", "Pot odds");
  q.limitMs = kPotOddsMs;
  const double pot = rng.pick(kPots);
  const double bet = timedBet(pot, rng.pick(kBetFractions));
  // All three values come from the rounded bet, not from the fraction picked, so every solution
  // line agrees with the amounts shown. With pot 10 and bet 5, odds are 15 / 5 = 3, the equity
  // needed is 5 / 20 = 25%, and m = 0.5 gives the same 0.5 / 2 = 25%.
  const double odds = (pot + bet) / bet, need = maxBluffShare(pot, bet), m = bet / pot;
  q.context = {tr("Pot avant sa mise : " + bbText(pot), "Pot before his bet: " + bbText(pot)),
               tr("Il mise " + bbText(bet), "He bets " + bbText(bet))};
  // The same spot is asked in one of two forms, 40% as a ratio and otherwise as a percentage.
  // Answer, unit and tolerance must change together: 0.15 is on the X of X:1, while 2 is in
  // percentage points.
  if (rng.chance(0.4)) {
    q.prompt = t("Quelle cote du pot t’est offerte ? (X : 1)", "What pot odds are you being offered? (X:1)");
    q.answer = odds;
    q.unit = "ratio";
    q.tol = 0.15;
  } else {
    q.prompt = t("Quelle équité te faut-il pour payer ?", "What equity do you need to call?");
    q.answer = need * 100;
    q.unit = "pct";
    q.tol = 2;
  }
  const std::string middle = numText(pot) + " + " + numText(bet) + " = " + bbText(pot + bet);
  q.solution = {tr("Au milieu : " + middle + " ; tu dois payer " + bbText(bet) + ".",
                   "In the middle: " + middle + "; you have to call " + bbText(bet) + "."),
                tr("Cote : " + numText(pot + bet) + " ÷ " + numText(bet) + " = " + timedValueText(odds, "ratio") + ".",
                   "Odds: " + numText(pot + bet) + " ÷ " + numText(bet) + " = " + timedValueText(odds, "ratio") + "."),
                tr("Équité requise : " + numText(bet) + " ÷ (" + numText(pot + bet) + " + " + numText(bet) + ") = " +
                       pctText(need * 100) + ".",
                   "Required equity: " + numText(bet) + " ÷ (" + numText(pot + bet) + " + " + numText(bet) + ") = " +
                       pctText(need * 100) + "."),
                tr("Raccourci : une mise de m fois le pot demande m ÷ (1 + 2m) ; ici m = " + ratioText(m) + " → " +
                       pctText(need * 100) + ".",
                   "Shortcut: a bet of m times the pot asks for m ÷ (1 + 2m); here m = " + ratioText(m) + " → " +
                       pctText(need * 100) + ".")};
  return q;
}

std::string outsLine(const Outs& o) {
  return std::to_string(o.outs) + " outs (" + o.label.current() + ")" + colon() + cards10(o.cards) + ".";
}

// Retries whole spots, cards and amounts together, until the call needs a real extra win. After 50
// failures it returns a pot odds question, so the kind of the result can differ from the one asked
// for.
TimedQuestion impliedQuestion(Rng& rng) {
  static const std::vector<double> kPots = {6, 8, 10, 12, 15, 20, 24, 30};
  static const std::vector<double> kFractions = {0.5, 2.0 / 3, 0.75, 1};
  for (int tries = 0; tries < 50; ++tries) {
    DrawDeal d = dealDraw(rng, 4);
    const double p = hitChance(d.outs.outs, 46, 1);
    const double pot = rng.pick(kPots);
    const double bet = timedBet(pot, rng.pick(kFractions));
    const double X = impliedNeeded(pot, bet, p);
    // Keeps only calls that the pot alone does not pay for. With pot 12, bet 6 and 15 outs, 6 /
    // 0.326 − 24 is about −5.6, so the spot is dropped; with pot 10, bet 10 and 9 outs, 10 / 0.196
    // − 30 is about 21.1 and it stays. A positive X means that p is below bet / (pot + 2 × bet),
    // which is what makes the "not enough" line of the solution true. Writing the test as a
    // negation also rejects NaN.
    if (!(X >= 1)) continue;
    TimedQuestion q;
    q.kind = "implied";
    q.title = t("Cote implicite", "Implied odds");
    q.limitMs = kImpliedMs;
    q.hole = {d.hole[0], d.hole[1]};
    q.board = d.board;
    q.context = {tr("Pot : " + bbText(pot) + ", il mise " + bbText(bet), "Pot: " + bbText(pot) + ", he bets " + bbText(bet)),
                 tr("Ton tirage : " + d.outs.label.current(), "Your draw: " + d.outs.label.current())};
    q.prompt = t("Combien dois-tu gagner en plus à la river, quand tu touches, pour que ce call soit rentable ?",
                 "How much more do you need to win on the river, when you hit, for this call to be profitable?");
    q.answer = X;
    q.unit = "bb";
    // A tenth of the answer, but at least one big blind: 21.1 allows about 2.1 either way, while 4
    // allows 1.
    q.tol = std::max(1.0, 0.1 * X);
    const double need = maxBluffShare(pot, bet);
    const std::string n = std::to_string(d.outs.outs);
    q.solution = {outsLine(d.outs),
                  tr("Équité pour la river : " + n + " ÷ 46 = " + pctText(p * 100) + ".",
                     "Equity for the river: " + n + " ÷ 46 = " + pctText(p * 100) + "."),
                  tr("Cote directe : il faudrait " + numText(bet) + " ÷ (" + numText(pot) + " + 2 × " + numText(bet) +
                         ") = " + pctText(need * 100) + " → pas assez.",
                     "Direct odds: you would need " + numText(bet) + " ÷ (" + numText(pot) + " + 2 × " + numText(bet) +
                         ") = " + pctText(need * 100) + " → not enough."),
                  tr("Équilibre : p × (pot + mise + X) = (1 − p) × mise, donc X = mise ÷ p − (pot + 2 × mise) = " +
                         numText(bet) + " ÷ " + formatNumber(p, 3, 0, language()) + " − " + numText(pot + 2 * bet) + " = " + bbText(X) + ".",
                     "Break-even: p × (pot + bet + X) = (1 − p) × bet, so X = bet ÷ p − (pot + 2 × bet) = " +
                         numText(bet) + " ÷ " + formatNumber(p, 3, 0, language()) + " − " + numText(pot + 2 * bet) + " = " + bbText(X) + "."),
                  tr("Lecture : quand tu touches, il doit encore te payer au moins " + bbText(X) +
                         " pour que ce call ne perde rien.",
                     "Reading: when you hit, he must still pay you at least " + bbText(X) +
                         " more for this call to lose nothing.")};
    q.note = t("Hypothèses : tu gagnes toujours quand tu touches, et tu ne perds rien de plus quand tu rates.",
               "Assumptions: you always win when you hit, and you lose nothing more when you miss.");
    return q;
  }
  return potOddsQuestion(rng);
}

TimedQuestion outsQuestion(Rng& rng) {
  const bool flop = rng.chance(0.65);
  DrawDeal d = dealDraw(rng, flop ? 3 : 4);
  // Read from the board and not from `flop`, because dealDraw can end on its fixed three-card
  // board even when four cards were asked for.
  const bool onFlop = d.board.size() == 3;
  TimedQuestion q;
  q.kind = "outs";
  q.title = t("Compter les outs", "Counting outs");
  q.limitMs = kOutsMs;
  q.hole = {d.hole[0], d.hole[1]};
  q.board = d.board;
  q.prompt = onFlop ? t("Combien d’outs as-tu au flop ? (cartes qui te donnent au moins une quinte)",
                        "How many outs do you have on the flop? (cards that give you at least a straight)")
                    : t("Combien d’outs as-tu à la turn ? (cartes qui te donnent au moins une quinte)",
                        "How many outs do you have on the turn? (cards that give you at least a straight)");
  q.answer = d.outs.outs;
  q.unit = "count";
  // Counts must be exact; gradeTimed adds only a tiny margin for floating point.
  q.tol = 0;
  q.solution = {outsLine(d.outs)};
  int bySuit[4] = {0, 0, 0, 0};
  for (Card c : d.outs.cards) ++bySuit[suitOf(c)];
  // The split by suit is shown only when the outs span at least two suits; for a plain flush draw
  // it would just repeat the total.
  if (std::count_if(bySuit, bySuit + 4, [](int n) { return n > 0; }) > 1) {
    std::string split;
    for (int s = 0; s < 4; ++s)
      if (bySuit[s]) split += (split.empty() ? "" : " · ") + std::string(suitSymbol(s)) + " " + std::to_string(bySuit[s]);
    q.solution.push_back(tr("Par couleur : " + split + ".", "By suit: " + split + "."));
  }
  // Both counts above zero mean that the draws may overlap. Nine flush cards and eight straight
  // cards with two in common make 15 outs, not 17.
  if (d.outs.flushOuts > 0 && d.outs.straightOuts > 0)
    q.solution.push_back(t("Tirage combiné : les cartes qui complètent à la fois la quinte et la couleur ne comptent "
                           "qu’une fois.",
                           "Combo draw: cards that complete both the straight and the flush are only counted once."));
  else
    q.solution.push_back(t("Repères : tirage couleur 9 outs, quinte bilatérale 8, ventral 4.",
                           "Benchmarks: flush draw 9 outs, open-ended straight draw 8, gutshot 4."));
  return q;
}

TimedQuestion outsPctQuestion(Rng& rng) {
  const bool flop = rng.chance(0.6);
  DrawDeal d = dealDraw(rng, flop ? 3 : 4);
  const bool onFlop = d.board.size() == 3;
  // Two cards to come are possible only from the flop. On the turn the && stops before the second
  // random draw, so the number of values taken from the Rng depends on the street.
  const int cards = onFlop && rng.chance(0.6) ? 2 : 1;
  // Unseen cards: 52 − 2 − 3 = 47 on the flop and 52 − 2 − 4 = 46 on the turn.
  const int U = onFlop ? 47 : 46, n = d.outs.outs;
  const double p = hitChance(n, U, cards);
  TimedQuestion q;
  q.kind = "outsPct";
  q.title = t("Outs → équité", "Outs → equity");
  q.limitMs = kOutsPctMs;
  q.hole = {d.hole[0], d.hole[1]};
  q.board = d.board;
  q.context = {tr("Tu as " + std::to_string(n) + " outs (" + d.outs.label.current() + ").",
                  "You have " + std::to_string(n) + " outs (" + d.outs.label.current() + ").")};
  if (cards == 2)
    q.prompt = t("Probabilité de toucher d’ici la river (turn ou river, si tu vois les deux cartes) ?",
                 "Probability of hitting by the river (turn or river, if you see both cards)?");
  else if (onFlop)
    q.prompt = t("Probabilité de toucher à la turn (une carte) ?", "Probability of hitting on the turn (one card)?");
  else
    q.prompt = t("Probabilité de toucher à la river (une carte) ?", "Probability of hitting on the river (one card)?");
  q.answer = p * 100;
  q.unit = "pct";
  // Two points let the rules of 2 and 4 pass for moderate draws but not for big ones. Nine outs
  // over two cards are 35.0% against 36 by the rule, which is accepted; 15 outs are 54.1% against
  // 60, which is not.
  q.tol = 2;
  const std::string ns = std::to_string(n), Us = std::to_string(U);
  const std::string unseen = tr("Cartes inconnues : 52 − 2 − " + std::to_string(d.board.size()) + " = " + Us + ".",
                                "Unseen cards: 52 − 2 − " + std::to_string(d.board.size()) + " = " + Us + ".");
  if (cards == 2) {
    // The solution goes through the chance of missing twice, the second miss having one card fewer
    // on both sides: 9 outs give 38/47 × 37/46 = 65.0% missed, so 35.0% hit.
    const double miss = 1 - p;
    q.solution = {unseen,
                  "1 − (" + std::to_string(U - n) + "/" + Us + ") × (" + std::to_string(U - n - 1) + "/" +
                      std::to_string(U - 1) + ") = 1 − " + pctText(miss * 100) + " = " + pctText(p * 100) + ".",
                  tr("Règle du 4 : " + ns + " × 4 = " + std::to_string(4 * n) + " %, écart " +
                         points(std::fabs(4.0 * n - p * 100)) + ".",
                     "Rule of 4: " + ns + " × 4 = " + std::to_string(4 * n) + "%, off by " +
                         points(std::fabs(4.0 * n - p * 100)) + ".")};
  } else {
    q.solution = {unseen, ns + " ÷ " + Us + " = " + pctText(p * 100) + ".",
                  tr("Règle du 2 : " + ns + " × 2 = " + std::to_string(2 * n) + " %, écart " +
                         points(std::fabs(2.0 * n - p * 100)) + ".",
                     "Rule of 2: " + ns + " × 2 = " + std::to_string(2 * n) + "%, off by " +
                         points(std::fabs(2.0 * n - p * 100)) + ".")};
  }
  return q;
}

// Deals two hole cards and a flop, then asks for pairs of one rank (30%), for all sets on the
// board (15%) or for a hand of two different ranks (55%). Each branch must set `what` as well as
// the answer, since the shared prompt is built from it at the end.
TimedQuestion combosQuestion(Rng& rng) {
  const std::vector<Card> d = dealFresh(rng, 5);
  TimedQuestion q;
  q.kind = "combos";
  q.title = t("Combos et blockers", "Combos and blockers");
  q.limitMs = kCombosMs;
  q.hole = {d[0], d[1]};
  q.board = {d[2], d[3], d[4]};
  // All five visible cards are blockers, the player's own two included.
  const CardMask dead = maskOf(d);
  // Three times in four the rank is taken from a visible card, so that blockers usually change the
  // count; otherwise it is any of the 13. With one card of a rank in view, three are left and they
  // form 3 pairs instead of 6.
  const auto drawRank = [&rng, &d]() { return rng.chance(0.75) ? rankOf(d[rng.integer(5)]) : rng.integer(13); };
  const double target = rng.next();
  std::string what;
  if (target < 0.3) {
    const int r = drawRank();
    what = rankPair(r, r);
    q.answer = comboCount(r, r, dead);
    q.solution = {comboCountText(r, r, dead).current() + "."};
  } else if (target < 0.45) {
    what = t("brelans (une paire en main qui touche le tableau)", "sets (a pocket pair that hits the board)");
    // `seen` holds one bit per rank, so a paired board does not count the same pocket pair twice.
    // On K K 7, with neither rank in hand, two kings leave 1 combo and three sevens leave 3, for a
    // total of 4.
    int seen = 0, total = 0;
    std::string sum;
    for (Card c : q.board) {
      const int r = rankOf(c);
      if (seen & (1 << r)) continue;
      seen |= 1 << r;
      const int n = comboCount(r, r, dead);
      total += n;
      sum += (sum.empty() ? "" : " + ") + std::to_string(n);
      q.solution.push_back(comboCountText(r, r, dead).current() + ".");
    }
    q.answer = total;
    q.solution.push_back(tr("Total : " + sum + " = " + std::to_string(total) + " combos.",
                            "Total: " + sum + " = " + std::to_string(total) + " combos."));
  } else {
    const double s = rng.next();
    // Half of these questions take suited and offsuit together, a quarter suited only and a
    // quarter offsuit only. Without blockers these are 16, 4 and 12 combos.
    const ComboFilter filter = s < 0.5 ? ComboFilter::All : s < 0.75 ? ComboFilter::Suited : ComboFilter::Offsuit;
    const int r1 = drawRank();
    int r2 = drawRank();
    for (int i = 0; i < 10 && r2 == r1; ++i) r2 = drawRank();
    // Ten redraws can still end on the same rank, as drawRank favours the few visible ones.
    // Stepping to the next rank, with 12 wrapping to 0, guarantees two different ranks, without
    // which this branch would describe a pair.
    if (r2 == r1) r2 = (r1 + 1) % 13;
    const int hi = std::max(r1, r2), lo = std::min(r1, r2);
    what = rankPair(hi, lo) + (filter == ComboFilter::Suited    ? t(" assortis", " suited")
                               : filter == ComboFilter::Offsuit ? t(" dépareillés", " offsuit")
                                                                : t(" (assortis et dépareillés)", " (suited and offsuit)"));
    q.answer = comboCount(hi, lo, dead, filter);
    q.solution = {comboCountText(hi, lo, dead, filter).current() + "."};
  }
  q.prompt = tr("Combien de combinaisons de " + what + " l’adversaire peut-il avoir ?",
                "How many " + what + " combinations can the opponent have?");
  q.context = {t("Ses cartes ne peuvent être ni les tiennes ni celles du tableau.",
                 "Their cards can be neither yours nor the board's.")};
  q.unit = "count";
  q.tol = 0;
  return q;
}

// Picks one sentence from the shape of the two hands. The order of the tests matters: pairs are
// settled first, and identical ranks come before the shared-card test, which they would also
// satisfy.
std::string matchupLine(int hero, int villain) {
  const HandClass& a = handClass(hero);
  const HandClass& b = handClass(villain);
  if (a.pair && b.pair)
    return t("Paire contre paire : la plus petite doit toucher un brelan.", "Pair vs pair: the smaller one has to hit a set.");
  if (a.pair || b.pair) {
    const HandClass& pair = a.pair ? a : b;
    const HandClass& other = a.pair ? b : a;
    // Counts the cards strictly above the pair: against 88, AK gives 2, A5 gives 1 and 76 gives 0.
    const int over = (other.hi > pair.hi) + (other.lo > pair.hi);
    if (over == 2)
      return t("Paire contre deux cartes plus hautes : ce qui se rapproche le plus d’un pile ou face.",
               "Pair vs two overcards: the closest thing to a coin flip.");
    if (over == 1)
      return t("Paire contre une carte plus haute et une plus basse.", "Pair vs one higher and one lower card.");
    return t("Paire contre deux cartes plus basses : la paire domine nettement.",
             "Pair vs two undercards: the pair clearly dominates.");
  }
  if (a.hi == b.hi && a.lo == b.lo)
    return t("Mêmes hauteurs : seules les couleurs les départagent, c’est presque un partage.",
             "Same ranks: only the suits separate them; it is close to a split.");
  if (a.hi == b.hi || a.hi == b.lo || a.lo == b.hi || a.lo == b.lo)
    return t("Une carte en commun : celle qui a le meilleur kicker domine l’autre.",
             "One card in common: the one with the better kicker dominates the other.");
  return t("Deux cartes contre deux cartes sans carte en commun.", "Two cards vs two cards with no card in common.");
}

// Asks for the preflop equity of a random hand class, 30% of the time against one other class and
// otherwise against the top part of equityOrder. Equities are fractions of 1 in the calculations
// and are multiplied by 100 for answers and text.
TimedQuestion equityQuestion(Rng& rng) {
  static const std::vector<double> kTops = {3, 5, 8, 10, 15, 20, 25, 30, 40, 50, 100};
  TimedQuestion q;
  q.kind = "eqRange";
  q.heroCls = rng.integer(kClassCount);
  const std::string hero = handClass(q.heroCls).name;
  q.unit = "pct";
  q.tol = 4;
  q.note = t("Équités de la matrice d’équité : chaque tableau énuméré pour chaque paire de mains, retrait des cartes "
             "compris, stockées à 0,002 point près.",
             "Equities from the equity matrix: every board enumerated for every pair of hands, card removal "
             "included, stored to within 0.002 points.");
  const std::vector<double>& vsRandom = equityVsRandom();
  if (rng.chance(0.3)) {
    int v = rng.integer(kClassCount);
    // Ensures that the two classes differ. The column wraps within its row of 13: 30 becomes 31,
    // and 38 becomes 26.
    if (v == q.heroCls) v = (v / 13) * 13 + (v % 13 + 1) % 13;  // the next class of the same grid row
    q.villainCls = v;
    const std::string villain = handClass(v).name;
    q.title = t("Main contre main", "Hand vs hand");
    q.limitMs = kHandVsHandMs;
    q.prompt = tr("Quelle est l’équité de " + hero + " contre " + villain + " à tapis avant le flop ?",
                  "What is the all-in preflop equity of " + hero + " against " + villain + "?");
    q.answer = matrixEquity(q.heroCls, v) * 100;
    q.solution = {tr("Contre une main au hasard : " + hero + " " + pctText(vsRandom[q.heroCls] * 100) + ", " + villain +
                         " " + pctText(vsRandom[v] * 100) + ".",
                     "Against a random hand: " + hero + " " + pctText(vsRandom[q.heroCls] * 100) + ", " + villain +
                         " " + pctText(vsRandom[v] * 100) + "."),
                  matchupLine(q.heroCls, v),
                  tr(hero + " contre " + villain + " : " + pctText(q.answer) + ".",
                     hero + " vs " + villain + ": " + pctText(q.answer) + ".")};
    return q;
  }
  // Kept as a percentage for the prompt and divided by 100 where the range is built.
  const double top = rng.pick(kTops);
  q.title = t("Équité contre une range", "Equity against a range");
  q.limitMs = kRangeMs;
  q.hasRange = true;
  q.range = topOfOrder(equityOrder(), top / 100);
  q.prompt = tr("Quelle est l’équité de " + hero + " contre le top " + numText(top) + " % des mains ?",
                "What is the equity of " + hero + " against the top " + numText(top) + "% of hands?");
  // The graded answer comes straight from equityVsRange. The groups below serve only the
  // explanation, so changing their weights would leave the answer alone but could make the text
  // disagree with it.
  q.answer = equityVsRange(q.heroCls, q.range) * 100;
  // The opponent's combos, weighted by how many of them the hero's cards leave.
  struct Group {
    // w adds up the weights and eq the weight times equity, so eq / w is the group's average
    // equity.
    double w = 0, eq = 0;
  } groups[3];
  const float* compatible = pairCountRow(q.heroCls);
  double total = 0;
  for (int c = 0; c < kClassCount; ++c) {
    // Classes outside the range are skipped; the others count in proportion to their share in it.
    if (q.range[c] <= 0) continue;
    const double w = q.range[c] * compatible[c];
    const double e = matrixEquity(q.heroCls, c);
    // Both bounds belong to the middle group: 0.35 and 0.65 are coin flips, 0.349 is behind and
    // 0.651 is ahead.
    Group& g = groups[e < 0.35 ? 0 : e <= 0.65 ? 1 : 2];
    g.w += w;
    g.eq += w * e;
    total += w;
  }
  // Rows follow the group index used above, with French first and English second. The limits in
  // the text must move with the thresholds in the loop.
  const char* names[3][2] = {{"Loin derrière (< 35 %)", "Way behind (< 35%)"},
                             {"Pile ou face (35–65 %)", "Coin flip (35–65%)"},
                             {"Loin devant (> 65 %)", "Way ahead (> 65%)"}};
  for (int i = 0; i < 3; ++i) {
    // An empty group gets no line, and the skip also prevents a division by zero below. Since
    // total includes this group's weight, it is above zero too.
    if (groups[i].w <= 0) continue;
    // Only ratios of weights are used, so a factor common to all of them cancels out.
    const std::string share = pctText(100 * groups[i].w / total), avg = pctText(100 * groups[i].eq / groups[i].w);
    q.solution.push_back(tr(std::string(names[i][0]) + " : " + share + " de ses combos, équité moyenne " + avg + ".",
                            std::string(names[i][1]) + ": " + share + " of his combos, average equity " + avg + "."));
  }
  q.solution.push_back(tr("Ensemble, pondéré par les combos compatibles avec tes cartes : " + pctText(q.answer) + ".",
                          "Together, weighted by the combos your cards leave him: " + pctText(q.answer) + "."));
  return q;
}

}  // namespace

// Deals from scratch and rejects until the hand is a draw. Each try replaces both the hole cards
// and the board, so nothing carries over from a rejected deal.
DrawDeal dealDraw(Rng& rng, int boardCards) {
  for (int tries = 0; tries < 5000; ++tries) {
    const std::vector<Card> d = dealFresh(rng, 2 + boardCards);
    const std::array<Card, 2> hole = {d[0], d[1]};
    const std::vector<Card> board(d.begin() + 2, d.end());
    // One bit per rank already on the board. The bit is tested before it is set; the other way
    // round every card would look paired.
    int ranks = 0;
    bool paired = false;
    for (Card c : board) {
      paired |= (ranks >> rankOf(c)) & 1;
      ranks |= 1 << rankOf(c);
    }
    // The category is that of hole cards and board together. As the board has no pair of its own,
    // a pair that passes uses at least one hole card; two pair or better is redealt.
    if (paired || handCategory(evaluateHand(d)) > PAIR) continue;
    std::optional<Outs> o = countOuts(hole, board);
    if (o) return {hole, board, *o};
  }
  return fallbackDraw();
}

DrawDeal fallbackDraw() {
  // A♠ Q♠ on J♠ 4♠ 6♥: a nut flush draw, nine outs.
  const std::array<Card, 2> hole = {makeCard(12, 0), makeCard(10, 0)};
  const std::vector<Card> board = {makeCard(9, 0), makeCard(2, 0), makeCard(4, 1)};
  // The result is dereferenced unchecked, so any replacement cards must still be a hand for which
  // countOuts finds a draw.
  return {hole, board, *countOuts(hole, board)};
}

// An unknown kind is not an error: it falls through to pot odds, like the "potOdds" kind itself.
TimedQuestion timedQuestionOf(Rng& rng, std::string_view kind) {
  if (kind == "implied") return impliedQuestion(rng);
  if (kind == "outs") return outsQuestion(rng);
  if (kind == "outsPct") return outsPctQuestion(rng);
  if (kind == "combos") return combosQuestion(rng);
  if (kind == "eqRange") return equityQuestion(rng);
  return potOddsQuestion(rng);
}

TimedQuestion timedQuestion(Rng& rng, const std::vector<std::string>& kinds) {
  const std::vector<std::string_view> on = chosenIds(kTimedKinds, kinds);
  // Returning here also keeps the draw below from being asked for an index into an empty list.
  if (on.empty()) return potOddsQuestion(rng);
  return timedQuestionOf(rng, on[rng.integer(static_cast<int>(on.size()))]);
}

// The order of the steps matters. Spaces go first, so that "3,25 : 1" becomes "3,25:1" and the
// suffix test can match; the percent sign goes next, as it could hide that suffix; the comma then
// becomes a point and "3.25" is parsed.
std::optional<double> parseTimedAnswer(std::string_view text) {
  std::string s = withoutSpaces(text);
  if (size_t at = s.find('%'); at != std::string::npos) s.erase(at, 1);
  // Only an ending ":1" is cut, so "3:10" is left as it is for parseDecimal. The length test comes
  // first because size() − 2 would wrap around on a shorter string.
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, ":1") == 0) s.resize(s.size() - 2);
  std::replace(s.begin(), s.end(), ',', '.');
  return parseDecimal(s);
}

// Correctness and time are judged separately, so a late answer can still be ok. The question's
// limitMs must be above zero, as every builder here sets it, because the bonus divides by it.
TimedGrade gradeTimed(const TimedQuestion& q, double value, double ms) {
  TimedGrade g;
  // The 1e-9 keeps an answer exactly on the edge from failing through floating-point error: 27 is
  // accepted for 25 with a tolerance of 2.
  g.ok = std::isfinite(value) && std::fabs(value - q.answer) <= q.tol + 1e-9;
  g.onTime = ms <= q.limitMs;
  if (!g.ok) g.points = 0;
  else if (!g.onTime) g.points = 25;
  else g.points = static_cast<int>(roundHalfUp(50 + 50 * std::max(0.0, 1 - ms / q.limitMs)));
  return g;
}

// Expects the scale used in TimedQuestion::answer, so 25 and not 0.25 for "pct". Any unit other
// than the three tested is printed as a whole number, which is how "count" is handled.
std::string timedValueText(double value, const std::string& unit) {
  if (unit == "pct") return pctText(value);
  if (unit == "ratio") return twoDecimals(value, language()) + (language() == Lang::En ? ":1" : " : 1");
  if (unit == "bb") return bbText(value);
  return whole(value, language());
}

}  // namespace vaskel
