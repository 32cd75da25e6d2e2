import { describe, expect, it } from 'vitest';
import { useLanguage } from '../app/i18n';
import { defaultSize, legalSize, pressedPreset, presets, sizeFromUnit, sizeInUnit, sliderStep, type SizingSpot } from './sizing';

const preflop = (over: Partial<SizingSpot> = {}): SizingSpot => ({
  street: 0, bb: 150, currentBet: 150, toCall: 150, pot: 225, minTo: 300, maxTo: 15000, ...over,
});
const flop = (over: Partial<SizingSpot> = {}): SizingSpot => ({
  street: 1, bb: 100, currentBet: 300, toCall: 300, pot: 1000, minTo: 600, maxTo: 9000, ...over,
});
const to = (s: SizingSpot, label: string) => presets(s).find((p) => p.label === label)?.to;

describe('preset sizes', () => {
  it('preflop unopened: 2.2 bb of 150 is 330, the minimum raise wins when larger', () => {
    useLanguage('fr');
    expect(to(preflop(), '2,2')).toBe(330);
    expect(to(preflop({ minTo: 400 }), '2,2')).toBe(400);
    expect(presets(preflop()).map((p) => p.label)).toEqual(['2 bb', '2,2', '2,5', '3 bb', 'Tapis']);
  });

  it('preflop facing a raise multiplies the current bet', () => {
    useLanguage('en');
    const s = preflop({ currentBet: 450, toCall: 450, minTo: 750 });
    expect(presets(s).map((p) => [p.label, p.to])).toEqual([['×2.5', 1125], ['×3', 1350], ['×3.5', 1575], ['×4', 1800], ['All-in', 15000]]);
  });

  it('postflop facing 300 into 1000: Pot is 1600, 1/2 is 950, and 2/3 is the sixth key', () => {
    useLanguage('en');
    const list = presets(flop());
    expect(to(flop(), 'Pot')).toBe(1600);
    expect(to(flop(), '1/2')).toBe(950);
    expect(list.map((p) => p.label)).toEqual(['1/3', '1/2', '3/4', 'Pot', 'All-in', '2/3']);
    expect(presets(preflop())).toHaveLength(5); // key 6 has nothing to select preflop
  });

  it('postflop with nobody in: fractions of the pot, never above the stack', () => {
    const s = flop({ currentBet: 0, toCall: 0, pot: 1200, minTo: 100, maxTo: 700 });
    expect(to(s, '1/3')).toBe(400);
    expect(to(s, 'Pot')).toBe(700);
  });
});

describe('default size and slider', () => {
  it.each([
    ['unopened preflop', preflop(), 330],
    ['facing a raise preflop', preflop({ currentBet: 450, minTo: 750 }), 1350],
    ['unbet flop', flop({ currentBet: 0, toCall: 0, minTo: 100 }), 500],
    ['bet flop', flop(), 900],
    ['short stack', flop({ maxTo: 700 }), 700],
  ])('%s', (_name, s, expected) => expect(defaultSize(s)).toBe(expected));

  it('slider step: half a big blind preflop, 5 % of the pot postflop when larger', () => {
    expect(sliderStep(preflop())).toBe(75);
    expect(sliderStep(flop())).toBe(50);
    expect(sliderStep(flop({ pot: 4000 }))).toBe(200);
  });

  it('a typed size outside the legal range is brought inside it', () => {
    expect(legalSize(50, flop())).toBe(600);
    expect(legalSize(1e9, flop())).toBe(9000);
    expect(legalSize(Number.NaN, flop())).toBe(600);
    expect(legalSize(777.4, flop())).toBe(777);
  });
});

describe('units of the amounts', () => {
  it.each([
    ['chips', true, 'chips'],
    ['chips', false, 'chips'],
    ['bb', true, 'bb'],
    ['bb', false, 'chips'], // stacks in chips, bets still in bb
  ])('units %s with stackBB %s: stacks in %s', async (units, stackBB, expected) => {
    const { stackUnits } = await import('./amounts');
    expect(stackUnits(units as string, stackBB as boolean)).toBe(expected);
  });
});

describe('the pressed preset', () => {
  const short = preflop({ minTo: 900, maxTo: 900 }); // every preset clamps to the all-in
  const deep = preflop();
  it.each([
    ['short stack, default size: only All-in', short, 900, null, 4],
    ['short stack, the player picked "2,5": that one', short, 900, 2, 2],
    ['deep, 2.2 bb: its own preset', deep, 330, null, 1],
    ['deep, picked "3 bb" then the slider moved away: none', deep, 500, 3, -1],
    ['deep, all-in: All-in', deep, 15000, null, 4],
  ] as const)('%s', (_name, spot, size, picked, want) => {
    expect(pressedPreset(presets(spot), size, picked)).toBe(want);
  });
});

describe('the amount box unit', () => {
  it.each([
    [330, 150, 'bb', 2.2],
    [1000, 150, 'bb', 6.7],
    [330, 150, 'chips', 330],
  ] as const)('%i chips at bb %i in %s shows %d', (size, bb, units, shown) => {
    expect(sizeInUnit(size, bb, units)).toBe(shown);
    if (units === 'chips') expect(sizeFromUnit(shown, bb, units)).toBe(size);
  });
  it('a typed number of big blinds becomes chips', () => {
    expect(sizeFromUnit(2.5, 150, 'bb')).toBe(375);
  });
});
