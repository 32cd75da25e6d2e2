// The learning path tab: home (review card, chapters, concepts), a lesson
// with its demonstration and practice, a chapter exam, a spaced review.
import { lang, numberLocale, t } from '../../app/i18n';
import { openSheets } from '../../tournament/sheets/outside';
import { tx, type ChapterState, type ConceptRow, type Text } from './api';
import { leakNoteOf, type ExamScreen, type LearnCtrl, type LessonScreen, type ReviewScreen } from './ctrl';
import { lessonBody } from './lessons';
import { Blocks, QuestionCard } from './question';
import './learn.css';

const label = (x: Text | string) => (typeof x === 'string' ? x : tx(x));

// "Monday 4 January": long weekday, day and long month in the page's language.
const longDate = (ms: number) => new Date(ms).toLocaleDateString(numberLocale(), { weekday: 'long', day: 'numeric', month: 'long' });

function ReviewCardView({ ctrl }: { ctrl: LearnCtrl }) {
  const r = ctrl.home.review;
  return (
    <section class="block lp-review" data-due={r.due}>
      <h2>{t('Révision espacée', 'Spaced review')}</h2>
      {r.due > 0 ? (
        <>
          <p class="lp-due-title">{tx(r.heading)}</p>
          <ul class="lp-due">
            {r.items.map((d) => (
              <li key={d.notion} class={d.leak ? 'leak' : ''}>
                <span>{tx(d.label)}</span>
                <span class="muted">{tx(d.note)}</span>
              </li>
            ))}
          </ul>
          <button class="primary" data-review onClick={ctrl.openReview}>
            {tx(r.button)}
          </button>
        </>
      ) : (
        <p class="muted lp-empty">
          {tx(r.empty)}
          {r.nextText && r.next !== null && tx(r.nextText).replace('{date}', longDate(r.next))}
        </p>
      )}
    </section>
  );
}

function ChapterCard({ ctrl, chapter }: { ctrl: LearnCtrl; chapter: ChapterState }) {
  return (
    <section class={`block lp-chapter${chapter.open ? '' : ' locked'}`} data-chapter={chapter.n}>
      <div class="lp-chapter-head">
        <div class="eyebrow">{tx(chapter.heading)}</div>
        {chapter.pill && <span class={`lp-pill${chapter.passed ? ' passed' : ''}`}>{tx(chapter.pill)}</span>}
      </div>
      <h3>{tx(chapter.title)}</h3>
      <p class="muted">{tx(chapter.intro)}</p>
      {chapter.open ? (
        <>
          <div class="lp-lessons">
            {chapter.lessons.map((l) => (
              <button key={l.id} class={`lp-lesson${l.read ? ' read' : ''}`} data-lesson={l.id} onClick={() => ctrl.openLesson(l.id)}>
                <span class="lp-num">{tx(l.mark)}</span>
                <span class="lp-title">{tx(l.title)}</span>
                <span class="muted lp-min">{tx(l.minutesText)}</span>
              </button>
            ))}
          </div>
          <div class="lp-exam-row">
            <button class={chapter.examEnabled ? 'primary' : ''} data-exam={chapter.n} disabled={!chapter.examEnabled} onClick={() => ctrl.openExam(chapter.n)}>
              {tx(chapter.examButton)}
            </button>
            {chapter.examHint && <span class="muted">{tx(chapter.examHint)}</span>}
          </div>
        </>
      ) : (
        <p class="lp-locked">{tx(chapter.locked)}</p>
      )}
    </section>
  );
}

function Concepts({ rows }: { rows: ConceptRow[] }) {
  return (
    <section class="block lp-concepts">
      <h2>{t('Tes notions', 'Your concepts')}</h2>
      <table>
        <thead>
          <tr>
            <th>{t('Notion', 'Concept')}</th>
            <th>{t('Chapitre', 'Chapter')}</th>
            <th>{t('Réponses', 'Answers')}</th>
            <th>{t('Réussite', 'Success')}</th>
            <th>{t('Boîte', 'Box')}</th>
            <th>{t('Prochaine révision', 'Next review')}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r) => (
            <tr key={r.notion} data-notion={r.notion} data-state={r.state}>
              <td>{tx(r.label)}</td>
              <td>{r.chapter > 0 ? r.chapter : '—'}</td>
              <td>{r.seen}</td>
              <td>{tx(r.success)}</td>
              <td>{tx(r.box)}</td>
              <td>{r.state === 'later' ? longDate(r.due) : tx(r.next)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function HomeView({ ctrl }: { ctrl: LearnCtrl }) {
  return (
    <div class="tab-page lp-home">
      <div class="lp-home-head">
        <div>
          <h1>{t('Parcours', 'Learning path')}</h1>
          <p class="lead">
            {t('Du tête-à-tête à la table pleine, puis l’ICM. Chaque leçon refait les calculs devant toi avec le solveur et les équités exactes ; chaque chapitre se termine par un examen à 80 % pour ouvrir le suivant.',
              'From heads-up to a full table, then ICM. Every lesson redoes the calculations in front of you with the solver and exact equities; every chapter ends with an exam you must pass at 80% to unlock the next one.')}
          </p>
        </div>
        <button data-sheets onClick={openSheets}>{t('Fiches de référence', 'Reference sheets')}</button>
      </div>
      {!ctrl.solverLoaded && (
        <p class="lp-notice" data-no-solver>
          {t('Les solutions du solveur préflop ne sont pas chargées : les leçons et les questions qui en dépendent le diront au lieu d’afficher des chiffres.',
            'The preflop solver solutions are not loaded: the lessons and questions that depend on them will say so instead of showing numbers.')}
        </p>
      )}
      <ReviewCardView ctrl={ctrl} />
      <div class="lp-chapters">
        {ctrl.home.chapters.map((c) => (
          <ChapterCard key={c.n} ctrl={ctrl} chapter={c} />
        ))}
      </div>
      <Concepts rows={ctrl.home.concepts} />
    </div>
  );
}

function Back({ ctrl, text }: { ctrl: LearnCtrl; text: string }) {
  return (
    <button class="link lp-back" data-back onClick={ctrl.goHome}>
      {text}
    </button>
  );
}

function DemoView({ s }: { s: LessonScreen }) {
  const d = s.demo;
  if (d.kind !== 'blocks') {
    return (
      <div class="lp-unavailable" data-demo={d.kind}>
        <Blocks blocks={d.blocks} />
      </div>
    );
  }
  return (
    <>
      <Blocks blocks={d.blocks} />
      <p class="muted">{t('Chiffres calculés à l’ouverture de la leçon par le moteur de l’app : rien n’est recopié d’un tableau.',
        'Numbers computed by the app\'s engine when the lesson opens: nothing is copied from a chart.')}</p>
    </>
  );
}

function LessonView({ ctrl, s }: { ctrl: LearnCtrl; s: LessonScreen }) {
  const next = s.chapter.lessons[s.index + 1];
  const read = ctrl.isRead(s.lesson.id);
  const k = s.chapter.lessons.length;
  return (
    <div class="tab-page lp-lesson-page" data-lesson-page={s.lesson.id}>
      <Back ctrl={ctrl} text={t('← Parcours', '← Learning path')} />
      <div class="eyebrow">
        {t(`Chapitre ${s.chapter.n} · leçon ${s.index + 1} sur ${k} · ${s.lesson.minutes} min`,
          `Chapter ${s.chapter.n} · lesson ${s.index + 1} of ${k} · ${s.lesson.minutes} min`)}
      </div>
      <h1>{tx(s.lesson.title)}</h1>
      <div class="lp-body">
        {lessonBody(s.lesson.id, s.demo.figures, lang()).map((p, i) => (
          <p key={i}>{p}</p>
        ))}
        {s.lesson.pointer && <p class="lp-pointer">{tx(s.lesson.pointer)}</p>}
      </div>
      <section class="block lp-demo">
        <h2>{t('La démonstration', 'The demonstration')}</h2>
        <DemoView s={s} />
      </section>
      <section class="block lp-practice">
        <h2>{t('À toi', 'Your turn')}</h2>
        {s.practice ? (
          <QuestionCard q={s.practice.q} picked={s.practice.picked} pick={ctrl.answerPractice} next={ctrl.anotherExercise}
            nextLabel={t('Autre exercice', 'Another exercise')} />
        ) : (
          <p class="muted" data-practice="unavailable">
            {t('Exercice indisponible : les données nécessaires ne sont pas chargées.', 'Exercise unavailable: the data it needs is not loaded.')}
          </p>
        )}
      </section>
      <div class="lp-lesson-actions">
        {!read && <button data-mark onClick={ctrl.markLessonRead}>{t('Marquer comme lue', 'Mark as read')}</button>}
        <button class="primary" data-forward onClick={ctrl.nextLesson}>
          {next ? t(`Leçon suivante : ${tx(next.title)}`, `Next lesson: ${tx(next.title)}`) : t('Terminer le chapitre', 'Finish the chapter')}
        </button>
      </div>
    </div>
  );
}

function Progress({ done, total }: { done: number; total: number }) {
  return (
    <div class="lp-progress" role="progressbar" aria-valuemin={0} aria-valuemax={total} aria-valuenow={done}>
      <span style={{ width: `${total > 0 ? Math.round((done / total) * 100) : 0}%` }} />
    </div>
  );
}

function ExamView({ ctrl, s }: { ctrl: LearnCtrl; s: ExamScreen }) {
  const n = s.chapter.n;
  if (s.questions.length === 0) {
    return (
      <div class="tab-page lp-exam-page">
        <Back ctrl={ctrl} text={t('← Parcours', '← Learning path')} />
        <p class="lp-notice" data-exam-unavailable>
          {t('Examen indisponible : les données nécessaires ne sont pas chargées.', 'Exam unavailable: the data it needs is not loaded.')}
        </p>
      </div>
    );
  }
  const total = s.questions.length;
  if (s.showResult && s.result) {
    const r = s.result;
    return (
      <div class="tab-page lp-exam-page">
        <section class="block lp-result" data-result={r.passed ? 'passed' : 'failed'}>
        <div class="eyebrow">{tx(r.heading)}</div>
        <h1 class={`lp-score ${r.passed ? 'passed' : 'failed'}`}>{tx(r.score)}</h1>
        <p class="lp-outcome">{tx(r.outcome)}</p>
        {r.workOn && <p class="lp-missed">{tx(r.workOn)}</p>}
        <button class="primary" data-home onClick={ctrl.goHome}>{t('Retour au parcours', 'Back to the learning path')}</button>
        </section>
      </div>
    );
  }
  const q = s.questions[s.i];
  const answered = s.i + (s.picked === null ? 0 : 1);
  const last = s.i === total - 1;
  return (
    <div class="tab-page lp-exam-page">
      <Back ctrl={ctrl} text={t('← Abandonner l’examen', '← Abandon the exam')} />
      <p class="lp-count">
        {t(`Question ${s.i + 1} sur ${total} · ${s.right} juste${s.right > 1 ? 's' : ''}`, `Question ${s.i + 1} of ${total} · ${s.right} correct`)}
      </p>
      <Progress done={answered} total={total} />
      <QuestionCard q={q} picked={s.picked} pick={ctrl.answerExam} next={ctrl.nextExam}
        nextLabel={last ? t('Voir le résultat', 'See the result') : t('Question suivante', 'Next question')}
        eyebrow={t(`Examen · chapitre ${n} · ${label(ctrl.notionLabel(q.notion))}`, `Exam · chapter ${n} · ${label(ctrl.notionLabel(q.notion))}`)} />
    </div>
  );
}

function ReviewView({ ctrl, s }: { ctrl: LearnCtrl; s: ReviewScreen }) {
  const total = s.questions.length;
  if (total === 0) {
    return (
      <div class="tab-page lp-review-page">
        <Back ctrl={ctrl} text={t('← Parcours', '← Learning path')} />
        <p class="muted" data-review-empty>{t('Rien à réviser pour l’instant.', 'Nothing to review for now.')}</p>
      </div>
    );
  }
  if (s.done) {
    return (
      <div class="tab-page lp-review-page">
        <section class="block lp-result" data-review-done>
        <h1>{t('Révision terminée', 'Review complete')}</h1>
        <p class="lp-score">{`${s.right} / ${total}`}</p>
        <p>{t('Les notions réussies reviendront plus tard, les autres demain.', 'Concepts you got right will come back later, the others tomorrow.')}</p>
        <button class="primary" data-home onClick={ctrl.goHome}>{t('Retour au parcours', 'Back to the learning path')}</button>
        </section>
      </div>
    );
  }
  const q = s.questions[s.i];
  const why = leakNoteOf(ctrl.progress, q.notion);
  return (
    <div class="tab-page lp-review-page">
      <Back ctrl={ctrl} text={t('← Parcours', '← Learning path')} />
      <div class="eyebrow">{t(`Révision ${s.i + 1} sur ${total}`, `Review ${s.i + 1} of ${total}`)}</div>
      <h2>{label(ctrl.notionLabel(q.notion))}</h2>
      {why && (
        <p class="lp-why">
          <strong>{t('Pourquoi maintenant :', 'Why now:')}</strong> {tx(why)}
        </p>
      )}
      <Progress done={s.i + (s.picked === null ? 0 : 1)} total={total} />
      <QuestionCard q={q} picked={s.picked} pick={ctrl.answerReview} next={ctrl.nextReview}
        nextLabel={s.i === total - 1 ? t('Terminer', 'Finish') : t('Suivante', 'Next')} />
    </div>
  );
}

export function LearnPage({ ctrl }: { ctrl: LearnCtrl }) {
  const s = ctrl.screen;
  if (s.kind === 'lesson') return <LessonView ctrl={ctrl} s={s} />;
  if (s.kind === 'exam') return <ExamView ctrl={ctrl} s={s} />;
  if (s.kind === 'review') return <ReviewView ctrl={ctrl} s={s} />;
  return <HomeView ctrl={ctrl} />;
}
