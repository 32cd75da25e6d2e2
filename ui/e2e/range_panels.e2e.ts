// The six-max range panel and the Maths dialog at a six-handed table: the
// panel shows the stored solution of the hero's preflop decision, "Masquer"
// keeps the class labels without colours and stores its flag, the Maths
// dialog opens from the top bar and its key; without the six library, the
// heads-up panel of a heads-up game. All fit at 1024 × 640 and 1440 × 900 in
// French and English; screenshots go to build/screens/range-panel-*.png and
// maths-*.png.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core/core';
import { HEADS_UP_START, SHOTS, collectConsole, fitsViewport, openSeeded, serve, useBrowser, type Served } from './browser';

const WASM = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));
const env = useBrowser();
let save = '';

// A fresh six-handed tournament at 20 big blinds, played at turbo pace, the coach quiet.
beforeAll(async () => {
  const core = await loadCore({ wasmBinary: readFileSync(WASM) });
  const cfg = { name: 'Six max', fieldSize: 60, buyin: 10, seed: 21, seatsPerTable: 6, startBB: 20 };
  const settings = { pace: 'turbo', coach: { enabled: false, level: 'intermediaire', thresholdBB: 1 } };
  const { handle } = core.call<{ handle: number }>('tournament.create', { cfg, heroName: 'Zoé', settings, now: Date.now() });
  save = core.call<{ text: string }>('tournament.serialize', { handle }).text;
}, 60000);

// Resumed from the lobby, folding until the panel is up at a decision of the hero.
async function atSixDecision(locale: string, size: { width: number; height: number }, store: Record<string, string> = {}): Promise<Page> {
  const page = await openSeeded(env.browser, env.srv.url, locale, size, { 'vaskel.save.v1': save, 'vaskel.lang.v1': locale.startsWith('fr') ? 'fr' : 'en', ...store });
  await page.getByRole('button', { name: /^(Reprendre le tournoi|Resume the tournament)$/ }).click();
  await page.waitForSelector('[data-screen="table"]');
  const panel = page.locator('[data-panel="six"]');
  for (let i = 0; i < 40; i++) {
    await page.waitForSelector('[data-hero-turn="1"]', { timeout: 30000 });
    if (await panel.count()) break;
    await page.waitForTimeout(150);
    if (await panel.count()) break;
    await page.keyboard.press('f');
  }
  await panel.waitFor({ timeout: 5000 });
  return page;
}

async function panelInView(page: Page): Promise<boolean> {
  const b = (await page.locator('[data-panel="six"]').boundingBox())!;
  const v = page.viewportSize()!;
  return b.x >= 0 && b.y >= 0 && b.x + b.width <= v.width + 0.5 && b.y + b.height <= v.height + 0.5;
}

describe('the six-max range panel', () => {
  it('shows the decision point, hides its colours on "Masquer" and keeps the flag', async () => {
    const page = await atSixDecision('fr-FR', { width: 1440, height: 900 });
    const log = collectConsole(page);
    const panel = page.locator('[data-panel="six"]');
    const text = await panel.innerText();
    expect(text).toMatch(/Range 6 joueurs · (UTG|HJ|CO|BTN|SB|BB)/);
    expect(text).toMatch(/ · solution 20 BB(, sans ante|, BB ante)/);
    const cells = panel.locator('.rg-cell');
    expect(await cells.count()).toBe(169);
    const labels = await cells.allInnerTexts();
    expect(labels.slice(0, 3)).toEqual(['AA', 'AKs', 'AQs']);
    expect(await panel.locator('.rg-cell.hero').count()).toBe(1);
    expect(await panel.locator('.rg-legend li').count()).toBeGreaterThan(0);

    await panel.getByRole('button', { name: 'Masquer' }).click();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.six.grid.v1'))).toBe('0');
    expect(await panel.getAttribute('data-hidden')).toBe('1');
    expect(await cells.allInnerTexts()).toEqual(labels);
    expect(await panel.locator('.rg-cell[style*="background"]').count()).toBe(0);
    expect(await panel.locator('.rg-legend').count()).toBe(0);
    await page.screenshot({ path: `${SHOTS}range-panel-hidden-fr-1440.png` });
    await panel.getByRole('button', { name: 'Afficher' }).click();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.six.grid.v1'))).toBe('1');
    expect(await panel.locator('.rg-cell[style*="background"]').count()).toBeGreaterThan(0);
    expect(log.appErrors()).toEqual([]);
    await page.close();
  }, 120000);

  it('stays hidden on the next visit when the flag says so', async () => {
    const page = await atSixDecision('en-US', { width: 1440, height: 900 }, { 'vaskel.six.grid.v1': '0' });
    const panel = page.locator('[data-panel="six"]');
    expect(await panel.getByRole('button', { name: 'Show' }).count()).toBe(1);
    expect(await panel.locator('.rg-cell').first().innerText()).toBe('AA');
    await page.close();
  }, 120000);
});

describe.each([
  { lang: 'fr', locale: 'fr-FR', title: 'Maths : le calcul de chaque chiffre' },
  { lang: 'en', locale: 'en-US', title: 'Maths: how every number is calculated' },
])('$lang', ({ lang, locale, title }) => {
  it.each([
    { width: 1024, height: 640 },
    { width: 1440, height: 900 },
  ])('panel and Maths dialog fit at $width × $height', async (size) => {
    const page = await atSixDecision(locale, size);
    await page.screenshot({ path: `${SHOTS}range-panel-${lang}-${size.width}.png` });
    expect(await panelInView(page)).toBe(true);
    expect(await fitsViewport(page, '.range-panel .rp-title, .range-panel .rp-line, .range-panel .rp-note, .rg-cell')).toEqual([]);

    // The top bar's button, then its key, toggle the dialog.
    await page.locator('[data-open="maths"]').click();
    const dialog = page.locator('[data-dialog="maths"]');
    await dialog.waitFor();
    expect(await dialog.locator('h2').innerText()).toBe(title);
    // At a decision the core has the calculation: the pot and its odds at least.
    const titles = await dialog.locator('.maths-section h3').allInnerTexts();
    expect(titles).toContain(lang === 'fr' ? 'Pot et cote du pot' : 'Pot and pot odds');
    expect(await dialog.locator('.maths-empty').count()).toBe(0);
    await page.screenshot({ path: `${SHOTS}maths-${lang}-${size.width}.png` });
    expect(await fitsViewport(page, '.maths-section p, .maths-empty')).toEqual([]);
    await page.keyboard.press('m');
    await dialog.waitFor({ state: 'detached' });
    await page.keyboard.press('m');
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  }, 120000);
});

// Without the six library (its index answers 404), a heads-up game shows the
// heads-up panel: open by default, both sides' charts, closed by "Masquer"
// into its button with the flag kept.
describe('the heads-up range panel', () => {
  let srv: Served;
  beforeAll(async () => {
    srv = await serve({ overrides: { status: { 'six/index.json': 404 } } });
  });
  afterAll(() => srv?.close());

  it.each([
    { lang: 'fr', locale: 'fr-FR', width: 1024, height: 640 },
    { lang: 'en', locale: 'en-US', width: 1440, height: 900 },
    { lang: 'fr', locale: 'fr-FR', width: 1440, height: 900 },
    { lang: 'en', locale: 'en-US', width: 1024, height: 640 },
  ])('$lang at $width × $height', async ({ lang, locale, width, height }) => {
    const page = await openSeeded(env.browser, srv.url, locale, { width, height }, { 'vaskel.lang.v1': lang }, HEADS_UP_START);
    await page.clock.pauseAt(HEADS_UP_START + 64000);
    await page.locator('[data-preset="hu"]').click();
    await page.clock.resume();
    await page.waitForSelector('[data-hero-turn="1"]', { timeout: 30000 });
    const panel = page.locator('[data-panel="hu"]');
    await panel.waitFor({ timeout: 5000 });
    const text = await panel.innerText();
    expect(text).toMatch(lang === 'fr' ? /Ranges tête-à-tête · [\d,]+ bb effectifs/ : /Heads-up ranges · [\d.]+ bb effective/);
    expect(text).toContain(lang === 'fr' ? 'SB (bouton)' : 'SB (button)');
    expect(text).toMatch(lang === 'fr' ? / · toi/ : / · you/);
    expect(await panel.locator('.hu-side').count()).toBe(2);
    expect(await panel.locator('.hu-side.active').count()).toBe(1);
    await page.screenshot({ path: `${SHOTS}range-panel-hu-${lang}-${width}.png` });
    expect(await fitsViewport(page, '.range-panel .rp-title, .range-panel .rp-line, .range-panel .rp-note, .hu-hand, .hu-side, .rg-cell')).toEqual([]);
    const box = (await panel.boundingBox())!;
    for (const g of await panel.locator('.rg-cells').all()) {
      const b = (await g.boundingBox())!;
      expect.soft([b.x >= box.x, b.x + b.width <= box.x + box.width + 0.5]).toEqual([true, true]);
    }
    await panel.getByRole('button', { name: lang === 'fr' ? 'Masquer' : 'Hide' }).click();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.ranges.open'))).toBe('0');
    await page.getByRole('button', { name: lang === 'fr' ? 'Ranges HU' : 'HU ranges' }).click();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.ranges.open'))).toBe('1');
    await panel.locator('.hu-side').first().waitFor();
    await page.close();
  }, 120000);
});
