// Choosing and paying for a tournament: the custom form, the catalogue and its
// filters, the sheet with the previewed deal, serious mode with the bankroll
// card, a refused buy-in, a goal judged on the result screen and the import
// of a save. Screenshots of the Tournaments tab, the sheet and the Stats card
// in both languages at both sizes go to build/screens/.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, launch, openSeeded, serve, shoveToTheEnd, type Served } from './browser';

const SHOTS = fileURLToPath(new URL('../../build/screens/', import.meta.url));
mkdirSync(SHOTS, { recursive: true });

let browser: Browser;
let srv: Served;
beforeAll(async () => {
  browser = await launch();
  srv = await serve();
});
afterAll(async () => {
  await browser?.close();
  await srv?.close();
});

const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];

const SETUP_FIGURES = '.br-value, .card-line, .card-title, .bar-bb, .setup-facts span, .form-summary span, .pay-table li, .br-ledger td, .goal-pill, .chart-tip';
const open = (locale: string, size = SIZES[1], store: Record<string, string> = {}, clockTime?: number) => openSeeded(browser, srv.url, locale, size, store, clockTime);
const tab = (page: Page, id: string) => page.locator(`[data-tab="${id}"]`).click();
const fits = (page: Page) => fitsViewport(page, SETUP_FIGURES, '.br-name');

describe('the custom form', () => {
  it('follows the slider, the stage presets and the final-table seats', async () => {
    const page = await open('fr-FR', SIZES[0]);
    const log = collectConsole(page);
    await tab(page, 'tournois');
    const count = page.getByLabel('Nombre de joueurs', { exact: true });
    // The slider's middle is 752 players on its square-root scale.
    await page.getByLabel('Curseur du nombre de joueurs').fill('500');
    expect(await count.inputValue()).toBe('752');
    await count.fill('300');
    await count.press('Tab');
    await page.locator('[data-stage-choice="bulle"]').click();
    expect(await page.getByLabel('Joueurs restants', { exact: true }).inputValue()).toBe('46');
    expect(await page.locator('select[name="avgBB"]').inputValue()).toBe('20');
    expect(await page.locator('[data-left-note]').innerText()).toBe('6 tables · bulle à 1 élimination');
    expect(await page.locator('[data-summary]').innerText()).toContain('46 restants sur 300');
    // A typed size out of range is clamped; an empty one gives 2.
    await count.fill('5000');
    await count.press('Tab');
    expect(await count.inputValue()).toBe('3000');
    await count.fill('');
    await count.press('Tab');
    expect(await count.inputValue()).toBe('2');
    // Six players at a final table: the table becomes 6-max.
    await count.fill('6');
    await count.press('Tab');
    expect(await page.locator('select[name="seatsPerTable"]').inputValue()).toBe('9');
    await page.locator('[data-stage-choice="tf"]').click();
    expect(await page.locator('select[name="seatsPerTable"]').inputValue()).toBe('6');
    expect(await page.locator('[data-left-note]').innerText()).toContain('Une seule table : table finale, ICM actif.');
    expect(await fits(page)).toEqual([]);
    expect(log.appErrors()).toEqual([]);
    await page.close();
  });

  it('refuses an imported text that is not a save and changes nothing', async () => {
    const page = await open('en-US');
    await tab(page, 'tournois');
    await page.getByRole('button', { name: 'Import a save' }).click();
    await page.getByLabel('Save to resume').fill('{"cfg": 1, "phase": "playing"}');
    await page.getByRole('button', { name: 'Resume this save' }).click();
    expect(await page.getByRole('alert').innerText()).toContain('not a Vaskel Poker save');
    expect(await page.locator('[data-screen]').first().getAttribute('data-screen')).toBe('lobby');
    expect(await page.evaluate(() => localStorage.getItem('vaskel.save.v1'))).toBeNull();
    await page.close();
  });
});

describe('the catalogue and its sheet', () => {
  it('filters by players, previews the exact deal and redraws it on another deal', async () => {
    const page = await open('fr-FR', SIZES[0]);
    await tab(page, 'tournois');
    expect(Number(await page.locator('[data-count]').getAttribute('data-count'))).toBe(29);
    // No decision graded yet: the recommendation is the 6-handed final table.
    const rec = page.locator('[data-recommended="tf-6"]');
    expect(await rec.innerText()).toContain('Pas encore assez de décisions jugées par type de spot (15 au moins)');
    await rec.getByRole('button', { name: 'Voir la fiche' }).click();
    await page.locator('[data-sheet="tf-6"]').getByRole('button', { name: 'Fermer' }).click();
    await page.locator('[data-filter="players:2"]').click();
    const ids = await page.locator('[data-entry]').evaluateAll((els) => els.map((e) => e.getAttribute('data-entry')));
    expect(ids).toEqual(['tf-2', 'sc-hu-behind', 'hu']);
    await page.getByRole('button', { name: 'Effacer les filtres' }).click();
    await page.locator('[data-filter="depth:lt15"]').click();
    await page.locator('[data-filter="speed:hyper"]').click();
    expect(await page.locator('[data-empty]').count()).toBe(1);
    await page.getByRole('button', { name: 'Effacer les filtres' }).click();

    await page.locator('[data-entry="tf-6"]').click();
    const sheet = page.locator('[data-sheet="tf-6"]');
    expect(await sheet.locator('[data-seat-stack]').count()).toBe(6);
    const seed = Number(await sheet.locator('[data-seed]').getAttribute('data-seed'));
    const stacks = () => sheet.locator('[data-seat-stack]').evaluateAll((els) => els.map((e) => e.getAttribute('data-seat-stack')));
    const before = await stacks();
    expect(await sheet.innerText()).toContain('ICM actif');
    expect(await fits(page)).toEqual([]);
    await page.screenshot({ path: SHOTS + 'sheet-1024-fr.png' });
    await sheet.locator('[data-another]').click();
    expect(Number(await sheet.locator('[data-seed]').getAttribute('data-seed'))).toBe((seed * 7919 + 17) % 1e9);
    expect(await stacks()).not.toEqual(before);
    await sheet.getByRole('button', { name: 'Fermer' }).click();

    // Fixed stacks: no stack choice, and another deal keeps the stacks.
    await page.locator('[data-entry="sc-bubble3"]').click();
    const fixed = page.locator('[data-sheet="sc-bubble3"]');
    expect(await fixed.getByText('Ton tapis au départ').count()).toBe(0);
    const three = await fixed.locator('[data-seat-stack]').evaluateAll((els) => els.map((e) => e.getAttribute('data-seat-stack')));
    await fixed.locator('[data-another]').click();
    expect(await fixed.locator('[data-seat-stack]').evaluateAll((els) => els.map((e) => e.getAttribute('data-seat-stack')))).toEqual(three);
    await page.close();
  });

  it('starts the previewed deal itself', async () => {
    const page = await open('en-US');
    await tab(page, 'tournois');
    await page.locator('[data-entry="st-bulle"]').click();
    const sheet = page.locator('[data-sheet="st-bulle"]');
    const seed = Number(await sheet.locator('[data-seed]').getAttribute('data-seed'));
    const left = Number(await sheet.locator('[data-left]').getAttribute('data-left'));
    const rank = Number(await sheet.locator('[data-rank]').getAttribute('data-rank'));
    const stacks = await sheet.locator('[data-seat-stack]').evaluateAll((els) => els.map((e) => Number(e.getAttribute('data-seat-stack'))));
    await sheet.locator('[data-start]').click();
    await page.waitForSelector('[data-screen="table"]');
    // The state as it was dealt: the same seed, players left, rank and table stacks.
    const s = await page.evaluate(() => JSON.parse((globalThis as any).__vaskelTable.game.serialize()));
    expect([s.cfg.seed, s.startRemaining, s.startRank]).toEqual([seed, left, rank]);
    const first = s.records[0] ?? null;
    const dealt = first ? first.seats.filter((x: unknown) => x).map((x: { stack: number }) => x.stack) : null;
    if (dealt) expect([...dealt].sort()).toEqual([...stacks].sort());
    // Back in the lobby, the card of the game in progress shows its goal.
    await page.getByRole('button', { name: '← Menu' }).click();
    await tab(page, 'tournois');
    expect(await page.locator('[data-saved-goal]').innerText()).toMatch(/^Goal Survive the bubble: \d+\/5 decisions · /);
    await page.close();
  });
});

describe('serious mode', () => {
  it('disables a start the balance cannot pay for', async () => {
    const poor = { start: 500, balance: 5, entries: [{ date: 1, kind: 'deposit', amount: 5, balance: 5 }] };
    const page = await open('fr-FR', SIZES[1], { 'vaskel.mode.v1': 'serious', 'vaskel.bankroll.v1': JSON.stringify(poor) });
    await tab(page, 'tournois');
    const start = page.locator('[data-form] [data-start]');
    expect(await start.innerText()).toBe('Lancer · payer 10,00 $');
    expect(await start.isDisabled()).toBe(true);
    expect(await start.getAttribute('title')).toBe('Bankroll insuffisante : recharge-la dans Stats ou choisis un buy-in plus petit.');
    expect(await page.locator('[data-form] [data-advice]').innerText()).toBe('Bankroll insuffisante pour ce buy-in.');
    await page.locator('select[name="buyin"]').selectOption('2');
    expect(await start.isDisabled()).toBe(false);
    expect(await page.locator('[data-form] [data-advice]').innerText()).toContain('2 buy-ins seulement');
    await page.close();
  });

  it('pays a buy-in, settles the prize and shows both on the bankroll card', async () => {
    const start = Date.UTC(2026, 11, 1, 12);
    const page = await open('fr-FR', SIZES[1], { 'vaskel.mode.v1': 'serious', 'vaskel.prefs.v1': JSON.stringify({ pace: 'turbo', name: 'Gil', units: 'bb' }) }, start);
    await page.clock.pauseAt(start + 64000);
    await page.locator('[data-preset="hu"]').click();
    await page.clock.resume();
    await page.waitForSelector('[data-screen="table"]');
    const paid = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.bankroll.v1')!));
    expect(paid.balance).toBe(490);
    await shoveToTheEnd(page);
    await page.waitForSelector('[data-overlay="end"]', { timeout: 5000 });
    const b = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.bankroll.v1')!));
    const result = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.results.v1')!)[0]);
    expect(b.entries.map((e: { kind: string }) => e.kind)).toEqual(['deposit', 'buyin', 'payout']);
    expect(b.entries[2]).toMatchObject({ key: result.key, place: result.place, amount: result.prize });
    expect(b.balance).toBe(490 + result.prize);
    expect(result.serious).toBe(true);
    await page.keyboard.press(' ');
    await page.getByRole('button', { name: 'Retour au menu' }).click();
    await tab(page, 'stats');
    const card = page.locator('[data-card="bankroll"]');
    expect(Number(await card.locator('[data-balance]').getAttribute('data-balance'))).toBe(b.balance);
    expect(await card.locator('.br-ledger tbody tr').count()).toBe(3);
    await card.locator('.uplot').waitFor(); // drawn once the card is shown
    // Removing the tournament refunds its buy-in and drops its serious result.
    await card.locator('[data-remove]').click();
    await card.getByRole('button', { name: 'Buy-in rendu ?' }).click();
    expect(await card.locator('[data-balance]').getAttribute('data-balance')).toBe('500');
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.results.v1')!).length)).toBe(0);
    await page.close();
  }, 90000);
});

describe('a goal tournament', () => {
  it('is judged on the result screen and kept with the result', async () => {
    const start = Date.UTC(2026, 11, 2, 9);
    const page = await open('en-US', SIZES[1], { 'vaskel.lang.v1': 'en', 'vaskel.prefs.v1': JSON.stringify({ pace: 'turbo', name: 'Gil', units: 'bb' }) }, start);
    await page.clock.pauseAt(start + 5000);
    await tab(page, 'tournois');
    await page.locator('[data-entry="sc-hu-behind"]').click();
    await page.locator('[data-sheet] [data-start]').click();
    await page.clock.resume();
    await page.waitForSelector('[data-screen="table"]');
    expect(await page.locator('.goal-pill').innerText()).toMatch(/^Goal\s+0\/8/);
    await shoveToTheEnd(page);
    await page.waitForSelector('[data-overlay="end"]', { timeout: 5000 });
    await page.keyboard.press(' ');
    const block = page.locator('[data-goal-done]');
    await block.waitFor();
    const view = await page.evaluate(() => (globalThis as any).__vaskelTable.view);
    const done = view.goal.done;
    expect(done).toBe(view.phase === 'won' && view.goal.n >= 8 && view.goal.ok / view.goal.n >= 0.85);
    expect(await block.innerText()).toContain(done ? 'Goal reached' : 'Goal not reached');
    expect(await block.innerText()).toContain('Win, with 85% correct decisions. You: ');
    const result = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.results.v1')!)[0]);
    expect(result.objective).toEqual({ id: 'hu', done });
    await page.screenshot({ path: SHOTS + 'goal-result-en.png' });
    await page.close();
  }, 90000);
});

describe('screens at both sizes in both languages', () => {
  const ledger = (() => {
    const entries: object[] = [{ date: Date.UTC(2026, 10, 1), kind: 'deposit', amount: 500, balance: 500 }];
    let balance = 500;
    for (let i = 0; i < 18; i++) {
      const key = `1000${i}:${i}`;
      balance -= 20;
      entries.push({ date: Date.UTC(2026, 10, 2 + i), kind: 'buyin', amount: -20, balance, key, name: 'Table finale à 6', buyin: 20, field: 500 });
      const prize = i % 4 === 1 ? 95.5 : i % 7 === 3 ? 620 : 0;
      balance += prize;
      entries.push({ date: Date.UTC(2026, 10, 2 + i, 1), kind: 'payout', amount: prize, balance, key, name: 'Table finale à 6', buyin: 20, field: 500, place: prize > 0 ? 4 : 150 });
    }
    return { start: 500, balance, entries };
  })();
  for (const size of SIZES)
    for (const locale of ['fr-FR', 'en-US']) {
      it(`fit at ${size.width}×${size.height} in ${locale}`, async () => {
        const page = await open(locale, size, { 'vaskel.mode.v1': 'serious', 'vaskel.bankroll.v1': JSON.stringify(ledger) });
        const l = locale.slice(0, 2);
        await tab(page, 'tournois');
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: SHOTS + `tournaments-${size.width}-${l}.png` });
        await page.locator('[data-catalogue]').scrollIntoViewIfNeeded();
        await page.screenshot({ path: SHOTS + `catalogue-${size.width}-${l}.png` });
        await page.locator('[data-entry="sc-bigright"]').click();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: SHOTS + `sheet-${size.width}-${l}.png` });
        await page.keyboard.press('Escape');
        await tab(page, 'stats');
        const card = page.locator('[data-card="bankroll"]');
        await card.getByRole('button', { name: l === 'fr' ? 'Recharger / repartir' : 'Top up / start over' }).click();
        const chart = card.locator('.uplot');
        await chart.waitFor(); // drawn once the card is shown
        const box = (await chart.boundingBox())!;
        await page.mouse.move(box.x + box.width * 0.6, box.y + 80);
        await card.locator('.chart-tip').waitFor();
        expect(await fits(page)).toEqual([]);
        await page.screenshot({ path: SHOTS + `stats-${size.width}-${l}.png`, fullPage: true });
        await page.close();
      });
    }
});
