// The learning path's fixed content: the fifteen notions (the concepts the
// spaced review schedules) and the five chapters with their lessons and exam
// composition. Lesson bodies live with the page; demonstrations and questions
// are computed elsewhere from the notion and lesson ids given here.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace vaskel {

struct LearnNotion {
  std::string id;  // "pot-odds", "push-hu", …
  Text label;
  int chapter = 0;  // 1..5
};

struct LearnLesson {
  std::string id;  // "{chapter}-{number}", e.g. "1-3"
  Text title;
  int minutes = 0;
  std::string notion;           // the notion its practice exercise draws
  std::optional<Text> pointer;  // closing line pointing to another screen
};

struct LearnExamEntry {
  std::string notion;
  int count = 0;  // questions of this notion in the exam
};

struct LearnChapter {
  int n = 0;  // 1..5
  Text title;
  Text format;  // table format: "Tête-à-tête" / "Heads-up", …
  Text intro;
  std::vector<LearnLesson> lessons;
  std::vector<LearnExamEntry> exam;  // counts sum to kLearnExamQuestions
};

constexpr int kLearnExamQuestions = 10;

// In catalogue order (chapter, then as listed within it).
const std::vector<LearnNotion>& learnNotions();
const std::vector<LearnChapter>& learnChapters();

const LearnNotion* findLearnNotion(std::string_view id);
const LearnChapter* findLearnChapter(int n);
const LearnLesson* findLearnLesson(std::string_view id);
// The chapter a lesson belongs to, 0 for an unknown id.
int learnLessonChapter(std::string_view lessonId);
// The notion's label; a notion the catalogue does not know reads as its id.
Text learnNotionLabel(std::string_view id);

}  // namespace vaskel
