/*
 * Checks the quiz and timed drills from their helpers up to the JSON commands. Fixed tables pin
 * bet rounding, answer parsing and grading at their edges, while seeded loops draw many questions
 * and test properties that must hold whatever was dealt. The central property is a round trip: an
 * answer is formatted as text, parsed back as if typed, and must be graded right despite the
 * rounding. The display language is shared state that changes both labels and number formats, so
 * tests that compare text set it first and put French back when they finish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "api/registry.h"
#include "core/eval.h"
#include "core/text.h"
#include "engine/outs.h"
#include "training/drills.h"
#include "training/drills_quiz.h"
#include "training/drills_timed.h"

namespace vaskel {
namespace {

// Scoped language switch: the destructor sets French rather than whatever was active before.
// Because it runs on scope exit, it also takes effect when a failed ASSERT returns early from a
// test.
struct English {
  English() { setLanguage(Lang::En); }
  ~English() { setLanguage(Lang::Fr); }
};

// Bets land on the nearest 0.5 BB, halves going up, and the label gains "≈" when the result
// differs from the exact fraction. A third of 10 is 3.33, which becomes 3.5 and is marked; a third
// of 6 is exactly 2 and is not.
TEST(QuizBet, RoundsToHalfBigBlindsAndMarksTheRounding) {
  English en;
  struct Case {
    double pot;
    int size;
    double bet;
    const char* label;
  } cases[] = {
      {6, 0, 1.5, "a quarter pot"},         // 1.5 exactly
      {10, 1, 3.5, "≈ a third pot"},        // 3.33 → 3.5
      {8, 0, 2, "a quarter pot"},
      {6, 1, 2, "a third pot"},
      {15, 3, 10, "two-thirds pot"},
      {12, 4, 9, "three-quarters pot"},
      {15, 4, 11.5, "≈ three-quarters pot"},  // 11.25 → 11.5 (halves up)
      {40, 7, 80, "2× pot"},
  };
  for (const Case& c : cases) {
    const QuizBet b = quizBet(c.pot, c.size);
    EXPECT_DOUBLE_EQ(b.bet, c.bet) << c.pot << " " << c.size;
    EXPECT_EQ(b.label, c.label) << c.pot << " " << c.size;
  }
  // A quarter of 2 is 0.5, already a multiple of 0.5, but the 1 BB floor lifts it to 1. The floor
  // counts as rounding, so the label is marked too.
  EXPECT_DOUBLE_EQ(quizBet(2, 0).bet, 1);  // never below 1 BB
  EXPECT_EQ(quizBet(2, 0).label, "≈ a quarter pot");
}

// The escaped bytes are UTF-8 no-break spaces, narrow and ordinary, which must be stripped like
// plain ones. "1e3" and "inf" are refused although standard C number parsing would accept them,
// and a unit alone leaves nothing to read.
TEST(QuizAnswer, ParserStripsUnitsAndReadsDecimalCommas) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"33,3 %", 33.3}, {"12 combos", 12}, {"12 COMBO", 12}, {"1combo", 1}, {"4.5bb", 4.5}, {" 4,5 BB ", 4.5},
      {"\xE2\x80\xAF" "25\xC2\xA0%", 25}, {"-2", -2}, {".5", 0.5}, {"0", 0},
      {"", std::nullopt}, {"  ", std::nullopt}, {"%", std::nullopt}, {"combos", std::nullopt},
      {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt},
      {"12 chips", std::nullopt}, {"3,5:1", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto v = parseQuizAnswer(c.text);
    // Presence is compared first and fatally, so the dereference of the expected value below
    // happens only when both sides hold one.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.value) << '"' << c.text << '"';
    }
  }
}

// The close band is max(3 × tol, floor), the floor being 3 for "%" and 1 otherwise. For 44.4% it
// is 3 points: 47 is 2.6 off and close, 48 is 3.6 off and wrong. For 12.34 BB it is 1.5, so 13.9,
// at 1.56 off, is wrong. With zero tolerance on combos it is 1, so 13 is close and 10 is wrong.
TEST(QuizGrade, ToleranceAndCloseBand) {
  English en;
  QuizQuestion pct;
  pct.kind = "number";
  pct.unit = "%";
  pct.answer = 44.4;
  pct.tol = 1;
  QuizQuestion bb = pct;
  bb.unit = "BB";
  bb.answer = 12.34;
  bb.tol = 0.5;
  QuizQuestion combos = pct;
  combos.unit = "combos";
  combos.answer = 12;
  combos.tol = 0;
  struct Case {
    const QuizQuestion* q;
    double given;
    QuizVerdict verdict;
  } cases[] = {
      {&pct, 44.4, QuizVerdict::Right}, {&pct, 45.4, QuizVerdict::Right},  // at the tolerance
      {&pct, 47, QuizVerdict::Close},   {&pct, 41.4, QuizVerdict::Close},  // within 3 points
      {&pct, 48, QuizVerdict::Wrong},
      {&bb, 13.3, QuizVerdict::Close},  // 0.96 off: within max(1.5, 1)
      {&bb, 13.9, QuizVerdict::Wrong},
      {&combos, 12, QuizVerdict::Right}, {&combos, 13, QuizVerdict::Close}, {&combos, 10, QuizVerdict::Wrong},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gradeQuizNumber(*c.q, c.given).verdict, c.verdict) << c.q->unit << " " << c.given;
  EXPECT_EQ(gradeQuizNumber(pct, 47).expected, "44.4%");
  EXPECT_EQ(gradeQuizNumber(pct, 47).given, "47%");
  EXPECT_EQ(gradeQuizNumber(pct, 47).tol, "1%");
  EXPECT_EQ(gradeQuizNumber(bb, 12).expected, "12.3 BB");
  EXPECT_EQ(gradeQuizNumber(combos, 12).expected, "12 combos");
  EXPECT_EQ(gradeQuizNumber(combos, 12).tol, "");
  // The same grade is written with a decimal comma and a space before the percent sign in French.
  setLanguage(Lang::Fr);
  EXPECT_EQ(gradeQuizNumber(pct, 47).expected, "44,4 %");
}

// Invariants of every generated question, over many seeds: the right
// answer typed back as the correction writes it is graded right, in both
// languages, and each family's deals obey their rules.
TEST(QuizQuestions, EveryFamilyIsConsistentOverManySeeds) {
  for (Lang lang : {Lang::Fr, Lang::En}) {
    setLanguage(lang);
    for (std::string_view family : kQuizFamilies) {
      // The generator is reseeded for each family and language, so the index in a failure message
      // leads back to the same question on every run.
      Rng rng(17);
      for (int i = 0; i < 150; ++i) {
        const QuizQuestion q = quizQuestionOf(rng, family);
        const std::string where = std::string(family) + "/" + q.topic + " #" + std::to_string(i);
        ASSERT_EQ(q.family, family);
        ASSERT_FALSE(q.prompt.empty() || q.steps.empty() || q.takeaway.empty() || q.topic.empty()) << where;
        if (q.kind == "choice") {
          ASSERT_GE(q.answer, 0) << where;
          // The answer doubles as an index into the choices, so its range is checked before it is
          // cast and graded.
          ASSERT_LT(q.answer, q.choices.size()) << where;
          EXPECT_EQ(gradeQuizChoice(q, static_cast<int>(q.answer)).verdict, QuizVerdict::Right) << where;
        } else {
          ASSERT_EQ(q.kind, "number") << where;
          ASSERT_TRUE(std::isfinite(q.answer)) << where;
          // The expected text is rounded to 0.1, so parsing it can give a slightly different
          // number from the stored answer. The tolerance has to absorb that gap, and the parser
          // has to cope with the unit and the French comma.
          const auto typed = parseQuizAnswer(gradeQuizNumber(q, q.answer).expected);
          ASSERT_TRUE(typed) << where;
          EXPECT_EQ(gradeQuizNumber(q, *typed).verdict, QuizVerdict::Right) << where;
        }
        // Topics are translated, so both spellings are tested; matching one alone would skip these
        // checks in the other language.
        if (q.topic == "value versus bluffs" || q.topic == "valeur contre bluffs") {
          ASSERT_EQ(q.board.size(), 5u);
          std::vector<Card> board = q.board;
          // The board alone must make nothing, and adding the hero's cards must make exactly one
          // pair. With the rank match below, that pair is the hero's first card with the third
          // board card.
          EXPECT_EQ(handCategory(evaluateHand(board)), HIGH) << where;
          board.insert(board.end(), q.hero.begin(), q.hero.end());
          EXPECT_EQ(handCategory(evaluateHand(board)), PAIR) << where;
          EXPECT_EQ(rankOf(q.hero[0]), rankOf(q.board[2])) << where;
        }
        if (family == "tirage") {
          ASSERT_EQ(q.board.size(), 4u);
          const auto o = countOuts({q.hero[0], q.hero[1]}, q.board);
          ASSERT_TRUE(o) << where;
          // Eight outs is what an open-ended straight draw has; fifteen is a flush draw plus an
          // open-ended one, 9 + 8 - 2 shared cards.
          EXPECT_GE(o->outs, 8);
          EXPECT_LE(o->outs, 15);
        }
      }
    }
  }
  setLanguage(Lang::Fr);
}

TEST(QuizQuestions, SuitedOnlyBluffsCountAtMostFourCombosLessTheHeroBlockers) {
  English en;
  Rng rng(5);
  int seen = 0;
  for (int i = 0; i < 400 && seen < 20; ++i) {
    const QuizQuestion q = quizQuestionOf(rng, "combos");
    // The topic test comes first, so the second context line is read only for questions of this
    // topic.
    if (q.topic != "value versus bluffs" || q.context[1].find("(suited only)") == std::string::npos) continue;
    ++seen;
    for (const std::string& step : q.steps) {
      if (step.find("(bluff)") == std::string::npos) continue;
      // "JTs: 3 suits with both cards left = 3 combos (bluff)"
      const int hi = rankFromChar(step[0]), lo = rankFromChar(step[1]);
      int blocked = 0;
      for (int s = 0; s < 4; ++s) {
        bool dead = false;
        // A suit is dead if the hero holds either of its two cards, and holding both still counts
        // once. A hero with one jack against JTs leaves 4 - 1 = 3 combos.
        for (Card c : q.hero) dead |= c == makeCard(hi, s) || c == makeCard(lo, s);
        blocked += dead;
      }
      // The count follows the last "= " in the step, and the conversion stops at the space before
      // "combos".
      const int n = std::stoi(step.substr(step.rfind("= ") + 2));
      EXPECT_EQ(n, 4 - blocked) << step;
    }
  }
  // Without this minimum the test could pass having met no suited-only question.
  EXPECT_GE(seen, 5);
}

// This parser is stricter than the quiz one: it drops a single "%" or a ":1" ratio ending, so
// "3:2", a doubled "%" and "12 bb" are refused.
TEST(TimedAnswer, ParserDropsPercentAndRatioSuffix) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"3,5:1", 3.5}, {"19.6%", 19.6}, {" 19,6 % ", 19.6}, {"3.5 : 1", 3.5}, {"12", 12},
      {"", std::nullopt}, {"%", std::nullopt}, {"19.6%%", std::nullopt}, {"3:2", std::nullopt}, {"12 bb", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto v = parseTimedAnswer(c.text);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.value) << '"' << c.text << '"';
    }
  }
}

// On-time points fall in a straight line from 100 to 50 at the limit: 7500 ms of 15000 gives 75,
// 3000 gives 90. One millisecond past the limit gives a flat 25, however late. A wrong value, NaN
// included, scores 0 even when fast.
TEST(TimedGrade, PointsFallWithTimeAndALateAnswerScoresTwentyFive) {
  TimedQuestion q;
  q.answer = 19.6;
  q.tol = 2;
  q.limitMs = 15000;
  struct Case {
    double value, ms;
    bool ok, onTime;
    int points;
  } cases[] = {
      {19.6, 0, true, true, 100},      {19.6, 15000, true, true, 50},  {19.6, 15001, true, false, 25},
      {21.6, 7500, true, true, 75},    {21.7, 100, false, true, 0},    {19.6, 60000, true, false, 25},
      {17.6, 3000, true, true, 90},    {NAN, 10, false, true, 0},
  };
  for (const Case& c : cases) {
    const TimedGrade g = gradeTimed(q, c.value, c.ms);
    EXPECT_EQ(g.ok, c.ok) << c.value << " " << c.ms;
    EXPECT_EQ(g.onTime, c.onTime) << c.value << " " << c.ms;
    EXPECT_EQ(g.points, c.points) << c.value << " " << c.ms;
  }
}

TEST(TimedQuestions, EveryKindIsConsistentOverManySeeds) {
  for (Lang lang : {Lang::Fr, Lang::En}) {
    setLanguage(lang);
    for (std::string_view kind : kTimedKinds) {
      Rng rng(29);
      for (int i = 0; i < 120; ++i) {
        const TimedQuestion q = timedQuestionOf(rng, kind);
        const std::string where = std::string(kind) + " #" + std::to_string(i);
        // Implied odds fall back to a pot-odds question when no draw needs 1 BB more.
        ASSERT_TRUE(q.kind == kind || (kind == "implied" && q.kind == "potOdds")) << where;
        ASSERT_FALSE(q.prompt.empty() || q.solution.empty() || q.title.empty()) << where;
        ASSERT_GT(q.limitMs, 0);
        std::string typed = timedValueText(q.answer, q.unit);
        // Removes the three bytes of the " BB" ending, because the timed parser refuses that unit.
        if (q.unit == "bb") typed.resize(typed.size() - 3);  // the field shows the unit; players type the number
        const auto v = parseTimedAnswer(typed);
        ASSERT_TRUE(v) << where << " " << typed;
        EXPECT_TRUE(gradeTimed(q, *v, 0).ok) << where << " " << typed;
        if (q.kind == "outs" || q.kind == "outsPct" || q.kind == "implied") {
          const auto o = countOuts({q.hole[0], q.hole[1]}, q.board);
          ASSERT_TRUE(o) << where;
          std::vector<Card> all = q.board;
          all.insert(all.end(), q.hole.begin(), q.hole.end());
          // The hero must not already hold better than a pair, on the board or with it, so the
          // outs describe a hand still to be improved.
          EXPECT_LE(handCategory(evaluateHand(all)), PAIR) << where;
          if (q.kind == "outs") {
            EXPECT_EQ(q.answer, o->outs) << where;
          }
        }
        if (q.kind == "eqRange") {
          ASSERT_GE(q.heroCls, 0);
          EXPECT_NE(q.villainCls, q.heroCls);
          // A negative villain class stands for a range; otherwise the opponent is a single class,
          // which must differ from the hero's.
          EXPECT_EQ(q.hasRange, q.villainCls < 0);
        }
      }
    }
  }
  setLanguage(Lang::Fr);
}

TEST(TimedQuestions, FallbackDealIsADraw) {
  // Four cards of a suit are seen, leaving 13 - 4 = 9 outs.
  const DrawDeal d = fallbackDraw();
  EXPECT_EQ(d.outs.outs, 9);
  EXPECT_EQ(d.outs.label.en, "flush draw");
}

TEST(DrillCommands, SameSeedSameQuestionAndGradeRoundTrip) {
  using api::Json;
  const Json a = api::dispatchJson("pfmaths.next", {{"seed", 42}, {"topics", {"mdf", "spr"}}});
  const Json b = api::dispatchJson("pfmaths.next", {{"seed", 42}, {"topics", {"mdf", "spr"}}});
  ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
  // Whole replies are compared, so the returned generator state must match as well as the
  // question.
  EXPECT_EQ(a, b);
  const Json& q = a["result"]["question"];
  EXPECT_TRUE(q["family"] == "mdf" || q["family"] == "spr");
  // The next question continues from the returned state.
  const Json c = api::dispatchJson("pfmaths.next", {{"state", a["result"]["state"]}});
  ASSERT_TRUE(c["ok"].get<bool>());
  // The state has to advance, or a client that passes it back would keep getting the same draw.
  EXPECT_NE(c["result"]["state"], a["result"]["state"]);

  const Json pct = {{"kind", "number"}, {"unit", "%"}, {"answer", 44.4}, {"tol", 1}};
  const Json close = api::dispatchJson("pfmaths.grade", {{"question", pct}, {"text", "47 %"}});
  EXPECT_EQ(close["result"]["verdict"], "close");
  // A lone "%" is empty once stripped; the reply marks it as unanswered instead of grading it.
  const Json none = api::dispatchJson("pfmaths.grade", {{"question", pct}, {"text", "%"}});
  EXPECT_FALSE(none["result"]["answered"].get<bool>());
  const Json choice = {{"kind", "choice"}, {"answer", 1}, {"choices", {"Payer", "Se coucher"}}};
  const Json picked = api::dispatchJson("pfmaths.grade", {{"question", choice}, {"choice", 0}});
  EXPECT_EQ(picked["result"]["verdict"], "wrong");
  EXPECT_EQ(picked["result"]["expected"], "Se coucher");
  // Two choices allow indexes 0 and 1, so 2 is refused as an error rather than graded wrong.
  EXPECT_FALSE(api::dispatchJson("pfmaths.grade", {{"question", choice}, {"choice", 2}})["ok"].get<bool>());

  const Json timed = {{"unit", "pct"}, {"answer", 19.6}, {"tol", 2}, {"limitMs", 15000}};
  const Json late = api::dispatchJson("quick.grade", {{"question", timed}, {"text", "19,6"}, {"ms", 15001}});
  EXPECT_TRUE(late["result"]["ok"].get<bool>());
  EXPECT_FALSE(late["result"]["onTime"].get<bool>());
  EXPECT_EQ(late["result"]["points"], 25);
  // A negative elapsed time is refused, although the typed value itself parses.
  EXPECT_FALSE(api::dispatchJson("quick.grade", {{"question", timed}, {"text", "1"}, {"ms", -1}})["ok"].get<bool>());
}

}  // namespace
}  // namespace vaskel
