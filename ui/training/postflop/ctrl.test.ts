import { beforeEach, describe, expect, it } from 'vitest';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import { PostflopCtrl, type PostflopApi } from './ctrl';
import { readScores, type Decision, type Grade, type PostflopHand } from './model';

let local: MemoryStore;
beforeEach(() => {
  local = new MemoryStore();
  useStores(local);
});

const hand = (handle: number, over = false): PostflopHand =>
  ({ handle, over: over ? { reason: 'fin', text: 'Showdown.' } : null, table: { question: 'q' } }) as unknown as PostflopHand;
const decision = (grade: Grade | null): Decision => ({ table: {} as Decision['table'], chosen: 0, advice: null, grade });

// A core that answers deals from a script and records their arguments.
function fakeApi(deals: ReturnType<PostflopApi['deal']>[], answers: { decision: Decision; hand: PostflopHand }[] = []) {
  const calls: Parameters<PostflopApi['deal']>[0][] = [];
  const listeners: [(p: string) => void, (p: string) => void][] = [];
  const api: PostflopApi = {
    index: () => ({ spots: [], flops: [{ spot: 's', flop: 'AsJs6s', cls: 'c', clsLabel: 'c', exploit: 0.2, isoCount: 4 }] }),
    deal: (args) => (calls.push(structuredClone(args)), deals.shift()!),
    answer: () => answers.shift()!,
    close: () => {},
    onAsset: (ok, failed) => (listeners.push([ok, failed]), () => {}),
  };
  return { api, calls, installed: (p: string) => listeners.forEach(([ok]) => ok(p)), failed: (p: string) => listeners.forEach(([, f]) => f(p)) };
}

const STATE = { a: 1, b: 2, c: 3, d: 4 };

describe('postflop training controller', () => {
  it('retries a loading flop with the same generator state, and leaves a failed one out', () => {
    const f = fakeApi([
      { status: 'loading', flop: 'AsJs6s' },
      { status: 'ok', hand: hand(1), state: STATE },
      { status: 'loading', flop: 'KsKh2d' },
      { status: 'none' },
    ]);
    const c = new PostflopCtrl(f.api, () => {}, 99);
    c.launch();
    expect(c.loading).toBe('AsJs6s');
    expect(c.hand).toBeNull();
    f.installed('postflop/s/AsJs6s.bin');
    expect(c.hand?.handle).toBe(1);
    expect(f.calls[1]).toEqual(f.calls[0]); // same seed, no state yet: the same draw
    c.setSide(0);
    expect(f.calls[2].state).toEqual(STATE);
    expect(c.hand).toBeNull(); // "Loading the solution…", not the last hand
    f.failed('postflop/s/KsKh2d.bin');
    expect(c.noMatch).toBe(true);
    c.setSide(1);
    expect(f.calls[3].exclude).toEqual(['KsKh2d']);
  });

  it('counts graded decisions only, and stores the running totals', () => {
    const wrong: Grade = { evLoss: 0.4, correct: false, severity: 'imprecision', best: 1 };
    const right: Grade = { evLoss: 0.02, correct: true, severity: 'correct', best: 1 };
    const f = fakeApi(
      [{ status: 'ok', hand: hand(1), state: STATE }, { status: 'ok', hand: hand(2), state: STATE }],
      [
        { decision: decision(wrong), hand: hand(1) },
        { decision: decision(null), hand: hand(1) },
        { decision: decision(right), hand: hand(1, true) },
      ],
    );
    const c = new PostflopCtrl(f.api, () => {}, 1);
    c.launch();
    c.answer(0);
    c.answer(0); // an answer is shown: ignored until "Continue"
    c.next();
    c.answer(1);
    c.next();
    c.answer(2);
    expect(c.session).toEqual({ n: 2, correct: 1, evLost: 0.4, hands: 1 });
    expect(JSON.parse(local.getItem(KEY.postflop)!)).toEqual({ n: 2, correct: 1, evLost: 0.4, hands: 1 });
    c.next(); // the hand is over: a new one
    expect(c.hand?.handle).toBe(2);
  });

  it.each([
    ['{not json', { n: 0, correct: 0, evLost: 0, hands: 0 }],
    ['[1,2]', { n: 0, correct: 0, evLost: 0, hands: 0 }],
    ['{"n":5,"correct":9,"evLost":-2,"hands":"x"}', { n: 5, correct: 5, evLost: 0, hands: 0 }],
    ['{"n":8,"correct":6,"evLost":1.5,"hands":3}', { n: 8, correct: 6, evLost: 1.5, hands: 3 }],
  ])('reads stored scores %s over zeros', (text, want) => {
    local.setItem(KEY.postflop, text);
    local.setItem(KEY.pfDrill, '{other');
    expect(readScores()).toEqual(want);
    expect(local.getItem(KEY.pfDrill)).toBe('{other');
  });
});
