// The timed drills as the core serves them: a question of one of the chosen
// kinds, the reading of a typed answer, and its grade with its points.
import type { Card } from '../../tournament/cards';
import { trainingCall, type RngState } from '../core';

export type TimedUnit = 'pct' | 'ratio' | 'bb' | 'count';

export interface TimedQuestion {
  kind: string;
  title: string;
  hole?: Card[];
  board?: Card[];
  heroCls?: number;
  heroName?: string;
  villainCls?: number;
  villainName?: string;
  range?: number[]; // 169 weights
  prompt: string;
  context: string[];
  answer: number;
  answerText: string;
  unit: TimedUnit;
  tol: number;
  limitMs: number;
  solution: string[];
  note?: string;
}

export interface TimedGrade {
  answered: boolean;
  ok: boolean;
  onTime: boolean;
  points: number;
  value: number;
  valueText: string;
}

export interface TimedApi {
  next(from: { seed: number } | { state: RngState }, kinds: string[]): { question: TimedQuestion; state: RngState };
  parse(text: string): number | null;
  grade(question: TimedQuestion, text: string, ms: number): TimedGrade;
}

export const coreTimedApi: TimedApi = {
  next: (from, kinds) => trainingCall('quick.next', { ...from, kinds }),
  parse: (text) => trainingCall<{ value: number | null }>('quick.parse', { text }).value,
  grade: (question, text, ms) => trainingCall('quick.grade', { question, text, ms }),
};
