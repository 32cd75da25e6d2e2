// Several tables at once: three wanted in serious mode with the balance for
// two, the tab bar with its waiting dot and the jump to the table where the
// hero has to act, a finished table closed and the tabs renumbered, the
// lobby's resume, and the save removed with the last table. Screenshots of
// the view in both languages at both sizes go to build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, SHOTS, shoveToTheEnd, useBrowser } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const tab = (page: Page, id: string) => page.locator(`[data-tab="${id}"]`).click();
const stored = (page: Page, key: string) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null'), key);
// The coach stays quiet: these tests are about the tables, and an interruption
// on one table would hold the others.
const prefs = (tables: number) => JSON.stringify({ pace: 'turbo', name: 'Gil', units: 'bb', tables, coach: { enabled: false, level: 'intermediaire' } });
const tabs = (page: Page) => page.locator('[data-table-tab]');

// Controls of the view inside the viewport (the stage is scaled to fit it).
async function tabBarFits(page: Page): Promise<string[]> {
  const bad = await fitsViewport(page, '.multi-tab');
  const box = (await page.locator('.multi-tabs').boundingBox())!;
  const vp = page.viewportSize()!;
  if (box.x < 0 || box.y < 0 || box.x + box.width > vp.width || box.y + box.height > vp.height) bad.push(`tab bar ${JSON.stringify(box)}`);
  return bad;
}

async function startCustom(page: Page, players?: number): Promise<void> {
  await tab(page, 'tournois');
  if (players !== undefined) {
    const count = page.getByLabel(/^(Nombre de joueurs|Number of players)$/);
    await count.fill(String(players));
    await count.press('Tab');
  }
  await page.locator('[data-form] [data-start]').click();
  await page.waitForSelector('[data-screen="multi"]', { state: 'attached' });
}

describe('the multi-table view', () => {
  it('starts the tables the bankroll can pay for, after the shortfall warning', async () => {
    const poor = { start: 500, balance: 25, entries: [{ date: 1, kind: 'deposit', amount: 25, balance: 25 }] };
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', SIZES[0], {
      'vaskel.mode.v1': 'serious', 'vaskel.bankroll.v1': JSON.stringify(poor), 'vaskel.prefs.v1': prefs(3),
    });
    const log = collectConsole(page);
    await tab(page, 'tournois');
    const note = page.locator('[data-form] .row-note').filter({ hasText: 'Bankroll insuffisante pour 3 tables' });
    expect(await note.innerText()).toContain('3 buy-ins : 30,00 $. Bankroll insuffisante pour 3 tables : seules les tables payables seront lancées.');
    expect(await note.locator('b[data-buyins-total]').innerText()).toBe('30,00 $');
    await page.locator('[data-form] [data-start]').click();
    await page.waitForSelector('[data-screen="multi"]', { state: 'attached' });
    expect(await tabs(page).count()).toBe(2);
    expect(await tabs(page).first().innerText()).toMatch(/^T1 \d+(,\d)? bb · \d+(er|e)$/);
    const b = await stored(page, 'vaskel.bankroll.v1');
    expect([b.balance, b.entries.filter((e: { kind: string }) => e.kind === 'buyin').length]).toEqual([5, 2]);
    expect(await stored(page, 'vaskel.multi.v1')).toHaveLength(2);
    expect(log.appErrors()).toEqual([]);
    await page.close();
  });

  it('marks a table that waits for the hero and jumps to it', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], { 'vaskel.lang.v1': 'en', 'vaskel.prefs.v1': prefs(2) });
    await startCustom(page);
    // Auto off: the hero folds whenever the shown table asks him, until the
    // other table waits for him and its tab carries the dot.
    await page.locator('.multi-auto input').uncheck();
    await page.locator('.multi-auto input').blur();
    const end = Date.now() + 40000;
    while (Date.now() < end && (await page.locator('[data-table-tab][data-waiting="1"]').count()) === 0) {
      if ((await page.locator('[data-hero-turn="1"]').count()) > 0) await page.keyboard.press('f');
      await page.waitForTimeout(30);
    }
    const waiting = page.locator('[data-table-tab][data-waiting="1"]');
    expect(await waiting.count()).toBe(1);
    expect(await waiting.getByRole('img', { name: 'Your turn' }).count()).toBe(1);
    expect(await waiting.getAttribute('title')).toMatch(/ · table \d+ · your turn$/);
    const target = await waiting.getAttribute('data-table-tab');
    expect(await page.locator('[data-screen="multi"]').getAttribute('data-shown')).not.toBe(target);
    await page.screenshot({ path: `${SHOTS}multi-waiting-1440-en.png` });
    // Auto on: once the shown table does not need the hero, the view goes there.
    await page.locator('.multi-auto input').check();
    await page.locator('.multi-auto input').blur();
    const until = Date.now() + 20000;
    let shown = await page.locator('[data-screen="multi"]').getAttribute('data-shown');
    while (Date.now() < until && shown !== target) {
      if ((await page.locator('[data-hero-turn="1"]').count()) > 0 && shown !== target) await page.keyboard.press('f');
      await page.waitForTimeout(30);
      shown = await page.locator('[data-screen="multi"]').getAttribute('data-shown');
    }
    expect(shown).toBe(target);
    await page.close();
  }, 90000);

  it('closes a finished table, renumbers the tabs, resumes from the lobby and drops the save with the last table', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], { 'vaskel.lang.v1': 'en', 'vaskel.prefs.v1': prefs(2) });
    await startCustom(page, 2); // heads-up tables end quickly
    const second = await tabs(page).nth(1).getAttribute('data-key');
    await page.locator('.multi-auto input').uncheck();
    await page.locator('.multi-auto input').blur();
    await shoveToTheEnd(page);
    const phase = await page.locator('[data-screen="table"]').getAttribute('data-phase');
    const place = await page.evaluate(() => (globalThis as any).__vaskelTable.view.finishPlace);
    expect(await tabs(page).first().innerText()).toBe(phase === 'won' ? 'T1 won' : `T1 out ${place}nd`);
    await page.locator('.menu-btn').click(); // a finished table: quitting closes it
    await page.waitForFunction(() => document.querySelectorAll('[data-table-tab]').length === 1);
    expect(await tabs(page).first().getAttribute('data-key')).toBe(second); // the former T2
    expect(await tabs(page).first().innerText()).toMatch(/^T1 /);
    expect(await stored(page, 'vaskel.multi.v1')).toHaveLength(1);
    await page.locator('.menu-btn').click(); // still playing: back to the lobby with every table
    await page.locator('[data-screen="multi"]').waitFor({ state: 'detached' });
    expect(await stored(page, 'vaskel.multi.v1')).toHaveLength(1);
    await page.getByRole('button', { name: 'Resume the table' }).click();
    await page.waitForSelector('[data-screen="multi"]', { state: 'attached' });
    await page.locator('.multi-auto input').uncheck();
    await page.locator('.multi-auto input').blur();
    await shoveToTheEnd(page);
    await page.locator('.menu-btn').click();
    await page.locator('[data-screen="multi"]').waitFor({ state: 'detached' });
    expect(await page.evaluate(() => localStorage.getItem('vaskel.multi.v1'))).toBeNull();
    await page.close();
  }, 120000);

  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fits at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, { 'vaskel.lang.v1': l, 'vaskel.prefs.v1': prefs(4) });
        await startCustom(page);
        expect(await tabs(page).count()).toBe(4);
        await page.waitForTimeout(1500); // the hidden tables deal their first hands
        expect(await tabBarFits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}multi-${size.width}-${l}.png` });
        await page.close();
      });
    }
});
