// The heads-up ranges drill at its table and the ICM and EV drills: an
// "EV step by step" shove worked out right and a call worked out wrong, a
// "Calling a shove (ICM)" spot with its chip requirement right and wrong,
// every view fitting at both sizes in both languages, and unreadable stored
// records read as defaults without touching the others. Screenshots go to
// build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, SHOTS, useBrowser } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.rg-cell, .dt-name, .dt-stack, .dt-bet, .dt-pot, .dt-answer, .icm-table td, .icm-figures strong';
const stored = (page: Page, key: string) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null'), key);
const num = (s: string) => Number(s.replace(/\u202f|\u00a0| /g, '').replace(',', '.'));

async function openSection(page: Page, fr: string, en: string): Promise<void> {
  await page.locator('[data-tab="entrainement"]').click();
  await page.getByRole('button', { name: new RegExp(`^(${fr}|${en})$`) }).click();
}

// The drill table covers the window: none of its controls may leave it.
function tableFits(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const bad: string[] = [];
    for (const el of document.querySelectorAll<HTMLElement>('.drill-table button, .drill-table select')) {
      const r = el.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      if (r.left < -1 || r.top < -1 || r.right > innerWidth + 1 || r.bottom > innerHeight + 1) bad.push(`control ${el.outerHTML.slice(0, 80)}`);
    }
    return bad;
  });
}

async function fits(page: Page): Promise<string[]> {
  return [...(await fitsViewport(page, FIGURES)), ...(await tableFits(page))];
}

async function showDrill(page: Page, id: string): Promise<void> {
  await page.locator(`[data-drill="${id}"]`).click();
}

async function typeStep(page: Page, text: string): Promise<void> {
  const li = page.locator('.icm-steps li.open');
  await li.locator('input').fill(text);
  await li.locator('button[type=submit]').click();
}

describe('the drill tables of the Training tab', () => {
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fit at ${size.width}×${size.height} in ${locale}`, async () => {
        const spots = [{ hand: 'A9o', handId: 41, took: 'fold', eq: 0.47, eqRange: '22+, A2+', chipNeed: 0.45, fold: 21.4, win: 33.2, lose: 9.5,
          names: ['Toi', 'Bo', 'Cy', 'Di', 'Ed', 'Flo'], hero: 0, villain: 1, stacksBB: [10, 20, 15, 30, 25, 12], payouts: [140, 95, 70, 52, 40, 31], tournament: 'Turbo', tkey: 't:1', date: 1 }];
        const page = await openSeeded(env.browser, env.srv.url, locale, size, { 'vaskel.icmspots.v1': JSON.stringify(spots) });
        page.setDefaultTimeout(8000);
        const log = collectConsole(page);
        await openSection(page, 'Ranges tête-à-tête', 'Heads-up ranges');
        await page.locator('.launch-card').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}hu-page-${size.width}-${l}.png`, fullPage: true });
        await page.locator('.launch-btn').click();
        await page.locator('.dt-answer').first().waitFor();
        expect(await page.locator('.range-grid.hidden').count()).toBe(1);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}hu-table-${size.width}-${l}.png` });
        await page.keyboard.press('1');
        await page.locator('.dt-correction').waitFor();
        expect(await page.locator('.range-grid.hidden').count()).toBe(0);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}hu-answered-${size.width}-${l}.png` });
        await page.locator('.dt-settings-btn').click();
        await page.locator('.dt-drawer').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}hu-settings-${size.width}-${l}.png` });
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
        await page.locator('.drill-table').waitFor({ state: 'detached' });

        await openSection(page, 'EV, ICM et bulle', 'EV, ICM and the bubble');
        for (const id of ['ev', 'icm', 'bubble', 'deal', 'mine']) {
          await showDrill(page, id);
          if (id === 'mine') await page.locator('.icm-row').first().click();
          expect(await fits(page)).toEqual([]);
          await page.screenshot({ path: `${SHOTS}icm-${id}-${size.width}-${l}.png`, fullPage: true });
        }
        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('plays a heads-up hand: the grade, the marked buttons, the stored scores and the way back', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], {
      'vaskel.drill.opts.v1': '{"families": 7}', // unreadable field: the default families
      'vaskel.sim.range.v1': 'toujours',
    });
    await openSection(page, 'Ranges tête-à-tête', 'Heads-up ranges');
    await page.locator('.launch-btn').click();
    await page.locator('.dt-answer').first().waitFor();
    expect(await page.locator('.range-grid.hidden').count()).toBe(0); // always visible, as stored
    expect(await page.locator('.dt-eyebrow').textContent()).toMatch(/^Heads-up ranges · (SB first to act|BB vs the SB) · \d+ BB effective · no ante$/);
    await page.keyboard.press('1');
    await page.locator('.dt-verdict').waitFor();
    const verdict = await page.locator('.dt-verdict').innerText();
    expect(verdict).toMatch(/^(Perfect|Correct \(mixed strategy\)|Inaccuracy|Mistake|Big mistake)/);
    expect(await page.locator('.dt-answer.chosen').count()).toBe(1);
    expect(await page.locator('.dt-answer.best').count()).toBeGreaterThanOrEqual(1);
    const s = await stored(page, 'vaskel.drill.v1');
    expect(s.n).toBe(1);
    expect(s.correct).toBe(/^(Perfect|Correct)/.test(verdict) ? 1 : 0);
    await page.keyboard.press('1'); // a second answer to the same hand is ignored
    expect((await stored(page, 'vaskel.drill.v1')).n).toBe(1);
    await page.keyboard.press('Space');
    await page.locator('.dt-verdict').waitFor({ state: 'detached' });
    await page.keyboard.press('m');
    expect(await page.evaluate(() => localStorage.getItem('vaskel.sim.range.v1'))).toBe('apres');
    await page.keyboard.press('Escape');
    await page.locator('.hu-scores').waitFor();
    expect(await page.locator('.hu-scores').innerText()).toMatch(/This session\s*(0|100)%\s*1 hand\(s\)/);
    await page.close();
  });

  it('works out an EV step by step shove right and a call wrong, and counts each drill once', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], { 'vaskel.icmdrill.v1': 'not json', 'vaskel.drill.v1': '{"n":3,"correct":2,"evLost":1}' });
    await openSection(page, 'Ranges tête-à-tête', 'Heads-up ranges');
    await openSection(page, 'EV, ICM et bulle', 'EV, ICM and the bubble');
    await page.getByRole('button', { name: 'Shove', exact: true }).click();
    const S = num((await page.locator('.icm-main h3').innerText()).match(/Shove · ([\d.,]+) BB/)![1]);
    const given = await page.locator('.icm-given').allInnerTexts();
    const u = num(given[1].match(/calls ([\d.,]+)%/)![1]) / 100;
    const eq = num(given[2].match(/range: ([\d.,]+)%/)![1]) / 100;
    const whenCalled = eq * 2 * S - (S - 0.5);
    const ev = (1 - u) * 1.5 + u * whenCalled;
    await typeStep(page, '1,5');
    await typeStep(page, whenCalled.toFixed(2).replace('.', ','));
    await typeStep(page, `${ev.toFixed(2)} bb`);
    await page.locator(`.icm-steps li.open [data-choice="${ev > 0 ? 0 : 1}"]`).click();
    expect(await page.locator('.icm-graded .ok').count()).toBe(4);
    expect(await stored(page, 'vaskel.icmdrill.v1')).toEqual({ ev: { n: 1, ok: 1 }, icm: { n: 0, ok: 0 }, bubble: { n: 0, ok: 0 }, deal: { n: 0, ok: 0 } });
    expect(await page.locator('[data-drill="ev"]').innerText()).toBe('EV step by step · 100%');

    await page.getByRole('button', { name: 'Call a shove', exact: true }).click();
    await typeStep(page, 'lots');
    await page.locator('.icm-input .error-text').waitFor(); // no number: not graded
    await typeStep(page, '0');
    expect(await page.locator('.icm-graded .ko').innerText()).toBe('Review this');
    expect(await page.locator('.icm-graded .muted').innerText()).toMatch(/^your answer 0% · expected [\d.]+% \(±6%\)$/);
    const S2 = num((await page.locator('.icm-main h3').innerText()).match(/Calling a shove · ([\d.,]+) BB/)![1]);
    await typeStep(page, String(2 * S2));
    await typeStep(page, `${(((S2 - 1) / (2 * S2)) * 100).toFixed(1)} %`);
    expect(await page.locator('.icm-graded .ok').count()).toBe(2);
    await typeStep(page, '0');
    await page.locator('.icm-steps li.open [data-choice="0"]').click();
    await page.locator('.icm-next').waitFor();
    expect((await stored(page, 'vaskel.icmdrill.v1')).ev).toEqual({ n: 2, ok: 1 });
    expect(await stored(page, 'vaskel.drill.v1')).toEqual({ n: 3, correct: 2, evLost: 1 });
    await page.keyboard.press('Enter');
    await page.locator('.icm-next').waitFor({ state: 'detached' });
    await page.close();
  });

  it('grades a call under ICM: the chip requirement right, then wrong, each spot counted once', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', SIZES[0]);
    await openSection(page, 'EV, ICM et bulle', 'EV, ICM and the bubble');
    await showDrill(page, 'icm');
    const stacks = async () => (await page.locator('.icm-facts .icm-table td:nth-child(2)').allInnerTexts()).map((x) => num(x.replace(' BB', '')));
    const [hero, sb] = await stacks();
    const r = Math.min(hero, sb);
    await typeStep(page, `${(((r - 1) / (2 * r)) * 100).toFixed(1).replace('.', ',')} %`);
    expect(await page.locator('.icm-graded .ok').innerText()).toBe('Juste');
    await page.locator('.icm-steps li.open [data-choice="0"]').click();
    const line = await page.locator('.icm-verdict-line').innerText();
    const right = line.startsWith('Bonne décision');
    expect(line).toMatch(right ? /^Bonne décision : payer$/ : /^Il fallait se coucher : ton choix coûte .+ d’équité$/);
    expect((await page.locator('.icm-explain').allInnerTexts()).some((x) => x.startsWith('Exigence ICM'))).toBe(true);
    expect((await stored(page, 'vaskel.icmdrill.v1')).icm).toEqual({ n: 1, ok: right ? 1 : 0 });

    await page.keyboard.press('Space');
    await typeStep(page, '99');
    expect(await page.locator('.icm-graded .ko').innerText()).toBe('À revoir');
    await page.locator('.icm-steps li.open [data-choice="1"]').click();
    expect((await stored(page, 'vaskel.icmdrill.v1')).icm).toEqual({ n: 2, ok: right ? 1 : 0 });
    await page.close();
  });
});
