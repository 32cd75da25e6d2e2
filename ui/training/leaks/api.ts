// The Leaks tab's core commands. The stored log, leak hands, ICM log and
// learning-path record go to the core as their stored texts; the core reads
// them (unreadable text counts as empty) and gives the report ready to show.
import { t } from '../../app/i18n';
import { trainingAvailable, trainingCall } from '../core';
import type { HandRecord } from '../../tournament/record';

export const CATS = ['fold', 'passive', 'raise', 'allin'] as const;
export type Cat = (typeof CATS)[number];
// Category colours of the frequency bars, in the order of CATS.
export const CAT_COLOURS = ['#5A6670', '#4FA46B', '#D9634C', '#8E2C3A'] as const;

export interface Text {
  fr: string;
  en: string;
}
export const tt = (x: Text | null | undefined): string => (x ? t(x.fr, x.en) : '');

export interface DecisionRecord {
  t: number;
  tid: string;
  hid: number;
  at: number;
  kind: string;
  label: string;
  pos: string;
  n: number;
  eff: number;
  hand: string;
  cls: number;
  cat: Cat;
  taken: string;
  best: string;
  bestFreqs: string;
  f: number[];
  loss: number;
  close: boolean;
  exact: boolean;
  src: string;
  icm: boolean;
  pn: string;
  ev?: (number | null)[];
  rz?: number;
}

export interface ReplayRow {
  cat: Cat;
  label: Text;
  freq: number;
  gap: Text | null; // "best", "−x BB", "—"; null when the gap column is not shown
  reference: boolean;
  chosen: boolean;
  played: boolean;
}

export interface ReplayVerdict {
  right: boolean;
  best: Cat;
  showGap: boolean;
  rows: ReplayRow[];
  result: Text; // "Good choice this time." / "Not yet: …"
  summary: Text; // "In the game you played …"
  source: Text;
  referenceMark: Text; // "reference" or "best with ICM"
}

export type Period = 7 | 30 | 0;

export interface FreqBar {
  cat: Cat;
  label: Text;
  mine: number;
  solver: number;
}

export interface SpotRow {
  key: string;
  kindLabel: Text;
  band: Text;
  pos: string;
  n: number;
  errors: number;
  evLost: number;
  per100: number;
  enough: boolean;
  bars: FreqBar[];
  tendency: Text | null;
  notion: Text | null; // the learning-path notion's label, when the line lost ≥ 1 BB
}

export interface PositionRow {
  pos: string;
  n: number;
  minePlays: number;
  solverPlays: number;
  evLost: number;
  per100: number;
}

export interface DepthRow {
  band: Text;
  n: number;
  errors: number;
  evLost: number;
}

export interface MistakeRow {
  rank: number;
  loss: number;
  hand: string;
  label: string;
  t: number;
  icm: boolean;
  taken: string;
  best: string;
  bestFreqs: string;
  key: string; // the leak hand's key
  replayable: boolean;
  record: DecisionRecord;
}

export interface WeekRow {
  monday: number; // local midnight of the Monday, ms
  decisions: number;
  correct: number;
  errors: number;
  evLost: number;
  per100: number;
  tournaments: number;
  worst: Text | null; // "{kind label} {pos}"
}

export interface IcmSummary {
  total: number;
  head: Text | null; // null without records
  groups: Text[];
  empty: Text;
}

export interface LeakReport {
  logCount: number;
  empty: boolean; // nothing in the whole log
  periodEmpty: boolean;
  figures: {
    decisions: number;
    tournaments: number;
    correct: number | null;
    errors: number;
    evLost: number;
    per100: number;
    biggest: { pos: string; kindLabel: Text; evLost: number } | null;
  };
  icm: IcmSummary;
  weekly: {
    weekOf: Text | null; // "semaine du …" / "week of …"
    lines: Text[]; // this week's lines, ready to show
    learn: Text | null; // the learning path this week
    trendTitle: Text;
    trend: { text: Text; before: number; after: number; better: boolean }[];
    weeks: WeekRow[]; // newest first, at most 8
  };
  spots: SpotRow[];
  positions: PositionRow[];
  depths: DepthRow[];
  mistakes: MistakeRow[];
}

export interface ReportArgs {
  log: string;
  hands: string;
  icmLog: string;
  learn: string;
  period: Period;
  now: number;
  tzOffsetMin: number;
}

export interface LeaksApi {
  available(): boolean;
  report(args: ReportArgs): LeakReport;
  replay(record: DecisionRecord, cat: Cat): ReplayVerdict | null;
  // The kept hand record of a leak-hand key, from the stored text; null when absent.
  hand(handsText: string, key: string): HandRecord | null;
}

export function leakHandOf(handsText: string, key: string): HandRecord | null {
  try {
    const list = JSON.parse(handsText);
    if (!Array.isArray(list)) return null;
    const e = list.find((x) => x && typeof x === 'object' && x.key === key);
    return e && e.rec && typeof e.rec === 'object' && Array.isArray(e.rec.events) ? (e.rec as HandRecord) : null;
  } catch {
    return null;
  }
}

export const coreLeaksApi: LeaksApi = {
  available: trainingAvailable,
  report: (args) => trainingCall<LeakReport>('leaks.report', args),
  replay: (record, cat) => {
    try {
      return trainingCall<ReplayVerdict>('leaks.replay', { record, cat });
    } catch {
      return null;
    }
  },
  hand: leakHandOf,
};
