// The Learning path tab: chapter 2 locked and the exam disabled until every
// lesson of chapter 1 is read; a lesson's demonstration and practice (keys,
// verdict, another exercise); an exam passed from the best choices, which
// opens chapter 2; a spaced review; leaks in the decision log flagging their
// concept; with the coach data blocked, the solver
// lessons, exercises and exams saying so; every screen fitting at both sizes
// in both languages. Screenshots go to build/screens/.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, serve, SHOTS, useBrowser, type Served } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.lp-concepts td, .lp-solver td, .lp-pill, .lp-lesson, .lp-choice, .lp-count, .lp-score, .lp-block p';
const fits = (page: Page) => fitsViewport(page, FIGURES);
const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.learn.v1') ?? 'null'));
const best = (page: Page) => page.evaluate(() => (globalThis as unknown as { __vaskelLearn: { current(): { best: number } | null } }).__vaskelLearn.current()!.best);

const DAY = 86_400_000;
// Chapter 1 read but for its last lesson; two review cards due, one pulled in by a leak.
function progress(now: number, extra: Record<string, unknown> = {}) {
  return JSON.stringify({
    lessons: ['1-1', '1-2', '1-3'],
    exams: {},
    srs: {
      'pot-odds': { box: 2, due: now - DAY, seen: 3, ok: 2, lapses: 0, last: now - 4 * DAY },
      'push-hu': { box: 1, due: now - DAY, seen: 2, ok: 1, lapses: 1, last: now - 2 * DAY, reason: 'fuite', leakNote: { fr: 'Tapis de la SB · 3 erreurs, 2,4 BB perdues', en: 'SB all-in · 3 errors, 2.4 BB lost' } },
    },
    activity: [],
    ...extra,
  });
}

async function openTab(page: Page): Promise<void> {
  await page.locator('[data-tab="parcours"]').click();
  await page.locator('.lp-home').waitFor();
}

// A choice the question on screen does not accept, or -1.
const wrongChoice = (page: Page) => page.evaluate(() => {
  const c = (globalThis as unknown as { __vaskelLearn: { current(): { correct: number[]; choices: unknown[] } } }).__vaskelLearn.current()!;
  return c.choices.findIndex((_, i) => !c.correct.includes(i));
});

// Answers the question on screen with its best choice by its number key, then goes on.
async function answerBest(page: Page): Promise<void> {
  await page.locator('.lp-question[data-answered="false"]').waitFor();
  await page.keyboard.press(String((await best(page)) + 1));
  await page.locator('.lp-verdict').waitFor();
}

describe('the learning path', () => {
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fits at ${size.width}×${size.height} in ${locale}: home, lesson, review, exam and result`, async () => {
        const now = Date.now();
        const page = await openSeeded(env.browser, env.srv.url, locale, size, { 'vaskel.learn.v1': progress(now) });
        const log = collectConsole(page);
        await openTab(page);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}learn-home-${size.width}-${l}.png`, fullPage: true });

        await page.locator('[data-lesson="1-4"]').click();
        await page.locator('.lp-demo .lp-block').first().waitFor();
        await answerBest(page);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}learn-lesson-${size.width}-${l}.png`, fullPage: true });

        await page.locator('[data-back]').click();
        await page.locator('[data-review]').click();
        await page.locator('.lp-why').waitFor();
        await page.locator('[data-choice="0"]').click();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}learn-review-${size.width}-${l}.png`, fullPage: true });

        await page.locator('[data-back]').click();
        await page.locator('[data-exam="1"]').click();
        await answerBest(page);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}learn-exam-${size.width}-${l}.png`, fullPage: true });
        for (let k = 1; k < 10; ++k) {
          await page.keyboard.press('Space');
          await answerBest(page);
        }
        await page.keyboard.press('Enter');
        await page.locator('.lp-result').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}learn-result-${size.width}-${l}.png`, fullPage: true });

        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('keeps chapter 2 locked and the exam disabled until every lesson is read, then passes the exam', async () => {
    const now = Date.now();
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], { 'vaskel.learn.v1': progress(now) });
    await openTab(page);
    expect(await page.locator('[data-chapter="2"] .lp-locked').innerText()).toBe('Locked: pass the exam of chapter 1 (at least 80%) to unlock it.');
    expect(await page.locator('[data-chapter="2"] button').count()).toBe(0);
    expect(await page.locator('[data-exam="1"]').isDisabled()).toBe(true);
    expect(await page.locator('[data-chapter="1"] .lp-exam-row').innerText()).toContain('Read every lesson to unlock the exam.');
    expect(await page.locator('[data-chapter="1"] .lp-num').allInnerTexts()).toEqual(['✓', '✓', '✓', '4']);
    await page.locator('[data-sheets]').click(); // the reference sheets, without a game
    await page.locator('.sheets-dialog[role=dialog]').waitFor();
    expect(await fits(page)).toEqual([]);
    await page.keyboard.press('Escape');
    await page.locator('.sheets-dialog').waitFor({ state: 'detached' });

    // The last lesson: its demonstration computed by the engine, then practice.
    await page.locator('[data-lesson="1-4"]').click();
    expect(await page.locator('.lp-lesson-page .eyebrow').first().innerText()).toMatch(/^CHAPTER 1 · LESSON 4 OF 4 · 4 MIN$/i);
    await page.locator('.lp-demo .lp-block').first().waitFor();
    expect(await page.locator('.lp-demo [data-demo]').count()).toBe(0);
    expect(await page.locator('.lp-demo').innerText()).toMatch(/\d+%/);
    expect(await page.locator('[data-mark]').count()).toBe(1);
    const q = await best(page);
    const wrong = await wrongChoice(page);
    await page.keyboard.press(String((wrong >= 0 ? wrong : q) + 1));
    const verdict = await page.locator('.lp-verdict').innerText();
    if (wrong >= 0) {
      expect(verdict).toMatch(/^Wrong: the right answer was .+/);
      expect(await page.locator('.lp-choice.wrong').count()).toBe(1);
    }
    expect(await page.locator('.lp-choice.best').count()).toBe(1);
    expect(await page.locator('.lp-solver tr.picked').innerText()).toContain(' · your choice');
    expect(await page.locator('.lp-source').innerText()).toMatch(/^Source of the numbers: .+/);
    expect(await page.locator('[data-mark]').count()).toBe(0); // answering marked the lesson read
    const context = await page.locator('.lp-context').innerText();
    await page.keyboard.press('Space');
    await page.locator('.lp-question[data-answered="false"]').waitFor();
    expect(await page.locator('[data-next]').count()).toBe(0);
    let record = await stored(page);
    expect(record.lessons).toEqual(['1-1', '1-2', '1-3', '1-4']);
    expect(record.activity.filter((a: { kind: string }) => a.kind === 'practice')).toHaveLength(1);
    expect(context.trim()).not.toBe('');
    await page.locator('[data-forward]').click(); // the last lesson: back home
    await page.locator('.lp-home').waitFor();
    expect(await page.locator('[data-exam="1"]').isDisabled()).toBe(false);

    await page.locator('[data-exam="1"]').click();
    expect(await page.locator('.lp-count').innerText()).toBe('Question 1 of 10 · 0 correct');
    for (let k = 0; k < 10; ++k) {
      await answerBest(page);
      expect(await page.locator('[data-next]').innerText()).toMatch(k === 9 ? /^See the result/ : /^Next question/);
      await page.locator('[data-next]').click();
    }
    expect(await page.locator('.lp-score').innerText()).toBe('10 / 10 · passed');
    expect(await page.locator('.lp-result').innerText()).toContain('Chapter 2 is unlocked.');
    record = await stored(page);
    expect(record.exams['1']).toMatchObject({ best: 1, passed: true, attempts: 1 });
    expect(record.activity.filter((a: { kind: string }) => a.kind === 'exam')).toHaveLength(11);
    await page.locator('[data-home]').click();
    expect(await page.locator('[data-chapter="2"] .lp-locked').count()).toBe(0);
    expect(await page.locator('[data-chapter="1"] .lp-pill').innerText()).toBe('Exam passed · 100%');
    expect(await page.locator('[data-exam="1"]').innerText()).toBe('Retake the exam (10 questions)');

    // A failed retake: the missed concepts to work on, and the chapter stays passed.
    await page.locator('[data-exam="1"]').click();
    let forced = 0; // questions where every choice is acceptable
    for (let k = 0; k < 10; ++k) {
      await page.locator('.lp-question[data-answered="false"]').waitFor();
      const w = await wrongChoice(page);
      if (w < 0) forced++;
      await page.locator('.lp-choice').nth(Math.max(0, w)).click();
      await page.locator('[data-next]').click();
    }
    expect(await page.locator('.lp-score').innerText()).toBe(`${forced} / 10 · not yet`);
    expect(await page.locator('.lp-result').innerText()).toContain('You need 8 correct answers. Missed concepts are added to tomorrow\'s review.');
    expect(await page.locator('.lp-missed').innerText()).toMatch(/^To work on: .+ · .+/);
    await page.locator('[data-home]').click();
    expect(await page.locator('[data-chapter="1"] .lp-pill').innerText()).toBe('Exam passed · 100%');
    expect((await stored(page)).exams['1']).toMatchObject({ best: 1, passed: true, attempts: 2 });
    await page.close();
  });

  it('reviews the due concepts, the leak-flagged one with why it is back', async () => {
    const now = Date.now();
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0], { 'vaskel.learn.v1': progress(now) });
    await openTab(page);
    expect(await page.locator('.lp-due-title').innerText()).toBe('2 concepts to review today');
    await page.locator('[data-review]').click();
    expect(await page.locator('.lp-review-page .eyebrow').innerText()).toMatch(/^Review 1 of 2$/i);
    expect(await page.locator('.lp-why').innerText()).toBe('Why now: SB all-in · 3 errors, 2.4 BB lost');
    await answerBest(page);
    await page.keyboard.press('Enter');
    await answerBest(page);
    expect(await page.locator('[data-next]').innerText()).toMatch(/^Finish/);
    await page.keyboard.press('Enter');
    expect(await page.locator('.lp-score').innerText()).toBe('2 / 2');
    const record = await stored(page);
    expect(record.srs['push-hu'].reason).toBeUndefined();
    await page.locator('[data-home]').click();
    expect(await page.locator('.lp-empty').innerText()).toMatch(/^Nothing to review today\. Next review: \w+day, /);
    await page.close();
  });
});

// Two costly BB folds nine-handed an hour ago, as the decision log stores them.
function leakLog(now: number): string {
  return JSON.stringify([40, 41].map((hid) => ({
    t: now - 3_600_000, tid: 't1:7', hid, at: 3, kind: 'bbDefend', label: 'BB', pos: 'BB', n: 9, eff: 30, hand: 'K9o', cls: 60,
    cat: 'fold', taken: 'Fold', best: 'Call', bestFreqs: '', f: [0.1, 0.9, 0, 0], loss: 0.75,
  })));
}

describe('leaks from real games', () => {
  it('bring their concept back into review each time the tab opens, and not again once answered', async () => {
    const now = Date.now();
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0], { 'vaskel.decisions.v1': leakLog(now) });
    await openTab(page);
    expect(await page.locator('.lp-due-title').innerText()).toBe('1 concept to review today');
    expect(await page.locator('.lp-due li.leak').innerText()).toMatch(/^BB defense \(9-handed\)\s+.*2 mistakes/);
    await page.locator('[data-review]').click();
    expect(await page.locator('.lp-why').innerText()).toMatch(/^Why now: .*2 mistakes/);
    await answerBest(page);
    await page.keyboard.press('Enter');
    await page.locator('[data-review-done]').waitFor();
    await page.locator('[data-tab="home"]').click();
    await openTab(page);
    expect(await page.locator('.lp-due').count()).toBe(0);
    expect((await stored(page)).srs['bb-defense-9max']).toMatchObject({ box: 1, seen: 1, ok: 1 });
    await page.close();
  });
});

describe('the learning path without the coach data', () => {
  let srv: Served;
  beforeAll(async () => {
    srv = await serve({ overrides: { status: { 'preflop.bin': 404 } } });
  });
  afterAll(async () => {
    await srv?.close();
  });

  for (const locale of ['fr-FR', 'en-US'])
    it(`says which lessons, exercises and exams need it, in ${locale}`, async () => {
      const en = locale === 'en-US';
      const now = Date.now();
      const passed = { '1': { best: 1, passed: true, attempts: 1, last: now - DAY } };
      const page = await openSeeded(env.browser, srv.url, locale, SIZES[0], {
        'vaskel.learn.v1': progress(now, { lessons: ['1-1', '1-2', '1-3', '1-4', '2-1', '2-2', '2-3'], exams: passed }),
      });
      await openTab(page);
      expect(await page.locator('[data-no-solver]').count()).toBe(1);
      expect(await fits(page)).toEqual([]);
      await page.screenshot({ path: `${SHOTS}learn-nosolver-home-${locale.slice(0, 2)}.png`, fullPage: true });

      await page.locator('[data-lesson="1-4"]').click();
      expect(await page.locator('[data-demo="missing"] h4').innerText()).toBe(en ? 'Solver data missing' : 'Données du solveur absentes');
      expect(await page.locator('[data-practice="unavailable"]').innerText()).toBe(
        en ? 'Exercise unavailable: the data it needs is not loaded.' : 'Exercice indisponible : les données nécessaires ne sont pas chargées.');
      expect(await fits(page)).toEqual([]);
      await page.screenshot({ path: `${SHOTS}learn-nosolver-lesson-${locale.slice(0, 2)}.png`, fullPage: true });

      // Chapter 1 mixes exact-equity and solver notions: its exam is made of the first.
      await page.locator('[data-back]').click();
      await page.locator('[data-exam="1"]').click();
      expect(await page.locator('.lp-count').innerText()).toMatch(en ? /^Question 1 of 8 · 0 correct$/ : /^Question 1 sur 8 · 0 juste$/);
      await page.locator('[data-back]').click();
      await page.locator('[data-exam="2"]').click();
      expect(await page.locator('[data-exam-unavailable]').innerText()).toBe(
        en ? 'Exam unavailable: the data it needs is not loaded.' : 'Examen indisponible : les données nécessaires ne sont pas chargées.');
      expect(await fits(page)).toEqual([]);
      await page.close();
    });
});
