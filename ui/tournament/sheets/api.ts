// What the Sheets dialog reads from the core: the hero's situation and the
// final table of a running tournament, and the tables of the strategy data
// (push/fold charts, the preflop coach data, the equity matrix).
import type { Core } from '../../core/core';

export interface Situation {
  players: number; // dealt in
  effective: number; // BB
  antes: number; // dead antes, BB
  position: string;
  positionIndex: number; // -1 small blind, -2 big blind, else chairs before the button
  seat: number; // solver seat
  heroClass: number;
  className: string;
}

export interface RangeSheet {
  key: string;
  seat: number;
  position: string;
  level: number; // raises faced
  actions: string[]; // "fold", "check", "limp", "call", "raise", "allin"
  sizes: number[]; // BB each action reaches
  range: number[][]; // per action, 169 frequencies
  total: number[]; // per action, share of the range's combos
  opener?: string; // big blind defence: the opener's position
}

export type OpensResult = {
  players: number;
  depth: number;
  ante: number;
  depths: number[];
} & ({ available: true; opens: RangeSheet[]; defense: RangeSheet[] } | { available: false; reason: { fr: string; en: string } });

export interface PushWidths {
  stacks: number[];
  positions: number[];
  rows: number[][]; // nine-handed positions, then heads-up
}

export interface FinalTableRow {
  seat: number;
  name: string;
  hero: boolean;
  stack: number; // chips
  icm: number; // $
  proRata: number; // $
}

export interface ChartResult {
  weights: number[];
  width: number;
}

// Reads through one core; results that do not change are kept.
export class SheetsApi {
  private cache = new Map<string, unknown>();

  constructor(readonly core: Core) {}

  private kept<T>(key: string, make: () => T): T {
    if (!this.cache.has(key)) this.cache.set(key, make());
    return this.cache.get(key) as T;
  }

  situation(handle: number): Situation | null {
    return this.core.call<Situation | null>('sheets.situation', { handle });
  }

  finalTable(handle: number): FinalTableRow[] | null {
    return this.core.call<{ rows: FinalTableRow[] } | null>('sheets.finalTable', { handle })?.rows ?? null;
  }

  opens(players: number, depth: number, ante: number): OpensResult {
    return this.kept(`opens|${players}|${depth}|${ante}`, () => this.core.call<OpensResult>('sheets.opens', { players, depth, ante }));
  }

  pushWidths(ante: number): PushWidths {
    return this.kept(`push|${ante}`, () => this.core.call<PushWidths>('sheets.pushWidths', { ante }));
  }

  pushChart(stack: number, position: number, players: number, ante: number): ChartResult {
    return this.kept(`chart|${stack}|${position}|${players}|${ante}`, () =>
      this.core.call<ChartResult>('pushfold.chart', { stack, position, players, ante }));
  }

  // Equity of class a against class b, or null without the matrix.
  equity(a: string, b: string): number | null {
    return this.kept(`eq|${a}|${b}`, () => {
      const r = this.core.dispatch<{ equity: number }>('equity.matrix', { a, b });
      return r.ok ? r.result.equity : null;
    });
  }
}
