// The six-max range panel's reading of the core's answer: the stored
// decision point of the hero's preflop decision, its title, its line and the
// grid it gives, and whether the player keeps the colours hidden.
import { oneDecimal } from '../../app/format';
import { t } from '../../app/i18n';
import { KEY, readText, writeText } from '../../app/storage';
import type { ActionKind, GridAction } from '../../shared/range_grid/actions';
import type { RangeGridData } from '../../shared/range_grid/grid_model';

export interface SixAction {
  action: string;
  size: number; // BB
  freq: number[]; // 169
  ev: number[]; // 169, BB from the start of the hand
}

export interface SixSpot {
  n: number;
  S: number; // grid depth of the solution
  ante: number; // the solution's ante, BB
  realS: number;
  realAnte: number;
  role: string;
  key: string;
  solution: string;
  label: string;
  raises: number; // raises before this decision
  heroActed: boolean;
  heroClass: number;
  actions: SixAction[];
  reach: number[] | null; // the hero's reach when he acted earlier
  sizeNote?: { fr: string; en: string };
}

export interface RangePanelReply {
  library: boolean;
  preload: { n: number; S: number; A: number; loaded: boolean } | null;
  spot: SixSpot | null;
}

// Reach under which a class is drawn dark in this panel.
export const SIX_REACH_FLOOR = 0.005;
// The actual effective stack is named when it is this far from the solved depth.
export const DEPTH_SHOWN_FROM = 0.5;

export function sixTitle(s: SixSpot): string {
  return s.n === 2 ? t(`Range tête-à-tête · ${s.role}`, `Range heads-up · ${s.role}`) : t(`Range ${s.n} joueurs · ${s.role}`, `Range ${s.n} players · ${s.role}`);
}

export function sixLine(s: SixSpot): string {
  let line = `${s.label} · solution ${oneDecimal(s.S)} BB`;
  if (Math.abs(s.realS - s.S) > DEPTH_SHOWN_FROM)
    line += t(` (tapis effectif réel ${oneDecimal(s.realS)} BB)`, ` (actual effective stack ${oneDecimal(s.realS)} BB)`);
  line += s.ante > 0 ? ', BB ante' : t(', sans ante', ', no ante');
  return line;
}

const KINDS: readonly string[] = ['fold', 'check', 'limp', 'call', 'raise', 'allin'];

// The grid of the decision point: a raise at a node with k raises before it
// is the (k + 1)-th of the hand (an open, a 3-bet, later raises).
export function sixGrid(s: SixSpot, hidden: boolean): RangeGridData {
  const acts = s.actions.filter((a) => KINDS.includes(a.action));
  const actions: GridAction[] = acts.map((a) => {
    const kind = a.action as ActionKind;
    const sized = kind === 'raise' || kind === 'allin' || (kind === 'call' && a.size > 0);
    return { kind, size: sized ? a.size : undefined, raiseLevel: kind === 'raise' ? s.raises + 1 : undefined };
  });
  const freqs = Array.from({ length: 169 }, (_, c) => acts.map((a) => a.freq[c] ?? 0));
  const ev = Array.from({ length: 169 }, (_, c) => acts.map((a) => a.ev[c] ?? NaN));
  return { actions, freqs, ev, reach: s.heroActed ? s.reach : null, reachFloor: SIX_REACH_FLOOR, hero: s.heroClass, hidden };
}

// "0" keeps the colours hidden; shown by default.
export function sixHidden(): boolean {
  return readText(KEY.sixGrid) === '0';
}

export function setSixHidden(hidden: boolean): void {
  writeText(KEY.sixGrid, hidden ? '0' : '1');
}

// "0" closes the heads-up panel; open by default.
export function huOpen(): boolean {
  return readText(KEY.rangesOpen) !== '0';
}

export function setHuOpen(open: boolean): void {
  writeText(KEY.rangesOpen, open ? '1' : '0');
}
