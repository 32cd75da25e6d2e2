import { deflateRawSync } from 'node:zlib';
import { beforeEach, describe, expect, it } from 'vitest';
import { useLanguage } from './i18n';
import { fromBase64, packProfileData, unpackProfileData } from './pack';
import {
  SWITCH_ERRORS,
  activeProfile,
  cleanName,
  createProfile,
  dataKey,
  deleteProfile,
  finishProfileSwitch,
  loadProfileRegistry,
  nameRecoveredProfiles,
  renameProfile,
  switchProfile,
  type ProfileRegistry,
} from './profiles';
import { KEY, isProfileKey, useStores } from './storage';
import { BrokenStore, MemoryStore } from './test_store';

const A = 'p1';
const B = 'pb';
const dataA = {
  [KEY.prefs]: JSON.stringify({ name: 'Alice', units: 'chips' }),
  [KEY.save]: 'tournament text with é and "quotes"',
  [KEY.lang]: 'en',
  [KEY.rangesOpen]: '',
};
const dataB = { [KEY.prefs]: JSON.stringify({ name: 'Bob' }), [KEY.results]: '[{"place":3}]' };

function registry(active: string, switching?: boolean): string {
  const reg: ProfileRegistry = {
    profiles: [
      { id: A, name: 'Alice', created: 1 },
      { id: B, name: 'Bob', created: 2 },
    ],
    active,
  };
  if (switching !== undefined) reg.switching = switching;
  return JSON.stringify(reg);
}

async function twoProfiles(options = {}): Promise<MemoryStore> {
  const packB = await packProfileData(dataB);
  return new MemoryStore({ ...dataA, [KEY.profiles]: registry(A), [dataKey(B)]: packB, 'other.app': 'x' }, options);
}

function liveProfileData(s: MemoryStore): Record<string, string> {
  return Object.fromEntries(Object.entries(s.snapshot()).filter(([k]) => isProfileKey(k)));
}

// Nothing lost: the active profile's data is live, the other's sits in its pack.
async function expectConsistent(s: MemoryStore): Promise<'A' | 'B'> {
  const reg = JSON.parse(s.getItem(KEY.profiles)!) as ProfileRegistry;
  expect(reg.switching ?? false).toBe(false);
  const [live, other, otherId] = reg.active === A ? [dataA, dataB, B] : [dataB, dataA, A];
  expect(liveProfileData(s)).toEqual(live);
  expect(await unpackProfileData(s.getItem(dataKey(otherId))!)).toEqual(other);
  expect(s.getItem('other.app')).toBe('x');
  return reg.active === A ? 'A' : 'B';
}

beforeEach(() => useLanguage('fr'));

describe('packed profile data', () => {
  it('is raw DEFLATE at level 6 in base64, and unpacks to the same texts', async () => {
    const data = { ...dataA, big: 'abc'.repeat(5000) };
    const packed = await packProfileData(data);
    expect(packed).toMatch(/^[A-Za-z0-9+/]+=*$/);
    const expected = deflateRawSync(Buffer.from(JSON.stringify(data), 'utf8'), { level: 6 });
    expect(Buffer.from(fromBase64(packed))).toEqual(expected);
    expect(await unpackProfileData(packed)).toEqual(data);
  });

  it('refuses what is not a pack', async () => {
    for (const bad of ['not base64 !', btoa('plain'), await packProfileData({}).then(() => btoa('\u0000'))])
      await expect(unpackProfileData(bad)).rejects.toThrow();
    const arrayPack = btoa(String.fromCharCode(...deflateRawSync(Buffer.from('[1]'))));
    await expect(unpackProfileData(arrayPack)).rejects.toThrow();
  });
});

describe('the profile registry', () => {
  it('is created on first launch, from the stored preferences name when there is one', () => {
    const empty = new MemoryStore();
    useStores(empty);
    expect(activeProfile()).toMatchObject({ id: 'p1', name: 'Joueur 1' });
    expect(JSON.parse(empty.getItem(KEY.profiles)!).active).toBe('p1');

    useLanguage('en');
    useStores(new MemoryStore());
    expect(activeProfile().name).toBe('Player 1');

    useStores(new MemoryStore({ [KEY.prefs]: JSON.stringify({ name: '  Zoé  ' }) }));
    expect(activeProfile().name).toBe('Zoé');
  });

  it('keeps a sound registry as stored, and mends a broken one keeping every readable entry', () => {
    const s = new MemoryStore({ [KEY.profiles]: registry(B) });
    useStores(s);
    expect(loadProfileRegistry().active).toBe(B);
    expect(s.writes).toBe(0);

    const alice = { id: A, name: 'Alice', created: 1 };
    const bob = { id: B, name: 'Bob', created: 2 };
    const packB = { [dataKey(B)]: 'pack' };
    const cases: [string, Record<string, string>, [string, string][], string][] = [
      // stored registry, other keys, entries (id, name) after the mend, active
      ['{', {}, [['p1', 'Joueur 1']], 'p1'],
      ['{"profiles":[],"active":"p1"}', {}, [['p1', 'Joueur 1']], 'p1'],
      ['{"profiles":[1],"active":1}', { [KEY.prefs]: '{"name":"Zoé"}' }, [['p1', 'Zoé']], 'p1'],
      // one malformed entry: the others stay, the live data gets its entry back
      [JSON.stringify({ profiles: [{ id: A, name: {} }, bob], active: A }), { ...packB, [KEY.prefs]: '{"name":"Alice"}' }, [[B, 'Bob'], [A, 'Alice']], A],
      // an unknown active id: the entry without a pack owns the live data
      [JSON.stringify({ profiles: [alice, bob], active: 'zz' }), packB, [[A, 'Alice'], [B, 'Bob']], A],
      [JSON.stringify({ profiles: [alice, bob], active: 'zz' }), { [KEY.prefs]: '{"name":"Bob"}' }, [[A, 'Alice'], [B, 'Bob']], B],
      // a data key without an entry stays reachable
      [JSON.stringify({ profiles: [alice], active: A }), packB, [[A, 'Alice'], [B, 'Profil retrouvé']], A],
      // a repeated id, a blank name, a name too long
      [JSON.stringify({ profiles: [alice, { ...alice, name: 'Other' }, { id: 'px', name: '   ' }, { id: 'py', name: 'y'.repeat(30) }], active: A }), {}, [[A, 'Alice'], ['py', 'y'.repeat(18)]], A],
    ];
    for (const [stored, others, entries, active] of cases) {
      const store = new MemoryStore({ [KEY.profiles]: stored, ...others });
      useStores(store);
      const reg = loadProfileRegistry();
      expect([stored, reg.profiles.map((p) => [p.id, p.name]), reg.active]).toEqual([stored, entries, active]);
      expect(JSON.parse(store.getItem(KEY.profiles)!)).toEqual(reg); // written back, and then sound
      const writes = store.writes;
      loadProfileRegistry();
      expect(store.writes).toBe(writes);
    }
  });

  it('names a recovered profile after its pack, and it can be switched to', async () => {
    const s = await twoProfiles();
    s.setItem(KEY.profiles, JSON.stringify({ profiles: [{ id: A, name: 'Alice', created: 1 }], active: A }));
    useStores(s);
    expect(loadProfileRegistry().profiles[1]).toMatchObject({ id: B, name: 'Profil retrouvé', recovered: true });
    await nameRecoveredProfiles();
    expect(loadProfileRegistry().profiles[1]).toEqual({ id: B, name: 'Bob', created: expect.any(Number) });
    expect(await switchProfile(B)).toBeNull();
    expect(await expectConsistent(s)).toBe('B');
  });

  it('without a store is the in-memory default and every operation refuses', async () => {
    for (const store of [null, new BrokenStore()]) {
      useStores(store);
      expect(loadProfileRegistry()).toMatchObject({ active: 'p1', profiles: [{ id: 'p1', name: 'Joueur 1' }] });
      expect(await switchProfile('p2')).toBe(SWITCH_ERRORS.unavailable());
      expect(await createProfile('Ana')).toBeNull();
      expect(renameProfile('p1', 'Ana')).toBe(false);
      expect(deleteProfile('p1')).toBe(false);
      await expect(finishProfileSwitch()).resolves.toBeUndefined();
    }
  });
});

describe('switching', () => {
  it('swaps whole data sets both ways', async () => {
    const s = await twoProfiles();
    useStores(s);
    expect(await switchProfile(B)).toBeNull();
    expect(await expectConsistent(s)).toBe('B');
    expect(s.getItem(dataKey(B))).toBeNull();
    expect(await switchProfile(A)).toBeNull();
    expect(await expectConsistent(s)).toBe('A');
  });

  it('to the active profile succeeds and writes nothing; to an unknown one fails', async () => {
    const s = await twoProfiles();
    useStores(s);
    expect(await switchProfile(A)).toBeNull();
    expect(s.writes).toBe(0);
    expect(await switchProfile('p404')).toBe(SWITCH_ERRORS.notFound());
    expect(s.writes).toBe(0);
  });

  it('to a profile without a pack gives it an empty data set', async () => {
    const s = await twoProfiles();
    s.removeItem(dataKey(B));
    useStores(s);
    expect(await switchProfile(B)).toBeNull();
    expect(liveProfileData(s)).toEqual({});
    expect(await unpackProfileData(s.getItem(dataKey(A))!)).toEqual(dataA);
  });

  it('never restores the registry or another profile’s pack from a pack', async () => {
    const s = await twoProfiles();
    s.setItem(dataKey(B), await packProfileData({ ...dataB, [KEY.profiles]: '{}', [dataKey('px')]: 'zz' }));
    useStores(s);
    expect(await switchProfile(B)).toBeNull();
    expect(await expectConsistent(s)).toBe('B');
    expect(s.getItem(dataKey('px'))).toBeNull();
  });

  it('with a full store changes nothing and says so', async () => {
    const s = await twoProfiles();
    s.options.capacity = JSON.stringify(s.snapshot()).length; // no room for the pack
    useStores(s);
    const before = s.snapshot();
    expect(await switchProfile(B)).toBe(SWITCH_ERRORS.full());
    expect(s.snapshot()).toEqual(before);
  });

  it('refuses a target pack that does not unpack, before changing anything', async () => {
    const s = await twoProfiles();
    s.setItem(dataKey(B), 'garbage');
    useStores(s);
    const before = s.snapshot();
    expect(await switchProfile(B)).toBe(SWITCH_ERRORS.verify());
    expect(s.snapshot()).toEqual(before);
  });

  it('loses nothing whichever write fails, and the next start completes it', async () => {
    const clean = await twoProfiles();
    useStores(clean);
    await switchProfile(B);
    const writes = clean.writes;
    expect(writes).toBeGreaterThan(4);
    for (let n = 1; n <= writes; n++) {
      for (const mode of ['failOnlyWrite', 'failFromWrite'] as const) {
        const s = await twoProfiles({ [mode]: n });
        useStores(s);
        const answer = await switchProfile(B);
        expect(answer).not.toBeNull(); // a refused write is always reported
        s.options = {};
        await finishProfileSwitch();
        await expectConsistent(s);
      }
    }
  });

  it('finishes at the next start when the program stopped after any write', async () => {
    const s = await twoProfiles();
    useStores(s);
    await switchProfile(B);
    for (const state of s.history) {
      const restarted = new MemoryStore(Object.fromEntries(state));
      useStores(restarted);
      await finishProfileSwitch();
      await expectConsistent(restarted);
    }
    const afterCommit = s.history.find((h) => JSON.parse(h.get(KEY.profiles)!).switching === true)!;
    const restarted = new MemoryStore(Object.fromEntries(afterCommit));
    useStores(restarted);
    await finishProfileSwitch();
    expect(liveProfileData(restarted)).toEqual(dataB);
    expect(restarted.getItem(dataKey(B))).toBeNull();
  });

  it('takes writes made while the pack was compressed into the pack', async () => {
    const s = await twoProfiles();
    useStores(s);
    const pending = switchProfile(B);
    s.setItem(KEY.mode, 'serious'); // lands while the switch awaits compression
    expect(await pending).toBeNull();
    expect(await unpackProfileData(s.getItem(dataKey(A))!)).toEqual({ ...dataA, [KEY.mode]: 'serious' });
  });
});

describe('creating, renaming, deleting', () => {
  it('creates a profile holding its name, trimmed and cut to 18 characters, and the current language', async () => {
    const s = new MemoryStore();
    useStores(s);
    useLanguage('en');
    const entry = await createProfile('   ' + 'abcdefghijklmnopqrstuvwxyz0123' + '  ');
    useLanguage('fr');
    expect(entry).not.toBeNull();
    expect(entry!.name).toBe('abcdefghijklmnopqr');
    expect(entry!.id).toMatch(/^p[0-9a-z]+$/);
    expect(await unpackProfileData(s.getItem(dataKey(entry!.id))!)).toEqual({ [KEY.prefs]: JSON.stringify({ name: 'abcdefghijklmnopqr' }), [KEY.lang]: 'en' });
    expect(loadProfileRegistry().profiles.map((p) => p.id)).toEqual(['p1', entry!.id]);
    expect(await createProfile('     ')).toBeNull();
    expect(cleanName(' 🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡🂡 ')).toHaveLength(36); // 18 code points
  });

  it('leaves no stray pack when the registry cannot be written', async () => {
    const s = new MemoryStore();
    useStores(s);
    loadProfileRegistry();
    s.options.failOnlyWrite = s.writes + 2;
    expect(await createProfile('Ana')).toBeNull();
    expect(Object.keys(s.snapshot()).filter((k) => k.startsWith(KEY.profileData))).toEqual([]);
  });

  it('renames known profiles with a clean name only', async () => {
    useStores(await twoProfiles());
    expect(renameProfile(B, '  Robert  ')).toBe(true);
    expect(loadProfileRegistry().profiles[1].name).toBe('Robert');
    expect(renameProfile(B, '   ')).toBe(false);
    expect(renameProfile('p404', 'X')).toBe(false);
  });

  it('refuses to delete the active profile and removes another with its pack', async () => {
    const s = await twoProfiles();
    useStores(s);
    expect(deleteProfile(A)).toBe(false);
    expect(deleteProfile('p404')).toBe(false);
    s.options.failOnlyWrite = s.writes + 1;
    expect(deleteProfile(B)).toBe(false);
    expect(s.getItem(dataKey(B))).not.toBeNull();
    s.options = {};
    expect(deleteProfile(B)).toBe(true);
    expect(s.getItem(dataKey(B))).toBeNull();
    expect(loadProfileRegistry().profiles.map((p) => p.id)).toEqual([A]);
  });
});
