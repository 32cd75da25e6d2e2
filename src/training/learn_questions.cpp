/*
 * Builds quiz questions in French and English: a notion name is dispatched to a generator, which
 * draws a scenario, computes the answer, and fills in the wording, choices, accepted indices,
 * explanation blocks and source. Push/fold questions compute the EV of every hand class first and
 * then favour the close ones; solver questions draw a spot from a rule table, then a hand by reach
 * and EV gap. Pot-odds and ICM questions mix the computed value with plausible wrong numbers. One
 * Rng passes through every step, so adding, removing or reordering a draw changes the question a
 * given seed produces. A generator that cannot build its question returns none, and the callers
 * retry or skip it.
 */
#include "training/learn_questions.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "coach/coach_text.h"
#include "core/equity.h"
#include "core/format.h"
#include "icm/icm.h"
#include "strategy/preflop/coach_data.h"
#include "strategy/pushfold/pushfold.h"

namespace vaskel {

namespace {

using Build = std::function<std::string(Lang)>;
// Random draws stay outside the builder, so that both languages describe the same numbers.
Text both(const Build& b) { return bothLangs(b); }
const char* frEn(Lang l, const char* f, const char* e) { return l == Lang::Fr ? f : e; }
std::string num(double x, Lang l) { return formatNumber(x, 2, 0, l); }
std::string bb(double x, Lang l) { return num(x, l) + " BB"; }

// With s = 0.5, the weight tiers of pushFoldWeight change at |EV| = 0.15, 0.5 and 1.25 BB.
constexpr double kShoveScale = 0.5;  // s of the shove weights, BB
// With s = 0.6, the tiers change at 0.18, 0.6 and 1.5 BB.
constexpr double kCallScale = 0.6;   // s of the call weights, BB
constexpr int kQuestionTries = 4;
// Tries inside one generator run. Combined with the 4 runs of makeQuestion, a solver notion gets
// at most 24 spot draws before it gives up.
constexpr int kSolverSpotTries = 6;
// Classes that arrive at the decision less than 2% of the time are not asked about.
constexpr double kMinSolverReach = 0.02;
// Stored EVs are floats on a 0.05 BB grid below the best: compare with slack.
constexpr double kEvTolerance = 1e-6;

const std::vector<double> kNineDepths = {15, 20, 25, 30, 40, 50, 60, 80, 100};

// ---- pot odds -------------------------------------------------------------------

struct Fraction {
  // Multiplied by the pot to get the bet; the two labels are display text only.
  double value;
  const char* fr;
  const char* en;
};
const std::vector<Fraction> kFractions = {{0.25, "1/4", "1/4"},    {1.0 / 3, "1/3", "1/3"}, {0.5, "1/2", "1/2"},
                                          {2.0 / 3, "2/3", "2/3"}, {0.75, "3/4", "3/4"},   {1, "100 %", "100%"},
                                          {1.5, "150 %", "150%"},  {2, "200 %", "200%"}};

// Number choices in both languages; distinctness and order follow the French
// texts, whose formats never merge two values the English ones keep apart.
template <class Format>
void setNumberChoices(Rng& rng, LearnQuestion& q, double answer, const std::vector<double>& candidates, double cap, Format format) {
  // Only French texts come back from numberChoices, so the English ones are rebuilt from the
  // returned values. Both are read at the same index after the shuffle, which keeps each pair on
  // one number.
  const NumberChoices nc = numberChoices(rng, answer, candidates, cap, [&](double x) { return format(x, Lang::Fr); });
  for (size_t i = 0; i < nc.texts.size(); ++i) q.choices.push_back({nc.texts[i], format(nc.values[i], Lang::En)});
  q.correct = {nc.correct};
  q.best = nc.correct;
}

void percentChoices(Rng& rng, LearnQuestion& q, double answer, const std::vector<double>& candidates, double cap) {
  setNumberChoices(rng, q, answer, candidates, cap, [](double x, Lang l) { return pct(x, l); });
}

std::optional<LearnQuestion> potOddsQuestion(Rng& rng) {
  static const std::vector<double> kPots = {4, 6, 8, 10, 12, 15, 20, 24, 30, 40};
  const double pot = rng.pick(kPots);
  const Fraction& f = kFractions[rng.integer(static_cast<int>(kFractions.size()))];
  // The bet is rounded to half a big blind. One third of a 10 BB pot is 3.33; doubled and rounded
  // it becomes 7, so the bet is 3.5, while the label still reads 1/3.
  const double bet = roundHalfUp(f.value * pot * 2) / 2;
  // Computed from the rounded bet, the one the player reads: pot 10 and bet 3.5 give 3.5 / 17,
  // about 20.6%.
  const double answer = requiredEquity(pot, bet);
  LearnQuestion q;
  q.notion = "pot-odds";
  q.context = both([&](Lang l) {
    return l == Lang::Fr ? "Le pot fait " + num(pot, l) + " BB. Ton adversaire mise " + num(bet, l) + " BB (" + f.fr + " du pot)."
                         : "The pot is " + num(pot, l) + " BB. Your opponent bets " + num(bet, l) + " BB (" + f.en + " of the pot).";
  });
  q.ask = {"Quelle équité minimale te faut-il pour payer ?", "What is the minimum equity you need to call?"};
  // Wrong answers come from typical misuses of the formula, in order of preference. With pot 10
  // and bet 5 the answer is 25%: 33% and 50% are kept, the third candidate is again 25% and is
  // dropped, 16.7% takes the last place, and answer + 7 points is never reached. A bet of the full
  // pot or more makes bet / pot at least 1, which the 0.95 cap rejects.
  percentChoices(rng, q, answer,
                 {bet / (pot + bet), bet / pot, (pot + bet) / (pot + 2 * bet) / 3, bet / (2 * pot + 2 * bet), answer + 0.07}, 0.95);
  q.demo = {equityNeededBlock(pot, bet)};
  q.source = {"Calcul exact : mise ÷ (pot + 2 × mise).", "Exact calculation: bet ÷ (pot + 2 × bet)."};
  return q;
}

// ---- push/fold ------------------------------------------------------------------

void setPushFoldChoices(LearnQuestion& q, bool call, double ev) {
  // The action must stay at index 0 and fold at index 1, because pushFoldAnswer returns those
  // fixed indices; swapping them would invert every answer.
  q.choices = {call ? Text{"Call", "Call"} : Text{"Tapis", "Shove"}, Text{"Fold", "Fold"}};
  const ChoiceAnswer a = pushFoldAnswer(ev);
  q.correct = a.correct;
  q.best = a.best;
}

Text pushFoldSource(int players, double S, double ante) {
  return both([&](Lang l) {
    std::string s = frEn(l, "Équilibre push/fold du moteur (", "The engine's push/fold equilibrium (") +
                    (players == 2 ? std::string(frEn(l, "tête-à-tête", "heads-up")) : std::to_string(players) + frEn(l, " joueurs", "-handed")) +
                    ", " + bb(S, l);
    if (ante > 0) s += ", ante " + bb(ante, l);
    return s + frEn(l, ") et matrice d’équités exactes.", ") and exact equity matrix.");
  });
}

std::optional<LearnQuestion> callShoveQuestion(Rng& rng) {
  static const std::vector<double> kStacks = {5, 6, 7, 8, 9, 10, 12, 15};
  // Checked before any draw, so a missing matrix leaves the generator state untouched.
  if (!hasEquityMatrix()) return std::nullopt;
  const double S = rng.pick(kStacks);
  const auto nash = cachedPushFold(S, -1, 2, 0);
  std::array<double, kClassCount> ev{};
  // EV of calling relative to folding: the BB has 1 BB posted already and adds S - 1 for its share
  // of a 2S pot. At S = 10 and 45% equity this is 9 - 9 = 0, the break-even point.
  for (int c = 0; c < kClassCount; ++c) ev[c] = equityVsRange(c, nash->push) * 2 * S - (S - 1);
  const int cls = drawPushFoldClass(rng, ev, kCallScale);
  LearnQuestion q;
  q.notion = "call-shove";
  q.cards = dealClass(rng, cls);
  q.hand = handClass(cls).name;
  q.context = both([&](Lang l) {
    return frEn(l, "Tête-à-tête, ", "Heads-up, ") + bb(S, l) +
           frEn(l, " effectifs, sans ante. La SB fait tapis ; tu es en BB.", " effective, no ante. The SB shoves; you are in the BB.");
  });
  q.ask = {"Call ou fold ?", "Call or fold?"};
  setPushFoldChoices(q, true, ev[cls]);
  q.demo = {callEvHuBlock(S, cls)};
  q.source = pushFoldSource(2, S, 0);
  return q;
}

// Shared by the heads-up and nine-handed shove notions. It gets the shover's equilibrium range,
// lets the players behind answer it, then prices a shove with each class before drawing the hand.
std::optional<LearnQuestion> shoveQuestion(Rng& rng, const std::string& notion, int players, int seat, double S, double ante) {
  if (!hasEquityMatrix()) return std::nullopt;
  // Seats count in acting order, while the push/fold functions use their own position numbers, so
  // the seat is converted once and the result used for both the range and the spot.
  const int pos = pushFoldPosition(players, seat);
  const auto nash = cachedPushFold(S, pos, players, ante);
  const PushFoldSpot spot = pushFoldSpot(S, pos, players, ante);
  // The calling ranges answer the whole shoving range and do not depend on the hero's hand, so
  // they are computed once and reused for every class in the loop.
  const std::vector<Range> calls = bestResponseCalls(spot, nash->push);
  std::array<double, kClassCount> ev{};
  for (int c = 0; c < kClassCount; ++c) ev[c] = pushEv(c, spot, calls);
  const int cls = drawPushFoldClass(rng, ev, kShoveScale);
  LearnQuestion q;
  q.notion = notion;
  q.cards = dealClass(rng, cls);
  q.hand = handClass(cls).name;
  const Text role = roleText(players, seat);
  q.context = both([&](Lang l) {
    std::string s = inLang(formatText(players), l) + ", " + bb(S, l) + frEn(l, " effectifs, ", " effective, ") +
                    (ante > 0 ? "ante " + bb(ante, l) : std::string(frEn(l, "sans ante", "no ante"))) + ". " + frEn(l, "Tu es ", "You are ") +
                    inLang(role, l) + ".";
    // Being folded to makes sense only with somebody in front. Heads-up, the SB acts first and
    // neither of these two sentences is added.
    if (players > 2 && seat > 0) s += frEn(l, " Tout le monde s’est couché jusqu’à toi.", " Everyone has folded to you.");
    if (seat == 0 && players > 2) s += frEn(l, " Personne n’a encore parlé.", " Nobody has acted yet.");
    return s;
  });
  q.ask = {"Tapis ou fold ?", "Shove or fold?"};
  setPushFoldChoices(q, false, ev[cls]);
  q.demo = {players == 2 ? shoveEvHuBlock(S, cls) : multiShoveEvBlock(S, players, seat, ante, cls)};
  q.source = pushFoldSource(players, S, ante);
  return q;
}

std::optional<LearnQuestion> pushHuQuestion(Rng& rng) {
  // Whole stacks from 4 to 9 BB.
  const double S = 4 + rng.integer(6);
  return shoveQuestion(rng, "push-hu", 2, 0, S, 0);
}

std::optional<LearnQuestion> pushMultiQuestion(Rng& rng) {
  static const std::vector<double> kStacks = {5, 6, 7, 8, 10, 12};
  const double S = rng.pick(kStacks);
  // The BB, seat 8, is left out: once everyone has folded to it, there is nothing left to shove
  // for.
  const int seat = rng.integer(8);  // UTG .. SB of nine
  const double ante = rng.integer(2);
  return shoveQuestion(rng, "push-multi", 9, seat, S, ante);
}

// ---- ICM ------------------------------------------------------------------------

std::string letter(int i) { return std::string(1, static_cast<char>('A' + i)); }

// Rounds to ten cents before formatting: 24.93 becomes 249.3, then 249, then 24.9. Answer and
// wrong answers both pass through here, so values that round alike count as duplicates.
std::string moneyTenth(double x, Lang l) { return money(roundHalfUp(x * 10) / 10, l); }

std::string stacksText(const std::vector<double>& stacks, Lang l) {
  std::string s;
  for (size_t i = 0; i < stacks.size(); ++i) s += (i ? ", " : "") + letter(static_cast<int>(i)) + " " + whole(stacks[i], l);
  return s;
}

std::string prizesText(const std::vector<double>& payouts, Lang l) {
  std::string s;
  for (size_t i = 0; i < payouts.size(); ++i) s += (i ? " / " : "") + money(payouts[i], l);
  return s;
}

const Text kIcmSource = {"Modèle ICM de Malmuth-Harville du moteur.", "The engine's Malmuth-Harville ICM model."};

std::optional<LearnQuestion> icmBasicsQuestion(Rng& rng) {
  // The three ranges do not overlap, so A is always the shortest stack and C the largest, and no
  // two stacks tie.
  static const std::vector<double> kA = {2000, 3000, 4000, 5000}, kB = {6000, 8000, 10000}, kC = {12000, 15000, 18000};
  // Each structure adds up to 100, so an ICM value also reads as a percentage of the pool. The
  // last one pays nothing for third place.
  static const std::vector<std::vector<double>> kPays = {{50, 30, 20}, {60, 30, 10}, {65, 35, 0}};
  const std::vector<double> stacks = {rng.pick(kA), rng.pick(kB), rng.pick(kC)};
  const std::vector<double>& pays = kPays[rng.integer(3)];
  const int i = rng.integer(3);
  const std::vector<double> icm = icmEquity(stacks, pays);
  const double total = stacks[0] + stacks[1] + stacks[2], pool = pays[0] + pays[1] + pays[2];
  const double share = stacks[i] / total, value = icm[i];
  LearnQuestion q;
  q.notion = "icm-basics";
  q.context = both([&](Lang l) {
    return frEn(l, "Table finale à trois. Tapis : ", "Three-handed final table. Stacks: ") + stacksText(stacks, l) +
           frEn(l, " jetons. Prix : ", " chips. Prizes: ") + prizesText(pays, l) + ".";
  });
  q.ask = both([&](Lang l) {
    return frEn(l, "Combien vaut le tapis de ", "How much is ") + letter(i) + frEn(l, " en ICM ?", "'s stack worth under ICM?");
  });
  // Wrong values: the chip share of the pool, the next player's ICM value, the chip share of first
  // prize, then the answer scaled up and down. For A with stacks 2000, 6000, 12000 and prizes
  // 50/30/20 the answer is about 24.9; 10, 33.8 and 5 fill the list. The two scaled values serve
  // only when an earlier one is rejected.
  const std::vector<double> cands = {share * pool, icm[(i + 1) % 3], share * pays[0], value * 1.25, value * 0.8};
  setNumberChoices(rng, q, value, cands, pool, [](double x, Lang l) { return moneyTenth(x, l); });
  q.demo = {icmBreakdownBlock(stacks, pays, i)};
  q.source = kIcmSource;
  return q;
}

// Asks for the equity at which calling C's shove is worth as much in prize money as folding. The
// third player has already folded, which leaves the hero and C.
std::optional<LearnQuestion> icmCallQuestion(Rng& rng) {
  static const std::vector<double> kA = {3000, 4000, 5000, 6000}, kB = {7000, 9000, 11000}, kC = {14000, 18000, 22000};
  static const std::vector<std::vector<double>> kPays = {{50, 30, 20}, {60, 30, 10}, {50, 35, 15}};
  // The context below writes this amount out as literal text in both languages, so the two must
  // change together.
  constexpr double kBlinds = 1000;
  const std::vector<double> stacks = {rng.pick(kA), rng.pick(kB), rng.pick(kC)};
  const std::vector<double>& pays = kPays[rng.integer(3)];
  // The hero is A or B. Their largest possible stack, 11000, is below C's smallest, 14000, so C
  // always covers the hero and a lost call means elimination.
  const int hero = rng.integer(2), other = 1 - hero;
  const IcmCallFigures f = icmCallFigures(stacks, pays, hero, 2, kBlinds);
  LearnQuestion q;
  q.notion = "icm-call";
  q.context = both([&](Lang l) {
    return frEn(l, "Table finale à trois, prix ", "Three-handed final table, prizes ") + prizesText(pays, l) + frEn(l, ". Tapis : ", ". Stacks: ") +
           stacksText(stacks, l) + frEn(l, " jetons, et 1 000 jetons de blindes au milieu. ", " chips, with 1,000 chips of blinds in the middle. ") +
           letter(other) + frEn(l, " s’est couché, C fait tapis. Tu es ", " has folded, C shoves. You are ") + letter(hero) + ".";
  });
  q.ask = {"Quelle équité te faut-il pour payer, en ICM ?", "What equity do you need to call, under ICM?"};
  // The chip-based threshold comes first, as the tempting mistake. Fifty percent gets a place only
  // when one of the first three is a duplicate or out of range: a threshold of 0.88 makes the
  // third candidate 0.97, above the cap.
  percentChoices(rng, q, f.icmThreshold, {f.chipThreshold, f.icmThreshold - 0.08, f.icmThreshold + 0.09, 0.5}, 0.95);
  q.demo = {chipsVsIcmBlock(stacks, pays, hero, 2, kBlinds)};
  q.source = kIcmSource;
  return q;
}

// ---- solver notions ---------------------------------------------------------------

struct SolverRule {
  const char* notion;
  int players;
  std::vector<double> depths;
  std::vector<double> antes;
  // Returns the path to the decision: F4 is seat 4 first to enter, F4r|8 is seat 8 facing that
  // seat's raise, F0r|1-r is the opener facing a re-raise.
  std::function<std::string(Rng&)> key;
};

// Each rule lists what may be combined freely: one depth, one ante and one key. In six-handed keys
// the openers are seats 0 to 4 and the BB is 5; nine-handed they are 0 to 7 and the BB is 8. The
// table is static, so pointers handed out by solverRule stay valid.
const std::vector<SolverRule>& solverRules() {
  static const std::vector<double> huShort = {15, 20, 25, 30, 40};
  static const std::vector<double> deep3 = {25, 30, 40, 50, 60, 80, 100};
  static const std::vector<double> from20 = {20, 25, 30, 40, 50, 60, 80, 100};
  static const std::vector<SolverRule> rules = {
      {"hu-bb-defense", 2, huShort, {0}, [](Rng&) { return std::string("F0r|1"); }},
      {"hu-sb-first", 2, kNineDepths, {0, 1}, [](Rng&) { return std::string("F0"); }},
      {"hu-bb-vs-limp", 2, kNineDepths, {0, 1}, [](Rng&) { return std::string("L"); }},
      {"hu-vs-3bet", 2, deep3, {0, 1}, [](Rng&) { return std::string("F0r|1-r"); }},
      {"open-6max", 6, kNineDepths, {0, 1}, [](Rng& r) { return "F" + std::to_string(r.integer(5)); }},
      {"bb-defense-6max", 6, kNineDepths, {0, 1}, [](Rng& r) { return "F" + std::to_string(r.integer(5)) + "r|5"; }},
      {"open-9max", 9, kNineDepths, {0, 1}, [](Rng& r) { return "F" + std::to_string(r.integer(8)); }},
      {"vs-open-9max", 9, from20, {0, 1},
       [](Rng& r) {
         // Opener 0 to 4, then a responder between the next seat and seat 6, which leaves both
         // blinds out. With e = 4 the second draw picks seat 5 or 6.
         const int e = r.integer(5);
         return "F" + std::to_string(e) + "r|" + std::to_string(e + 1 + r.integer(6 - e));
       }},
      {"bb-defense-9max", 9, kNineDepths, {1}, [](Rng& r) { return "F" + std::to_string(r.integer(8)) + "r|8"; }},
  };
  return rules;
}

// Null means the notion is not a solver one; needsSolverData and generateQuestion both depend on
// that.
const SolverRule* solverRule(std::string_view notion) {
  for (const SolverRule& r : solverRules())
    if (notion == r.notion) return &r;
  return nullptr;
}

Text solverSource(const SolverSpot& spot) {
  return both([&](Lang l) {
    std::string s = frEn(l, "Solveur préflop (Nash CFR+), ", "Preflop solver (Nash CFR+), ") + lowerFirst(inLang(formatText(spot.players), l)) +
                    " " + bb(spot.depth, l);
    if (spot.ante > 0) s += ", ante " + bb(spot.ante, l);
    return s + ".";
  });
}

// Every try draws a new depth, ante and key. A combination without a spot, or a spot where no
// class has enough reach, uses up one try instead of failing the question.
std::optional<LearnQuestion> solverQuestion(Rng& rng, const SolverRule& rule) {
  for (int attempt = 0; attempt < kSolverSpotTries; ++attempt) {
    const double depth = rng.pick(rule.depths), ante = rng.pick(rule.antes);
    const std::string key = rule.key(rng);
    const std::optional<SolverSpot> spot = solverSpot(rule.players, depth, ante, key);
    if (!spot) continue;
    std::optional<LearnQuestion> q = solverQuestionAt(rng, rule.notion, *spot);
    if (q) return q;
  }
  return std::nullopt;
}

}  // namespace

// ---- common rules ---------------------------------------------------------------

double pushFoldWeight(int cls, double ev, double s) {
  // The sign is dropped, so clear shoves and clear folds are equally rare. Bounds are strict: AKo
  // at 1.25 with s = 0.5 falls in the last tier and weighs 12 × 0.25 = 3. No tier is zero, so
  // every class can still come up.
  const double a = std::fabs(ev), combos = handClass(cls).comboCount();
  if (a < 0.3 * s) return combos * 6;
  if (a < s) return combos * 3;
  if (a < 2.5 * s) return combos;
  return combos * 0.25;
}

int drawPushFoldClass(Rng& rng, const std::array<double, kClassCount>& ev, double s) {
  std::array<double, kClassCount> w{};
  for (int c = 0; c < kClassCount; ++c) w[c] = pushFoldWeight(c, ev[c], s);
  return drawPositiveWeighted(w, rng);
}

// Expects a valid class index. The coin flip varies which card is shown first, so that the stored
// order of the combo does not show through.
std::vector<Card> dealClass(Rng& rng, int cls) {
  const HandClass& h = handClass(cls);
  const Combo& c = h.combos[rng.integer(h.comboCount())];
  if (rng.chance(0.5)) return {c.a, c.b};
  return {c.b, c.a};
}

// The two windows overlap only strictly between -0.05 and 0.05, where both choices count as right:
// 0.03 accepts both, with the action as best. At exactly 0.05 only the action is accepted, and at
// -0.05 only fold. An EV of zero makes the action best.
ChoiceAnswer pushFoldAnswer(double ev) {
  ChoiceAnswer a;
  if (ev > -0.05) a.correct.push_back(0);
  if (ev < 0.05) a.correct.push_back(1);
  a.best = ev >= 0 ? 0 : 1;
  return a;
}

// The two lists run parallel, one entry per action. The best index must be settled first, because
// the second pass measures every action against it.
ChoiceAnswer solverAnswer(const std::vector<double>& freq, const std::vector<double>& ev) {
  ChoiceAnswer a;
  for (size_t i = 1; i < ev.size(); ++i)
    if (ev[i] > ev[a.best]) a.best = static_cast<int>(i);
  // The slack keeps float noise from rejecting a borderline action. With EVs stored as 1.1f and
  // 1.05f, the second lies about 0.00000007 below the limit and still counts.
  for (size_t i = 0; i < ev.size(); ++i)
    if (freq[i] >= 0.1 - kEvTolerance || ev[i] >= ev[a.best] - 0.05 - kEvTolerance) a.correct.push_back(static_cast<int>(i));
  return a;
}

double solverGapMultiplier(double gap) {
  if (gap < 0.15) return 6;
  if (gap < 0.5) return 3;
  if (gap < 1.5) return 1;
  return 0.3;
}

// Needs a spot whose node and solution are set. It weights the classes, draws one, then reads that
// hand's own frequencies and EVs to judge the choices.
std::optional<LearnQuestion> solverQuestionAt(Rng& rng, const std::string& notion, const SolverSpot& spot) {
  const DecisionNode& node = *spot.node;
  const CoachFigures fig = coachNodeFigures(*spot.solution, node, 0);
  const size_t q = node.actions.size();
  std::array<double, kClassCount> w{};
  for (int c = 0; c < kClassCount; ++c) {
    if (!(spot.reach[c] >= kMinSolverReach)) continue;
    // A node with a single action has no second-best EV; 9 puts it in the lowest tier of
    // solverGapMultiplier.
    double gap = 9;
    if (q > 1) {
      // Keeps the two highest EVs in one pass. EVs of 0.2, 0.1 and 0.15 end with 0.2 and 0.15, a
      // gap of 0.05 and multiplier 6. Two actions tied for best give a gap of zero.
      double first = -1e300, second = -1e300;
      for (size_t a = 0; a < q; ++a) {
        const double e = fig.evAll[a][c];
        if (e > first) {
          second = first;
          first = e;
        } else if (e > second) {
          second = e;
        }
      }
      gap = first - second;
    }
    // Reach times combos is how many combos of the class arrive here. Half of AKo with a gap of
    // 0.3 weighs 0.5 × 12 × 3 = 18.
    w[c] = spot.reach[c] * handClass(c).comboCount() * solverGapMultiplier(gap);
  }
  const int cls = drawPositiveWeighted(w, rng);
  // No class passed the reach limit, so there is nothing to draw. This must come before the class
  // is used as an index.
  if (cls < 0) return std::nullopt;
  const SolverHand hand = solverHand(spot, cls);
  LearnQuestion out;
  out.notion = notion;
  out.cards = dealClass(rng, cls);
  out.hand = handClass(cls).name;
  const Text role = roleText(spot.players, node.p), before = actionsBefore(spot);
  out.context = both([&](Lang l) {
    return inLang(formatText(spot.players), l) + ", " + bb(spot.depth, l) + frEn(l, " effectifs, ", " effective, ") +
           (spot.ante > 0 ? "ante " + bb(spot.ante, l) : std::string(frEn(l, "sans ante", "no ante"))) + ". " + frEn(l, "Tu es ", "You are ") +
           inLang(role, l) + ". " + inLang(before, l);
  });
  out.ask = {"Que joues-tu ?", "What do you play?"};
  // Choices and table rows are filled in node action order, the order of hand.freq and hand.ev, so
  // the indices from solverAnswer point at the right choice.
  for (size_t a = 0; a < q; ++a) {
    out.choices.push_back(actionLabel(spot, static_cast<int>(a)));
    out.table.push_back({out.choices.back(), hand.freq[a], hand.ev[a]});
  }
  const ChoiceAnswer ans = solverAnswer(hand.freq, hand.ev);
  out.correct = ans.correct;
  out.best = ans.best;
  out.demo = {solverSaysBlock(spot, cls), fullRangeBlock(spot)};
  out.source = solverSource(spot);
  return out;
}

// ---- generators --------------------------------------------------------------------

bool needsSolverData(std::string_view notion) { return solverRule(notion) != nullptr; }

// Solver notions are looked up last in the rule table, so adding a rule there is enough to make
// its notion available here.
std::optional<LearnQuestion> generateQuestion(Rng& rng, std::string_view notion) {
  if (notion == "pot-odds") return potOddsQuestion(rng);
  if (notion == "call-shove") return callShoveQuestion(rng);
  if (notion == "push-hu") return pushHuQuestion(rng);
  if (notion == "push-multi") return pushMultiQuestion(rng);
  if (notion == "icm-basics") return icmBasicsQuestion(rng);
  if (notion == "icm-call") return icmCallQuestion(rng);
  if (const SolverRule* rule = solverRule(notion)) return solverQuestion(rng, *rule);
  return std::nullopt;
}

// Each run continues from where the Rng stopped, so a retry draws a different scenario. Permanent
// failures, such as an unknown notion, simply fail all the runs.
std::optional<LearnQuestion> makeQuestion(Rng& rng, std::string_view notion) {
  for (int i = 0; i < kQuestionTries; ++i)
    if (std::optional<LearnQuestion> q = generateQuestion(rng, notion)) return q;
  return std::nullopt;
}

// The result can be shorter than the sum of the counts, so callers have to go by its size.
std::vector<LearnQuestion> drawExam(Rng& rng, const std::vector<std::pair<std::string, int>>& entries) {
  std::vector<LearnQuestion> out;
  for (const auto& [notion, count] : entries)
    for (int k = 0; k < count; ++k)
      if (std::optional<LearnQuestion> q = makeQuestion(rng, notion)) out.push_back(std::move(*q));
  rng.shuffle(out);
  return out;
}

}  // namespace vaskel
