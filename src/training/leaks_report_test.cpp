/*
 * Checks the leak report and the replay grading on small hand-built logs whose results can be
 * worked out by hand. The report tests fill a LeakReportInput with records from dec(), call
 * leakReport and compare figures, ordering and ready-made texts in English and partly in French.
 * The date tests pin the local week and day boundaries that the weekly figures depend on. The
 * replay tests pass single records straight to the grading functions. Time comes in through fixed
 * `now` and offset values, so results don't depend on the clock or the machine's time zone.
 */
#include "training/leaks_report.h"

#include <gtest/gtest.h>

namespace vaskel {
namespace {

using Json = nlohmann::json;

// 2026-12-21 00:00 UTC, a Monday, and the Monday before.
constexpr double kMonday = 1797811200000.0;
// Exactly 604800000 ms, seven days, before kMonday.
constexpr double kMondayBefore = 1797206400000.0;
constexpr double kMinute = 60000.0;

// The offset is added to reach local time and taken off again for the result, so expected starts
// are UTC instants: a local midnight at +60 falls 60 minutes before UTC midnight, one at −300
// falls 300 minutes after it.
TEST(LeakWeeks, StartOnMondayAtLocalMidnight) {
  struct Case {
    int tz;
    double t;       // UTC
    double monday;  // expected week start, UTC
  };
  const Case cases[] = {
      // Paris in winter (UTC+1): local Monday 00:00 is Sunday 23:00 UTC.
      {60, kMonday - 61 * kMinute, kMondayBefore - 60 * kMinute},  // Sunday 23:59 local
      {60, kMonday - 60 * kMinute, kMonday - 60 * kMinute},        // Monday 00:00 local
      {60, kMonday - 30 * kMinute, kMonday - 60 * kMinute},        // Sunday 23:30 UTC, already Monday there
      // New York (UTC−5): Sunday 23:30 UTC is still Sunday afternoon.
      {-300, kMonday - 30 * kMinute, kMondayBefore + 300 * kMinute},
      {-300, kMonday + 300 * kMinute, kMonday + 300 * kMinute},
      {-300, kMonday + 299 * kMinute, kMondayBefore + 300 * kMinute},
      {0, kMonday + 6 * 86400000.0 + 1, kMonday},  // the next Sunday
  };
  // Exact equality is fine on these doubles: they hold whole milliseconds, far below 2^53.
  for (const Case& c : cases) EXPECT_EQ(weekStart(c.t, c.tz), c.monday) << c.tz << " " << c.t;
  EXPECT_EQ(localMidnight(kMonday + 5 * kMinute, 60), kMonday - 60 * kMinute);
  EXPECT_EQ(shortDate(kMonday - 60 * kMinute, 60).fr, "21 déc.");
  // The same instant gives two dates: 23:00 UTC on the 20th is already 00:00 on the 21st at +60.
  EXPECT_EQ(shortDate(kMonday - 60 * kMinute, 0).en, "Dec 20");
  // Eleven days after December 21 is January 1. This covers the change of year and the French
  // "1er", used for the first of the month instead of a plain 1.
  EXPECT_EQ(dayMonth(kMonday + 11 * 86400000.0, 0).fr, "1er janvier");
}

// Builds one graded decision. The slots of `f` are the solver's shares in the order fold, passive,
// raise, all-in. A fold is set against a solver that folds 20% and raises 80%; another category
// against one that folds 90% and raises 10%. `best` stays the same whatever `cat` and `loss` are,
// and the reports count a mistake from the loss: a record with loss 0 is correct even when `cat`
// differs from `best`.
DecisionRecord dec(double t, const std::string& tid, int64_t hid, const std::string& kind, const std::string& pos,
                   const std::string& cat, double loss, double eff = 25) {
  DecisionRecord r;
  r.t = t;
  r.tid = tid;
  r.hid = hid;
  r.kind = kind;
  r.pos = pos;
  r.n = 6;
  r.eff = eff;
  r.cat = cat;
  r.loss = loss;
  r.hand = "Q9o";
  r.label = pos + " " + kind;
  r.taken = "Fold";
  r.best = "Raise to 2.2 BB";
  r.bestFreqs = "raise 80%";
  r.f = cat == "fold" ? std::array<double, 4>{0.2, 0, 0.8, 0} : std::array<double, 4>{0.9, 0, 0.1, 0};
  return r;
}

TEST(LeakReport, PeriodFiguresTablesAndMistakes) {
  const double now = kMonday + 3 * 86400000.0;  // a Thursday
  LeakReportInput in;
  in.now = now;
  in.periodDays = 7;
  // Twenty mistakes of 0.5 BB at the button and one old decision outside the period.
  for (int i = 0; i < 20; ++i) in.log.push_back(dec(now - i * kMinute, "a:1", i, "open", "BTN", "fold", 0.5, 8));
  // One correct and one costly decision in a second tournament, at 45 BB so that they land in
  // another depth band than the 8 BB button hands.
  in.log.push_back(dec(now - 5 * kMinute, "b:2", 100, "bbDefend", "BB", "raise", 0, 45));
  in.log.push_back(dec(now - 6 * kMinute, "b:2", 101, "bbDefend", "BB", "raise", 2.0, 45));
  // Eight days old against a 7-day period. Its 9 BB loss would top the mistakes and change the
  // totals if the period filter let it through.
  in.log.push_back(dec(now - 8 * 86400000.0, "c:3", 5, "open", "UTG", "fold", 9.0));
  // The record is tied to its decision by tournament and hand id, so the 2 BB mistake alone
  // becomes replayable.
  in.hands.push_back({leakHandKey("b:2", 101), 2.0, Json{{"id", 101}}});
  const Json rep = leakReport(in);
  // `count` covers the whole log, 20 + 2 + 1, whereas the figures below cover the period's 22.
  EXPECT_EQ(rep["count"], 23);
  EXPECT_EQ(rep["handsKept"], 1);
  EXPECT_FALSE(rep["empty"].get<bool>());
  const Json& f = rep["figures"];
  EXPECT_EQ(f["decisions"], 22);
  EXPECT_EQ(f["tournamentsText"]["en"], "2 tournaments");
  EXPECT_EQ(f["errorsText"]["fr"], "21 erreurs");
  // One decision of 22 lost nothing: 4.5%, shown as 5%.
  EXPECT_EQ(f["correctText"]["en"], "5%");
  EXPECT_EQ(f["evLostText"]["en"], "−12 BB");
  // 20 × 0.5 + 2 = 12 BB lost over 22 decisions, and 12 / 22 × 100 = 54.5.
  EXPECT_EQ(f["per100Text"]["en"], "54.5 BB per 100 decisions");
  // The button lost 10 BB in total against 2 BB for the big blind, although the single worst
  // mistake is the big blind's.
  EXPECT_EQ(f["leakText"]["en"], "BTN");
  EXPECT_EQ(f["leakSub"]["en"], "Opens · −10 BB");

  // By spot: the button line has the tendency and a notion, the BB line neither.
  ASSERT_EQ(rep["spots"].size(), 2u);
  const Json& btn = rep["spots"][0];
  EXPECT_EQ(btn["key"], "open|BTN|6");
  EXPECT_FALSE(btn["small"].get<bool>());
  EXPECT_EQ(btn["tendency"]["en"], "You fold too often: 80 points more than the solver with the same hands.");
  EXPECT_EQ(btn["notion"], "open-6max");
  // rfind with position 0 can match only at the start, so this is a prefix test; the label after
  // it is left free to change.
  EXPECT_EQ(btn["workOnText"]["en"].get<std::string>().rfind("To work on in the learning path: ", 0), 0u);
  EXPECT_NE(btn["workOnText"]["en"], "To work on in the learning path: open-6max");  // the label, not the id
  ASSERT_EQ(btn["bars"].size(), 2u);  // fold and raise; nobody called or shoved
  // Played share first, then the solver's: 20 folds out of 20 against 20%.
  EXPECT_EQ(btn["bars"][0]["text"]["en"], "100% / 20%");
  EXPECT_EQ(btn["bars"][1]["tooltip"]["fr"], "Solveur 80 %");
  // The chart's gap: fold +80 points; raise is −80, no larger, so fold (first) stands.
  EXPECT_EQ(btn["gap"]["cat"], "fold");
  // 1.0 played minus 0.2 for the solver. `d` is a fraction, while `points` is the same gap in
  // whole percentage points.
  EXPECT_NEAR(btn["gap"]["d"].get<double>(), 0.8, 1e-9);
  EXPECT_EQ(btn["gap"]["points"], 80);
  EXPECT_EQ(btn["gap"]["text"]["en"], "+80 pts");
  EXPECT_EQ(btn["gap"]["colour"], btn["bars"][0]["colour"]);
  EXPECT_TRUE(rep["spots"][1]["small"].get<bool>());
  EXPECT_TRUE(rep["spots"][1]["tendency"].is_null());
  EXPECT_TRUE(rep["spots"][1]["gap"].is_null());  // 2 decisions
  EXPECT_EQ(rep["spots"][1]["notion"], "bb-defense-6max");  // lost 2 BB

  // By position in table order; the badge from 3 points, amber from 8 over 20 decisions.
  ASSERT_EQ(rep["positions"].size(), 2u);
  EXPECT_EQ(rep["positions"][0]["pos"], "BTN");
  // The badge matches the share of hands not folded minus the solver's: 0% − 80% = −80 here, and
  // 100% − 10% = +90 for the big blind. The latter stays without amber because it rests on 2
  // decisions.
  EXPECT_EQ(rep["positions"][0]["badge"]["en"], "−80 pts");
  EXPECT_TRUE(rep["positions"][0]["badgeAmber"].get<bool>());
  EXPECT_EQ(rep["positions"][1]["pos"], "BB");
  EXPECT_EQ(rep["positions"][1]["badge"]["en"], "+90 pts");
  EXPECT_FALSE(rep["positions"][1]["badgeAmber"].get<bool>());

  // By depth: only the bands with decisions, in order.
  ASSERT_EQ(rep["depths"].size(), 2u);
  EXPECT_EQ(rep["depths"][0]["band"], "lt10");
  EXPECT_EQ(rep["depths"][1]["band"], "deep");

  // At most 12 mistakes, largest first, ties most recent first.
  const Json& ms = rep["mistakes"];
  ASSERT_EQ(ms.size(), 12u);
  EXPECT_EQ(ms[0]["lossText"]["en"], "−2 BB");
  EXPECT_EQ(ms[0]["tone"], "grave");
  EXPECT_TRUE(ms[0]["replayable"].get<bool>());
  // Record i was made i minutes before `now`, so a lower hid is more recent.
  EXPECT_EQ(ms[1]["decision"]["hid"], 0);  // the most recent of the 0.5 BB ties
  EXPECT_EQ(ms[2]["decision"]["hid"], 1);
  EXPECT_EQ(ms[1]["tone"], "moyenne");
  EXPECT_FALSE(ms[1]["replayable"].get<bool>());
  EXPECT_EQ(ms[11]["rank"], 12);
  EXPECT_EQ(ms[1]["playedText"]["en"], "Played: Fold · Reference: Raise to 2.2 BB (raise 80%)");

  // An ICM verdict's frequencies already name its action.
  in.log[0].best = "Fold";
  // Appending the frequencies in brackets, as for other records, would read "Fold (Fold (ICM))".
  in.log[0].bestFreqs = "Fold (ICM)";
  EXPECT_EQ(leakReport(in)["mistakes"][1]["playedText"]["en"], "Played: Fold · Reference: Fold (ICM)");

  // 0 lifts the period limit, which brings the 8-day-old decision back: 22 + 1.
  in.periodDays = 0;
  EXPECT_EQ(leakReport(in)["figures"]["decisions"], 23);
}

TEST(LeakReport, EmptyLogAndEmptyPeriod) {
  LeakReportInput in;
  in.now = kMonday;
  Json rep = leakReport(in);
  EXPECT_TRUE(rep["empty"].get<bool>());
  EXPECT_EQ(rep["figures"]["correctText"]["en"], "—");
  EXPECT_EQ(rep["figures"]["leakSub"]["en"], "no mistakes");
  EXPECT_EQ(rep["weekly"]["current"]["lines"][0]["en"], "No graded decisions this week yet.");
  EXPECT_TRUE(rep["icm"]["headline"].is_null());
  EXPECT_FALSE(rep["icm"]["emptyText"].is_null());
  // 40 days old against the default period of 30: the log is no longer empty, but the period still
  // is.
  in.log.push_back(dec(kMonday - 40 * 86400000.0, "a:1", 1, "open", "CO", "fold", 1));
  rep = leakReport(in);
  EXPECT_FALSE(rep["empty"].get<bool>());
  EXPECT_TRUE(rep["periodEmpty"].get<bool>());
  EXPECT_TRUE(rep["mistakes"].empty());
}

TEST(LeakReport, WeeklyReviewComparesWithThePreviousWeekAndReadsTheLearningPath) {
  LeakReportInput in;
  in.tzOffsetMin = 60;
  const double monday = kMonday - 60 * kMinute;  // local midnight
  // Wednesday at local midnight, so the current week is still under way.
  in.now = monday + 2 * 86400000.0;
  // Last week: 10 vsOpen decisions losing 0.5 each at CO; this week 8 with 2 mistakes.
  for (int i = 0; i < 10; ++i) in.log.push_back(dec(monday - 1 - i * kMinute, "a:1", i, "vsOpen", "CO", "fold", 0.5));
  // The first of these falls exactly on local Monday midnight and the latest of last week's 1 ms
  // earlier, which pins the boundary: the start belongs to the new week. Last week gives 5 BB over
  // 10 decisions, or 50 per 100; this week 1 BB over 8, or 12.5, with 6 of 8 correct. Eight is
  // also the value of kTrendMinDecisions.
  for (int i = 0; i < 8; ++i)
    in.log.push_back(dec(monday + i * kMinute, "b:1", i, "vsOpen", "CO", "fold", i < 2 ? 0.5 : 0));
  in.activity = parseLearnProgress(Json{{"activity",
                                          {{{"t", monday + 1}, {"kind", "lesson"}, {"chapter", 1}},
                                           {{"t", monday + 2}, {"kind", "practice"}, {"notion", "pot-odds"}, {"ok", true}},
                                           {{"t", monday + 3}, {"kind", "exam"}, {"notion", "pot-odds"}, {"ok", false}},
                                           {{"t", monday + 4}, {"kind", "exam"}, {"chapter", 1}, {"score", 9}, {"total", 10}},
                                           {{"t", monday - 5}, {"kind", "lesson"}, {"chapter", 1}}}}}
                                        .dump())
                    .activity;
  const Json w = leakReport(in)["weekly"];
  EXPECT_EQ(w["current"]["title"]["en"], "week of December 21");
  EXPECT_EQ(w["current"]["lines"][0]["en"],
            "8 graded decisions over 1 tournament, 75% correct, 12.5 BB lost per 100 decisions (previous week: 50 over "
            "10 decisions, improving)");
  EXPECT_EQ(w["current"]["lines"][1]["en"], "Biggest leak: Facing an open CO (3 to 6 players), −1 BB over 8 decisions.");
  EXPECT_EQ(w["current"]["lines"][2]["en"], "Fewer than 50 decisions this week: the comparison is still shaky.");
  // The practice answer and the exam entry with a notion count as two questions, one of them
  // right. The exam entry with a chapter and a score gets its own part of the line. The lesson 5
  // ms before Monday belongs to the previous week.
  EXPECT_EQ(w["learning"]["en"], "Learning path: 1 lesson, 2 questions (50% correct), exams ch. 1: 9/10");
  EXPECT_EQ(w["learning"]["fr"], "Parcours : 1 leçon, 2 questions (50 % justes), examens ch. 1 : 9/10");
  ASSERT_EQ(w["trend"].size(), 1u);
  EXPECT_EQ(w["trend"][0]["text"]["en"], "Facing an open · CO · 3 to 6 players: 50 → 12.5");
  EXPECT_TRUE(w["trend"][0]["improved"].get<bool>());
  ASSERT_EQ(w["weeks"].size(), 2u);
  EXPECT_EQ(w["weeks"][0]["start"], monday);
  EXPECT_EQ(w["weeks"][0]["dateText"]["fr"], "21 déc.");
  EXPECT_EQ(w["weeks"][1]["leakText"]["en"], "Facing an open CO");
}

TEST(LeakReport, IcmSummaryCountsTournamentRecordsOnly) {
  LeakReportInput in;
  in.now = kMonday;
  auto icm = [](const std::string& src, const std::string& family, const std::string& dir, double loss, bool trap) {
    IcmLogRecord r;
    r.src = src, r.family = family, r.dir = dir, r.lossBB = loss, r.trap = trap;
    return r;
  };
  // The "entrainement" record is the one to be left out; its 3 BB loss would show up in the
  // headline at once. What remains is 1.25 + 0.5 = 1.75 BB, shown as 1.8 and with a comma in
  // French.
  in.icmLog = {icm("partie", "call", "large", 1.25, true), icm("partie", "call", "ok", 0, false),
               icm("entrainement", "push", "serre", 3, false), icm("partie", "push", "serre", 0.5, false)};
  const Json s = leakReport(in)["icm"];
  EXPECT_EQ(s["headline"]["en"], "3 decisions in tournaments · 2 mistakes · 1.8 equivalent BB lost · 1 ICM trap");
  EXPECT_EQ(s["headline"]["fr"], "3 décisions en tournoi · 2 erreurs · 1,8 BB équivalents perdus · 1 piège ICM");
  ASSERT_EQ(s["lines"].size(), 2u);
  // 1.25 has an exact binary form, so this is a true rounding tie and the expected −1.3 goes away
  // from zero.
  EXPECT_EQ(s["lines"][0]["text"]["en"], "Calling a shove: too loose (you play, ICM folds) · 1 out of 2 · −1.3 BB");
}

// `cat` is what the player did at the table; the category being graded is passed to replayGrade
// separately. `pn` and `icm` default to facing a call outside ICM.
DecisionRecord replayCase(const std::string& cat, const std::string& best, std::array<double, 4> f,
                          const std::string& pn = "call", bool icm = false) {
  DecisionRecord r = dec(kMonday, "a:1", 3, "vsOpen", "CO", cat, 1);
  r.best = best;
  r.f = f;
  r.pn = pn;
  r.icm = icm;
  return r;
}

TEST(LeakReplay, GradesAChoiceAndOffersTheButtons) {
  struct Case {
    DecisionRecord r;
    const char* pick;
    bool right;
    std::vector<std::string> buttons;
  };
  DecisionRecord withEv = replayCase("fold", "Call", {0.5, 0.15, 0.35, 0});
  // Calling is best at 0.5 BB, so raising at 0.47 gives up 0.03 while folding gives up 0.5. The
  // all-in slot has no EV.
  withEv.ev = std::array<std::optional<double>, 4>{0.0, 0.5, 0.47, std::nullopt};
  // Here the reference and the frequencies disagree on purpose: the solver shoves 90%, yet the
  // reference is Fold, so grading by frequency would give the opposite answers.
  DecisionRecord icmRecord = replayCase("allin", "Fold", {0.1, 0, 0, 0.9}, "call", true);
  icmRecord.ev = withEv.ev;
  const Case cases[] = {
      {replayCase("fold", "Tapis", {0.3, 0, 0, 0.7}), "allin", true, {"fold", "allin"}},
      {replayCase("fold", "All-in (12 BB)", {0.3, 0, 0, 0.7}), "fold", true, {"fold", "allin"}},  // 30%: mixed
      {replayCase("fold", "Relance à 2,5 BB", {0.85, 0, 0.15, 0}), "fold", true, {"fold", "raise"}},
      {replayCase("passive", "Raise to 2.5 BB", {0.9, 0.0005, 0.0995, 0}), "fold", true, {"fold", "passive", "raise"}},
      {replayCase("passive", "Raise to 2.5 BB", {0.9, 0.0005, 0.0995, 0}), "passive", false, {"fold", "passive", "raise"}},
      // A check: no fold button, whatever the solver says.
      {replayCase("passive", "Check", {0.4, 0.6, 0, 0}, "check"), "passive", true, {"passive"}},
      // Within 0.05 BB of the best EV: right though the solver raises only 35%.
      {withEv, "raise", true, {"fold", "passive", "raise"}},
      {withEv, "fold", true, {"fold", "passive", "raise"}},  // folds 50%
      // Judged under ICM: only the ICM reference is right.
      {icmRecord, "allin", false, {"fold", "allin"}},
      {icmRecord, "fold", true, {"fold", "allin"}},
  };
  for (const Case& c : cases) {
    // The pick is graded, not the category stored in the record, so one record can serve several
    // rows with different picks.
    const ReplayGrade g = replayGrade(c.r, leakCatIndex(c.pick));
    EXPECT_EQ(g.right, c.right) << c.r.best << " " << c.pick;
    std::vector<std::string> names;
    for (int b : replayButtons(c.r)) names.push_back(kLeakCatIds[b]);
    EXPECT_EQ(names, c.buttons) << c.r.best;
  }
  // Labels come in both languages, and a bet falls in the same category as a raise.
  EXPECT_EQ(bestCategory("Mise 3 BB"), kRaise);
  EXPECT_EQ(bestCategory("Bet 3 BB"), kRaise);
  EXPECT_EQ(bestCategory("Limp"), kPassive);
  ASSERT_TRUE(replayGrade(withEv, kRaise).evLoss);
  EXPECT_NEAR(*replayGrade(withEv, kRaise).evLoss, 0.03, 1e-9);
  // The record does hold an EV for raising, copied from withEv, so the missing loss comes from the
  // ICM flag and not from missing data.
  EXPECT_FALSE(replayGrade(icmRecord, kRaise).evLoss);
}

}  // namespace
}  // namespace vaskel
