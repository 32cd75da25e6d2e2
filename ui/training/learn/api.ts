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

export interface LessonState {
  id: string;
  number: number; // within the chapter, from 1
  title: Text;
  minutes: number;
  read: boolean;
  mark: Text; // "✓" when read, else the number
  minutesText: Text;
}

export interface ChapterState {
  n: number;
  heading: Text; // "Chapter {n} · {format}"
  title: Text;
  intro: Text;
  open: boolean;
  passed: boolean;
  examEnabled: boolean;
  pill?: Text; // "Exam passed · 90%", "Best score 60%"; none before any attempt
  lessons: LessonState[];
  examButton: Text;
  examHint?: Text; // open, exam disabled until every lesson is read
  locked?: Text; // closed
}

export interface DueItem {
  notion: string;
  label: Text;
  note: Text;
  leak: boolean;
}

export interface ReviewCard {
  due: number; // notions due now
  questions: number; // min(12, due)
  items: DueItem[]; // the first six
  next: number | null; // the next future due time, ms
  heading?: Text; // with due notions
  button?: Text;
  empty?: Text; // without
  nextText?: Text; // " Next review: {date}.", the page puts in the date of `next`
}

export interface ConceptRow {
  notion: string;
  label: Text;
  chapter: number; // 0 for a notion the catalogue does not know
  seen: number;
  success: Text; // whole percentage or "—"
  box: Text; // "{box + 1} / 6" or "—"
  state: 'now' | 'later' | 'unseen';
  due: number;
  next?: Text; // except "later", whose date the page writes
}

export interface Home {
  review: ReviewCard;
  chapters: ChapterState[];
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
  heading: Text; // "Exam · chapter {n}"
  score: Text; // "{right} / {total} · passed" or "· not yet"
  outcome: Text; // the unlocked chapter, the path completed, or the answers needed
  workOn?: Text; // "To work on: …" with the missed concepts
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
  solverLoaded(): boolean;
  catalogue(): Catalogue;
  home(progress: string, now: number, tzOffsetMin: number): Home;
  answer(progress: string, kind: Activity, notion: string, ok: boolean, now: number, tzOffsetMin: number): string;
  read(progress: string, lesson: string, now: number): string;
  examDone(progress: string, chapter: number, right: number, total: number, missed: string[], now: number): ExamResult;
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
  solverLoaded: () => trainingCall<{ available: boolean }>('hudrill.available', {}).available,
  catalogue: () => trainingCall<Catalogue>('learn.catalogue', {}),
  home: (progress, now, tzOffsetMin) => trainingCall<Home>('learn.home', { progress, now, tzOffsetMin }),
  answer: (progress, kind, notion, ok, now, tzOffsetMin) =>
    trainingCall<{ progress: string }>('learn.answer', { progress, kind, notion, ok, now, tzOffsetMin }).progress,
  read: (progress, lesson, now) => trainingCall<{ progress: string }>('learn.read', { progress, lesson, now }).progress,
  examDone: (progress, chapter, right, total, missed, now) => trainingCall<ExamResult>('learn.examDone', { progress, chapter, right, total, missed, now }),
  flagLeaks: (progress, decisions, now) => trainingCall<{ progress: string }>('learn.flagLeaks', { progress, now }, { decisions }).progress,
  due: (progress, now) => trainingCall<{ notions: string[] }>('learn.due', { progress, now }).notions,
  question: (notion, from) => trainingCall<{ question: Question | null; state: RngState }>('learn.question', { notion, ...from }),
  exam: (chapter, from) => trainingCall<{ questions: Question[]; state: RngState }>('learn.exam', { chapter, ...from }),
  demo: (lesson) => trainingCall<Demo>('learn.demo', { lesson }),
};
