// The heads-up ranges page: its options and scores (this visit and stored),
// the question on show and whether the drill table is open.
import { KEY, isRecord, numberIn, oneOf, readMerged, writeJson, type Check } from '../../app/storage';
import { toggled, type DrillOption } from '../options';
import type { RngState } from '../core';
import type { HuApi, HuGrade, HuOptions, HuQuestion } from './api';

export const FAMILIES: readonly DrillOption[] = [
  { id: 'sbOpen', label: ['SB premier à parler', 'SB first to act'], hint: ['fold, limp, relance ou tapis', 'fold, limp, raise or shove'] },
  { id: 'bbDefend', label: ['BB face à la SB', 'BB vs the SB'], hint: ['face au limp, à l’open ou au tapis', 'facing the limp, the open or the shove'] },
  { id: 'sbVsReraise', label: ['SB face à la relance de la BB', 'SB vs the BB raise'], hint: ['face au 3-bet ou à l’iso', 'facing the 3-bet or the iso-raise'] },
  { id: 'deep', label: ['4-bet et tapis', '4-bets and shoves'], hint: ['les fins de coup, plus rares', 'the tail ends of the hand, less frequent'] },
];
const FAMILY_IDS = FAMILIES.map((f) => f.id);
export const DEPTHS = [10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100];

export interface Tally {
  n: number;
  correct: number;
  evLost: number;
}

export interface HuScores extends Tally {
  by: Record<string, Tally>;
}

export const emptyHuScores = (): HuScores => ({ n: 0, correct: 0, evLost: 0, by: {} });
export const defaultHuOptions = (): HuOptions => ({ families: ['sbOpen', 'bbDefend'], stack: 'all', ante: 'none', focus: 'natural' });

const count = numberIn(0, Number.MAX_SAFE_INTEGER, true);
const lost = numberIn(0, Number.MAX_VALUE);

const isTally: Check<Tally> = (v) => {
  if (!isRecord(v)) return undefined;
  const n = count(v.n), correct = count(v.correct), evLost = lost(v.evLost);
  return n !== undefined && correct !== undefined && evLost !== undefined && correct <= n ? { n, correct, evLost } : undefined;
};

const isByFamily: Check<Record<string, Tally>> = (v) => {
  if (!isRecord(v)) return undefined;
  const out: Record<string, Tally> = {};
  for (const id of FAMILY_IDS) {
    const tally = isTally(v[id]);
    if (tally) out[id] = tally;
  }
  return out;
};

// Stored scores over zeros; an unreadable value or field keeps its default.
export function readHuScores(): HuScores {
  const s = readMerged<HuScores>(KEY.drill, emptyHuScores(), { n: count, correct: count, evLost: lost, by: isByFamily });
  return s.correct <= s.n ? s : { ...s, n: 0, correct: 0, evLost: 0 };
}

const isFamilies: Check<string[]> = (v) => {
  if (!Array.isArray(v)) return undefined;
  const on = FAMILY_IDS.filter((id) => v.includes(id));
  return on.length > 0 ? on : undefined;
};
const isStack: Check<string> = (v) => (v === 'all' || DEPTHS.some((d) => String(d) === v) ? (v as string) : undefined);

export function readHuOptions(): HuOptions {
  return readMerged<HuOptions>(KEY.drillOpts, defaultHuOptions(), {
    families: isFamilies, stack: isStack, ante: oneOf(['none', 'bb', 'both'] as const), focus: oneOf(['natural', 'hard'] as const),
  });
}

const add = (t: Tally, correct: boolean, loss: number): Tally => ({
  n: t.n + 1, correct: t.correct + (correct ? 1 : 0), evLost: t.evLost + (correct ? 0 : loss),
});

export class HuCtrl {
  available: boolean;
  options: HuOptions;
  scores: HuScores;
  session: Tally = { n: 0, correct: 0, evLost: 0 };
  question: HuQuestion | null = null;
  grade: HuGrade | null = null;
  seated = false;
  private from: { seed: number } | { state: RngState };

  constructor(
    private readonly api: HuApi,
    private readonly redraw: () => void,
    seed: number = Date.now() % 1_000_000_000,
  ) {
    this.from = { seed };
    this.options = readHuOptions();
    this.scores = readHuScores();
    this.available = api.available();
    if (this.available) this.draw();
  }

  draw(): void {
    const r = this.api.next(this.from, this.options);
    this.from = { state: r.state };
    this.question = r.question;
    this.grade = null;
  }

  next = (): void => {
    this.draw();
    this.redraw();
  };

  // The first answer to a question counts; later ones are ignored.
  answer = (index: number): void => {
    const q = this.question;
    if (!q || this.grade || index < 0 || index >= q.actions.length) return;
    const g = this.api.grade(q, index);
    this.grade = g;
    this.session = add(this.session, g.correct, g.evLoss);
    const s = this.scores;
    this.scores = { ...add(s, g.correct, g.evLoss), by: { ...s.by, [q.family]: add(s.by[q.family] ?? { n: 0, correct: 0, evLost: 0 }, g.correct, g.evLoss) } };
    writeJson(KEY.drill, this.scores);
    this.redraw();
  };

  launch = (): void => {
    if (this.available && (!this.question || this.grade)) this.draw();
    this.seated = true;
    this.redraw();
  };

  quit = (): void => {
    this.seated = false;
    this.redraw();
  };

  private setOptions(o: HuOptions): void {
    this.options = o;
    writeJson(KEY.drillOpts, o);
    if (this.available) this.draw();
    this.redraw();
  }

  toggleFamily = (id: string): void => this.setOptions({ ...this.options, families: toggled(FAMILY_IDS, this.options.families, id) });
  setStack = (stack: string): void => this.setOptions({ ...this.options, stack });
  setAnte = (ante: HuOptions['ante']): void => this.setOptions({ ...this.options, ante });
  setFocus = (focus: HuOptions['focus']): void => this.setOptions({ ...this.options, focus });

  resetScores = (): void => {
    this.scores = emptyHuScores();
    writeJson(KEY.drill, this.scores);
    this.redraw();
  };
}
