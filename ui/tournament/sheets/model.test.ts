import { describe, expect, it } from 'vitest';
import { useLanguage } from '../../app/i18n';
import type { RangeSheet } from './api';
import { actionList, gridActions, initialPlayers, playsShare, potOddsRows, sheetTabs, shoveRows, situationLine } from './model';

describe('sheets', () => {
  it('lists the situation tab only with a seat in a running hand', () => {
    useLanguage('fr');
    expect(sheetTabs(true).map((x) => x.label)).toEqual(['Ma situation', 'Cotes du pot', 'Push/fold', 'Opens', 'Équités', 'ICM']);
    useLanguage('en');
    expect(sheetTabs(false).map((x) => x.label)).toEqual(['Pot odds', 'Push/fold', 'Opens', 'Equities', 'ICM']);
  });

  it('computes the pot-odds and shove thresholds with one fixed decimal', () => {
    useLanguage('en');
    const bets = potOddsRows();
    expect(bets.map((r) => r.bet)).toEqual(['25% of the pot', '33.3% of the pot', '50% of the pot', '66.7% of the pot', '75% of the pot',
      '100% of the pot', '125% of the pot', '150% of the pot', '200% of the pot', '300% of the pot']);
    expect(bets[1]).toEqual({ bet: '33.3% of the pot', odds: '4.0:1', needed: '20.0%' });
    expect(bets[5]).toMatchObject({ odds: '2.0:1', needed: '33.3%' });
    expect(bets[2].needed).toBe('25.0%');
    const shove = shoveRows();
    expect(shove[2]).toEqual({ stack: '10 BB', toCall: '9 BB', pot: '20 BB', needed: '45.0%' });
    useLanguage('fr');
    expect(potOddsRows()[1]).toEqual({ bet: '33,3 % du pot', odds: '4,0 : 1', needed: '20,0 %' });
    expect(shoveRows()[0].needed).toBe('40,0 %');
  });

  it('labels and sums the coach data actions of a decision', () => {
    useLanguage('en');
    const range = [Array(169).fill(0.25), Array(169).fill(0.7), Array(169).fill(0.05)];
    const sheet: RangeSheet = {
      key: 'F4', seat: 4, position: 'SB', level: 0, actions: ['fold', 'limp', 'raise', 'allin'],
      sizes: [0, 1, 3, 20], range: [range[0], range[1], Array(169).fill(0), range[2]], total: [0.081, 0.653, 0.004, 0.262],
    };
    expect(gridActions(sheet)).toEqual([{ kind: 'fold' }, { kind: 'limp' }, { kind: 'raise', size: 3, raiseLevel: 1 }, { kind: 'allin', size: 20 }]);
    // In the grid's order; an action under 0.5% is left out.
    expect(actionList(sheet, sheet.total)).toBe('All-in 20 BB 26.2% · Limp 65.3% · Fold 8.1%');
    expect(actionList(sheet, sheet.total, 0)).toBe('All-in 20 BB 26% · Limp 65% · Fold 8%');
    expect(playsShare(sheet)).toBeCloseTo(0.919);
    const facing = { ...sheet, level: 1, actions: ['fold', 'call', 'raise'], sizes: [0, 2.2, 7] };
    expect(gridActions(facing).slice(1)).toEqual([{ kind: 'call', size: 2.2 }, { kind: 'raise', size: 7, raiseLevel: 2 }]);
  });

  it('writes the situation line with antes only when there are some', () => {
    const s = { players: 2, effective: 9.4, antes: 0, position: 'BTN', positionIndex: -1, seat: 0, heroClass: 0, className: 'AA' };
    useLanguage('fr');
    expect(situationLine(s)).toBe('Tête-à-tête · tu es BTN · 9,4 BB effectifs.');
    useLanguage('en');
    expect(situationLine({ ...s, players: 6, antes: 1.2 })).toBe('6-handed · you are BTN · 9.4 BB effective · 1.2 BB of antes.');
  });

  it('starts the opens on the table size of the game, clamped, or nine-handed', () => {
    expect([initialPlayers(6, 9), initialPlayers(null, 7), initialPlayers(null, 1), initialPlayers(null, null), initialPlayers(10, 10)]).toEqual([6, 7, 2, 9, 9]);
  });
});
