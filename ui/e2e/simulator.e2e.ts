// The six-max simulator as a player meets it: opened on one spot from the
// Ranges tab and left with Esc back to that tab; a zero-mistakes run of fifty
// right answers earning its badge; a missing solution file named on screen;
// and every view (a graded question, the criteria drawer, the report, the
// exam and the run) at 1024 × 640 and 1440 × 900 in both languages with no
// control outside the window and no figure cut. Screenshots go to
// build/screens/simulator-*.png.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { SHOTS, layoutProblems, openSeeded, serve, useBrowser } from './browser';

const env = useBrowser();
const BB_VS_BTN = '0f.1f.2f.3r.4f.';
const SPOT = { formats: [6], stacks: [20], antes: [1], positions: ['BB'], kinds: ['open', 'vsOpen', 'callers', 'vs3bet', 'vs4bet', 'vsJam', 'limp'], focus: 'natural', multi: false };

type SimView = { q: { key: string; actions: { ev: number }[]; live?: { over: boolean } } | null; grade: unknown; zero: { count: number } };
const sim = (page: Page) => page.evaluate(() => {
  const s = (globalThis as unknown as { __vaskelSim: SimView }).__vaskelSim;
  return { key: s.q?.key ?? null, best: s.q?.actions?.length ? s.q.actions.reduce((b, a, i, all) => (a.ev > all[b].ev ? i : b), 0) : -1, over: s.q?.live?.over ?? false, zero: s.zero.count };
});

async function openSim(page: Page, start: object): Promise<void> {
  await page.evaluate((s) => (globalThis as unknown as { __vaskelOpenSix(s: object): void }).__vaskelOpenSix(s), start);
  await page.waitForFunction(() =>
    document.querySelector('[data-screen="six"]')?.getAttribute('data-deciding') === '1' || !!document.querySelector('[data-end]'), null, { timeout: 30000 });
}

// A question waits, or a live hand ended before the hero's turn (everybody folded to the big blind).
const settled = (page: Page) => page.waitForFunction(() =>
  document.querySelector('[data-screen="six"]')?.getAttribute('data-deciding') === '1' || !!document.querySelector('[data-end]'));

async function fits(page: Page, what: string): Promise<void> {
  expect.soft(await layoutProblems(page, '[data-screen="six"]', '.sim-panel, .sim-report, .sim-drawer, .sim-top'), what).toEqual([]);
}

describe('six-max simulator', () => {
  it('opens on one spot and Esc goes back to the Ranges tab; an unreadable log starts again alone', async () => {
    const badge = JSON.stringify([{ n: 6, S: 20, A: 1, tol: 'souple', t: 1 }]);
    const page = await openSeeded(env.browser, env.srv.url, 'en-GB', { width: 1440, height: 900 },
      { 'vaskel.six.log.v1': '[{"t":1,', 'vaskel.six.badges.v1': badge });
    await openSim(page, { ...SPOT, nodeKey: BB_VS_BTN });
    for (let k = 0; k < 3; k++) {
      const s = await sim(page);
      expect(s.key).toBe(BB_VS_BTN); // the loop serves that spot only
      await page.locator(`[data-action="${s.best}"]`).click();
      await expect.poll(() => page.locator('[data-verdict]').getAttribute('data-verdict')).toBe('parfait');
      await page.keyboard.press('Space');
      await page.waitForSelector('[data-screen="six"][data-deciding="1"]');
    }
    await expect.poll(() => page.locator('.sim-loop').textContent()).toContain('Loop:');
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-tab="ranges"][aria-selected="true"]');
    const log = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.six.log.v1') ?? '[]'));
    expect(log).toHaveLength(3);
    expect(log[0]).toMatchObject({ n: 6, S: 20, A: 1, key: BB_VS_BTN, pos: 'BB', kind: 'vsOpen', ok: true, loss: 0, mode: 'boucle' });
    expect(await page.evaluate(() => localStorage.getItem('vaskel.six.badges.v1'))).toBe(badge);
    await page.close();
  });

  it('replays a worst mistake from the report as a review of the same hand', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-GB', { width: 1024, height: 640 });
    await openSim(page, { ...SPOT, nodeKey: BB_VS_BTN });
    const worst = await page.evaluate(() => {
      const q = (globalThis as unknown as { __vaskelSim: { q: { clsName: string; actions: { ev: number }[] } } }).__vaskelSim.q;
      return { cls: q.clsName, action: q.actions.reduce((w, a, i, all) => (a.ev < all[w].ev ? i : w), 0) };
    });
    await page.locator(`[data-action="${worst.action}"]`).click();
    await page.waitForSelector('[data-verdict]');
    await page.locator('.sim-report-btn').click();
    await page.getByRole('button', { name: 'Replay the 1' }).click();
    await page.waitForSelector('.sim-tag');
    expect(await page.locator('.sim-tag').textContent()).toBe('Review');
    expect(await page.evaluate(() => (globalThis as unknown as { __vaskelSim: { q: { clsName: string } } }).__vaskelSim.q.clsName)).toBe(worst.cls);
    await page.close();
  });

  it('fifty right answers in a row earn the zero-mistakes badge and the counter restarts', async () => {
    const cfg = JSON.stringify({ mode: 'zero', grid: 'visible', timer: 0, tol: 'normale', rng: false, srs: true, examLen: 50 });
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', { width: 1440, height: 900 }, { 'vaskel.six.cfg.v2': cfg });
    await openSim(page, { ...SPOT, positions: [] });
    let answers = 0;
    while (answers < 50) {
      const s = await sim(page);
      if (s.over || s.best < 0) {
        await page.keyboard.press('Space'); // the hand ended: next hand
      } else {
        await page.locator(`[data-action="${s.best}"]`).click();
        answers++;
        if (answers < 50) await page.keyboard.press('Space');
      }
      await page.waitForFunction(() => document.querySelector('[data-screen="six"]')?.getAttribute('data-deciding') === '1' ||
        !!document.querySelector('[data-end]') || !!document.querySelector('[data-verdict]'));
    }
    await expect.poll(() => page.locator('[data-badge]').textContent()).toBe('Badge obtenu : 6 joueurs 20 BB (Normale) !');
    expect(await page.locator('[data-zero-count]').textContent()).toBe('0 / 50 · record 50');
    await page.screenshot({ path: `${SHOTS}simulator-zero-badge-fr.png` });
    const badges = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.six.badges.v1') ?? '[]'));
    expect(badges).toMatchObject([{ n: 6, S: 20, A: 1, tol: 'normale' }]);
    await page.close();
  });

  it('says which solution file is missing', async () => {
    const srv = await serve({ overrides: { status: { 'six/6_20_1.bin': 404 } } });
    try {
      const page = await openSeeded(env.browser, srv.url, 'en-GB', { width: 1440, height: 900 });
      await page.evaluate((s) => (globalThis as unknown as { __vaskelOpenSix(s: object): void }).__vaskelOpenSix(s), SPOT);
      await expect.poll(() => page.locator('[data-note]').textContent(), { timeout: 20000 }).toBe('Solution file missing: 6_20_1.');
      await page.keyboard.press('Escape');
      await page.waitForSelector('[data-tab="ranges"][aria-selected="true"]');
      await page.close();
    } finally {
      await srv.close();
    }
  });

  for (const [lang, locale] of [['fr', 'fr-FR'], ['en', 'en-GB']] as const) {
    for (const size of [{ width: 1024, height: 640 }, { width: 1440, height: 900 }]) {
      it(`every view fits at ${size.width}×${size.height} in ${lang}`, async () => {
        const tag = `${lang}-${size.width}`;
        const page = await openSeeded(env.browser, env.srv.url, locale, size);
        await openSim(page, { ...SPOT, stacks: [20, 40], positions: [] });
        // A wrong answer, graded: the verdict, the detail, the grid in full.
        const s = await sim(page);
        await page.locator(`[data-action="${s.best === 0 ? 1 : 0}"]`).click();
        await page.waitForSelector('[data-verdict]');
        await fits(page, 'graded');
        await page.screenshot({ path: `${SHOTS}simulator-graded-${tag}.png` });
        await page.keyboard.press('Space');
        await page.waitForSelector('[data-screen="six"][data-deciding="1"]');
        await page.getByRole('button', { name: /^(Critères|Criteria)$/ }).click();
        await fits(page, 'drawer');
        await page.screenshot({ path: `${SHOTS}simulator-drawer-${tag}.png` });
        await page.keyboard.press('Escape');
        await page.locator('.sim-report-btn').click();
        await page.waitForSelector('[data-headline]');
        await fits(page, 'report');
        await page.screenshot({ path: `${SHOTS}simulator-report-${tag}.png` });
        await page.keyboard.press('Escape');
        for (const mode of ['examen', 'zero', 'table']) {
          await page.locator('.sim-top select').selectOption(mode);
          await settled(page);
          await fits(page, mode);
          await page.screenshot({ path: `${SHOTS}simulator-${mode}-${tag}.png` });
        }
        await page.close();
      });
    }
  }
});
