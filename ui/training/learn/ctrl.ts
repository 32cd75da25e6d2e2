// The learning path tab: home, lesson, exam and review screens over one
// progress record. Every change of the record is written to the store at once
// (a store that refuses is silent: progress then lasts while the tab is open).
import { tzOffsetMin } from '../../app/format';
import { KEY, readText, writeText } from '../../app/storage';
import type { RngState } from '../core';
import type { Activity, Block, Catalogue, Chapter, ExamResult, Home, LearnApi, LessonEntry, Question, RngFrom, Text } from './api';

// How an answer went: the best choice, another acceptable one, or wrong.
export type Mark = 'best' | 'fine' | 'wrong';

export function gradeOf(q: Question, picked: number): Mark {
  if (picked === q.best) return 'best';
  return q.correct.includes(picked) ? 'fine' : 'wrong';
}

// The mark a choice button wears after the answer.
export function choiceMark(q: Question, picked: number, i: number): 'best' | 'fine' | 'wrong' | 'dim' {
  if (i === q.best) return 'best';
  if (q.correct.includes(i)) return 'fine';
  return i === picked ? 'wrong' : 'dim';
}

export interface Asked {
  q: Question;
  picked: number | null;
}

export interface DemoState {
  kind: 'blocks' | 'missing' | 'error';
  blocks: Block[];
  figures: Record<string, number>;
}

export interface LessonScreen {
  kind: 'lesson';
  chapter: Chapter;
  index: number; // within the chapter, from 0
  lesson: LessonEntry;
  demo: DemoState;
  practice: Asked | null; // null: the exercise cannot be made
}

export interface ExamScreen {
  kind: 'exam';
  chapter: Chapter;
  questions: Question[];
  i: number;
  right: number;
  picked: number | null;
  missed: string[]; // distinct notions, in the order they were missed
  result: ExamResult | null; // set at the last answer
  showResult: boolean;
}

export interface ReviewScreen {
  kind: 'review';
  questions: Question[];
  i: number;
  right: number;
  picked: number | null;
  done: boolean;
}

export type Screen = { kind: 'home' } | LessonScreen | ExamScreen | ReviewScreen;

export interface LearnStore {
  readProgress(): string;
  writeProgress(text: string): void;
  readDecisions(): string;
}

export const pageLearnStore: LearnStore = {
  readProgress: () => readText(KEY.learn) ?? '',
  writeProgress: (text) => void writeText(KEY.learn, text),
  readDecisions: () => readText(KEY.decisions) ?? '',
};

// The stored review card's leak note, for the review header's "Why now:"
// (a bilingual pair, or one text for both languages).
export function leakNoteOf(progress: string, notion: string): Text | null {
  try {
    const card = JSON.parse(progress)?.srs?.[notion];
    if (!card || card.reason !== 'fuite') return null;
    const n = card.leakNote;
    if (typeof n === 'string') return n ? { fr: n, en: n } : null;
    return n && typeof n.fr === 'string' && typeof n.en === 'string' && (n.fr || n.en) ? { fr: n.fr, en: n.en } : null;
  } catch {
    return null;
  }
}

export const REVIEW_SIZE = 12;

export class LearnCtrl {
  readonly catalogue: Catalogue;
  readonly solverLoaded: boolean;
  progress: string;
  home: Home;
  screen: Screen = { kind: 'home' };
  private from: RngFrom;

  constructor(
    private readonly api: LearnApi,
    private readonly redraw: () => void,
    private readonly store: LearnStore = pageLearnStore,
    private readonly now: () => number = () => Date.now(),
    seed: number = Date.now() % 1_000_000_000,
  ) {
    this.from = { seed };
    this.catalogue = api.catalogue();
    this.solverLoaded = api.solverLoaded();
    this.progress = store.readProgress();
    // Leaks found in the decisions since the cards' last answers pull their
    // notions back into review each time the tab opens.
    this.save(api.flagLeaks(this.progress, store.readDecisions(), this.now()));
    this.home = this.computeHome();
  }

  private tz(): number {
    return tzOffsetMin(this.now());
  }

  private computeHome(): Home {
    return this.api.home(this.progress, this.now(), this.tz());
  }

  private save(text: string): void {
    if (text === this.progress) return;
    this.progress = text;
    this.store.writeProgress(text);
  }

  private keep(state: RngState): void {
    this.from = { state };
  }

  notionLabel(id: string): Text | string {
    return this.catalogue.notions.find((n) => n.id === id)?.label ?? id;
  }

  chapterState(n: number) {
    return this.home.chapters.find((c) => c.n === n);
  }

  isRead(lesson: string): boolean {
    return this.home.chapters.some((c) => c.lessons.some((l) => l.id === lesson && l.read));
  }

  // The question on screen, if any.
  current(): Question | null {
    const s = this.screen;
    if (s.kind === 'lesson') return s.practice?.q ?? null;
    if (s.kind === 'exam' || s.kind === 'review') return s.questions[s.i] ?? null;
    return null;
  }

  goHome = (): void => {
    this.screen = { kind: 'home' };
    this.home = this.computeHome();
    this.redraw();
  };

  private draw(notion: string): Question | null {
    const { question, state } = this.api.question(notion, this.from);
    this.keep(state);
    return question;
  }

  private record(kind: Activity, notion: string, ok: boolean): void {
    this.save(this.api.answer(this.progress, kind, notion, ok, this.now(), this.tz()));
  }

  // --- lesson --------------------------------------------------------------

  openLesson = (id: string): void => {
    for (const chapter of this.catalogue.chapters) {
      const index = chapter.lessons.findIndex((l) => l.id === id);
      if (index < 0) continue;
      const lesson = chapter.lessons[index];
      const q = this.draw(lesson.notion);
      this.screen = { kind: 'lesson', chapter, index, lesson, demo: this.demoOf(id), practice: q ? { q, picked: null } : null };
      this.redraw();
      return;
    }
  };

  // Computed once, when the lesson opens; a failure shows its message and no number.
  private demoOf(id: string): DemoState {
    try {
      const d = this.api.demo(id);
      return { kind: d.missing ? 'missing' : d.error ? 'error' : 'blocks', blocks: d.blocks, figures: d.figures };
    } catch (e) {
      const why = e instanceof Error ? e.message : String(e);
      const block = {
        title: { fr: 'Données indisponibles', en: 'Data unavailable' },
        lines: [{
          fr: `Le calcul n’a pas pu être fait (${why}). La leçon n’affiche aucun chiffre plutôt que d’en inventer un.`,
          en: `The calculation could not be done (${why}). The lesson shows no number rather than making one up.`,
        }],
      };
      return { kind: 'error', blocks: [block], figures: {} };
    }
  }

  private markRead(id: string): void {
    if (this.isRead(id)) return;
    this.save(this.api.read(this.progress, id, this.now()));
    this.home = this.computeHome();
  }

  markLessonRead = (): void => {
    if (this.screen.kind !== 'lesson') return;
    this.markRead(this.screen.lesson.id);
    this.redraw();
  };

  answerPractice = (i: number): void => {
    const s = this.screen;
    if (s.kind !== 'lesson' || !s.practice || s.practice.picked !== null) return;
    s.practice = { ...s.practice, picked: i };
    this.record('practice', s.practice.q.notion, s.practice.q.correct.includes(i));
    this.markRead(s.lesson.id);
    this.redraw();
  };

  anotherExercise = (): void => {
    const s = this.screen;
    if (s.kind !== 'lesson') return;
    const q = this.draw(s.lesson.notion);
    s.practice = q ? { q, picked: null } : null;
    this.redraw();
  };

  // The next lesson of the chapter, or home after the last one.
  nextLesson = (): void => {
    const s = this.screen;
    if (s.kind !== 'lesson') return;
    this.markRead(s.lesson.id);
    const next = s.chapter.lessons[s.index + 1];
    if (next) this.openLesson(next.id);
    else this.goHome();
  };

  // --- exam ----------------------------------------------------------------

  openExam = (n: number): void => {
    const chapter = this.catalogue.chapters.find((c) => c.n === n);
    if (!chapter) return;
    const { questions, state } = this.api.exam(n, this.from);
    this.keep(state);
    this.screen = { kind: 'exam', chapter, questions, i: 0, right: 0, picked: null, missed: [], result: null, showResult: false };
    this.redraw();
  };

  // One answer of a series (exam or review): counted and recorded at once.
  private answerSeries(s: ExamScreen | ReviewScreen, i: number): Question | null {
    const q = s.questions[s.i];
    if (!q || s.picked !== null) return null;
    const ok = q.correct.includes(i);
    s.picked = i;
    if (ok) s.right++;
    this.record(s.kind, q.notion, ok);
    return q;
  }

  answerExam = (i: number): void => {
    const s = this.screen;
    if (s.kind !== 'exam' || s.showResult) return;
    const q = this.answerSeries(s, i);
    if (!q) return;
    if (!q.correct.includes(i) && !s.missed.includes(q.notion)) s.missed.push(q.notion);
    if (s.i === s.questions.length - 1) {
      s.result = this.api.examDone(this.progress, s.chapter.n, s.right, s.questions.length, s.missed, this.now());
      this.save(s.result.progress);
    }
    this.redraw();
  };

  nextExam = (): void => {
    const s = this.screen;
    if (s.kind !== 'exam' || s.picked === null || s.showResult) return;
    if (s.result) s.showResult = true;
    else {
      s.i++;
      s.picked = null;
    }
    this.redraw();
  };

  // --- review --------------------------------------------------------------

  openReview = (): void => {
    const questions: Question[] = [];
    for (const notion of this.api.due(this.progress, this.now()).slice(0, REVIEW_SIZE)) {
      const q = this.draw(notion);
      if (q) questions.push(q);
    }
    this.screen = { kind: 'review', questions, i: 0, right: 0, picked: null, done: false };
    this.redraw();
  };

  answerReview = (i: number): void => {
    const s = this.screen;
    if (s.kind !== 'review' || s.done || !this.answerSeries(s, i)) return;
    this.redraw();
  };

  nextReview = (): void => {
    const s = this.screen;
    if (s.kind !== 'review' || s.picked === null || s.done) return;
    if (s.i === s.questions.length - 1) s.done = true;
    else {
      s.i++;
      s.picked = null;
    }
    this.redraw();
  };
}
