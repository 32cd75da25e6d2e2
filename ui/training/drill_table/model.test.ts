import { describe, expect, it } from 'vitest';
import { keyAction, seatSlots } from './model';

describe('drill table', () => {
  it('places 2..6 seats on the six-seat stage', () => {
    expect([2, 3, 4, 5, 6].map(seatSlots)).toEqual([[0, 3], [0, 2, 4], [0, 2, 3, 4], [0, 1, 2, 4, 5], [0, 1, 2, 3, 4, 5]]);
  });

  it('maps keys by drawer and answer state', () => {
    const open = { drawerOpen: true, answered: false, buttons: 3, hasNext: true };
    const asking = { drawerOpen: false, answered: false, buttons: 3, hasNext: false };
    const done = { drawerOpen: false, answered: true, buttons: 3, hasNext: true };
    const cases: [string, typeof open, unknown][] = [
      ['Escape', open, { kind: 'closeDrawer' }],
      ['Escape', asking, { kind: 'quit' }],
      ['2', open, null],
      ['2', asking, { kind: 'answer', index: 1 }],
      ['4', asking, null],
      ['2', done, null],
      [' ', done, { kind: 'next' }],
      ['Enter', asking, null],
      ['m', asking, { kind: 'toggleRange' }],
      ['M', open, null],
    ];
    for (const [key, s, want] of cases) expect(keyAction(key, s), key).toEqual(want);
  });
});
