// The heads-up range panel's reading of a hand: which spot the preflop
// actions reached, which chart stands for each side (the push/fold tables
// below 9.5 BB for a first-in shove or a call of one, else the stored
// heads-up solution at the node of that spot), and the texts around them.
// Depths are big blinds; the small blind is the button.
import { oneDecimal, pct } from '../../app/format';
import { t } from '../../app/i18n';
import type { HandView } from '../api';

export type HuSpot = 'sbFirst' | 'bbVsLimp' | 'bbVsRaise' | 'bbVsShove' | 'sbVs3bet' | 'sbVsIso';
export type Side = 'sb' | 'bb';

export interface HuLine {
  spot: HuSpot;
  raiseTo: number | null; // the raise faced, BB
  toAct: Side; // the side whose chart is highlighted
}

// Below this effective depth the first-in decision is push or fold.
export const PUSH_FOLD_BELOW = 9.5;
// A raise further than this from the solved size gets the "computed for" note.
export const SIZE_TOLERANCE = 0.15;

const ACTOR: Record<HuSpot, Side> = { sbFirst: 'sb', bbVsLimp: 'bb', bbVsRaise: 'bb', bbVsShove: 'bb', sbVs3bet: 'sb', sbVsIso: 'sb' };

// The last listed spot the street-0 actions reach (so the charts stay on the
// way to the flop and after it); null when the hand left the listed spots
// before any was reached, which cannot happen as the first one is sbFirst.
export function huLine(h: HandView): HuLine {
  let line: HuLine = { spot: 'sbFirst', raiseTo: null, toAct: 'sb' };
  let path = '';
  for (const e of h.events) {
    if (e.kind === 'street') break;
    if (e.kind !== 'action') continue;
    const side: Side = e.seat === h.sbSeat ? 'sb' : 'bb';
    const a = e.action === 'bet' || e.action === 'raise' ? (e.allIn ? 'j' : 'r') : e.action === 'call' ? 'c' : e.action === 'check' ? 'k' : 'f';
    path += side === 'sb' ? a.toUpperCase() : a;
    const to = e.to !== undefined && h.bb > 0 ? e.to / h.bb : null;
    const next: HuSpot | null =
      path === 'C' ? 'bbVsLimp' : path === 'R' ? 'bbVsRaise' : path === 'J' ? 'bbVsShove' : path === 'Rr' ? 'sbVs3bet' : path === 'Cr' ? 'sbVsIso' : null;
    if (next) line = { spot: next, raiseTo: a === 'r' ? to : null, toAct: ACTOR[next] };
  }
  return line;
}

// The node each side's chart reads for a spot, in the coach data's keys.
export const NODES: Record<HuSpot, Record<Side, string>> = {
  sbFirst: { sb: 'F0', bb: 'F0r|1' },
  bbVsLimp: { sb: 'F0', bb: 'L' },
  bbVsRaise: { sb: 'F0', bb: 'F0r|1' },
  bbVsShove: { sb: 'F0', bb: 'F0j|1' },
  sbVs3bet: { sb: 'F0r|1-r', bb: 'F0r|1' },
  sbVsIso: { sb: 'L-r', bb: 'L' },
};

// Where the raise faced was made: its solved size is that node's raise.
const RAISED_AT: Partial<Record<HuSpot, string>> = { bbVsRaise: 'F0', sbVs3bet: 'F0r|1', sbVsIso: 'L' };
// The small blind's first-in action that leads into a masked chart.
const MASKED_BY: Partial<Record<HuSpot, 'raise' | 'limp'>> = { sbVs3bet: 'raise', sbVsIso: 'limp' };

export function pushFoldSource(spot: HuSpot, depth: number): boolean {
  return depth < PUSH_FOLD_BELOW && (spot === 'sbFirst' || spot === 'bbVsShove');
}

export function spotName(spot: HuSpot): string {
  switch (spot) {
    case 'sbFirst':
      return t('SB (bouton), premier à parler', 'SB (button), first to act');
    case 'bbVsLimp':
      return t('BB face au limp de la SB', 'BB facing the SB limp');
    case 'bbVsRaise':
      return t('BB face à la relance de la SB', 'BB facing the SB raise');
    case 'sbVs3bet':
      return t('SB face au 3-bet de la BB', 'SB facing the BB 3-bet');
    case 'bbVsShove':
      return t('BB face au tapis de la SB', 'BB facing the SB shove');
    case 'sbVsIso':
      return t('SB après limp, face à la relance de la BB', 'SB after limping, facing the BB raise');
  }
}

// The spot's label: its name, the depth, the raise faced and, when that
// raise is more than 15% away from the solved one, the size it was solved for.
export function spotLabel(line: HuLine, depth: number, solvedSize: number | null): string {
  let s = `${spotName(line.spot)}, ${oneDecimal(depth)} BB`;
  if (line.raiseTo !== null) s += t(` (relance à ${oneDecimal(line.raiseTo)} BB)`, ` (raise to ${oneDecimal(line.raiseTo)} BB)`);
  if (line.raiseTo !== null && solvedSize !== null && solvedSize > 0 && Math.abs(line.raiseTo / solvedSize - 1) > SIZE_TOLERANCE)
    s += t(` — calculé pour une relance à ${oneDecimal(solvedSize)} BB`, ` — computed for a raise to ${oneDecimal(solvedSize)} BB`);
  return s;
}

// E: the smaller starting stack less its ante.
export function huDepth(h: HandView): number {
  const seats = [h.seats[h.sbSeat], h.seats[h.bbSeat]];
  if (h.bb <= 0 || seats.some((s) => !s)) return 0;
  return Math.min(...seats.map((s) => (s!.startStack - s!.ante) / h.bb));
}

export function dealtIn(h: HandView): number {
  return h.seats.filter((s) => s !== null).length;
}

// One chart: per action its name and 169 frequencies; `mask` the reach
// that dims classes that would not be here.
export interface ChartAction {
  action: string; // "fold", "check", "limp", "call", "raise", "allin"
  size: number; // BB, 0 when none
  freq: number[];
}
export interface Chart {
  actions: ChartAction[];
  mask: number[] | null;
}

export interface HuPanel {
  depth: number;
  line: HuLine;
  label: string;
  source: string;
  pushFold: boolean;
  charts: Record<Side, Chart | null>;
  missing: boolean; // no coach data at all
}

// The figures the panel asks of the core.
export interface HuSource {
  node(depth: number, ante: number, key: string): { actions: string[]; sizes: number[]; range: number[][] } | 'absent' | 'missing';
  pushChart(depth: number, ante: number): number[];
  callRange(depth: number, ante: number, push: number[]): number[];
}

function nodeChart(src: HuSource, depth: number, ante: number, key: string): Chart | null | 'missing' {
  const n = src.node(depth, ante, key);
  if (n === 'missing') return 'missing';
  if (n === 'absent') return null;
  return { actions: n.actions.map((action, i) => ({ action, size: n.sizes[i] ?? 0, freq: n.range[i] ?? [] })), mask: null };
}

export function huPanel(h: HandView, src: HuSource): HuPanel {
  const depth = huDepth(h);
  const ante = h.bb > 0 ? h.deadAntes / h.bb : 0;
  const line = huLine(h);
  const pushFold = pushFoldSource(line.spot, depth);
  const charts: Record<Side, Chart | null> = { sb: null, bb: null };
  let solved: number | null = null;
  let missing = false;
  if (pushFold) {
    const stack = Math.round(depth * 2) / 2;
    const push = src.pushChart(depth, ante);
    charts.sb = { actions: [{ action: 'allin', size: depth, freq: push }, { action: 'fold', size: 0, freq: push.map((w) => 1 - w) }], mask: null };
    const call = src.callRange(stack, ante, push);
    charts.bb = { actions: [{ action: 'call', size: 0, freq: call }, { action: 'fold', size: 0, freq: call.map((w) => 1 - w) }], mask: null };
  } else {
    for (const side of ['sb', 'bb'] as const) {
      const c = nodeChart(src, depth, ante, NODES[line.spot][side]);
      if (c === 'missing') missing = true;
      else charts[side] = c;
    }
    const at = RAISED_AT[line.spot];
    if (at && !missing) {
      const r = src.node(depth, ante, at);
      if (typeof r === 'object') {
        const i = r.actions.indexOf('raise');
        solved = i >= 0 ? (r.sizes[i] ?? null) : null;
      }
    }
    const by = MASKED_BY[line.spot];
    if (by && charts.sb && !missing) {
      const first = src.node(depth, ante, 'F0');
      if (typeof first === 'object') {
        const i = first.actions.indexOf(by);
        if (i >= 0) charts.sb.mask = first.range[i] ?? null;
      }
    }
  }
  const anteText = ante > 0 ? `, ante ${oneDecimal(ante)} BB` : '';
  const source = pushFold
    ? 'Nash push/fold (chip-EV)'
    : t(`Solveur préflop (Nash CFR+), tête-à-tête ${oneDecimal(snapCoachDepth(depth))} BB${anteText}`, `Preflop solver (Nash CFR+), heads-up ${oneDecimal(snapCoachDepth(depth))} BB${anteText}`);
  return { depth, line, label: spotLabel(line, depth, solved), source, pushFold, charts, missing };
}

// The coach data's depth grid (nearest, the smaller on a tie), for the source line.
const COACH_DEPTHS = [10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100];
export function snapCoachDepth(depth: number): number {
  let best = COACH_DEPTHS[0];
  for (const d of COACH_DEPTHS) if (Math.abs(d - depth) < Math.abs(best - depth)) best = d;
  return best;
}

// "Ta main {class} : relance x · tapis y · {passive} z · fold w", parts under 0.5% left out.
export function heroHandLine(spot: HuSpot, chart: Chart, cls: number, className: string): string {
  const passive = spot === 'sbFirst' ? 'limp' : spot === 'bbVsLimp' ? 'check' : 'call';
  const share = (names: string[]) => chart.actions.filter((a) => names.includes(a.action)).reduce((s, a) => s + (a.freq[cls] ?? 0), 0);
  const parts: [string, number][] = [
    [t('relance', 'raise'), share(['raise'])],
    [t('tapis', 'all-in'), share(['allin'])],
    [passive, share(['call', 'limp', 'check'])],
    ['fold', share(['fold'])],
  ];
  const text = parts.filter(([, p]) => p >= 0.005).map(([n, p]) => `${n} ${pct(p)}`).join(' · ');
  return t(`Ta main ${className} : ${text}`, `Your hand ${className}: ${text}`);
}

export const NO_CHART = () => t('Le solveur n’a pas ce spot à cette profondeur (ici, la relance suivante est un tapis).', 'The solver does not have this spot at this depth (here, the next raise is an all-in).');
