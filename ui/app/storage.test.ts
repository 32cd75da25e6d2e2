import { describe, expect, it } from 'vitest';
import { CAP, KEY, KEYS, isProfileKey, readJson, readMerged, useStores, writeJson, writeResults } from './storage';
import { BrokenStore, MemoryStore } from './test_store';

describe('guarded access', () => {
  it('reads defaults from a missing, unparsable or unavailable value', () => {
    const s = new MemoryStore({ [KEY.prefs]: '{not json', [KEY.bankroll]: '[1,2]', [KEY.mode]: '"serious"' });
    useStores(s);
    expect(readJson(KEY.results, [])).toEqual([]);
    expect(readJson(KEY.prefs, { units: 'bb' })).toEqual({ units: 'bb' });
    expect(readJson(KEY.mode, '')).toBe('serious');
    expect(readMerged(KEY.prefs, { units: 'bb' })).toEqual({ units: 'bb' });
    expect(readMerged(KEY.bankroll, { balance: 500 })).toEqual({ balance: 500 }); // an array is not a record
    for (const store of [null, new BrokenStore()]) {
      useStores(store);
      expect(readJson(KEY.results, 'd')).toBe('d');
      expect(writeJson(KEY.results, [1])).toBe(false);
    }
  });

  it('lays stored fields over the defaults one level deep', () => {
    useStores(new MemoryStore({ [KEY.prefs]: JSON.stringify({ pace: 'rapide', coach: { enabled: false } }) }));
    const merged = readMerged(KEY.prefs, { units: 'bb', pace: 'reel', coach: { enabled: true, level: 'debutant' } });
    expect(merged).toEqual({ units: 'bb', pace: 'rapide', coach: { enabled: false } });
  });

  it('tells profile keys from the registry and the packs', () => {
    const cases: [string, boolean][] = [
      [KEY.prefs, true],
      [KEY.lang, true],
      [KEY.rangesOpen, true],
      [KEY.profiles, false],
      [KEY.profileData + 'p1', false],
      ['other.key', false],
      ['vaskel', false],
    ];
    for (const [k, want] of cases) expect([k, isProfileKey(k)]).toEqual([k, want]);
    expect(new Set(KEYS.map((k) => k.key)).size).toBe(KEYS.length);
    expect(KEYS.every((k) => k.key.startsWith('vaskel.'))).toBe(true);
  });
});

describe('the results list', () => {
  const result = (i: number) => ({ key: `t${i}:1`, place: i });

  it('keeps the newest 500, dropping the oldest', () => {
    const s = new MemoryStore({ [KEY.results]: JSON.stringify(Array.from({ length: CAP.results }, (_, i) => result(i))) });
    useStores(s);
    expect(writeResults(result(-1))).toEqual({ ok: true, dropped: 0 });
    const list = JSON.parse(s.getItem(KEY.results)!);
    expect(list).toHaveLength(500);
    expect(list[0]).toEqual(result(-1));
    expect(list[499]).toEqual(result(498));
  });

  it('in a full store keeps as many of the newest as fit and says how many it cut', () => {
    const start = Array.from({ length: 100 }, (_, i) => result(i));
    const s = new MemoryStore({ [KEY.results]: JSON.stringify(start) });
    useStores(s);
    for (const fit of [1, 2, 37, 99, 100]) {
      const wanted = [result(-1), ...start.slice(0, fit - 1)];
      s.setItem(KEY.results, JSON.stringify(start));
      s.options.capacity = KEY.results.length + JSON.stringify(wanted).length;
      expect([fit, writeResults(result(-1))]).toEqual([fit, { ok: true, dropped: 101 - fit }]);
      expect(JSON.parse(s.getItem(KEY.results)!)).toEqual(wanted);
      s.options = {};
    }
    s.setItem(KEY.results, JSON.stringify(start));
    s.options.capacity = 10; // not even the new result fits: the stored list stays whole
    expect(writeResults(result(-2))).toEqual({ ok: false, dropped: 0 });
    expect(JSON.parse(s.getItem(KEY.results)!)).toEqual(start);
  });
});
