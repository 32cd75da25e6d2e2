import { describe, expect, it } from 'vitest';
import { freshBankroll, payBuyin, payPrize, type Bankroll } from '../bankroll/ledger';
import {
  bestFinish, byType, cumulative, curveSeries, ofMode, removeResult, resetPractice, resetSerious, summarize, type Result,
} from './results';

let clock = 1_700_000_000_000;
function result(p: Partial<Result>): Result {
  clock += 60_000;
  return { date: clock, name: 'Daily', field: 100, buyin: 10, place: 50, prize: 0, correctPct: 100, evLost: 0, ...p };
}

describe('the figures of a selection', () => {
  it.each([
    {
      what: 'correct share weighted by decisions; ROI over the buy-ins',
      list: [
        result({ decisions: 10, correctPct: 90, buyin: 10, prize: 0, hands: 40, evLost: 2, luckBB: -3.5 }),
        result({ decisions: 30, correctPct: 50, buyin: 20, prize: 20, place: 1, hands: 60, evLost: 1, luckBB: 1 }),
      ],
      want: { correct: 0.6, graded: 40, roiPct: -33, net: -10, buyins: 30, itm: 0.5, wins: 1, hands: 100, evPerTournament: 1.5, luck: -2.5 },
    },
    {
      what: 'no graded decision reads 100%; free tournaments divide by 1',
      list: [result({ decisions: 0, correctPct: 0, buyin: 0, prize: 5 }), result({ buyin: 0, prize: 0 })],
      want: { correct: 1, graded: 0, roiPct: 500, net: 5, buyins: 0, itm: 0.5, wins: 0, hands: 0, evPerTournament: 0, luck: 0 },
    },
    {
      what: 'nothing selected',
      list: [],
      want: { correct: 1, graded: 0, roiPct: 0, net: 0, buyins: 0, itm: 0, wins: 0, hands: 0, evPerTournament: 0, luck: 0 },
    },
    {
      what: 'cents do not drift',
      list: Array.from({ length: 10 }, () => result({ buyin: 0.1, prize: 0.3 })),
      want: { correct: 1, graded: 0, roiPct: 200, net: 2, buyins: 1, itm: 1, wins: 0, hands: 0, evPerTournament: 0, luck: 0 },
    },
  ])('$what', ({ list, want }) => {
    const s = summarize(list);
    expect(s).toMatchObject({ ...want, count: list.length });
    expect(s.correct).toBeCloseTo(want.correct, 12);
  });

  it('selects by mode', () => {
    const list = [result({ serious: true }), result({}), result({ serious: false })];
    expect([ofMode(list, 'all'), ofMode(list, 'learn'), ofMode(list, 'serious')].map((l) => l.length)).toEqual([3, 2, 1]);
  });
});

describe('the cumulative chart', () => {
  // Made oldest first, then listed newest first as stored.
  const list = [result({ buyin: 10, prize: 0 }), result({ buyin: 10, prize: 40 }), result({ buyin: 5, prize: 0 })].reverse();
  it('runs from the oldest result', () => {
    expect(cumulative(list).map((p) => [p.result.prize, p.total])).toEqual([[0, -10], [40, 20], [0, 15]]);
  });
  it.each([
    { nets: [-5, 30, -10], lo: -5, hi: 25, mid: 10, zero: true },
    { nets: [10, 20], lo: 0, hi: 30, mid: 15, zero: false },
    { nets: [-10, -20], lo: -30, hi: 0, mid: -15, zero: false },
    { nets: [0, 0], lo: 0, hi: 1, mid: 0.5, zero: false }, // a span of 0 reads as 1
  ])('range $lo..$hi from $nets, zero line $zero', ({ nets, lo, hi, mid, zero }) => {
    const rs = nets.map((n) => result({ buyin: n < 0 ? -n : 0, prize: n > 0 ? n : 0 })).reverse();
    const s = curveSeries(cumulative(rs));
    expect([s.range.lo, s.range.hi, s.range.grid, s.zeroLine]).toEqual([lo, hi, [lo, mid, hi], zero]);
    expect(s.totals[0]).toBe(0);
  });
  it.each([
    [1, true],
    [20, true],
    [21, false],
  ])('with %i results draws dots: %s', (n, dots) => {
    expect(curveSeries(cumulative(Array.from({ length: n }, () => result({})))).dots).toBe(dots);
  });
});

describe('best finish', () => {
  it.each([
    { what: 'smallest place over field', rows: [{ place: 3, field: 30 }, { place: 5, field: 100 }, { place: 1, field: 9 }], best: 1 },
    { what: 'of equal shares, the most recent', rows: [{ place: 2, field: 20 }, { place: 4, field: 40 }, { place: 1, field: 10 }], best: 2 },
    { what: 'no place takes no part', rows: [{ place: 0, field: 10 }, { place: 9, field: 10 }], best: 1 },
    { what: 'none at all', rows: [{ place: 0, field: 10 }], best: null },
  ])('$what', ({ rows, best }) => {
    const made = rows.map((r) => result(r)); // dated oldest to newest
    expect(bestFinish([...made].reverse())).toBe(best === null ? null : made[best]);
  });
});

describe('results by type', () => {
  it('groups by catalogue id, largest first, and leaves out results without one', () => {
    const list = [
      ...[3, 1, 7, 2, 1, 9, 4, 5, 6, 8].map((place, i) =>
        result({ catalogId: 'tf-6', family: 'tf', place, field: 9, buyin: 10, prize: place <= 3 ? 20 : 0, correctPct: 80 + i, objective: i < 4 ? { id: 'top3', done: place <= 3 } : undefined }),
      ),
      result({ catalogId: 'perso', family: 'perso', place: 12, field: 100, prize: 0, buyin: 0 }),
      result({ place: 1, field: 10 }), // older: no catalogue id
    ].reverse();
    const rows = byType(list);
    expect(rows.map((r) => [r.catalogId, r.played])).toEqual([['tf-6', 10], ['perso', 1]]);
    const tf = rows[0];
    expect(tf.recent).toEqual([8, 6, 5, 4, 9, 1, 2, 7]); // newest first, eight of them
    expect(tf).toMatchObject({ family: 'tf', avgPlace: 4.6, best: 1, itm: 0.4, goals: { reached: 3, set: 4 }, correctPct: 84.5, net: -20 });
    expect(rows[1]).toMatchObject({ avgPlace: 12, best: 12, itm: 0, goals: { reached: 0, set: 0 }, net: 0 });
  });
});

describe('removals keep results and bankroll in step', () => {
  const now = 1_800_000_000_000;
  function paid(): { bankroll: Bankroll; results: Result[] } {
    let b = freshBankroll(500, now);
    b = payBuyin(b, 'a:1', 'A', 20, 100, now + 1)!;
    b = payPrize(b, 'a:1', 3, 75, now + 2)!;
    b = payBuyin(b, 'b:2', 'B', 50, 100, now + 3)!;
    b = payPrize(b, 'b:2', 60, 0, now + 4)!;
    const results = [
      result({ serious: true, key: 'b:2', name: 'B', buyin: 50, prize: 0, place: 60, date: now + 4 }),
      result({ serious: false, name: 'Free', buyin: 0, date: now + 3 }),
      result({ serious: true, name: 'A', buyin: 20, prize: 75, place: 3, date: now + 2 }), // older record: no key
    ];
    return { bankroll: b, results };
  }

  it('a serious result takes out its own two entries only; a practice one leaves the bankroll', () => {
    const s = paid();
    expect(s.bankroll.balance).toBe(505);
    const noB = removeResult(s, s.results[0]);
    expect(noB.results.map((r) => r.name)).toEqual(['Free', 'A']);
    expect([noB.bankroll.balance, noB.bankroll.entries.length]).toEqual([555, 3]); // B's buy-in back, nothing more
    const noA = removeResult(s, s.results[2]); // keyed by its payout
    expect([noA.bankroll.balance, noA.bankroll.entries.some((e) => e.key === 'a:1')]).toEqual([450, false]);
    const noFree = removeResult(s, s.results[1]);
    expect([noFree.results.length, noFree.bankroll]).toEqual([2, s.bankroll]);
  });

  it('resets a mode: practice keeps the bankroll; serious starts it over even without a serious result', () => {
    const s = paid();
    const learn = resetPractice(s);
    expect([learn.results.map((r) => r.name), learn.bankroll]).toEqual([['B', 'A'], s.bankroll]);
    const serious = resetSerious(s, now + 10);
    expect(serious.results.map((r) => r.name)).toEqual(['Free']);
    expect([serious.bankroll.balance, serious.bankroll.entries.length, serious.bankroll.entries[0].reset]).toEqual([500, 1, true]);
    const again = resetSerious({ results: serious.results, bankroll: { ...s.bankroll, start: 1000 } }, now + 20);
    expect([again.results.length, again.bankroll.balance]).toEqual([1, 1000]);
  });
});
