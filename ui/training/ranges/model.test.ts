import { beforeEach, describe, expect, it } from 'vitest';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import { CLASS_NAMES } from '../../shared/range_grid/grid_model';
import {
  DAY_MS, DEFAULT_STATE, familyUp, newCard, readCards, readTabState, resolveConfig, reviewSheet, storeCard,
  type IndexedConfig,
} from './model';

const plain = (n: number, S: number, A: number): IndexedConfig => ({ id: `${n}_${S}_${A}`, cfg: { n, S, A, multi: false } });
const multi = (n: number, S: number, A: number): IndexedConfig => ({ id: `m-${n}_${S}_${A}`, cfg: { n, S, A, multi: true } });
const uneven: IndexedConfig = { id: 'u-6_40_1_40-40-20-40-40-40', cfg: { n: 6, S: 40, A: 1, multi: false, stacks: [40, 40, 20, 40, 40, 40] } };

const LIB: IndexedConfig[] = [
  plain(6, 20, 1), plain(6, 40, 1), plain(6, 40, 0), plain(6, 100, 0), plain(5, 25, 1), plain(2, 15, 1), multi(6, 40, 1), uneven,
];

describe('resolving the stored tab state', () => {
  it.each([
    ['the defaults, two sizes wanted and present', {}, { n: 6, S: 40, A: 1, name: 'm-6_40_1' }],
    ['one size wanted', { multi: false }, { n: 6, S: 40, A: 1, name: '6_40_1' }],
    ['two sizes wanted, none at that depth', { S: 20 }, { n: 6, S: 20, A: 1, name: '6_20_1' }],
    ['a table size the library lacks takes the largest', { n: 9 }, { n: 6, S: 40, A: 1, name: 'm-6_40_1' }],
    ['a depth gone snaps to the nearest', { S: 30 }, { n: 6, S: 20, A: 1, name: '6_20_1' }],
    ['a depth gone snaps to the nearest (above)', { n: 5, S: 60 }, { n: 5, S: 25, A: 1, name: '5_25_1' }],
    ['an ante missing for the pair takes the first available', { S: 100, A: 1 }, { n: 6, S: 100, A: 0, name: '6_100_0' }],
    ['the uneven configuration first', { u: uneven.id }, { n: 6, S: 40, A: 1, name: uneven.id }],
    ['an uneven id of another ante is ignored', { u: uneven.id, A: 0, multi: false }, { n: 6, S: 40, A: 0, name: '6_40_0' }],
  ])('%s', (_, patch, want) => {
    const r = resolveConfig({ ...DEFAULT_STATE, ...patch }, LIB)!;
    expect({ n: r.n, S: r.S, A: r.A, name: r.name }).toEqual(want);
  });

  it('lists sizes largest first, depths smallest first, and nothing without plain solutions', () => {
    const r = resolveConfig(DEFAULT_STATE, LIB)!;
    expect(r.sizes).toEqual([6, 5, 2]);
    expect(r.depths).toEqual([20, 40, 100]);
    expect(r.uneven.map((u) => u.id)).toEqual([uneven.id]);
    expect(resolveConfig(DEFAULT_STATE, [multi(6, 40, 1)])).toBeNull();
  });
});

describe('review of a memory sheet', () => {
  const now = Date.UTC(2026, 11, 20, 12);
  it.each([
    ['0.95 after box 4', 4, 0.95, 5, 35],
    ['0.95 at box 5 stays', 5, 0.95, 5, 35],
    ['0.9 from new', 0, 0.9, 1, 1],
    ['0.8 from new', 0, 0.8, 1, 1],
    ['0.8 keeps box 3', 3, 0.8, 3, 7],
    ['0.7 from box 5', 5, 0.7, 1, 1],
    ['0.75 is not a miss', 2, 0.75, 2, 3],
  ])('%s', (_, box, score, wantBox, days) => {
    const card = reviewSheet({ ...newCard(6, 40, 1, '0f.'), box }, score, now);
    expect(card).toMatchObject({ box: wantBox, due: now + days * DAY_MS, last: now, score, id: '6|40|1|0f.' });
  });
});

describe('stored review cards', () => {
  let local: MemoryStore;
  beforeEach(() => useStores((local = new MemoryStore()), new MemoryStore()));

  it('leaves unreadable records out and keeps them stored untouched', () => {
    const good = { ...newCard(6, 40, 1, ''), box: 2, due: 5, last: 1, score: 0.8 };
    local.setItem(KEY.sixCards, JSON.stringify({ [good.id]: good, '6|40|1|0f.': { box: 'x' }, '6|20|1|': 7 }));
    const { cards, raw } = readCards();
    expect([...cards.keys()]).toEqual([good.id]);
    const next = reviewSheet(good, 0.95, 100);
    storeCard(raw, next);
    const stored = JSON.parse(local.getItem(KEY.sixCards)!);
    expect(stored['6|40|1|0f.']).toEqual({ box: 'x' });
    expect(stored['6|20|1|']).toBe(7);
    expect(stored[good.id].box).toBe(3);
  });

  it('falls back to the defaults on unreadable tab state', () => {
    local.setItem(KEY.ranges6, '{"n": "six", "S": 25, "view": "nowhere"');
    expect(readTabState()).toEqual(DEFAULT_STATE);
    local.setItem(KEY.ranges6, JSON.stringify({ n: 'six', S: 25, view: 'nowhere' }));
    expect(readTabState()).toEqual({ ...DEFAULT_STATE, S: 25 });
  });
});

describe('painting a family', () => {
  const names = (c: string) => familyUp(CLASS_NAMES.indexOf(c)).map((i) => CLASS_NAMES[i]).sort();
  it.each([
    ['A9s', ['A9s', 'ATs', 'AJs', 'AQs', 'AKs']],
    ['K7o', ['K7o', 'K8o', 'K9o', 'KTo', 'KJo', 'KQo']],
    ['JJ', ['AA', 'KK', 'QQ', 'JJ']],
    ['AKo', ['AKo']],
  ])('%s', (c, want) => expect(names(c)).toEqual([...want].sort()));
});
