/*
 * Checks the question generators by reading the numbers back out of the English wording and
 * recomputing the answer from them, so text and accepted choice must agree. Most tests loop over
 * fixed seeds to cover many scenarios and still be repeatable. The weighting and answer rules are
 * also tested directly with values on and near their limits. Tests that need the stored preflop
 * solutions skip themselves when these are absent, and one test empties that shared data and has
 * to restore it for the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "core/equity.h"
#include "core/format.h"
#include "icm/icm.h"
#include "strategy/preflop/coach_data.h"
#include "strategy/pushfold/pushfold.h"
#include "training/learn_catalogue.h"
#include "training/learn_questions.h"

namespace vaskel {
namespace {

// English amounts of a context ("1,000", "2.5") as numbers, in order.
std::vector<double> numbersIn(const std::string& text) {
  std::vector<double> out;
  static const std::regex number(R"((\d[\d,]*(\.\d+)?))");
  // A match may swallow a comma that ends a phrase, as in "A 3,000, B", which is why all commas
  // are erased before conversion. Works on English text only, where the comma is never a decimal
  // sign. Numbers in labels count too: "9-handed" yields 9.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    std::string s = (*it)[1];
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    out.push_back(std::stod(s));
  }
  return out;
}

// A missing question is reported without stopping the test, and an empty one is returned. Callers
// therefore assert sizes before indexing.
LearnQuestion question(std::string_view notion, double seed) {
  Rng rng(seed);
  std::optional<LearnQuestion> q = makeQuestion(rng, notion);
  EXPECT_TRUE(q.has_value()) << notion << " seed " << seed;
  return q.value_or(LearnQuestion{});
}

// Equity of a class against a range, summed here from the matrix and the
// card-compatible pair counts.
double matrixEquityVs(int cls, const Range& range) {
  // Average equity weighted by how often each opposing class is held. Weights 2 and 6 with
  // equities 0.5 and 0.7 give 5.2 / 8 = 0.65. The range must contain at least one compatible hand,
  // otherwise this divides zero by zero.
  double num = 0, den = 0;
  for (int l = 0; l < kClassCount; ++l) {
    const double w = range[l] * pairCount(cls, l);
    num += w * matrixEquity(cls, l);
    den += w;
  }
  return num / den;
}

// States the acceptance rule a second time instead of calling pushFoldAnswer, so a change there
// shows up here. The size assertion leaves only this helper, not the calling test.
void expectPushFoldAnswer(const LearnQuestion& q, double ev) {
  ASSERT_EQ(q.choices.size(), 2u);
  std::vector<int> ok;
  if (ev > -0.05) ok.push_back(0);
  if (ev < 0.05) ok.push_back(1);
  EXPECT_EQ(q.correct, ok) << q.hand << " EV " << ev;
  EXPECT_EQ(q.best, ev >= 0 ? 0 : 1) << q.hand << " EV " << ev;
}

TEST(LearnNumberChoices, KeepsDistinctPositiveValuesBelowTheCapAtMostThreeWrong) {
  const auto whole = [](double x) { return pct(x, Lang::En); };
  struct Case {
    double answer;
    std::vector<double> candidates;
    std::set<std::string> expected;
  } cases[] = {
      {0.25, {0.333, 0.5, 0.2, 0.125, 0.32}, {"25%", "33%", "50%", "20%"}},  // the fourth wrong one is dropped
      {0.25, {0.251, 0.249, 0.3}, {"25%", "30%"}},                         // same text as the answer
      {0.6, {0.96, 0.95, -0.1, 0, 0.52}, {"60%", "52%"}},                  // at or above the cap, not above 0
      {0.1, {0.2, 0.2, 0.3, 0.4}, {"10%", "20%", "30%", "40%"}},           // a repeated candidate counts once
  };
  // In the first case 0.333, 0.5 and 0.2 fill the three wrong places, so 0.125 is never examined.
  for (const Case& c : cases) {
    for (double seed : {1.0, 2.0, 3.0}) {
      Rng rng(seed);
      const NumberChoices nc = numberChoices(rng, c.answer, c.candidates, 0.95, whole);
      // Compared as sets because the order is shuffled; the size check after it catches a repeated
      // text that a set would hide.
      EXPECT_EQ(std::set<std::string>(nc.texts.begin(), nc.texts.end()), c.expected);
      EXPECT_EQ(nc.texts.size(), c.expected.size());
      EXPECT_EQ(nc.texts[nc.correct], whole(c.answer));
      // Values and texts must be shuffled together, since the English choices are later written
      // from the values.
      for (size_t i = 0; i < nc.texts.size(); ++i) EXPECT_EQ(whole(nc.values[i]), nc.texts[i]);
    }
  }
  // The order comes from the generator: some seed moves the answer off the front.
  bool moved = false;
  // A single seed could leave the answer in front by chance, so up to 20 are tried, stopping at
  // the first that moves it.
  for (double seed = 0; seed < 20 && !moved; ++seed) {
    Rng rng(seed);
    moved = numberChoices(rng, 0.25, {0.333, 0.5, 0.2}, 0.95, whole).correct != 0;
  }
  EXPECT_TRUE(moved);
}

TEST(LearnPotOdds, AnswerIsBetOverPotPlusTwoBets) {
  const std::set<double> pots = {4, 6, 8, 10, 12, 15, 20, 24, 30, 40};
  for (double seed = 0; seed < 60; ++seed) {
    const LearnQuestion q = question("pot-odds", seed);
    const std::vector<double> n = numbersIn(q.context.en);
    ASSERT_GE(n.size(), 2u) << q.context.en;
    // The context gives the pot, then the bet; digits of the fraction label come after and are
    // ignored.
    const double pot = n[0], bet = n[1];
    EXPECT_TRUE(pots.count(pot)) << pot;
    // Twice the bet must be a whole number.
    EXPECT_DOUBLE_EQ(std::fmod(bet * 2, 1), 0) << "bet rounded to half a BB: " << bet;
    ASSERT_EQ(q.correct.size(), 1u);
    EXPECT_EQ(q.choices[q.correct[0]].en, pct(bet / (pot + 2 * bet), Lang::En)) << q.context.en;
    EXPECT_EQ(q.choices[q.correct[0]].fr, pct(bet / (pot + 2 * bet), Lang::Fr));
    EXPECT_EQ(q.best, q.correct[0]);
    EXPECT_GE(q.choices.size(), 2u);
    EXPECT_LE(q.choices.size(), 4u);
    std::set<std::string> texts;
    for (const Text& c : q.choices) {
      texts.insert(c.en);
      // The conversion stops at the percent sign, so "33.3%" reads as 33.3. This enforces the 0.95
      // cap on the text the player sees.
      EXPECT_LT(std::stod(c.en), 95) << c.en;
    }
    EXPECT_EQ(texts.size(), q.choices.size());
    ASSERT_EQ(q.demo.size(), 1u);
  }
}

TEST(LearnPushFold, CallShoveFollowsTheSignOfTheCallEv) {
  ASSERT_TRUE(hasEquityMatrix());
  for (double seed = 0; seed < 40; ++seed) {
    const LearnQuestion q = question("call-shove", seed);
    // The heads-up context has no player count, so the stack is its first number.
    const double S = numbersIn(q.context.en).at(0);
    const int cls = classByName(q.hand);
    ASSERT_GE(cls, 0);
    ASSERT_EQ(q.cards.size(), 2u);
    // The two dealt cards must belong to the class named in the question.
    EXPECT_EQ(classOf(q.cards[0], q.cards[1]), cls);
    const Range& push = cachedPushFold(S, -1, 2, 0)->push;
    // Same call EV as the generator, but the equity comes from the sum in this file, which also
    // checks the engine's range equity.
    expectPushFoldAnswer(q, matrixEquityVs(cls, push) * 2 * S - (S - 1));
  }
}

TEST(LearnPushFold, ShovesFollowTheEngineEvAgainstBestResponses) {
  for (double seed = 0; seed < 30; ++seed) {
    const LearnQuestion q = question("push-hu", seed);
    const double S = numbersIn(q.context.en).at(0);
    EXPECT_TRUE(S >= 4 && S <= 9 && S == std::floor(S)) << S;
    const int cls = classByName(q.hand);
    // The generator computes the calling ranges itself and then prices the hand; this goes through
    // the single engine function that should give the same EV.
    expectPushFoldAnswer(q, pushEvVsBestResponse(cls, pushFoldSpot(S, -1, 2, 0), cachedPushFold(S, -1, 2, 0)->push));
  }
  // Listed in seat order, so an index in this list is the seat number.
  const std::vector<std::string> names = {"UTG", "UTG+1", "MP", "LJ", "HJ", "CO", "BTN", "SB"};
  for (double seed = 0; seed < 30; ++seed) {
    const LearnQuestion q = question("push-multi", seed);
    const double S = numbersIn(q.context.en).at(1);  // after "9-handed"
    // Passed on as the ante amount: true becomes 1 BB, false 0.
    const bool ante = q.context.en.find("ante 1 BB") != std::string::npos;
    int seat = -1;
    // The space before and the full stop after the name keep "UTG" from matching inside "UTG+1".
    for (int s = 0; s < 8; ++s)
      if (q.context.en.find(" " + names[s] + ". ") != std::string::npos) seat = s;
    ASSERT_GE(seat, 0) << q.context.en;
    // Confirms the seat conversion: the SB, seat 7, is position -1 and the others are 6 - seat, so
    // UTG is 6 and the button 0.
    EXPECT_DOUBLE_EQ(shoveEv(S, 9, seat, ante, classByName(q.hand)),
                     pushEvVsBestResponse(classByName(q.hand), pushFoldSpot(S, seat == 7 ? -1 : 6 - seat, 9, ante),
                                          cachedPushFold(S, seat == 7 ? -1 : 6 - seat, 9, ante)->push));
    expectPushFoldAnswer(q, shoveEv(S, 9, seat, ante, classByName(q.hand)));
  }
}

TEST(LearnPushFold, HandWeightsFavourCloseDecisions) {
  // A pair, a suited and an offsuit hand cover the three combo counts: 6, 4 and 12.
  const int aa = classByName("AA"), aks = classByName("AKs"), ako = classByName("AKo");
  EXPECT_DOUBLE_EQ(pushFoldWeight(aa, 0.1, 0.5), 36);    // 6 combos × 6
  EXPECT_DOUBLE_EQ(pushFoldWeight(aks, -0.4, 0.5), 12);  // 4 × 3
  EXPECT_DOUBLE_EQ(pushFoldWeight(ako, 1.2, 0.5), 12);   // 12 × 1
  EXPECT_DOUBLE_EQ(pushFoldWeight(ako, 1.25, 0.5), 3);   // 12 × 0.25
  // 0.17 is below 0.3 × 0.6 = 0.18 and takes the top factor; with the shove scale the limit would
  // be 0.15 and the weight 36.
  EXPECT_DOUBLE_EQ(pushFoldWeight(ako, 0.17, 0.6), 72);  // calls: s = 0.6
  EXPECT_EQ(pushFoldAnswer(0.03).correct, (std::vector<int>{0, 1}));
  EXPECT_EQ(pushFoldAnswer(0.03).best, 0);
  EXPECT_EQ(pushFoldAnswer(-0.03).best, 1);
  EXPECT_EQ(pushFoldAnswer(-0.2).correct, (std::vector<int>{1}));
}

// The explanation blocks add up: their EV line and the engine check agree.
TEST(LearnExplain, ShoveEvBlocksMatchTheEngineCheck) {
  for (double S : {4.0, 7.0, 9.0})
    for (const char* name : {"K4o", "22", "T9s"}) {
      const ExplainBlock b = shoveEvHuBlock(S, classByName(name));
      // The line before last ends with the computed EV and the last one holds the engine's figure
      // from character 14 on. The comparison is made on text, so rewording that prefix moves the
      // offset.
      const size_t n = b.lines.size();
      EXPECT_EQ(b.lines[n - 2].en.substr(b.lines[n - 2].en.rfind('=')), "= " + b.lines[n - 1].en.substr(14)) << name << " " << S;
    }
  for (int seat : {0, 5, 7})
    for (double ante : {0.0, 1.0}) {
      const ExplainBlock b = multiShoveEvBlock(8, 9, seat, ante, classByName("A7o"));
      const size_t n = b.lines.size();
      EXPECT_EQ(b.lines.back().fr.rfind("Contrôle par le moteur", 0), 0u);
      EXPECT_EQ(b.lines[n - 3].en.rfind("Nobody calls", 0), 0u);
      // One line for each player behind plus four fixed ones: seat 0 gives 12 lines, seat 5 gives
      // 7, and the SB 5.
      EXPECT_EQ(b.lines.size(), (seat == 7 ? 1u : 8u - seat) + 4) << "one line per caller";
      const std::string engine = signedIfNonZero(shoveEv(8, 9, seat, ante, classByName("A7o")), 2, Lang::En) + " BB";
      EXPECT_NE(b.lines[n - 2].en.find("= " + engine + " for A7o"), std::string::npos) << b.lines[n - 2].en << " vs " << engine;
    }
  const ExplainBlock need = equityNeededBlock(10, 5);
  // Pot 10 and bet 5: calling 5 makes a final pot of 20.
  EXPECT_NE(need.lines[3].en.find("5 ÷ 20 = 25%."), std::string::npos) << need.lines[3].en;
}

TEST(LearnIcm, BasicsAnswerIsTheIcmValue) {
  for (double seed = 0; seed < 30; ++seed) {
    const LearnQuestion q = question("icm-basics", seed);
    const std::vector<double> n = numbersIn(q.context.en);  // three stacks, three prizes
    ASSERT_EQ(n.size(), 6u) << q.context.en;
    // Only A and B are searched for; anything else is taken as C.
    const int who = q.ask.en.find(" A's") != std::string::npos ? 0 : q.ask.en.find(" B's") != std::string::npos ? 1 : 2;
    const double value = icmEquity({n[0], n[1], n[2]}, {n[3], n[4], n[5]})[who];
    // The generator rounds with its own helper; both agree here because ICM values are positive.
    EXPECT_EQ(q.choices[q.best].en, money(std::round(value * 10) / 10, Lang::En)) << q.context.en;
    EXPECT_EQ(q.demo.at(0).lines.size(), 7u);
  }
}

TEST(LearnIcm, CallThresholdFromTheThreeIcmOutcomes) {
  for (double seed = 0; seed < 30; ++seed) {
    const LearnQuestion q = question("icm-call", seed);
    const std::vector<double> n = numbersIn(q.context.en);  // prizes, stacks, blinds
    ASSERT_EQ(n.size(), 7u) << q.context.en;
    const std::vector<double> pays = {n[0], n[1], n[2]};
    const double a = n[3], b = n[4], c = n[5];
    const bool heroA = q.context.en.find("You are A.") != std::string::npos;
    // Only chips both players hold can change hands, so the smaller stack is at risk.
    const double hero = heroA ? a : b, other = heroA ? b : a, risk = std::min(hero, c);
    // Puts the hero first whichever letter he has. ICM values depend on stack sizes and not on
    // seats, so the reordering changes nothing.
    auto value = [&](double h, double cs) { return icmEquity({h, other, cs}, pays)[0]; };
    // With the hero at 4000 and C at 18000: folding leaves 4000 and 19000, winning 9000 and 14000,
    // losing 0 and 23000. The two stacks total 23000 each time, blinds included.
    const double fold = value(hero, c + 1000), win = value(hero + risk + 1000, c - risk), lose = value(hero - risk, c + risk + 1000);
    // The equity e at which e × win + (1 - e) × lose equals fold.
    EXPECT_EQ(q.choices[q.best].en, pct((fold - lose) / (win - lose), Lang::En)) << q.context.en;
  }
}

TEST(LearnSolver, AcceptableAnswersAndBest) {
  struct Case {
    std::vector<double> freq, ev;
    std::vector<int> correct;
    int best;
  } cases[] = {
      {{0.85, 0.15}, {0.2, 0.1}, {0, 1}, 0},         // mixed at 15%
      {{0.95, 0.05}, {0.2, 0.16}, {0, 1}, 0},        // within 0.05 BB
      {{0.95, 0.05}, {0.2, 0.1}, {0}, 0},            // neither
      {{0.1, 0.9, 0}, {-1, 0.5, 0.5}, {0, 1, 2}, 1}, // 10% exactly; EV tie: the first
      {{0, 0, 1}, {-1, 1.1f, 1.05f}, {1, 2}, 1},     // float EVs on the 0.05 grid
  };
  for (const Case& c : cases) {
    const ChoiceAnswer a = solverAnswer(c.freq, c.ev);
    EXPECT_EQ(a.correct, c.correct);
    EXPECT_EQ(a.best, c.best);
  }
  // 1.5 is tested exactly because the limits are strict: it already belongs to the lowest tier.
  const double gaps[] = {0.1, 0.3, 1.0, 1.5, 9};
  const double mult[] = {6, 3, 1, 0.3, 0.3};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(solverGapMultiplier(gaps[k]), mult[k]);
}

TEST(LearnSolver, QuestionsReadTheStoredSolution) {
  if (!hasCoachData()) GTEST_SKIP() << "no preflop.bin";
  for (const LearnNotion& n : learnNotions()) {
    const std::string& notion = n.id;
    if (!needsSolverData(notion)) continue;
    for (double seed = 0; seed < 6; ++seed) {
      const LearnQuestion q = question(notion, seed);
      ASSERT_EQ(q.table.size(), q.choices.size()) << notion;
      std::vector<double> freq, ev;
      for (const LearnTableRow& r : q.table) {
        freq.push_back(r.freq);
        ev.push_back(r.ev);
      }
      // Applies the rule to the figures displayed in the table, so the accepted answers cannot
      // contradict what the player is shown.
      const ChoiceAnswer a = solverAnswer(freq, ev);
      EXPECT_EQ(q.correct, a.correct);
      EXPECT_EQ(q.best, a.best);
      EXPECT_EQ(q.ask.en, "What do you play?");
      // Finding the phrase at position 0 makes this a prefix test; format, depth and ante vary
      // after it.
      EXPECT_EQ(q.source.en.rfind("Preflop solver (Nash CFR+), ", 0), 0u);
      ASSERT_EQ(q.demo.size(), 2u);
      EXPECT_EQ(q.demo[0].title.fr, "Ce que dit le solveur");
      EXPECT_EQ(q.demo[1].title.en, "The full range in this spot");
    }
  }
}

TEST(LearnSolver, SpotPathReachAndPot) {
  if (!hasCoachData()) GTEST_SKIP() << "no preflop.bin";
  // 9-handed, 40 BB, ante 1: the BB facing the HJ's open.
  const std::optional<SolverSpot> s = solverSpot(9, 40, 1, "F4r|8");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->node->p, 8);
  ASSERT_EQ(s->path.size(), 8u);  // four folds, the open, three folds
  // Seats 0 to 3 fold first, so the HJ's open is entry 4.
  EXPECT_EQ(s->path[4].action, Action::Raise);
  EXPECT_EQ(s->raises, 1);
  const double open = s->path[4].size;
  // One BB of ante in total, the small blind, the big blind and the open.
  EXPECT_DOUBLE_EQ(s->pot, 1 + 0.5 + 1 + open);
  // The BB already has 1 BB in as its blind.
  EXPECT_DOUBLE_EQ(s->toCall, open - 1);
  EXPECT_EQ(s->reach, fullRange()) << "the BB has not acted before";
  EXPECT_EQ(actionsBefore(*s).en, "The first players fold, HJ raises to " + formatNumber(open, 2, 0, Lang::En) +
                                      " BB, the others fold to you.");
  // The opener facing the 3-bet: its reach is its opening range.
  const std::optional<SolverSpot> v = solverSpot(2, 40, 0, "F0r|1-r");
  ASSERT_TRUE(v.has_value());
  const CoachSolution& sol = *v->solution;
  const DecisionNode& root = *sol.node("F0");
  const CoachFigures open0 = coachNodeFigures(sol, root, 0);
  // The raise is searched for, so the test does not depend on the order of the root's actions.
  int raise = -1;
  for (size_t a = 0; a < root.actions.size(); ++a)
    if (root.actions[a] == Action::Raise) raise = static_cast<int>(a);
  ASSERT_GE(raise, 0);
  // The opener reaches this node only through its raise, so each class's reach must equal its
  // share in the raising range.
  for (int c = 0; c < kClassCount; ++c) EXPECT_NEAR(v->reach[c], open0.range[raise][c], 1e-6);
  // Only the first digit of the size is checked, which leaves the exact amount to the stored
  // solution.
  EXPECT_EQ(actionLabel(*v, 2).en.substr(0, 10), "4-bet to 1");
  ASSERT_EQ(v->path.size(), 2u);
  EXPECT_EQ(actionsBefore(*v).en, "You raise to " + formatNumber(v->path[0].size, 2, 0, Lang::En) + " BB, BB 3-bets to " +
                                      formatNumber(v->path[1].size, 2, 0, Lang::En) + " BB.");
  // The opener's first raise is already in the pot, so only the difference remains to be paid.
  EXPECT_DOUBLE_EQ(v->toCall, v->path[1].size - v->path[0].size);
  const std::vector<double> split = actionSplit(*v);
  double sum = 0;
  for (double x : split) sum += x;
  EXPECT_NEAR(sum, 1, 1e-6);
  for (double seed = 0; seed < 20; ++seed) {
    Rng rng(seed);
    const std::optional<LearnQuestion> q = solverQuestionAt(rng, "hu-vs-3bet", *v);
    ASSERT_TRUE(q.has_value());
    // Matches the reach limit used when the hand is drawn.
    EXPECT_GE(v->reach[classByName(q->hand)], 0.02) << q->hand << " never reaches the node often enough";
  }
}

TEST(LearnQuestions, EveryCatalogueNotionHasAGenerator) {
  if (!hasCoachData()) GTEST_SKIP() << "no preflop.bin";
  // One generator serves the whole catalogue, so each question depends on the notions drawn before
  // it.
  Rng rng(3);
  for (const LearnNotion& n : learnNotions()) {
    const std::optional<LearnQuestion> q = makeQuestion(rng, n.id);
    ASSERT_TRUE(q.has_value()) << n.id;
    EXPECT_EQ(q->notion, n.id);
    EXPECT_FALSE(q->context.fr.empty() || q->context.en.empty() || q->source.en.empty()) << n.id;
    EXPECT_FALSE(q->demo.empty()) << n.id;
    EXPECT_GE(q->choices.size(), 2u) << n.id;
  }
}

TEST(LearnQuestions, MissingSolverDataGivesNoQuestionAndEmptyExams) {
  // Replaces data shared by the whole test program. The checks that follow are all non-fatal, so
  // the reset below is reached even when one of them fails.
  setCoachData({});
  Rng rng(7);
  for (const LearnNotion& n : learnNotions()) EXPECT_EQ(makeQuestion(rng, n.id).has_value(), !needsSolverData(n.id)) << n.id;
  EXPECT_TRUE(drawExam(rng, {{"hu-sb-first", 4}, {"hu-bb-vs-limp", 3}, {"hu-vs-3bet", 3}}).empty());
  // The two solver questions are dropped, which leaves 2 + 3 = 5.
  const std::vector<LearnQuestion> part = drawExam(rng, {{"pot-odds", 2}, {"call-shove", 3}, {"hu-bb-defense", 2}});
  EXPECT_EQ(part.size(), 5u);
  resetCoachData();
  EXPECT_FALSE(makeQuestion(rng, "no-such-notion").has_value());
}

TEST(LearnQuestions, ExamDrawsEachEntryAndShuffles) {
  Rng rng(11);
  const std::vector<LearnQuestion> exam = drawExam(rng, {{"pot-odds", 2}, {"call-shove", 3}, {"icm-call", 5}});
  ASSERT_EQ(exam.size(), 10u);
  std::map<std::string, int> count;
  for (const LearnQuestion& q : exam) ++count[q.notion];
  EXPECT_EQ(count, (std::map<std::string, int>{{"call-shove", 3}, {"icm-call", 5}, {"pot-odds", 2}}));
  bool interleaved = false;
  // In entry order the icm-call questions would fill positions 5 to 9, so finding one among the
  // first five proves the list was mixed.
  for (size_t i = 0; i + 1 < exam.size(); ++i) interleaved = interleaved || (exam[i].notion == "icm-call" && i < 5);
  EXPECT_TRUE(interleaved) << "the list is shuffled, not in entry order";
}

}  // namespace
}  // namespace vaskel
