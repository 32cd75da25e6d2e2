// The postflop maths quiz as the core serves it: a question drawn from the
// enabled topics, the reading of a typed answer, and the grade.
import type { Card } from '../../tournament/cards';
import { trainingCall, type RngState } from '../core';

export interface QuizQuestion {
  family: string;
  topic: string;
  prompt: string;
  context: string[];
  board?: Card[];
  hero?: Card[];
  kind: 'number' | 'choice';
  unit: '' | '%' | 'BB' | 'combos';
  answer: number;
  tol: number;
  choices: string[];
  steps: string[];
  takeaway: string;
}

export type Verdict = 'right' | 'close' | 'wrong';

export interface QuizGrade {
  answered: boolean;
  verdict: Verdict;
  expected: string;
  given: string;
  tol: string; // empty when the answer must be exact
}

export interface QuizApi {
  next(from: { seed: number } | { state: RngState }, topics: string[]): { question: QuizQuestion; state: RngState };
  parse(text: string): number | null;
  grade(question: QuizQuestion, answer: { text: string } | { choice: number }): QuizGrade;
}

export const coreQuizApi: QuizApi = {
  next: (from, topics) => trainingCall('pfmaths.next', { ...from, topics }),
  parse: (text) => trainingCall<{ value: number | null }>('pfmaths.parse', { text }).value,
  grade: (question, answer) => trainingCall('pfmaths.grade', { question, ...answer }),
};
