import { describe, expect, it } from 'vitest';
import type { EngineTournament, TableView } from '../api';
import { MultiCtrl } from './ctrl';

// A table whose view is set by the test; it counts its ticks.
function fake(toAct: number) {
  const g = {
    ticks: 0,
    paused: false,
    view: { phase: 'playing', heroSeat: 0, freeze: null, paused: false, hand: { toAct, done: false, bb: 100 } } as unknown as TableView,
    tick() {
      g.ticks++;
      return { changed: [], handDone: [] };
    },
    refresh() {
      return g.view;
    },
  };
  Object.defineProperty(g, 'paused', {
    get: () => g.view.paused,
    set: (p: boolean) => (g.view = { ...g.view, paused: p }),
  });
  return g;
}

describe('the multi-table display loop', () => {
  it('ticks the hidden tables only, pauses them with the shown one and frees them when the list changes', () => {
    const games = [fake(1), fake(1), fake(1)];
    let list = games as unknown as EngineTournament[];
    const m = new MultiCtrl(() => list, () => {});
    m.frame(10);
    expect(games.map((g) => [g.ticks, g.paused])).toEqual([[0, false], [1, false], [1, false]]);
    games[0].paused = true; // the player pauses the shown table
    m.frame(20);
    expect(games.map((g) => g.paused)).toEqual([true, true, true]);
    games[0].paused = false;
    m.frame(30);
    expect(games.map((g) => g.paused)).toEqual([false, false, false]);
    games[0].view = { ...games[0].view, freeze: {} as TableView['freeze'] }; // the coach stops the shown table
    m.frame(40);
    expect(games.map((g) => g.paused)).toEqual([false, true, true]);
    list = [list[0], list[2]]; // a table closed
    m.frame(50);
    expect([games[1].paused, games[1].ticks, games[2].ticks]).toEqual([false, 4, 5]); // the closed one is no longer ticked
  });

  it('jumps to the waiting table once the shown one is idle, and stays on a clicked tab while it waits', () => {
    const games = [fake(1), fake(1), fake(0)];
    const m = new MultiCtrl(() => games as unknown as EngineTournament[], () => {});
    m.frame(1000);
    m.frame(1300);
    expect(m.shown).toBe(0);
    m.frame(1400);
    expect(m.shown).toBe(2);
    m.show(1);
    m.frame(1500);
    m.frame(1800);
    expect(m.shown).toBe(1); // idle counted again from the click
    m.setAuto(false);
    m.frame(5000);
    expect(m.shown).toBe(1);
  });
});
