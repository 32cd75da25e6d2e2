import { beforeEach, describe, expect, it } from 'vitest';
import { useLanguage } from '../i18n';
import type { Prefs } from '../prefs';
import { KEY, useStores } from '../storage';
import { MemoryStore } from '../test_store';
import type { TournamentConfig } from '../tournament';
import { TIPS, isEvening, tipIndex } from './content';
import { LobbyCtrl, summarizeSave, type LobbyActions } from './ctrl';

let local: MemoryStore;
let started: { cfg: TournamentConfig; name: string; pace: string; mode: string }[];
let restarts: number;
let refuse: string | null; // the text the engine refuses, with its message

function lobby(prefs: Partial<Prefs> = {}, now = 1_234_567_890_123) {
  const state = { prefs: { name: 'Gil', units: 'bb', pace: 'rapide', ...prefs } as Prefs };
  const actions: LobbyActions = {
    get prefs() {
      return state.prefs;
    },
    setPrefs: (p) => (state.prefs = p),
    start: (cfg, name, pace, mode) => void started.push({ cfg, name, pace, mode }),
    resume: () => true,
    resumeMulti: () => {},
    restart: () => restarts++,
    checkSave: (text) => (text === refuse ? { fr: '« hand » : carte 0..51 attendue', en: '"hand": expected a card 0..51' } : null),
    canPlay: true,
  };
  return { ctrl: new LobbyCtrl(actions, () => {}, null, () => now), state };
}

// A bankroll that paid the buy-in of the saved game below.
const PAID = { start: 500, balance: 490, entries: [
  { date: 1, kind: 'deposit', amount: 500, balance: 500 },
  { date: 2, kind: 'buyin', amount: -10, balance: 490, key: '100042:7', name: 'Daily', buyin: 10, field: 300 }] };

const save = (over: Record<string, unknown> = {}) =>
  JSON.stringify({ tournamentId: 100042, cfg: { name: 'Daily', fieldSize: 300, seed: 7 }, phase: 'playing', seats: [{}, null, {}], field: { stacks: [1, 2, 3] }, levelIdx: 2, records: [{}, {}], quality: { decisions: 4, correct: 3 }, ...over });

beforeEach(() => {
  local = new MemoryStore();
  useStores(local, new MemoryStore());
  useLanguage('fr');
  started = [];
  restarts = 0;
  refuse = null;
});

describe('the home tab', () => {
  it('greets by the local hour and changes its tip at midnight UTC', () => {
    expect([5, 6, 17, 18].map(isEvening)).toEqual([true, false, false, true]);
    const day = 86_400_000;
    expect(tipIndex(20 * day - 1)).toBe(3);
    expect(tipIndex(20 * day)).toBe(4);
    expect(tipIndex(36 * day)).toBe(tipIndex(20 * day)); // sixteen tips, then round again
    expect(TIPS[0][0]).toBe('Une mise d’un demi-pot te demande 25 % d’équité pour payer.');
  });

  it('a quick game starts its configuration with a clock seed, as "Héros" without a name', () => {
    const { ctrl } = lobby({ name: '  ' }, 5_123_456_789_012);
    ctrl.startPreset({ name: 'Sit & Go 9', catalogId: 'sng', fieldSize: 9, buyin: 10, seed: 1 });
    expect(started).toHaveLength(1);
    const s = started[0];
    expect([s.cfg.name, s.cfg.catalogId, s.cfg.seed, s.cfg.fieldSize, s.name, s.pace]).toEqual(['Sit & Go 9', 'sng', 456_789_012, 9, 'Héros', 'rapide']);
  });
});

describe('saved games', () => {
  it('reads a save for its card; an unreadable one counts as no game', () => {
    expect(summarizeSave(save())).toEqual({ key: '100042:7', name: 'Daily', phase: 'playing', remaining: 5, field: 300, level: 3, hands: 2, correctPct: 75, stage: undefined });
    expect(summarizeSave('{not json')).toBeNull();
    expect(summarizeSave(JSON.stringify({ phase: 'playing' }))).toBeNull();
    expect(summarizeSave(save({ quality: { decisions: 0, correct: 0 } }))!.correctPct).toBe(100);
  });

  it('with a game in progress the tiles start nothing; abandon needs a second press', () => {
    local.setItem(KEY.save, save());
    const { ctrl } = lobby();
    expect(ctrl.inProgress).toBe(true);
    ctrl.startPreset({ name: 'Daily 10 $', catalogId: 'daily', fieldSize: 300, buyin: 10, seed: 1 });
    expect(started).toHaveLength(0);
    ctrl.pressAbandon('single');
    expect([local.getItem(KEY.save) !== null, ctrl.armed, restarts]).toEqual([true, 'single', 0]);
    ctrl.pressAbandon('single');
    expect([local.getItem(KEY.save), restarts]).toEqual([null, 1]);
  });

  it('a save the engine refuses is set aside with its reason; quick games start; it is removed on a second press', () => {
    refuse = save();
    local.setItem(KEY.save, refuse);
    const { ctrl } = lobby();
    expect([ctrl.inProgress, ctrl.saveText, local.getItem(KEY.save), local.getItem(KEY.saveAside)]).toEqual([false, null, null, refuse]);
    expect(ctrl.aside).toEqual({ text: refuse, name: 'Daily', why: { fr: '« hand » : carte 0..51 attendue', en: '"hand": expected a card 0..51' } });
    ctrl.startPreset({ name: 'Sit & Go 9', catalogId: 'sng', fieldSize: 9, buyin: 10, seed: 1 });
    expect(started).toHaveLength(1);

    local.setItem(KEY.save, save({ cfg: { name: 'Next', fieldSize: 9 } })); // the new game's save, which the engine takes
    const again = lobby().ctrl;
    expect([again.inProgress, again.aside?.name]).toEqual([true, 'Daily']);
    again.pressRemoveAside();
    expect(local.getItem(KEY.saveAside)).toBe(refuse);
    again.pressRemoveAside();
    expect([again.aside, local.getItem(KEY.saveAside), local.getItem(KEY.save) !== null]).toEqual([null, null, true]);
  });

  it('abandoning a paid game books a payout of 0 at place 0 before the save goes', () => {
    local.setItem(KEY.bankroll, JSON.stringify(PAID));
    local.setItem(KEY.save, save());
    const { ctrl } = lobby();
    expect(ctrl.paid(ctrl.saved)).toBe(true);
    ctrl.pressAbandon('single');
    ctrl.pressAbandon('single');
    const b = JSON.parse(local.getItem(KEY.bankroll)!);
    expect(b.entries[2]).toMatchObject({ kind: 'payout', key: '100042:7', amount: 0, place: 0, balance: 490 });
    expect(local.getItem(KEY.save)).toBeNull();
  });

  it('a start that replaces a paid game in progress closes it as abandoned', () => {
    local.setItem(KEY.bankroll, JSON.stringify(PAID));
    local.setItem(KEY.save, save());
    const { ctrl } = lobby();
    ctrl.startTournament({ name: 'X', fieldSize: 9, buyin: 10, seed: 5 }, 'turbo', true);
    expect(JSON.parse(local.getItem(KEY.bankroll)!).entries.at(-1)).toMatchObject({ kind: 'payout', key: '100042:7', place: 0, amount: 0 });
  });

  it('a start keeps the seed only when asked and passes the mode', () => {
    local.setItem(KEY.mode, 'serious');
    const { ctrl } = lobby();
    ctrl.startTournament({ name: 'X', fieldSize: 9, buyin: 10, seed: 123 }, 'turbo', true);
    ctrl.startTournament({ name: 'X', fieldSize: 9, buyin: 10, seed: 123 });
    expect(started.map((s) => [s.cfg.seed, s.pace, s.mode])).toEqual([[123, 'turbo', 'serious'], [1_234_567_890_123 % 1e9, 'turbo', 'serious']]);
  });

  it('a finished game is not offered; the multi card keeps only tables still playing', () => {
    local.setItem(KEY.save, save({ phase: 'busted' }));
    local.setItem(KEY.multi, JSON.stringify([save(), save({ phase: 'won' }), 'garbage', 7]));
    const { ctrl } = lobby();
    expect(ctrl.inProgress).toBe(false);
    expect(ctrl.multi).toHaveLength(1);
  });
});

describe('settings', () => {
  it('an empty name restores the profile name; the training section is remembered', () => {
    const { ctrl, state } = lobby();
    ctrl.openSettings();
    ctrl.setNameField('   ');
    ctrl.commitName();
    expect(ctrl.nameField).not.toBe('');
    expect(state.prefs.name).toBe('Gil');
    ctrl.setTraining('chrono');
    expect(local.getItem(KEY.trainingSec)).toBe('chrono');
    local.setItem(KEY.trainingSec, 'nope');
    expect(lobby().ctrl.trainingSec).toBe('ranges');
  });
});
