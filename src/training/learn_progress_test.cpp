/*
 * Checks the learning path from its catalogue and progress rules up to the home page texts and the
 * leak flags. Each test builds a LearnProgress, drives it through the public calls with fixed
 * times and reads the record or the built texts back. No clock is read, so day limits and due
 * times can be compared exactly. Many cases sit in tables whose rows give a starting state and the
 * expected result, and failure messages mostly print the row's inputs. The later tests rely on the
 * card and exam rules that the earlier ones pin down.
 */
#include "training/learn_progress.h"

#include <gtest/gtest.h>

#include <set>

#include "training/learn_catalogue.h"
#include "training/learn_flags.h"
#include "training/learn_home.h"

namespace vaskel {
namespace {

constexpr int64_t kDay = kLearnDayMs;
constexpr int64_t kHour = 3'600'000;
// 2026-12-21 00:00 UTC, a Monday.
constexpr int64_t kMidnightUtc = 1'798'156'800'000;

// Checks that the catalogue agrees with itself, since the progress rules look chapters and lessons
// up in it.
TEST(LearnCatalogue, FifteenNotionsFiveChaptersTenQuestionExamsOfKnownNotions) {
  ASSERT_EQ(learnNotions().size(), 15u);
  ASSERT_EQ(learnChapters().size(), 5u);
  std::set<std::string> practised;
  int lessons = 0;
  for (const LearnChapter& c : learnChapters()) {
    int questions = 0;
    for (const LearnExamEntry& e : c.exam) {
      // An ASSERT, because the next line dereferences the result.
      ASSERT_NE(findLearnNotion(e.notion), nullptr) << e.notion;
      EXPECT_EQ(findLearnNotion(e.notion)->chapter, c.n) << e.notion;
      questions += e.count;
    }
    EXPECT_EQ(questions, kLearnExamQuestions) << "chapter " << c.n;
    for (const LearnLesson& l : c.lessons) {
      ++lessons;
      EXPECT_EQ(learnLessonChapter(l.id), c.n);
      // Takes a two-character prefix such as "1-", which holds as long as chapter numbers have one
      // digit.
      EXPECT_EQ(l.id.substr(0, 2), std::to_string(c.n) + "-");
      practised.insert(l.notion);
    }
  }
  // With 15 lessons and 15 different notions among them, no two lessons share a notion.
  EXPECT_EQ(lessons, 15);
  EXPECT_EQ(practised.size(), 15u);  // every notion has its lesson
  EXPECT_TRUE(findLearnLesson("1-1")->pointer.has_value());
  EXPECT_TRUE(findLearnLesson("5-2")->pointer.has_value());
  EXPECT_FALSE(findLearnLesson("3-2")->pointer.has_value());
  // A notion id that is not in the catalogue is shown as its own label, so old records still
  // display.
  EXPECT_EQ(learnNotionLabel("gone-notion").en, "gone-notion");
}

// The New York row shows the floor at work: 02:00 UTC on Monday is 21:00 on Sunday there, whose
// day began at 05:00 UTC on Sunday. The last row sits exactly on local midnight and gives itself
// back.
TEST(LearnProgress, LocalMidnightFollowsTheOffsetOnBothSidesOfUtc) {
  struct Case {
    int64_t now;
    int tz;
    int64_t start;
  } cases[] = {
      {kMidnightUtc + 10 * kHour, 0, kMidnightUtc},
      {kMidnightUtc + 23 * kHour, 60, kMidnightUtc + 23 * kHour},  // 00:00 on Tuesday in Paris
      {kMidnightUtc + 22 * kHour, 60, kMidnightUtc - kHour},       // 23:00 on Monday in Paris
      {kMidnightUtc + 2 * kHour, -300, kMidnightUtc - kDay + 5 * kHour},  // still Sunday in New York
      {kMidnightUtc + 5 * kHour, -300, kMidnightUtc + 5 * kHour},
  };
  for (const Case& c : cases) EXPECT_EQ(localDayStart(c.now, c.tz), c.start) << c.now << " " << c.tz;
}

TEST(LearnProgress, AnswersMoveTheCardThroughTheBoxesDueFromLocalMidnight) {
  const int64_t now = kMidnightUtc + 15 * kHour;  // 16:00 in Paris
  const int64_t paris = kMidnightUtc - kHour;     // today's midnight in Paris
  // A box of -1 means that no card is stored before the answer. The fields box2, lapses, dueDays
  // and reason are the state expected after it.
  struct Step {
    int box;
    bool ok;
    int box2, lapses;
    int64_t dueDays;
    const char* reason;
  } steps[] = {
      {-1, true, 1, 0, 1, ""},       // a new card answered right: box 1, tomorrow
      {-1, false, 0, 0, 1, "erreur"},  // a new card missed: tomorrow, never today
      {0, false, 0, 0, 1, "erreur"},   // a miss in box 0 is no lapse
      {1, true, 2, 0, 3, ""},
      {2, true, 3, 0, 7, ""},
      {3, true, 4, 0, 16, ""},
      {4, true, 5, 0, 35, ""},
      {5, true, 5, 0, 35, ""},         // box 5 is the last
      {4, false, 0, 1, 1, "erreur"},   // from box 4: back to 0, one lapse
  };
  for (const Step& s : steps) {
    // A fresh record for each row keeps the counters independent, so seen is 1 and the activity
    // holds one entry every time.
    LearnProgress p;
    if (s.box >= 0) {
      LearnCard c = newLearnCard(0);
      c.box = s.box;
      // Starting from "erreur" shows that a right answer really clears the reason, not just that
      // it was empty.
      c.reason = "erreur";
      p.srs["push-hu"] = c;
    }
    recordAnswer(p, "practice", "push-hu", s.ok, now, 60);
    const LearnCard& c = p.srs.at("push-hu");
    EXPECT_EQ(c.box, s.box2) << s.box << s.ok;
    EXPECT_EQ(c.lapses, s.lapses) << s.box << s.ok;
    // Days count from midnight in Paris and not from the answer at 16:00: box 1 answered right
    // goes to box 2 and is due three days after that midnight.
    EXPECT_EQ(c.due, paris + s.dueDays * kDay) << s.box << s.ok;
    EXPECT_GT(c.due, now);
    EXPECT_EQ(c.reason, s.reason) << s.box << s.ok;
    EXPECT_TRUE(c.leakNote.en.empty());
    EXPECT_EQ(c.seen, 1);
    EXPECT_EQ(c.ok, s.ok ? 1 : 0);
    EXPECT_EQ(c.last, now);
    ASSERT_EQ(p.activity.size(), 1u);
    EXPECT_EQ(p.activity[0].kind, "practice");
    EXPECT_EQ(p.activity[0].ok, s.ok);
  }
}

TEST(LearnProgress, DueListPutsLeaksFirstThenLowerBoxThenEarlierDue) {
  LearnProgress p;
  auto card = [&](const char* id, int box, int64_t due, const char* reason) {
    LearnCard c;
    c.box = box;
    c.due = due;
    c.reason = reason;
    p.srs[id] = c;
  };
  // The cards are stored out of order on purpose. The due time of icm-call is exactly now, which
  // counts as due, while open-6max is one millisecond late and must stay out.
  const int64_t now = 1000 * kDay;
  card("pot-odds", 3, now - 5, "");
  card("push-hu", 1, now - 1, "");
  card("call-shove", 1, now - 9, "erreur");
  card("icm-call", 4, now, "fuite");
  card("icm-basics", 0, now - 2, "fuite");
  card("open-6max", 0, now + 1, "");  // not yet due
  card("open-9max", 2, now + 7 * kDay, "");
  // Both leaks lead, even icm-call in box 4. Then the two cards of box 1 go by due time,
  // call-shove at now - 9 before push-hu at now - 1, and pot-odds in box 3 comes last.
  EXPECT_EQ(dueNotions(p, now), (std::vector<std::string>{"icm-basics", "icm-call", "call-shove", "push-hu", "pot-odds"}));
  EXPECT_EQ(nextReviewTime(p, now), now + 1);
  // At that moment open-9max is due exactly now, so no card lies strictly in the future.
  EXPECT_EQ(nextReviewTime(p, now + 7 * kDay), std::nullopt);
}

// Follows one player through chapter 1: lessons first, then the exam, then the opening of chapter
// 2.
TEST(LearnProgress, ChaptersOpenInTurnAndExamsPassAtEightyPercentForGood) {
  LearnProgress p;
  EXPECT_TRUE(chapterOpen(p, 1));
  EXPECT_FALSE(chapterOpen(p, 2));
  // Chapter 6 is not in the catalogue.
  EXPECT_FALSE(chapterOpen(p, 6));
  for (const char* id : {"1-1", "1-2", "1-3"}) EXPECT_TRUE(markLessonRead(p, id, 5));
  EXPECT_FALSE(markLessonRead(p, "1-3", 6));  // once
  EXPECT_FALSE(markLessonRead(p, "9-9", 6));
  // Three of the four lessons are read, which is not enough for the exam.
  EXPECT_FALSE(examEnabled(p, 1));
  EXPECT_TRUE(markLessonRead(p, "1-4", 7));
  EXPECT_TRUE(examEnabled(p, 1));
  // The two refused calls above added no activity.
  EXPECT_EQ(p.activity.size(), 4u);
  EXPECT_EQ(p.activity.back().chapter, 1);

  // The rows check that scorePasses and examNeeded agree. For 3 of 4 the share is 0.75 and the
  // need is 3.2 rounded up to 4; for 7 of 9 it is about 0.78 and 7.2 rounded up to 8. No questions
  // at all is no pass, though the need is 0.
  struct Score {
    int right, total;
    bool passes;
    int needed;
  } scores[] = {{8, 10, true, 8}, {7, 10, false, 8}, {10, 10, true, 8}, {4, 5, true, 4},
                {3, 4, false, 4}, {0, 0, false, 0},  {7, 9, false, 8},  {8, 9, true, 8}};
  for (const Score& s : scores) {
    EXPECT_EQ(scorePasses(s.right, s.total), s.passes) << s.right << "/" << s.total;
    EXPECT_EQ(examNeeded(s.total), s.needed) << s.total;
  }

  // The order matters: a fail, a pass, then a worse retake, which must lower neither the pass nor
  // the best score.
  EXPECT_FALSE(recordExam(p, 1, 7, 10, 100));
  EXPECT_FALSE(chapterOpen(p, 2));
  EXPECT_TRUE(recordExam(p, 1, 9, 10, 200));
  EXPECT_FALSE(recordExam(p, 1, 2, 10, 300));  // a worse retake
  const LearnExam& e = p.exams.at(1);
  EXPECT_TRUE(e.passed);
  EXPECT_DOUBLE_EQ(e.best, 0.9);
  EXPECT_EQ(e.attempts, 3);
  EXPECT_EQ(e.last, 300);
  EXPECT_TRUE(chapterOpen(p, 2));
  // Chapter 2 is open now, but none of its lessons has been read.
  EXPECT_FALSE(examEnabled(p, 2));
  EXPECT_FALSE(chapterOpen(p, 3));
  EXPECT_EQ(p.activity.back().kind, "exam");
  // A failed retake is still logged, with its own score and not the best one.
  EXPECT_EQ(p.activity.back().score, 2);
}

TEST(LearnProgress, StoredTextReadsWithDefaultsAndWritesTheLast3000Activities) {
  // Covers empty text, text that is not JSON, a top level that is not an object, and an object
  // whose sections all have the wrong type. All give an empty record.
  for (const char* bad : {"", "not json", "[1,2]", "{\"lessons\": 3, \"srs\": [], \"exams\": 1, \"activity\": {}}"}) {
    const LearnProgress p = parseLearnProgress(bad);
    EXPECT_TRUE(p.lessons.empty() && p.srs.empty() && p.exams.empty() && p.activity.empty()) << bad;
  }
  // Mixes good and bad values in each section to show that one bad field costs only that field, or
  // at most its own entry.
  const LearnProgress p = parseLearnProgress(R"({
    "lessons": ["1-1", 4, "1-1", "old-lesson"],
    "exams": {"1": {"best": 1.7, "passed": true}, "x": {"best": 0.5}, "2": "bad"},
    "srs": {"push-hu": {"box": 9, "due": "soon", "seen": 3, "ok": 5, "reason": "fuite", "leakNote": "En jeu"},
            "retired-notion": {"box": 2, "due": 50, "reason": "autre", "leakNote": "dropped"},
            "pot-odds": 7},
    "activity": [{"t": 1, "kind": "lesson", "chapter": 1}, {"t": 2, "kind": "review", "notion": "push-hu"},
                 {"kind": "exam", "chapter": 1, "score": 8, "total": 10},
                 {"t": 3, "kind": "exam", "chapter": 1, "score": 8, "total": 10},
                 {"t": 4, "kind": "exam", "notion": "push-hu", "ok": false}, 17]
  })");
  // The number and the repeated "1-1" are dropped, while an id outside the catalogue stays.
  EXPECT_EQ(p.lessons, (std::vector<std::string>{"1-1", "old-lesson"}));
  // The key "x" is not a number and the value of "2" is not an object.
  ASSERT_EQ(p.exams.size(), 1u);
  EXPECT_DOUBLE_EQ(p.exams.at(1).best, 1.0);
  EXPECT_TRUE(p.exams.at(1).passed);
  EXPECT_EQ(p.exams.at(1).attempts, 0);
  ASSERT_EQ(p.srs.size(), 2u);
  const LearnCard& hu = p.srs.at("push-hu");
  // Box 9 is out of range and falls back to 0; it is not pulled down to 5.
  EXPECT_EQ(hu.box, 0);
  EXPECT_EQ(hu.due, 0);
  EXPECT_EQ(hu.seen, 3);
  // The stored 5 right answers are cut to the 3 seen.
  EXPECT_EQ(hu.ok, 3);
  EXPECT_EQ(hu.reason, "fuite");
  // The note was stored as a plain string, which fills both languages.
  EXPECT_EQ(hu.leakNote.fr, "En jeu");
  const LearnCard& retired = p.srs.at("retired-notion");  // kept though unknown
  EXPECT_EQ(retired.box, 2);
  // "autre" is not a known reason, so it reads as empty and its note is left out.
  EXPECT_EQ(retired.reason, "");
  EXPECT_TRUE(retired.leakNote.fr.empty());
  ASSERT_EQ(p.activity.size(), 3u);  // t missing, ok missing and 17 dropped
  EXPECT_EQ(p.activity[1].kind, "exam");
  EXPECT_EQ(p.activity[1].score, 8);
  EXPECT_EQ(p.activity[2].notion, "push-hu");

  LearnProgress many = p;
  // Three loaded entries and 3100 answers make 3103. The cap drops 103 of them: the three loaded
  // ones and the answers at 1000 to 1099, so the list starts at 1100 and ends at 4099.
  for (int i = 0; i < 3100; ++i) recordAnswer(many, "practice", "pot-odds", i % 2 == 0, 1000 + i, 0);
  ASSERT_EQ(many.activity.size(), kLearnActivityCap);
  EXPECT_EQ(many.activity.front().t, 1100);
  const LearnProgress back = parseLearnProgress(learnProgressJson(many).dump());
  EXPECT_EQ(back.activity.size(), kLearnActivityCap);
  EXPECT_EQ(back.activity.back().t, 4099);
  // The cap trims only the activity; the card's own counters keep the full count.
  EXPECT_EQ(back.srs.at("pot-odds").seen, 3100);
  EXPECT_EQ(back.srs.at("push-hu").leakNote.fr, "En jeu");
  EXPECT_EQ(back.lessons, p.lessons);
  EXPECT_TRUE(back.exams.at(1).passed);
}

TEST(LearnHome, ReviewCardTextsFollowTheDueCards) {
  const int64_t now = 500 * kDay;
  LearnProgress p;
  // With no cards at all, the text explains how concepts enter review and gives no next date.
  LearnHome h = learnHome(p, now);
  EXPECT_EQ(h.review.due, 0);
  EXPECT_NE(h.review.empty.en.find("Concepts enter review from your first exercise."), std::string::npos);
  EXPECT_FALSE(h.review.next);

  recordAnswer(p, "practice", "pot-odds", true, now, 0);
  h = learnHome(p, now);
  EXPECT_EQ(h.review.empty.fr, "Rien à revoir aujourd’hui.");
  // now is a whole number of days and the offset is 0, so it is itself midnight and box 1 falls
  // due exactly one day later.
  EXPECT_EQ(h.review.next, now + kDay);
  EXPECT_EQ(h.review.nextText.en, " Next review: {date}.");

  const char* ids[] = {"pot-odds", "call-shove", "push-hu",   "hu-bb-defense", "hu-sb-first", "hu-bb-vs-limp",
                       "hu-vs-3bet", "open-6max", "icm-basics"};
  // Overwrites the pot-odds card from the answer above, which makes all nine cards due at once.
  for (const char* id : ids) p.srs[id] = newLearnCard(now);
  p.srs["push-hu"].reason = "erreur";
  p.srs["push-hu"].due = now - 1;  // earlier than the other box-0 cards
  p.srs["icm-basics"].box = 2;
  p.srs["icm-basics"].reason = "";
  p.srs["open-6max"].reason = "fuite";
  p.srs["open-6max"].leakNote = {"En jeu sur 7 jours : …", "Live play over the last 7 days: …"};
  h = learnHome(p, now);
  EXPECT_EQ(h.review.due, 9);
  EXPECT_EQ(h.review.questions, 9);
  EXPECT_EQ(h.review.heading.fr, "9 notions à revoir aujourd’hui");
  EXPECT_EQ(h.review.button.en, "Review (9 questions)");
  // Nine are due but six are listed. The leak comes first and push-hu, the earliest in box 0,
  // second; icm-basics in box 2 sorts last and falls outside the list.
  ASSERT_EQ(h.review.items.size(), 6u);
  EXPECT_EQ(h.review.items[0].notion, "open-6max");
  EXPECT_TRUE(h.review.items[0].leak);
  EXPECT_EQ(h.review.items[0].note.en, "Live play over the last 7 days: …");
  std::map<std::string, std::string> notes;
  // Looked up by notion, so the check does not depend on positions. A notion missing from the list
  // would give an empty note and fail.
  for (const LearnDueItem& i : h.review.items) notes[i.notion] = i.note.en;
  EXPECT_EQ(notes["push-hu"], "missed on your last answer");
  // Boxes are shown counting from 1, so box 0 reads as "box 1".
  EXPECT_EQ(notes["call-shove"], "box 1");

  for (int i = 0; i < 4; ++i) p.srs["extra-" + std::to_string(i)] = newLearnCard(now);
  // Eight of the nine cards remain, and the four extra ones bring the due count to 12.
  p.srs.erase("icm-basics");
  h = learnHome(p, now);
  EXPECT_EQ(h.review.due, 12);
  EXPECT_EQ(h.review.heading.en, "12 concepts to review today");
  p.srs["extra-9"] = newLearnCard(now);
  // A thirteenth due card leaves the button at 12 questions.
  EXPECT_EQ(learnHome(p, now).review.button.fr, "Réviser (12 questions)");
  // A single card checks the singular forms.
  p.srs = {{"pot-odds", newLearnCard(now)}};
  EXPECT_EQ(learnHome(p, now).review.heading.en, "1 concept to review today");
  EXPECT_EQ(learnHome(p, now).review.button.fr, "Réviser (1 question)");
}

TEST(LearnHome, ChapterCardsAndConceptRows) {
  const int64_t now = 500 * kDay;
  LearnProgress p;
  for (const char* id : {"1-1", "1-2", "1-3", "1-4"}) markLessonRead(p, id, now);
  // 6 of 10 misses the pass mark, so chapter 1 shows its best score and chapter 2 stays locked.
  recordExam(p, 1, 6, 10, now);
  LearnHome h = learnHome(p, now);
  ASSERT_EQ(h.chapters.size(), 5u);
  const LearnChapterState& c1 = h.chapters[0];
  EXPECT_EQ(c1.heading.en, "Chapter 1 · Heads-up");
  EXPECT_TRUE(c1.open && c1.examEnabled && !c1.passed);
  EXPECT_EQ(c1.pill->en, "Best score 60%");
  EXPECT_EQ(c1.pill->fr, "Meilleur score 60 %");
  EXPECT_EQ(c1.examButton.fr, "Examen du chapitre (10 questions)");
  EXPECT_FALSE(c1.examHint);
  EXPECT_EQ(c1.lessons[0].mark.en, "✓");
  const LearnChapterState& c2 = h.chapters[1];
  EXPECT_FALSE(c2.open);
  EXPECT_FALSE(c2.pill);
  EXPECT_EQ(c2.locked->en, "Locked: pass the exam of chapter 1 (at least 80%) to unlock it.");

  // 8 of 10 is exactly the pass mark. It turns the pill into a pass, offers a retake and opens
  // chapter 2.
  recordExam(p, 1, 8, 10, now);
  // Reads the second lesson of chapter 2 only, so its row shows a tick while the first still shows
  // its number, and the exam hint remains.
  markLessonRead(p, "2-2", now);
  h = learnHome(p, now);
  EXPECT_EQ(h.chapters[0].pill->en, "Exam passed · 80%");
  EXPECT_EQ(h.chapters[0].examButton.en, "Retake the exam (10 questions)");
  EXPECT_TRUE(h.chapters[1].open);
  EXPECT_FALSE(h.chapters[1].locked);
  EXPECT_EQ(h.chapters[1].examHint->en, "Read every lesson to unlock the exam.");
  EXPECT_EQ(h.chapters[1].lessons[0].mark.en, "1");
  EXPECT_EQ(h.chapters[1].lessons[1].mark.en, "✓");
  EXPECT_EQ(h.chapters[1].lessons[2].minutesText.en, "4 min");

  // Right, wrong, right moves the card from box 0 to 1, back to 0 and to 1 again. Two of three
  // right gives 67%, and box 1 is shown as "2 / 6".
  recordAnswer(p, "exam", "pot-odds", true, now, 0);
  recordAnswer(p, "exam", "pot-odds", false, now + 1, 0);
  recordAnswer(p, "exam", "pot-odds", true, now + 2, 0);
  p.srs["push-hu"] = newLearnCard(now);
  // This id is not in the catalogue, so it gets a row of its own after the 15 notions, with
  // chapter 0.
  p.srs["retired"] = newLearnCard(now + 3 * kDay);
  h = learnHome(p, now);
  ASSERT_EQ(h.concepts.size(), 16u);
  const LearnConceptRow& pot = h.concepts[0];
  EXPECT_EQ(pot.seen, 3);
  EXPECT_EQ(pot.success.en, "67%");
  EXPECT_EQ(pot.box.en, "2 / 6");
  EXPECT_EQ(pot.state, "later");
  EXPECT_EQ(pot.due, now + kDay);
  // A notion without a card is unseen, which differs from push-hu below: that one has a card due
  // now but no answers yet, so it has no success rate.
  EXPECT_EQ(h.concepts[1].state, "unseen");
  EXPECT_EQ(h.concepts[1].next.fr, "pas encore vue");
  EXPECT_EQ(h.concepts[1].box.en, "—");
  EXPECT_EQ(h.concepts[2].state, "now");
  EXPECT_EQ(h.concepts[2].next.fr, "maintenant");
  EXPECT_EQ(h.concepts[2].success.en, "—");
  EXPECT_EQ(h.concepts[15].label.en, "retired");
  EXPECT_EQ(h.concepts[15].chapter, 0);
}

TEST(LearnHome, ExamResultTexts) {
  // The rows are a pass with a chapter to follow, a pass of the last chapter, and a fail. The
  // missed list is empty, so no row has anything to work on.
  struct Case {
    int chapter, right, total;
    const char* score;
    const char* outcome;
  } cases[] = {
      {1, 8, 10, "8 / 10 · passed", "Chapter 2 is unlocked."},
      {5, 10, 10, "10 / 10 · passed", "You have completed the learning path."},
      {3, 7, 10, "7 / 10 · not yet",
       "You need 8 correct answers. Missed concepts are added to tomorrow's review."},
  };
  for (const Case& c : cases) {
    const LearnExamResult r = learnExamResult(c.chapter, c.right, c.total, {});
    EXPECT_EQ(r.score.en, c.score);
    EXPECT_EQ(r.outcome.en, c.outcome);
    EXPECT_FALSE(r.workOn);
  }
  // A notion missed twice is named once, in the order of its first miss.
  const LearnExamResult r = learnExamResult(3, 6, 10, {"push-multi", "open-6max", "push-multi"});
  EXPECT_EQ(r.heading.fr, "Examen · chapitre 3");
  EXPECT_EQ(r.score.fr, "6 / 10 · pas encore");
  EXPECT_EQ(r.workOn->en, "To work on: Push/fold by position · Opening by position (6-handed)");
}

// Builds a logged decision from the fields the tests vary; cat and f are the same in every record.
DecisionRecord decision(double t, const std::string& kind, const std::string& pos, int n, double loss) {
  DecisionRecord r;
  r.t = t;
  r.kind = kind;
  r.pos = pos;
  r.n = n;
  r.cat = "fold";
  r.loss = loss;
  r.f = {0.2, 0, 0.8, 0};
  return r;
}

TEST(LearnFlags, TwoCostlyMistakesOfTheLastWeekPullTheNotionIntoReview) {
  const int64_t now = 900 * kDay;
  struct Case {
    const char* name;
    // A flag takes at least two mistakes that together lose 1 BB: 0.5 + 0.5 just reaches it, 0.5 +
    // 0.45 + 0.04 = 0.99 does not, and 1.5 from one mistake is not enough either.
    std::vector<double> losses;  // one decision each, an hour apart before now
    int n;
    bool flagged;
  } cases[] = {
      {"two mistakes, 1 BB", {0.5, 0.5}, 9, true},
      {"one mistake", {1.5}, 9, false},
      {"two mistakes under 1 BB", {0.5, 0.45, 0.04}, 9, false},
      {"heads-up maps elsewhere", {0.8, 0.8}, 2, false},
  };
  for (const Case& c : cases) {
    std::vector<DecisionRecord> log;
    for (size_t i = 0; i < c.losses.size(); ++i)
      log.push_back(decision(static_cast<double>(now - static_cast<int64_t>(i + 1) * kHour), "vsOpen", "CO", c.n,
                             c.losses[i]));
    LearnProgress p;
    EXPECT_EQ(flagLeakNotions(p, log, now).size(), c.flagged ? 1u : 0u) << c.name;
    EXPECT_EQ(p.srs.count("vs-open-9max"), c.flagged ? 1u : 0u) << c.name;
  }

  // An old decision and a line that loses less do not count; the costliest
  // qualifying line names the note.
  LearnProgress p;
  // This card is not due for 20 days and was last answered two days ago, so only decisions after
  // that answer may pull it forward.
  LearnCard card = newLearnCard(0);
  card.box = 4;
  card.due = now + 20 * kDay;
  card.last = now - 2 * kDay;
  card.seen = 6;
  p.srs["open-6max"] = card;
  std::vector<DecisionRecord> log = {
      decision(now - 8 * kDay, "open", "BTN", 6, 5.0),  // outside the week
      decision(now - 3 * kDay, "open", "BTN", 6, 5.0),  // before the card's last answer
      decision(now - kDay, "open", "CO", 6, 0.7),
      decision(now - kDay, "open", "CO", 5, 0.7),
      decision(now - kHour, "open", "HJ", 6, 1.1),
      decision(now - kHour, "open", "HJ", 6, 1.34),
      decision(now - kHour, "open", "HJ", 6, 0.0),
  };
  // The two BTN losses of 5.0 fall away by date. CO adds up to 1.4 and HJ to 1.1 + 1.34 = 2.44, so
  // HJ names the note with 2.4 BB. The HJ decision without a loss is not counted as a mistake.
  EXPECT_EQ(flagLeakNotions(p, log, now), (std::vector<std::string>{"open-6max"}));
  const LearnCard& c = p.srs.at("open-6max");
  // Flagging lowers the card from box 4 to box 1 and makes it due at once, but it is no answer, so
  // seen stays at 6.
  EXPECT_EQ(c.box, 1);
  EXPECT_EQ(c.due, now);
  EXPECT_EQ(c.reason, "fuite");
  EXPECT_EQ(c.seen, 6);
  // Skips the first four records so that only the HJ line remains, and takes the expected label
  // from it instead of repeating the wording.
  const SpotLine hj = spotLines(std::vector<DecisionRecord>(log.begin() + 4, log.end()))[0];
  EXPECT_EQ(c.leakNote.en,
            "Live play over the last 7 days: " + hj.kindLabel.en + " HJ (3 to 6 players), 2 mistakes, \u22122.4 BB");
  EXPECT_EQ(c.leakNote.fr,
            "En jeu sur 7 jours : " + hj.kindLabel.fr + " HJ (3 à 6 joueurs), 2 erreurs, \u22122,4 BB");
  EXPECT_EQ(dueNotions(p, now).front(), "open-6max");

  // Not flagged again while due, even by newer mistakes.
  log.push_back(decision(now - 1, "open", "UTG", 6, 3.0));
  // Together these lose 6 BB, far more than HJ, so an unchanged note shows that the due card was
  // left alone.
  log.push_back(decision(now - 1, "open", "UTG", 6, 3.0));
  EXPECT_TRUE(flagLeakNotions(p, log, now + 1).empty());
  EXPECT_EQ(p.srs.at("open-6max").leakNote.en.find("UTG"), std::string::npos);

  // A right answer clears the reason, and the decisions before it never flag
  // the notion again; later mistakes do.
  recordAnswer(p, "review", "open-6max", true, now + 2, 0);
  // The right answer at now + 2 also moves the card to box 2 and sets its last answer, which puts
  // every decision logged so far behind it.
  EXPECT_EQ(p.srs.at("open-6max").reason, "");
  EXPECT_TRUE(flagLeakNotions(p, log, now + 3).empty());
  log.push_back(decision(static_cast<double>(now + 4), "open", "UTG", 6, 0.6));
  log.push_back(decision(static_cast<double>(now + 5), "open", "UTG", 6, 0.6));
  // Two losses of 0.6 after that answer make 1.2 BB, enough for a new flag, which takes the card
  // from box 2 back to box 1.
  EXPECT_EQ(flagLeakNotions(p, log, now + 6).size(), 1u);
  EXPECT_EQ(p.srs.at("open-6max").box, 1);
}

TEST(LearnFlags, AFlaggedCardKeepsItsReasonUntilTheNextRightAnswer) {
  const int64_t now = 900 * kDay;
  LearnProgress p;
  // Two heads-up losses of 0.6 make 1.2 BB. No card exists yet, so flagging has to create one.
  std::vector<DecisionRecord> log = {decision(now - kHour, "pushfold", "SB", 2, 0.6),
                                     decision(now - kHour, "pushfold", "SB", 2, 0.6)};
  EXPECT_EQ(flagLeakNotions(p, log, now), (std::vector<std::string>{"push-hu"}));
  EXPECT_EQ(p.srs.at("push-hu").box, 0);  // a new card stays in box 0
  const Text note = p.srs.at("push-hu").leakNote;
  recordAnswer(p, "review", "push-hu", false, now + 1, 0);
  EXPECT_EQ(p.srs.at("push-hu").reason, "fuite");
  EXPECT_EQ(p.srs.at("push-hu").leakNote.en, note.en);
  // The wrong answer keeps the flag but still moves the due time to the next day.
  EXPECT_GT(p.srs.at("push-hu").due, now + 1);
  EXPECT_TRUE(flagLeakNotions(p, log, now + 2).empty());  // older than the answer
  // The flag's note must survive being stored and read back, since it stands until a right answer.
  const LearnProgress back = parseLearnProgress(learnProgressJson(p).dump());
  EXPECT_EQ(back.srs.at("push-hu").leakNote.fr, note.fr);
  recordAnswer(p, "review", "push-hu", true, now + 3, 0);
  EXPECT_EQ(p.srs.at("push-hu").reason, "");
  // Once the reason is cleared, the note is left out of the stored card altogether.
  EXPECT_EQ(learnProgressJson(p)["srs"]["push-hu"].count("leakNote"), 0u);
}

}  // namespace
}  // namespace vaskel
