// The Stats tab over a stored history: the figures per mode, the cumulative
// chart's hover, the 50-row toggle, a serious result removed from the stats
// and the bankroll at once, the start-over of a mode, the empty tab, and the
// results by type at the end of the Tournaments tab. Screenshots of the tab
// in both languages at both sizes go to build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, SHOTS, useBrowser } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.st-value, .st-label, .st-results td, .by-type td, .br-value, .br-ledger td, .chart-tip';
const fits = (page: Page) => fitsViewport(page, FIGURES, '.st-name, .br-name');
const tab = (page: Page, id: string) => page.locator(`[data-tab="${id}"]`).click();
const stored = (page: Page, key: string) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null'), key);

const DAY = 86_400_000;
const T0 = Date.UTC(2026, 9, 1, 20);
const TYPES = ['tf-6', 'sc-bigright', 'st-bulle', 'perso'];

// 51 results, newest first: every third one serious and paid from the
// bankroll, whose ledger holds their buy-ins and payouts.
function history(n = 51) {
  const results: Record<string, unknown>[] = [];
  const entries: Record<string, unknown>[] = [{ date: T0 - DAY, kind: 'deposit', amount: 500, balance: 500 }];
  let balance = 500;
  for (let i = 0; i < n; i++) {
    const serious = i % 3 === 0;
    const date = T0 + i * DAY;
    const field = [9, 180, 300, 45][i % 4];
    const place = 1 + ((i * 37) % field);
    const buyin = serious ? 10 : 0;
    const prize = place <= Math.ceil(field / 6) ? Math.round((field * 10) / (place + 2)) / 2 : 0;
    const key = `t${i}:${1000 + i}`;
    const name = ['Table finale à 6', 'Gros tapis', 'Bulle', 'Sur mesure'][i % 4];
    results.unshift({
      serious, key, date, name, field, buyin, place, prize, hands: 40 + i, decisions: 12 + (i % 9), correctPct: 60 + (i % 35),
      evLost: (i % 7) * 1.3, luckBB: ((i % 11) - 5) * 2.5, catalogId: TYPES[i % 4], family: ['tf', 'scenario', 'stade', 'perso'][i % 4],
      ...(i % 5 === 0 ? { objective: { id: 'top3', done: place <= 3 } } : {}),
    });
    if (!serious) continue;
    balance -= buyin;
    entries.push({ date: date - 3600_000, kind: 'buyin', amount: -buyin, balance, key, name, buyin, field });
    balance += prize;
    entries.push({ date, kind: 'payout', amount: prize, balance, key, name, buyin, field, place });
  }
  return {
    'vaskel.results.v1': JSON.stringify(results),
    'vaskel.bankroll.v1': JSON.stringify({ start: 500, balance, entries }),
    'vaskel.mode.v1': 'serious',
  };
}

describe('the Stats tab', () => {
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      const l = locale.slice(0, 2);
      it(`fits at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, history());
        const log = collectConsole(page);
        await tab(page, 'stats');
        const chart = page.locator('[data-card="cumulative"] .uplot');
        await chart.waitFor();
        const box = (await chart.boundingBox())!;
        await page.mouse.move(box.x + box.width * 0.5, box.y + box.height / 2);
        await page.locator('[data-card="cumulative"] .chart-tip').waitFor();
        expect(await page.locator('[data-card="cumulative"] .chart-tip').innerText()).toMatch(l === 'fr' ? /Cumul/ : /Total/);
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}stats-results-${size.width}-${l}.png`, fullPage: true });
        await page.screenshot({ path: `${SHOTS}stats-top-${size.width}-${l}.png` });
        await page.locator('[data-card="results"]').scrollIntoViewIfNeeded();
        await page.screenshot({ path: `${SHOTS}stats-table-${size.width}-${l}.png` });
        await page.locator('[data-card="start-over"]').scrollIntoViewIfNeeded();
        await page.screenshot({ path: `${SHOTS}stats-bottom-${size.width}-${l}.png` });
        await page.locator('[data-mode="serious"]').click();
        expect(await fits(page)).toEqual([]);
        await tab(page, 'tournois');
        await page.locator('[data-card="by-type"]').scrollIntoViewIfNeeded();
        expect(await fits(page)).toEqual([]);
        await page.locator('[data-card="by-type"]').screenshot({ path: `${SHOTS}results-by-type-${size.width}-${l}.png` });
        expect(log.appErrors()).toEqual([]);
        await page.close();
      });
    }

  it('shows 50 rows and the toggle with 51 results; the figures follow the mode', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1], history());
    await tab(page, 'stats');
    const rows = page.locator('[data-results] tbody tr');
    expect(await rows.count()).toBe(50);
    await page.getByRole('button', { name: 'Show all 51 tournaments' }).click();
    expect(await rows.count()).toBe(51);
    await page.getByRole('button', { name: 'Show the 50 most recent' }).click();
    expect(await rows.count()).toBe(50);
    expect(await page.locator('[data-mode]').allInnerTexts()).toEqual(['All modes (51)', 'Practice (34)', 'Serious (17)']);
    await page.locator('[data-mode="serious"]').click();
    expect(await rows.count()).toBe(17);
    expect(await page.locator('[data-toggle-rows]').count()).toBe(0);
    expect(await page.locator('[data-figures] .st-value').first().innerText()).toBe('17');
    expect(await page.locator('[data-best]').innerText()).toMatch(/^Best finish: \d+(st|nd|rd|th) of [\d,]+ \(.+\)\.$/);
    await page.close();
  });

  it('removes a serious result from the stats and from the bankroll on a second press', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', SIZES[0], history(6));
    await tab(page, 'stats');
    const before = await stored(page, 'vaskel.bankroll.v1');
    const row = page.locator('[data-results] tbody tr[data-serious="1"]').first();
    const id = await row.getAttribute('data-row');
    const remove = row.locator('[data-two-press]');
    await remove.click();
    expect(await remove.innerText()).toBe('Sûr ?');
    await remove.click();
    expect(await page.locator(`[data-row="${id}"]`).count()).toBe(0);
    const results = await stored(page, 'vaskel.results.v1');
    const after = await stored(page, 'vaskel.bankroll.v1');
    expect(results).toHaveLength(5);
    expect(after.entries).toHaveLength(before.entries.length - 2);
    expect(after.entries.some((e: { key?: string }) => e.key === 't3:1003')).toBe(false); // the newest serious one
    expect(Number(await page.locator('[data-balance]').getAttribute('data-balance'))).toBe(after.balance);
    await page.close();
  });

  it('resets Serious mode and the bankroll, and leaves Practice mode', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0], history(9));
    await tab(page, 'stats');
    const reset = page.locator('[data-two-press="reset:serious"]');
    await reset.click();
    expect(await reset.innerText()).toBe('Confirm: clear Serious mode and the bankroll');
    await reset.click();
    expect(await page.locator('[data-mode]').allInnerTexts()).toEqual(['All modes (6)', 'Practice (6)', 'Serious (0)']);
    const b = await stored(page, 'vaskel.bankroll.v1');
    expect([b.balance, b.entries.length]).toEqual([500, 1]);
    await page.locator('[data-mode="serious"]').click();
    expect(await page.locator('[data-empty-mode]').innerText()).toBe('No finished tournament in Serious mode.');
    await page.close();
  });

  it('without results says so and offers a tournament', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', SIZES[0]);
    await tab(page, 'stats');
    expect(await page.locator('[data-two-press="reset:learn"]').isDisabled()).toBe(true);
    expect(await fits(page)).toEqual([]);
    await page.screenshot({ path: `${SHOTS}stats-empty-1024-fr.png`, fullPage: true });
    await page.getByRole('button', { name: 'Jouer un tournoi' }).click();
    await page.locator('[data-page="tournois"]').waitFor();
    expect(await page.locator('[data-by-type-empty]').innerText()).toMatch(/^Tes tournois terminés seront rangés ici par type/);
    await page.close();
  });
});
