// The lobby's Ranges tab as a player meets it: exploring a spot (its grids,
// the Why panel, the statistics), training on it in the simulator and back
// with Esc, comparing it with another depth and table
// size, a memory sheet painted, checked and back for review the next day,
// range text copied out and pasted back, a missing solution file, and every
// view at 1024 × 640 and 1440 × 900 in both languages with no control beyond
// the window's width and no figure cut. Screenshots go to build/screens/ranges-*.png.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { SHOTS, collectConsole, fitsViewport, openSeeded, serve, useBrowser } from './browser';

const env = useBrowser();
const START = Date.UTC(2026, 11, 14, 9);
const DAY = 86_400_000;
const SPOT_KEY = '0f.1f.2f.3r.4f.'; // the BB facing the BTN open
const state = (s: Record<string, unknown>) => JSON.stringify({ n: 6, S: 40, A: 1, multi: false, ...s });

async function openRanges(page: Page): Promise<void> {
  await page.locator('[data-tab="ranges"]').click();
  await page.locator('.ranges-tab .rx-settings').waitFor();
}

async function fits(page: Page): Promise<void> {
  expect.soft(await fitsViewport(page, '.ranges-tab .rg-cells, .ranges-tab .rx-table, .ranges-tab .rx-figure')).toEqual([]);
}

const cell = (page: Page, grid: string, name: string) => page.locator(`[data-grid="${grid}"] .rg-cell`).filter({ hasText: new RegExp(`^${name}$`) });

describe('the Ranges tab', () => {
  it('explores a spot, asks why, and compares it with another configuration', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', { width: 1440, height: 900 }, { 'vaskel.ranges6.v2': state({}) });
    const log = collectConsole(page);
    await openRanges(page);
    // The UTG first in: nobody raised, so no aggressor grid.
    await page.locator('[data-grid="main"]').waitFor();
    expect(await page.locator('.rx-node h3').first().innerText()).toMatch(/UTG/);
    expect(await page.locator('.rx-note').innerText()).toContain('Nobody has raised before UTG');
    // The spot list: the BB facing the BTN open.
    await page.getByRole('combobox', { name: 'Position' }).first().selectOption('BB');
    await page.getByRole('combobox', { name: 'Situation' }).selectOption('vsOpen');
    expect(await page.locator('.rx-spots .rx-small').innerText()).toMatch(/^\d+ decisions, from most to least frequent\.$/);
    await page.locator('[data-key="0f.1f.2f.3r.4f."]').click();
    await page.locator('[data-grid="aggressor"]').waitFor();
    expect(await page.locator('[data-grid="aggressor"] figcaption').innerText()).toMatch(/^BTN · aggressor \(raise, \d+\.\d% of hands\)$/);
    expect(await page.locator('[data-grid="main"] figcaption').innerText()).toBe('BB · defender');
    const freqs = await page.locator('.rx-freqs').first().innerText();
    expect(freqs).toMatch(/Fold\s+\d+\.\d%/);
    // Why A5s: its EV table, equity against the BTN range and blockers, its neighbours.
    await cell(page, 'main', 'A5s').click();
    const why = page.locator('[data-panel="why"]');
    await why.waitFor();
    const whyText = await why.innerText();
    expect(whyText).toContain('Why A5s?');
    expect(whyText).toMatch(/Against the range of BTN \(raise\)\s*:\s*\d+\.\d%/);
    expect(whyText).toMatch(/Combos of their range you block\s*:\s*\d+\.\d% \(average hand: \d+\.\d%\)/);
    for (const n of ['A6s', 'A4s', 'A5o']) expect(whyText).toContain(`A5s compared with ${n}: EV of`);
    await page.screenshot({ path: `${SHOTS}ranges-why-en-1440.png`, fullPage: true });
    // Statistics against the top 20%.
    await page.getByRole('combobox', { name: 'Reference' }).selectOption('top20');
    const stats = await page.locator('[data-panel="stats"]').innerText();
    expect(stats).toMatch(/Hands\s+\d+\.\d% \d+ combos out of 1,326/);
    expect(stats).toMatch(/Pairs all|Pairs \d\d\+|Pairs \d\d \(except/);
    // Against a BTN that opens too tight: gain, risk and the two grids.
    const exploit = page.locator('[data-panel="exploit"]');
    await exploit.locator('[data-grid="difference"]').waitFor();
    const exploitText = await exploit.innerText();
    expect(exploitText).toMatch(/Expected gain for BB\s+[+−-]?\d+\.\d BB\/100/);
    expect(exploitText).toMatch(/hands played: \d+\.\d% in GTO versus \d+\.\d% against BTN too tight\./);
    expect(exploitText).toMatch(/To add \(\d+\): /);
    // Hiding the grid hides its colours and frequencies.
    await page.locator('[data-action="hide"]').click();
    expect(await page.locator('[data-grid="main"] .range-grid.hidden').count()).toBe(1);
    await page.locator('[data-action="hide"]').click();

    // Compare: 40 BB against the nearest to half (20 BB), then against five-handed.
    await page.locator('[data-view="compare"]').click();
    const body = page.locator('[data-panel="compare"]');
    await body.locator('[data-grid="difference"]').waitFor();
    expect(await body.innerText()).toMatch(/hands played \(everything but fold\): \d+\.\d% in 6-max · 40 BB versus \d+\.\d% in 6-max · 20 BB\./);
    expect(await body.locator('[data-list="in"]').innerText()).toMatch(/^Coming in \(\d+\): /);
    await page.screenshot({ path: `${SHOTS}ranges-compare-en-1440.png`, fullPage: true });
    await page.locator('[data-size="5"]').click();
    await body.locator('[data-grid="difference"]').waitFor();
    // The UTG fold is dropped at five: the same BB against the BTN open.
    expect(await body.innerText()).toContain('in 5-handed · 40 BB.');
    // The UTG's open has no counterpart at five.
    await page.locator('.rx-path button', { hasText: 'Start' }).click();
    await body.locator('[data-absent]').waitFor();
    expect(await body.innerText()).toContain('This exact spot does not exist in 5-handed · 40 BB: one of the players acting here is not at that table.');
    expect(log.appErrors()).toEqual([]);
    await page.close();
  }, 90000);

  it('trains on the spot explored: the simulator loops on it and Esc comes back to the tab where it was', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-GB', { width: 1024, height: 640 }, { 'vaskel.ranges6.v2': state({ S: 20 }) });
    const log = collectConsole(page);
    await openRanges(page);
    await page.getByRole('combobox', { name: 'Position' }).first().selectOption('BB');
    await page.getByRole('combobox', { name: 'Situation' }).selectOption('vsOpen');
    await page.locator(`[data-key="${SPOT_KEY}"]`).click();
    await page.locator('[data-grid="aggressor"]').waitFor();
    await page.locator('[data-action="train"]').click();
    await page.waitForSelector('[data-screen="six"][data-deciding="1"]', { timeout: 30000 });
    const served = () => page.evaluate(() => {
      const s = (globalThis as unknown as { __vaskelSim: { q: { key: string; kind: string; heroPos: string; S: number } | null } }).__vaskelSim.q;
      return s && { key: s.key, kind: s.kind, pos: s.heroPos, S: s.S };
    });
    expect(await served()).toEqual({ key: SPOT_KEY, kind: 'vsOpen', pos: 'BB', S: 20 });
    expect(await page.locator('.sim-loop').textContent()).toContain('Loop:');
    // Answered and dealt again: still that spot.
    await page.locator('[data-action="0"]').click();
    await page.waitForSelector('[data-verdict]');
    await page.keyboard.press('Space');
    await page.waitForSelector('[data-screen="six"][data-deciding="1"]');
    expect((await served())?.key).toBe(SPOT_KEY);
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-tab="ranges"][aria-selected="true"]');
    await page.locator('.ranges-tab [data-grid="aggressor"]').waitFor();
    expect(await page.locator('.rx-spot.selected').getAttribute('data-key')).toBe(SPOT_KEY);
    expect(await page.getByRole('combobox', { name: 'Situation' }).inputValue()).toBe('vsOpen');
    expect(await page.getByRole('combobox', { name: 'Position' }).first().inputValue()).toBe('BB');
    expect(log.appErrors()).toEqual([]);
    await page.close();
  }, 90000);

  it('paints a sheet, checks it, and brings it back the next day; range text goes out and back in', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', { width: 1440, height: 900 }, { 'vaskel.ranges6.v2': state({ view: 'memory' }) }, START);
    await openRanges(page);
    const review = page.locator('[data-action="review"]');
    const total = Number((await review.innerText()).match(/\d+/)![0]);
    expect(total).toBeGreaterThan(6);
    await page.locator('[data-sheet=""]').click(); // the UTG first in
    await page.locator('[data-grid="painted"]').waitFor();
    // A double-click paints A9s and every stronger suited ace.
    await cell(page, 'painted', 'A9s').dblclick();
    await cell(page, 'painted', 'AA').click();
    await cell(page, 'painted', 'KK').click();
    const brush = await page.locator('.rx-brushes .rx-opt.pressed').innerText();
    const painted = () => page.locator('[data-grid="painted"] .rg-cell').evaluateAll((els) => els.map((e) => (e as HTMLElement).style.background));
    const before = await painted();
    // Copied out as range text, repainted from fold, pasted back: the same sheet.
    await page.locator('.rx-text .rx-copy').click();
    const copied = (await page.locator('.rx-text [data-copied]').innerText()).replace(/^[^:]*: /, '');
    for (const c of ['AA', 'KK', 'AKs', 'A9s']) expect(copied).toContain(c);
    expect(copied).not.toMatch(/A8s|QQ|:/);
    await page.locator('[data-action="restart"]').click();
    expect(await painted()).not.toEqual(before);
    await page.getByRole('textbox', { name: 'Range text' }).fill(copied);
    await page.locator('[data-action="paste"]').click();
    expect(await painted()).toEqual(before);
    // Text that does not parse is refused where it goes wrong.
    await page.getByRole('textbox', { name: 'Range text' }).fill('AA, KZs, QQ');
    await page.locator('[data-action="paste"]').click();
    expect(await page.locator('[data-paste-error]').innerText()).toMatch(/^Text refused at character 5 \(“KZs”\)/);
    expect(await painted()).toEqual(before);
    expect(brush).toMatch(/Open|All-in|Raise/);
    await page.locator('[data-action="check"]').click();
    const score = Number(await page.locator('[data-score]').getAttribute('data-score'));
    expect(score).toBeGreaterThan(0);
    expect(score).toBeLessThan(0.9); // a far too tight open: box 1, back tomorrow
    expect(await page.locator('[data-fix]').innerText()).toMatch(/^To fix \(\d+\): /);
    await page.locator('[data-grid="solver"]').waitFor();
    await page.screenshot({ path: `${SHOTS}ranges-sheet-checked-en-1440.png`, fullPage: true });
    const cards = JSON.parse((await page.evaluate(() => localStorage.getItem('vaskel.six.cards.v1')))!);
    const card = cards['6|40|1|'];
    expect(card).toMatchObject({ id: '6|40|1|', n: 6, S: 40, A: 1, key: '', box: 1, score });
    expect(card.last - START).toBeGreaterThanOrEqual(0);
    expect(card.last - START).toBeLessThan(60_000);
    expect(card.due - card.last).toBe(DAY);
    expect(await page.locator('[data-sheet=""]').innerText()).toMatch(/\d+% · in 1 d$/);
    expect(await review.innerText()).toBe(`Review (${total - 1})`);
    await page.close();

    // The next day it is due again.
    const next = await openSeeded(env.browser, env.srv.url, 'en-US', { width: 1440, height: 900 }, {
      'vaskel.ranges6.v2': state({ view: 'memory' }), 'vaskel.six.cards.v1': JSON.stringify(cards),
    }, START + DAY + 60_000);
    await openRanges(next);
    expect(await next.locator('[data-action="review"]').innerText()).toBe(`Review (${total})`);
    expect(await next.locator('[data-sheet=""]').innerText()).toMatch(/\d+% · due now$/);
    await next.close();
  }, 90000);

  it('says a solution file is missing and keeps the rest of the tab working', async () => {
    const srv = await serve({ overrides: { status: { 'six/6_25_1.bin': 404 } } });
    try {
      const page = await openSeeded(env.browser, srv.url, 'en-US', { width: 1024, height: 640 }, {
        'vaskel.ranges6.v2': state({ S: 25 }), 'vaskel.six.cards.v1': '{"6|40|1|": "broken"',
      });
      await openRanges(page);
      await page.locator('.ranges-tab [role="alert"]').waitFor();
      expect(await page.locator('.ranges-tab [role="alert"]').innerText()).toBe('The solution 6-max · 25 BB could not be read: pick another configuration.');
      await page.locator('.rx-settings button', { hasText: '5-handed' }).click();
      await page.locator('[data-grid="main"]').waitFor();
      await page.locator('[data-view="memory"]').click();
      expect(await page.locator('[data-action="review"]').innerText()).toMatch(/^Review \(\d+\)$/);
      await page.close();
    } finally {
      await srv.close();
    }
  }, 60000);

  it('fits every view at both sizes in both languages', async () => {
    for (const [locale, lang] of [['fr-FR', 'fr'], ['en-US', 'en']] as const) {
      for (const size of [{ width: 1024, height: 640 }, { width: 1440, height: 900 }]) {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, { 'vaskel.ranges6.v2': state({ key: '0f.1f.2r.' }) });
        await openRanges(page);
        await page.locator('[data-grid="aggressor"]').waitFor();
        await cell(page, 'main', 'KQs').click();
        await page.locator('[data-panel="why"]').waitFor();
        await fits(page);
        await page.screenshot({ path: `${SHOTS}ranges-explore-${lang}-${size.width}.png`, fullPage: true });
        await page.locator('[data-view="compare"]').click();
        await page.locator('[data-grid="difference"]').waitFor();
        await fits(page);
        await page.screenshot({ path: `${SHOTS}ranges-compare-${lang}-${size.width}.png`, fullPage: true });
        await page.locator('[data-view="memory"]').click();
        await page.locator('[data-sheet]').first().click();
        await page.locator('[data-action="check"]').click();
        await page.locator('[data-grid="solver"]').waitFor();
        await fits(page);
        await page.screenshot({ path: `${SHOTS}ranges-memory-${lang}-${size.width}.png`, fullPage: true });
        await page.close();
      }
    }
  }, 120000);
});
