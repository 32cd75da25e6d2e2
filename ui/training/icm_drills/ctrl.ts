// The ICM and EV drills page: which drill is shown, each drill's current
// question and the steps answered so far, and the stored success counts.
import { KEY, isRecord, numberIn, readJson, readMerged, writeJson, type Check } from '../../app/storage';
import type { RngState } from '../core';
import type { BubbleDrill, CallDrill, DealDrill, EvDrill, IcmApi, PremiumRow, Step, StepGrade } from './api';

export type DrillId = 'ev' | 'icm' | 'bubble' | 'deal' | 'mine';
export const SCORED: readonly DrillId[] = ['ev', 'icm', 'bubble', 'deal'];

export interface Tally {
  n: number;
  ok: number;
}
export type IcmScores = Record<'ev' | 'icm' | 'bubble' | 'deal', Tally>;

const count = numberIn(0, Number.MAX_SAFE_INTEGER, true);
const isTally: Check<Tally> = (v) => {
  if (!isRecord(v)) return undefined;
  const n = count(v.n), ok = count(v.ok);
  return n !== undefined && ok !== undefined && ok <= n ? { n, ok } : undefined;
};
const zero = (): IcmScores => ({ ev: { n: 0, ok: 0 }, icm: { n: 0, ok: 0 }, bubble: { n: 0, ok: 0 }, deal: { n: 0, ok: 0 } });

export function readIcmScores(): IcmScores {
  return readMerged<IcmScores>(KEY.icmDrill, zero(), { ev: isTally, icm: isTally, bubble: isTally, deal: isTally });
}

// A run of steps answered in order; `grades` holds the answered ones.
export interface StepRun {
  steps: Step[];
  grades: StepGrade[];
  text: string;
  unread: boolean; // the last typed text read as no number
}

const runOf = (steps: Step[]): StepRun => ({ steps, grades: [], text: '', unread: false });
export const runDone = (r: StepRun) => r.grades.length === r.steps.length;
export const runRight = (r: StepRun) => runDone(r) && r.grades.every((g) => g.right);

export type Current =
  | { id: 'ev'; drill: EvDrill; run: StepRun }
  | { id: 'icm'; drill: CallDrill; run: StepRun }
  | { id: 'deal'; drill: DealDrill; run: StepRun }
  | { id: 'bubble'; drill: BubbleDrill; picks: (boolean | null)[]; checked: boolean };

// A call spot recorded by the coach in a real game, as stored.
export interface StoredSpot {
  hand: string;
  handId: number | string;
  took: 'call' | 'fold';
  eq: number;
  eqRange?: string;
  chipNeed: number;
  fold: number;
  win: number;
  lose: number;
  names?: string[];
  hero?: number;
  villain?: number;
  stacksBB?: number[];
  payouts?: number[];
  coach?: { source?: string; best?: string; lossBB?: number };
  tournament?: string;
  tkey?: string;
}

const finite = (v: unknown) => typeof v === 'number' && Number.isFinite(v);

// Stored spots whose figures can be read; the rest are skipped, the store is not touched.
export function readStoredSpots(): StoredSpot[] {
  const v = readJson<unknown>(KEY.icmSpots, []);
  if (!Array.isArray(v)) return [];
  return v.filter((s): s is StoredSpot =>
    isRecord(s) && typeof s.hand === 'string' && (s.took === 'call' || s.took === 'fold') &&
    finite(s.eq) && finite(s.chipNeed) && finite(s.fold) && finite(s.win) && finite(s.lose));
}

export class IcmCtrl {
  shown: DrillId = 'ev';
  variant: 'both' | 'call' | 'shove' = 'both';
  scores: IcmScores;
  current: Partial<Record<DrillId, Current>> = {};
  mine: { spots: StoredSpot[]; rows: PremiumRow[] } | null = null;
  openRow: number | null = null;
  private from: { seed: number } | { state: RngState };

  constructor(
    private readonly api: IcmApi,
    private readonly redraw: () => void,
    seed: number = (Date.now() * 7) % 1_000_000_000,
  ) {
    this.from = { seed };
    this.scores = readIcmScores();
    this.current.ev = this.draw('ev');
  }

  private draw(id: DrillId): Current | undefined {
    const from = this.from;
    switch (id) {
      case 'ev': { const r = this.api.ev(from, this.variant); this.from = { state: r.state }; return { id, drill: r.drill, run: runOf(r.drill.steps) }; }
      case 'icm': { const r = this.api.call(from); this.from = { state: r.state }; return { id, drill: r.drill, run: runOf(r.drill.steps) }; }
      case 'deal': { const r = this.api.deal(from); this.from = { state: r.state }; return { id, drill: r.drill, run: runOf(r.drill.steps) }; }
      case 'bubble': { const r = this.api.bubble(from); this.from = { state: r.state }; return { id, drill: r.drill, picks: [null, null, null], checked: false }; }
      default: return undefined;
    }
  }

  show = (id: DrillId): void => {
    this.shown = id;
    if (id === 'mine') {
      const spots = readStoredSpots();
      this.mine = { spots, rows: spots.length > 0 ? this.api.premiums(spots) : [] };
      this.openRow = null;
    } else if (!this.current[id]) this.current[id] = this.draw(id);
    this.redraw();
  };

  setVariant = (v: 'both' | 'call' | 'shove'): void => {
    this.variant = v;
    this.current.ev = this.draw('ev');
    this.redraw();
  };

  // Whether the drill on show is finished (its result counted).
  finished(): boolean {
    const c = this.current[this.shown];
    if (!c) return false;
    return c.id === 'bubble' ? c.checked : runDone(c.run);
  }

  next = (): void => {
    if (this.shown === 'mine' || !this.finished()) return;
    this.current[this.shown] = this.draw(this.shown);
    this.redraw();
  };

  private count(id: keyof IcmScores, right: boolean): void {
    const t = this.scores[id];
    this.scores = { ...this.scores, [id]: { n: t.n + 1, ok: t.ok + (right ? 1 : 0) } };
    writeJson(KEY.icmDrill, this.scores);
  }

  setText = (text: string): void => {
    const c = this.current[this.shown];
    if (!c || c.id === 'bubble') return;
    c.run.text = text;
    c.run.unread = false;
    this.redraw();
  };

  // Answers the next step of the drill on show: the typed text for a number
  // step, `choice` for a choice step.
  answer = (choice?: number): void => {
    const c = this.current[this.shown];
    if (!c || c.id === 'bubble' || runDone(c.run)) return;
    const run = c.run;
    const step = run.steps[run.grades.length];
    const g = step.unit === 'choice' ? (choice === undefined ? null : this.api.grade(step, { choice })) : this.api.grade(step, { text: run.text });
    if (!g) return;
    if (!g.answered) {
      run.unread = true;
      this.redraw();
      return;
    }
    run.grades.push(g);
    run.text = '';
    if (runDone(run)) this.count(c.id, runRight(run));
    this.redraw();
  };

  pick = (stage: number, call: boolean): void => {
    const c = this.current.bubble;
    if (!c || c.id !== 'bubble' || c.checked) return;
    c.picks[stage] = call;
    this.redraw();
  };

  check = (): void => {
    const c = this.current.bubble;
    if (!c || c.id !== 'bubble' || c.checked || c.picks.some((p) => p === null)) return;
    c.checked = true;
    this.count('bubble', c.drill.stages.every((s, k) => c.picks[k] === s.call));
    this.redraw();
  };

  toggleRow = (k: number): void => {
    this.openRow = this.openRow === k ? null : k;
    this.redraw();
  };
}
