// The Postflop tab: a hand played through at the drill table with a right and
// a wrong answer (verdict, correction, stored scores), every view fitting at
// both sizes in both languages, and the bad inputs: an unreadable score
// record, a flop file or the index missing. Screenshots go to build/screens/.
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, serve, SHOTS, useBrowser, type Served } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.dt-question, .dt-situation, .dt-eyebrow, .dt-verdict, .pf-correction td, .pf-flops td, .rg-cell, .dt-pot, .dt-stack, .pf-scores strong';
const fits = (page: Page) => fitsViewport(page, FIGURES);
const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);

// Everything of the stage lies inside the window (the stage is scaled to it).
async function stageInside(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const bad: string[] = [];
    for (const el of document.querySelectorAll<HTMLElement>('.dt-stage button, .dt-stage .dt-question, .dt-stage .rg-cells, .dt-stage .dt-correction')) {
      const r = el.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      if (r.left < -1 || r.top < -1 || r.right > innerWidth + 1 || r.bottom > innerHeight + 1) bad.push(`${el.className}: ${el.textContent?.slice(0, 40)}`);
    }
    return bad;
  });
}

async function openTab(page: Page): Promise<void> {
  await page.locator('[data-tab="postflop"]').click();
  await page.locator('.postflop-tab').waitFor();
}

async function launch(page: Page): Promise<void> {
  await page.locator('.launch-btn').click();
  await page.locator('.dt-question, .pf-end').first().waitFor();
}

// Answers until a verdict is shown: the first button, or the last one.
async function answer(page: Page, last: boolean): Promise<{ correct: boolean | null; text: string }> {
  const buttons = page.locator('.dt-answer');
  await (last ? buttons.last() : buttons.first()).click();
  const v = page.locator('.dt-verdict');
  await v.waitFor();
  const text = await v.innerText();
  const graded = page.locator('.pf-verdict[data-correct]');
  const correct = (await graded.count()) ? (await graded.getAttribute('data-correct')) === '1' : null;
  return { correct, text };
}

describe('the Postflop tab', () => {
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fits at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, {
          'vaskel.postflop.v1': JSON.stringify({ n: 40, correct: 31, evLost: 3.2, hands: 12 }),
        });
        const log = collectConsole(page);
        await openTab(page);
        expect(await page.locator('.pf-scores').innerText()).toMatch(l === 'fr' ? /78 %\s*40 décisions · 8 BB perdus \/ 100 décisions/ : /78%\s*40 decisions · 8 BB lost \/ 100 decisions/);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}postflop-tab-${size.width}-${l}.png`, fullPage: true });
        await page.locator('[data-view="covered"]').click();
        await page.locator('.pf-flops').waitFor();
        expect(await page.locator('.pf-flops').innerText()).toContain('♠');
        expect(await page.locator('.pf-covered').innerText()).toMatch(l === 'fr' ? /40 flops résolus entièrement, soit [\d  ]+ flops réels sur 22 100/ : /40 flops fully solved, i\.e\. [\d,]+ real flops out of 22,100/);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}postflop-covered-${size.width}-${l}.png`, fullPage: true });
        await page.getByRole('button', { name: l === 'fr' ? 'Entraînement' : 'Training', exact: true }).click();
        await launch(page);
        expect(await stageInside(page)).toEqual([]);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}postflop-table-${size.width}-${l}.png` });
        if (await page.locator('.dt-answer').count()) {
          await answer(page, true);
          expect(await stageInside(page)).toEqual([]);
          expect(await fits(page)).toEqual([]);
          await page.screenshot({ path: `${SHOTS}postflop-answered-${size.width}-${l}.png` });
        }
        await page.locator('.dt-settings-btn').click();
        await page.locator('.dt-drawer').waitFor();
        expect(await stageInside(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}postflop-settings-${size.width}-${l}.png` });
        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('plays hands with a right and a wrong answer and keeps the scores', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], {
      'vaskel.postflop.v1': '{not json', // unreadable: read as zeros
      'vaskel.pfdrill.v1': '{also not json', // another record: left as it is
    });
    const log = collectConsole(page);
    await openTab(page);
    expect(await page.locator('.pf-scores').innerText()).toMatch(/All time\s*—\s*0 decisions/);
    await launch(page);
    const eyebrow = (await page.locator('.dt-eyebrow').textContent()) ?? '';
    expect(eyebrow).toMatch(/^BTN opens, BB calls .* · flop .+ · Flop$/);
    let right = 0, wrong = 0, graded = 0, hands = 0;
    for (let k = 0; k < 60 && (right === 0 || wrong === 0 || hands === 0); k++) {
      // A new hand may first show "Loading the solution…".
      await page.locator('.dt-answer, .pf-end').first().waitFor();
      if (!(await page.locator('.dt-answer').count())) {
        await page.locator('.dt-next').click();
        continue;
      }
      expect(await page.locator('.dt-question').innerText()).toMatch(/^You are (BB \(out of position\)|BTN \(in position\)) with \w+, .+\. What do you do\?$/);
      const v = await answer(page, k % 2 === 1);
      if (v.correct !== null) {
        graded++;
        const rows = await page.locator('.pf-correction tbody tr').allInnerTexts();
        expect(rows.some((r) => r.includes(' · best'))).toBe(true);
        expect(rows.some((r) => r.includes(' · your choice'))).toBe(true);
        if (v.correct) right++;
        else {
          wrong++;
          expect(v.text).toMatch(/^(Inaccuracy|Mistake|Big mistake) · −\d+(\.\d)? BB/);
        }
      } else {
        expect(v.text).toContain('Your hand does not reach this spot at equilibrium: no correction possible.');
      }
      if (await page.locator('.pf-end').count()) {
        if (v.correct !== null) hands++;
        expect(await page.locator('.pf-end').innerText()).toMatch(/Opponent’s hand: .+\n.*\d+ decision\(s\) graded · EV lost on the hand: [\d.]+ BB\./s);
      }
      await page.locator('.dt-next').click();
    }
    expect(right).toBeGreaterThan(0);
    expect(wrong).toBeGreaterThan(0);
    const scores = JSON.parse((await stored(page, 'vaskel.postflop.v1'))!);
    expect(scores.n).toBe(graded);
    expect(scores.correct).toBe(right);
    expect(scores.hands).toBe(hands);
    expect(scores.evLost).toBeGreaterThan(0);
    expect(await stored(page, 'vaskel.pfdrill.v1')).toBe('{also not json');
    expect(await page.locator('.dt-score').innerText()).toContain(`${graded} decision(s) · EV lost`);
    expect(log.appErrors()).toEqual([]);
    await page.close();
  });
});

describe('the Postflop tab without its data', () => {
  const index = JSON.parse(readFileSync(new URL('../../data/postflop/index.json', import.meta.url), 'utf8'));
  const status: Record<string, number> = {};
  for (const f of index.flops) status[`postflop/${f.spot}/${f.flop}.bin`] = 404;
  let noFlops: Served, noIndex: Served;
  beforeAll(async () => {
    noFlops = await serve({ overrides: { status } });
    noIndex = await serve({ overrides: { status: { 'postflop/index.json': 404 } } });
  });
  afterAll(async () => {
    await noFlops?.close();
    await noIndex?.close();
  });

  it('says so when a flop file is missing, and when the index is', async () => {
    let page = await openSeeded(env.browser, noFlops.url, 'en-US', SIZES[0]);
    await openTab(page);
    await page.locator('.launch-btn').click();
    await page.getByText('No solved flop matches these settings: open the settings to pick others.').waitFor();
    await page.screenshot({ path: `${SHOTS}postflop-missing-flop-1024-en.png` });
    await page.close();

    page = await openSeeded(env.browser, noIndex.url, 'fr-FR', SIZES[0]);
    await openTab(page);
    expect(await page.locator('.pf-missing').innerText()).toBe('Aucune solution postflop n’a pu être chargée (public/postflop/index.json).');
    await page.close();
  });
});
