// The postflop table training as the page sees it: the hand the core deals,
// the stored scores, and the texts built from a grade.
import { oneDecimal, pct } from '../../app/format';
import { t } from '../../app/i18n';
import { KEY, numberIn, readJson, checkedRecord, isRecord, writeJson } from '../../app/storage';
import type { Card } from '../../tournament/cards';

export interface TableState {
  street: number;
  board: Card[];
  pot: number;
  stacks: [number, number];
  bets: [number, number];
  lastActions: [string, string];
  situation: string;
  question?: string;
  actions?: { label: string; kind: 'raise' | 'call' | 'other' }[];
  range?: { aggressive: number[]; passive: number[]; weightHere: number[] };
  share?: number[];
  accuracy?: number;
  prob?: number;
}

export interface PostflopHand {
  handle: number;
  spotLabel: string;
  positions: [string, string];
  flop: string;
  cls: string;
  clsLabel: string;
  heroSide: 0 | 1;
  hero: Card[];
  opp: Card[];
  heroClass: number;
  heroClassName: string;
  oppClassName: string;
  oppFolded: boolean;
  over: { reason: string; text: string } | null;
  graded: number;
  evLost: number;
  steps: number;
  table: TableState;
}

export interface Grade {
  evLoss: number;
  correct: boolean;
  severity: Severity;
  best: number;
}

export interface Decision {
  table: TableState;
  chosen: number;
  advice: { freq: number[]; ev: number[]; best: number; reach: number } | null;
  grade: Grade | null;
}

export type Severity = 'parfait' | 'correct' | 'imprecision' | 'erreur' | 'grosse erreur';

export const SEVERITY: Record<Severity, { fr: string; en: string; colour: string }> = {
  parfait: { fr: 'Parfait', en: 'Perfect', colour: '#9FD3A8' },
  correct: { fr: 'Correct', en: 'Correct', colour: '#9FD3A8' },
  imprecision: { fr: 'Imprécision', en: 'Inaccuracy', colour: '#EBCB8E' },
  erreur: { fr: 'Erreur', en: 'Mistake', colour: '#E39A48' },
  'grosse erreur': { fr: 'Grosse erreur', en: 'Big mistake', colour: '#E6A0A0' },
};

export interface Scores {
  n: number; // graded decisions
  correct: number;
  evLost: number; // BB, summed over incorrect decisions
  hands: number; // hands finished on a graded decision
}

export const ZERO_SCORES: Scores = { n: 0, correct: 0, evLost: 0, hands: 0 };

const SCORE_CHECKS = {
  n: numberIn(0, Number.MAX_SAFE_INTEGER, true),
  correct: numberIn(0, Number.MAX_SAFE_INTEGER, true),
  evLost: numberIn(0, Number.MAX_VALUE),
  hands: numberIn(0, Number.MAX_SAFE_INTEGER, true),
};

// Stored scores read field by field over the zeros: an unreadable record or
// field falls back to zero.
export function readScores(): Scores {
  const stored = readJson<unknown>(KEY.postflop, null);
  if (!isRecord(stored)) return { ...ZERO_SCORES };
  const s = checkedRecord(stored, ZERO_SCORES, SCORE_CHECKS);
  return s.correct > s.n ? { ...s, correct: s.n } : s;
}

export const writeScores = (s: Scores) => writeJson(KEY.postflop, s);

export function addGrade(s: Scores, g: Grade, handOver: boolean): Scores {
  return {
    n: s.n + 1,
    correct: s.correct + (g.correct ? 1 : 0),
    evLost: s.evLost + (g.correct ? 0 : g.evLoss),
    hands: s.hands + (handOver ? 1 : 0),
  };
}

export const scoreShare = (s: Scores) => (s.n > 0 ? pct(s.correct / s.n) : '—');

// " · −0.4 BB" after the severity of an incorrect decision that loses something.
export function lossText(g: Grade): string {
  return !g.correct && g.evLoss >= 0.005 ? ` · −${oneDecimal(Math.max(0.1, g.evLoss))} BB` : '';
}

export const streetName = (street: number) => (street === 0 ? 'Flop' : street === 1 ? 'Turn' : 'River');

export function sessionLine(s: Scores): string {
  return t(`${s.n} décision(s) · EV perdue ${oneDecimal(s.evLost)} BB`, `${s.n} decision(s) · EV lost ${oneDecimal(s.evLost)} BB`);
}

export function allTimeLine(s: Scores): string {
  const y = s.n > 0 ? oneDecimal((s.evLost / s.n) * 100) : oneDecimal(0);
  return t(`${s.n} décisions · ${y} BB perdus / 100 décisions`, `${s.n} decisions · ${y} BB lost / 100 decisions`);
}
