// The Final table tab: the view on show, the calculator's fields and its last
// good result, and the leak report read when its view opens. All of it lives
// while the tab is shown; nothing here is stored.
import type { AnteKind, CalcResult, FinalTableApi, LeakSummary, LogSource } from './api';

export type FinalTableView = 'calc' | 'leaks';

// The range the calculator shows: a player's shove, or a call of a shove.
export type CalcSelection = { kind: 'push'; player: number } | { kind: 'call'; shover: number; caller: number };

export const CALC_DEFAULTS = { stacks: '12 8 15 10 20 6', payouts: '50 30 20', ante: 'bb' as AnteKind };

export class FinalTableCtrl {
  view: FinalTableView = 'calc';
  stacks = CALC_DEFAULTS.stacks;
  payouts = CALC_DEFAULTS.payouts;
  ante: AnteKind = CALC_DEFAULTS.ante;
  result: CalcResult | null = null; // the last input that could be solved
  message: CalcResult['message'] = null;
  selection: CalcSelection = { kind: 'push', player: 0 };
  source: LogSource = '';
  leaks: LeakSummary | null = null;

  constructor(
    readonly api: FinalTableApi,
    private readonly redraw: () => void,
  ) {}

  show(view: FinalTableView): void {
    this.view = view;
    if (view === 'leaks') this.leaks = this.api.leaks(this.source);
    this.redraw();
  }

  setSource(source: LogSource): void {
    this.source = source;
    this.leaks = this.api.leaks(source);
    this.redraw();
  }

  setField(field: 'stacks' | 'payouts', value: string): void {
    this[field] = value;
  }

  setAnte(ante: AnteKind): void {
    this.ante = ante;
    this.redraw();
  }

  // Input that cannot be read keeps the previous result on show.
  calculate(): void {
    const r = this.api.calc(this.stacks, this.payouts, this.ante);
    this.message = r.message;
    if (!r.message) {
      this.result = r;
      this.selection = { kind: 'push', player: 0 };
    }
    this.redraw();
  }

  select(s: CalcSelection): void {
    this.selection = s;
    this.redraw();
  }

  // The weights and width of the selected range.
  selected(): { weights: number[]; width: number } | null {
    const r = this.result;
    if (!r?.push || !r.call || !r.pushWidth || !r.callWidth) return null;
    const s = this.selection;
    const weights = s.kind === 'push' ? r.push[s.player] : r.call[s.shover]?.[s.caller];
    const width = s.kind === 'push' ? r.pushWidth[s.player] : r.callWidth[s.shover]?.[s.caller];
    return weights && width !== null && width !== undefined ? { weights, width } : null;
  }
}
