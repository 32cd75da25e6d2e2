// The learning path's core commands. The progress record travels as the text
// the store keeps ("vaskel.learn.v1"): the core reads it (what it cannot read
// takes the defaults) and returns the new text to write back.
import { t } from '../../app/i18n';
import { trainingCall, type RngState } from '../core';

export interface Text {
  fr: string;
  en: string;
}

export const tx = (x: Text | null | undefined): string => (x ? t(x.fr, x.en) : '');

export interface Notion {
  id: string;
  label: Text;
  chapter: number;
}

export interface LessonEntry {
  id: string;
  title: Text;
  minutes: number;
  notion: string;
  pointer?: Text;
}

export interface Chapter {
  n: number;
  title: Text;
  format: Text;
  intro: Text;
  lessons: LessonEntry[];
  exam: { notion: string; count: number }[];
}

export interface Catalogue {
  notions: Notion[];
  chapters: Chapter[];
}

export interface ChapterState {
  n: number;
  open: boolean;
  examEnabled: boolean;
  passed: boolean;
  pill: Text | null; // "Exam passed · 90%", "Best score 60%", or none before any attempt
  read: string[]; // ids of this chapter's lessons marked read
}

export interface DueNote {
  notion: string;
  label: Text;
  note: Text;
}

export interface ReviewCard {
  count: number; // notions due now
  title: Text | null; // "{k} concept(s) to review today"
  due: DueNote[]; // the first six
  button: Text | null; // "Review ({m} question(s))"
  questions: number; // m = min(12, k)
  empty: Text | null; // the text shown when nothing is due
}

export interface ConceptRow {
  notion: string;
  label: Text;
  chapter: number;
  seen: number;
  success: Text; // whole percentage or "—"
  box: Text; // "{box + 1} / 6" or "—"
  next: Text; // "now", a date, or "not seen yet"
}

export interface Home {
  chapters: ChapterState[];
  review: ReviewCard;
  concepts: ConceptRow[];
}

export interface TableRow {
  label: Text;
  freq: number; // 0..1
  ev: number; // BB
}

export interface Block {
  title: Text;
  lines: Text[];
}

export interface Question {
  notion: string;
  context: Text;
  ask: Text;
  choices: Text[];
  correct: number[];
  best: number;
  demo: Block[];
  source: Text;
  cards?: [number, number];
  hand?: string;
  table?: TableRow[];
}

export interface ExamResult {
  progress: string;
  passed: boolean;
  needed: number;
  lines: Text[];
}

// A lesson's demonstration. Without the stored solutions it needs, or when
// its calculation fails, `blocks` holds the single block that says so.
export interface Demo {
  blocks: Block[];
  figures: Record<string, number>;
  missing?: 'solver';
  error?: Text;
}

export type Activity = 'practice' | 'exam' | 'review';

export interface LearnApi {
  available(): boolean;
  solverLoaded(): boolean;
  catalogue(): Catalogue;
  home(progress: string, now: number, tzOffsetMin: number): Home;
  answer(progress: string, kind: Activity, notion: string, ok: boolean, now: number, tzOffsetMin: number): string;
  read(progress: string, lesson: string, now: number): string;
  examDone(progress: string, chapter: number, right: number, total: number, now: number): ExamResult;
  flagLeaks(progress: string, decisions: string, now: number): string;
  due(progress: string, now: number): string[];
  question(notion: string, from: RngFrom): { question: Question | null; state: RngState };
  exam(chapter: number, from: RngFrom): { questions: Question[]; state: RngState };
  demo(lesson: string): Demo;
}

// Where the generator starts: a seed for the first draw, then the four words
// the previous draw returned.
export type RngFrom = { seed: number } | { state: RngState };

export const coreLearnApi: LearnApi = {
  available: () => {
    try {
      trainingCall('learn.catalogue', {});
      return true;
    } catch {
      return false;
    }
  },
  solverLoaded: () => trainingCall<{ available: boolean }>('hudrill.available', {}).available,
  catalogue: () => trainingCall<Catalogue>('learn.catalogue', {}),
  home: (progress, now, tzOffsetMin) => trainingCall<Home>('learn.home', { progress, now, tzOffsetMin }),
  answer: (progress, kind, notion, ok, now, tzOffsetMin) =>
    trainingCall<{ progress: string }>('learn.answer', { progress, kind, notion, ok, now, tzOffsetMin }).progress,
  read: (progress, lesson, now) => trainingCall<{ progress: string }>('learn.read', { progress, lesson, now }).progress,
  examDone: (progress, chapter, right, total, now) => trainingCall<ExamResult>('learn.examDone', { progress, chapter, right, total, now }),
  flagLeaks: (progress, decisions, now) => trainingCall<{ progress: string }>('learn.flagLeaks', { progress, decisions, now }).progress,
  due: (progress, now) => trainingCall<{ due: string[] }>('learn.due', { progress, now }).due,
  question: (notion, from) => trainingCall<{ question: Question | null; state: RngState }>('learn.question', { notion, ...from }),
  exam: (chapter, from) => trainingCall<{ questions: Question[]; state: RngState }>('learn.exam', { chapter, ...from }),
  demo: (lesson) => trainingCall<Demo>('learn.demo', { lesson }),
};
