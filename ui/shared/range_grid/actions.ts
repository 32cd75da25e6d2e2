// The one table of range colours and action labels. Every screen that draws a
// range (the table's range panels, the sheets, the training screens) takes its
// colours, labels and cell segments from here, so a raise is the same red
// everywhere.
import { t } from '../../app/i18n';
import { oneDecimal, pct, signedIfNonZero } from '../../app/format';

export type ActionKind = 'fold' | 'check' | 'limp' | 'call' | 'raise' | 'allin';

// One action of a decision point. `size` is in big blinds (the raise-to
// amount, the shove or the call); `raiseLevel` is 1 for the first raise of the
// hand (an open), 2 for the second (a 3-bet), 3 and more for later raises.
export interface GridAction {
  kind: ActionKind;
  size?: number;
  raiseLevel?: number;
  label?: string; // a label of the caller's own, in place of the table's
}

export const COLOURS = {
  allin: '#8E2C3A',
  raise: '#D9634C',
  smallRaise: '#E8A35C',
  passive: '#4FA46B', // call, limp or check
  fold: '#26313A',
  dark: '#0F1417',
  darkInk: '#3A4650',
} as const;

// A segment under this share of the cell is not drawn.
export const MIN_SEGMENT = 0.001;
// Reach under which a cell is drawn dark; the six-max panel passes 0.005.
export const DEFAULT_REACH_FLOOR = 0.01;

export function actionLabel(a: GridAction): string {
  if (a.label) return a.label;
  const x = a.size !== undefined ? oneDecimal(a.size) : null;
  switch (a.kind) {
    case 'fold': return 'Fold';
    case 'check': return 'Check';
    case 'limp': return 'Limp';
    case 'call': return x === null ? 'Call' : `Call ${x} BB`;
    case 'allin': return x === null ? t('Tapis', 'All-in') : t(`Tapis ${x} BB`, `All-in ${x} BB`);
    case 'raise': {
      if (x === null) return t('Relance', 'Raise');
      const level = a.raiseLevel ?? 3;
      if (level <= 1) return `Open ${x} BB`;
      if (level === 2) return `3-bet ${x} BB`;
      return t(`Relance ${x} BB`, `Raise ${x} BB`);
    }
  }
}

// The legend of the four families, for charts that do not list sizes.
export function familyLegend(): LegendEntry[] {
  return [
    { colour: COLOURS.raise, label: t('Relance', 'Raise') },
    { colour: COLOURS.allin, label: t('Tapis', 'All-in') },
    { colour: COLOURS.passive, label: 'Call / limp / check' },
    { colour: COLOURS.fold, label: 'Fold' },
  ];
}

export interface LegendEntry {
  colour: string;
  label: string;
}

export interface Segment {
  action: number; // index into the actions, or -1 for the unassigned rest (fold)
  colour: string;
  share: number;
}

// Drawing order and colour of each action: the all-in first, then the raises
// from the largest size down (the largest in the raise colour, the others in
// the lighter one), then the passive actions, then the fold.
export interface ActionStyle {
  order: number[]; // action indexes in drawing order
  colour: string[]; // by action index
}

export function actionStyle(actions: readonly GridAction[]): ActionStyle {
  const rank = (k: ActionKind) => (k === 'allin' ? 0 : k === 'raise' ? 1 : k === 'fold' ? 3 : 2);
  const order = actions.map((_, i) => i).sort((i, j) => {
    const a = actions[i], b = actions[j];
    const d = rank(a.kind) - rank(b.kind);
    if (d !== 0) return d;
    if (a.kind === 'raise') return (b.size ?? 0) - (a.size ?? 0) || i - j;
    return i - j;
  });
  const colour: string[] = actions.map((a) =>
    a.kind === 'allin' ? COLOURS.allin : a.kind === 'fold' ? COLOURS.fold : a.kind === 'raise' ? COLOURS.smallRaise : COLOURS.passive);
  const largestRaise = order.find((i) => actions[i].kind === 'raise');
  if (largestRaise !== undefined) colour[largestRaise] = COLOURS.raise;
  return { order, colour };
}

// The segments of one cell. Frequencies follow the actions; whatever they
// leave of 1 is folded.
export function cellSegments(style: ActionStyle, actions: readonly GridAction[], freqs: ArrayLike<number>): Segment[] {
  const out: Segment[] = [];
  let sum = 0;
  for (let i = 0; i < actions.length; i++) sum += Math.max(0, freqs[i] ?? 0);
  const rest = Math.max(0, 1 - sum);
  let restDrawn = false;
  for (const i of style.order) {
    let share = Math.max(0, freqs[i] ?? 0);
    if (actions[i].kind === 'fold' && !restDrawn) {
      share += rest;
      restDrawn = true;
    }
    if (share >= MIN_SEGMENT) out.push({ action: i, colour: style.colour[i], share });
  }
  if (!restDrawn && rest >= MIN_SEGMENT) out.push({ action: -1, colour: COLOURS.fold, share: rest });
  return out;
}

// A CSS background: one plain colour for a single segment, else hard stops
// from left to right over the drawn segments (skipped slivers rescale the rest).
export function segmentsBackground(segments: readonly Segment[]): string {
  if (segments.length === 0) return COLOURS.fold;
  if (segments.length === 1) return segments[0].colour;
  const total = segments.reduce((s, g) => s + g.share, 0);
  let at = 0;
  const stops: string[] = [];
  segments.forEach((g, k) => {
    const from = at;
    at = k === segments.length - 1 ? 100 : at + (g.share / total) * 100;
    stops.push(`${g.colour} ${round2(from)}% ${round2(at)}%`);
  });
  return `linear-gradient(to right, ${stops.join(', ')})`;
}

const round2 = (x: number) => Math.round(x * 100) / 100;

// The tooltip lines of a cell: each action at 0.5% or more with its whole
// percentage and, when given, its EV in big blinds. `labels` are the
// actions' labels (actionLabel), built once per grid.
export function cellTooltip(name: string, labels: readonly string[], segments: readonly Segment[], ev?: ArrayLike<number> | null): string {
  let out = name;
  const colon = t(' : ', ': ');
  for (const g of segments) {
    if (g.share < 0.005) continue;
    out += `\n${g.action >= 0 ? labels[g.action] : 'Fold'}${colon}${wholePct(g.share)}`;
    if (ev && g.action >= 0 && Number.isFinite(ev[g.action])) out += ` · EV ${signedIfNonZero(ev[g.action], 2)} BB`;
  }
  return out;
}

// Whole percentages, formatted once per language (a grid writes hundreds).
const pctTexts = new Map<string, string[]>();
function wholePct(share: number): string {
  const key = t('fr', 'en');
  let texts = pctTexts.get(key);
  if (!texts) pctTexts.set(key, (texts = Array.from({ length: 101 }, (_, k) => pct(k / 100))));
  return texts[Math.min(100, Math.max(0, Math.round(share * 100)))];
}

// The legend entries of the colours drawn somewhere in the grid, in drawing order.
export function legendOf(style: ActionStyle, actions: readonly GridAction[], used: ReadonlySet<number>): LegendEntry[] {
  const out: LegendEntry[] = [];
  for (const i of style.order) if (used.has(i)) out.push({ colour: style.colour[i], label: actionLabel(actions[i]) });
  if (used.has(-1)) out.push({ colour: COLOURS.fold, label: 'Fold' });
  return out;
}
