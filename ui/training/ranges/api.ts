// What the Ranges tab asks of the core: the six library's index, solutions
// and nodes, and the tab's own readings (why, stats, compare, sheets, score,
// range text). A solution still loading answers {pending: true}.
import type { Core } from '../../core/core';
import type { IndexedConfig, Spot } from './model';

export interface NodeAction {
  action: 'fold' | 'check' | 'limp' | 'call' | 'raise' | 'allin';
  size: number;
  childKey: string;
  freq?: number[];
  ev?: number[];
}

export interface SolutionSummary {
  id: string;
  cfg: { n: number; S: number; A: number; multi: boolean; maxWay: number; stacks?: number[] };
  iters: number;
  exploit: number[];
  nodes: number;
  cappedReach: number;
}

export interface NodeFigures extends SolutionSummary {
  spot: Spot;
  p: number;
  stored: boolean; // the node's strategy is in the file
  actions: NodeAction[];
  gap?: { mean: number; max: number };
  mainRaise?: number;
  ranges: number[][];
}

export interface WhyRow { cls: number; name: string; eqRandom: number; eqRaiser?: number; blocked?: number }
export interface Why {
  rows: WhyRow[];
  neighbours: number[];
  raiser?: number;
  raiserWidth?: number;
  average?: number;
  behind?: { seat: number; blocked: number; average: number }[];
}

export interface Stats {
  width: number; combos: number; pairs: number; suited: number; offsuit: number;
  eqRandom: number; eqRef: number; refWidth: number;
  thresholds: { family: string; all: boolean; weakest: number; gaps: number[] }[];
}

export interface CompareRow { cls: number; a: number; b: number; actionA: number; actionB: number }
export type Comparison =
  | { status: 'pending' }
  | { status: 'absent'; reason: 'seat' | 'path'; key?: string }
  | { status: 'ok'; key: string; comingIn: CompareRow[]; droppingOut: CompareRow[]; changing: CompareRow[];
      delta: number[]; playedA: number[]; playedB: number[]; mainA: number[]; mainB: number[]; widthA: number; widthB: number };

export interface ExploitEntry {
  id: string; n: number; S: number; A: number; V: number; prof: string; label: string;
  gto: number[]; x: number[]; risk: number[]; exploit: number;
}

export interface SheetSpot { key: string; label: string; p: number; pos: string }
export interface Score { score: number; f: number[]; weight: number[] }
export interface TextError { at: number; token: string; fr: string; en: string }

type Pending = { pending: true };
export const isPending = (x: unknown): x is Pending => !!x && (x as Pending).pending === true;

export class RangesApi {
  constructor(readonly core: Core) {}

  index(): { names: string[]; configs: IndexedConfig[] } {
    return this.core.call('six.index');
  }
  summary(name: string): (SolutionSummary & { stored: number; spots: Spot[] }) | Pending {
    return this.core.call('six.solution', { name });
  }
  node(name: string, key: string): NodeFigures | Pending {
    return this.core.call('six.solution', { name, key });
  }
  // null: no such node (a terminal or a key of another tree).
  nodeOrNull(name: string, key: string): NodeFigures | Pending | null {
    const r = this.core.dispatch<NodeFigures | Pending>('six.solution', { name, key });
    return r.ok ? r.result : null;
  }
  why(name: string, key: string, cls: number): Why | Pending {
    return this.core.call('ranges.why', { name, key, cls });
  }
  stats(name: string, key: string, range: string | number, ref: string): Stats | Pending {
    return this.core.call('ranges.stats', { name, key, range, ref });
  }
  compare(name: string, key: string, other: string): Comparison {
    return this.core.call('ranges.compare', { name, key, other });
  }
  exploitEntries(n: number, S: number, A: number): ExploitEntry[] {
    return this.core.call<{ entries: ExploitEntry[] }>('six.exploit', { n, S, A }).entries;
  }
  // The entry's node; null when the exploit solution does not hold it.
  exploitNode(e: ExploitEntry, key: string): NodeFigures | Pending | null {
    const r = this.core.dispatch<{ solution: NodeFigures | Pending }>('six.exploit', { n: e.n, S: e.S, A: e.A, id: e.id, key });
    return r.ok ? r.result.solution : null;
  }
  compareExploit(name: string, key: string, id: string): Comparison {
    return this.core.call('ranges.compare', { name, key, exploit: id });
  }
  sheets(name: string): { sheets: SheetSpot[] } | Pending {
    return this.core.call('ranges.sheets', { name });
  }
  score(name: string, key: string, painted: number[]): Score | Pending {
    return this.core.call('ranges.score', { name, key, painted });
  }
  text(weights: ArrayLike<number>): string {
    return this.core.call<{ text: string }>('ranges.text', { weights: Array.from(weights) }).text;
  }
  parse(text: string): { weights: number[] } | { error: TextError } {
    return this.core.call('ranges.text', { text });
  }
}
