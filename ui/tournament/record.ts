// The kept hand record (one finished hand, as the tournament stores it) and
// what the history dialog reads off it: seats' positions, the hero's seat,
// his result and the badge of his worst decision.
import type { Card } from './cards';

export interface HandEvent {
  kind: 'ante' | 'sb' | 'bb' | 'deal' | 'action' | 'uncalled' | 'street' | 'show' | 'win';
  seat?: number;
  action?: 'fold' | 'check' | 'call' | 'bet' | 'raise';
  street?: number;
  amount?: number;
  to?: number;
  allIn?: boolean;
  pot?: number;
  cards?: Card[];
  desc?: string;
}

export interface RecordSeat {
  name: string;
  id: string;
  stack: number; // at the start of the hand
  hole: Card[];
  hero: boolean;
}

export interface VerdictView {
  evaluated?: boolean;
  evLossBB?: number;
  close?: boolean;
  severity?: string; // "ok", "petite", "moyenne", "grave"
  interrupt?: boolean;
  kind?: string;
  label?: string;
  taken?: string;
  best?: string;
  bestFreqs?: string;
  reason?: string;
  badge?: { text: { fr: string; en: string }; colour: string }; // the coach's pill
  [field: string]: unknown;
}

export interface HandRecord {
  id: number;
  level: number;
  sb: number;
  bb: number;
  ante: number;
  button: number;
  tableNo: number;
  n: number;
  seats: (RecordSeat | null)[];
  events: HandEvent[];
  board: Card[];
  verdicts: { at: number; v: VerdictView }[];
  heroNet: number;
  text: string;
}

const NAMES = ['BTN', 'CO', 'HJ', 'LJ', 'MP', 'UTG+1', 'UTG'];

// The position label of every occupied seat, named as the core's position
// table names them (blinds from the posting events).
export function positionLabels(r: HandRecord): (string | null)[] {
  const occupied = r.seats.map((s, i) => (s ? i : -1)).filter((i) => i >= 0);
  const sbSeat = r.events.find((e) => e.kind === 'sb')?.seat ?? -1;
  const bbSeat = r.events.find((e) => e.kind === 'bb')?.seat ?? -1;
  const order: number[] = []; // first chair after the button .. the button
  for (let k = 1; k <= r.n; k++) {
    const c = (r.button + k) % r.n;
    if (r.seats[c]) order.push(c);
  }
  const players = occupied.length;
  return r.seats.map((s, chair) => {
    if (!s) return null;
    if (players === 2) return chair === r.button ? 'BTN' : 'BB';
    if (chair === sbSeat) return 'SB';
    if (chair === bbSeat) return 'BB';
    const index = order.length - 1 - order.indexOf(chair);
    if (index === players - 3 && index >= 2) return 'UTG';
    return NAMES[Math.min(index, 6)];
  });
}

export const heroSeatOf = (r: HandRecord) => r.seats.findIndex((s) => s?.hero === true);
export const heroNetBB = (r: HandRecord) => (r.bb > 0 ? r.heroNet / r.bb : 0);

// The worst mistake of the hand (close verdicts aside): its loss and grade.
export type Badge = { kind: 'loss'; lossBB: number; grade: 'petite' | 'moyenne' | 'grave' } | { kind: 'ok' } | null;

export function handBadge(r: HandRecord): Badge {
  const vs = (r.verdicts ?? []).map((x) => x.v);
  const losses = vs.filter((v) => v.evaluated !== false && !v.close).map((v) => v.evLossBB ?? 0);
  const worst = losses.length ? Math.max(...losses) : 0;
  if (worst >= 0.05) return { kind: 'loss', lossBB: worst, grade: worst >= 2 ? 'grave' : worst >= 0.5 ? 'moyenne' : 'petite' };
  if (vs.some((v) => v.evaluated !== false)) return { kind: 'ok' };
  return null;
}

export const isMistake = (v: VerdictView) => v.evaluated !== false && !v.close && (v.evLossBB ?? 0) >= 0.05;
