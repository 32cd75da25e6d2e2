// What each of the 169 cells shows, apart from the DOM: label, background,
// dark or not, hero mark and tooltip. The view only draws this.
import { t } from '../../app/i18n';
import { pct } from '../../app/format';
import {
  actionLabel, actionStyle, cellSegments, cellTooltip, COLOURS, DEFAULT_REACH_FLOOR, legendOf, segmentsBackground,
  type GridAction, type LegendEntry,
} from './actions';

const RANKS = 'AKQJT98765432'; // grid index 0 is the ace

// The class at row r, column c (index r × 13 + c): a pair on the diagonal,
// suited right of it (higher rank in the row), offsuit left of it.
export function className(index: number): string {
  const r = Math.floor(index / 13), c = index % 13;
  if (r === c) return RANKS[r] + RANKS[r];
  return c > r ? RANKS[r] + RANKS[c] + 's' : RANKS[c] + RANKS[r] + 'o';
}

export const CLASS_NAMES: readonly string[] = Array.from({ length: 169 }, (_, i) => className(i));

// A cell's label: the class name cut to 2 characters for a pair, 3 otherwise.
export const cellLabel = (index: number) => CLASS_NAMES[index].slice(0, index % 14 === 0 ? 2 : 3);

export interface RangeGridData {
  actions: readonly GridAction[];
  // Per class (169), one frequency per action in the order of `actions`;
  // whatever a class leaves of 1 is folded.
  freqs: readonly ArrayLike<number>[];
  // Per class, the weight the hand still has at this point (1 when absent).
  reach?: ArrayLike<number> | null;
  reachFloor?: number;
  // Per class, the EV in big blinds of each action (tooltip only).
  ev?: readonly (ArrayLike<number> | null)[] | null;
  hero?: number | null; // class index of the hero's hand
  hidden?: boolean; // class names only, no colours
  // Per class, a background and a tooltip of the caller's own (a grid that
  // shows something other than action shares); null keeps the action's.
  backgrounds?: readonly (string | null)[] | null;
  titles?: readonly (string | null)[] | null;
  // Cells reached less than half the time are faded by their reach, and the
  // tooltip says how often the hand gets here (the training drills).
  fadeByReach?: boolean;
  // Per class, the cell's opacity of the caller's own (a class that rarely
  // gets here drawn faded); absent: fully drawn, or faded by reach.
  opacity?: ArrayLike<number> | null;
  masked?: ArrayLike<boolean> | null; // per class: drawn as hidden, the rest as usual
}

export interface CellModel {
  index: number;
  label: string;
  background: string | null; // null when hidden or dark
  dark: boolean;
  hero: boolean;
  title: string;
  opacity: number | null; // null: fully drawn
}

export interface GridModel {
  cells: CellModel[];
  legend: LegendEntry[];
}

const reachLine = (reach: number) => t(`arrive ici ${pct(reach)} du temps`, `gets here ${pct(reach)} of the time`);

export function gridModel(d: RangeGridData): GridModel {
  const style = actionStyle(d.actions);
  const labels = d.actions.map(actionLabel);
  const floor = d.reachFloor ?? DEFAULT_REACH_FLOOR;
  const used = new Set<number>();
  const cells: CellModel[] = [];
  for (let i = 0; i < 169; i++) {
    const name = CLASS_NAMES[i];
    const dark = !!d.reach && (d.reach[i] ?? 0) < floor;
    const hero = d.hero === i;
    if (d.hidden || d.masked?.[i]) {
      cells.push({ index: i, label: cellLabel(i), background: null, dark: false, hero, title: name, opacity: null });
      continue;
    }
    const reach = d.reach ? (d.reach[i] ?? 0) : 1;
    const segments = cellSegments(style, d.actions, d.freqs[i] ?? []);
    if (!dark) for (const g of segments) used.add(g.action);
    cells.push({
      index: i,
      label: cellLabel(i),
      background: dark ? COLOURS.dark : d.backgrounds?.[i] ?? segmentsBackground(segments),
      dark,
      hero,
      title: d.titles?.[i] ?? cellTooltip(name, labels, segments, d.ev?.[i]) + (d.fadeByReach && !dark && reach < 0.99 ? `\n${reachLine(reach)}` : ''),
      opacity: d.opacity ? d.opacity[i] ?? null : !d.fadeByReach ? null : dark ? 0.55 : reach < 0.5 ? 0.55 + 0.45 * reach : null,
    });
  }
  return { cells, legend: d.hidden ? [] : legendOf(style, d.actions, used) };
}

// Frequencies of a one-action chart (a shove or a call against it): the
// weight w of each class does the action, the rest folds.
export function weightFreqs(weights: ArrayLike<number>): number[][] {
  return Array.from({ length: 169 }, (_, i) => [weights[i] ?? 0]);
}
