// The root over the core's tournaments: saves written as the game goes, a
// save rebuilt on the same hand, a whole heads-up played out and its result
// recorded once.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadCore, type Core } from '../core/core';
import { useLanguage } from '../app/i18n';
import { RootCtrl } from '../app/root_ctrl';
import { KEY, useStores } from '../app/storage';
import { MemoryStore } from '../app/test_store';
import { engineFactory, type EngineTournament } from './api';
import { TableCtrl } from './ctrl';

const wasmPath = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));
let core: Core;
let local: MemoryStore;
beforeAll(async () => {
  core = await loadCore({ wasmBinary: readFileSync(wasmPath) });
  useLanguage('fr');
});
beforeEach(() => {
  local = new MemoryStore();
  useStores(local, new MemoryStore());
});

function rootAndTable(cfg: Record<string, unknown>) {
  let wall = 1_700_000_000_000;
  const root = new RootCtrl({ name: 'Gil', units: 'bb', pace: 'turbo' }, () => {}, {}, () => wall, () => engineFactory(core));
  root.start({ name: 'HU', fieldSize: 2, buyin: 10, seed: 77, seatsPerTable: 6, ...cfg }, 'Gil', 'turbo', 'learn');
  const game = root.single as EngineTournament;
  let now = 1000;
  const ctrl = new TableCtrl(game, root.prefs, () => {}, root.quitSingle, () => {}, () => now);
  const run = (until: () => boolean, maxMs: number) => {
    for (const end = now + maxMs; now < end && !until(); now += 16, wall += 16) ctrl.frame(now);
    return until();
  };
  return { root, game, ctrl, run };
}

describe('games of the core through the root', () => {
  it('a save written mid-hand is rebuilt on the same hand, with the same cards', () => {
    const { root, game, ctrl, run } = rootAndTable({});
    expect(run(() => ctrl.canAct(), 60000)).toBe(true);
    root.pageHide();
    const text = local.getItem(KEY.save)!;
    const back = engineFactory(core).deserialize(text) as EngineTournament;
    const a = game.view.hand!;
    const b = back.view.hand!;
    expect([b.handId, b.seats[back.view.heroSeat]!.hole, b.events.length]).toEqual([a.handId, a.seats[game.view.heroSeat]!.hole, a.events.length]);
    back.destroy();
  });

  it('a heads-up played to its end records one result and keeps the finished save', () => {
    const { ctrl, run, game } = rootAndTable({});
    const finished = run(() => {
      if (ctrl.canAct()) {
        ctrl.selectPreset(5);
        if (ctrl.view.legal?.canRaise) ctrl.raise();
        else ctrl.checkOrCall();
      }
      return game.view.phase !== 'playing';
    }, 3_600_000);
    expect(finished).toBe(true);
    const results = JSON.parse(local.getItem(KEY.results)!);
    expect(results).toHaveLength(1);
    expect(results[0]).toMatchObject({ name: 'HU', field: 2, buyin: 10, place: game.view.finishPlace, key: game.view.key });
    expect(results[0].hands).toBeGreaterThan(0);
    expect(JSON.parse(local.getItem(KEY.save)!).phase).toBe(game.view.phase);
    run(() => false, 2000); // more saves after the end add no second result
    expect(JSON.parse(local.getItem(KEY.results)!)).toHaveLength(1);
  });

  it('a text that is not a save throws, and the root stays on the lobby', () => {
    const root = new RootCtrl({ name: 'Gil', units: 'bb', pace: 'turbo' }, () => {}, {}, () => 0, () => engineFactory(core));
    root.resume('{"v":1,"phase":"playing"}');
    expect(root.screen()).toBe('lobby');
  });
});
