// Answers of the timed drills kept per calendar day: one series for all kinds
// and one per kind, each at most 90 day records (the oldest dropped), the
// best streak, and the series the progress chart draws.
import { CAP, KEY, isRecord, numberIn, readJson, readMerged, writeJson, type Check } from '../../app/storage';

export interface DayRecord {
  day: string; // local date "YYYY-MM-DD"
  n: number;
  ok: number; // right answers
  onTime: number; // right and in time
  ms: number; // total answer time
  points: number;
}

export interface KindStats {
  n: number;
  ok: number;
  ms: number;
  days: DayRecord[];
}

export interface QuickStats {
  days: DayRecord[];
  byKind: Record<string, KindStats>;
  bestStreak: number;
}

export interface Answer {
  ok: boolean;
  onTime: boolean;
  ms: number;
  points: number;
}

export const emptyStats = (): QuickStats => ({ days: [], byKind: {}, bestStreak: 0 });

// The local calendar date of a moment: four-digit year, two-digit month and day.
export function dayKey(d: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${String(d.getFullYear()).padStart(4, '0')}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

const count = numberIn(0, Number.MAX_SAFE_INTEGER, true);
const total = numberIn(0, Number.MAX_VALUE);

const isDay: Check<DayRecord> = (v) => {
  if (!isRecord(v) || typeof v.day !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(v.day)) return undefined;
  const n = count(v.n), ok = count(v.ok), onTime = count(v.onTime), ms = total(v.ms), points = total(v.points);
  if (n === undefined || ok === undefined || onTime === undefined || ms === undefined || points === undefined) return undefined;
  if (ok > n || onTime > ok) return undefined;
  return { day: v.day, n, ok, onTime, ms, points };
};

// Readable day records, oldest first, one per day, the last 90.
function isDays(v: unknown): DayRecord[] | undefined {
  if (!Array.isArray(v)) return undefined;
  const out: DayRecord[] = [];
  for (const x of v) {
    const d = isDay(x);
    if (d && (out.length === 0 || out[out.length - 1].day < d.day)) out.push(d);
  }
  return out.slice(-CAP.quickDays);
}

function isByKind(kinds: readonly string[]): Check<Record<string, KindStats>> {
  return (v) => {
    if (!isRecord(v)) return undefined;
    const out: Record<string, KindStats> = {};
    for (const k of kinds) {
      const s = v[k];
      if (!isRecord(s)) continue;
      const n = count(s.n), ok = count(s.ok), ms = total(s.ms);
      if (n === undefined || ok === undefined || ms === undefined || ok > n) continue;
      out[k] = { n, ok, ms, days: isDays(s.days) ?? [] };
    }
    return out;
  };
}

// The stored statistics over the defaults, field by field: an unreadable
// field keeps its default, and reading never writes.
export function readStats(kinds: readonly string[]): QuickStats {
  return readMerged<QuickStats>(KEY.quick, emptyStats(), { days: isDays, byKind: isByKind(kinds), bestStreak: count });
}

export function writeStats(s: QuickStats): void {
  writeJson(KEY.quick, s);
}

// The chosen kinds among the known ones; `fallback` when none is readable.
export function readKinds(known: readonly string[], fallback: readonly string[]): string[] {
  const stored = readJson<unknown>(KEY.quickOpts, null);
  const list = isRecord(stored) && Array.isArray(stored.kinds) ? stored.kinds : null;
  const on = list ? known.filter((k) => list.includes(k)) : [];
  return on.length > 0 ? on : [...fallback];
}

export function writeKinds(kinds: readonly string[]): void {
  writeJson(KEY.quickOpts, { kinds });
}

function addToDays(days: readonly DayRecord[], day: string, a: Answer): DayRecord[] {
  const last = days[days.length - 1];
  const base = last && last.day === day ? last : { day, n: 0, ok: 0, onTime: 0, ms: 0, points: 0 };
  const next: DayRecord = {
    day,
    n: base.n + 1,
    ok: base.ok + (a.ok ? 1 : 0),
    onTime: base.onTime + (a.ok && a.onTime ? 1 : 0),
    ms: base.ms + a.ms,
    points: base.points + a.points,
  };
  const kept = base === last ? days.slice(0, -1) : days.slice();
  kept.push(next);
  return kept.slice(-CAP.quickDays);
}

// One answer of `kind` given at `now`, in today's record (a new one when the
// last record is not today), in the kind's counters and its own days.
export function recordAnswer(s: QuickStats, kind: string, a: Answer, now: Date, streak: number): QuickStats {
  const day = dayKey(now);
  const k = s.byKind[kind] ?? { n: 0, ok: 0, ms: 0, days: [] };
  return {
    days: addToDays(s.days, day, a),
    byKind: {
      ...s.byKind,
      [kind]: { n: k.n + 1, ok: k.ok + (a.ok ? 1 : 0), ms: k.ms + a.ms, days: addToDays(k.days, day, a) },
    },
    bestStreak: Math.max(s.bestStreak, streak),
  };
}

// The streak after an answer: one more when right and in time, else none.
export const nextStreak = (streak: number, a: Answer) => (a.ok && a.onTime ? streak + 1 : 0);

export interface ChartDay {
  day: string;
  n: number;
  share: number; // right and in time ÷ answers
  seconds: number; // average time per question
}

// The days the chart draws: those with an answer, the last 30.
export function chartDays(days: readonly DayRecord[]): ChartDay[] {
  return days
    .filter((d) => d.n > 0)
    .slice(-30)
    .map((d) => ({ day: d.day, n: d.n, share: d.onTime / d.n, seconds: d.ms / d.n / 1000 }));
}

// "20/12" for "2026-12-20".
export const shortDay = (day: string) => `${day.slice(8, 10)}/${day.slice(5, 7)}`;
