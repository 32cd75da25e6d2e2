// The speed maths screen: the chosen kinds, the question on show with its
// clock, the grade of the answer, this visit's points and streak, and the
// stored per-day statistics behind the progress chart.
import { setTyped, toggleChip, type DrillOption } from '../options';
import type { RngState } from '../core';
import type { TimedApi, TimedGrade, TimedQuestion } from './api';
import { emptyStats, nextStreak, readKinds, readStats, recordAnswer, writeKinds, writeStats, type QuickStats } from './progress';

export const KINDS: readonly DrillOption[] = [
  { id: 'potOdds', label: ['Cotes du pot', 'Pot odds'], hint: ['équité requise et cote X : 1 face à une mise', 'required equity and X:1 odds facing a bet'] },
  { id: 'implied', label: ['Cote implicite', 'Implied odds'], hint: ['combien il faut gagner en plus quand tu touches', 'how much more you need to win when you hit'] },
  { id: 'outs', label: ['Compter les outs', 'Counting outs'], hint: ['tirages couleur et quinte sur un vrai tableau', 'flush and straight draws on a real board'] },
  { id: 'outsPct', label: ['Outs → équité', 'Outs → equity'], hint: ['probabilité exacte de toucher, face aux règles du 2 et du 4', 'exact probability of hitting, versus the rule of 2 and 4'] },
  { id: 'combos', label: ['Combos et blockers', 'Combos and blockers'], hint: ['combien de mains l’adversaire peut encore avoir', 'how many hands the opponent can still have'] },
  { id: 'eqRange', label: ['Équité contre une range', 'Equity against a range'], hint: ['ta main contre une range ou une main préflop', 'your hand against a preflop range or hand'] },
];
export const KIND_IDS = KINDS.map((k) => k.id);
export const DEFAULT_KINDS = ['potOdds', 'outsPct', 'combos'];

export interface Session {
  points: number;
  n: number;
  ok: number;
}

export class TimedCtrl {
  kinds: string[];
  stats: QuickStats;
  session: Session = { points: 0, n: 0, ok: 0 };
  streak = 0;
  question: TimedQuestion | null = null;
  shownAt = 0; // monotonic ms when the question was shown
  answeredMs: number | null = null; // the answer's time, once given
  text = '';
  typed: number | null = null;
  grade: TimedGrade | null = null;
  chartKind = 'all'; // "all" or one kind id
  private from: { seed: number } | { state: RngState };

  constructor(
    private readonly api: TimedApi,
    private readonly redraw: () => void,
    private readonly clock: () => number = () => performance.now(),
    private readonly today: () => Date = () => new Date(),
    seed: number = Date.now() % 1_000_000_000,
  ) {
    this.kinds = readKinds(KIND_IDS, DEFAULT_KINDS);
    this.stats = readStats(KIND_IDS);
    this.from = { seed };
    this.draw();
  }

  private draw(): void {
    const { question, state } = this.api.next(this.from, this.kinds);
    this.from = { state };
    this.question = question;
    this.text = '';
    this.typed = null;
    this.grade = null;
    this.answeredMs = null;
    this.shownAt = this.clock();
  }

  // Milliseconds since the question was shown; frozen once answered.
  elapsed(): number {
    return this.answeredMs ?? Math.max(0, this.clock() - this.shownAt);
  }

  get canSubmit(): boolean {
    return this.grade === null && this.typed !== null;
  }

  toggleKind = (id: string): void =>
    toggleChip(KIND_IDS, this.kinds, id, (kinds) => {
      this.kinds = kinds;
      writeKinds(kinds);
      this.draw();
      this.redraw();
    });

  setText = (text: string): void => {
    setTyped(this, text, (t) => this.api.parse(t));
    this.redraw();
  };

  submit = (): void => {
    const q = this.question;
    if (!q || !this.canSubmit) return;
    const ms = Math.max(0, this.clock() - this.shownAt);
    const g = this.api.grade(q, this.text, ms);
    if (!g.answered) return;
    this.answeredMs = ms;
    this.grade = g;
    const answer = { ok: g.ok, onTime: g.onTime, ms, points: g.points };
    this.streak = nextStreak(this.streak, answer);
    this.session = { points: this.session.points + g.points, n: this.session.n + 1, ok: this.session.ok + (g.ok ? 1 : 0) };
    this.stats = recordAnswer(this.stats, q.kind, answer, this.today(), this.streak);
    writeStats(this.stats);
    this.redraw();
  };

  next = (): void => {
    this.draw();
    this.redraw();
  };

  setChartKind = (id: string): void => {
    this.chartKind = id;
    this.redraw();
  };

  resetStats = (): void => {
    this.stats = emptyStats();
    writeStats(this.stats);
    this.redraw();
  };

  // The day records the chart draws: all kinds, or the chosen kind's own.
  chartSource() {
    return this.chartKind === 'all' ? this.stats.days : (this.stats.byKind[this.chartKind]?.days ?? []);
  }

  // After an answer, Enter or Space goes on. True when handled.
  key(key: string): boolean {
    if (this.grade !== null && (key === 'Enter' || key === ' ')) {
      this.next();
      return true;
    }
    return false;
  }
}
