import { beforeEach, describe, expect, it } from 'vitest';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import { chartDays, dayKey, emptyStats, nextStreak, readKinds, readStats, recordAnswer, type Answer, type QuickStats } from './progress';

const KINDS = ['potOdds', 'implied', 'outs', 'outsPct', 'combos', 'eqRange'];
const right: Answer = { ok: true, onTime: true, ms: 4000, points: 83 };
const late: Answer = { ok: true, onTime: false, ms: 16000, points: 25 };
const wrong: Answer = { ok: false, onTime: true, ms: 2000, points: 0 };

let local: MemoryStore;
beforeEach(() => {
  local = new MemoryStore();
  useStores(local);
});

describe('days of the timed drills', () => {
  it('are keyed by the local calendar date, not the UTC one', () => {
    // Local times: just after midnight and just before it.
    expect(dayKey(new Date(2026, 0, 5, 0, 10))).toBe('2026-01-05');
    expect(dayKey(new Date(2026, 11, 31, 23, 59))).toBe('2026-12-31');
    const s1 = recordAnswer(emptyStats(), 'potOdds', right, new Date(2026, 2, 9, 23, 50), 1);
    const s2 = recordAnswer(s1, 'potOdds', wrong, new Date(2026, 2, 10, 0, 5), 0);
    const s3 = recordAnswer(s2, 'outs', late, new Date(2026, 2, 10, 21, 0), 0);
    expect(s3.days.map((d) => [d.day, d.n, d.ok, d.onTime, d.ms, d.points])).toEqual([
      ['2026-03-09', 1, 1, 1, 4000, 83],
      ['2026-03-10', 2, 1, 0, 18000, 25],
    ]);
    expect(s3.byKind.potOdds).toEqual({ n: 2, ok: 1, ms: 6000, days: [expect.objectContaining({ day: '2026-03-09' }), expect.objectContaining({ day: '2026-03-10', n: 1, ok: 0 })] });
    expect(s3.byKind.outs.days).toEqual([{ day: '2026-03-10', n: 1, ok: 1, onTime: 0, ms: 16000, points: 25 }]);
  });

  it('keep 90 records per series: the 91st day drops the oldest', () => {
    let s: QuickStats = emptyStats();
    for (let i = 0; i < 91; i++) s = recordAnswer(s, 'combos', right, new Date(2026, 0, 1 + i, 12), 1);
    expect(s.days).toHaveLength(90);
    expect(s.days[0].day).toBe('2026-01-02');
    expect(s.days[89].day).toBe('2026-04-01');
    expect(s.byKind.combos.days).toHaveLength(90);
    expect(s.byKind.combos.n).toBe(91); // the kind's counters are all-time
  });

  it('chart the last 30 days that have answers, with the share right in time and seconds per question', () => {
    let s: QuickStats = emptyStats();
    for (let i = 0; i < 40; i++) s = recordAnswer(s, 'outs', i % 2 ? right : late, new Date(2026, 4, 1 + i, 9), 0);
    const days = chartDays([...s.days, { day: '2026-06-30', n: 0, ok: 0, onTime: 0, ms: 0, points: 0 }]);
    expect(days).toHaveLength(30);
    expect(days[29]).toEqual({ day: '2026-06-09', n: 1, share: 1, seconds: 4 });
    expect(days[28]).toEqual({ day: '2026-06-08', n: 1, share: 0, seconds: 16 });
  });
});

describe('the streak', () => {
  it('counts right answers in time; a late right answer or a wrong one breaks it', () => {
    const run = [right, right, late, right, wrong, right, right, right].reduce<number[]>((acc, a) => [...acc, nextStreak(acc[acc.length - 1] ?? 0, a)], []);
    expect(run).toEqual([1, 2, 0, 1, 0, 1, 2, 3]);
    expect(recordAnswer({ ...emptyStats(), bestStreak: 5 }, 'outs', right, new Date(), 3).bestStreak).toBe(5);
    expect(recordAnswer({ ...emptyStats(), bestStreak: 5 }, 'outs', right, new Date(), 6).bestStreak).toBe(6);
  });
});

describe('stored statistics', () => {
  it('fall back to defaults, field by field, and reading touches no record', () => {
    const other = JSON.stringify({ n: 3, ok: 2, by: {} });
    local = new MemoryStore({ [KEY.quick]: '{broken', [KEY.pfDrill]: other });
    useStores(local);
    expect(readStats(KINDS)).toEqual(emptyStats());
    expect(local.writes).toBe(0);
    expect(local.getItem(KEY.pfDrill)).toBe(other);

    const good = { day: '2026-03-09', n: 4, ok: 3, onTime: 2, ms: 20000, points: 210 };
    local.setItem(KEY.quick, JSON.stringify({
      days: [good, { day: 'yesterday', n: 1 }, { ...good, day: '2026-03-10', ok: 9 }, { ...good, day: '2026-03-08' }],
      byKind: { outs: { n: 'x' }, combos: { n: 2, ok: 1, ms: 9000, days: 'none' }, fake: { n: 1, ok: 1, ms: 1 } },
      bestStreak: -3,
    }));
    expect(readStats(KINDS)).toEqual({ days: [good], byKind: { combos: { n: 2, ok: 1, ms: 9000, days: [] } }, bestStreak: 0 });
  });

  it('give the chosen kinds, or the three defaults', () => {
    const fallback = ['potOdds', 'outsPct', 'combos'];
    expect(readKinds(KINDS, fallback)).toEqual(fallback);
    local.setItem(KEY.quickOpts, JSON.stringify({ kinds: ['eqRange', 'nope', 'outs'] }));
    expect(readKinds(KINDS, fallback)).toEqual(['outs', 'eqRange']);
    local.setItem(KEY.quickOpts, JSON.stringify({ kinds: [] }));
    expect(readKinds(KINDS, fallback)).toEqual(fallback);
  });
});
