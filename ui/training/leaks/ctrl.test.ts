import { beforeEach, describe, expect, it } from 'vitest';
import { useLanguage } from '../../app/i18n';
import type { HandRecord } from '../../tournament/record';
import { replaySteps } from '../../tournament/history/replay';
import type { Cat, DecisionRecord, LeakReport, LeaksApi, MistakeRow, ReportArgs, ReplayView } from './api';
import { LeaksCtrl, type LeakStore } from './ctrl';
import { decisionStep, ReplayCtrl, STEP_MS, type Ticker } from './replay_ctrl';

// Three-handed: Ana (BTN) raises, Bo (SB) folds, the hero (BB) calls at event
// 8, then the flop and Ana's bet that the hero folds to; Ana shows nothing.
function hand(): HandRecord {
  const seat = (name: string, id: string, stack: number, hole: number[]) => ({ name, id, stack, hole, hero: id === 'hero' });
  return {
    id: 77, level: 1, sb: 50, bb: 100, ante: 0, button: 1, tableNo: 1, n: 3,
    seats: [seat('Gil', 'hero', 3000, [48, 44]), seat('Ana', 'p1', 3000, [0, 5]), seat('Bo', 'p2', 3000, [20, 21])],
    events: [
      { kind: 'sb', seat: 2, amount: 50 }, { kind: 'bb', seat: 0, amount: 100 }, { kind: 'deal' },
      { kind: 'action', seat: 1, action: 'raise', street: 0, amount: 250, to: 250 },
      { kind: 'action', seat: 2, action: 'fold', street: 0 },
      { kind: 'action', seat: 0, action: 'call', street: 0, amount: 150, to: 250 },
      { kind: 'street', street: 1, cards: [1, 14, 30] },
      { kind: 'action', seat: 0, action: 'check', street: 1 },
      { kind: 'action', seat: 1, action: 'bet', street: 1, amount: 300, to: 300 },
      { kind: 'action', seat: 0, action: 'fold', street: 1 },
      { kind: 'uncalled', seat: 1, amount: 300 },
      { kind: 'win', seat: 1, amount: 550, pot: 0 },
    ],
    board: [1, 14, 30],
    verdicts: [],
    heroNet: -250,
    text: '',
  };
}

const decision = (over: Partial<DecisionRecord> = {}): DecisionRecord => ({
  t: 1_700_000_000_000, tid: 'sng:1', hid: 77, at: 5, kind: 'bbDefend', label: 'BB vs BTN', pos: 'BB', n: 3, eff: 30,
  hand: 'KQs', cls: 14, cat: 'fold', taken: 'Fold', best: 'Call', bestFreqs: 'Call 80%', f: [0.2, 0.8, 0, 0], loss: 0.9,
  close: false, exact: true, src: 'solveur', icm: false, pn: 'call', ...over,
});

const text = (s: string) => ({ fr: s, en: s });
const view = (over: Partial<ReplayView> = {}): ReplayView => ({
  title: text('Replay: KQs'), dateText: text('Nov 14'), stakeText: text('−0.9 BB at stake'), prompt: text('Your turn'),
  buttons: [{ cat: 'fold', label: text('Fold') }, { cat: 'passive', label: text('Call') }], hand: hand(), best: 'passive',
  sourceText: text('Source: x'), ...over,
});

// A ticker the test drives by hand: `tick()` runs the pending callback once.
function manualTicker() {
  let fn: (() => void) | null = null;
  let period = 0;
  const ticker: Ticker = {
    every(ms, f) {
      period = ms;
      fn = f;
      return () => {
        fn = null;
      };
    },
  };
  return { ticker, tick: () => fn?.(), running: () => fn !== null, period: () => period };
}

beforeEach(() => useLanguage('en'));

describe('replay of a mistake', () => {
  it('the decision state is the last one made by an event before the decision', () => {
    const steps = replaySteps(hand());
    // steps: deal (event 2), raise (3), fold (4), call (5), flop (6), …
    const cases: [number, number][] = [[5, 2], [3, 0], [4, 1], [0, 0], [99, steps.length - 1]];
    for (const [at, want] of cases) expect([at, decisionStep(steps, at)]).toEqual([at, want]);
  });

  it('advances every 650 ms and stops at the decision', () => {
    const m = manualTicker();
    let redraws = 0;
    const c = new ReplayCtrl(decision(), view(), hand(), () => null, () => redraws++, m.ticker);
    expect(m.period()).toBe(STEP_MS);
    expect([c.at, c.atDecision]).toEqual([0, false]);
    m.tick();
    m.tick();
    expect([c.at, c.atDecision, m.running()]).toEqual([2, true, false]);
    m.tick();
    expect(c.at).toBe(2);
    expect(redraws).toBe(2);
  });

  it('"Go to my decision" jumps there and stops the timer; closing stops it too', () => {
    const m = manualTicker();
    const c = new ReplayCtrl(decision(), view(), hand(), () => null, () => {}, m.ticker);
    c.goToDecision();
    expect([c.at, m.running()]).toEqual([2, false]);
    const d = new ReplayCtrl(decision(), view(), hand(), () => null, () => {}, m.ticker);
    d.close();
    expect(m.running()).toBe(false);
  });

  it('opponents stay hidden until the player has answered and gone past the decision', () => {
    const m = manualTicker();
    const asked: (Cat | null)[] = [];
    const grade = (cat: Cat | null) => {
      asked.push(cat);
      return view({ right: cat === 'passive', rows: [] });
    };
    const c = new ReplayCtrl(decision(), view(), hand(), grade, () => {}, m.ticker);
    c.goToDecision();
    c.next();
    expect([c.pastDecision, c.opponentsVisible]).toEqual([true, false]);
    c.prev();
    c.choose('passive');
    expect([asked, c.chosen, c.verdict?.right, c.opponentsVisible]).toEqual([['passive'], 'passive', true, false]);
    c.next();
    expect(c.opponentsVisible).toBe(true);
    for (let i = 0; i < 20; i++) c.next();
    expect(c.at).toBe(c.steps.length - 1);
    for (let i = 0; i < 20; i++) c.prev();
    expect(c.at).toBe(0);
  });
});

describe('the Leaks tab', () => {
  const report = (over: Partial<LeakReport> = {}) => ({ count: 1, empty: false, periodEmpty: false, ...over }) as LeakReport;
  const mistake = (replayable: boolean): MistakeRow =>
    ({ rank: 1, loss: 0.9, key: 'sng:1|77', replayable, decision: decision() }) as unknown as MistakeRow;

  function setup(api: Partial<LeaksApi> = {}) {
    const calls: ReportArgs[] = [];
    let cleared = 0;
    const store: LeakStore = { texts: () => ({ log: 'LOG', hands: 'HANDS', icmLog: 'ICM', learn: 'LEARN' }), hands: () => 'HANDS', clear: () => cleared++ };
    const full: LeaksApi = {
      report: (a) => {
        calls.push(a);
        return report();
      },
      replay: () => view(),
      ...api,
    };
    const m = manualTicker();
    const ctrl = new LeaksCtrl(full, store, () => {}, () => 1_700_000_000_000, m.ticker);
    return { ctrl, calls, cleared: () => cleared, ticker: m };
  }

  it('reads the stored texts on opening, 30 days by default, and again on a period change', () => {
    const { ctrl, calls } = setup();
    expect(calls).toHaveLength(1);
    expect(calls[0]).toMatchObject({ log: 'LOG', hands: 'HANDS', icmLog: 'ICM', learn: 'LEARN', period: 30, now: 1_700_000_000_000 });
    ctrl.setPeriod(30);
    expect(calls).toHaveLength(1);
    ctrl.setPeriod(7);
    ctrl.setPeriod(0);
    expect(calls.map((c) => c.period)).toEqual([30, 7, 0]);
  });

  it('a failing report shows as an error, not as an empty log', () => {
    const { ctrl } = setup({ report: () => { throw new Error('bad'); } });
    expect([ctrl.report, ctrl.error]).toEqual([null, true]);
  });

  it('opens a replay only for a kept hand the core finds', () => {
    const replays: unknown[][] = [];
    const noHand = setup({ replay: () => view({ hand: null }) });
    noHand.ctrl.openReplay(mistake(true));
    expect(noHand.ctrl.replay).toBeNull();
    const { ctrl, ticker } = setup({ replay: (...a) => (replays.push(a), view()) });
    ctrl.openReplay(mistake(false));
    expect(ctrl.replay).toBeNull();
    ctrl.openReplay(mistake(true));
    expect(ctrl.replay?.hand.id).toBe(77);
    expect(replays[0].slice(1, 3)).toEqual([null, 'HANDS']);
    ctrl.replay!.choose('fold');
    expect(replays[1].slice(1, 2)).toEqual(['fold']);
    ctrl.closeReplay();
    expect([ctrl.replay, ticker.running()]).toEqual([null, false]);
  });

  it('clearing empties the store and reads the report again', () => {
    const { ctrl, calls, cleared } = setup();
    ctrl.clearHistory();
    expect([cleared(), calls.length]).toEqual([1, 2]);
  });
});
