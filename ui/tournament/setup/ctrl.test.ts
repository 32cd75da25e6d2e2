import { describe, expect, it } from 'vitest';
import type { CatalogEntry } from './api';
import { anotherSeed, clampField, depthBand, fieldOfSlider, matches, NO_FILTERS, pastResults, playersBand, sliderOfField } from './ctrl';

describe('the custom form', () => {
  it('maps the player-count slider on a square-root scale and clamps typed sizes', () => {
    const slider: [number, number][] = [[0, 2], [500, 752], [1000, 3000], [48, 9]];
    for (const [pos, n] of slider) expect(fieldOfSlider(pos), `slider ${pos}`).toBe(n);
    for (const n of [2, 9, 300, 752, 3000]) expect(Math.abs(fieldOfSlider(sliderOfField(n)) - n)).toBeLessThanOrEqual(3);
    const typed: [unknown, number][] = [['', 2], ['abc', 2], [1, 2], [2.4, 2], ['300', 300], [9999, 3000], [Number.NaN, 2]];
    for (const [v, n] of typed) expect(clampField(v), String(v)).toBe(n);
  });

  it('draws another deal from the seed', () => {
    expect(anotherSeed(123)).toBe(974054);
    expect(anotherSeed(999_999_999)).toBe((999_999_999 * 7919 + 17) % 1e9);
  });
});

describe('the catalogue', () => {
  const entry = (id: string, players: number, depth: number, stage = 'debut', structure = 'standard') =>
    ({ id, playersAtStart: players, averageDepth: depth, stage, cfg: { structure } }) as unknown as CatalogEntry;

  it('bands players and depth as the filter rows read them', () => {
    const players: [number, string][] = [[2, '2'], [3, '3-6'], [6, '3-6'], [7, '7-9'], [9, '7-9'], [10, '10-300'], [300, '10-300'], [301, '300+']];
    for (const [p, band] of players) expect(playersBand(p), String(p)).toBe(band);
    const depth: [number, string][] = [[11, 'lt15'], [14.9, 'lt15'], [15, '15-30'], [29.5, '15-30'], [30, '30-60'], [60, '60+'], [100, '60+']];
    for (const [d, band] of depth) expect(depthBand(d), String(d)).toBe(band);
    const hu = entry('sc-hu-behind', 2, 20, 'scenario', 'turbo');
    expect(matches(hu, NO_FILTERS)).toBe(true);
    expect(matches(hu, { ...NO_FILTERS, players: '2', speed: 'turbo', stage: 'scenario', depth: '15-30' })).toBe(true);
    expect(matches(hu, { ...NO_FILTERS, speed: 'hyper' })).toBe(false);
  });

  it('sums past results of an entry', () => {
    const results = [
      { catalogId: 'tf-6', place: 4, objective: { id: 'icm', done: true } },
      { catalogId: 'tf-6', place: 2, objective: { id: 'icm', done: false } },
      { catalogId: 'tf-6', place: 0 }, // abandoned
      { catalogId: 'daily', place: 1 },
    ];
    expect(pastResults(results, 'tf-6')).toEqual({ n: 3, best: 2, objOk: 1, objN: 2 });
    expect(pastResults(results, 'tf-9')).toBeNull();
  });
});
