// The coach as a person meets it: a saved tournament resumed with the hero
// short-stacked (7 big blinds everywhere) two tables from the final one,
// every hand folded until the push/fold chart calls a fold a real mistake;
// the gray screen explains it,
// Space continues, the detailed review lists that decision, and the result
// screen closes the tournament. Screenshots go to build/screens/.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { loadCore } from '../core/core';
import { SHOTS, collectConsole, rootShown, useBrowser } from './browser';

const WASM = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));

const env = useBrowser();

// The save of a fresh tournament whose hero starts at 7 big blinds, played at turbo pace.
async function shortStackSave(): Promise<string> {
  const core = await loadCore({ wasmBinary: readFileSync(WASM) });
  const cfg = {
    name: 'Short stack', fieldSize: 180, buyin: 10, seed: 33, structure: 'hyper',
    stage: { id: 'scenario', remaining: 18, avgBB: 7, hero: 'random', tableBB: [7, 7, 7, 7, 7, 7, 7, 7, 7] },
  };
  const settings = { pace: 'turbo', coach: { enabled: true, level: 'intermediaire', thresholdBB: 1 } };
  const { handle } = core.call<{ handle: number }>('tournament.create', { cfg, heroName: 'Zoé', settings, now: Date.now() });
  return core.call<{ text: string }>('tournament.serialize', { handle }).text;
}

describe('the coach at the table', () => {
  it('stops play on a big preflop mistake, continues on Space and shows the decision in the review', async () => {
    const save = await shortStackSave();
    const page = await env.browser.newPage({ locale: 'fr-FR', viewport: { width: 1440, height: 900 } });
    const log = collectConsole(page);
    await page.goto(env.srv.url);
    await rootShown(page);
    await page.evaluate((text) => localStorage.setItem('vaskel.save.v1', text), save);
    await page.reload();
    await rootShown(page);
    await page.getByRole('button', { name: 'Reprendre le tournoi' }).click();
    await page.waitForSelector('[data-screen="table"]');
    expect(await page.locator('[data-panel="coach"]').textContent()).toContain('Comment tu as joué');

    // Fold every hand until the coach freezes play.
    const frozen = page.locator('[data-overlay="freeze"]');
    for (let i = 0; i < 120 && (await frozen.count()) === 0; i++) {
      await page.waitForSelector('[data-hero-turn="1"], [data-overlay="freeze"]', { timeout: 30000 });
      if ((await frozen.count()) > 0) break;
      await page.keyboard.press('f');
    }
    await frozen.waitFor();
    const f = await page.evaluate(() => (globalThis as any).__vaskelTable.view.freeze as { handId: number; evLossBB: number; kind: string; taken: string });
    expect(f.kind).toBe('pushfold');
    expect(f.evLossBB).toBeGreaterThanOrEqual(1);
    const card = await frozen.innerText();
    expect(card).toContain('Correction du coach');
    expect(card).toContain('Main figée · Préflop ·');
    expect(card).toMatch(/Grosse erreur|Erreur moyenne/);
    expect(card).toContain('Calcul exact (push/fold Nash, chip-EV). Le coach juge la décision, pas le résultat : la main continue avec ton choix.');
    expect(card).toContain(f.taken);
    // "Continuer" has the focus at once.
    expect(await page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.coach)).toBe('continue');
    await page.screenshot({ path: SHOTS + 'coach-freeze-fr.png' });

    // The calculation details open and close.
    const toggle = frozen.getByRole('button', { name: 'Détails du calcul' });
    if ((await toggle.count()) > 0) {
      await toggle.click();
      expect(await frozen.locator('.cf-details li').count()).toBeGreaterThan(0);
      await frozen.getByRole('button', { name: 'Masquer le calcul' }).click();
    }
    await page.evaluate(() => (document.querySelector('[data-coach="continue"]') as HTMLElement).focus());

    // Space continues: the gray screen goes, play goes on with the hero's choice.
    await page.keyboard.press(' ');
    await page.waitForSelector('[data-overlay="freeze"]', { state: 'detached', timeout: 5000 });
    expect(await page.evaluate(() => (globalThis as any).__vaskelTable.view.freeze)).toBeNull();

    // Once the hand is over, the summary panel and the detailed review show the decision.
    await page.waitForSelector(`[data-last-hand]`, { timeout: 30000 });
    await page.waitForFunction((id) => (globalThis as any).__vaskelTable.view.records > 0 && (globalThis as any).__vaskelTable.view.hand?.handId !== id, f.handId, { timeout: 30000 });
    await page.getByRole('button', { name: 'Bilan détaillé' }).click();
    const review = page.locator('.review-dialog');
    await review.waitFor();
    expect(await review.textContent()).toContain('· on juge les décisions, pas les résultats');
    expect(await review.locator('tr[data-kind="pushfold"]').count()).toBe(1);
    const mistake = review.locator(`.rv-mistakes li[data-hand-id="${f.handId}"]`);
    expect(await mistake.count()).toBeGreaterThan(0);
    expect(await mistake.first().innerText()).toContain(`main #${String(f.handId).slice(-4)}`);
    expect(await mistake.first().innerText()).toContain(`Joué : ${f.taken}`);
    await page.screenshot({ path: SHOTS + 'coach-review-fr.png' });

    // From the review to the hands: the timeline shows the coach's own pill.
    await review.getByRole('button', { name: 'Voir les mains' }).click();
    expect(await review.count()).toBe(0);
    const history = page.locator('.history-dialog');
    await history.locator(`li[data-hand="${f.handId}"]`).click();
    const pill = history.locator('.timeline .pill', { hasText: '✗ −' });
    expect(await pill.count()).toBeGreaterThan(0);
    expect(await pill.first().innerText()).toMatch(/^✗ −\d+,\d bb$/);
    await page.screenshot({ path: SHOTS + 'coach-timeline-fr.png' });
    await history.getByRole('button', { name: 'Fermer' }).click();
    expect(await page.evaluate(() => (globalThis as any).__vaskelTable.view.paused)).toBe(false);

    // Folding on to the end (Space past every gray screen), then Space shows the result at once.
    const ended = () => page.evaluate(() => (globalThis as any).__vaskelTable.view.phase !== 'playing');
    for (let i = 0; i < 400 && !(await ended()); i++) {
      await page.waitForSelector('[data-hero-turn="1"], [data-overlay="freeze"], [data-overlay="end"]', { timeout: 30000 });
      await page.keyboard.press((await frozen.count()) > 0 ? ' ' : 'f');
    }
    expect(await ended()).toBe(true);
    await page.waitForSelector('[data-overlay="end"]');
    await page.keyboard.press(' ');
    const result = page.locator('[data-overlay="result"]');
    await result.waitFor();
    const text = (await result.textContent()) ?? '';
    expect(text).toContain('Short stack · 180 joueurs · 10,00 $');
    expect(text).toMatch(/\d+e place/);
    expect(text).toContain('À quel point tu as eu de la chance');
    expect(text).toMatch(/Sorti \d+e/);
    await page.waitForTimeout(1500); // the prize counts up over 1.4 s
    await page.screenshot({ path: SHOTS + 'coach-result-fr.png' });
    // After the elimination the detailed review is still one click away.
    await result.getByRole('button', { name: 'Bilan détaillé' }).click();
    await page.locator('.review-dialog').waitFor();
    await page.keyboard.press('Escape');
    expect(await page.locator('.review-dialog').count()).toBe(0);
    expect(log.appErrors().filter((e) => !/introuvable/.test(e))).toEqual([]);
    await page.close();
  }, 240000);
});
