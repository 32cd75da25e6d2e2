// The coach grades from stored solutions and, at a final table, under ICM: a
// short seeded six-player game (a final table from the first hand) is folded
// through in English; a first-in decision is graded from the six library's
// solution, a short-stacked decision from the table's ICM push/fold
// equilibrium, the detailed review lists both kinds, and the result screen
// names the ICM decisions with their source. Screenshots go to build/screens/.
import { describe, expect, it } from 'vitest';
import { SHOTS, collectConsole, useBrowser } from './browser';
import { foldUntil, resumeInEnglish, sixPlayerSave } from './six_final_table';

const env = useBrowser();

interface Judged {
  kind: string;
  source: string;
  evaluated: boolean;
  details: string[];
}

const judged = (page: import('playwright-core').Page) =>
  page.evaluate(() => ((globalThis as any).__vaskelTable.game.s.verdicts as Judged[]).filter((v) => v.evaluated));

describe('the coach on stored solutions', () => {
  it('grades an open from the six library and a final-table shove or fold under ICM, both in the review', async () => {
    const save = await sixPlayerSave();
    const page = await env.browser.newPage({ locale: 'en-US', viewport: { width: 1024, height: 640 } });
    const log = collectConsole(page);
    await resumeInEnglish(page, env.srv.url, save);

    // Fold (Space past any gray screen) until both kinds of verdict exist.
    const frozen = page.locator('[data-overlay="freeze"]');
    const both = async () => {
      const v = await judged(page);
      return v.some((x) => x.source === 'solveur') && v.some((x) => x.kind === 'icmLive');
    };
    const playing = () => page.evaluate(() => (globalThis as any).__vaskelTable.view.phase === 'playing');
    await foldUntil(page, async () => (await both()) || !(await playing()));
    const verdicts = await judged(page);
    const solver = verdicts.find((v) => v.source === 'solveur');
    const icm = verdicts.find((v) => v.kind === 'icmLive');
    expect(solver, 'a decision graded from a stored solution').toBeTruthy();
    expect(icm, 'a decision graded under ICM').toBeTruthy();
    expect(solver!.details[0]).toMatch(/^Preflop solver \(Nash equilibrium\): 6 players, \d+ BB stacks/);
    expect(icm!.details[0]).toMatch(/^ICM push\/fold computed for this table: /);
    expect(icm!.source).toBe('ICM push/fold');

    // The detailed review lists both kinds of spot.
    while ((await frozen.count()) > 0) {
      await page.keyboard.press(' ');
      await page.waitForTimeout(100);
    }
    await page.getByRole('button', { name: 'Detailed review' }).click();
    const review = page.locator('.review-dialog');
    await review.waitFor();
    expect(await review.locator('tr[data-kind="icmLive"]').count()).toBe(1);
    expect(await review.locator('tr[data-kind="icmLive"]').innerText()).toContain('ICM push/fold');
    const solverKind = solver!.kind;
    expect(await review.locator(`tr[data-kind="${solverKind}"]`).count()).toBe(1);
    // Nothing leaves the viewport.
    const out = await review.evaluate((el) => {
      const r = el.getBoundingClientRect();
      return r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
    });
    expect(out).toBe(false);
    await page.screenshot({ path: SHOTS + 'coach-solver-review-en.png' });
    await page.getByRole('button', { name: 'Close' }).click();

    // Folding on to the end: the result screen shows the ICM decisions with their source.
    await foldUntil(page, async () => !(await playing()), 600);
    await page.waitForSelector('[data-overlay="end"]');
    await page.keyboard.press(' ');
    const result = page.locator('[data-overlay="result"]');
    await result.waitFor();
    const live = result.locator('[data-icm-result] [data-kind="icmLive"]');
    expect(await live.count()).toBe(1);
    expect(await live.innerText()).toMatch(/^ICM push\/fold · \d+\/\d+ correct · EV lost (0|−\d+\.\d) BB · source: ICM push\/fold computed/);
    await page.waitForTimeout(1500); // the prize has counted up
    const card = (await result.locator('.result-card').boundingBox())!;
    expect([card.y >= 0, card.y + card.height <= 640.5, card.x >= 0, card.x + card.width <= 1024.5]).toEqual([true, true, true, true]);
    await page.screenshot({ path: SHOTS + 'coach-solver-result-en.png' });
    expect(log.appErrors().filter((e) => !/not found|introuvable/.test(e))).toEqual([]);
    await page.close();
  }, 240000);
});
