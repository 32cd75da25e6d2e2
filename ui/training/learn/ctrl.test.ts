import { describe, expect, it } from 'vitest';
import type { Catalogue, Demo, Home, LearnApi, Question, RngFrom } from './api';
import { choiceMark, gradeOf, LearnCtrl, leakNoteOf, type LearnStore } from './ctrl';

const T = (s: string) => ({ fr: s, en: s });

const CATALOGUE: Catalogue = {
  notions: [
    { id: 'pot-odds', label: T('Pot odds'), chapter: 1 },
    { id: 'push-hu', label: T('SB push/fold'), chapter: 1 },
    { id: 'hu-sb-first', label: T('SB first'), chapter: 2 },
  ],
  chapters: [
    { n: 1, title: T('Heads-up'), format: T('Heads-up'), intro: T(''), lessons: [
      { id: '1-1', title: T('Pot odds'), minutes: 3, notion: 'pot-odds' },
      { id: '1-3', title: T('Push/fold'), minutes: 5, notion: 'push-hu' },
    ], exam: [{ notion: 'pot-odds', count: 2 }, { notion: 'push-hu', count: 2 }] },
    { n: 2, title: T('Deep'), format: T('Heads-up'), intro: T(''), lessons: [{ id: '2-1', title: T('SB first'), minutes: 4, notion: 'hu-sb-first' }], exam: [] },
  ],
};

const question = (notion: string, k: number): Question => ({
  notion, context: T(`ctx ${k}`), ask: T('?'), choices: [T('a'), T('b'), T('c')], correct: [0, 1], best: 0, demo: [], source: T('engine'),
});

// A core over a record kept as JSON: lessons read, answers given, exams done.
// Questions of "hu-sb-first" cannot be made (its data is missing); every draw
// returns the generator state it was given plus one, so the chaining shows.
function fakeApi(due: string[] = []) {
  const log: string[] = [];
  let draws = 0;
  const parse = (p: string) => (p ? JSON.parse(p) : { lessons: [], answers: [], exams: [] });
  const next = (from: RngFrom) => ({ a: 'seed' in from ? from.seed : from.state.a + 1, b: 0, c: 0, d: 0 });
  const api: LearnApi = {
    solverLoaded: () => true,
    catalogue: () => CATALOGUE,
    home: (p): Home => {
      const r = parse(p);
      return {
        chapters: CATALOGUE.chapters.map((c) => ({
          n: c.n, heading: T(''), title: c.title, intro: c.intro, open: c.n === 1, passed: false, examButton: T('Chapter exam'),
          examEnabled: c.lessons.every((l) => r.lessons.includes(l.id)),
          lessons: c.lessons.map((l, i) => ({ id: l.id, number: i + 1, title: l.title, minutes: l.minutes, read: r.lessons.includes(l.id), mark: T(''), minutesText: T('') })),
        })),
        review: { due: 0, questions: 0, items: [], next: null, empty: T('') },
        concepts: [],
      };
    },
    answer: (p, kind, notion, ok) => {
      log.push(`answer ${kind} ${notion} ${ok}`);
      const r = parse(p);
      r.answers.push([kind, notion, ok]);
      return JSON.stringify(r);
    },
    read: (p, lesson) => {
      log.push(`read ${lesson}`);
      const r = parse(p);
      r.lessons.push(lesson);
      return JSON.stringify(r);
    },
    examDone: (p, chapter, right, total, missed) => {
      log.push(`examDone ${chapter} ${right}/${total} ${missed.join(',')}`);
      const r = parse(p);
      r.exams.push([chapter, right, total]);
      return { progress: JSON.stringify(r), passed: right / total >= 0.8, needed: Math.ceil(total * 0.8), heading: T(''), score: T(''), outcome: T('') };
    },
    flagLeaks: (p, decisions) => {
      log.push(`flag ${decisions}`);
      return decisions ? JSON.stringify({ ...parse(p), flagged: true }) : p;
    },
    due: () => due,
    question: (notion, from) => ({ question: notion === 'hu-sb-first' ? null : question(notion, ++draws), state: next(from) }),
    exam: (_chapter, from) => ({ questions: [question('pot-odds', 1), question('push-hu', 2), question('pot-odds', 3), question('push-hu', 4)], state: next(from) }),
    demo: (lesson): Demo => {
      if (lesson === '1-3') throw new Error('equity table absent');
      if (lesson === '2-1') return { missing: 'solver', blocks: [{ title: T('Solver data missing'), lines: [] }], figures: {} };
      return { blocks: [{ title: T('Equity needed'), lines: [T('5 ÷ 20 = 25%')] }], figures: { needed: 0.25 } };
    },
  };
  return { api, log };
}

function memoryStore(progress = '', decisions = ''): LearnStore & { written: string[] } {
  const written: string[] = [];
  return { written, readProgress: () => progress, writeProgress: (t) => void written.push(t), readDecisions: () => decisions };
}

describe('the learning path controller', () => {
  it('flags leaks from the stored decisions when the tab opens, writing the record only when it changes', () => {
    const f = fakeApi();
    const store = memoryStore('', '[{"hid":1}]');
    const ctrl = new LearnCtrl(f.api, () => {}, store, () => 1000, 7);
    expect(f.log).toEqual(['flag [{"hid":1}]']);
    expect(store.written).toHaveLength(1);
    expect(JSON.parse(ctrl.progress).flagged).toBe(true);
    const quiet = memoryStore('', '');
    new LearnCtrl(fakeApi().api, () => {}, quiet, () => 1000, 7);
    expect(quiet.written).toEqual([]);
  });

  it('runs a lesson: demonstration, practice recorded and the lesson marked read once, new exercises chained on the generator', () => {
    const f = fakeApi();
    const store = memoryStore();
    const ctrl = new LearnCtrl(f.api, () => {}, store, () => 1000, 7);
    ctrl.openLesson('1-1');
    const s = ctrl.screen;
    if (s.kind !== 'lesson') throw new Error(s.kind);
    expect(s.demo).toEqual({ kind: 'blocks', blocks: [{ title: T('Equity needed'), lines: [T('5 ÷ 20 = 25%')] }], figures: { needed: 0.25 } });
    expect(s.practice?.q.notion).toBe('pot-odds');
    ctrl.answerPractice(2);
    ctrl.answerPractice(0); // a second press on an answered question changes nothing
    expect(f.log.slice(-2)).toEqual(['answer practice pot-odds false', 'read 1-1']);
    expect(ctrl.isRead('1-1')).toBe(true);
    const first = s.practice!.q.context;
    ctrl.anotherExercise();
    expect(s.practice?.picked).toBeNull();
    expect(s.practice?.q.context).not.toEqual(first);
    ctrl.markLessonRead();
    ctrl.nextLesson();
    expect(f.log.filter((x) => x.startsWith('read'))).toEqual(['read 1-1']);
    expect(store.written.length).toBe(2);
    // The next lesson's demonstration throws: its message, and no number.
    expect(ctrl.screen).toMatchObject({ kind: 'lesson', index: 1, demo: { kind: 'error', figures: {} } });
    expect(JSON.stringify(ctrl.screen.kind === 'lesson' && ctrl.screen.demo.blocks)).toContain('The calculation could not be done (equity table absent).');
    ctrl.nextLesson();
    expect(f.log.slice(-1)).toEqual(['read 1-3']);
    expect(ctrl.screen.kind).toBe('home');
    expect(ctrl.chapterState(1)?.examEnabled).toBe(true);
  });

  it('shows the solver-missing demonstration and no exercise where the data is absent', () => {
    const ctrl = new LearnCtrl(fakeApi().api, () => {}, memoryStore(), () => 1000, 7);
    ctrl.openLesson('2-1');
    expect(ctrl.screen).toMatchObject({ kind: 'lesson', demo: { kind: 'missing', blocks: [{ title: T('Solver data missing'), lines: [] }] }, practice: null });
  });

  it('runs an exam: every answer recorded at once, the result computed at the last answer, missed notions listed once', () => {
    const f = fakeApi();
    const ctrl = new LearnCtrl(f.api, () => {}, memoryStore(), () => 1000, 7);
    ctrl.openExam(1);
    const s = ctrl.screen;
    if (s.kind !== 'exam') throw new Error(s.kind);
    ctrl.nextExam(); // nothing to go on to before an answer
    expect(s.i).toBe(0);
    for (const pick of [0, 2, 1, 2]) {
      ctrl.answerExam(pick);
      if (s.i < 3) expect(s.result).toBeNull();
      ctrl.nextExam();
    }
    expect(f.log.filter((x) => x.startsWith('answer'))).toEqual([
      'answer exam pot-odds true', 'answer exam push-hu false', 'answer exam pot-odds true', 'answer exam push-hu false']);
    expect(f.log.slice(-1)).toEqual(['examDone 1 2/4 push-hu']);
    expect(s).toMatchObject({ right: 2, missed: ['push-hu'], showResult: true });
    expect(JSON.parse(ctrl.progress).exams).toEqual([[1, 2, 4]]);
  });

  it('reviews the first twelve due notions, dropping those that cannot make a question', () => {
    const due = ['hu-sb-first', ...Array.from({ length: 14 }, (_, i) => (i % 2 ? 'push-hu' : 'pot-odds'))];
    const f = fakeApi(due);
    const ctrl = new LearnCtrl(f.api, () => {}, memoryStore(), () => 1000, 7);
    ctrl.openReview();
    const s = ctrl.screen;
    if (s.kind !== 'review') throw new Error(s.kind);
    expect(s.questions).toHaveLength(11);
    for (let k = 0; k < 11; ++k) {
      ctrl.answerReview(k % 3 === 2 ? 2 : 1);
      ctrl.nextReview();
    }
    expect(s).toMatchObject({ done: true, right: 8 });
    expect(f.log.filter((x) => x.startsWith('answer review'))).toHaveLength(11);
  });
});

describe('the question marks', () => {
  it.each([
    [0, 'best', ['best', 'fine', 'dim']],
    [1, 'fine', ['best', 'fine', 'dim']],
    [2, 'wrong', ['best', 'fine', 'wrong']],
  ] as const)('picking %i reads %s', (picked, grade, marks) => {
    const q = question('pot-odds', 1);
    expect(gradeOf(q, picked)).toBe(grade);
    expect([0, 1, 2].map((i) => choiceMark(q, picked, i))).toEqual(marks);
  });

  it('reads the leak note of a leak-flagged card only', () => {
    const note = { fr: 'Défense BB : 3 erreurs', en: 'BB defense: 3 errors' };
    const p = JSON.stringify({ srs: { a: { reason: 'fuite', leakNote: note }, b: { reason: 'erreur', leakNote: note }, d: { reason: 'fuite', leakNote: 'x' } } });
    expect(['a', 'b', 'c', 'd'].map((n) => leakNoteOf(p, n))).toEqual([note, null, null, { fr: 'x', en: 'x' }]);
    expect(leakNoteOf('{not json', 'a')).toBeNull();
  });
});
