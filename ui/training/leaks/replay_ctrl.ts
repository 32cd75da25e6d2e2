// The replay of a past mistake: the hand's states drawn one after another
// every 650 ms up to the last state before the decision, where the player
// chooses again and the core grades the choice against the decision record.
import { replaySteps, type ReplayStep } from '../../tournament/history/replay';
import type { HandRecord } from '../../tournament/record';
import { CATS, type Cat, type DecisionRecord, type ReplayVerdict } from './api';

export const STEP_MS = 650;

export interface ReplayApi {
  replay(record: DecisionRecord, cat: Cat): ReplayVerdict | null;
}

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

// The categories offered, in the order fold, passive, raise, allin: those the
// solver plays more than 0.1 % of the time, the one played and the best one;
// fold always, except where the passive action is a check (folding is never
// a choice there).
export function replayChoices(r: DecisionRecord, best: Cat | null): Cat[] {
  return CATS.filter((c, i) => {
    if (c === 'fold') return r.pn !== 'check';
    return (r.f[i] ?? 0) > 0.001 || r.cat === c || best === c;
  });
}

export class ReplayCtrl {
  readonly steps: ReplayStep[];
  readonly decision: number;
  readonly choices: Cat[];
  at = 0;
  verdict: ReplayVerdict | null = null;
  private stop: (() => void) | null = null;

  constructor(
    readonly record: DecisionRecord,
    readonly hand: HandRecord,
    private readonly api: ReplayApi,
    private readonly redraw: () => void,
    ticker: Ticker = realTicker,
    describe: (seat: number) => string = () => '',
  ) {
    this.steps = replaySteps(hand, describe);
    this.decision = decisionStep(this.steps, record.at);
    // The played category's grading names the reference before any choice.
    const first = api.replay(record, record.cat);
    this.choices = replayChoices(record, first?.best ?? null);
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
    this.verdict = this.api.replay(this.record, cat);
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
