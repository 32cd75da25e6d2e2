import { beforeEach, describe, expect, it } from 'vitest';
import { KEY, useStores } from '../../app/storage';
import { MemoryStore } from '../../app/test_store';
import type { QuizApi, QuizQuestion } from './api';
import { QuizCtrl, readScores } from './ctrl';

// A core stand-in: every question is a number question of the first enabled
// topic whose answer is 10, right within 1 and close within 3.
function fakeApi(): QuizApi & { asked: string[][] } {
  const asked: string[][] = [];
  return {
    asked,
    next: (_from, topics) => {
      asked.push(topics);
      const q: QuizQuestion = { family: topics[0], topic: 'x', prompt: '?', context: [], kind: 'number', unit: '%', answer: 10, tol: 1, choices: [], steps: ['a'], takeaway: 'b' };
      return { question: q, state: { a: 1, b: 2, c: 3, d: asked.length } };
    },
    parse: (text) => (/^\d+$/.test(text.trim()) ? Number(text) : null),
    grade: (q, a) => {
      const v = Number((a as { text: string }).text);
      const gap = Math.abs(v - q.answer);
      return { answered: true, verdict: gap <= 1 ? 'right' : gap <= 3 ? 'close' : 'wrong', expected: '10%', given: `${v}%`, tol: '1%' };
    },
  };
}

let local: MemoryStore;
beforeEach(() => {
  local = new MemoryStore();
  useStores(local);
});

describe('the postflop maths screen', () => {
  it('counts each answer in this visit and in the stored scores, per family; close is not right', () => {
    const api = fakeApi();
    const c = new QuizCtrl(api, () => {}, 1);
    for (const typed of ['10', '12', '30']) {
      c.setText(typed);
      c.submit();
      c.next();
    }
    expect(c.session).toEqual({ n: 3, ok: 1 });
    expect(JSON.parse(local.getItem(KEY.pfDrill)!)).toEqual({ n: 3, ok: 1, by: { spr: { n: 3, ok: 1 } } });
    c.resetScores();
    expect(readScores()).toEqual({ n: 0, ok: 0, by: {} });
  });

  it('cannot submit text that reads as no number, nor answer twice', () => {
    const c = new QuizCtrl(fakeApi(), () => {}, 1);
    c.setText('abc');
    expect(c.canSubmit).toBe(false);
    c.submit();
    expect(c.grade).toBeNull();
    c.setText('10');
    c.submit();
    c.submit();
    expect(c.session.n).toBe(1);
    expect(c.key('Enter', false)).toBe(true); // the next question
    expect(c.grade).toBeNull();
  });

  it('stores the topics, draws at once, and keeps the last one enabled', () => {
    const api = fakeApi();
    const c = new QuizCtrl(api, () => {}, 1);
    for (const id of ['spr', 'mdf', 'bluff', 'combos']) c.toggleTopic(id);
    expect(c.topics).toEqual(['tirage']);
    c.toggleTopic('tirage');
    expect(c.topics).toEqual(['tirage']);
    expect(JSON.parse(local.getItem(KEY.pfDrillOpts)!)).toEqual(['tirage']);
    expect(api.asked.length).toBe(5); // one at the start, one per change
    expect(new QuizCtrl(fakeApi(), () => {}, 1).topics).toEqual(['tirage']);
  });

  it('reads unreadable scores as zero without touching them or another record', () => {
    const timed = JSON.stringify({ days: [], byKind: {}, bestStreak: 4 });
    local = new MemoryStore({ [KEY.pfDrill]: '[1,2', [KEY.quick]: timed, [KEY.pfDrillOpts]: '"spr"' });
    useStores(local);
    const c = new QuizCtrl(fakeApi(), () => {}, 1);
    expect(c.scores).toEqual({ n: 0, ok: 0, by: {} });
    expect(c.topics).toEqual(['spr', 'mdf', 'bluff', 'combos', 'tirage']);
    expect(local.writes).toBe(0);
    expect(local.getItem(KEY.pfDrill)).toBe('[1,2');
    expect(local.getItem(KEY.quick)).toBe(timed);
    // Field by field: a broken family or count is dropped, the rest kept.
    local.setItem(KEY.pfDrill, JSON.stringify({ n: 9, ok: 4, by: { spr: { n: 2, ok: 5 }, mdf: { n: 3, ok: 1 }, x: { n: 1, ok: 1 } } }));
    expect(readScores()).toEqual({ n: 9, ok: 4, by: { mdf: { n: 3, ok: 1 } } });
    local.setItem(KEY.pfDrill, JSON.stringify({ n: 2, ok: 7 }));
    expect(readScores()).toEqual({ n: 0, ok: 0, by: {} });
  });
});
