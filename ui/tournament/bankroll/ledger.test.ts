import { describe, expect, it } from 'vitest';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import {
  bankrollStats, canAfford, deposit, freshBankroll, keyOfResult, ledger, payBuyin, payPrize, readBankroll, removeTournament,
  resetBankroll, type Bankroll,
} from './ledger';

const T = 1_700_000_000_000;

// A ledger built by a list of steps; each step must be accepted.
function play(b: Bankroll, steps: [string, string, number, number?][]): Bankroll {
  let t = T;
  for (const [op, key, a, place] of steps) {
    t += 1000;
    const next = op === 'buyin' ? payBuyin(b, key, `T ${key}`, a, 100, t) : op === 'payout' ? payPrize(b, key, place ?? 0, a, t) : deposit(b, a, t);
    if (!next) throw new Error(`refused: ${op} ${key}`);
    b = next;
  }
  return b;
}

describe('the stored bankroll', () => {
  it('reads a missing or misshapen record as a fresh 500 and writes nothing until it changes', () => {
    const cases: [string, string | undefined][] = [
      ['missing', undefined],
      ['unreadable', '{oops'],
      ['an array', '[1,2]'],
      ['no entries', '{"start":500,"balance":3}'],
      ['entries of the wrong shape', '{"start":500,"balance":3,"entries":[{"kind":"buyin","amount":"x"}]}'],
    ];
    for (const [name, text] of cases) {
      const store = new MemoryStore(text === undefined ? { [KEY.results]: '[]' } : { [KEY.bankroll]: text, [KEY.results]: '[]' });
      useStores(store);
      const b = readBankroll(T);
      expect(b.balance, name).toBe(500);
      expect(b.entries, name).toEqual([{ date: T, kind: 'deposit', amount: 500, balance: 500 }]);
      expect(ledger.hasBuyin('1:2')).toBe(false);
      expect(store.writes, name).toBe(0);
      expect(store.getItem(KEY.results)).toBe('[]');
      expect(ledger.payBuyin('1:2', 'Daily', 10, 300, T)).toBe(true);
      expect(readBankroll().balance, name).toBe(490);
      expect(store.writes, name).toBe(1);
    }
  });

  it('refuses without changing anything', () => {
    const start = play(freshBankroll(20, T), [['buyin', 'a', 10], ['payout', 'a', 0, 9]]);
    const cases: [string, Bankroll | null][] = [
      ['balance one cent short', payBuyin(play(freshBankroll(10, T), [['deposit', '', -0.01]]), 'b', 'x', 10, 9, T)],
      ['a key already paid', payBuyin(start, 'a', 'again', 1, 9, T)],
      ['a prize without a buy-in', payPrize(start, 'zz', 1, 50, T)],
      ['a second prize', payPrize(start, 'a', 1, 50, T)],
      ['remove an unknown tournament', removeTournament(start, 'zz')],
    ];
    for (const [name, b] of cases) expect(b, name).toBeNull();
    // The stored operations report the refusal and leave the record as it was.
    const store = new MemoryStore({ [KEY.bankroll]: JSON.stringify(start) });
    useStores(store);
    expect(ledger.payPrize('a', 1, 50, T)).toBe(false);
    expect(ledger.payBuyin('c', 'x', 10.01, 9, T)).toBe(false);
    expect(store.writes).toBe(0);
  });

  it('pays a balance exactly equal to the buy-in down to 0', () => {
    const b = payBuyin(freshBankroll(10, T), 'k', 'x', 10, 9, T)!;
    expect(b.balance).toBe(0);
    expect(canAfford(b, 0)).toBe(true);
    expect(canAfford(b, 0.01)).toBe(false);
  });

  it('keeps thousands of entries to the cent', () => {
    let b = freshBankroll(500, T);
    for (let i = 0; i < 1500; i++) {
      b = payBuyin(b, `k${i}`, 'x', 0.1, 9, T + i)!;
      b = payPrize(b, `k${i}`, 5, i % 3 === 0 ? 0.2 : 0.0, T + i)!;
    }
    expect(b.balance).toBe(450);
    expect(b.entries.at(-1)!.balance).toBe(450);
    expect(bankrollStats(b)).toMatchObject({ invested: 150, won: 100, profit: -50, played: 1500 });
  });
});

describe('removing a tournament', () => {
  it('recomputes every running balance and keeps the start', () => {
    let b = play(freshBankroll(500, T), [['buyin', 'a', 10], ['buyin', 'b', 20], ['payout', 'a', 45.5, 2], ['deposit', '', 100], ['payout', 'b', 0, 30]]);
    b = { ...b, start: 400 };
    const r = removeTournament(b, 'a')!;
    expect(r.start).toBe(400);
    expect(r.entries.map((e) => [e.kind, e.balance])).toEqual([['deposit', 500], ['buyin', 480], ['deposit', 580], ['payout', 580]]);
    expect(r.balance).toBe(580);
    // The only tournament of a ledger: back to the sum of the deposits.
    const only = play(freshBankroll(500, T), [['deposit', '', 250], ['buyin', 'x', 50], ['payout', 'x', 0, 7]]);
    expect(removeTournament(only, 'x')!.balance).toBe(750);
  });
});

describe('statistics', () => {
  it('counts only the buy-ins whose tournament has a payout as invested', () => {
    const b = play(freshBankroll(500, T), [
      ['buyin', 'a', 10], ['payout', 'a', 45, 1],
      ['buyin', 'b', 20], ['payout', 'b', 0, 50],
      ['buyin', 'c', 5], // still running
      ['deposit', '', 100],
    ]);
    b.entries[2].field = 1; // a field of one gives no place figure
    const s = bankrollStats(b);
    expect(s).toMatchObject({ played: 2, running: 1, invested: 30, won: 45, profit: 15, wins: 1, bestCash: 45, avgBuyin: 15, deposits: 600 });
    expect(s.roi).toBeCloseTo(0.5);
    expect(s.itm).toBe(0.5);
    expect(s.avgPlace).toBeCloseTo(49 / 99);
    expect(s.peak).toBe(610);
    expect(s.drawdown).toBe(25); // 525 after the win, 500 after the next two buy-ins
  });

  it('keys old results by a payout of the same name and place within 10 s', () => {
    const b = play(freshBankroll(500, T), [['buyin', 'k', 10], ['payout', 'k', 0, 12]]);
    const paidAt = b.entries[2].date;
    const cases: [object, string | null][] = [
      [{ key: 'own:1', name: 'T k', place: 12, date: paidAt }, 'own:1'],
      [{ name: 'T k', place: 12, date: paidAt + 10000 }, 'k'],
      [{ name: 'T k', place: 12, date: paidAt + 10001 }, null],
      [{ name: 'T k', place: 11, date: paidAt }, null],
    ];
    for (const [r, key] of cases) expect(keyOfResult(r, b)).toBe(key);
  });

  it('resets to at least one dollar, rounded to the cent', () => {
    expect(resetBankroll(0, T).balance).toBe(1);
    expect(resetBankroll(1234.567, T)).toMatchObject({ start: 1234.57, balance: 1234.57, entries: [{ reset: true }] });
  });
});
