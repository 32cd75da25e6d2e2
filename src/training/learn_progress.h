// The player's progress on the learning path: lessons read, exam results, one
// spaced-review card per notion (Leitner boxes with day intervals) and the
// activity list the weekly review reads. The page stores the record as JSON
// text; parseLearnProgress reads it with a default for every missing or
// ill-typed field, and learnProgressJson gives what is to be written back.
//
// Times are milliseconds since the epoch. Days start at local midnight, given
// by the page's offset from UTC in minutes (east positive).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/text.h"

namespace vaskel {

using Json = nlohmann::json;

constexpr int64_t kLearnDayMs = 86'400'000;
constexpr int kLearnBoxes = 6;
// Days until a card of each box is due again, counted from today's midnight.
constexpr int kLearnIntervalDays[kLearnBoxes] = {0, 1, 3, 7, 16, 35};
constexpr size_t kLearnActivityCap = 3000;
constexpr double kLearnPassShare = 0.8;

struct LearnCard {
  int box = 0;       // 0..5
  int64_t due = 0;   // ms; due when due <= now
  int seen = 0;      // answers
  int ok = 0;        // right answers
  int lapses = 0;    // misses of a card above box 0
  int64_t last = 0;  // ms of the last answer, 0 when never answered
  std::string reason;  // "nouvelle", "erreur", "fuite" or empty
  Text leakNote;       // only with "fuite"
};

struct LearnExam {
  double best = 0;  // best right ÷ total, 0..1
  bool passed = false;  // never reset once true
  int attempts = 0;
  int64_t last = 0;
};

// kind "lesson": t, chapter, lesson; kind "exam" with no notion: t, chapter,
// score (right answers), total; kinds "practice", "exam", "review" with a
// notion: t, notion, ok (one answered question).
struct LearnActivity {
  int64_t t = 0;
  std::string kind;
  int chapter = 0;
  std::string lesson;
  int score = 0, total = 0;
  std::string notion;
  bool ok = false;
};

struct LearnProgress {
  std::vector<std::string> lessons;     // ids of lessons read, in reading order
  std::map<int, LearnExam> exams;       // by chapter number
  std::map<std::string, LearnCard> srs;  // by notion id (unknown ids kept)
  std::vector<LearnActivity> activity;  // oldest first
};

LearnProgress parseLearnProgress(std::string_view text);
// The stored form; the activity keeps only its last kLearnActivityCap entries.
Json learnProgressJson(const LearnProgress& p);

// Local midnight at the start of the day holding `now`.
int64_t localDayStart(int64_t now, int tzOffsetMin);

LearnCard newLearnCard(int64_t now);

// One answered question of a notion: the card moves up a box when right,
// back to box 0 when wrong, and is due again at local midnight plus the new
// box's interval (at least one day). A right answer clears the reason; a
// wrong one sets "erreur", except on a leak-flagged card, which keeps its
// flag and note until answered right. Appends a question activity entry.
void recordAnswer(LearnProgress& p, const std::string& kind, const std::string& notion, bool ok, int64_t now,
                  int tzOffsetMin);

// Marks a catalogue lesson read once (with a "lesson" activity entry);
// false when it was already read or is not in the catalogue.
bool markLessonRead(LearnProgress& p, const std::string& lessonId, int64_t now);
bool lessonRead(const LearnProgress& p, std::string_view lessonId);

bool chapterOpen(const LearnProgress& p, int chapter);
bool chapterPassed(const LearnProgress& p, int chapter);
// Open and every lesson of the chapter read.
bool examEnabled(const LearnProgress& p, int chapter);
bool scorePasses(int right, int total);
int examNeeded(int total);  // ceil(0.8 × total)

// A finished exam: best kept at its maximum, passed never reset, and an
// "exam" activity entry. Gives whether this score passes.
bool recordExam(LearnProgress& p, int chapter, int right, int total, int64_t now);

// Due cards (due <= now): leak-flagged first, then lower box, then earlier
// due, then id.
std::vector<std::string> dueNotions(const LearnProgress& p, int64_t now);
// The earliest due time after now, if any card has one.
std::optional<int64_t> nextReviewTime(const LearnProgress& p, int64_t now);

}  // namespace vaskel
