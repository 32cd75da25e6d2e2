// The Training tab's drills: the postflop maths quiz answered right and wrong
// (with its correction and stored scores), a timed drill played to its score
// and streak, and both screens (with the formulas, the progress chart and the
// opponent's range) fitting at both sizes in both languages. Screenshots go
// to build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, SHOTS, useBrowser } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.qz-figure, .tm-figure, .tm-time, .qz-formulas th, .qz-formulas td, .rg-cell, .chart-tip, .tm-big';
const fits = (page: Page) => fitsViewport(page, FIGURES);
const stored = (page: Page, key: string) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null'), key);

async function openSection(page: Page, fr: string, en: string): Promise<void> {
  await page.locator('[data-tab="entrainement"]').click();
  await page.getByRole('button', { name: new RegExp(`^(${fr}|${en})$`) }).click();
}

// Figures of a context line ("Pot: 20 BB", "He bets 7.5 BB (…)"), in either number format.
async function contextNumbers(page: Page, selector: string): Promise<number[]> {
  const lines = await page.locator(selector).allInnerTexts();
  return lines.map((l) => Number((l.match(/(\d+(?:[.,]\d+)?) BB/) ?? ['', 'NaN'])[1].replace(',', '.')));
}

const localDay = (ms: number) => {
  const d = new Date(ms);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
};

// Five days of timed-drill answers, the last one yesterday.
function quickHistory() {
  const days = [0, 1, 2, 3, 4].map((i) => ({
    day: localDay(Date.now() - (5 - i) * 86_400_000), n: 10 + i, ok: 6 + i, onTime: 4 + i, ms: (10 + i) * (9000 - i * 900), points: 300 + 40 * i,
  }));
  const byKind = { potOdds: { n: 60, ok: 40, ms: 60 * 7000, days } };
  return { 'vaskel.quick.v1': JSON.stringify({ days, byKind, bestStreak: 7 }), 'vaskel.quick.opts.v1': JSON.stringify({ kinds: ['eqRange'] }) };
}

describe('the drills of the Training tab', () => {
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fit at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, {
          ...quickHistory(),
          'vaskel.pfdrill.v1': JSON.stringify({ n: 12, ok: 9, by: { spr: { n: 5, ok: 4 }, combos: { n: 7, ok: 5 } } }),
          'vaskel.pfdrill.opts.v1': JSON.stringify(['combos']),
        });
        const log = collectConsole(page);
        await openSection(page, 'Maths postflop', 'Postflop maths');
        await page.locator('.qz-question').waitFor();
        await page.locator('[data-formulas]').click();
        expect(await page.locator('.qz-formulas tr').count()).toBe(12);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}drills-quiz-${size.width}-${l}.png`, fullPage: true });
        const choice = page.locator('[data-choice]');
        if (await choice.count()) await choice.first().click();
        else {
          await page.locator('.qz-answer input').fill('7');
          await page.locator('.qz-answer button').click();
        }
        await page.locator('.qz-correction').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}drills-quiz-answered-${size.width}-${l}.png`, fullPage: true });

        await openSection(page, 'Calcul au chrono', 'Speed maths');
        await page.locator('[data-card="opponent"] .rg-cell').first().waitFor();
        await page.locator('[data-card="progress-chart"] .uplot').waitFor();
        const chart = page.locator('[data-card="progress-chart"] .uplot');
        await chart.scrollIntoViewIfNeeded();
        const box = (await chart.boundingBox())!;
        await page.mouse.move(box.x + box.width * 0.5, box.y + box.height / 2);
        await page.locator('[data-card="progress-chart"] .chart-tip').waitFor();
        expect(await page.locator('[data-card="progress-chart"] .chart-tip').innerText()).toMatch(l === 'fr' ? /justes dans les temps sur \d+/ : /correct in time out of \d+/);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}drills-timed-${size.width}-${l}.png`, fullPage: true });
        await page.locator('.tm-answer input').fill('50');
        await page.locator('.tm-answer button').click();
        await page.locator('.tm-result').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}drills-timed-answered-${size.width}-${l}.png`, fullPage: true });
        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('grades a quiz answer right, then a wrong one with its correction, and stores the scores', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], {
      'vaskel.pfdrill.opts.v1': JSON.stringify(['mdf']),
      'vaskel.quick.v1': '{not json', // another record, unreadable: left as it is
    });
    await openSection(page, 'Maths postflop', 'Postflop maths');
    const answer = async () => {
      const [pot, bet] = await contextNumbers(page, '.qz-context li');
      const topic = (await page.locator('.qz-question .eyebrow').textContent()) ?? '';
      return topic.endsWith('required equity') ? (100 * bet) / (pot + 2 * bet) : (100 * pot) / (pot + bet);
    };
    const submit = page.locator('.qz-answer button');
    expect(await submit.isDisabled()).toBe(true);
    await page.locator('.qz-answer input').fill('%');
    expect(await submit.isDisabled()).toBe(true); // no number: nothing to submit
    await page.locator('.qz-answer input').fill(`${(await answer()).toFixed(1)} %`);
    await page.keyboard.press('Enter');
    await page.locator('.qz-correction').waitFor();
    expect(await page.locator('.qz-verdict').innerText()).toBe('Correct');
    expect(await page.locator('.qz-result').innerText()).toMatch(/Answer: [\d.]+% · you: [\d.]+% \(tolerance ± 1%\)/);

    await page.keyboard.press('Space');
    await page.locator('.qz-correction').waitFor({ state: 'detached' });
    const right = await answer();
    await page.locator('.qz-answer input').fill(String(Math.round(right + 10)));
    await submit.click();
    await page.locator('.qz-correction').waitFor();
    expect(await page.locator('.qz-verdict').innerText()).toBe('Wrong');
    expect(await page.locator('.qz-result').innerText()).toContain(`Answer: ${(Math.round(right * 10) / 10).toLocaleString('en-US')}%`);
    const steps = await page.locator('.qz-steps li').allInnerTexts();
    expect(steps.length).toBeGreaterThanOrEqual(3);
    expect(steps.some((s) => s.includes('÷'))).toBe(true);
    expect(await page.locator('.qz-takeaway').innerText()).toMatch(/^Key takeaway:/);
    expect(await stored(page, 'vaskel.pfdrill.v1')).toEqual({ n: 2, ok: 1, by: { mdf: { n: 2, ok: 1 } } });
    expect(await page.evaluate(() => localStorage.getItem('vaskel.quick.v1'))).toBe('{not json');
    expect(await page.locator('[data-card="quiz-scores"]').innerText()).toMatch(/This session\s*50%\s*2 questions/);
    await page.close();
  });

  it('plays a timed pot-odds drill to its score, streak and day record', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', SIZES[0], { 'vaskel.quick.opts.v1': JSON.stringify({ kinds: ['potOdds'] }) });
    await openSection(page, 'Calcul au chrono', 'Speed maths');
    const answer = async () => {
      const [pot, bet] = await contextNumbers(page, '.tm-context li');
      const prompt = await page.locator('.tm-prompt').innerText();
      return prompt.includes('cote') ? (pot + bet) / bet : (100 * bet) / (pot + 2 * bet);
    };
    await page.locator('.tm-answer input').fill((await answer()).toFixed(2).replace('.', ','));
    await page.keyboard.press('Enter');
    await page.locator('.tm-result').waitFor();
    const verdict = await page.locator('.tm-verdict').innerText();
    const points = Number(verdict.match(/^Juste · \+(\d+) pts$/)![1]);
    expect(points).toBeGreaterThan(50); // answered well within the limit
    expect(points).toBeLessThanOrEqual(100);
    expect(await page.locator('[data-points]').innerText()).toBe(`${points} pts`);
    expect(await page.locator('[data-streak]').innerText()).toBe('1');

    await page.keyboard.press('Enter');
    await page.locator('.tm-result').waitFor({ state: 'detached' });
    await page.locator('.tm-answer input').fill('0');
    await page.keyboard.press('Enter');
    await page.locator('.tm-result').waitFor();
    expect(await page.locator('.tm-verdict').innerText()).toMatch(/^Faux · réponse /);
    expect(await page.locator('[data-streak]').innerText()).toBe('0');
    expect(await page.locator('[data-card="timed-scores"]').innerText()).toMatch(/1\/2 justes/);
    expect(await page.locator('[data-chart-empty]').innerText()).toBe('La courbe apparaît après deux jours d’entraînement.');
    const s = await stored(page, 'vaskel.quick.v1');
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    expect(s.days).toEqual([expect.objectContaining({ day: today, n: 2, ok: 1, onTime: 1, points })]);
    expect(s.byKind.potOdds).toEqual(expect.objectContaining({ n: 2, ok: 1 }));
    expect(s.bestStreak).toBe(1);
    await page.close();
  });
});
