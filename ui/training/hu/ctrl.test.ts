import { beforeEach, describe, expect, it } from 'vitest';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import type { HuApi, HuQuestion } from './api';
import { defaultHuOptions, emptyHuScores, HuCtrl, readHuOptions, readHuScores } from './ctrl';
import { readIcmScores, readStoredSpots } from '../icm_drills/ctrl';

let local: MemoryStore;
beforeEach(() => {
  local = new MemoryStore();
  useStores(local);
});

// A core stand-in: every question is of the first chosen family, two actions;
// the first is the best, the second 0.4 BB worse and played 12% of the time.
function fakeApi(): HuApi & { drawn: number } {
  const api = {
    drawn: 0,
    available: () => true,
    next: (_from: unknown, o: { families: string[] }) => {
      api.drawn++;
      const q = { family: o.families[0], actions: [{}, {}], freq: [0.88, 0.12], ev: [1, 0.6] } as unknown as HuQuestion;
      return { question: q, state: { a: 1, b: 2, c: 3, d: api.drawn } };
    },
    grade: (q: HuQuestion, chosen: number) => {
      const evLoss = q.ev[0] - q.ev[chosen];
      const correct = q.freq[chosen] >= 0.1 || evLoss < 0.05;
      return { chosen, best: 0, bests: [0], evLoss, correct: chosen === 1 ? false : correct, severity: '', label: '', colour: '' };
    },
  };
  return api;
}

describe('stored drill records', () => {
  it('fall back to their defaults field by field without touching other records', () => {
    const cases: [string, string, () => unknown, unknown][] = [
      [KEY.drill, '{not json', readHuScores, emptyHuScores()],
      [KEY.drill, '{"n": 4, "correct": 9, "evLost": 1}', readHuScores, emptyHuScores()], // more right than played
      [KEY.drill, '{"n": 4, "correct": 2, "evLost": 1.5, "by": {"deep": {"n": 1, "correct": 1, "evLost": 0}, "x": 3}}', readHuScores,
        { n: 4, correct: 2, evLost: 1.5, by: { deep: { n: 1, correct: 1, evLost: 0 } } }],
      [KEY.drillOpts, '[1, 2]', readHuOptions, defaultHuOptions()],
      [KEY.drillOpts, '{"families": [], "stack": "13", "ante": "both", "focus": "hard"}', readHuOptions,
        { ...defaultHuOptions(), ante: 'both', focus: 'hard' }],
      [KEY.icmDrill, '{"ev": {"n": 2, "ok": 1}, "icm": {"n": 1, "ok": 3}}', readIcmScores,
        { ev: { n: 2, ok: 1 }, icm: { n: 0, ok: 0 }, bubble: { n: 0, ok: 0 }, deal: { n: 0, ok: 0 } }],
      [KEY.icmSpots, '{"a": 1}', readStoredSpots, []],
    ];
    for (const [key, text, read, want] of cases) {
      local.setItem(key, text);
      local.setItem(KEY.quick, 'other');
      expect(read(), `${key} ${text}`).toEqual(want);
      expect(local.getItem(key)).toBe(text);
      expect(local.getItem(KEY.quick)).toBe('other');
    }
  });

  it('skips stored call spots whose figures cannot be read', () => {
    const good = { hand: 'AJo', handId: 3, took: 'call', eq: 0.5, chipNeed: 0.45, fold: 10, win: 20, lose: 0 };
    local.setItem(KEY.icmSpots, JSON.stringify([good, { ...good, eq: 'x' }, { ...good, took: 'raise' }, null]));
    expect(readStoredSpots()).toEqual([good]);
  });
});

describe('heads-up drill page', () => {
  it('counts the first answer of a question only and stores its family', () => {
    const api = fakeApi();
    const ctrl = new HuCtrl(api, () => {}, 1);
    ctrl.answer(1);
    ctrl.answer(0);
    expect(ctrl.session).toEqual({ n: 1, correct: 0, evLost: 0.4 });
    expect(JSON.parse(local.getItem(KEY.drill)!)).toEqual({ n: 1, correct: 0, evLost: 0.4, by: { sbOpen: { n: 1, correct: 0, evLost: 0.4 } } });
    ctrl.next();
    ctrl.answer(0);
    expect(readHuScores()).toMatchObject({ n: 2, correct: 1 });
  });

  it('stores every settings change and draws again; the last family stays on', () => {
    const api = fakeApi();
    const ctrl = new HuCtrl(api, () => {}, 1);
    const before = api.drawn;
    ctrl.toggleFamily('sbOpen');
    ctrl.toggleFamily('bbDefend');
    expect(ctrl.options.families).toEqual(['bbDefend']);
    ctrl.setFocus('hard');
    expect(readHuOptions()).toEqual({ ...defaultHuOptions(), families: ['bbDefend'], focus: 'hard' });
    expect(api.drawn).toBe(before + 3);
  });

  it('launches on a fresh question only when the shown one is answered', () => {
    const api = fakeApi();
    const ctrl = new HuCtrl(api, () => {}, 1);
    const first = ctrl.question;
    ctrl.launch();
    expect(ctrl.question).toBe(first);
    ctrl.answer(0);
    ctrl.quit();
    ctrl.launch();
    expect(ctrl.question).not.toBe(first);
    expect(ctrl.seated).toBe(true);
  });
});
