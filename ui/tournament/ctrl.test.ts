// The table controller on the real engine (core.wasm), driven frame by frame
// on a synthetic display clock.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, type Core } from '../core/core';
import { useLanguage } from '../app/i18n';
import { engineFactory, type EngineTournament } from './api';
import { TableCtrl } from './ctrl';

const wasmPath = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));
let core: Core;
beforeAll(async () => {
  core = await loadCore({ wasmBinary: readFileSync(wasmPath) });
  useLanguage('en');
});

function table(seed: number) {
  const game = engineFactory(core).create({ name: 'Test', fieldSize: 9, buyin: 10, seed, seatsPerTable: 9 }, 'Gil', { chat: true, fastForward: true }) as EngineTournament;
  game.setPace('turbo');
  let now = 1000;
  const ctrl = new TableCtrl(game, { name: 'Gil', units: 'bb', pace: 'turbo' }, () => {}, () => {}, () => {}, () => now);
  const run = (until: () => boolean, maxMs = 120000) => {
    for (const end = now + maxMs; now < end && !until(); now += 16) ctrl.frame(now);
    return until();
  };
  return { game, ctrl, run, now: () => now, events: () => game.view.hand?.events.length ?? 0 };
}

const key = (k: string) => ({ key: k, target: null, ctrlKey: false, metaKey: false, altKey: false, preventDefault() {} }) as unknown as KeyboardEvent;

describe('the hero at the table', () => {
  it('keys and clicks out of turn do nothing; on his turn they act', () => {
    const { ctrl, run, events } = table(11);
    expect(run(() => !!ctrl.view.hand && !ctrl.canAct() && !ctrl.view.hand.done)).toBe(true);
    const before = events();
    const heroBet = ctrl.view.hand!.seats[ctrl.view.heroSeat]!.bet;
    ctrl.onKey(key('r'));
    ctrl.fold();
    ctrl.checkOrCall();
    expect(ctrl.view.hand!.seats[ctrl.view.heroSeat]!.bet).toBe(heroBet);
    expect(events()).toBeGreaterThanOrEqual(before);
    expect(run(() => ctrl.canAct())).toBe(true);
    const at = events();
    ctrl.onKey(key('c'));
    expect(events()).toBeGreaterThan(at);
    expect(ctrl.view.hand!.events.slice(at).some((e) => e.kind === 'action' && e.seat === ctrl.view.heroSeat)).toBe(true);
  });

  it.each([11, 12, 13, 14])('pre-selected Check plays only a free check (seed %i)', (seed) => {
    const { ctrl, run, events } = table(seed);
    expect(run(() => !!ctrl.view.hand && !ctrl.view.hand.done && !ctrl.canAct())).toBe(true);
    ctrl.togglePreselect('check');
    const hand = ctrl.view.hand!.handId;
    const reached = run(() => ctrl.view.hand?.handId !== hand || ctrl.canAct() || ctrl.preselect === null);
    expect(reached).toBe(true);
    if (ctrl.view.hand?.handId !== hand) return; // the hand ended before the hero's turn: nothing was pre-played
    const heroActions = ctrl.view.hand!.events.filter((e) => e.kind === 'action' && e.seat === ctrl.view.heroSeat);
    if (ctrl.canAct()) {
      // Facing a bet: nothing was played and the hero's clock runs.
      expect(ctrl.view.legal!.canCheck).toBe(false);
      expect(heroActions).toHaveLength(0);
      expect(run(() => ctrl.view.heroClock !== null, 100)).toBe(true);
      expect(ctrl.canAct()).toBe(true);
    } else {
      expect(heroActions.at(-1)?.action).toBe('check');
    }
    expect(events()).toBeGreaterThan(0);
  });

  it('the size is chosen inside the legal range by presets, keys and the slider', () => {
    const { ctrl, run } = table(21);
    expect(run(() => ctrl.canAct() && !!ctrl.view.legal?.canRaise)).toBe(true);
    const l = ctrl.view.legal!;
    ctrl.selectPreset(5);
    expect(ctrl.selected).toBe(l.maxTo);
    ctrl.onKey(key('ArrowUp'));
    expect(ctrl.selected).toBe(l.maxTo);
    ctrl.setSize(-5);
    expect(ctrl.selected).toBe(l.minTo);
    ctrl.onKey(key('ArrowDown'));
    expect(ctrl.selected).toBe(l.minTo);
    ctrl.onKey(key('6')); // preflop has five presets: nothing selected
    expect(ctrl.selected).toBe(l.minTo);
  });

  it('pause stops the tournament clock; H hides the HUD', () => {
    const { ctrl, run, game } = table(31);
    run(() => !!ctrl.view.hand);
    ctrl.onKey(key('p'));
    expect(game.view.paused).toBe(true);
    const clock = (game.view as unknown as { clockMs: number }).clockMs;
    run(() => false, 3000);
    game.refresh(0);
    expect((game.view as unknown as { clockMs: number }).clockMs).toBe(clock);
    ctrl.onKey(key('p'));
    expect(game.view.paused).toBe(false);
    ctrl.onKey(key('h'));
    expect(ctrl.hud).toBe(false);
  });

  it('a stalled frame costs the hero one second of his window, on the engine and on the countdown', () => {
    const { ctrl, run } = table(33);
    expect(run(() => ctrl.canAct() && ctrl.view.heroClock !== null)).toBe(true);
    const now = (ctrl as unknown as { now: () => number }).now();
    ctrl.frame(now);
    const window = ctrl.game.refresh(now).heroClock!.windowMs;
    const at = ctrl.view.hand!.events.length;
    ctrl.frame(now + 60000);
    expect(ctrl.canAct()).toBe(true);
    expect(ctrl.view.hand!.events.length).toBe(at);
    expect(ctrl.view.heroClock!.windowMs).toBe(window - 1000);
  });

  it('a hidden page pauses the tournament and showing it resumes; a pause of the player\'s own stays', () => {
    const { ctrl, run, game } = table(32);
    expect(run(() => ctrl.canAct() && ctrl.view.heroClock !== null)).toBe(true);
    const window = ctrl.heroClock()!.windowMs;
    ctrl.pageVisible(false);
    expect(game.view.paused).toBe(true);
    run(() => false, 60000); // a minute away: the hero's window does not run
    ctrl.pageVisible(true);
    expect(game.view.paused).toBe(false);
    expect(ctrl.canAct()).toBe(true);
    expect(ctrl.heroClock()!.windowMs).toBe(window);
    ctrl.togglePause();
    ctrl.pageVisible(false);
    ctrl.pageVisible(true);
    expect(game.view.paused).toBe(true);
  });

  it('a dialog opened while the game runs stops the clocks; closing resumes, a pause of the player\'s own stays', () => {
    const { ctrl, run, game, now } = table(51);
    expect(run(() => ctrl.canAct())).toBe(true);
    const clock = () => (game.view as unknown as { clockMs: number }).clockMs;
    const clockMoves = (ms: number) => {
      const before = clock();
      run(() => false, ms);
      game.refresh(now());
      return clock() !== before;
    };
    for (const d of ['bilan', 'history', 'settings'] as const) {
      ctrl.open(d);
      expect(game.view.paused).toBe(true);
      expect(clockMoves(20000)).toBe(false);
      ctrl.open(d === 'bilan' ? 'history' : null); // from the review straight to the hands: still paused
      if (d === 'bilan') {
        expect(game.view.paused).toBe(true);
        ctrl.open(null);
      }
      expect(game.view.paused).toBe(false);
    }
    expect(clockMoves(1000)).toBe(true);
    ctrl.togglePause();
    ctrl.open('settings');
    ctrl.open(null);
    expect(game.view.paused).toBe(true);
  });

  it('the felt swatch sets this table\'s felt, kept in the save; the pace selector sets the pace', () => {
    const { ctrl, game, run } = table(41);
    run(() => !!ctrl.view.hand);
    expect(ctrl.feltId()).toBe('ardoise');
    ctrl.cycleFelt();
    expect(ctrl.feltId()).toBe('foret');
    ctrl.setPace('rapide');
    expect(ctrl.view.pace.id).toBe('rapide');
    const back = engineFactory(core).deserialize(game.serialize()) as EngineTournament;
    expect([back.view.felts[String(back.view.tableNo)], back.view.pace.id]).toEqual(['foret', 'rapide']);
    back.destroy();
  });
});
