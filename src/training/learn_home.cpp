/*
 * Turns the progress record into ready-to-show texts and states without changing it. learnHome
 * passes one time to both the review card and the concept rows, so they judge what is due at the
 * same instant, while chapter states depend on progress alone. learnExamResult stands apart: it
 * works from the score and the missed notions it is given, not from the record.
 */
#include "training/learn_home.h"

#include <algorithm>

#include "core/format.h"
#include "training/learn_catalogue.h"

namespace vaskel {

namespace {

std::string num(int n) { return std::to_string(n); }

// The cases are tried in order. A leak card whose note is empty in both languages falls through to
// its box, which is stored from 0 and shown from 1.
Text dueNote(const LearnCard& c) {
  if (c.reason == "fuite" && !(c.leakNote.fr.empty() && c.leakNote.en.empty())) return c.leakNote;
  if (c.reason == "erreur") return {"ratée lors de ta dernière réponse", "missed on your last answer"};
  return {"boîte " + num(c.box + 1), "box " + num(c.box + 1)};
}

LearnReviewCard reviewCard(const LearnProgress& p, int64_t now) {
  LearnReviewCard r;
  const std::vector<std::string> due = dueNotions(p, now);
  r.due = static_cast<int>(due.size());
  // With 15 notions due, due is 15, questions is 12 and the list below stops at 6 items.
  r.questions = std::min(kLearnReviewQuestions, r.due);
  for (size_t i = 0; i < due.size() && static_cast<int>(i) < kLearnReviewShown; ++i) {
    // at() throws for an id without a card, so this relies on dueNotions naming only notions
    // present in srs.
    const LearnCard& c = p.srs.at(due[i]);
    r.items.push_back({due[i], learnNotionLabel(due[i]), dueNote(c), c.reason == "fuite"});
  }
  if (r.due > 0) {
    const int k = r.due, m = r.questions;
    r.heading = {num(k) + " notion" + plural(k, Lang::Fr) + " à revoir aujourd’hui",
                 num(k) + " concept" + plural(k, Lang::En) + " to review today"};
    r.button = {"Réviser (" + num(m) + " question" + plural(m, Lang::Fr) + ")",
                "Review (" + num(m) + " question" + plural(m, Lang::En) + ")"};
    return r;
  }
  // Having no cards at all is told apart from having none due: a newcomer gets the explanation of
  // the schedule and no next date.
  if (p.srs.empty()) {
    r.empty = {"Les notions entrent en révision dès ton premier exercice. Une notion ratée revient le lendemain, "
               "une notion réussie de plus en plus tard (1, 3, 7, 16, puis 35 jours). Une fuite repérée dans tes "
               "mains la fait revenir aussitôt.",
               "Concepts enter review from your first exercise. A missed concept comes back the next day, a "
               "successful one later and later (1, 3, 7, 16, then 35 days). A leak spotted in your hands brings it "
               "back right away."};
    return r;
  }
  r.empty = {"Rien à revoir aujourd’hui.", "Nothing to review today."};
  r.next = nextReviewTime(p, now);
  // {date} stays in the text as a literal placeholder; without a next time, nextText stays empty.
  if (r.next) r.nextText = {" Prochaine révision : {date}.", " Next review: {date}."};
  return r;
}

LearnChapterState chapterState(const LearnProgress& p, const LearnChapter& c) {
  LearnChapterState s;
  s.n = c.n;
  s.heading = {"Chapitre " + num(c.n) + " · " + c.format.fr, "Chapter " + num(c.n) + " · " + c.format.en};
  s.title = c.title;
  s.intro = c.intro;
  s.open = chapterOpen(p, c.n);
  s.passed = chapterPassed(p, c.n);
  s.examEnabled = examEnabled(p, c.n);
  // An exam entry with no attempt and no pass gives no pill, so a 0% best score is not shown for
  // an exam never tried.
  if (auto e = p.exams.find(c.n); e != p.exams.end() && (e->second.attempts > 0 || e->second.passed)) {
    const LearnExam& x = e->second;
    s.pill = x.passed ? Text{"Examen réussi · " + pct(x.best, Lang::Fr), "Exam passed · " + pct(x.best, Lang::En)}
                      : Text{"Meilleur score " + pct(x.best, Lang::Fr), "Best score " + pct(x.best, Lang::En)};
  }
  int number = 0;
  for (const LearnLesson& l : c.lessons) {
    LearnLessonState ls;
    ls.id = l.id;
    // Counts read lessons too, so with lesson 1 read the marks run "✓", "2", "3".
    ls.number = ++number;
    ls.title = l.title;
    ls.minutes = l.minutes;
    ls.read = lessonRead(p, l.id);
    ls.mark = ls.read ? Text{"✓", "✓"} : Text{num(number), num(number)};
    ls.minutesText = {num(l.minutes) + " min", num(l.minutes) + " min"};
    s.lessons.push_back(ls);
  }
  const std::string count = " (" + num(kLearnExamQuestions) + " questions)";
  s.examButton = s.passed ? Text{"Repasser l’examen" + count, "Retake the exam" + count}
                          : Text{"Examen du chapitre" + count, "Chapter exam" + count};
  // The lock message takes priority over the exam hint, so at most one of the two is set; an open
  // chapter with its exam enabled has neither.
  if (!s.open)
    s.locked = Text{"Verrouillé : réussis l’examen du chapitre " + num(c.n - 1) + " (au moins 80 %) pour l’ouvrir.",
                    "Locked: pass the exam of chapter " + num(c.n - 1) + " (at least 80%) to unlock it."};
  else if (!s.examEnabled)
    s.examHint = Text{"Lis toutes les leçons pour débloquer l’examen.", "Read every lesson to unlock the exam."};
  return s;
}

LearnConceptRow conceptRow(const LearnProgress& p, const std::string& id, int chapter, int64_t now) {
  LearnConceptRow r;
  r.notion = id;
  r.label = learnNotionLabel(id);
  r.chapter = chapter;
  const Text dash{"—", "—"};
  auto it = p.srs.find(id);
  // Without a card, seen and due keep their defaults of 0, so a reader must check state before
  // using due.
  if (it == p.srs.end()) {
    r.success = dash;
    r.box = dash;
    r.state = "unseen";
    r.next = {"pas encore vue", "not seen yet"};
    return r;
  }
  const LearnCard& c = it->second;
  r.seen = c.seen;
  // The test on seen avoids dividing by zero, and the cast avoids integer division: 3 right out of
  // 4 gives 0.75, not 0.
  r.success = c.seen > 0 ? Text{pct(static_cast<double>(c.ok) / c.seen, Lang::Fr),
                                pct(static_cast<double>(c.ok) / c.seen, Lang::En)}
                         : dash;
  const std::string box = num(c.box + 1) + " / " + num(kLearnBoxes);
  r.box = {box, box};
  r.due = c.due;
  // A card due exactly now already counts as due.
  if (c.due <= now) {
    r.state = "now";
    r.next = {"maintenant", "now"};
  } else {
    // next stays empty here because the page writes the date itself from due.
    r.state = "later";
  }
  return r;
}

}  // namespace

LearnHome learnHome(const LearnProgress& p, int64_t now) {
  LearnHome h;
  h.review = reviewCard(p, now);
  for (const LearnChapter& c : learnChapters()) h.chapters.push_back(chapterState(p, c));
  for (const LearnNotion& n : learnNotions()) h.concepts.push_back(conceptRow(p, n.id, n.chapter, now));
  // Cards whose id is not in the catalogue still get a row, after the known notions and with
  // chapter 0, so their progress stays visible.
  for (const auto& [id, card] : p.srs)
    if (!findLearnNotion(id)) h.concepts.push_back(conceptRow(p, id, 0, now));
  return h;
}

LearnExamResult learnExamResult(int chapter, int right, int total, const std::vector<std::string>& missed) {
  LearnExamResult r;
  // The verdict and the needed count come from two separate functions, which must follow the same
  // pass rule or the text would contradict the result.
  r.passed = scorePasses(right, total);
  r.needed = examNeeded(total);
  const std::string score = num(right) + " / " + num(total);
  r.heading = {"Examen · chapitre " + num(chapter), "Exam · chapter " + num(chapter)};
  r.score = r.passed ? Text{score + " · réussi", score + " · passed"} : Text{score + " · pas encore", score + " · not yet"};
  if (!r.passed)
    r.outcome = {"Il faut " + num(r.needed) +
                     " bonnes réponses. Les notions ratées sont ajoutées à ta révision de demain.",
                 "You need " + num(r.needed) + " correct answers. Missed concepts are added to tomorrow's review."};
  else if (findLearnChapter(chapter + 1))
    r.outcome = {"Le chapitre " + num(chapter + 1) + " est ouvert.", "Chapter " + num(chapter + 1) + " is unlocked."};
  else
    r.outcome = {"Tu as terminé le parcours.", "You have completed the learning path."};
  // Kept as a list so that labels follow the order of first miss: misses a, b, a give "A · B".
  // Repeats are detected by id, not by label.
  std::vector<std::string> seen;
  Text labels;
  for (const std::string& id : missed) {
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    const Text l = learnNotionLabel(id);
    labels.fr += (labels.fr.empty() ? "" : " · ") + l.fr;
    labels.en += (labels.en.empty() ? "" : " · ") + l.en;
  }
  // Independent of the verdict: a passed exam with some wrong answers also lists what to work on,
  // and a faultless one leaves workOn unset.
  if (!seen.empty()) r.workOn = Text{"À retravailler : " + labels.fr, "To work on: " + labels.en};
  return r;
}

}  // namespace vaskel
