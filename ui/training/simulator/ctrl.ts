// The six-max preflop simulator: criteria and settings, the current question
// (a targeted spot or a live hand), the answer and its grade, the clock, the
// decision log, the review schedule, the zero-mistakes run and its badges.
// Every poker rule (dealing, grading, the schedule, the report) is the core's.
import type { Core } from '../../core/core';
import { t } from '../../app/i18n';
import { KEY, CAP, isBool, numberIn, oneOf, readJson, readMerged, writeJson } from '../../app/storage';
import type { SixStart } from '../../app/root_ctrl';
import { KINDS } from '../ranges/model';
import type { ActionKind, GridAction } from '../../shared/range_grid/actions';

export type Mode = 'spots' | 'table' | 'examen' | 'zero';
export type GridMode = 'visible' | 'partielle' | 'cachee' | 'progressive';
export type TolId = 'stricte' | 'normale' | 'souple';
export const MODES: Mode[] = ['spots', 'table', 'examen', 'zero'];
export const GRID_MODES: GridMode[] = ['visible', 'partielle', 'cachee', 'progressive'];
export const TOLS: TolId[] = ['stricte', 'normale', 'souple'];
export const TIMERS = [0, 20, 12, 7, 4] as const;
export const EXAM_LENS = [20, 50, 100] as const;
export { KINDS };
export const POSITIONS = ['UTG', 'HJ', 'CO', 'BTN', 'SB', 'BB'] as const;
export const ZERO_TARGET = 50;
const REVIEW_CHANCE = 0.4;

export interface SimCfg {
  mode: Mode;
  grid: GridMode;
  timer: number;
  tol: TolId;
  rng: boolean;
  srs: boolean;
  examLen: number;
}
export const DEFAULT_CFG: SimCfg = { mode: 'spots', grid: 'visible', timer: 0, tol: 'normale', rng: false, srs: true, examLen: 50 };

export interface Criteria {
  formats: number[];
  stacks: number[]; // empty: every depth
  antes: number[]; // [1], [0] or both
  positions: string[];
  kinds: string[];
  focus: 'natural' | 'hard';
  multi: boolean;
  cfgId?: string;
  nodeKey?: string;
}

export interface QAction {
  action: ActionKind;
  size: number;
  freq: number;
  ev: number;
  grid: number[]; // per class
  gridEv: number[];
}
export interface LiveState {
  over: boolean;
  end: string;
  steps: { seat: number; action: ActionKind; size: number; forced: boolean }[];
  bets: number[];
  folded: boolean[];
  heroFolded: boolean;
  board: number[];
  shown: number[];
  winners: number[];
  pot: number;
  stacks: number[];
}
export interface Question {
  name: string;
  id: string;
  n: number;
  S: number;
  A: number;
  multi: boolean;
  key: string;
  hero: number;
  heroPos: string;
  kind: string;
  label: string;
  heroActed: boolean;
  cls: number;
  clsName: string;
  exploit: number;
  stacks: number[];
  hands: [number, number][];
  steps: { seat: number; action: ActionKind; size: number }[];
  bets: number[];
  toCall: number;
  pot: number;
  actions: QAction[];
  heroReach?: number[];
  live?: LiveState;
}
export interface Grade {
  chosen: number;
  best: number;
  evLoss: number;
  correct: boolean;
  severity: 'parfait' | 'correct' | 'imprecision' | 'erreur' | 'grosse erreur';
  mixed: boolean;
  timeout: boolean;
  loss: number;
  rngAction?: number;
}
export interface LogRecord {
  t: number;
  n: number;
  S: number;
  A: number;
  key: string;
  id?: string;
  pos: string;
  kind: string;
  label: string;
  cls: string;
  chosen: string;
  best: string;
  loss: number;
  ok: boolean;
  mode: string;
  timeout?: boolean;
}
export interface Badge {
  n: number;
  S: number | 'mix';
  A: 0 | 1 | 'mix';
  tol: TolId;
  t: number;
}
interface ReviewRef {
  n: number;
  S: number;
  A: number;
  id?: string; // two sizes or uneven stacks
  key: string;
  cls: number | string; // class index, or name
}

// A stored action as text: "raise:2.5", "fold:0".
export const actionCode = (a: { action: ActionKind; size: number }) => `${a.action}:${a.size}`;
export function actionOfCode(code: string): GridAction {
  const [kind, size] = code.split(':');
  return { kind: (kind as ActionKind) || 'fold', size: kind === 'fold' || kind === 'check' ? undefined : Number(size) };
}

export const spotKeyOf = (r: { id?: string; n: number; S: number; A: number; key: string }) =>
  `${r.id ? `${r.id}|` : ''}${r.n}|${r.S}|${r.A}|${r.key}`;

// Small seeded generator (mulberry32) for the page's own draws: the roll, the review chance, hand seeds.
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let x = a;
    x = Math.imul(x ^ (x >>> 15), x | 1);
    x ^= x + Math.imul(x ^ (x >>> 7), x | 61);
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

function criteriaFrom(s: SixStart): Criteria {
  const nums = (v: unknown, d: number[]) => (Array.isArray(v) ? v.filter((x): x is number => typeof x === 'number') : d);
  const strs = (v: unknown, d: string[]) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : d);
  const c: Criteria = {
    formats: nums(s.formats, [6]).slice(0, 1),
    stacks: nums(s.stacks, []),
    antes: nums(s.antes, [1]),
    positions: strs(s.positions, []),
    kinds: strs(s.kinds, [...KINDS]),
    focus: s.focus === 'hard' ? 'hard' : 'natural',
    multi: s.multi === true,
  };
  if (c.formats.length === 0) c.formats = [6];
  if (typeof s.cfgId === 'string' && s.cfgId) c.cfgId = s.cfgId;
  if (typeof s.nodeKey === 'string' && s.nodeKey) c.nodeKey = s.nodeKey;
  return c;
}

export type ReportScope = 'exam' | 'session' | 'history';

export class SimCtrl {
  cfg: SimCfg;
  crit: Criteria;
  names: string[] = [];
  missing: string[] = [];
  loading = false;
  error: string | null = null; // the no-spot text, or a missing file
  q: Question | null = null;
  grade: Grade | null = null;
  review = false; // the question is a review
  roll = 0;
  deadline: number | null = null;
  nowMs = 0;
  drawer = false;
  report: ReportScope | null = null;
  log: LogRecord[];
  srs: unknown;
  due: string[] = [];
  queue: ReviewRef[] = [];
  zero: { count: number; best: number };
  badges: Badge[];
  badgeEarned: Badge | null = null;
  examCount = 0;
  examDone = false;
  examStart = 0; // log index where the exam began
  readonly sessionStart: number;
  gridVisible = true; // "Show" / "Hide" of the range panel
  private gen = 0;
  private hand = 0;
  private heroSeat = -1;
  private heroActions: number[] = [];
  private liveSeed = 0;
  private rand: () => number;
  private timer: ReturnType<typeof setInterval> | null = null;
  private poll: ReturnType<typeof setTimeout> | null = null;

  constructor(
    readonly core: Core,
    start: SixStart,
    readonly redraw: () => void,
    readonly quit: () => void,
    readonly now: () => number = () => Date.now(),
    seed: number = Date.now() % 1_000_000_007,
  ) {
    this.rand = seededRandom(seed);
    this.cfg = readMerged<SimCfg>(KEY.sixCfg, DEFAULT_CFG, {
      mode: oneOf(MODES), grid: oneOf(GRID_MODES), timer: (v) => (TIMERS as readonly unknown[]).includes(v) ? (v as number) : undefined,
      tol: oneOf(TOLS), rng: isBool, srs: isBool, examLen: (v) => (EXAM_LENS as readonly unknown[]).includes(v) ? (v as number) : undefined,
    });
    this.crit = criteriaFrom(start);
    if (this.crit.nodeKey) this.cfg.mode = 'spots';
    const stored = readJson<unknown>(KEY.sixLog, []);
    this.log = Array.isArray(stored) ? stored.filter((r): r is LogRecord => !!r && typeof r === 'object' && typeof (r as LogRecord).ok === 'boolean') : [];
    this.sessionStart = this.log.length;
    const due = this.core.call<{ srs: unknown; due: string[] }>('sim.due', { srs: readJson<unknown>(KEY.sixSrs, {}) });
    this.srs = due.srs;
    this.due = due.due;
    const z = readMerged(KEY.sixZero, { count: 0, best: 0 }, { count: numberIn(0, ZERO_TARGET, true), best: numberIn(0, 1e9, true) });
    this.zero = { count: z.count, best: z.best };
    const b = readJson<unknown>(KEY.sixBadges, []);
    this.badges = Array.isArray(b) ? b.filter((x): x is Badge => !!x && typeof x === 'object' && typeof (x as Badge).n === 'number') : [];
    void numberIn;
  }

  start(): void {
    this.load();
  }

  stop(): void {
    this.gen++;
    this.stopClock();
    if (this.poll) clearTimeout(this.poll);
  }

  live(): boolean {
    return this.cfg.mode !== 'spots';
  }

  looping(): boolean {
    return this.cfg.mode === 'spots' && !!this.crit.nodeKey;
  }

  // ---- solutions and hands -------------------------------------------------

  load(): void {
    const gen = ++this.gen;
    this.q = null;
    this.grade = null;
    this.error = null;
    this.loading = true;
    this.stopClock();
    const step = () => {
      if (gen !== this.gen) return; // a later criteria set took over
      const r = this.core.call<{ names: string[]; loaded: string[]; pending: number; missing: string[] }>('sim.solutions', this.critArgs());
      if (r.pending > 0) {
        this.redraw();
        this.poll = setTimeout(step, 40);
        return;
      }
      this.loading = false;
      this.names = r.loaded;
      this.missing = r.missing;
      if (r.loaded.length === 0) {
        this.error = r.missing.length > 0
          ? t(`Fichier de solution absent : ${r.missing.join(', ')}.`, `Solution file missing: ${r.missing.join(', ')}.`)
          : t('Aucun spot ne correspond à ces réglages.', 'No spot matches these settings.');
        this.redraw();
        return;
      }
      this.nextHand();
    };
    step();
  }

  private critArgs() {
    const c = this.crit;
    return { formats: c.formats, stacks: c.stacks, antes: c.antes, multi: c.multi, cfgId: c.cfgId };
  }

  nextHand = (): void => {
    this.grade = null;
    this.badgeEarned = null;
    this.review = false;
    this.stopClock();
    if (this.loading || this.names.length === 0) return;
    if (this.cfg.mode === 'examen' && this.examDone) return;
    this.hand++;
    const seed = Math.floor(this.rand() * 2 ** 31);
    let q: Question | null = null;
    this.error = null;
    try {
      if (this.live()) q = this.dealLive(seed);
      else q = this.dealTargeted(seed);
    } catch (e) {
      this.error = (e as { error?: { fr: string; en: string } }).error ? t((e as { error: { fr: string } }).error.fr, (e as { error: { en: string } }).error.en) : String(e);
    }
    this.q = q;
    this.askIfDeciding();
    this.redraw();
  };

  private dealTargeted(seed: number): Question | null {
    // A review whose solution or node no longer exists gives no question and is skipped.
    for (let ref = this.nextReview(); ref; ref = this.queue.length > 0 ? this.nextReview() : null) {
      const q = this.core.call<Question | null>('sim.question', { review: ref, seed });
      if (q) {
        this.review = true;
        return q;
      }
    }
    const c = this.crit;
    return this.core.call<Question>('sim.question', {
      names: this.names, seed, focus: c.focus,
      positions: this.looping() ? [] : c.positions, kinds: this.looping() ? [] : c.kinds, nodeKey: this.looping() ? c.nodeKey : undefined,
    });
  }

  // The review served now, if any: the queue first, then a due item 40 % of the time.
  private nextReview(): ReviewRef | null {
    if (this.queue.length > 0) return this.queue.shift()!;
    if (!this.cfg.srs || this.looping() || this.due.length === 0) return null;
    if (this.rand() >= REVIEW_CHANCE) return null;
    for (const key of this.due) {
      const ref = this.refOf(key);
      if (ref && this.crit.formats.includes(ref.n)) return ref;
    }
    return null;
  }

  private itemOf(handKey: string): Record<string, unknown> | null {
    const items = (this.srs as { items?: Record<string, Record<string, unknown>> }).items ?? {};
    return items[handKey] ?? null;
  }

  private refOf(handKey: string): ReviewRef | null {
    const it = this.itemOf(handKey);
    if (!it) return null;
    return { n: Number(it.n), S: Number(it.S), A: Number(it.A), id: typeof it.id === 'string' ? it.id : undefined, key: String(it.key), cls: Number(it.cls) };
  }

  private dealLive(seed: number): Question {
    const n = this.crit.formats[0];
    this.heroSeat = this.heroSeat < 0 ? Math.floor(this.rand() * n) : (this.heroSeat - 1 + n) % n;
    this.heroActions = [];
    this.liveSeed = seed;
    return this.core.call<Question>('sim.live', { names: this.names, hero: this.heroSeat, seed, heroActions: [] });
  }

  // Applies the hero's answer to a live hand and plays on.
  continue = (): void => {
    const q = this.q;
    if (!q?.live || !this.grade || q.live.over) return this.nextHand();
    this.heroActions.push(this.grade.chosen);
    this.grade = null;
    this.q = this.core.call<Question>('sim.live', { names: this.names, hero: this.heroSeat, seed: this.liveSeed, heroActions: this.heroActions });
    this.askIfDeciding();
    this.redraw();
  };

  deciding(): boolean {
    return !!this.q && this.q.actions?.length > 0 && !this.grade && !(this.q.live?.over ?? false);
  }

  private askIfDeciding(): void {
    if (!this.deciding()) return;
    this.roll = this.cfg.rng ? 1 + Math.floor(this.rand() * 100) : 0;
    const rules = this.core.call<{ deadline: number }>('sim.rules', { timer: this.cfg.timer, mode: this.cfg.mode });
    if (rules.deadline > 0) {
      this.nowMs = this.now();
      this.deadline = this.nowMs + rules.deadline * 1000;
      this.timer = setInterval(this.tick, 100);
    }
  }

  private tick = (): void => {
    this.nowMs = this.now();
    if (this.deadline !== null && this.nowMs >= this.deadline) this.answer(-1, true);
    else this.redraw();
  };

  private stopClock(): void {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
    this.deadline = null;
  }

  secondsLeft(): number | null {
    return this.deadline === null ? null : Math.max(0, Math.ceil((this.deadline - this.nowMs) / 1000));
  }

  // ---- answering ---------------------------------------------------------

  answer = (chosen: number, timeout = false): void => {
    const q = this.q;
    if (!q || !this.deciding()) return;
    this.stopClock();
    const g = this.core.call<Grade>('sim.grade', { name: q.name, key: q.key, cls: q.clsName, chosen, tol: this.cfg.tol, roll: this.roll, timeout });
    this.grade = g;
    const mode = this.review ? 'revision' : this.looping() ? 'boucle' : this.cfg.mode;
    const rec: LogRecord = {
      t: this.now(), n: q.n, S: q.S, A: q.A, key: q.key, pos: q.heroPos, kind: q.kind, label: q.label, cls: q.clsName,
      chosen: actionCode(q.actions[g.chosen]), best: actionCode(q.actions[g.best]), loss: g.loss, ok: g.correct, mode,
    };
    if (q.id) rec.id = q.id;
    if (timeout) rec.timeout = true;
    this.log.push(rec);
    if (this.log.length > CAP.sixLog) this.log.splice(0, this.log.length - CAP.sixLog);
    writeJson(KEY.sixLog, this.log);
    const handKey = `${spotKeyOf(rec)}|${rec.cls}`;
    const after = this.core.call<{ srs: unknown; due: string[]; badge: boolean; zero?: { count: number; best: number } }>('sim.after', {
      srs: this.srs, handKey, correct: g.correct, mode: this.cfg.mode, zero: this.zero,
      item: { n: q.n, S: q.S, A: q.A, key: q.key, cls: q.cls, label: q.label, id: q.id || undefined },
    });
    this.srs = after.srs;
    this.due = after.due;
    writeJson(KEY.sixSrs, this.srs);
    if (this.cfg.mode === 'zero' && after.zero) {
      this.zero = after.zero;
      writeJson(KEY.sixZero, this.zero);
      if (after.badge) this.earnBadge();
    }
    if (this.cfg.mode === 'examen') {
      this.examCount++;
      if (this.examCount >= this.cfg.examLen) {
        this.examDone = true;
        this.q = null;
        this.report = 'exam';
      } else {
        this.grade = null;
        this.nextHand();
        return;
      }
    }
    this.redraw();
  };

  private earnBadge(): void {
    const c = this.crit;
    const b: Badge = {
      n: c.formats[0],
      S: c.stacks.length === 1 ? c.stacks[0] : 'mix',
      A: c.antes.length === 1 ? (c.antes[0] === 0 ? 0 : 1) : 'mix',
      tol: this.cfg.tol,
      t: this.now(),
    };
    this.badges = [...this.badges.filter((x) => !(x.n === b.n && x.S === b.S && x.A === b.A && x.tol === b.tol)), b];
    writeJson(KEY.sixBadges, this.badges);
    this.badgeEarned = b;
  }

  // Right answers in a row at the end of the log on the current spot.
  spotStreak(): number {
    const q = this.q;
    if (!q) return 0;
    const key = spotKeyOf({ id: q.id, n: q.n, S: q.S, A: q.A, key: q.key });
    let k = 0;
    for (let i = this.log.length - 1 - (this.grade ? 1 : 0); i >= 0; i--) {
      const r = this.log[i];
      if (spotKeyOf(r) !== key) continue;
      if (!r.ok) break;
      k++;
    }
    return k;
  }

  streak(): number {
    let k = 0;
    for (let i = this.log.length - 1; i >= 0 && this.log[i].ok; i--) k++;
    return k;
  }

  // "full", "partial" or "hidden" for the grid as it shows now.
  gridShown(): 'full' | 'partial' | 'hidden' {
    return this.core.call<{ grid: 'full' | 'partial' | 'hidden' }>('sim.rules', {
      grid: this.cfg.grid, mode: this.cfg.mode, streak: this.spotStreak(), answered: !!this.grade,
    }).grid;
  }

  // ---- settings and criteria -------------------------------------------------

  setCfg(patch: Partial<SimCfg>): void {
    const modeChanged = patch.mode !== undefined && patch.mode !== this.cfg.mode;
    const examReset = patch.examLen !== undefined && patch.examLen !== this.cfg.examLen;
    this.cfg = { ...this.cfg, ...patch };
    writeJson(KEY.sixCfg, this.cfg);
    if (modeChanged) {
      if (this.cfg.mode !== 'spots') delete this.crit.nodeKey;
      this.heroSeat = -1;
      this.resetExam();
      this.load();
      return;
    }
    if (examReset) this.resetExam();
    if (examReset) this.nextHand();
    else this.redraw();
  }

  setCrit(patch: Partial<Criteria>): void {
    this.crit = { ...this.crit, ...patch };
    delete this.crit.nodeKey; // every change leaves the loop
    if (patch.formats) this.heroSeat = -1;
    this.resetExam();
    this.load();
  }

  leaveLoop = (): void => {
    delete this.crit.nodeKey;
    this.load();
  };

  // Loops on the current spot: its format, depth, ante, solution and node.
  loop = (): void => {
    const q = this.q;
    if (!q) return;
    this.crit = { ...this.crit, formats: [q.n], stacks: [q.S], antes: [q.A], multi: q.multi, nodeKey: q.key };
    if (q.id && !q.multi) this.crit.cfgId = q.id;
    else delete this.crit.cfgId;
    this.load();
  };

  resetExam(): void {
    this.examCount = 0;
    this.examDone = false;
    this.examStart = this.log.length;
  }

  restartExam = (): void => {
    this.resetExam();
    this.report = null;
    this.nextHand();
  };

  reviewAll = (): void => {
    for (const key of this.due) {
      const ref = this.refOf(key);
      if (ref) this.queue.push(ref);
    }
    this.nextHand();
  };

  // Replaying puts the simulator on targeted spots with the hands queued as reviews.
  replay(records: LogRecord[]): void {
    this.queue = records.map((r) => ({ n: r.n, S: r.S, A: r.A, id: r.id, key: r.key, cls: r.cls }));
    this.report = null;
    if (this.cfg.mode !== 'spots') {
      this.cfg = { ...this.cfg, mode: 'spots' };
      writeJson(KEY.sixCfg, this.cfg);
    }
    this.nextHand();
  }

  records(scope: ReportScope): LogRecord[] {
    if (scope === 'history') return this.log;
    return this.log.slice(scope === 'exam' ? this.examStart : this.sessionStart);
  }

  reportOf(scope: ReportScope): Report {
    return this.core.call<Report>('sim.report', { records: this.records(scope) });
  }

  openReport = (scope: ReportScope | null): void => {
    this.report = scope;
    this.redraw();
  };

  toggleDrawer = (open?: boolean): void => {
    this.drawer = open ?? !this.drawer;
    this.redraw();
  };

  toggleGrid = (): void => {
    if (this.cfg.mode === 'examen') return;
    this.setCfg({ grid: this.cfg.grid === 'cachee' ? 'visible' : 'cachee' });
  };

  // ---- keys ----------------------------------------------------------------

  onKey = (e: KeyboardEvent): void => {
    const target = e.target as HTMLElement | null;
    if (target && (target.tagName === 'SELECT' || target.getAttribute('role') === 'listbox')) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      if (this.report) return this.openReport(null);
      if (this.drawer) return this.toggleDrawer(false);
      this.stop();
      this.quit();
      return;
    }
    if (this.drawer || this.report) return;
    if (/^[1-9]$/.test(e.key) && this.deciding()) {
      const k = Number(e.key) - 1;
      if (this.q && k < this.q.actions.length) {
        e.preventDefault();
        this.answer(k);
      }
      return;
    }
    if ((e.key === ' ' || e.key === 'Enter') && !this.deciding()) {
      e.preventDefault();
      if (this.q?.live && !this.q.live.over && this.grade) this.continue();
      else this.nextHand();
      return;
    }
    if (e.key === 'm' || e.key === 'M') this.toggleGrid();
  };
}

export interface Tally {
  key: string | number;
  n: number;
  ok: number;
  loss: number;
}
export interface Report {
  n: number;
  ok: number;
  loss: number;
  byPosition: Tally[];
  byKind: Tally[];
  byDepth: Tally[];
  byFormat: Tally[];
  worst: (LogRecord & { handKey: string })[];
  spots: (Tally & { spot: { n: number; S: number; A: number; label: string; key: string } })[];
}
