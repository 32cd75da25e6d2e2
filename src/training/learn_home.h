// What the learning path's home and exam result show, built from the progress
// record: the spaced-review card, one state per chapter, the concepts table
// and the texts of a finished exam. Dates are left to the page (it formats
// them in the interface's locale from the times given here).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "training/learn_progress.h"

namespace vaskel {

constexpr int kLearnReviewShown = 6;      // due notions listed on the card
constexpr int kLearnReviewQuestions = 12;  // questions of one review session

struct LearnDueItem {
  std::string notion;
  Text label;
  Text note;  // the leak note, the miss, or the box
  bool leak = false;
};

struct LearnReviewCard {
  int due = 0;                      // k: due notions
  int questions = 0;                // m = min(12, k)
  std::vector<LearnDueItem> items;  // the first kLearnReviewShown due notions
  Text heading;                     // "{k} notion(s) à revoir aujourd’hui"; empty when k = 0
  Text button;                      // "Réviser ({m} question(s))"; empty when k = 0
  Text empty;                       // shown when k = 0
  std::optional<int64_t> next;      // next due time when k = 0
  Text nextText;                    // " Prochaine révision : {date}." with {date} for the page
};

struct LearnLessonState {
  std::string id;
  int number = 0;  // within its chapter, from 1
  Text title;
  int minutes = 0;
  bool read = false;
  Text mark;  // "✓" when read, else the number
  Text minutesText;
};

struct LearnChapterState {
  int n = 0;
  Text heading;  // "Chapitre {n} · {format}"
  Text title, intro;
  bool open = false, passed = false, examEnabled = false;
  std::optional<Text> pill;  // after an attempt: passed with the best score, or the best score
  std::vector<LearnLessonState> lessons;
  Text examButton;             // with " (10 questions)"
  std::optional<Text> examHint;  // why the exam is disabled, while open
  std::optional<Text> locked;    // while locked
};

struct LearnConceptRow {
  std::string notion;
  Text label;
  int chapter = 0;  // 0 for a notion the catalogue does not know
  int seen = 0;
  Text success;  // whole percentage or "—"
  Text box;      // "{box + 1} / 6" or "—"
  std::string state;  // "now" (due), "later" (see due), "unseen" (no card)
  int64_t due = 0;
  Text next;  // the text for "now" and "unseen"; empty for "later"
};

struct LearnHome {
  LearnReviewCard review;
  std::vector<LearnChapterState> chapters;
  std::vector<LearnConceptRow> concepts;  // catalogue order, then unknown ids
};

LearnHome learnHome(const LearnProgress& p, int64_t now);

struct LearnExamResult {
  bool passed = false;
  int needed = 0;
  Text heading;  // "Examen · chapitre {n}"
  Text score;    // "{right} / {total} · réussi" or "· pas encore"
  Text outcome;  // the chapter unlocked, the path completed, or what is needed
  std::optional<Text> workOn;  // "À retravailler :" with the missed notions, when any
};

// `missed` lists the notions of the wrong answers (repeats and order kept out
// of the text: each label once, in first-missed order).
LearnExamResult learnExamResult(int chapter, int right, int total, const std::vector<std::string>& missed);

}  // namespace vaskel
