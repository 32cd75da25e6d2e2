// The postflop maths screen: the enabled topics, the question on show and its
// answer, the scores of this visit and the stored all-time scores.
import { KEY, isRecord, numberIn, readJson, readMerged, writeJson, type Check } from '../../app/storage';
import { setTyped, toggleChip, type DrillOption } from '../options';
import type { RngState } from '../core';
import type { QuizApi, QuizGrade, QuizQuestion } from './api';

export const TOPICS: readonly DrillOption[] = [
  { id: 'spr', label: ['SPR', 'SPR'], hint: ['SPR, mises jusqu’au tapis, mise géométrique, payer un tapis', 'SPR, bets until stacks are in, geometric sizing, calling a shove'] },
  { id: 'mdf', label: ['Défense (MDF)', 'Defense (MDF)'], hint: ['fréquence minimale de défense selon la taille de mise', 'minimum defense frequency by bet size'] },
  { id: 'bluff', label: ['Bluffs', 'Bluffs'], hint: ['folds nécessaires, part de bluffs à la river, ratio valeur/bluffs', 'required fold rate, river bluff share, value-to-bluff ratio'] },
  { id: 'combos', label: ['Combos', 'Combos'], hint: ['compter les combos avec les bloqueurs, valeur contre bluffs', 'counting combos with blockers, value versus bluffs'] },
  { id: 'tirage', label: ['Tirages', 'Draws'], hint: ['outs, cote directe, cote implicite face à une mise', 'outs, direct odds, implied odds facing a bet'] },
];
const TOPIC_IDS = TOPICS.map((x) => x.id);

export interface Tally {
  n: number;
  ok: number;
}

export interface QuizScores extends Tally {
  by: Record<string, Tally>;
}

export const emptyScores = (): QuizScores => ({ n: 0, ok: 0, by: {} });

const count = numberIn(0, Number.MAX_SAFE_INTEGER, true);

// A stored tally whose counts are whole and whose right answers do not
// exceed its answers; anything else is dropped.
const isTally: Check<Tally> = (v) => {
  if (!isRecord(v)) return undefined;
  const n = count(v.n), ok = count(v.ok);
  return n !== undefined && ok !== undefined && ok <= n ? { n, ok } : undefined;
};

const isByFamily: Check<Record<string, Tally>> = (v) => {
  if (!isRecord(v)) return undefined;
  const out: Record<string, Tally> = {};
  for (const id of TOPIC_IDS) {
    const tally = isTally(v[id]);
    if (tally) out[id] = tally;
  }
  return out;
};

// Stored scores over the defaults; an unreadable value or field gives the
// default and is never rewritten by reading.
export function readScores(): QuizScores {
  const s = readMerged<QuizScores>(KEY.pfDrill, emptyScores(), { n: count, ok: count, by: isByFamily });
  return s.ok <= s.n ? s : { ...s, ok: 0, n: 0 };
}

// The enabled topics in display order; all five by default or when none is readable.
export function readTopics(): string[] {
  const stored = readJson<unknown>(KEY.pfDrillOpts, null);
  const on = Array.isArray(stored) ? TOPIC_IDS.filter((id) => stored.includes(id)) : [];
  return on.length > 0 ? on : [...TOPIC_IDS];
}

export class QuizCtrl {
  topics: string[];
  scores: QuizScores;
  session: Tally = { n: 0, ok: 0 };
  question: QuizQuestion | null = null;
  text = '';
  typed: number | null = null; // the typed answer as read, null when it reads as no number
  grade: QuizGrade | null = null;
  picked: number | null = null;
  showFormulas = false;
  private from: { seed: number } | { state: RngState };

  constructor(
    private readonly api: QuizApi,
    private readonly redraw: () => void,
    seed: number = Date.now() % 1_000_000_000,
  ) {
    this.topics = readTopics();
    this.scores = readScores();
    this.from = { seed };
    this.draw();
  }

  get canSubmit(): boolean {
    return this.question?.kind === 'number' && this.grade === null && this.typed !== null;
  }

  private draw(): void {
    const { question, state } = this.api.next(this.from, this.topics);
    this.from = { state };
    this.question = question;
    this.text = '';
    this.typed = null;
    this.grade = null;
    this.picked = null;
  }

  toggleTopic = (id: string): void =>
    toggleChip(TOPIC_IDS, this.topics, id, (topics) => {
      this.topics = topics;
      writeJson(KEY.pfDrillOpts, topics);
      this.draw();
      this.redraw();
    });

  setText = (text: string): void => {
    setTyped(this, text, (t) => this.api.parse(t));
    this.redraw();
  };

  submit = (): void => {
    if (!this.canSubmit || !this.question) return;
    const g = this.api.grade(this.question, { text: this.text });
    if (!g.answered) return;
    this.settle(g);
  };

  pick = (choice: number): void => {
    const q = this.question;
    if (!q || q.kind !== 'choice' || this.grade !== null || choice < 0 || choice >= q.choices.length) return;
    this.picked = choice;
    this.settle(this.api.grade(q, { choice }));
  };

  private settle(g: QuizGrade): void {
    this.grade = g;
    const right = g.verdict === 'right' ? 1 : 0;
    const family = this.question!.family;
    this.session = { n: this.session.n + 1, ok: this.session.ok + right };
    const before = this.scores.by[family] ?? { n: 0, ok: 0 };
    this.scores = {
      ...this.scores,
      n: this.scores.n + 1,
      ok: this.scores.ok + right,
      by: { ...this.scores.by, [family]: { n: before.n + 1, ok: before.ok + right } },
    };
    writeJson(KEY.pfDrill, this.scores);
    this.redraw();
  }

  next = (): void => {
    this.draw();
    this.redraw();
  };

  toggleFormulas = (): void => {
    this.showFormulas = !this.showFormulas;
    this.redraw();
  };

  resetScores = (): void => {
    this.scores = emptyScores();
    writeJson(KEY.pfDrill, this.scores);
    this.redraw();
  };

  // Keys 1..n answer a choice question (not while typing in a field); after
  // an answer, Space or Enter draws the next question. True when handled.
  key(key: string, inField: boolean): boolean {
    const q = this.question;
    if (!q) return false;
    if (this.grade !== null) {
      if (key === ' ' || key === 'Enter') {
        this.next();
        return true;
      }
      return false;
    }
    if (q.kind === 'choice' && !inField && /^[1-9]$/.test(key)) {
      const i = Number(key) - 1;
      if (i < q.choices.length) {
        this.pick(i);
        return true;
      }
    }
    return false;
  }
}
