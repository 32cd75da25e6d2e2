// The Final table tab: the ICM explorer (spots, grids and the correction of
// the class under the pointer; a configuration missing from the index), the
// practice (its correction after a wrong answer and the risk-premium grid
// checked cell by cell against the colour rule), the live ICM push/fold
// calculator (a table solved, a range picked from the table, unreadable input
// that keeps the last result), the ICM leaks report fed by a seeded final
// table played through, the tab without its library, and every view fitting
// at both sizes in both languages. Screenshots go to
// build/screens/.
import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, rootShown, SHOTS, useBrowser } from './browser';
import type { Route } from 'playwright-core';
import { foldUntil, resumeInEnglish, sixPlayerSave } from './six_final_table';
const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.ft-table th, .ft-table td, .ft-table button, .ft-caption, .ft-summary, .rg-cell';
const fits = (page: Page) => fitsViewport(page, FIGURES);
const PRACTICE_FIGURES = '.dt-answer, .dt-next, .dt-seat, .dt-question, .dt-verdict, .ft-correction td, .dt-range .rg-cell';

const LOG = [
  { family: 'call', dir: 'large', trap: true, cfgId: '6_20_eq', nodeId: '12', cls: 40, t: 1, src: 'entrainement', label: '6 players · UTG all-in', hand: 'A9o', lossBB: 1.8 },
  { family: 'call', dir: 'large', trap: false, cfgId: '6_20_eq', nodeId: '12', cls: 41, t: 2, src: 'partie', label: 'ICM final table · BB', hand: 'K9o', lossBB: 0.7 },
  { family: 'push', dir: 'serre', trap: false, cls: 60, t: 3, src: 'partie', label: 'ICM push/fold · SB', hand: 'Q8s', lossBB: 0.4 },
  { family: 'open', dir: 'ok', trap: false, cfgId: '5_15_eq', nodeId: '0', cls: 2, t: 4, src: 'partie', label: 'ICM final table · CO', hand: 'AQs', lossBB: 0 },
];
const SRS = { clock: 4, items: { '6_20_eq|12|40': { cfgId: '6_20_eq', nodeId: '12', cls: 40, box: 0, due: 4, label: '6 players · UTG all-in · A9o' } } };

const DECISION = {
  fr: /^(L’ICM change la décision : en jetons .+, en ICM .+\.|Même meilleure action, mais la fréquence change de \d+ points\.|Même décision en jetons et en ICM\.)$/,
  en: /^(ICM changes the decision: in chips .+, under ICM .+\.|Same best action, but the frequency shifts by \d+ points\.|Same decision in chips and under ICM\.)$/,
};

// Answers with the first button until the verdict is not right under ICM.
async function answerWrong(page: Page): Promise<void> {
  for (let k = 0; k < 30; ++k) {
    await page.locator('.dt-answer').first().waitFor();
    await page.locator('.dt-answer').first().click();
    const text = await page.locator('.ft-verdict').innerText();
    if (!/^(Juste en ICM|Correct under ICM)$/.test(text)) return;
    await page.locator('.dt-next').click();
  }
  throw new Error('no wrong answer in 30 questions');
}

// Shows the risk-premium grid and checks every cell against the colour rule,
// the premium read back from the cell's tooltip (whole points): dark under
// the reach floor, #1A2228 under 3 points, red where ICM plays less and green
// where it plays more, with alpha 0.25 + 0.75 × |d|. Returns the number of
// red or green cells.
async function checkPremiumGrid(page: Page, l: 'fr' | 'en'): Promise<number> {
  await page.getByRole('button', { name: l === 'fr' ? 'Range ICM − jetons' : 'ICM − chips range' }).click();
  expect(await page.locator('.dt-range h3').innerText()).toMatch(l === 'fr' ? /^Range ICM − jetons · \S+$/ : /^ICM − chips range · \S+$/);
  expect(await page.locator('.dt-range .rg-legend li').allInnerTexts()).toEqual(l === 'fr' ? ['ICM plus serré', 'ICM plus large'] : ['ICM tighter', 'ICM looser']);
  const cells = await page.locator('.dt-range .rg-cell').evaluateAll((els) =>
    els.map((e) => ({ bg: getComputedStyle(e).backgroundColor, title: e.getAttribute('title') ?? '', dark: e.classList.contains('dark') })),
  );
  expect(cells.length).toBe(169);
  let coloured = 0;
  for (const c of cells) {
    if (c.dark) {
      expect(c.bg).toBe('rgb(15, 20, 23)');
      continue;
    }
    const m = /\(([+−])(\d+) pts\)$/.exec(c.title);
    const points = m ? (m[1] === '−' ? -1 : 1) * Number(m[2]) : 0;
    const rgba = /^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/.exec(c.bg);
    expect(rgba, c.bg).not.toBeNull();
    const rgb = [rgba![1], rgba![2], rgba![3]].join(', ');
    const alpha = rgba![4] === undefined ? 1 : Number(rgba![4]);
    if (Math.abs(points) <= 2) expect(`${c.title}: ${c.bg}`).toBe(`${c.title}: rgb(26, 34, 40)`);
    if (Math.abs(points) >= 4) {
      expect(`${c.title}: ${rgb}`).toBe(`${c.title}: ${points < 0 ? '214, 96, 86' : '79, 164, 107'}`);
      expect(Math.abs(alpha - (0.25 + 0.75 * Math.min(1, Math.abs(points) / 100)))).toBeLessThan(0.01);
    }
    if (rgb !== '26, 34, 40') coloured++;
  }
  return coloured;
}

async function openTab(page: Page, view: RegExp): Promise<void> {
  await page.locator('[data-tab="icm"]').click();
  await page.getByRole('button', { name: view }).click();
}

const EXPLORER_FIGURES = '.ft-explorer .rg-cell, .ft-explorer .rg-legend li, .ft-correction th, .ft-correction td, .ft-seats, .ft-play, .ft-exploit, .ft-model';

// The page with icm/index.json answered by `index` (a list of names, or
// null for a failed request).
async function openWithIndex(index: string[] | null, locale = 'en-US', size = SIZES[1]): Promise<Page> {
  const page = await env.browser.newPage({ locale, viewport: size });
  await page.route('**/icm/index.json', (route: Route) =>
    index === null ? route.abort() : route.fulfill({ contentType: 'application/json', body: JSON.stringify(index) }),
  );
  await page.goto(env.srv.url);
  await rootShown(page);
  return page;
}

const correctionTitle = (page: Page) => page.locator('.ft-explorer .ft-correction h4').innerText();

describe('the Final table tab', () => {
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`explores the stored solutions at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await openSeeded(env.browser, env.srv.url, locale, size);
        const log = collectConsole(page);
        await page.locator('[data-tab="icm"]').click();
        // Explore is the view on opening; six players at 20 BB, equal stacks, the risk premium.
        expect(await page.locator('.final-table .segmented button.pressed').first().innerText()).toBe(l === 'fr' ? 'Explorer' : 'Explore');
        await page.locator('.ft-explorer .ft-correction table').waitFor();
        expect(await page.locator('.ft-explorer .rg-cell').count()).toBe(169);
        expect(await page.locator('.ft-explorer .rg-legend li').allInnerTexts()).toEqual(l === 'fr' ? ['ICM plus serré', 'ICM plus large', 'même chose'] : ['ICM tighter', 'ICM looser', 'same']);
        expect(await page.locator('.ft-seats').innerText()).toMatch(l === 'fr' ? /^UTG 20 BB \(\d+,\d\s?%\sdu prize pool\) · HJ 20 BB/ : /^UTG 20 BB \(\d+\.\d% of the prize pool\) · HJ 20 BB/);
        expect(await page.locator('.ft-model').innerText()).toContain(l === 'fr' ? 'Grille : 3, 4, 5, 6 joueurs ; tapis « normal » 10, 15, 20, 30 BB ;' : 'Grid: 3, 4, 5, 6 players; “normal” stack 10, 15, 20, 30 BB;');
        expect(await page.locator('.ft-exploit').innerText()).toMatch(l === 'fr' ? /^Exploitabilité : ICM .+ du prize pool par coup \(.+ itérations\), jetons .+ mbb \(.+ itérations\)\.$/ : /^Exploitability: ICM .+ of the prize pool per hand \([\d,]+ iterations\), chips [\d.]+ mbb \([\d,]+ iterations\)\.$/);
        expect(await fitsViewport(page, EXPLORER_FIGURES)).toEqual([]);
        await page.mouse.move(0, 0);
        await page.screenshot({ path: `${SHOTS}final-table-explore-${size.width}-${l}.png`, fullPage: true });
        // A big stack and a chip grid: the widest profile text and the action legend.
        await page.locator('select[name="profile"]').selectOption('g3');
        await page.getByRole('button', { name: l === 'fr' ? /^Jetons$/ : /^Chips$/ }).click();
        await page.locator('.ft-explorer .ft-correction table').waitFor();
        expect(await fitsViewport(page, EXPLORER_FIGURES)).toEqual([]);
        await page.mouse.move(0, 0);
        await page.screenshot({ path: `${SHOTS}final-table-explore-chips-${size.width}-${l}.png`, fullPage: true });
        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('follows the spot and the class under the pointer into the correction, and resets the spot with the configuration', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1]);
    await page.locator('[data-tab="icm"]').click();
    await page.locator('.ft-explorer .ft-correction table').waitFor();
    expect(await correctionTitle(page)).toBe('AA · UTG');
    const spot = page.locator('select[name="spot"]');
    const options = await spot.locator('option').allInnerTexts();
    expect(options.length).toBeGreaterThan(10);
    expect(options.length).toBeLessThanOrEqual(120);
    expect(options[0]).toMatch(/^UTG: nobody has raised \(100(\.0)?% of hands\)$/);
    for (const o of options) expect(o).toMatch(/ \(\d+(\.\d)?% of hands\)$/);
    // A spot where the big blind faces a shove.
    const bb = options.findIndex((o) => /all-in .* → BB \(/.test(o));
    expect(bb).toBeGreaterThan(0);
    await spot.selectOption({ index: bb });
    await page.waitForFunction(() => document.querySelector('.ft-explorer .ft-correction h4')?.textContent === 'AA · BB');
    const rows = await page.locator('.ft-explorer .ft-correction tbody tr td:first-child').allInnerTexts();
    expect(rows[0]).toBe('Fold');
    expect(rows).toContain('Call');
    expect(await page.locator('.ft-correction .ft-call').innerText()).toMatch(/^To call this shove: .+ equity in chips, .+ under ICM, a risk premium of .+ points\.$/);
    const cell = page.locator('.ft-explorer .rg-cell[data-class="168"]');
    await cell.click();
    expect(await correctionTitle(page)).toBe('22 · BB');
    expect(await page.locator('.ft-explorer .rg-cell.hero').getAttribute('data-class')).toBe('168');
    await page.locator('.ft-explorer .rg-cell[data-class="1"]').hover();
    expect(await correctionTitle(page)).toBe('AKs · BB');
    await page.mouse.move(0, 0);
    await page.screenshot({ path: `${SHOTS}final-table-explore-call-en.png`, fullPage: true });
    // Another stack depth: the first spot again.
    await page.getByRole('button', { name: /^10 BB$/ }).click();
    await page.locator('.ft-explorer .ft-correction table').waitFor();
    expect(await spot.inputValue()).toBe(await spot.locator('option').first().getAttribute('value'));
    expect(await page.locator('.ft-seats').innerText()).toMatch(/^UTG 10 BB/);
    await page.close();
  });

  it('keeps a big stack whose seat survives a change of players, and drops one whose seat leaves', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0]);
    await page.locator('[data-tab="icm"]').click();
    const profile = page.locator('select[name="profile"]');
    await profile.selectOption('g2');
    expect(await page.locator('.ft-seats').innerText()).toMatch(/^UTG 20 BB .* · CO 40 BB/);
    await page.getByRole('button', { name: /^3$/ }).click();
    expect(await profile.inputValue()).toBe('g2');
    expect(await page.locator('.ft-seats').innerText()).toMatch(/^BTN 20 BB .* · BB 40 BB \(/);
    await page.getByRole('button', { name: /^6$/ }).click();
    await profile.selectOption('g3');
    await page.getByRole('button', { name: /^3$/ }).click();
    expect(await profile.inputValue()).toBe('eq');
    expect(await page.locator('.ft-seats').innerText()).toMatch(/^BTN 20 BB .* · SB 20 BB .* · BB 20 BB /);
    await page.close();
  });

  it('says which configuration is not computed, and shows the others', async () => {
    const names = JSON.parse(readFileSync(new URL('../../data/icm/index.json', import.meta.url), 'utf8')) as string[];
    const page = await openWithIndex(names.filter((n) => n !== '5_20_eq'), 'en-US', SIZES[0]);
    await page.locator('[data-tab="icm"]').click();
    await page.locator('.ft-explorer .ft-correction table').waitFor();
    await page.getByRole('button', { name: /^5$/ }).click();
    expect(await page.locator('.ft-missing').innerText()).toBe(
      'This configuration (5 players, equal stacks: HJ 20 · CO 20 · BTN 20 · SB 20 · BB 20 BB) has not been computed yet. Nothing is interpolated: pick a computed configuration.',
    );
    expect(await page.locator('.ft-explorer .rg-cell').count()).toBe(0);
    expect(await fitsViewport(page, '.ft-missing, .ft-seats')).toEqual([]);
    await page.mouse.move(0, 0);
    await page.screenshot({ path: `${SHOTS}final-table-explore-missing-en.png` });
    await page.getByRole('button', { name: /^6$/ }).click();
    await page.locator('.ft-explorer .ft-correction table').waitFor();
    expect(await page.locator('.ft-missing').count()).toBe(0);
    await page.close();
  });

  it('without the ICM library, Explore and Train say so while the calculator still works', async () => {
    for (const locale of ['fr-FR', 'en-US']) {
      const page = await openWithIndex(null, locale, SIZES[0]);
      const fr = locale === 'fr-FR';
      const text = fr
        ? 'Les solutions ICM (public/icm) ne sont pas encore calculées ou n’ont pas pu être chargées.'
        : 'The ICM solutions (public/icm) have not been computed yet or could not be loaded.';
      await page.locator('[data-tab="icm"]').click();
      expect(await page.locator('.ft-no-library').innerText()).toBe(text);
      expect(await page.locator('.ft-explorer').count()).toBe(0);
      await openTab(page, fr ? /^S’entraîner$/ : /^Train$/);
      expect(await page.locator('.ft-no-library').innerText()).toBe(text);
      expect(await page.locator('.launch-btn').count()).toBe(0);
      expect(await fitsViewport(page, '.ft-no-library')).toEqual([]);
      await page.mouse.move(0, 0);
      await page.screenshot({ path: `${SHOTS}final-table-no-library-${locale.slice(0, 2)}.png` });
      await openTab(page, fr ? /^Push\/fold ICM de ma table$/ : /^ICM push\/fold for my table$/);
      await page.locator('.ft-fields button[type="submit"]').click();
      await page.locator('.ft-result .rg-cell').first().waitFor();
      expect(await page.locator('.ft-table tbody tr').count()).toBe(6);
      await openTab(page, fr ? /^Mes fuites ICM$/ : /^My ICM leaks$/);
      expect(await page.locator('.ft-summary').count()).toBe(1);
      await page.close();
    }
  });

  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fits at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, {
          'vaskel.icm.log.v1': JSON.stringify(LOG),
          'vaskel.icm.srs.v1': JSON.stringify(SRS),
        });
        const log = collectConsole(page);
        await openTab(page, /^(S’entraîner|Train)$/);
        await page.locator('.launch-btn').click();
        await answerWrong(page);
        const lang = l as 'fr' | 'en';
        expect(await page.locator('.ft-correction .ft-decision').innerText()).toMatch(DECISION[lang]);
        expect(await page.locator('.ft-correction h4').innerText()).toMatch(/^Correction · \S+ · \S+$/);
        expect(await page.locator('.ft-correction thead th').allInnerTexts()).toEqual(
          lang === 'fr' ? ['Action', 'ICM', 'EV ICM', 'Jetons'] : ['Action', 'ICM', 'ICM EV', 'Chips'],
        );
        await checkPremiumGrid(page, lang);
        expect(await fitsViewport(page, PRACTICE_FIGURES)).toEqual([]);
        await page.mouse.move(0, 0);
        await page.screenshot({ path: `${SHOTS}final-table-practice-${size.width}-${l}.png` });
        await page.keyboard.press('Escape');
        await openTab(page, /^(Push\/fold ICM de ma table|ICM push\/fold for my table)$/);
        await page.locator('.ft-fields input[name="stacks"]').fill('12 8 15 10 20 9 11 14 13');
        await page.locator('.ft-fields input[name="payouts"]').fill('50 30 20 12 9 7 5 4 3');
        await page.locator('.ft-fields button[type="submit"]').click();
        await page.locator('.ft-result .rg-cell').first().waitFor();
        await page.locator('.ft-calls button').last().click();
        expect(await fits(page)).toEqual([]);
        await page.mouse.move(0, 0);
        await page.screenshot({ path: `${SHOTS}final-table-calc-${size.width}-${l}.png`, fullPage: true });
        await openTab(page, /^(Mes fuites ICM|My ICM leaks)$/);
        await page.locator('.ft-leak-table').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.mouse.move(0, 0);
        await page.screenshot({ path: `${SHOTS}final-table-leaks-${size.width}-${l}.png`, fullPage: true });
        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('solves a table, shows a chosen range, and keeps the result over unreadable input', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0]);
    await openTab(page, /^ICM push\/fold for my table$/);
    const stacks = page.locator('.ft-fields input[name="stacks"]');
    await stacks.fill('10,5 8 12 14 9 7');
    await page.locator('.ft-fields button[type="submit"]').click();
    await page.locator('.ft-result').waitFor();
    const rows = page.locator('.ft-table tbody tr');
    expect(await rows.count()).toBe(7);
    expect(await page.locator('.ft-table tbody td:first-child').allInnerTexts()).toEqual(['MP', 'LJ', 'HJ', 'CO', 'BTN', 'SB', 'BB']);
    expect(await rows.nth(1).locator('td').nth(1).innerText()).toBe('5 BB'); // "10,5" is two stacks
    expect(await rows.last().locator('td').nth(2).innerText()).toBe('—');
    const caption = page.locator('.ft-caption');
    expect(await caption.innerText()).toMatch(/^MP: shove first in — \d+(\.\d)?% of hands\.$/);
    await rows.last().getByRole('button', { name: /^SB / }).click();
    expect(await caption.innerText()).toMatch(/^BB: call the shove from SB — \d+(\.\d)?% of hands\.$/);
    // Shoved hands are coloured, the rest folded.
    expect(await page.locator('.ft-result .rg-cell[title*="All-in"]').count()).toBeGreaterThan(10);
    expect(await page.locator('.ft-foot').first().innerText()).toMatch(/^Exploitability: .* of the remaining prize pool \(\d+ iterations, \d+ ms\)\.$/);

    await stacks.fill('12');
    await page.locator('.ft-fields button[type="submit"]').click();
    expect(await page.locator('.ft-error').innerText()).toBe('2 to 9 stacks, in BB, in preflop action order (first to act … SB, BB).');
    expect(await caption.innerText()).toMatch(/^BB: call the shove from SB/); // the last result stays
    await stacks.fill('12 9');
    await page.locator('.ft-fields input[name="payouts"]').fill('0; 0');
    await page.locator('.ft-fields button[type="submit"]').click();
    expect(await page.locator('.ft-error').innerText()).toBe('Enter at least one payout.');
    expect(await rows.count()).toBe(7);
    await page.locator('.ft-fields input[name="payouts"]').fill('60,5 39,5');
    await page.locator('.ft-fields button[type="submit"]').click();
    expect(await page.locator('.ft-error').count()).toBe(0);
    expect(await rows.count()).toBe(2);
    expect(await page.locator('.ft-table tbody td:first-child').allInnerTexts()).toEqual(['SB', 'BB']);
    await page.close();
  });

  it('reads an unreadable log as empty and leaves the other records alone', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0], {
      'vaskel.icm.log.v1': '[{"family":',
      'vaskel.icm.srs.v1': 'null',
      'vaskel.quick.v1': '{not json',
    });
    await openTab(page, /^My ICM leaks$/);
    expect(await page.locator('.ft-summary').innerText()).toBe('0 final table decisions judged · 0 mistakes · 0 equivalent BB lost');
    expect(await page.locator('.ft-empty').innerText()).toMatch(/^No ICM leak spotted yet\./);
    expect(await page.evaluate(() => [localStorage.getItem('vaskel.icm.log.v1'), localStorage.getItem('vaskel.quick.v1')])).toEqual(['[{"family":', '{not json']);
    await page.close();
  });

  it('lists the ICM decisions of a seeded final table under "My ICM leaks"', { timeout: 240000 }, async () => {
    const page = await env.browser.newPage({ locale: 'en-US', viewport: SIZES[1] });
    await resumeInEnglish(page, env.srv.url, await sixPlayerSave());
    // Fold until the log holds a few decisions judged under ICM.
    const logged = () => page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.icm.log.v1') ?? '[]') as { src: string; family: string }[]);
    await foldUntil(page, async () => (await logged()).length >= 3);
    const records = await logged();
    expect(records.length).toBeGreaterThan(0);
    expect(records.every((r) => r.src === 'partie')).toBe(true);
    const srs = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.icm.srs.v1') ?? 'null'));
    expect(srs.clock).toBe(records.length);

    await page.reload();
    await rootShown(page);
    await openTab(page, /^My ICM leaks$/);
    const summary = page.locator('.ft-summary');
    expect(await summary.innerText()).toMatch(new RegExp(`^${records.length} final table decisions judged · \\d+ mistakes · \\d+(\\.\\d)? equivalent BB lost`));
    await page.getByRole('button', { name: /^In tournaments$/ }).click();
    expect(await summary.innerText()).toMatch(new RegExp(`^${records.length} final table decisions judged`));
    await page.mouse.move(0, 0);
    await page.screenshot({ path: `${SHOTS}final-table-leaks-seeded-en.png` });
    await page.getByRole('button', { name: /^Training$/ }).click();
    expect(await summary.innerText()).toMatch(/^0 final table decisions judged/);
    await page.close();
  });
  it('practises at the final table: a right and a wrong answer go to the ICM log', { timeout: 120000 }, async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1]);
    await openTab(page, /^Train$/);
    expect(await page.locator('.ft-score').innerText()).toBe('—');
    await page.locator('.launch-btn').click();
    const verdict = page.locator('.ft-verdict');
    const seen = { right: 0, wrong: 0 };
    let coloured = 0;
    // Folding every trap is right where ICM folds and wrong where it plays.
    for (let k = 0; k < 20 && (seen.right === 0 || seen.wrong === 0 || coloured === 0); ++k) {
      await page.locator('.dt-answer').first().waitFor();
      expect(await page.locator('.dt-question').innerText()).toMatch(/^You are \S+ with \S+, \d+(\.\d)? BB(, \d+(\.\d)? BB to call)?\. What do you do under ICM\?$/);
      expect(await page.locator('.dt-range .rg-cell.hero').count()).toBe(1);
      await page.locator('.dt-answer').first().click();
      const text = await verdict.innerText();
      if (text === 'Correct under ICM') seen.right++;
      else {
        expect(text).toMatch(/^(ICM trap: right answer in chips, wrong at the final table|Mistake) · .+ of the prize pool \(≈ \d+(\.\d)? BB pro rata\)$/);
        seen.wrong++;
        // Traps only: the best actions differ between chips and ICM.
        expect(await page.locator('.ft-correction .ft-decision').innerText()).toMatch(/^ICM changes the decision: in chips .+, under ICM .+\.$/);
        coloured += await checkPremiumGrid(page, 'en');
        if (seen.wrong === 1) {
          await page.mouse.move(0, 0);
          await page.screenshot({ path: `${SHOTS}final-table-practice-wrong-en.png` });
        }
      }
      expect(await page.locator('.ft-correction tbody tr').count()).toBe(await page.locator('.dt-answer').count());
      await page.locator('.dt-next').click();
      // Each new question shows the ICM range again.
      await page.locator('.dt-answer').first().waitFor();
      expect(await page.locator('.dt-range .segmented button[aria-pressed="true"]').innerText()).toBe('ICM range');
    }
    expect(seen.right).toBeGreaterThan(0);
    expect(seen.wrong).toBeGreaterThan(0);
    expect(coloured).toBeGreaterThan(0);
    const n = seen.right + seen.wrong;
    const records = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.icm.log.v1') ?? '[]') as { src: string; dir: string }[]);
    expect(records.length).toBe(n);
    expect(records.every((r) => r.src === 'entrainement')).toBe(true);
    expect(records.filter((r) => r.dir === 'ok').length).toBe(seen.right);
    expect(await page.locator('.dt-score').innerText()).toMatch(new RegExp(`^Session: \\d+% correct out of ${n}`));
    await page.keyboard.press('Escape');
    await openTab(page, /^My ICM leaks$/);
    await page.getByRole('button', { name: /^Training$/ }).click();
    expect(await page.locator('.ft-summary').innerText()).toMatch(new RegExp(`^${n} final table decisions judged · ${seen.wrong} mistakes`));
    await page.close();
  });
});
