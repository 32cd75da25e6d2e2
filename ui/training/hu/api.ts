// The heads-up ranges drill as the core serves it.
import type { ActionKind } from '../../shared/range_grid/actions';
import { trainingCall, type RngState } from '../core';

export interface HuSeat {
  position: 'SB' | 'BB';
  stack: number;
  bet: number;
  actor: boolean;
  action: string;
  note: string;
}

export interface HuQuestion {
  depth: number;
  ante: number;
  node: number;
  family: string;
  familyLabel: string;
  heroPct: number;
  villainPct: number;
  actor: 0 | 1;
  level: number;
  cls: number;
  name: string;
  cards: number[];
  actions: { kind: ActionKind; size: number; label: string }[];
  freq: number[];
  ev: number[];
  range: number[][]; // per action, 169
  evAll: number[][];
  reach: number[];
  seats: HuSeat[];
  pot: number;
  toCall: number;
  eyebrow: string;
  situation: string;
  question: string;
}

export interface HuGrade {
  chosen: number;
  best: number;
  bests: number[];
  evLoss: number;
  correct: boolean;
  severity: string;
  label: string;
  colour: string;
}

export interface HuOptions {
  families: string[];
  stack: string;
  ante: 'none' | 'bb' | 'both';
  focus: 'natural' | 'hard';
}

export interface HuApi {
  available(): boolean;
  next(from: { seed: number } | { state: RngState }, options: HuOptions): { question: HuQuestion | null; state: RngState };
  grade(q: HuQuestion, chosen: number): HuGrade;
}

export const coreHuApi: HuApi = {
  available: () => trainingCall<{ available: boolean }>('hudrill.available', {}).available,
  next: (from, options) => trainingCall('hudrill.next', { ...from, options }),
  grade: (q, chosen) => trainingCall('hudrill.grade', { freq: q.freq, ev: q.ev, chosen }),
};
