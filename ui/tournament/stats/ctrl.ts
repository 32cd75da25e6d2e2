// The Stats tab: the mode tab and the 50-row toggle (both live only while the
// tab is shown), the removal of one result and the start-over per mode. The
// lobby owns the two stores and hands over their setters.
import { TwoPress } from '../../shared/two_press/two_press';
import { writeBankroll, type Bankroll } from '../bankroll/ledger';
import {
  bestFinish, cumulative, curveSeries, isSerious, ofMode, removeResult, resetPractice, resetSerious, summarize,
  type CurvePoint, type ModeTab, type Result, type Stores, type Summary,
} from './results';

export const RECENT_ROWS = 50;

export interface StatsHost {
  results: Record<string, unknown>[];
  setResults(list: Record<string, unknown>[]): void; // writes the stored list
  bankroll: Bankroll;
  setBankroll(b: Bankroll): void;
  select(tab: string): void;
}

export interface Selection {
  list: Result[];
  summary: Summary;
  curve: CurvePoint[];
  series: ReturnType<typeof curveSeries>;
  best: Result | null;
}

export const rowId = (r: Result): string => `${r.date}|${r.name}`;

export class StatsCtrl {
  mode: ModeTab = 'all';
  showAll = false;
  readonly arm: TwoPress;
  private cacheOf: { results: unknown; mode: ModeTab } | null = null;
  private cache: Selection | null = null;

  constructor(
    private readonly host: StatsHost,
    private readonly redraw: () => void,
    private readonly now: () => number = () => Date.now(),
  ) {
    this.arm = new TwoPress(redraw, now);
  }

  get results(): Result[] {
    return this.host.results as Result[];
  }

  counts(): Record<ModeTab, number> {
    const serious = this.results.filter(isSerious).length;
    return { all: this.results.length, learn: this.results.length - serious, serious };
  }

  // Figures of the selected mode, computed once per results list and mode.
  selection(): Selection {
    const results = this.host.results;
    if (!this.cacheOf || this.cacheOf.results !== results || this.cacheOf.mode !== this.mode) {
      const list = ofMode(this.results, this.mode);
      const curve = cumulative(list);
      this.cacheOf = { results, mode: this.mode };
      this.cache = { list, summary: summarize(list), curve, series: curveSeries(curve), best: bestFinish(list) };
    }
    return this.cache!;
  }

  rows(): Result[] {
    const list = this.selection().list;
    return this.showAll ? list : list.slice(0, RECENT_ROWS);
  }

  setMode = (m: ModeTab): void => {
    this.mode = m;
    this.showAll = false;
    this.redraw();
  };

  toggleAll = (): void => {
    this.showAll = !this.showAll;
    this.redraw();
  };

  play = (): void => this.host.select('tournois');

  remove = (r: Result): void => this.apply(removeResult(this.stores(), r));

  resetPractice = (): void => this.apply(resetPractice(this.stores()));

  resetSerious = (): void => this.apply(resetSerious(this.stores(), this.now()));

  private stores(): Stores {
    return { results: this.results, bankroll: this.host.bankroll };
  }

  private apply(next: Stores): void {
    if (next.bankroll !== this.host.bankroll) {
      writeBankroll(next.bankroll);
      this.host.setBankroll(next.bankroll);
    }
    if (next.results.length !== this.results.length) this.host.setResults(next.results);
    this.redraw();
  }
}
