import { beforeEach, describe, expect, it } from 'vitest';
import { LobbyCtrl, type LobbyActions } from '../../app/lobby/ctrl';
import type { Prefs } from '../../app/prefs';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import { freshBankroll, payBuyin, payPrize, readBankroll } from '../bankroll/ledger';
import { RECENT_ROWS } from './ctrl';

let local: MemoryStore;
let now: number;

function lobby(): LobbyCtrl {
  const prefs = { name: 'Gil', units: 'bb', pace: 'rapide' } as Prefs;
  const actions: LobbyActions = {
    prefs,
    setPrefs: () => {},
    start: () => true,
    resume: () => true,
    resumeMulti: () => {},
    restart: () => {},
    checkSave: () => null,
    canPlay: true,
  };
  return new LobbyCtrl(actions, () => {}, 'stats', () => now);
}

const results = (n: number, extra: (i: number) => object = () => ({})) =>
  Array.from({ length: n }, (_, i) => ({ date: 1_700_000_000_000 - i * 1000, name: `T${i}`, field: 50, buyin: 0, place: 10, prize: 0, correctPct: 100, evLost: 0, ...extra(i) }));

beforeEach(() => {
  now = 1_800_000_000_000;
  local = new MemoryStore();
  useStores(local);
});

describe('the results table', () => {
  it.each([
    [50, 50, false],
    [51, 50, true],
  ])('with %i results shows %i rows, toggle %s', (n, rows, toggle) => {
    local.setItem(KEY.results, JSON.stringify(results(n)));
    const stats = lobby().statsPage();
    expect([stats.rows().length, stats.selection().list.length > RECENT_ROWS]).toEqual([rows, toggle]);
    stats.toggleAll();
    expect(stats.rows().length).toBe(n);
    stats.setMode('learn'); // a new mode starts on the recent rows
    expect(stats.rows().length).toBe(rows);
  });

  it('keeps the mode only while the tab is shown', () => {
    local.setItem(KEY.results, JSON.stringify(results(3, (i) => ({ serious: i === 0 }))));
    const l = lobby();
    l.statsPage().setMode('serious');
    expect(l.statsPage().selection().list.map((r) => r.name)).toEqual(['T0']);
    l.select('home');
    l.select('stats');
    expect([l.statsPage().mode, l.statsPage().counts()]).toEqual(['all', { all: 3, learn: 2, serious: 1 }]);
  });

  it('removes a result on a second press within 4 s, and a serious one from the bankroll too', () => {
    let b = payBuyin(freshBankroll(500, now), 'k:1', 'T0', 25, 50, now)!;
    b = payPrize(b, 'k:1', 10, 0, now)!;
    local.setItem(KEY.bankroll, JSON.stringify(b));
    local.setItem(KEY.results, JSON.stringify(results(2, (i) => (i === 0 ? { serious: true, key: 'k:1', buyin: 25 } : {}))));
    const l = lobby();
    const stats = l.statsPage();
    const first = stats.rows()[0];
    stats.arm.press('row:x');
    expect(stats.arm.press('row:x')).toBe(true);
    expect(stats.arm.press('row:y')).toBe(false);
    now += 4001; // too late: the next press arms again
    expect(stats.arm.press('row:y')).toBe(false);
    stats.remove(first);
    expect(JSON.parse(local.getItem(KEY.results)!).map((r: { name: string }) => r.name)).toEqual(['T1']);
    expect([readBankroll().balance, l.bankroll.balance]).toEqual([500, 500]);
  });

  it('removing a tournament from the ledger removes its serious results only', () => {
    let b = freshBankroll(500, now);
    for (const k of ['a:1', 'b:2']) b = payPrize(payBuyin(b, k, k, 10, 50, now)!, k, 5, 0, now)!;
    local.setItem(KEY.bankroll, JSON.stringify(b));
    const list = results(3, (i) => [{ serious: true, key: 'a:1' }, { serious: false, key: 'a:1' }, { serious: true, key: 'b:2' }][i]);
    local.setItem(KEY.results, JSON.stringify(list));
    const l = lobby();
    const card = l.bankrollCard();
    card.pressRemove('a:1');
    card.pressRemove('a:1');
    expect(l.results.map((r) => r.name)).toEqual(['T1', 'T2']);
    expect(l.statsPage().counts()).toEqual({ all: 2, learn: 1, serious: 1 });
    expect(JSON.parse(local.getItem(KEY.results)!)).toHaveLength(2);
  });

  it('resetting Serious mode with no serious result still resets the bankroll', () => {
    local.setItem(KEY.bankroll, JSON.stringify(payBuyin(freshBankroll(800, now), 'k:1', 'T', 300, 50, now)));
    local.setItem(KEY.results, JSON.stringify(results(2)));
    const l = lobby();
    l.statsPage().resetSerious();
    expect([readBankroll().balance, readBankroll().entries.length, l.results.length]).toEqual([800, 1, 2]);
  });
});
