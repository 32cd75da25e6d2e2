// The Leaks tab's core commands. The stored log, leak hands, ICM log and
// learning-path record go to the core as their stored texts; the core reads
// them (unreadable text counts as empty) and gives the report ready to show.
// The large texts go as raw texts, beside the JSON arguments.
import { t } from '../../app/i18n';
import { trainingCall } from '../core';
import type { HandRecord } from '../../tournament/record';
import type { DecisionRecord } from '../../app/decision_log';

export const CATS = ['fold', 'passive', 'raise', 'allin'] as const;
export type Cat = (typeof CATS)[number];

export interface Text {
  fr: string;
  en: string;
}
export const tt = (x: Text | null | undefined): string => (x ? t(x.fr, x.en) : '');

// A stored decision, as the decision log keeps it.
export type { DecisionRecord };

export interface ReplayButton {
  cat: Cat;
  label: Text;
}

export interface ReplayRow {
  cat: Cat;
  label: Text;
  freq: number;
  freqText: Text;
  evGap: Text | null; // "best", "−x BB", "—"; null when the gap is not shown
  markers: Text[];
}

// The replay of a decision: what the dialog shows before a choice, and with
// a choice its grading.
export interface ReplayView {
  title: Text;
  dateText: Text;
  stakeText: Text;
  prompt: Text;
  buttons: ReplayButton[];
  hand: HandRecord | null;
  best: Cat;
  sourceText: Text;
  right?: boolean;
  evLoss?: number | null;
  verdict?: Text;
  rows?: ReplayRow[];
  summary?: Text;
}

export type Period = 7 | 30 | 0;

export interface FreqBar {
  cat: Cat;
  label: Text;
  colour: string;
  mine: number;
  solver: number;
  text: Text;
  tooltip: Text;
}

// The category whose share differs most from the solver's, `d` = mine − solver.
export interface SpotGap {
  cat: string;
  label: Text;
  colour: string;
  d: number;
  points: number;
  text: Text;
}

export interface SpotRow {
  key: string;
  kind: string;
  pos: string;
  players: number;
  band: Text;
  kindLabel: Text;
  n: number;
  small: boolean;
  errors: number;
  evLost: number;
  evLostText: Text;
  per100Text: Text;
  bars: FreqBar[];
  tendency: Text | null;
  gap: SpotGap | null; // from 20 decisions
  notion: string; // learning-path notion id, or ""
  workOnText: Text | null; // the pointer to that notion
}

export interface PositionRow {
  pos: string;
  n: number;
  playsText: Text;
  badge: Text | null;
  badgeAmber: boolean;
  evLostText: Text;
  per100Text: Text;
}

export interface DepthRow {
  band: string;
  label: Text;
  n: number;
  errors: number;
  evLostText: Text;
}

export interface MistakeRow {
  rank: number;
  loss: number;
  lossText: Text;
  tone: 'grave' | 'moyenne' | 'petite';
  hand: string;
  label: string;
  dateText: Text;
  icm: boolean;
  playedText: Text;
  replayable: boolean;
  key: string; // the leak hand's key
  decision: DecisionRecord;
}

export interface WeekRow {
  start: number; // local midnight of the Monday, ms
  dateText: Text;
  decisions: number;
  per100: number;
  correctText: Text;
  evLostText: Text;
  per100Text: Text;
  leakText: Text;
}

export interface LeakReport {
  count: number;
  empty: boolean;
  emptyText: Text;
  footer: Text;
  periodEmpty: boolean;
  periodEmptyText: Text;
  figures: {
    decisionsText: Text;
    tournamentsText: Text;
    correctText: Text;
    errorsText: Text;
    evLostText: Text;
    evLostAmber: boolean;
    per100Text: Text;
    leakText: Text;
    leakSub: Text;
  };
  icm: { total: number; headline: Text | null; emptyText: Text | null; lines: { text: Text }[] };
  weekly: {
    current: { start: number; title: Text; lines: Text[] };
    learning: Text | null;
    trend: { key: string; improved: boolean; label: Text; beforeText: Text; afterText: Text }[];
    weeks: WeekRow[]; // newest first, at most 8
  };
  spots: SpotRow[];
  positions: PositionRow[];
  depths: DepthRow[];
  mistakes: MistakeRow[];
  mistakesEmptyText: Text;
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
  report(args: ReportArgs): LeakReport;
  // Without `cat`, what the dialog shows before a choice.
  replay(record: DecisionRecord, cat: Cat | null, hands: string, tzOffsetMin: number): ReplayView | null;
}

export const coreLeaksApi: LeaksApi = {
  report: ({ log, hands, icmLog, learn, ...rest }) => trainingCall<LeakReport>('leaks.report', rest, { log, hands, icmLog, learn }),
  replay: (record, cat, hands, tzOffsetMin) => {
    try {
      return trainingCall<ReplayView>('leaks.replay', { record, cat, tzOffsetMin }, { hands });
    } catch (e) {
      console.error('leaks.replay', e);
      return null;
    }
  },
};
