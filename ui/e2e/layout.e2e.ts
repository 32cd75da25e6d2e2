// Every screen a player meets, at the window's smallest size (1024 × 640) and
// its first size (1440 × 900), in French and in English: the lobby, the table
// mid-hand with the HUD on, the hand replayer and the result card. No control
// lies outside the viewport, no HUD text is cut short, the table screen never
// scrolls, and the replayer's seats stay inside their frame. Screenshots go to
// build/screens/layout-{screen}-{lang}-{width}.png.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { HEADS_UP_START, launch, layoutProblems, rootShown, serve, shoveHeadsUpToTheEnd, type Served } from './browser';

const SHOTS = fileURLToPath(new URL('../../build/screens/', import.meta.url));
mkdirSync(SHOTS, { recursive: true });

let browser: Browser;
let srv: Served;
let endedSave = ''; // a finished heads-up, for the result card
beforeAll(async () => {
  browser = await launch();
  srv = await serve();
  endedSave = await playHeadsUpToTheEnd();
}, 90000);
afterAll(async () => {
  await browser?.close();
  await srv?.close();
});

const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
] as const;
const LANGS = [
  { lang: 'fr', locale: 'fr-FR' },
  { lang: 'en', locale: 'en-US' },
] as const;

// Waits for the hero's turn; on a timeout, says where the table stood (the
// wait after the first hand was seen to time out once in many runs).
async function heroTurn(page: Page): Promise<void> {
  try {
    await page.waitForSelector('[data-hero-turn="1"]', { timeout: 30000 });
  } catch (e) {
    const state = await page.evaluate(() => {
      const v = (globalThis as any).__vaskelTable.view;
      return { phase: v.phase, records: v.records, paused: v.paused, freeze: !!v.freeze, hand: v.hand && { done: v.hand.done, toAct: v.hand.toAct }, legal: v.legal };
    });
    throw new Error(`no turn for the hero: ${JSON.stringify(state)}`, { cause: e });
  }
}

async function openPage(locale: string, size: { width: number; height: number }, clockTime?: number): Promise<Page> {
  const page = await browser.newPage({ locale, viewport: size });
  if (clockTime !== undefined) await page.clock.install({ time: clockTime });
  await page.goto(srv.url);
  await rootShown(page);
  return page;
}

// Bots answer at once at the turbo pace.
async function turbo(page: Page): Promise<void> {
  await page.evaluate(() => {
    const prefs = JSON.parse(localStorage.getItem('vaskel.prefs.v1') ?? '{}');
    localStorage.setItem('vaskel.prefs.v1', JSON.stringify({ ...prefs, pace: 'turbo' }));
  });
  await page.reload();
  await rootShown(page);
}

async function playHeadsUpToTheEnd(): Promise<string> {
  const page = await openPage('fr-FR', SIZES[1], HEADS_UP_START);
  await turbo(page);
  await shoveHeadsUpToTheEnd(page);
  const text = await page.evaluate(() => (globalThis as any).__vaskelTable.game.serialize() as string);
  await page.close();
  return text;
}

// The smallest text drawn under `scope`, in screen pixels (the stage's scale included).
function smallestText(page: Page, scope: string): Promise<{ px: number; text: string }> {
  return page.evaluate((scope) => {
    let best = { px: Infinity, text: '' };
    const walker = document.createTreeWalker(document.querySelector(scope)!, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const el = n.parentElement;
      if (!el || !n.textContent?.trim()) continue;
      const r = el.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) continue;
      // The rendered size: the font size times the scale of every transformed ancestor.
      let scale = 1;
      for (let p: Element | null = el; p; p = p.parentElement) {
        const tr = getComputedStyle(p).transform;
        if (tr && tr !== 'none') scale *= new DOMMatrix(tr).a;
      }
      const px = parseFloat(getComputedStyle(el).fontSize) * scale;
      if (px < best.px) best = { px, text: n.textContent.trim().slice(0, 40) };
    }
    return best;
  }, scope);
}

const shot = (page: Page, name: string, lang: string, width: number) => page.screenshot({ path: `${SHOTS}layout-${name}-${lang}-${width}.png` });

describe.each(LANGS)('every screen in $lang', ({ lang, locale }) => {
  it.each(SIZES)('fits at $width × $height', async (size) => {
    // The lobby: every tab of the bar in view.
    const page = await openPage(locale, size);
    await turbo(page);
    await shot(page, 'lobby', lang, size.width);
    expect.soft(await layoutProblems(page, '.lobby-nav')).toEqual([]);

    // The table mid-hand with the HUD on, once a hand has fed the bots'
    // statistics: top bar and action panel in view, HUD texts whole, type
    // readable, and no focus can scroll the screen.
    await page.locator('[data-preset="sng"]').click();
    await heroTurn(page);
    await page.keyboard.press('f');
    // To the hand's end, past the coach's gray screen (Space) if the fold was a mistake.
    const handEnd = Date.now() + 30000;
    while (Date.now() < handEnd && !(await page.evaluate(() => (globalThis as any).__vaskelTable.view.records > 0))) {
      if ((await page.locator('[data-overlay="freeze"]').count()) > 0) await page.keyboard.press(' ');
      await page.waitForTimeout(100);
    }
    await heroTurn(page);
    await page.waitForSelector('.seat-stats:has-text("VPIP")');
    await shot(page, 'table', lang, size.width);
    expect.soft(await layoutProblems(page, '.table-screen .top')).toEqual([]);
    expect.soft(await layoutProblems(page, '.action-panel', '.seat-stats, .hud-line, .hero-hud, .chat-line, .coach-summary, .action-panel')).toEqual([]);
    expect.soft((await smallestText(page, '.stage')).px).toBeGreaterThanOrEqual(8.95); // 9 px, give or take the scale's rounding
    await page.locator('.table-screen .top button').last().focus();
    expect(await page.evaluate(() => [document.querySelector('.table-screen')!.scrollLeft, document.querySelector('.table-screen')!.scrollTop])).toEqual([0, 0]);

    // Paused by the player, the review button stays in reach above the veil;
    // closing the review leaves the player's own pause alone.
    await page.keyboard.press('p');
    await page.waitForSelector('[data-overlay="pause"]');
    await page.locator('.sum-review').click();
    await page.waitForSelector('.review-dialog');
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => (globalThis as any).__vaskelTable.view.paused)).toBe(true);
    await page.keyboard.press('p');

    // The replayer of the newest finished hand: every seat inside its frame.
    await page.locator('.table-screen .top button', { hasText: lang === 'fr' ? 'Mains' : 'Hands' }).click();
    await page.locator('.history-dialog').getByRole('button', { name: 'Replayer' }).click();
    await shot(page, 'replayer', lang, size.width);
    expect.soft(await layoutProblems(page, '.history-dialog', '.hand-list')).toEqual([]);
    const frame = await page.locator('.mini-stage').boundingBox();
    for (const seat of await page.locator('.mini-stage .seat').all()) {
      const b = (await seat.boundingBox())!;
      const cards = await seat.locator('.card').all();
      const top = cards.length > 0 ? Math.min(...(await Promise.all(cards.map(async (c) => (await c.boundingBox())!.y)))) : b.y;
      expect.soft(top).toBeGreaterThanOrEqual(frame!.y - 0.5);
      expect.soft(b.y + b.height).toBeLessThanOrEqual(frame!.y + frame!.height + 0.5);
      expect.soft(b.x).toBeGreaterThanOrEqual(frame!.x - 0.5);
      expect.soft(b.x + b.width).toBeLessThanOrEqual(frame!.x + frame!.width + 0.5);
    }
    await page.close();

    // The result card of the finished heads-up, whole inside the viewport.
    const end = await openPage(locale, size);
    await end.evaluate((text) => {
      localStorage.setItem('vaskel.save.v1', text);
      sessionStorage.setItem('vaskel.lang.resume', '1'); // back straight into the saved game
    }, endedSave);
    await end.reload();
    await rootShown(end);
    await end.waitForSelector('[data-overlay="end"]');
    await end.keyboard.press(' ');
    await end.waitForSelector('[data-overlay="result"]');
    await end.waitForTimeout(1500); // the prize has counted up
    await shot(end, 'result', lang, size.width);
    expect.soft(await layoutProblems(end, '[data-overlay="result"]')).toEqual([]);
    const card = (await end.locator('.result-card').boundingBox())!;
    expect([card.y >= 0, card.y + card.height <= size.height, card.x >= 0, card.x + card.width <= size.width]).toEqual([true, true, true, true]);
    await end.close();
  }, 120000);
});
