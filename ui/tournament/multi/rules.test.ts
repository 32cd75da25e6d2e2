import { afterEach, describe, expect, it } from 'vitest';
import { useLanguage } from '../../app/i18n';
import type { TableView } from '../api';
import { JUMP_IDLE_MS, loopStep, needsHero, pickTable, tabStatus, type LoopState } from './rules';

type Table = Pick<TableView, 'freeze' | 'phase' | 'hand' | 'heroSeat' | 'paused'>;
const HERO = 2;
function table(kind: 'hero' | 'bot' | 'between' | 'done' | 'freeze' | 'busted', paused = false): Table {
  const hand = kind === 'between' || kind === 'busted' ? null : ({ toAct: kind === 'bot' ? 4 : HERO, done: kind === 'done', bb: 100 } as TableView['hand']);
  return {
    freeze: kind === 'freeze' ? ({} as TableView['freeze']) : null,
    phase: kind === 'busted' ? 'busted' : 'playing',
    hand: kind === 'freeze' ? { toAct: 4, done: false, bb: 100 } as TableView['hand'] : hand,
    heroSeat: HERO,
    paused,
  };
}

describe('a table waits for the hero', () => {
  it.each([
    ['hero', true],
    ['freeze', true], // a coach interruption, even with a bot to act
    ['bot', false],
    ['between', false],
    ['done', false],
    ['busted', false],
  ] as const)('%s: %s', (kind, want) => {
    expect(needsHero(table(kind))).toBe(want);
  });
  it('not when the hero to act has no seat', () => {
    expect(needsHero({ ...table('hero'), heroSeat: -1, hand: { toAct: -1, done: false } as TableView['hand'] })).toBe(false);
  });
});

describe('pickTable', () => {
  it.each([
    { tables: ['bot', 'bot', 'hero'], i: 0, want: 2 },
    { tables: ['bot', 'hero', 'hero'], i: 0, want: 1 }, // the lowest tab wins
    { tables: ['hero', 'bot', 'hero'], i: 2, want: 2 }, // the shown one while it waits
    { tables: ['bot', 'freeze', 'bot'], i: 2, want: 1 },
    { tables: ['bot', 'between'], i: 1, want: 1 }, // nobody waits: stay
    { tables: ['bot', 'between'], i: 5, want: 1 }, // clamped to the list
    { tables: [], i: 0, want: 0 },
  ] as const)('$tables from $i: $want', ({ tables, i, want }) => {
    expect(pickTable(tables.map((k) => table(k)), i)).toBe(want);
  });
});

describe('the jump', () => {
  const start: LoopState = { shown: 0, auto: true, idleSince: 0 };
  // The state after each frame time, the list fixed.
  const run = (list: Table[], times: number[], s: LoopState = start) => times.map((now) => (s = loopStep(s, list, now)));

  it('goes to the lowest waiting table only after 350 ms idle', () => {
    const states = run([table('bot'), table('hero'), table('hero')], [1000, 1000 + JUMP_IDLE_MS, 1001 + JUMP_IDLE_MS]);
    expect(states.map((s) => [s.shown, s.idleSince])).toEqual([[0, 1000], [0, 1000], [1, 0]]);
  });
  it.each([
    { what: 'the hero acts on the shown table', list: [table('hero'), table('hero')] },
    { what: 'the shown table is paused', list: [table('bot', true), table('hero')] },
    { what: 'the shown table is interrupted by the coach', list: [table('freeze'), table('hero')] },
    { what: 'the shown tournament is over', list: [table('busted'), table('hero')] },
    { what: 'no table waits', list: [table('bot'), table('between')] },
  ])('never while $what', ({ list }) => {
    expect(run(list, [1000, 2000, 5000]).every((s) => s.shown === 0)).toBe(true);
  });
  it('never with auto switch off', () => {
    expect(run([table('bot'), table('hero')], [1000, 5000], { ...start, auto: false }).map((s) => s.shown)).toEqual([0, 0]);
  });
  it('counts again from 0 when the shown table needs the hero in between', () => {
    const s1 = loopStep(start, [table('bot'), table('hero')], 1000);
    const s2 = loopStep(s1, [table('hero'), table('hero')], 1200);
    const s3 = loopStep(s2, [table('bot'), table('hero')], 1400);
    expect([s2.idleSince, s3.idleSince, loopStep(s3, [table('bot'), table('hero')], 1700).shown]).toEqual([0, 1400, 0]);
  });
});

describe('tab status', () => {
  afterEach(() => useLanguage('fr'));
  const view = (p: Partial<TableView>) =>
    ({ phase: 'playing', heroSeat: 1, heroPlace: 3, level: { bb: 200 }, hand: null, seats: [null, { stack: 2500 }], ...p }) as TableView;
  it.each([
    ['en', view({ phase: 'busted', finishPlace: 37 }), 'out 37th'],
    ['fr', view({ phase: 'busted', finishPlace: 45 }), 'éliminé 45e'],
    ['en', view({ phase: 'won' }), 'won'],
    ['en', view({}), '12.5 bb · 3rd'], // between hands: the level's big blind
    ['fr', view({ hand: { bb: 100 } as TableView['hand'] }), '25 bb · 3e'], // the hand's big blind
    ['en', view({ heroSeat: -1 }), '0 bb · 3rd'],
  ] as const)('%s: %s', (l, v, want) => {
    useLanguage(l);
    expect(tabStatus(v)).toBe(want);
  });
});
