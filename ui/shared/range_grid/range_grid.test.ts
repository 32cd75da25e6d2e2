import { describe, expect, it } from 'vitest';
import { actionLabel, actionStyle, cellSegments, COLOURS, segmentsBackground, type GridAction } from './actions';
import { CLASS_NAMES, cellLabel, gridModel, weightFreqs } from './grid_model';
import { useLanguage } from '../../app/i18n';

const open: GridAction[] = [
  { kind: 'fold' },
  { kind: 'call', size: 1 },
  { kind: 'raise', size: 2.5, raiseLevel: 1 },
  { kind: 'allin', size: 20 },
  { kind: 'raise', size: 4, raiseLevel: 1 },
];

function uniform(freqs: number[]): number[][] {
  return Array.from({ length: 169 }, () => freqs);
}

describe('range grid', () => {
  it('lays out the 169 classes with short labels', () => {
    expect([CLASS_NAMES[0], CLASS_NAMES[1], CLASS_NAMES[12], CLASS_NAMES[13], CLASS_NAMES[14], CLASS_NAMES[156], CLASS_NAMES[167], CLASS_NAMES[168]])
      .toEqual(['AA', 'AKs', 'A2s', 'AKo', 'KK', 'A2o', '32o', '22']);
    expect(new Set(CLASS_NAMES).size).toBe(169);
    expect([cellLabel(0), cellLabel(1), cellLabel(168)]).toEqual(['AA', 'AKs', '22']);
  });

  it('draws all-in, raises largest first, passive, then fold', () => {
    const style = actionStyle(open);
    const segs = cellSegments(style, open, [0.1, 0.2, 0.3, 0.15, 0.25]);
    expect(segs.map((g) => g.action)).toEqual([3, 4, 2, 1, 0]);
    expect(segs.map((g) => g.colour)).toEqual([COLOURS.allin, COLOURS.raise, COLOURS.smallRaise, COLOURS.passive, COLOURS.fold]);
    expect(segmentsBackground(segs)).toBe(
      `linear-gradient(to right, ${COLOURS.allin} 0% 15%, ${COLOURS.raise} 15% 40%, ${COLOURS.smallRaise} 40% 70%, ${COLOURS.passive} 70% 90%, ${COLOURS.fold} 90% 100%)`);
  });

  it('skips slivers under 0.1%, folds the rest, and paints one segment plain', () => {
    const style = actionStyle(open);
    const sliver = cellSegments(style, open, [0, 0.0009, 0.9991, 0, 0]);
    expect(sliver.map((g) => g.action)).toEqual([2]);
    expect(segmentsBackground(sliver)).toBe(COLOURS.smallRaise);
    // A shove chart lists only the shove: what the weight leaves is folded.
    const shove: GridAction[] = [{ kind: 'allin' }];
    const half = cellSegments(actionStyle(shove), shove, [0.6]);
    expect(half.map((g) => [g.action, g.colour])).toEqual([[0, COLOURS.allin], [-1, COLOURS.fold]]);
    expect(half[1].share).toBeCloseTo(0.4);
  });

  it('darkens cells under the reach floor and lists only the colours in use', () => {
    const reach = Array.from({ length: 169 }, (_, i) => (i === 0 ? 0.007 : 1));
    const freqs = uniform([0.5, 0, 0.5, 0, 0]);
    freqs[0] = [0, 0, 0, 1, 0]; // the only all-in is in a dark cell
    useLanguage('en');
    const standard = gridModel({ actions: open, freqs, reach, hero: 14 });
    expect(standard.cells[0].dark).toBe(true);
    expect(standard.cells[0].background).toBe(COLOURS.dark);
    expect(standard.cells[14].hero).toBe(true);
    expect(standard.legend.map((e) => e.label)).toEqual(['Open 2.5 BB', 'Fold']);
    const sixMax = gridModel({ actions: open, freqs, reach, reachFloor: 0.005 });
    expect(sixMax.cells[0].dark).toBe(false);
    expect(sixMax.legend.map((e) => e.label)).toEqual(['All-in 20 BB', 'Open 2.5 BB', 'Fold']);
  });

  it('keeps class labels but no colours or frequencies when hidden', () => {
    const m = gridModel({ actions: open, freqs: uniform([0, 0, 1, 0, 0]), hidden: true, hero: 1 });
    expect(m.cells.map((c) => c.label)).toEqual(CLASS_NAMES.map((_, i) => cellLabel(i)));
    expect(m.cells.every((c) => c.background === null)).toBe(true);
    expect(m.cells[1]).toMatchObject({ hero: true, title: 'AKs' });
    expect(m.legend).toEqual([]);
  });

  it('writes tooltips with whole percentages and EV', () => {
    useLanguage('fr');
    const m = gridModel({ actions: open, freqs: uniform([0.25, 0, 0.75, 0, 0]), ev: Array(169).fill([0, 0, 1.234, 0, 0]) });
    expect(m.cells[168].title).toBe('22\nOpen 2,5 BB : 75 % · EV +1,23 BB\nFold : 25 % · EV 0 BB');
    const chart = gridModel({ actions: [{ kind: 'allin' }], freqs: weightFreqs(Array(169).fill(1)) });
    expect(chart.cells[0].background).toBe(COLOURS.allin);
    expect(chart.cells[0].title).toBe('AA\nTapis : 100 %');
  });

  it('labels raises by their place in the hand', () => {
    useLanguage('en');
    expect([
      actionLabel({ kind: 'raise', size: 2.2, raiseLevel: 1 }),
      actionLabel({ kind: 'raise', size: 7, raiseLevel: 2 }),
      actionLabel({ kind: 'raise', size: 16, raiseLevel: 3 }),
      actionLabel({ kind: 'raise' }),
      actionLabel({ kind: 'call', size: 1.5 }),
    ]).toEqual(['Open 2.2 BB', '3-bet 7 BB', 'Raise 16 BB', 'Raise', 'Call 1.5 BB']);
    useLanguage('fr');
    expect(actionLabel({ kind: 'raise', size: 16, raiseLevel: 3 })).toBe('Relance 16 BB');
    expect(actionLabel({ kind: 'allin', size: 12.5 })).toBe('Tapis 12,5 BB');
  });
});

describe('reach fading of the training drills', () => {
  it('fades cells reached under half the time and says how often they get here', () => {
    const reach = Array(169).fill(1);
    reach[0] = 0.2;
    reach[1] = 0.005;
    reach[2] = 0.7;
    const actions = [{ kind: 'raise' as const, size: 2.5 }];
    const m = gridModel({ actions, freqs: Array(169).fill([1]), reach, fadeByReach: true });
    expect(m.cells.slice(0, 4).map((c) => c.opacity)).toEqual([0.55 + 0.45 * 0.2, 0.55, null, null]);
    expect(m.cells[2].title.split('\n').pop()).toBe('arrive ici 70 % du temps');
    expect(m.cells[3].title).not.toContain('arrive ici');
    expect(gridModel({ actions, freqs: Array(169).fill([1]), reach }).cells[0].opacity).toBeNull();
  });
});
