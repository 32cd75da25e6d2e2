// Adapters for the learning path's catalogue and progress
// (src/training/learn_catalogue.h, learn_progress.h, learn_home.h).
//
// Texts are {fr, en}. `progress` is the stored text of "vaskel.learn.v1"
// (unreadable text reads as a fresh record); commands that change it return
// the new text to store under `progress`. `now` is ms since the epoch;
// `tzOffsetMin` the page's offset from UTC in minutes (-getTimezoneOffset()).
//
// learn.catalogue {} → {examQuestions: 10,
//   notions: [{id, label, chapter}],
//   chapters: [{n, title, format, intro,
//               lessons: [{id, title, minutes, notion, pointer?}],
//               exam: [{notion, count}]}]}
// learn.home {progress, now} →
//   {review: {due: k, questions: m, items: [{notion, label, note, leak}],
//             heading?, button? (when k > 0), empty? (when k = 0),
//             next: ms | null, nextText? (" Next review: {date}." — the page
//             puts the date of `next` in place of {date})},
//    chapters: [{n, heading, title, intro, open, passed, examEnabled, pill?,
//                lessons: [{id, number, title, minutes, read, mark, minutesText}],
//                examButton, examHint? (open but disabled), locked? (closed)}],
//    concepts: [{notion, label, chapter (0 when unknown), seen, success, box,
//                state: "now" | "later" | "unseen", due, next?}]}
// learn.answer {progress, kind: "practice" | "exam" | "review", notion, ok, now, tzOffsetMin}
//   → {progress}
// learn.read {progress, lesson, now} → {progress, changed}
// learn.examDone {progress, chapter, right, total, now, missed?: [notion ids]}
//   → {progress, passed, needed, heading, score, outcome, workOn?}
// learn.flagLeaks {progress, decisions (stored text of "vaskel.decisions.v1"), now}
//   → {progress, flagged: [notion ids]}
// learn.due {progress, now} → {notions: [ids in review order]}
#include "api/args.h"
#include "api/raw_texts.h"
#include "training/learn_catalogue.h"
#include "training/learn_flags.h"
#include "training/learn_home.h"
#include "training/learn_progress.h"

namespace vaskel::api {

namespace {

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

Result<LearnProgress> progressArg(const Json& args) {
  auto it = args.find("progress");
  if (it == args.end() || it->is_null()) return LearnProgress{};
  if (!it->is_string()) return argError("progress", "texte attendu", "expected a text");
  return parseLearnProgress(it->get<std::string>());
}

Json progressReply(const LearnProgress& p) { return Json{{"progress", learnProgressJson(p).dump()}}; }

Result<int64_t> nowArg(const Json& args) {
  VASKEL_TRY(now, argNumber(args, "now"));
  if (!(now >= 0 && now < 9e15)) return argError("now", "instant positif attendu", "expected a positive time");
  return static_cast<int64_t>(now);
}

Result<std::vector<std::string>> notionList(const Json& args, const char* field) {
  std::vector<std::string> out;
  auto it = args.find(field);
  if (it == args.end() || it->is_null()) return out;
  if (!it->is_array()) return argError(field, "liste de notions attendue", "expected a list of concepts");
  for (const Json& v : *it) {
    if (!v.is_string()) return argError(field, "liste de notions attendue", "expected a list of concepts");
    out.push_back(v.get<std::string>());
  }
  return out;
}

Json catalogueJson() {
  Json notions = Json::array();
  for (const LearnNotion& n : learnNotions())
    notions.push_back(Json{{"id", n.id}, {"label", textJson(n.label)}, {"chapter", n.chapter}});
  Json chapters = Json::array();
  for (const LearnChapter& c : learnChapters()) {
    Json lessons = Json::array();
    for (const LearnLesson& l : c.lessons) {
      Json lj = {{"id", l.id}, {"title", textJson(l.title)}, {"minutes", l.minutes}, {"notion", l.notion}};
      if (l.pointer) lj["pointer"] = textJson(*l.pointer);
      lessons.push_back(lj);
    }
    Json exam = Json::array();
    for (const LearnExamEntry& e : c.exam) exam.push_back(Json{{"notion", e.notion}, {"count", e.count}});
    chapters.push_back(Json{{"n", c.n},
                            {"title", textJson(c.title)},
                            {"format", textJson(c.format)},
                            {"intro", textJson(c.intro)},
                            {"lessons", lessons},
                            {"exam", exam}});
  }
  return Json{{"examQuestions", kLearnExamQuestions}, {"notions", notions}, {"chapters", chapters}};
}

Json reviewJson(const LearnReviewCard& r) {
  Json items = Json::array();
  for (const LearnDueItem& i : r.items)
    items.push_back(
        Json{{"notion", i.notion}, {"label", textJson(i.label)}, {"note", textJson(i.note)}, {"leak", i.leak}});
  Json j = {{"due", r.due}, {"questions", r.questions}, {"items", items},
            {"next", r.next ? Json(*r.next) : Json(nullptr)}};
  if (r.due > 0) {
    j["heading"] = textJson(r.heading);
    j["button"] = textJson(r.button);
  } else {
    j["empty"] = textJson(r.empty);
    if (r.next) j["nextText"] = textJson(r.nextText);
  }
  return j;
}

Json chapterJson(const LearnChapterState& c) {
  Json lessons = Json::array();
  for (const LearnLessonState& l : c.lessons)
    lessons.push_back(Json{{"id", l.id},           {"number", l.number}, {"title", textJson(l.title)},
                           {"minutes", l.minutes}, {"read", l.read},     {"mark", textJson(l.mark)},
                           {"minutesText", textJson(l.minutesText)}});
  Json j = {{"n", c.n},
            {"heading", textJson(c.heading)},
            {"title", textJson(c.title)},
            {"intro", textJson(c.intro)},
            {"open", c.open},
            {"passed", c.passed},
            {"examEnabled", c.examEnabled},
            {"lessons", lessons},
            {"examButton", textJson(c.examButton)}};
  if (c.pill) j["pill"] = textJson(*c.pill);
  if (c.examHint) j["examHint"] = textJson(*c.examHint);
  if (c.locked) j["locked"] = textJson(*c.locked);
  return j;
}

Json conceptJson(const LearnConceptRow& r) {
  Json j = {{"notion", r.notion},  {"label", textJson(r.label)},     {"chapter", r.chapter},
            {"seen", r.seen},      {"success", textJson(r.success)}, {"box", textJson(r.box)},
            {"state", r.state},    {"due", r.due}};
  if (r.state != "later") j["next"] = textJson(r.next);
  return j;
}

}  // namespace

void registerLearnCommands(Registry& r) {
  r.add("learn.catalogue", [](const Json&) -> Result<Json> { return catalogueJson(); });

  r.add("learn.home", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(p, progressArg(args));
    VASKEL_TRY(now, nowArg(args));
    const LearnHome h = learnHome(p, now);
    Json chapters = Json::array(), concepts = Json::array();
    for (const LearnChapterState& c : h.chapters) chapters.push_back(chapterJson(c));
    for (const LearnConceptRow& c : h.concepts) concepts.push_back(conceptJson(c));
    return Json{{"review", reviewJson(h.review)}, {"chapters", chapters}, {"concepts", concepts}};
  });

  r.add("learn.answer", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(p, progressArg(args));
    VASKEL_TRY(kind, argString(args, "kind"));
    if (kind != "practice" && kind != "exam" && kind != "review")
      return argError("kind", "« practice », « exam » ou « review » attendu",
                      "expected \"practice\", \"exam\" or \"review\"");
    VASKEL_TRY(notion, argString(args, "notion"));
    if (notion.empty()) return argError("notion", "identifiant de notion attendu", "expected a concept id");
    VASKEL_TRY(ok, argField(args, "ok"));
    if (!ok->is_boolean()) return argError("ok", "vrai ou faux attendu", "expected true or false");
    VASKEL_TRY(now, nowArg(args));
    VASKEL_TRY(tz, argInt(args, "tzOffsetMin", -900, 900));
    recordAnswer(p, kind, notion, ok->get<bool>(), now, tz);
    return progressReply(p);
  });

  r.add("learn.read", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(p, progressArg(args));
    VASKEL_TRY(lesson, argString(args, "lesson"));
    if (!findLearnLesson(lesson)) return argError("lesson", "leçon inconnue", "unknown lesson");
    VASKEL_TRY(now, nowArg(args));
    const bool changed = markLessonRead(p, lesson, now);
    Json out = progressReply(p);
    out["changed"] = changed;
    return out;
  });

  r.add("learn.examDone", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(p, progressArg(args));
    VASKEL_TRY(chapter, argInt(args, "chapter", 1, static_cast<int>(learnChapters().size())));
    VASKEL_TRY(total, argInt(args, "total", 1, 1000));
    VASKEL_TRY(right, argInt(args, "right", 0, total));
    VASKEL_TRY(now, nowArg(args));
    VASKEL_TRY(missed, notionList(args, "missed"));
    recordExam(p, chapter, right, total, now);
    const LearnExamResult res = learnExamResult(chapter, right, total, missed);
    Json out = progressReply(p);
    out["passed"] = res.passed;
    out["needed"] = res.needed;
    out["heading"] = textJson(res.heading);
    out["score"] = textJson(res.score);
    out["outcome"] = textJson(res.outcome);
    if (res.workOn) out["workOn"] = textJson(*res.workOn);
    return out;
  });

  r.add("learn.flagLeaks", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(p, progressArg(args));
    if (!isTextOrAbsent(args, "decisions")) return argError("decisions", "texte attendu", "expected a text");
    VASKEL_TRY(now, nowArg(args));
    const std::vector<DecisionRecord> log = parseDecisionLog(textArg(args, "decisions"));
    const std::vector<std::string> flagged = flagLeakNotions(p, log, now);
    Json out = progressReply(p);
    out["flagged"] = flagged;
    return out;
  });

  r.add("learn.due", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(p, progressArg(args));
    VASKEL_TRY(now, nowArg(args));
    return Json{{"notions", dueNotions(p, now)}};
  });
}

}  // namespace vaskel::api
