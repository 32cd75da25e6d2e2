import { beforeEach, describe, expect, it } from 'vitest';
import type { Prefs } from './prefs';
import { RootCtrl, kindsOf, multiSeed, resultRecord, type Collaborators } from './root_ctrl';
import { KEY, useStores } from './storage';
import { MemoryStore } from './test_store';
import { FakeTournament, fakeFactory, fakeState } from './test_tournament';
import type { TournamentConfig } from './tournament';

const cfg: TournamentConfig = { name: 'Sunday', fieldSize: 180, buyin: 10, seed: 999999999 };
const prefs = (extra: Partial<Prefs> = {}): Prefs => ({ name: 'Hero', units: 'bb', pace: 'reel', ...extra });

let local: MemoryStore;
let session: MemoryStore;
let clock = 0;

function root(p: Prefs = prefs(), collab: Collaborators = {}) {
  return new RootCtrl(p, () => {}, collab, () => clock, () => fakeFactory);
}

beforeEach(() => {
  local = new MemoryStore();
  session = new MemoryStore();
  useStores(local, session);
  clock = 1_000_000;
});

describe('starting', () => {
  it('deals every table its own seed, up to four tables', () => {
    expect([0, 1, 2].map((k) => multiSeed(999999999, k))).toEqual([999999999, 7918, 15837]);
    const r = root(prefs({ tables: 7 }));
    r.start(cfg, 'Hero', 'rapide', 'learn');
    expect(r.screen()).toBe('multi');
    expect(r.multi!.map((t) => t.s.cfg.seed)).toEqual([999999999, 7918, 15837, 23756]);
    expect(r.multi!.every((t) => t.s.settings.pace === 'rapide')).toBe(true);
    expect(JSON.parse(local.getItem(KEY.multi)!)).toHaveLength(4);
  });

  it('passes the table options from the preferences', () => {
    const r = root(prefs({ chat: false, coach: { enabled: true, level: 'exigeant' } }));
    r.start(cfg, 'Hero', 'reel', 'learn');
    expect((r.single as FakeTournament).options).toEqual({
      chat: false,
      fastForward: true,
      coach: { enabled: true, level: 'exigeant', thresholdBB: 0.5 },
    });
  });

  it('in serious mode stops at the first refused buy-in but keeps the multi view', () => {
    let balance = 10;
    const paid = new Set<string>();
    const bankroll = {
      hasBuyin: (k: string) => paid.has(k),
      pay: (k: string, c: TournamentConfig) => (balance >= c.buyin ? ((balance -= c.buyin), paid.add(k), true) : false),
      settle: () => {},
    };
    const r = root(prefs({ tables: 2 }), { bankroll });
    r.start(cfg, 'Hero', 'reel', 'serious');
    expect(r.screen()).toBe('multi');
    expect(r.multi).toHaveLength(1);

    const broke = root(prefs(), { bankroll });
    broke.start(cfg, 'Hero', 'reel', 'serious');
    expect(broke.screen()).toBe('lobby');
  });
});

describe('saving', () => {
  it('saves at most once a second during a hand and always at its end', () => {
    const r = root();
    r.start(cfg, 'Hero', 'reel', 'learn');
    const t = r.single as FakeTournament;
    const saves = () => local.history.filter((h, i) => h.get(KEY.save) !== local.history[i - 1]?.get(KEY.save)).length;
    t.playHand();
    clock += 400;
    t.playHand(); // both hand ends are saved although < 1 s apart
    const afterHands = saves();
    expect(JSON.parse(local.getItem(KEY.save)!).records).toHaveLength(2);
    t.s.hand = { finished: false };
    t.s.records.push({ marker: 1 });
    t.onSave!();
    expect(saves()).toBe(afterHands); // mid-hand, 0 ms after the last save
    clock += 1001;
    t.onSave!();
    expect(JSON.parse(local.getItem(KEY.save)!).records).toHaveLength(3);
  });

  it('tells a refused save once, tries again at every save, and drops the notice once one goes through', () => {
    const r = root();
    r.start(cfg, 'Hero', 'reel', 'learn');
    const t = r.single as FakeTournament;
    t.playHand();
    local.options.failFromWrite = local.writes + 1;
    t.playHand();
    t.playHand();
    expect(r.notices).toEqual([{ kind: 'save' }]);
    r.dismissNotices();
    t.playHand();
    expect(r.notices).toEqual([]); // told once
    local.options = {};
    t.playHand();
    expect(JSON.parse(local.getItem(KEY.save)!).records).toHaveLength(5);

    local.options.failFromWrite = local.writes + 1;
    t.playHand();
    expect(r.notices).toEqual([{ kind: 'save' }]); // a new stretch of refusals is told again
    local.options = {};
    t.playHand();
    expect(r.notices).toEqual([]);
  });

  it('says how many older results a full store cut to keep the new one, or that it kept none', () => {
    const old = Array.from({ length: 100 }, (_, i) => ({ key: `old${i}:1`, name: 'x'.repeat(40) }));
    for (const [room, want] of [
      [59, { kind: 'results', dropped: 41 }],
      [0, { kind: 'result' }],
    ] as const) {
      local = new MemoryStore({ [KEY.results]: JSON.stringify(old) });
      useStores(local, session);
      const r = root();
      r.start(cfg, 'Hero', 'reel', 'learn');
      const t = r.single as FakeTournament;
      t.s.phase = 'busted';
      const fits = [resultRecord(t, false, clock), ...old.slice(0, room)];
      local.options.capacity = KEY.results.length + (room === 0 ? 10 : JSON.stringify(fits).length);
      t.onSave!();
      expect(r.notices).toContainEqual(want);
      const kept = JSON.parse(local.getItem(KEY.results)!);
      expect(kept.length).toBe(room === 0 ? 100 : room + 1); // nothing cut when the new one cannot be kept
    }
  });

  it('records the result once when the tournament ends', () => {
    const r = root();
    r.start(cfg, 'Hero', 'reel', 'learn');
    const t = r.single as FakeTournament;
    t.s.startedAt = clock - 30 * 60000;
    t.s.quality = { decisions: 3, correct: 2, evLost: 1.5 };
    t.s.phase = 'busted';
    t.s.finishPlace = 12;
    t.onSave!();
    t.onSave!();
    const results = JSON.parse(local.getItem(KEY.results)!);
    expect(results).toHaveLength(1);
    expect(results[0]).toMatchObject({ key: 't-Sunday:999999999', place: 12, correctPct: 67, minutes: 30, family: 'perso', startPlayers: 180 });
  });

  it('page hide saves the running games', () => {
    const r = root(prefs({ tables: 2 }));
    r.start(cfg, 'Hero', 'reel', 'learn');
    r.multi![0].s.records.push({ late: true });
    r.pageHide();
    expect(JSON.parse(JSON.parse(local.getItem(KEY.multi)!)[0]).records).toEqual([{ late: true }]);
  });
});

describe('resuming and leaving', () => {
  it('tells why the engine refuses a save, and a save it rebuilds passes', () => {
    const r = root();
    expect(r.checkSave(JSON.stringify(fakeState(cfg)))).toBeNull();
    expect(r.checkSave('{"cfg":{}}')).toEqual({ fr: 'partie illisible', en: 'unreadable game' });
  });

  it('trusts the save it wrote last without rebuilding it', () => {
    let rebuilt = 0;
    const counting = { ...fakeFactory, deserialize: (text: string) => (rebuilt++, fakeFactory.deserialize(text)) };
    const r = new RootCtrl(prefs(), () => {}, {}, () => clock, () => counting);
    r.start(cfg, 'Hero', 'reel', 'learn');
    r.quitSingle();
    const text = local.getItem(KEY.save)!;
    expect([r.checkSave(text), rebuilt]).toEqual([null, 0]);
    expect(r.checkSave(text.replace('"Sunday"', '"Monday"'))).toBeNull();
    expect(rebuilt).toBe(1);
  });

  it('ignores a save that cannot be rebuilt', () => {
    const r = root();
    r.resume('{corrupt');
    expect(r.screen()).toBe('lobby');
  });

  it('comes back into the saved game once after a language change in game', () => {
    local.setItem(KEY.save, JSON.stringify(fakeState(cfg)));
    session.setItem(KEY.langResume, '1');
    const r = root();
    r.firstShow();
    expect(r.screen()).toBe('table');
    expect(r.single!.paused).toBe(false);
    const again = root();
    again.firstShow();
    expect(again.screen()).toBe('lobby');
  });

  it('resume multi keeps the playing tables and drops the rest one by one', () => {
    const done = { ...fakeState(cfg), id: 'done', phase: 'won' };
    const second = { ...fakeState({ ...cfg, seed: 8 }), id: 'second' };
    // Entries that are not texts (a number, an object, null) cost only themselves.
    local.setItem(KEY.multi, JSON.stringify([JSON.stringify(fakeState(cfg)), 7, '{bad', { cfg }, JSON.stringify(done), null, JSON.stringify(second)]));
    const r = root();
    r.resumeMulti();
    expect(r.multi).toHaveLength(2);
    expect(JSON.parse(local.getItem(KEY.multi)!)).toHaveLength(2);
    // The table the engine refused is told and kept aside, not lost.
    expect(local.getItem(KEY.saveAside)).toBe('{bad');
    expect(r.notices).toEqual([{ kind: 'multi', refused: 1, why: { fr: 'partie illisible', en: 'unreadable game' }, aside: true }]);

    local.setItem(KEY.multi, '"not an array"');
    const empty = root();
    empty.resumeMulti();
    expect(empty.screen()).toBe('lobby');
    expect(local.getItem(KEY.multi)).toBeNull();
  });

  it('closing the last multi table removes the multi save and shows a fresh lobby', () => {
    const r = root(prefs({ tables: 2 }));
    r.start(cfg, 'Hero', 'reel', 'learn');
    const [a, b] = r.multi!;
    r.closeGame(a);
    expect(JSON.parse(local.getItem(KEY.multi)!)).toHaveLength(1);
    r.closeGame(b);
    expect(local.getItem(KEY.multi)).toBeNull();
    expect([r.screen(), r.lobbyGeneration]).toEqual(['lobby', 1]);
  });

  it('quitting the simulator opens the lobby on its ranges tab', () => {
    const r = root();
    r.openSix({ format: 6 });
    expect(r.screen()).toBe('six');
    r.quitSix();
    expect([r.screen(), r.lobbyTab]).toEqual(['lobby', 'ranges']);
  });
});

describe('the result record', () => {
  it('replaces the icm line by one built from the ICM verdicts', () => {
    const verdicts = [
      { kind: 'icm', lossBB: 0.01, icm: {} },
      { kind: 'icm', lossBB: 2.004, icm: {} },
      { kind: 'icm', lossBB: 0.7, close: true, icm: {} },
      { kind: 'open', lossBB: 0.3 },
    ];
    const summary = () => [
      { kind: 'open', n: 1, ok: 0, evLost: 0.3 },
      { kind: 'icm', n: 99, ok: 0, evLost: 9 },
    ];
    expect(kindsOf(verdicts, summary)).toEqual([
      { kind: 'open', n: 1, ok: 0, evLost: 0.3 },
      { kind: 'icm', n: 3, ok: 2, evLost: 2 },
    ]);
    const t = new FakeTournament({ ...fakeState({ ...cfg, stage: { id: 'bulle', remaining: 79, avgBB: 20, hero: 'random' } }), verdicts });
    expect(resultRecord(t, false, 0)).toMatchObject({ family: 'stade', stage: 'bulle', correctPct: 100, minutes: 0, catalogId: 'perso' });
  });
});
