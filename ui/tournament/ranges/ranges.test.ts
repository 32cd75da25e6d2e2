import { describe, expect, it, vi } from 'vitest';
import { useLanguage } from '../../app/i18n';
import { useStores } from '../../app/storage';
import { gridModel } from '../../shared/range_grid/grid_model';
import type { HandEvent } from '../record';
import type { HandSeat, HandView } from '../api';
import { classIndex } from './ctrl';
import { heroHandLine, huLine, huPanel, type HuSource } from './hu';
import { setSixHidden, sixGrid, sixHidden, sixLine, sixTitle, type SixSpot } from './six';
import { readSections } from '../maths/view';

const seat = (stack: number, ante = 0): HandSeat => ({
  id: 'x', name: 'x', stack, startStack: stack, hole: [], folded: false, allIn: false, bet: 0, total: 0, ante, acted: false,
});

// Heads-up, seat 0 the small blind (button), big blind 100; stacks in chips.
function hu(events: Partial<HandEvent>[], stacks: [number, number] = [2000, 2000], ante = 0): HandView {
  return {
    handId: 1, n: 2, seats: [seat(stacks[0], ante), seat(stacks[1], ante)], button: 0, sbSeat: 0, bbSeat: 1, sb: 50, bb: 100, ante,
    board: [], street: 0, toAct: 0, currentBet: 100, minRaise: 100, deadAntes: 2 * ante,
    events: [{ kind: 'sb', seat: 0 }, { kind: 'bb', seat: 1 }, ...events] as HandEvent[], done: false, showdown: false, pots: [],
  };
}
const sb = (action: HandEvent['action'], to?: number, allIn = false): Partial<HandEvent> => ({ kind: 'action', seat: 0, action, to, allIn });
const bb = (action: HandEvent['action'], to?: number, allIn = false): Partial<HandEvent> => ({ kind: 'action', seat: 1, action, to, allIn });

// A coach-data stand-in: every node raises to `raise` BB; nodes in `absent` do not exist.
function source(raise: number, absent: string[] = [], calls: string[] = []): HuSource & { asked: string[] } {
  const asked: string[] = [];
  const row = (x: number) => Array(169).fill(x);
  return {
    asked,
    node(_d, _a, key) {
      asked.push(key);
      if (absent.includes(key)) return 'absent';
      return { actions: ['fold', 'call', 'raise', 'allin'], sizes: [0, 1, raise, 20], range: [row(0.1), row(0.2), row(0.6), row(0.1)] };
    },
    pushChart: (d) => (calls.push(`push ${d}`), row(0.5)),
    callRange: (s) => (calls.push(`call ${s}`), row(0.25)),
  };
}

describe('heads-up panel: spot from the preflop actions', () => {
  it.each([
    ['no action yet', [], 'sbFirst', 'sb', null],
    ['SB limps', [sb('call')], 'bbVsLimp', 'bb', null],
    ['SB raises to 2.5', [sb('raise', 250)], 'bbVsRaise', 'bb', 2.5],
    ['SB shoves', [sb('raise', 2000, true)], 'bbVsShove', 'bb', null],
    ['SB raises, BB 3-bets', [sb('raise', 250), bb('raise', 800)], 'sbVs3bet', 'sb', 8],
    ['SB limps, BB iso-raises', [sb('call'), bb('raise', 400)], 'sbVsIso', 'sb', 4],
    ['SB limps, BB checks: the limp spot stays', [sb('call'), bb('check')], 'bbVsLimp', 'bb', null],
  ] as const)('%s → %s', (_name, events, spot, toAct, raiseTo) => {
    expect(huLine(hu([...events]))).toEqual({ spot, toAct, raiseTo });
  });
});

describe('heads-up panel: chart source', () => {
  it.each([
    // [spot events, stack in chips (bb 100), push/fold?]
    ['sbFirst at 9.4 BB', [], 940, true],
    ['sbFirst at 9.5 BB', [], 950, false],
    ['bbVsShove at 9.4 BB', [sb('raise', 940, true)], 940, true],
    ['bbVsRaise at 9.4 BB stays with the solver', [sb('raise', 200)], 940, false],
  ] as const)('%s', (_n, events, stack, pushFold) => {
    useLanguage('en');
    const calls: string[] = [];
    const src = source(2, [], calls);
    const p = huPanel(hu([...events], [stack, 5000]), src);
    expect(p.pushFold).toBe(pushFold);
    if (pushFold) {
      expect(p.source).toBe('Nash push/fold (chip-EV)');
      expect(src.asked).toEqual([]);
      // The shove range at the real depth, the call against it at the depth rounded to 0.5 BB.
      expect(calls).toEqual([`push ${stack / 100}`, `call ${Math.round((stack / 100) * 2) / 2}`]);
      expect(p.charts.sb!.actions.map((a) => a.action)).toEqual(['allin', 'fold']);
    } else {
      expect(p.source).toBe('Preflop solver (Nash CFR+), heads-up 10 BB');
      expect(calls).toEqual([]);
    }
  });

  it('reads each side at the nodes of the spot and names the ante', () => {
    useLanguage('fr');
    const src = source(2.5);
    const p = huPanel(hu([sb('raise', 250), bb('raise', 800)], [2600, 2600], 100), src);
    // The SB's chart is its 3-bet node, masked by its first-in raise.
    expect(src.asked.slice(0, 2)).toEqual(['F0r|1-r', 'F0r|1']);
    expect(p.charts.sb!.mask![0]).toBe(0.6);
    expect(p.charts.bb!.mask).toBeNull();
    expect(p.source).toBe('Solveur préflop (Nash CFR+), tête-à-tête 25 BB, ante 2 BB');
  });

  it('a raise more than 15% off the solved size says what the solution assumed', () => {
    useLanguage('en');
    const label = (to: number) => huPanel(hu([sb('raise', to)]), source(2)).label;
    expect(label(230)).toBe('BB facing the SB raise, 20 BB (raise to 2.3 BB)');
    expect(label(240)).toBe('BB facing the SB raise, 20 BB (raise to 2.4 BB) — computed for a raise to 2 BB');
    useLanguage('fr');
    expect(label(300)).toBe('BB face à la relance de la SB, 20 BB (relance à 3 BB) — calculé pour une relance à 2 BB');
  });

  it('a node the tree does not have leaves that chart empty; no data at all is missing', () => {
    const p = huPanel(hu([sb('raise', 200), bb('raise', 600)], [1000, 1000]), source(2, ['F0r|1-r']));
    expect(p.charts.sb).toBeNull();
    expect(p.charts.bb).not.toBeNull();
    expect(p.missing).toBe(false);
    const none: HuSource = { node: () => 'missing', pushChart: () => [], callRange: () => [] };
    const q = huPanel(hu([]), none);
    expect(q.missing).toBe(true);
    expect(q.charts).toEqual({ sb: null, bb: null });
  });

  it('the hero line leaves out parts under 0.5% and names the passive action of the spot', () => {
    useLanguage('en');
    const chart = { actions: [{ action: 'fold', size: 0, freq: [0.304] }, { action: 'limp', size: 0, freq: [0.004] }, { action: 'raise', size: 2, freq: [0.692] }], mask: null };
    expect(heroHandLine('sbFirst', chart, 0, 'AA')).toBe('Your hand AA: raise 69% · fold 30%');
    const call = { actions: [{ action: 'call', size: 0, freq: [0.5] }, { action: 'fold', size: 0, freq: [0.5] }], mask: null };
    expect(heroHandLine('bbVsRaise', call, 0, 'AA')).toBe('Your hand AA: call 50% · fold 50%');
    expect(heroHandLine('bbVsLimp', { actions: [{ action: 'check', size: 0, freq: [1] }], mask: null }, 0, 'AA')).toBe('Your hand AA: check 100%');
  });
});

const spot = (over: Partial<SixSpot> = {}): SixSpot => ({
  n: 6, S: 20, ante: 1, realS: 20.3, realAnte: 1, role: 'CO', key: 'f-r', solution: 'm-6_20_1', label: 'UTG relance 2 → CO', raises: 1,
  heroActed: false, heroClass: 0, reach: null,
  actions: [
    { action: 'fold', size: 0, freq: Array(169).fill(0.5), ev: Array(169).fill(0) },
    { action: 'raise', size: 6, freq: Array(169).fill(0.5), ev: Array(169).fill(1.25) },
    { action: 'allin', size: 20, freq: Array(169).fill(0), ev: Array(169).fill(-2) },
  ],
  ...over,
});

describe('six-max panel', () => {
  it('title and decision line: heads-up or n players, the real stack when 0.5 BB away, the ante', () => {
    useLanguage('fr');
    expect(sixTitle(spot())).toBe('Range 6 joueurs · CO');
    expect(sixTitle(spot({ n: 2, role: 'SB' }))).toBe('Range tête-à-tête · SB');
    expect(sixLine(spot())).toBe('UTG relance 2 → CO · solution 20 BB, BB ante');
    expect(sixLine(spot({ realS: 22.4, ante: 0 }))).toBe('UTG relance 2 → CO · solution 20 BB (tapis effectif réel 22,4 BB), sans ante');
    useLanguage('en');
    expect(sixTitle(spot({ n: 3 }))).toBe('Range 3 players · CO');
    expect(sixLine(spot({ realS: 19.4, ante: 0 }))).toBe('UTG relance 2 → CO · solution 20 BB (actual effective stack 19.4 BB), no ante');
  });

  it('a raise facing one raise is a 3-bet; hidden keeps the labels without colours', () => {
    useLanguage('en');
    const shown = gridModel(sixGrid(spot(), false));
    expect(shown.legend.map((l) => l.label)).toEqual(['3-bet 6 BB', 'Fold']);
    expect(shown.cells[0].title).toContain('3-bet 6 BB: 50% · EV +1.25 BB');
    const hidden = gridModel(sixGrid(spot(), true));
    expect(hidden.cells.map((c) => c.label)).toEqual(shown.cells.map((c) => c.label));
    expect(hidden.cells.every((c) => c.background === null)).toBe(true);
    expect(hidden.legend).toEqual([]);
  });

  it('after the hero acted, classes he would not have played this way go dark (below 0.5%)', () => {
    const reach = Array(169).fill(1);
    reach[1] = 0.004;
    reach[2] = 0.006;
    const m = gridModel(sixGrid(spot({ heroActed: true, reach }), false));
    expect([m.cells[0].dark, m.cells[1].dark, m.cells[2].dark]).toEqual([false, true, false]);
    // Not acted yet: no mask even when a reach came along.
    expect(gridModel(sixGrid(spot({ heroActed: false, reach }), false)).cells[1].dark).toBe(false);
  });

  it('the hidden flag lives under its key, "0" hidden, shown by default', () => {
    const store = new Map<string, string>();
    useStores({ getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v), removeItem: (k) => void store.delete(k), key: () => null, length: 0, clear: () => store.clear() } as Storage);
    expect(sixHidden()).toBe(false);
    setSixHidden(true);
    expect(store.get('vaskel.six.grid.v1')).toBe('0');
    expect(sixHidden()).toBe(true);
    setSixHidden(false);
    expect(sixHidden()).toBe(false);
  });

  it('cards map to the grid: pairs on the diagonal, suited right of it', () => {
    // As = 12*4+0, Ks = 11*4+0, Kh = 11*4+1, 2c = 0*4+3
    expect(classIndex(48, 44)).toBe(1); // AKs
    expect(classIndex(48, 45)).toBe(13); // AKo
    expect(classIndex(48, 49)).toBe(0); // AA
    expect(classIndex(3, 2)).toBe(168); // 22
  });
});

describe('Maths dialog sections', () => {
  it('a failure is logged and leaves the list empty; sections pass through', () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(readSections(() => { throw new Error('boom'); })).toEqual([]);
    expect(err).toHaveBeenCalled();
    err.mockRestore();
    const s = [{ title: 'Pot', lines: ['Pot = 3 BB.'] }];
    expect(readSections(() => s)).toEqual(s);
    expect(readSections(() => [])).toEqual([]);
  });
});
