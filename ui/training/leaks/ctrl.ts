// The Leaks tab: the report of the stored decision log over the chosen
// period, read when the tab opens, the replay of a kept mistake and the
// two-press clearing of the log.
import { tzOffsetMin } from '../../app/format';
import { TwoPress } from '../../shared/two_press/two_press';
import type { Cat, LeakReport, LeaksApi, MistakeRow, Period } from './api';
import { ReplayCtrl, realTicker, type Ticker } from './replay_ctrl';

// The stored texts the report reads, and the clearing of the log and its hands.
export interface LeakStore {
  texts(): { log: string; hands: string; icmLog: string; learn: string };
  hands(): string;
  clear(): void;
}

export const PERIODS: readonly Period[] = [7, 30, 0];

export class LeaksCtrl {
  period: Period = 30;
  report: LeakReport | null = null;
  error = false;
  replay: ReplayCtrl | null = null;
  readonly arm: TwoPress;

  constructor(
    private readonly api: LeaksApi,
    private readonly store: LeakStore,
    private readonly redraw: () => void,
    private readonly now: () => number = () => Date.now(),
    private readonly ticker: Ticker = realTicker,
  ) {
    this.arm = new TwoPress(redraw, now);
    this.refresh();
  }

  private tzOffsetMin(): number {
    return tzOffsetMin(this.now());
  }

  refresh(): void {
    try {
      this.report = this.api.report({
        ...this.store.texts(),
        period: this.period,
        now: this.now(),
        tzOffsetMin: this.tzOffsetMin(),
      });
      this.error = false;
    } catch (e) {
      console.error('leaks report', e);
      this.report = null;
      this.error = true;
    }
  }

  setPeriod = (p: Period): void => {
    if (p === this.period) return;
    this.period = p;
    this.refresh();
    this.redraw();
  };

  // The replay of a mistake whose hand is kept; nothing for one that is not.
  openReplay = (m: MistakeRow): void => {
    if (!m.replayable) return;
    const hands = this.store.hands();
    const tz = this.tzOffsetMin();
    const view = this.api.replay(m.decision, null, hands, tz);
    if (!view || !view.hand) return;
    this.replay?.close();
    const grade = (c: Cat | null) => this.api.replay(m.decision, c, '', tz);
    this.replay = new ReplayCtrl(m.decision, view, view.hand, grade, this.redraw, this.ticker);
    this.redraw();
  };

  closeReplay = (): void => {
    this.replay?.close();
    this.replay = null;
    this.redraw();
  };

  // The second press of "Clear the history" (the button arms itself).
  clearHistory = (): void => {
    this.store.clear();
    this.refresh();
    this.redraw();
  };

  dispose(): void {
    this.replay?.close();
    this.replay = null;
  }
}
