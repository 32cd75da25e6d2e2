// The statistics of finished tournaments, read off the stored results list
// (newest first): the figures of a selection, the cumulative net curve, the
// best finish, the results grouped by catalogue entry, and the removals that
// keep the results and the bankroll ledger in step. Money is summed in
// integer cents, as the ledger does.
import { cents, keyOfResult, removeTournament, resetBankroll, FRESH_AMOUNT, type Bankroll } from '../bankroll/ledger';

// The fields this screen reads; a stored record keeps its other fields.
export interface Result {
  serious?: boolean;
  key?: string;
  date: number;
  name: string;
  field: number;
  buyin: number;
  place: number;
  prize: number;
  hands?: number;
  decisions?: number;
  correctPct: number;
  evLost: number;
  luckBB?: number;
  catalogId?: string;
  family?: string;
  objective?: { id?: string; done?: boolean };
  [field: string]: unknown;
}

export type ModeTab = 'all' | 'learn' | 'serious';

const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
const dollars = (c: number): number => c / 100;

export const isSerious = (r: Result): boolean => r.serious === true;

export function netCents(r: Result): number {
  return cents(num(r.prize)) - cents(num(r.buyin));
}

export function ofMode(list: Result[], mode: ModeTab): Result[] {
  if (mode === 'all') return list;
  return list.filter((r) => isSerious(r) === (mode === 'serious'));
}

export interface Summary {
  count: number;
  wins: number;
  hands: number;
  net: number; // dollars
  buyins: number; // dollars
  roiPct: number; // whole percent: 100 × net ÷ max(1, buy-ins)
  itm: number; // share of results with a prize
  correct: number; // share of graded decisions judged correct; 1 with none
  graded: number;
  evLost: number; // bb
  evPerTournament: number;
  luck: number; // bb of all-in EV
}

export function summarize(list: Result[]): Summary {
  let wins = 0, hands = 0, net = 0, buyins = 0, cashed = 0, graded = 0, correctSum = 0, evLost = 0, luck = 0;
  for (const r of list) {
    if (r.place === 1) wins++;
    hands += num(r.hands);
    net += netCents(r);
    buyins += cents(num(r.buyin));
    if (num(r.prize) > 0) cashed++;
    const d = num(r.decisions);
    graded += d;
    correctSum += (d * num(r.correctPct)) / 100;
    evLost += num(r.evLost);
    luck += num(r.luckBB);
  }
  const count = list.length;
  return {
    count,
    wins,
    hands,
    net: dollars(net),
    buyins: dollars(buyins),
    roiPct: Math.round((100 * dollars(net)) / Math.max(1, dollars(buyins))),
    itm: count > 0 ? cashed / count : 0,
    correct: graded > 0 ? correctSum / graded : 1,
    graded,
    evLost,
    evPerTournament: evLost / Math.max(1, count),
    luck,
  };
}

export interface CurvePoint {
  result: Result;
  total: number; // dollars: the running sum of nets up to this result, from the oldest
}

// Oldest first; the list itself is newest first.
export function cumulative(list: Result[]): CurvePoint[] {
  const out: CurvePoint[] = [];
  let sum = 0;
  for (let i = list.length - 1; i >= 0; i--) {
    sum += netCents(list[i]);
    out.push({ result: list[i], total: dollars(sum) });
  }
  return out;
}

// The vertical range of the cumulative chart: 0 and every running sum; a
// span of 0 reads as 1. Its three grid lines are the minimum, the middle and
// the maximum.
export function curveRange(totals: number[]): { lo: number; hi: number; grid: [number, number, number] } {
  let lo = 0, hi = 0;
  for (const x of totals) {
    lo = Math.min(lo, x);
    hi = Math.max(hi, x);
  }
  if (hi - lo === 0) hi = lo + 1;
  return { lo, hi, grid: [lo, (lo + hi) / 2, hi] };
}

export const DOTS_UP_TO = 20;

// What the chart draws: a start at 0 then one point per result, dots on the
// line with 20 results or fewer, and a zero line when the range crosses 0.
export function curveSeries(curve: CurvePoint[]): { xs: number[]; totals: number[]; dots: boolean; zeroLine: boolean; range: ReturnType<typeof curveRange> } {
  const totals = [0, ...curve.map((p) => p.total)];
  const range = curveRange(totals);
  return { xs: totals.map((_, i) => i), totals, dots: curve.length <= DOTS_UP_TO, zeroLine: range.lo < 0 && range.hi > 0, range };
}

// The result with the smallest place ÷ field; of equals, the most recent
// (results without a place or a field take no part).
export function bestFinish(list: Result[]): Result | null {
  let best: Result | null = null;
  let bestShare = Infinity;
  for (const r of list) {
    if (!(r.place > 0 && r.field > 0)) continue;
    const share = r.place / r.field;
    if (share < bestShare || (share === bestShare && best !== null && r.date > best.date)) {
      best = r;
      bestShare = share;
    }
  }
  return best;
}

export interface TypeRow {
  catalogId: string;
  family: string | null; // the result's own family, for entries no longer in the catalogue
  played: number;
  recent: number[]; // the 8 most recent places
  avgPlace: number | null;
  best: number | null;
  itm: number;
  goals: { reached: number; set: number };
  correctPct: number; // mean
  net: number; // dollars
}

// The results that carry a catalogue id, grouped by it, largest group first
// (ties by the most recent result).
export function byType(list: Result[]): TypeRow[] {
  const groups = new Map<string, Result[]>();
  for (const r of list) {
    if (typeof r.catalogId !== 'string' || r.catalogId === '') continue;
    const g = groups.get(r.catalogId);
    if (g) g.push(r);
    else groups.set(r.catalogId, [r]);
  }
  const rows: { row: TypeRow; latest: number }[] = [];
  for (const [catalogId, g] of groups) {
    const newest = [...g].sort((a, b) => b.date - a.date);
    const places = newest.map((r) => r.place).filter((p) => p > 0);
    const goals = newest.filter((r) => typeof r.objective === 'object' && r.objective !== null && typeof r.objective.done === 'boolean');
    let net = 0;
    let correct = 0;
    for (const r of g) {
      net += netCents(r);
      correct += num(r.correctPct);
    }
    rows.push({
      latest: newest[0].date,
      row: {
        catalogId,
        family: newest.map((r) => r.family).find((f): f is string => typeof f === 'string') ?? null,
        played: g.length,
        recent: places.slice(0, 8),
        avgPlace: places.length > 0 ? places.reduce((a, b) => a + b, 0) / places.length : null,
        best: places.length > 0 ? Math.min(...places) : null,
        itm: g.filter((r) => num(r.prize) > 0).length / g.length,
        goals: { reached: goals.filter((r) => r.objective!.done === true).length, set: goals.length },
        correctPct: correct / g.length,
        net: dollars(net),
      },
    });
  }
  rows.sort((a, b) => b.row.played - a.row.played || b.latest - a.latest);
  return rows.map((x) => x.row);
}

// ---- removals: each returns the new results list and the new bankroll
// (the same object when it did not change).

export interface Stores {
  results: Result[];
  bankroll: Bankroll;
}

export const sameResult = (a: Result, b: Result): boolean => a.date === b.date && a.name === b.name;

// One result leaves the list; a serious one also takes its buy-in and
// payout out of the ledger, and nothing else.
export function removeResult(s: Stores, r: Result): Stores {
  const results = s.results.filter((x) => !sameResult(x, r));
  if (!isSerious(r)) return { results, bankroll: s.bankroll };
  const key = keyOfResult(r, s.bankroll);
  const bankroll = (key !== null && removeTournament(s.bankroll, key)) || s.bankroll;
  return { results, bankroll };
}

export function removeWhere(list: Result[], drop: (r: Result) => boolean): Result[] {
  return list.filter((r) => !drop(r));
}

// Practice: every result that is not serious goes; the bankroll stays.
export function resetPractice(s: Stores): Stores {
  return { results: removeWhere(s.results, (r) => !isSerious(r)), bankroll: s.bankroll };
}

// Serious: every serious result goes and the bankroll starts over at its
// starting capital, even with no serious result.
export function resetSerious(s: Stores, now: number): Stores {
  const start = s.bankroll.start > 0 ? s.bankroll.start : FRESH_AMOUNT;
  return { results: removeWhere(s.results, isSerious), bankroll: resetBankroll(start, now) };
}
