// The Ranges tab apart from the screen: its stored state and how it resolves
// against the library, situation kinds, positions and key steps, the review
// cards of the memory sheets, and painting a family.
import { isBool, isRecord, isText, numberIn, oneOf, readJson, readMerged, writeJson, KEY } from '../../app/storage';

export type View = 'explore' | 'compare' | 'memory';

export interface TabState {
  n: number;
  S: number;
  A: number;
  key: string;
  pos: string; // "all" or a position name
  kind: string; // "all" or a kind id
  view: View;
  multi: boolean;
  u: string; // uneven-stacks configuration id, "" for equal stacks
}

export const DEFAULT_STATE: TabState = { n: 6, S: 40, A: 1, key: '', pos: 'all', kind: 'all', view: 'explore', multi: true, u: '' };

export function readTabState(): TabState {
  return readMerged<TabState>(KEY.ranges6, DEFAULT_STATE, {
    n: numberIn(2, 10, true), S: numberIn(1, 1000), A: numberIn(0, 1, true), key: isText, pos: isText, kind: isText,
    view: oneOf(['explore', 'compare', 'memory'] as const), multi: isBool, u: isText,
  });
}

export function writeTabState(s: TabState): void {
  writeJson(KEY.ranges6, s);
}

export interface Cfg {
  n: number;
  S: number;
  A: number;
  multi: boolean;
  maxWay?: number;
  stacks?: number[];
}
export interface IndexedConfig {
  id: string;
  cfg: Cfg;
}

export interface Resolved {
  n: number;
  S: number;
  A: number;
  name: string; // the solution shown
  multiAvailable: boolean;
  uneven: IndexedConfig[]; // uneven-stacks configurations for (n, A)
  sizes: number[]; // table sizes of the library, largest first
  depths: number[]; // depths for n, smallest first
  antes: number[]; // antes available for (n, S)
}

// The configuration shown for a stored state: `n` a table size of the library
// (else the largest), `S` a depth it has (else the nearest), `A` an ante of
// that pair (else the first, else 1); then the uneven configuration `u`, the
// two-sizes solution when wanted and present, else the plain one.
export function resolveConfig(s: TabState, configs: readonly IndexedConfig[]): Resolved | null {
  const plain = configs.filter((c) => !c.cfg.multi && !c.cfg.stacks?.length && (c.cfg.maxWay ?? 3) === 3);
  if (plain.length === 0) return null;
  const sizes = [...new Set(plain.map((c) => c.cfg.n))].sort((a, b) => b - a);
  const n = sizes.includes(s.n) ? s.n : sizes[0];
  const depths = [...new Set(plain.filter((c) => c.cfg.n === n).map((c) => c.cfg.S))].sort((a, b) => a - b);
  const S = depths.includes(s.S) ? s.S : nearest(depths, s.S);
  const antes = [...new Set(plain.filter((c) => c.cfg.n === n && c.cfg.S === S).map((c) => c.cfg.A))].sort((a, b) => b - a);
  const A = antes.includes(s.A) ? s.A : antes.length ? antes[0] : 1;
  const uneven = configs.filter((c) => c.cfg.n === n && c.cfg.A === A && !!c.cfg.stacks?.length);
  const multi = configs.find((c) => c.cfg.multi && !c.cfg.stacks?.length && c.cfg.n === n && c.cfg.S === S && c.cfg.A === A);
  const base = plain.find((c) => c.cfg.n === n && c.cfg.S === S && c.cfg.A === A)!;
  const u = uneven.find((c) => c.id === s.u);
  const name = u ? u.id : s.multi && multi ? multi.id : base.id;
  return { n, S, A, name, multiAvailable: !!multi, uneven, sizes, depths, antes };
}

export function nearest(values: readonly number[], x: number): number {
  let best = values[0];
  for (const v of values) if (Math.abs(v - x) < Math.abs(best - x)) best = v;
  return best;
}

export function positionName(n: number, seat: number): string {
  const six = ['UTG', 'HJ', 'CO', 'BTN', 'SB', 'BB'];
  return n >= 2 && n <= 6 && seat >= 0 && seat < n ? six[6 - n + seat] : `J${seat + 1}`;
}

export function positions(n: number): string[] {
  return Array.from({ length: n }, (_, s) => positionName(n, s));
}

// What describeNode tells of a decision.
export interface Spot {
  node: number;
  key: string;
  hero: number;
  heroPos: string;
  heroActed: boolean;
  limper: number;
  raises: number;
  lastRaiser: number;
  callers: number[];
  facingJam: boolean;
  opener: number;
  openSize: number;
  openJam: boolean;
  label: string;
  reach: number;
  kind: Kind; // the situation, as the simulator draws it
}

export const KINDS = ['open', 'vsOpen', 'callers', 'vs3bet', 'vs4bet', 'vsJam', 'limp'] as const;
export type Kind = (typeof KINDS)[number];
export const KIND_LABEL: Record<Kind, [string, string]> = {
  open: ['Open', 'Open'], vsOpen: ['Face à un open', 'Facing an open'], callers: ['Open + call', 'Open + call'],
  vs3bet: ['Face à un 3-bet', 'Facing a 3-bet'], vs4bet: ['Face à un 4-bet', 'Facing a 4-bet'],
  vsJam: ['Face à un tapis', 'Facing a shove'], limp: ['Limp SB', 'SB limp'],
};

// One key segment: seat digit, action letter, optional size ("2,5").
export interface KeyStep {
  seat: number;
  letter: string;
  size: number | null;
  prefix: string; // the key of the node where the step was taken
}

export function keySteps(key: string): KeyStep[] {
  const out: KeyStep[] = [];
  let prefix = '';
  for (const seg of key.split('.')) {
    if (!seg) continue;
    const size = seg.length > 2 ? Number(seg.slice(2).replace(',', '.')) : null;
    out.push({ seat: Number(seg[0]), letter: seg[1], size: Number.isFinite(size) ? size : null, prefix });
    prefix += seg + '.';
  }
  return out;
}

// ---- review cards of the memory sheets --------------------------------------

export interface Card {
  id: string;
  n: number;
  S: number;
  A: number;
  key: string;
  box: number; // 0..5
  due: number; // ms
  last?: number; // ms, absent before the first check
  score?: number; // 0..1
}

export const DAY_MS = 86_400_000;
export const INTERVAL_DAYS = [0, 1, 3, 7, 16, 35];

export const cardId = (n: number, S: number, A: number, key: string) => `${n}|${S}|${A}|${key}`;

// A card never checked: box 0, due at once.
export const newCard = (n: number, S: number, A: number, key: string): Card => ({ id: cardId(n, S, A, key), n, S, A, key, box: 0, due: 0 });

// The card after a check: 90% or more moves it up a box (at most 5), under
// 75% back to box 1, otherwise at least box 1; due after the new box's interval.
export function reviewSheet(card: Card, score: number, now: number): Card {
  const box = score >= 0.9 ? Math.min(5, card.box + 1) : score < 0.75 ? 1 : Math.max(1, card.box);
  return { ...card, box, due: now + INTERVAL_DAYS[box] * DAY_MS, last: now, score };
}

const cardChecks = {
  n: numberIn(2, 10, true), S: numberIn(0, 1000), A: numberIn(0, 1, true), key: isText,
  box: numberIn(0, 5, true), due: numberIn(0, Number.MAX_SAFE_INTEGER), last: numberIn(0, Number.MAX_SAFE_INTEGER),
  score: numberIn(0, 1),
};

// The stored map; a record that does not read as a card is left out of the
// answer but stays stored untouched until its own sheet is checked again.
export function readCards(): { cards: Map<string, Card>; raw: Record<string, unknown> } {
  const stored = readJson<unknown>(KEY.sixCards, {});
  const raw = isRecord(stored) ? stored : {};
  const cards = new Map<string, Card>();
  for (const [id, v] of Object.entries(raw)) {
    const c = parseCard(id, v);
    if (c) cards.set(id, c);
  }
  return { cards, raw };
}

export function parseCard(id: string, v: unknown): Card | null {
  if (!isRecord(v)) return null;
  const out: Record<string, unknown> = { id };
  for (const [k, check] of Object.entries(cardChecks)) {
    const kept = (check as (x: unknown) => unknown)(v[k]);
    if (kept === undefined && k !== 'last' && k !== 'score') return null;
    if (kept !== undefined) out[k] = kept;
  }
  const c = out as unknown as Card;
  return c.id === cardId(c.n, c.S, c.A, c.key) ? c : null;
}

export function storeCard(raw: Record<string, unknown>, card: Card): Record<string, unknown> {
  const next = { ...raw, [card.id]: card };
  writeJson(KEY.sixCards, next);
  return next;
}

// "due now", "in {d} d" or "new".
export function dueText(card: Card | undefined, now: number, t: (fr: string, en: string) => string): string {
  if (!card || card.last === undefined) return t('nouvelle', 'new');
  if (card.due <= now) return t('à revoir', 'due now');
  const d = Math.max(1, Math.round((card.due - now) / DAY_MS));
  return t(`dans ${d} j`, `in ${d} d`);
}

export const isDue = (card: Card | undefined, now: number) => !card || card.due <= now;

// ---- painting ---------------------------------------------------------------

// The class and every stronger one of its family (grid indices): every higher
// pair for a pair, else the same high card and suitedness with a kicker at
// least as high.
export function familyUp(index: number): number[] {
  const r = Math.floor(index / 13), c = index % 13;
  const out: number[] = [];
  if (r === c) {
    for (let k = 0; k <= r; k++) out.push(k * 14);
  } else if (c > r) {
    for (let k = r + 1; k <= c; k++) out.push(r * 13 + k);
  } else {
    for (let k = c + 1; k <= r; k++) out.push(k * 13 + c);
  }
  return out;
}
