import { beforeEach, describe, expect, it } from 'vitest';
import { useLanguage } from '../../app/i18n';
import { handBadge, positionLabels, type HandRecord } from '../record';
import { nextStreetStep, replaySteps } from './replay';
import { timeline } from './timeline';

// Three-handed, antes of 10 each: the hero (BTN) raises, SB folds, BB calls;
// flop check, hero bets, BB folds; the bet comes back uncalled.
function record(): HandRecord {
  const seat = (name: string, id: string, stack: number, hole: number[]) => ({ name, id, stack, hole, hero: id === 'hero' });
  return {
    id: 1234567, level: 2, sb: 50, bb: 100, ante: 10, button: 0, tableNo: 4, n: 3,
    seats: [seat('Gil', 'hero', 5000, [48, 44]), seat('Ana', 'p1', 3000, [0, 5]), seat('Bo', 'p2', 4000, [20, 21])],
    events: [
      { kind: 'ante', seat: 0, amount: 10 }, { kind: 'ante', seat: 1, amount: 10 }, { kind: 'ante', seat: 2, amount: 10 },
      { kind: 'sb', seat: 1, amount: 50 }, { kind: 'bb', seat: 2, amount: 100 }, { kind: 'deal' },
      { kind: 'action', seat: 0, action: 'raise', street: 0, amount: 250, to: 250 },
      { kind: 'action', seat: 1, action: 'fold', street: 0 },
      { kind: 'action', seat: 2, action: 'call', street: 0, amount: 150, to: 250 },
      { kind: 'street', street: 1, cards: [1, 14, 30] },
      { kind: 'action', seat: 2, action: 'check', street: 1 },
      { kind: 'action', seat: 0, action: 'bet', street: 1, amount: 300, to: 300 },
      { kind: 'action', seat: 2, action: 'fold', street: 1 },
      { kind: 'uncalled', seat: 0, amount: 300 },
      { kind: 'win', seat: 0, amount: 580, pot: 0 },
    ],
    board: [1, 14, 30],
    verdicts: [{ at: 6, v: { evaluated: true, evLossBB: 0.7, close: false, reason: 'x' } }, { at: 11, v: { evaluated: true, evLossBB: 3, close: true } }],
    heroNet: 320,
    text: '',
  };
}

beforeEach(() => useLanguage('en'));

describe('a kept hand read back', () => {
  it('names positions and grades the worst mistake, close spots aside', () => {
    expect(positionLabels(record())).toEqual(['BTN', 'SB', 'BB']);
    expect(handBadge(record())).toEqual({ kind: 'loss', lossBB: 0.7, grade: 'moyenne' });
    expect(handBadge({ ...record(), verdicts: [] })).toBeNull();
    expect(handBadge({ ...record(), verdicts: [{ at: 6, v: { evaluated: true, evLossBB: 0.01 } }] })).toEqual({ kind: 'ok' });
  });

  it('timeline: sections per street, pots after each row, verdicts on their event', () => {
    const { sections, result } = timeline(record());
    expect(sections.map((s) => s.title)).toEqual(['Preflop', 'Flop']);
    expect(sections[0].rows.map((r) => [r.who, r.text, r.potBB])).toEqual([
      ['You', 'raises to 2.5 bb', 4.3], ['Ana', 'folds', 4.3], ['Bo', 'calls 1.5 bb', 5.8],
    ]);
    expect(sections[0].rows[0].verdict?.evLossBB).toBe(0.7);
    expect([sections[1].potBB, sections[1].players]).toEqual([5.8, 2]);
    expect(sections[1].rows.at(-1)?.text).toBe('takes back the uncalled bet 3 bb');
    expect(result.wins).toEqual([{ seat: 0, who: 'You', amountBB: 5.8, shown: false }]);
  });

  it('replayer: chips conserved at every step, labels cleared on a new street', () => {
    const steps = replaySteps(record());
    expect(steps.map((s) => s.desc)).toEqual([
      'Deal', 'Gil: raise to 2.5 bb', 'Ana: folded', 'Bo: call 1.5 bb', 'Flop', 'Bo: check', 'Gil: bet to 3 bb', 'Bo: folded', 'Gil wins 5.8 bb',
    ]);
    for (const s of steps) expect(s.stacks.reduce((a, b) => a + b, 0) + s.pot + s.bets.reduce((a, b) => a + b, 0)).toBe(12000);
    expect(steps[4].labels).toEqual([null, 'Folded', null]);
    expect(steps[4].pot).toBe(580);
    expect(steps.at(-1)?.stacks).toEqual([5320, 2940, 3740]);
    expect(nextStreetStep(steps, 1)).toBe(4);
    expect(nextStreetStep(steps, 5)).toBe(8);
  });

  it('heads-up: the button and the big blind', () => {
    const r = record();
    r.seats[1] = null;
    expect(positionLabels(r)).toEqual(['BTN', null, 'BB']);
  });
});
