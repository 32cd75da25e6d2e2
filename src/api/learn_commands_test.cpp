/*
 * Runs the learn commands through the call and ok helpers and compares their JSON replies with
 * fixed values. ok hands back the result of a command that must succeed, while call keeps the
 * whole reply so that its ok flag and error text can be read. The learner's progress travels as a
 * JSON text: a command takes it as an argument and returns the new text, which the test feeds to
 * the next call. The long round-trip test therefore depends on the order of its calls. Time is
 * passed in as now, so due dates can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include "api/command_testing.h"

namespace vaskel::api {
namespace {

using testing::call;
using testing::ok;

constexpr int64_t kDay = 86'400'000;
// Falls exactly at noon UTC, which the due date computed in the round-trip test relies on when it
// subtracts 12 hours to reach midnight.
constexpr int64_t kNow = 1'798'200'000'000;  // 2026-12-21 12:00 UTC

TEST(LearnCommands, CatalogueListsNotionsChaptersLessonsAndExams) {
  const Json c = ok("learn.catalogue", Json::object());
  // The sizes are asserted, not just expected, because c is const: indexing a const Json array
  // past its end is undefined behaviour, so the test has to stop here if entries are gone.
  ASSERT_EQ(c["notions"].size(), 15u);
  EXPECT_EQ(c["notions"][0], (Json{{"id", "pot-odds"},
                                   {"label", {{"fr", "Cotes du pot et équité requise"}, {"en", "Pot odds and required equity"}}},
                                   {"chapter", 1}}));
  ASSERT_EQ(c["chapters"].size(), 5u);
  const Json& ch1 = c["chapters"][0];
  EXPECT_EQ(ch1["format"]["en"], "Heads-up");
  EXPECT_EQ(ch1["lessons"].size(), 4u);
  EXPECT_EQ(ch1["lessons"][0]["pointer"]["en"],
            "The Maths button at the table redoes this calculation for every real decision.");
  // A lesson without a pointer leaves the key out and does not send null. The whole-object
  // comparison of lesson 1-3 below checks the same thing, since an extra key would make it fail.
  EXPECT_FALSE(ch1["lessons"][1].contains("pointer"));
  EXPECT_EQ(ch1["lessons"][2], (Json{{"id", "1-3"},
                                     {"title", {{"fr", "Push/fold : l’EV d’un tapis, terme par terme"},
                                                {"en", "Push/fold: the EV of a shove, term by term"}}},
                                     {"minutes", 5},
                                     {"notion", "push-hu"}}));
  EXPECT_EQ(ch1["exam"][1], (Json{{"notion", "call-shove"}, {"count", 3}}));
  EXPECT_EQ(c["chapters"][4]["title"]["fr"], "Tournoi : l’ICM");
}

TEST(LearnCommands, ProgressTextRoundTripsThroughAnswersLessonsAndExams) {
  // Unreadable text starts afresh.
  Json r = ok("learn.answer", {{"progress", "{\"srs\":"},
                               {"kind", "practice"},
                               {"notion", "pot-odds"},
                               {"ok", false},
                               {"now", kNow},
                               {"tzOffsetMin", 60}});
  // The progress comes back as a string holding JSON, so it is parsed a second time to look
  // inside, while the unparsed string is what goes into the next call.
  std::string progress = r["progress"];
  Json stored = Json::parse(progress);
  // A wrong answer is due again at the next local midnight. From noon UTC, minus 12 h gives UTC
  // midnight, minus 1 h for the 60-minute offset gives local midnight (23:00 UTC the day before),
  // and plus one day gives 23:00 UTC today, 11 hours after kNow.
  EXPECT_EQ(stored["srs"]["pot-odds"]["due"], kNow - 12 * 3'600'000 - 3'600'000 + kDay);
  EXPECT_EQ(stored["srs"]["pot-odds"]["reason"], "erreur");
  EXPECT_EQ(stored["activity"][0], (Json{{"t", kNow}, {"kind", "practice"}, {"notion", "pot-odds"}, {"ok", false}}));

  // Reading all four lessons of chapter 1 is what the examEnabled check below builds on. Each
  // first read reports a change, and reading 1-4 again afterwards reports none.
  for (const char* id : {"1-1", "1-2", "1-3", "1-4"}) {
    r = ok("learn.read", {{"progress", progress}, {"lesson", id}, {"now", kNow}});
    EXPECT_TRUE(r["changed"].get<bool>());
    progress = r["progress"];
  }
  EXPECT_FALSE(ok("learn.read", {{"progress", progress}, {"lesson", "1-4"}, {"now", kNow}})["changed"].get<bool>());

  Json home = ok("learn.home", {{"progress", progress}, {"now", kNow}});
  EXPECT_TRUE(home["chapters"][0]["examEnabled"].get<bool>());
  EXPECT_FALSE(home["chapters"][1]["open"].get<bool>());
  // Nothing is due yet, because the only card falls due 11 hours after this now; it shows up as
  // the next review instead.
  EXPECT_EQ(home["review"]["due"], 0);
  EXPECT_EQ(home["review"]["next"], stored["srs"]["pot-odds"]["due"]);
  EXPECT_EQ(home["review"]["nextText"]["fr"], " Prochaine révision : {date}.");
  EXPECT_EQ(home["concepts"][0]["state"], "later");
  EXPECT_EQ(home["concepts"][1]["next"]["en"], "not seen yet");

  // 8 right out of 10 equals the needed score, so this pins the pass mark as inclusive. The inner
  // braces around push-hu make a one-element array, the shape that missed must have.
  r = ok("learn.examDone",
         {{"progress", progress}, {"chapter", 1}, {"right", 8}, {"total", 10}, {"now", kNow}, {"missed", {"push-hu"}}});
  EXPECT_TRUE(r["passed"].get<bool>());
  EXPECT_EQ(r["needed"], 8);
  EXPECT_EQ(r["score"]["fr"], "8 / 10 · réussi");
  EXPECT_EQ(r["outcome"]["en"], "Chapter 2 is unlocked.");
  EXPECT_EQ(r["workOn"]["en"], "To work on: SB push/fold (heads-up)");
  progress = r["progress"];
  // A later failure must not undo the pass. The stored best stays 0.8 (8 / 10) and passed stays
  // true, while attempts goes to 2 and last moves to kNow + 1. With no missed list given, the
  // reply has no workOn key.
  r = ok("learn.examDone", {{"progress", progress}, {"chapter", 1}, {"right", 3}, {"total", 10}, {"now", kNow + 1}});
  EXPECT_FALSE(r["passed"].get<bool>());
  EXPECT_FALSE(r.contains("workOn"));
  progress = r["progress"];
  stored = Json::parse(progress);
  EXPECT_EQ(stored["exams"]["1"], (Json{{"best", 0.8}, {"passed", true}, {"attempts", 2}, {"last", kNow + 1}}));
  EXPECT_EQ(stored["activity"].back(),
            (Json{{"t", kNow + 1}, {"kind", "exam"}, {"chapter", 1}, {"score", 3}, {"total", 10}}));
  // One day on, the pot-odds card is 13 hours past its due time. It is the only one counted:
  // push-hu, missed in the exam, was not put up for review by examDone.
  home = ok("learn.home", {{"progress", progress}, {"now", kNow + kDay}});
  EXPECT_TRUE(home["chapters"][1]["open"].get<bool>());
  EXPECT_EQ(home["chapters"][0]["pill"]["en"], "Exam passed · 80%");
  EXPECT_EQ(home["review"]["heading"]["en"], "1 concept to review today");
  EXPECT_EQ(ok("learn.due", {{"progress", progress}, {"now", kNow + kDay}})["notions"], Json({"pot-odds"}));
}

TEST(LearnCommands, FlagLeaksReadsTheStoredDecisionLog) {
  Json log = Json::array();
  // Two decisions from different hands (hid 40 and 41), each losing 0.75 BB, give the 2 errors and
  // 1.5 BB expected in the note below.
  for (int i = 0; i < 2; ++i)
    log.push_back(Json{{"t", kNow - 3'600'000},
                       {"tid", "t1:7"},
                       {"hid", 40 + i},
                       {"at", 3},
                       {"kind", "bbDefend"},
                       {"label", "BB"},
                       {"pos", "BB"},
                       {"n", 9},
                       {"eff", 30},
                       {"hand", "K9o"},
                       {"cls", 60},
                       {"cat", "fold"},
                       {"taken", "Fold"},
                       {"best", "Call"},
                       {"bestFreqs", ""},
                       {"f", {0.1, 0.9, 0, 0}},
                       {"loss", 0.75}});
  // The decision log is passed as text, like the progress. An actual JSON array is refused, as the
  // bad-argument cases show.
  const Json r = ok("learn.flagLeaks", {{"progress", ""}, {"decisions", log.dump()}, {"now", kNow}});
  ASSERT_EQ(r["flagged"], Json({"bb-defense-9max"})) << log.dump();
  const Json card = Json::parse(r["progress"].get<std::string>())["srs"]["bb-defense-9max"];
  EXPECT_EQ(card["reason"], "fuite");
  // A leak is due at once, unlike a wrong practice answer, which waits for the next local
  // midnight.
  EXPECT_EQ(card["due"], kNow);
  // The French note uses a decimal comma and the Unicode minus sign U+2212, so a search with an
  // ASCII hyphen would not match.
  EXPECT_NE(card["leakNote"]["fr"].get<std::string>().find("2 erreurs, \u22121,5 BB"), std::string::npos);
  const Json home = ok("learn.home", {{"progress", r["progress"]}, {"now", kNow}});
  EXPECT_TRUE(home["review"]["items"][0]["leak"].get<bool>());
  EXPECT_EQ(home["review"]["items"][0]["note"], card["leakNote"]);

  // An unreadable log counts as one without leaks: the command still succeeds and flags nothing.
  EXPECT_EQ(ok("learn.flagLeaks", {{"progress", ""}, {"decisions", "not json"}, {"now", kNow}})["flagged"], Json::array());
}

TEST(LearnCommands, BadArgumentsAreNamedErrors) {
  struct Case {
    const char* cmd;
    Json args;
    // The argument that the error has to name. Rows that leave out progress must still fail on
    // this field, and 11 right out of 10 is blamed on right, not on total.
    const char* field;
  } cases[] = {
      {"learn.answer", {{"kind", "quiz"}, {"notion", "pot-odds"}, {"ok", true}, {"now", kNow}, {"tzOffsetMin", 0}}, "kind"},
      {"learn.answer", {{"kind", "exam"}, {"notion", ""}, {"ok", true}, {"now", kNow}, {"tzOffsetMin", 0}}, "notion"},
      {"learn.answer", {{"kind", "exam"}, {"notion", "pot-odds"}, {"ok", 1}, {"now", kNow}, {"tzOffsetMin", 0}}, "ok"},
      {"learn.answer", {{"kind", "exam"}, {"notion", "pot-odds"}, {"ok", true}, {"now", -5}, {"tzOffsetMin", 0}}, "now"},
      {"learn.answer", {{"kind", "exam"}, {"notion", "pot-odds"}, {"ok", true}, {"now", kNow}, {"tzOffsetMin", 5000}},
       "tzOffsetMin"},
      {"learn.read", {{"lesson", "9-1"}, {"now", kNow}}, "lesson"},
      {"learn.read", {{"progress", 12}, {"lesson", "1-1"}, {"now", kNow}}, "progress"},
      {"learn.examDone", {{"chapter", 6}, {"right", 1}, {"total", 10}, {"now", kNow}}, "chapter"},
      {"learn.examDone", {{"chapter", 1}, {"right", 11}, {"total", 10}, {"now", kNow}}, "right"},
      {"learn.examDone", {{"chapter", 1}, {"right", 0}, {"total", 0}, {"now", kNow}}, "total"},
      {"learn.examDone", {{"chapter", 1}, {"right", 0}, {"total", 10}, {"now", kNow}, {"missed", "push-hu"}}, "missed"},
      {"learn.flagLeaks", {{"decisions", Json::array()}, {"now", kNow}}, "decisions"},
      {"learn.home", {{"progress", ""}}, "now"},
  };
  for (const Case& c : cases) {
    const Json r = call(c.cmd, c.args);
    // Stops the test if a command succeeds, since the error text read on the next line from the
    // const reply would then not be there.
    ASSERT_FALSE(r["ok"].get<bool>()) << c.cmd << " " << c.args.dump();
    EXPECT_NE(r["error"]["en"].get<std::string>().find(c.field), std::string::npos) << r.dump();
  }
}

}  // namespace
}  // namespace vaskel::api
