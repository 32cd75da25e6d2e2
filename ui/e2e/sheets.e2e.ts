// The Sheets dialog as a player meets it: at the table with the hero short
// (9.4 big blinds effective: the Nash shove chart) and just deep enough for
// the solver's sheet (9.5), opened on the S key and from the top bar; outside
// a game with its five tabs; and every tab at 1024 × 640 and 1440 × 900 in
// both languages with no control outside the viewport, nothing scrolled out
// of sight and no figure cut. Screenshots go to build/screens/sheets-*.png.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { loadCore } from '../core/core';
import { SHOTS, collectConsole, layoutProblems, rootShown, useBrowser } from './browser';

const WASM = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));
const env = useBrowser();

// A fresh tournament whose nine players all start at `bb` big blinds, the
// big blind posting the ante (so the hero's effective stack is `bb`).
async function saveAt(bb: number): Promise<string> {
  const core = await loadCore({ wasmBinary: readFileSync(WASM) });
  const cfg = {
    name: 'Fiches', fieldSize: 180, buyin: 10, seed: 33, structure: 'hyper',
    stage: { id: 'scenario', remaining: 18, avgBB: bb, hero: 'random', tableBB: Array(9).fill(bb) },
  };
  const settings = { pace: 'turbo', coach: { enabled: false } };
  const { handle } = core.call<{ handle: number }>('tournament.create', { cfg, heroName: 'Zoé', settings, now: Date.now() });
  return core.call<{ text: string }>('tournament.serialize', { handle }).text;
}

// A nine-player sit-and-go: the final table from the first hand.
async function finalTableSave(): Promise<string> {
  const core = await loadCore({ wasmBinary: readFileSync(WASM) });
  const cfg = { name: 'Table finale', fieldSize: 9, buyin: 10, seed: 5, structure: 'hyper' };
  const { handle } = core.call<{ handle: number }>('tournament.create', { cfg, heroName: 'Zoé', settings: { pace: 'turbo', coach: { enabled: false } }, now: Date.now() });
  return core.call<{ text: string }>('tournament.serialize', { handle }).text;
}

async function atTable(save: string, locale: string, size: { width: number; height: number }): Promise<Page> {
  const page = await env.browser.newPage({ locale, viewport: size });
  await page.goto(env.srv.url);
  await rootShown(page);
  await page.evaluate((text) => localStorage.setItem('vaskel.save.v1', text), save);
  await page.reload();
  await rootShown(page);
  await page.getByRole('button', { name: /^(Reprendre le tournoi|Resume the tournament)$/ }).click();
  await page.waitForSelector('[data-hero-turn="1"]', { timeout: 30000 });
  return page;
}

const dialog = '.sheets-dialog';
const tabs = (page: Page) => page.locator(`${dialog} [role="tab"]`).allTextContents();

// Nothing of the open tab is hidden in a scroll, cut, or outside the window.
async function fits(page: Page): Promise<void> {
  expect.soft(await layoutProblems(page, dialog, `${dialog} .sheet-table, ${dialog} .rg-cells, ${dialog} .rg-legend`)).toEqual([]);
  const scroll = await page.evaluate(() => {
    const b = document.querySelector('.sheets-body') as HTMLElement;
    return { h: b.scrollHeight - b.clientHeight, w: b.scrollWidth - b.clientWidth };
  });
  expect.soft(scroll, 'the tab scrolls').toEqual({ h: 0, w: 0 });
}

describe('the Sheets dialog', () => {
  it('shows the Nash shove chart at 9.4 BB effective and the solver sheet at 9.5 BB', async () => {
    const short = await atTable(await saveAt(9.4), 'fr-FR', { width: 1440, height: 900 });
    const log = collectConsole(short);
    await short.keyboard.press('s');
    await short.waitForSelector(dialog);
    expect(await tabs(short)).toEqual(['Ma situation', 'Cotes du pot', 'Push/fold', 'Opens', 'Équités', 'ICM']);
    const body = short.locator('.sheets-body');
    await body.locator('[data-situation="pushfold"]').waitFor();
    const text = await body.innerText();
    expect(text).toContain('Tapis Nash si personne n’a ouvert');
    expect(text).toContain('9 joueurs · tu es LJ · 9,4 BB effectifs · 1 BB d’antes.');
    expect(text).toMatch(/Range de tapis : \d+(,\d)? % des mains\./);
    expect(text).toMatch(/Ta main A7s : (dans|hors de) la range de tapis/);
    expect(await body.locator('.rg-cell').count()).toBe(169);
    expect(await body.locator('.rg-cell.hero').textContent()).toBe('A7s');
    // The table stands still while the sheets are open, and Escape closes them.
    expect(await short.evaluate(() => (globalThis as any).__vaskelTable.view.paused)).toBe(true);
    await short.screenshot({ path: `${SHOTS}sheets-situation-pushfold-fr-1440.png` });
    await short.keyboard.press('Escape');
    await short.locator(dialog).waitFor({ state: 'detached' });
    expect(log.appErrors()).toEqual([]);
    await short.close();

    const deep = await atTable(await saveAt(9.5), 'en-US', { width: 1440, height: 900 });
    await deep.locator('[data-open="sheets"]').click();
    const deepBody = deep.locator('.sheets-body');
    await deepBody.locator('[data-situation="solver"]').waitFor();
    const solver = await deepBody.innerText();
    expect(solver).toContain('LJ if nobody has opened');
    expect(solver).toContain('9-handed · you are LJ · 9.5 BB effective · 1 BB of antes.');
    expect(solver).toMatch(/Your hand A7s, first to act: (Open|All-in|Fold)[^.]*%\./);
    expect(solver).toMatch(/First to act, the LJ plays: .*Fold \d+(\.\d)?%/);
    expect(solver).toContain('Closest solver solution: 10 BB, ante 1 BB.');
    expect(await deepBody.locator('.rg-legend li').count()).toBeGreaterThanOrEqual(2);
    await deep.screenshot({ path: `${SHOTS}sheets-situation-solver-en-1440.png` });
    await deep.close();
  }, 90000);

  it('opens without a game on five tabs, the ICM tab without the live table', async () => {
    const page = await env.browser.newPage({ locale: 'en-US', viewport: { width: 1024, height: 640 } });
    await page.goto(env.srv.url);
    await rootShown(page);
    await page.evaluate(() => (globalThis as any).__vaskelSheets.open());
    await page.waitForSelector(dialog);
    expect(await tabs(page)).toEqual(['Pot odds', 'Push/fold', 'Opens', 'Equities', 'ICM']);
    expect(await page.locator('[data-sheets-tab]').getAttribute('data-sheets-tab')).toBe('potodds');
    const potOdds = await page.locator('[data-table="potodds"]').innerText();
    expect(potOdds).toMatch(/33\.3% of the pot\s+4\.0:1\s+20\.0%/);
    expect(potOdds).toMatch(/100% of the pot\s+2\.0:1\s+33\.3%/);
    expect(await page.locator('[data-table="shove"]').innerText()).toMatch(/10 BB\s+9 BB\s+20 BB\s+45\.0%/);
    await page.locator('[data-sheet-tab="icm"]').click();
    expect(await page.locator('[data-table="finaltable"]').count()).toBe(0);
    expect(await page.locator('.sheets-body').innerText()).toContain('At the final table, this sheet shows the ICM value of every stack at your table.');
    // The opens start nine-handed at 40 BB with the ante; a row shows its grid.
    await page.locator('[data-sheet-tab="opens"]').click();
    expect(await page.locator('[data-table="opens"] tbody tr').count()).toBe(8);
    await page.locator('[data-table="opens"] tr[data-row="BTN"]').click();
    expect(await page.locator('.sheet-grid-col h3').textContent()).toBe('BTN first to act');
    await page.keyboard.press('Escape');
    await page.locator(dialog).waitFor({ state: 'detached' });
    await page.close();
  }, 60000);

  it('values every stack of the final table by ICM and by chips', async () => {
    const save = await finalTableSave();
    for (const [locale, size] of [['fr-FR', { width: 1024, height: 640 }], ['en-US', { width: 1440, height: 900 }]] as const) {
      const page = await atTable(save, locale, size);
      await page.keyboard.press('s');
      await page.locator('[data-sheet-tab="icm"]').click();
      const rows = page.locator('[data-table="finaltable"] tbody tr');
      expect(await rows.count()).toBe(9);
      const hero = await page.locator('[data-table="finaltable"] tr.hero').innerText();
      expect(hero).toContain(locale === 'fr-FR' ? 'Zoé (toi)' : 'Zoé (you)');
      // Nine equal stacks: each is worth a ninth of the prizes, by ICM as by chips.
      const cells = (await rows.nth(0).locator('td').allInnerTexts()).slice(1);
      expect(cells[0]).toBe(cells[1]);
      expect(cells[0]).toMatch(locale === 'fr-FR' ? /^\d+,\d\d\u00a0?\s?\$$/ : /^\$\d+\.\d\d$/);
      await fits(page);
      await page.screenshot({ path: `${SHOTS}sheets-icm-final-${locale.slice(0, 2)}-${size.width}.png` });
      await page.close();
    }
  }, 90000);

  it('fits every tab at both window sizes in both languages', async () => {
    const save = await saveAt(9.5);
    for (const size of [{ width: 1024, height: 640 }, { width: 1440, height: 900 }]) {
      for (const [lang, locale] of [['fr', 'fr-FR'], ['en', 'en-US']] as const) {
        const page = await atTable(save, locale, size);
        await page.keyboard.press('s');
        await page.waitForSelector(dialog);
        const ids = await page.locator(`${dialog} [role="tab"]`).evaluateAll((els) => els.map((e) => e.getAttribute('data-sheet-tab')!));
        expect(ids).toHaveLength(6);
        for (const id of ids) {
          await page.locator(`[data-sheet-tab="${id}"]`).click();
          await page.waitForSelector(`[data-sheets-tab="${id}"]`);
          await fits(page);
          await page.screenshot({ path: `${SHOTS}sheets-${id}-${lang}-${size.width}.png` });
        }
        await page.close();
      }
    }
  }, 180000);
});
