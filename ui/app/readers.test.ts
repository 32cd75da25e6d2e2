// Every stored value is outside input: a reader keeps a field only when it
// has the expected type and range, and no stored value stops the page.
import { beforeEach, describe, expect, it } from 'vitest';
import { startLanguage, useLanguage } from './i18n';
import { LobbyCtrl, readResults, rootLobbyActions } from './lobby/ctrl';
import { COACH_LEVELS, readPrefs, type Prefs } from './prefs';
import { activeProfile, loadProfileRegistry } from './profiles';
import { RootCtrl } from './root_ctrl';
import { KEY, KEYS, useStores } from './storage';
import { MemoryStore } from './test_store';
import { fakeFactory } from './test_tournament';
import type { TournamentFactory, TournamentOptions } from './tournament';

let store: MemoryStore;
beforeEach(() => {
  useLanguage('fr');
  store = new MemoryStore();
  useStores(store, new MemoryStore());
});

const STORED: Prefs = {
  name: 'Zoé',
  units: 'chips',
  pace: 'turbo',
  tables: 2,
  chat: false,
  fastForward: false,
  coach: { enabled: false, level: 'exigeant' },
  room: 'cuir',
  felt: 'prune',
};
const DEFAULTS = { name: 'Gil', units: 'bb', pace: 'reel' } as Record<string, unknown>;

describe('the preferences reader', () => {
  // field, stored values it must drop
  const wrong: [keyof Prefs, unknown[]][] = [
    ['name', [{}, 5, null, [], true]],
    ['units', [{}, 5, null, 'x', 'BB']],
    ['pace', [{}, 5, null, [], 'x']],
    ['tables', [{}, null, [], '2', true]],
    ['chat', [{}, 5, null, 'x', 'true']],
    ['fastForward', [{}, 5, null, [], 'x']],
    ['coach', [5, null, [], 'x']],
    ['room', [{}, 5, 'x']],
    ['felt', [{}, 5, 'x']],
  ];

  it('drops each wrong-typed or out-of-range field alone and keeps the others', () => {
    for (const [field, values] of wrong) {
      for (const v of values) {
        store.setItem(KEY.prefs, JSON.stringify({ ...STORED, [field]: v }));
        const want: Record<string, unknown> = { ...STORED };
        if (field in DEFAULTS) want[field] = DEFAULTS[field];
        else delete want[field];
        expect([field, v, readPrefs('Gil')]).toEqual([field, v, want]);
      }
    }
  });

  it('checks the coach record field by field, keeps unknown fields and reads a non-record as the defaults', () => {
    const cases: [unknown, unknown][] = [
      [{ level: 5 }, { enabled: true, level: 'intermediaire' }],
      [{ enabled: 'no', level: 'exigeant' }, { enabled: true, level: 'exigeant' }],
      [{ enabled: false, level: 'zz' }, { enabled: false, level: 'intermediaire' }],
    ];
    for (const [coach, want] of cases) {
      store.setItem(KEY.prefs, JSON.stringify({ coach }));
      expect(readPrefs('Gil').coach).toEqual(want);
    }
    store.setItem(KEY.prefs, JSON.stringify({ tables: 7, hud: { odds: true } }));
    expect(readPrefs('Gil')).toEqual({ ...DEFAULTS, tables: 7, hud: { odds: true } });
    for (const text of ['5', 'null', '[]', '"x"', '{']) {
      store.setItem(KEY.prefs, text);
      expect(readPrefs('Gil')).toEqual(DEFAULTS);
    }
  });
});

describe('the results reader', () => {
  it('leaves out entries that are not records and mends the fields it shows', () => {
    const good = { name: 'Daily', date: 5, field: 300, buyin: 10, place: 3, prize: 42.5, correctPct: 80, evLost: 1.25, key: 't:1' };
    const bad = { name: {}, date: 'x', field: -3, buyin: null, place: 1.5, prize: [], correctPct: 101, evLost: {}, key: 't:2' };
    store.setItem(KEY.results, JSON.stringify([good, 5, null, 'x', [], bad]));
    expect(readResults()).toEqual([
      good,
      { name: '', date: 0, field: 0, buyin: 0, place: 0, prize: 0, correctPct: 100, evLost: 0, key: 't:2' },
    ]);
    store.setItem(KEY.results, '{"0":{}}');
    expect(readResults()).toEqual([]);
  });
});

// The core refuses a tournament whose options are not of their types; so
// does this factory, so that a stored value that reaches the options fails here.
const strictFactory: TournamentFactory = {
  create(cfg, heroName, options: TournamentOptions) {
    const c = options.coach;
    const typed =
      typeof heroName === 'string' &&
      typeof cfg.name === 'string' &&
      typeof options.chat === 'boolean' &&
      typeof options.fastForward === 'boolean' &&
      (c === undefined || (typeof c.enabled === 'boolean' && COACH_LEVELS.includes(c.level as never) && Number.isFinite(c.thresholdBB)));
    if (!typed) throw new Error('wrong-typed options');
    return fakeFactory.create(cfg, heroName, options);
  },
  deserialize: (text) => fakeFactory.deserialize(text),
};

// The page's start over the store as it is, then a quick game.
function startQuickGame(): RootCtrl {
  startLanguage(store, 'fr-FR');
  loadProfileRegistry();
  const root = new RootCtrl(readPrefs(activeProfile().name), () => {}, {}, () => 1_000, () => strictFactory);
  const lobby = new LobbyCtrl(rootLobbyActions(root, () => {}, () => true), () => {}, 'home');
  lobby.screenName();
  lobby.recent();
  lobby.startPreset({ name: 'Sit & Go 9', catalogId: 'sng', fieldSize: 9, buyin: 10, seed: 1 });
  return root;
}

describe('every stored key', () => {
  const garbage = [
    '{}',
    '5',
    'null',
    '[]',
    '"x"',
    '{',
    '[5,null,{"name":{}}]',
    JSON.stringify({ name: {}, units: 5, pace: {}, chat: 'x', fastForward: {}, coach: { level: 5 }, tables: '2', room: [], felt: 1 }),
    JSON.stringify({ profiles: [{ id: 5 }, { id: 'p1', name: {} }], active: 7, switching: 'yes' }),
    JSON.stringify({ v: 1, phase: 'playing', cfg: { name: {} }, records: 'x', quality: { decisions: '3' } }),
  ];

  it('holding any malformed value leaves the lobby working and a quick game startable', () => {
    for (const info of KEYS) {
      if (info.perLaunch) continue;
      const key = info.prefix ? info.key + 'px' : info.key;
      for (const value of garbage) {
        store = new MemoryStore({ [key]: value });
        useStores(store, new MemoryStore());
        const root = startQuickGame();
        expect([key, value, root.screen()]).toEqual([key, value, 'table']);
      }
    }
  });
});
