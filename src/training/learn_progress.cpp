/*
 * Reads stored JSON text into a LearnProgress record, applies the learning rules to it and turns
 * it back into JSON. Parsing builds the record through the field readers and drops entries it
 * cannot use, so the rules start from values already in range. Answers, lessons read and finished
 * exams each update their own part of the record and then append to the shared activity list
 * through pushActivity, which holds it to the cap. Exam results decide which chapters are open,
 * and each card's box and due time decide what the review queries return.
 */
#include "training/learn_progress.h"

#include <algorithm>
#include <cmath>

#include "core/json_text.h"
#include "training/learn_catalogue.h"

namespace vaskel {

namespace {

// Field readers that fall back to the default on a missing or ill-typed value.
int64_t timeField(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return 0;
  // The bound 9e15 lies just under 2^53, where a double still holds whole milliseconds exactly,
  // and it keeps llround within int64_t.
  const double v = it->get<double>();
  return std::isfinite(v) && std::fabs(v) < 9e15 ? static_cast<int64_t>(std::llround(v)) : 0;
}

// A value outside lo..hi gives the fallback and is not clamped: box 9 in the range 0..5 reads as
// 0, not 5. The fallback may itself lie outside the range, which lets callers tell a bad value
// from a good one. A fraction is cut, so 2.7 reads as 2.
int countField(const Json& j, const char* key, int lo, int hi, int fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) return fallback;
  return static_cast<int>(v);
}

std::string stringField(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool boolField(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

Text textField(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return {};
  // A plain string serves as the text in both languages.
  if (it->is_string()) return {it->get<std::string>(), it->get<std::string>()};
  if (it->is_object()) return {stringField(*it, "fr"), stringField(*it, "en")};
  return {};
}

// Below the int maximum, so the cast in countField fits and a loaded counter still has room to be
// incremented.
constexpr int kCountMax = 1'000'000'000;

bool questionKind(std::string_view kind) { return kind == "practice" || kind == "exam" || kind == "review"; }

LearnCard cardFrom(const Json& v) {
  LearnCard c;
  c.box = countField(v, "box", 0, kLearnBoxes - 1, 0);
  c.due = timeField(v, "due");
  c.seen = countField(v, "seen", 0, kCountMax, 0);
  // Needs c.seen to be read first: seen 3 with ok 5 gives ok 3, which keeps ok <= seen.
  c.ok = std::min(c.seen, countField(v, "ok", 0, kCountMax, 0));
  c.lapses = countField(v, "lapses", 0, kCountMax, 0);
  c.last = timeField(v, "last");
  // An unknown reason leaves the field empty, and the note is then not read either.
  const std::string reason = stringField(v, "reason");
  if (reason == "nouvelle" || reason == "erreur" || reason == "fuite") c.reason = reason;
  if (c.reason == "fuite") c.leakNote = textField(v, "leakNote");
  return c;
}

std::optional<LearnActivity> activityFrom(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  // Checked here because timeField gives 0 for a missing time, which would pass for a real entry.
  auto t = v.find("t");
  if (t == v.end() || !t->is_number()) return std::nullopt;
  LearnActivity a;
  a.t = timeField(v, "t");
  a.kind = stringField(v, "kind");
  a.notion = stringField(v, "notion");
  if (a.kind == "lesson") {
    a.chapter = countField(v, "chapter", 1, 1000, 0);
    a.lesson = stringField(v, "lesson");
    if (a.chapter == 0) return std::nullopt;
  } else if (a.kind == "exam" && a.notion.empty()) {
    a.chapter = countField(v, "chapter", 1, 1000, 0);
    // The total comes before the score because it is the score's upper bound. The fallback -1 sets
    // a missing score apart from a valid 0.
    a.total = countField(v, "total", 1, kCountMax, 0);
    a.score = countField(v, "score", 0, a.total, -1);
    if (a.chapter == 0 || a.total == 0 || a.score < 0) return std::nullopt;
  } else if (questionKind(a.kind) && !a.notion.empty()) {
    // boolField would turn a missing result into a wrong answer, so the entry is dropped instead.
    auto ok = v.find("ok");
    if (ok == v.end() || !ok->is_boolean()) return std::nullopt;
    a.ok = ok->get<bool>();
  } else {
    return std::nullopt;
  }
  return a;
}

Json activityJson(const LearnActivity& a) {
  Json j = {{"t", a.t}, {"kind", a.kind}};
  // The kind "exam" has two forms: with a notion it is one answered question and stores ok,
  // without one it is a whole exam and stores score and total.
  if (!a.notion.empty()) {
    j["notion"] = a.notion;
    j["ok"] = a.ok;
  } else if (a.kind == "lesson") {
    j["chapter"] = a.chapter;
    if (!a.lesson.empty()) j["lesson"] = a.lesson;
  } else {
    j["chapter"] = a.chapter;
    j["score"] = a.score;
    j["total"] = a.total;
  }
  return j;
}

// Trims from the front, so the oldest entries go first: the 3001st entry pushes out one.
void pushActivity(LearnProgress& p, LearnActivity a) {
  p.activity.push_back(std::move(a));
  if (p.activity.size() > kLearnActivityCap)
    p.activity.erase(p.activity.begin(), p.activity.end() - static_cast<std::ptrdiff_t>(kLearnActivityCap));
}

}  // namespace

LearnProgress parseLearnProgress(std::string_view text) {
  LearnProgress p;
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return p;
  const Json& j = *parsed;
  // Repeats are dropped by searching the list as it is being built; ids are not looked up in the
  // catalogue.
  if (auto it = j.find("lessons"); it != j.end() && it->is_array())
    for (const Json& l : *it)
      if (l.is_string() && !lessonRead(p, l.get<std::string>())) p.lessons.push_back(l.get<std::string>());
  if (auto it = j.find("exams"); it != j.end() && it->is_object())
    for (const auto& [key, v] : it->items()) {
      // At most four digits, so std::stoi can neither throw nor overflow. Key "0" passes this test
      // and is dropped by the chapter check below.
      if (!v.is_object() || key.empty() || key.size() > 4 ||
          !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      const int chapter = std::stoi(key);
      if (chapter < 1) continue;
      LearnExam e;
      // Unlike the counters, best is clamped: 1.7 becomes 1.0.
      auto best = v.find("best");
      if (best != v.end() && best->is_number() && std::isfinite(best->get<double>()))
        e.best = std::clamp(best->get<double>(), 0.0, 1.0);
      e.passed = boolField(v, "passed");
      e.attempts = countField(v, "attempts", 0, kCountMax, 0);
      e.last = timeField(v, "last");
      p.exams[chapter] = e;
    }
  if (auto it = j.find("srs"); it != j.end() && it->is_object())
    for (const auto& [id, v] : it->items())
      if (v.is_object() && !id.empty()) p.srs[id] = cardFrom(v);
  if (auto it = j.find("activity"); it != j.end() && it->is_array()) {
    for (const Json& v : *it)
      if (auto a = activityFrom(v)) p.activity.push_back(std::move(*a));
    // Trimmed after the loop, so entries that could not be read take no place under the cap.
    if (p.activity.size() > kLearnActivityCap)
      p.activity.erase(p.activity.begin(), p.activity.end() - static_cast<std::ptrdiff_t>(kLearnActivityCap));
  }
  return p;
}

Json learnProgressJson(const LearnProgress& p) {
  // Starting from object() stores an empty map as {} rather than null.
  Json exams = Json::object();
  for (const auto& [n, e] : p.exams)
    exams[std::to_string(n)] = Json{{"best", e.best}, {"passed", e.passed}, {"attempts", e.attempts}, {"last", e.last}};
  Json srs = Json::object();
  for (const auto& [id, c] : p.srs) {
    Json card = {{"box", c.box}, {"due", c.due},   {"seen", c.seen},
                 {"ok", c.ok},   {"lapses", c.lapses}, {"last", c.last}};
    if (!c.reason.empty()) card["reason"] = c.reason;
    if (c.reason == "fuite") card["leakNote"] = Json{{"fr", c.leakNote.fr}, {"en", c.leakNote.en}};
    srs[id] = card;
  }
  Json activity = Json::array();
  const size_t from = p.activity.size() > kLearnActivityCap ? p.activity.size() - kLearnActivityCap : 0;
  for (size_t i = from; i < p.activity.size(); ++i) activity.push_back(activityJson(p.activity[i]));
  return Json{{"lessons", p.lessons}, {"exams", exams}, {"srs", srs}, {"activity", activity}};
}

// Shifts to local time, cuts to a whole day and shifts back. With offset 60, 23:00 UTC is local
// midnight of the next day, so the result is 23:00 UTC itself.
int64_t localDayStart(int64_t now, int tzOffsetMin) {
  const int64_t shift = static_cast<int64_t>(tzOffsetMin) * 60'000;
  const int64_t local = now + shift;
  int64_t day = local / kLearnDayMs;
  if (local % kLearnDayMs < 0) --day;  // floor for times before the epoch
  return day * kLearnDayMs - shift;
}

LearnCard newLearnCard(int64_t now) {
  LearnCard c;
  c.due = now;
  c.reason = "nouvelle";
  return c;
}

void recordAnswer(LearnProgress& p, const std::string& kind, const std::string& notion, bool ok, int64_t now,
                  int tzOffsetMin) {
  auto it = p.srs.find(notion);
  // A first answer creates the card, then moves it like any other, so its "nouvelle" reason does
  // not outlast this call.
  if (it == p.srs.end()) it = p.srs.emplace(notion, newLearnCard(now)).first;
  LearnCard& c = it->second;
  ++c.seen;
  c.last = now;
  if (ok) {
    ++c.ok;
    c.box = std::min(kLearnBoxes - 1, c.box + 1);
    c.reason.clear();
    c.leakNote = {};
  } else {
    // Must run before the box is cleared, since the old box decides whether the miss is a lapse.
    if (c.box > 0) ++c.lapses;
    c.box = 0;
    // A leak flag stands until the notion is answered right.
    if (c.reason != "fuite") {
      c.reason = "erreur";
      c.leakNote = {};
    }
  }
  // Uses the box just set. The minimum of one day lifts box 0's interval of 0, so a missed card is
  // not due again the same day. Counting from midnight, a one-day card answered at 16:00 is due
  // eight hours later.
  c.due = localDayStart(now, tzOffsetMin) + std::max(1, kLearnIntervalDays[c.box]) * kLearnDayMs;
  LearnActivity a;
  a.t = now;
  a.kind = kind;
  a.notion = notion;
  a.ok = ok;
  pushActivity(p, std::move(a));
}

bool lessonRead(const LearnProgress& p, std::string_view lessonId) {
  return std::find(p.lessons.begin(), p.lessons.end(), lessonId) != p.lessons.end();
}

bool markLessonRead(LearnProgress& p, const std::string& lessonId, int64_t now) {
  const int chapter = learnLessonChapter(lessonId);
  if (chapter == 0 || lessonRead(p, lessonId)) return false;
  p.lessons.push_back(lessonId);
  LearnActivity a;
  a.t = now;
  a.kind = "lesson";
  a.chapter = chapter;
  a.lesson = lessonId;
  pushActivity(p, std::move(a));
  return true;
}

bool chapterPassed(const LearnProgress& p, int chapter) {
  auto it = p.exams.find(chapter);
  return it != p.exams.end() && it->second.passed;
}

bool chapterOpen(const LearnProgress& p, int chapter) {
  // Keeps a number past the last chapter closed even when the one before it is passed.
  if (!findLearnChapter(chapter)) return false;
  return chapter == 1 || chapterPassed(p, chapter - 1);
}

bool examEnabled(const LearnProgress& p, int chapter) {
  if (!chapterOpen(p, chapter)) return false;
  // Not null here, because chapterOpen has already found the chapter.
  const LearnChapter* c = findLearnChapter(chapter);
  return std::all_of(c->lessons.begin(), c->lessons.end(),
                     [&](const LearnLesson& l) { return lessonRead(p, l.id); });
}

bool scorePasses(int right, int total) {
  // The total is tested before the division. The small tolerance keeps rounding from failing a
  // score that is exactly at the share.
  return total > 0 && static_cast<double>(right) / total >= kLearnPassShare - 1e-9;
}

// The tolerance stops a product a hair above a whole number from rounding up: 10 questions need 8,
// while 9 give 7.2 and so also need 8.
int examNeeded(int total) { return static_cast<int>(std::ceil(kLearnPassShare * total - 1e-9)); }

bool recordExam(LearnProgress& p, int chapter, int right, int total, int64_t now) {
  const bool passes = scorePasses(right, total);
  LearnExam& e = p.exams[chapter];
  // An exam with no questions leaves best alone but still counts as an attempt.
  if (total > 0) e.best = std::max(e.best, static_cast<double>(right) / total);
  e.passed = e.passed || passes;
  ++e.attempts;
  e.last = now;
  LearnActivity a;
  a.t = now;
  a.kind = "exam";
  a.chapter = chapter;
  a.score = right;
  a.total = total;
  pushActivity(p, std::move(a));
  return passes;
}

std::vector<std::string> dueNotions(const LearnProgress& p, int64_t now) {
  std::vector<std::pair<std::string, const LearnCard*>> due;
  for (const auto& [id, c] : p.srs)
    if (c.due <= now) due.emplace_back(id, &c);
  // Cards come out of the map in id order and the sort is stable, so equal cards stay ordered by
  // id.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    const bool la = a.second->reason == "fuite", lb = b.second->reason == "fuite";
    if (la != lb) return la;
    if (a.second->box != b.second->box) return a.second->box < b.second->box;
    return a.second->due < b.second->due;
  });
  std::vector<std::string> ids;
  ids.reserve(due.size());
  for (const auto& d : due) ids.push_back(d.first);
  return ids;
}

// Takes cards strictly after now, the complement of dueNotions, so a card due exactly now is not
// the next one.
std::optional<int64_t> nextReviewTime(const LearnProgress& p, int64_t now) {
  std::optional<int64_t> next;
  for (const auto& [id, c] : p.srs)
    if (c.due > now && (!next || c.due < *next)) next = c.due;
  return next;
}

}  // namespace vaskel
