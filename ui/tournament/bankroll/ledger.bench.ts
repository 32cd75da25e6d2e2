// bankrollStats over a ledger of 5,000 entries (a deposit, then buy-ins and
// payouts in pairs, some tournaments still running).
import { bench, describe } from 'vitest';
import { bankrollStats, freshBankroll, type Bankroll, type LedgerEntry } from './ledger';

function ledgerOf(n: number): Bankroll {
  const b = freshBankroll(500, 0);
  let balance = 50000;
  const entries: LedgerEntry[] = [...b.entries];
  for (let i = 0; entries.length < n; i++) {
    const key = `${100000 + i}:${i}`;
    balance -= 1000;
    entries.push({ date: i * 1000, kind: 'buyin', amount: -10, balance: balance / 100, key, name: 'Daily', buyin: 10, field: 300 });
    if (i % 50 === 49 || entries.length >= n) continue; // still running
    const prize = i % 6 === 0 ? 4250 : 0;
    balance += prize;
    entries.push({ date: i * 1000 + 500, kind: 'payout', amount: prize / 100, balance: balance / 100, key, name: 'Daily', buyin: 10, field: 300, place: prize ? 20 : 150 });
  }
  return { start: 500, balance: balance / 100, entries };
}

const big = ledgerOf(5000);

describe('bankroll', () => {
  bench('bankrollStats, 5,000 entries', () => {
    bankrollStats(big);
  });
});
