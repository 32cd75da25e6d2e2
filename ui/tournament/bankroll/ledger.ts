// The play-money bankroll: a ledger of deposits, buy-ins and payouts, oldest
// first, stored whole under one key. Amounts are stored in dollars with two
// decimals but every sum is taken in integer cents, so that a ledger of
// thousands of entries never drifts: the balance is always the sum of the
// entries' amounts, and each entry's `balance` the running sum up to it.
import { KEY, readJson, readText, writeJson, writeText } from '../../app/storage';

export type EntryKind = 'deposit' | 'buyin' | 'payout';

export interface LedgerEntry {
  date: number; // ms since 1970
  kind: EntryKind;
  amount: number; // signed dollars: + deposits and prizes, − buy-ins
  balance: number; // after this entry
  key?: string; // tournament key "{id}:{seed}" on buy-ins and payouts
  name?: string;
  buyin?: number;
  field?: number;
  place?: number; // payouts: finishing place, 0 for an abandoned tournament
  reset?: true; // the deposit that started a bankroll over
}

export interface Bankroll {
  start: number; // starting capital of the current bankroll
  balance: number;
  entries: LedgerEntry[];
}

export type Mode = 'learn' | 'serious';

export const FRESH_AMOUNT = 500;
export const TOP_UP_AMOUNTS = [100, 250, 500, 1000, 2500, 5000, 10000] as const;

export const cents = (dollars: number): number => Math.round(dollars * 100);
const dollars = (c: number): number => c / 100;

export function freshBankroll(amount: number, now: number, reset = false): Bankroll {
  const x = dollars(Math.max(100, cents(amount)));
  const entry: LedgerEntry = { date: now, kind: 'deposit', amount: x, balance: x };
  if (reset) entry.reset = true;
  return { start: x, balance: x, entries: [entry] };
}

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const KINDS: readonly string[] = ['deposit', 'buyin', 'payout'];

// One stored entry checked field by field; null when it cannot be one.
function entryOf(v: unknown): LedgerEntry | null {
  if (typeof v !== 'object' || v === null) return null;
  const o = v as Record<string, unknown>;
  if (!finite(o.date) || typeof o.kind !== 'string' || !KINDS.includes(o.kind) || !finite(o.amount)) return null;
  const e: LedgerEntry = { date: o.date, kind: o.kind as EntryKind, amount: dollars(cents(o.amount)), balance: 0 };
  if (e.kind !== 'deposit' && typeof o.key !== 'string') return null;
  if (typeof o.key === 'string') e.key = o.key;
  if (typeof o.name === 'string') e.name = o.name;
  if (finite(o.buyin)) e.buyin = o.buyin;
  if (finite(o.field)) e.field = o.field;
  if (finite(o.place)) e.place = o.place;
  if (o.reset === true) e.reset = true;
  return e;
}

// Running balances recomputed from 0 in cents; the balance is their sum.
function withBalances(start: number, entries: LedgerEntry[]): Bankroll {
  let sum = 0;
  const out = entries.map((e) => {
    sum += cents(e.amount);
    return { ...e, balance: dollars(sum) };
  });
  return { start, balance: dollars(sum), entries: out };
}

// The stored bankroll. A missing, unreadable or misshapen record reads as a
// fresh bankroll of 500 that is not written until it changes; an entry that
// is not one is left out (the record itself is not rewritten on reading).
export function readBankroll(now: number = Date.now()): Bankroll {
  const stored = readJson<unknown>(KEY.bankroll, null);
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return freshBankroll(FRESH_AMOUNT, now);
  const o = stored as Record<string, unknown>;
  if (!finite(o.start) || !Array.isArray(o.entries)) return freshBankroll(FRESH_AMOUNT, now);
  const entries = o.entries.map(entryOf).filter((e): e is LedgerEntry => e !== null);
  if (entries.length === 0) return freshBankroll(FRESH_AMOUNT, now);
  return withBalances(o.start, entries);
}

export function writeBankroll(b: Bankroll): void {
  writeJson(KEY.bankroll, b);
}

export function readMode(): Mode {
  return readText(KEY.mode) === 'serious' ? 'serious' : 'learn';
}

export function writeMode(m: Mode): void {
  writeText(KEY.mode, m);
}

// ---- the rules, on a bankroll record; a refusal returns null and changes nothing

export function canAfford(b: Bankroll, amount: number): boolean {
  return cents(b.balance) >= cents(amount);
}

export function hasBuyin(b: Bankroll, key: string): boolean {
  return b.entries.some((e) => e.kind === 'buyin' && e.key === key);
}

function append(b: Bankroll, e: Omit<LedgerEntry, 'balance'>): Bankroll {
  const balance = dollars(cents(b.balance) + cents(e.amount));
  return { ...b, balance, entries: [...b.entries, { ...e, balance }] };
}

export function payBuyin(b: Bankroll, key: string, name: string, buyin: number, field: number, now: number): Bankroll | null {
  if (!canAfford(b, buyin) || hasBuyin(b, key)) return null;
  return append(b, { date: now, kind: 'buyin', amount: -dollars(cents(buyin)), key, name, buyin, field });
}

export function payPrize(b: Bankroll, key: string, place: number, prize: number, now: number): Bankroll | null {
  const paid = b.entries.find((e) => e.kind === 'buyin' && e.key === key);
  if (!paid || b.entries.some((e) => e.kind === 'payout' && e.key === key)) return null;
  return append(b, { date: now, kind: 'payout', amount: dollars(cents(prize)), key, name: paid.name, buyin: paid.buyin, field: paid.field, place });
}

export function deposit(b: Bankroll, amount: number, now: number): Bankroll {
  return append(b, { date: now, kind: 'deposit', amount: dollars(cents(amount)) });
}

export function resetBankroll(amount: number, now: number): Bankroll {
  return freshBankroll(Math.max(1, amount), now, true);
}

// Drops the tournament's buy-in and payout (its buy-in is refunded); null when
// the ledger holds neither.
export function removeTournament(b: Bankroll, key: string): Bankroll | null {
  const kept = b.entries.filter((e) => !(e.key === key && (e.kind === 'buyin' || e.kind === 'payout')));
  if (kept.length === b.entries.length) return null;
  return withBalances(b.start, kept);
}

export interface ResultLike {
  key?: unknown;
  name?: unknown;
  place?: unknown;
  date?: unknown;
}

// The tournament key of a results record; older records without one are
// matched to a payout of the same name and place booked within 10 s.
export function keyOfResult(r: ResultLike, b: Bankroll): string | null {
  if (typeof r.key === 'string') return r.key;
  if (!finite(r.date)) return null;
  const date = r.date;
  const hit = b.entries.find((e) => e.kind === 'payout' && e.name === r.name && e.place === r.place && Math.abs(e.date - date) <= 10000);
  return hit?.key ?? null;
}

export interface BankrollStats {
  played: number;
  running: number; // buy-ins without a payout: tournaments in progress
  invested: number; // buy-ins of finished tournaments
  won: number;
  profit: number;
  roi: number; // share; 0 when nothing invested
  itm: number; // share of payouts above 0
  wins: number;
  bestCash: number;
  avgBuyin: number;
  avgPlace: number | null; // 0 first … 1 last
  peak: number;
  drawdown: number;
  deposits: number;
  curve: { date: number; balance: number; kind: EntryKind; reset: boolean }[];
}

export function bankrollStats(b: Bankroll): BankrollStats {
  const paidOut = new Set<string>();
  let played = 0, buyins = 0, won = 0, itm = 0, wins = 0, best = 0, deposits = 0, placeSum = 0, placeN = 0;
  for (const e of b.entries) {
    if (e.kind === 'payout') {
      played++;
      if (e.key !== undefined) paidOut.add(e.key);
      const c = cents(e.amount);
      won += c;
      if (c > 0) itm++;
      if (e.place === 1) wins++;
      best = Math.max(best, c);
      if (finite(e.place) && e.place > 0 && finite(e.field) && e.field > 1) {
        placeSum += (e.place - 1) / (e.field - 1);
        placeN++;
      }
    } else if (e.kind === 'buyin') buyins++;
    else deposits += cents(e.amount);
  }
  let invested = 0;
  for (const e of b.entries) if (e.kind === 'buyin' && e.key !== undefined && paidOut.has(e.key)) invested -= cents(e.amount);
  let peak = b.entries.length > 0 ? -Infinity : cents(b.balance), runPeak = -Infinity, drawdown = 0;
  for (const e of b.entries) {
    const c = cents(e.balance);
    peak = Math.max(peak, c);
    runPeak = Math.max(runPeak, c);
    drawdown = Math.max(drawdown, runPeak - c);
  }
  const profit = won - invested;
  return {
    played,
    running: buyins - played,
    invested: dollars(invested),
    won: dollars(won),
    profit: dollars(profit),
    roi: invested > 0 ? profit / invested : 0,
    itm: played > 0 ? itm / played : 0,
    wins,
    bestCash: dollars(best),
    avgBuyin: played > 0 ? dollars(Math.round(invested / played)) : 0,
    avgPlace: placeN > 0 ? placeSum / placeN : null,
    peak: dollars(peak),
    drawdown: dollars(drawdown),
    deposits: dollars(deposits),
    curve: b.entries.map((e) => ({ date: e.date, balance: e.balance, kind: e.kind, reset: e.reset === true })),
  };
}

// ---- the same rules on the stored bankroll: each reads it, writes it back
// when it changed and returns whether it did.

export const ledger = {
  hasBuyin: (key: string): boolean => hasBuyin(readBankroll(), key),
  payBuyin(key: string, name: string, buyin: number, field: number, now = Date.now()): boolean {
    const b = payBuyin(readBankroll(now), key, name, buyin, field, now);
    if (b) writeBankroll(b);
    return b !== null;
  },
  payPrize(key: string, place: number, prize: number, now = Date.now()): boolean {
    const b = payPrize(readBankroll(now), key, place, prize, now);
    if (b) writeBankroll(b);
    return b !== null;
  },
};
