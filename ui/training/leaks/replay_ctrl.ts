// The replay of a past mistake: the hand's states drawn one after another
// every 650 ms up to the last state before the decision, where the player
// chooses again and the core grades the choice against the decision record.
import { replaySteps, type ReplayStep } from '../../tournament/history/replay';
import type { HandRecord } from '../../tournament/record';
import type { Cat, DecisionRecord, ReplayView } from './api';

export const STEP_MS = 650;

// The core's replay of the decision: without a category what is shown before
// a choice, with one its grading.
export type ReplayGrade = (cat: Cat | null) => ReplayView | null;

export interface Ticker {
  every(ms: number, fn: () => void): () => void; // gives the stop
}

export const realTicker: Ticker = {
  every(ms, fn) {
    const id = setInterval(fn, ms);
    return () => clearInterval(id);
  },
};

// The last state made by an event before the decision (index `at` in the
// hand's events); the first state when none is.
export function decisionStep(steps: ReplayStep[], at: number): number {
  let k = 0;
  for (let i = 0; i < steps.length; i++) if (steps[i].event < at) k = i;
  return k;
}

export class ReplayCtrl {
  readonly steps: ReplayStep[];
  readonly decision: number;
  at = 0;
  chosen: Cat | null = null;
  verdict: ReplayView | null = null;
  private stop: (() => void) | null = null;

  // `view` is the core's replay without a choice; its hand is the kept record.
  constructor(
    readonly record: DecisionRecord,
    readonly view: ReplayView,
    readonly hand: HandRecord,
    private readonly grade: ReplayGrade,
    private readonly redraw: () => void,
    ticker: Ticker = realTicker,
  ) {
    this.steps = replaySteps(hand);
    this.decision = decisionStep(this.steps, record.at);
    if (this.decision > 0) this.stop = ticker.every(STEP_MS, this.advance);
  }

  private advance = (): void => {
    if (this.at < this.decision) this.at++;
    if (this.at >= this.decision) this.halt();
    this.redraw();
  };

  private halt(): void {
    this.stop?.();
    this.stop = null;
  }

  get step(): ReplayStep | undefined {
    return this.steps[this.at];
  }
  get atDecision(): boolean {
    return this.at === this.decision;
  }
  get pastDecision(): boolean {
    return this.at > this.decision;
  }
  // Opponents' cards show once the player has answered and gone past the
  // decision; cards shown in the hand always show.
  get opponentsVisible(): boolean {
    return this.verdict !== null && this.pastDecision;
  }

  goToDecision = (): void => {
    this.halt();
    this.at = this.decision;
    this.redraw();
  };

  choose = (cat: Cat): void => {
    this.halt();
    this.at = this.decision;
    this.chosen = cat;
    this.verdict = this.grade(cat);
    this.redraw();
  };

  prev = (): void => {
    this.halt();
    this.at = Math.max(0, this.at - 1);
    this.redraw();
  };

  next = (): void => {
    this.halt();
    this.at = Math.min(this.steps.length - 1, this.at + 1);
    this.redraw();
  };

  close(): void {
    this.halt();
  }
}
