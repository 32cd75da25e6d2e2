import { describe, expect, it } from 'vitest';
import { gridModel } from '../../shared/range_grid/grid_model';
import { useLanguage } from '../../app/i18n';
import { FINAL_TABLE_REACH_FLOOR, playShares, premiumCells, premiumColour, premiumLegend } from './premium';

describe('risk premium colour', () => {
  it.each([
    [0, '#1A2228'],
    [0.0299, '#1A2228'],
    [-0.0299, '#1A2228'],
    [0.03, 'rgba(79, 164, 107, 0.2725)'],
    [-0.03, 'rgba(214, 96, 86, 0.2725)'],
    [0.5, 'rgba(79, 164, 107, 0.625)'],
    [-0.5, 'rgba(214, 96, 86, 0.625)'],
    [1, 'rgba(79, 164, 107, 1)'],
    [-1, 'rgba(214, 96, 86, 1)'],
    [Number.NaN, '#1A2228'],
  ])('d = %s → %s', (d, colour) => {
    expect(premiumColour(d)).toBe(colour);
  });

  it('reads play shares from an action-major strategy and darkens classes that hardly arrive', () => {
    // Two actions, fold first: ICM folds class 0 entirely and class 1 half,
    // chips play both; class 2 plays the same.
    const icm = new Array(2 * 169).fill(0);
    const chip = new Array(2 * 169).fill(0);
    icm[0] = 1; icm[1] = 0.5; icm[169] = 0; icm[170] = 0.5;
    chip[169] = 1; chip[170] = 1;
    for (let c = 2; c < 169; c++) { icm[169 + c] = 1; chip[169 + c] = 1; }
    const ip = playShares(icm, 0), cp = playShares(chip, 0);
    expect([ip[0], ip[1], ip[2], cp[0]]).toEqual([0, 0.5, 1, 1]);
    expect(playShares(icm, -1).every((x) => x === 1)).toBe(true);
    const cells = premiumCells(ip, cp);
    expect(cells.backgrounds.slice(0, 3)).toEqual(['rgba(214, 96, 86, 1)', 'rgba(214, 96, 86, 0.625)', '#1A2228']);
    useLanguage('en');
    expect(premiumCells(ip, cp).titles[1]).toBe('AKs: played 50% under ICM, 100% in chips (−50 pts)');
    const reach = new Array(169).fill(1);
    reach[0] = 0.0049;
    reach[1] = 0.005;
    const model = gridModel({ actions: [{ kind: 'fold' }, { kind: 'call' }], freqs: [], reach, reachFloor: FINAL_TABLE_REACH_FLOOR, ...cells });
    expect([model.cells[0].dark, model.cells[0].background, model.cells[1].dark, model.cells[1].background])
      .toEqual([true, '#0F1417', false, 'rgba(214, 96, 86, 0.625)']);
  });

  it('has the legend with or without "same"', () => {
    useLanguage('fr');
    expect(premiumLegend(true).map((e) => e.label)).toEqual(['ICM plus serré', 'ICM plus large', 'même chose']);
    useLanguage('en');
    expect(premiumLegend(false).map((e) => e.label)).toEqual(['ICM tighter', 'ICM looser']);
    expect(premiumLegend(true)[2].colour).toBe('#1A2228');
  });
});
