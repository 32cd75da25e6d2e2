// The postflop coach at the table: a seeded six-player final table at 21 BB
// with a big blind ante, where the hero opens the button to 2 BB and defends
// his big blind by calling, reaches a flop of the solved library in the
// BTN-vs-BB spot on its second hand; the solver's verdict on the hero's flop
// decision shows in the coach's last-hand column, in English and French, at
// both window sizes. Screenshots go to build/screens/.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { loadCore } from '../core/core';
import { SHOTS, collectConsole, fitsViewport, rootShown, useBrowser } from './browser';

const WASM = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));

const env = useBrowser();

// The same game as the core's seeded postflop play test.
async function spotSave(): Promise<string> {
  const core = await loadCore({ wasmBinary: readFileSync(WASM) });
  const cfg = { name: 'Six', fieldSize: 6, seatsPerTable: 6, levelMinutes: 60, seed: 24, startBB: 21, antes: 'bb', anteFromLevel: 1 };
  const settings = { pace: 'turbo', coach: { enabled: true, level: 'intermediaire', thresholdBB: 1 } };
  const { handle } = core.call<{ handle: number }>('tournament.create', { cfg, heroName: 'Hero', settings, now: Date.now() });
  return core.call<{ text: string }>('tournament.serialize', { handle }).text;
}

interface Judged {
  source: string;
  evaluated: boolean;
  label: string;
  reason: string;
}

// One decision of the hero's plan, taken through the table controller; false
// when the hero is not to act.
const heroStep = (page: Page) =>
  page.evaluate(() => {
    const ctrl = (globalThis as any).__vaskelTable;
    const v = ctrl.view;
    const h = v.hand;
    const L = v.legal;
    if (!h || !L || h.toAct !== v.heroSeat || document.querySelector('[data-hero-turn="1"]') === null) return false;
    const me = v.heroSeat;
    let a: { type: string; to?: number };
    if (h.street === 0) {
      if (me === h.button && h.currentBet === h.bb && L.canRaise) a = { type: 'raise', to: 2 * h.bb };
      else if (me === h.bbSeat && h.currentBet === 2 * h.bb) a = { type: 'call' };
      else a = { type: L.canCheck ? 'check' : 'fold' };
    } else if (L.canCheck) a = { type: 'check' };
    else a = { type: L.toCall <= h.seats[me].stack / 3 ? 'call' : 'fold' };
    ctrl.act(a);
    return true;
  });

const postflopVerdicts = (page: Page) =>
  page.evaluate(() => ((globalThis as any).__vaskelTable.game.s.verdicts as Judged[]).filter((v) => v.source === 'postflop'));

async function playToTheGradedFlop(page: Page): Promise<Judged> {
  const frozen = page.locator('[data-overlay="freeze"]');
  let graded: Judged | undefined;
  for (let i = 0; i < 400 && !graded; i++) {
    if ((await frozen.count()) > 0) await page.keyboard.press(' ');
    await heroStep(page);
    graded = (await postflopVerdicts(page)).find((v) => v.evaluated);
    if (!graded) await page.waitForTimeout(60);
  }
  expect(graded, 'a graded postflop verdict').toBeTruthy();
  // Play the hand out: the last-hand column then shows its verdicts.
  const last = page.locator('[data-last-hand]');
  for (let i = 0; i < 400 && !(await last.innerText().catch(() => '')).includes(graded!.label); i++) {
    if ((await frozen.count()) > 0) await page.keyboard.press(' ');
    await heroStep(page);
    await page.waitForTimeout(60);
  }
  return graded!;
}

describe('the postflop coach', () => {
  for (const [lang, locale, size, spot] of [
    ['en', 'en-US', { width: 1024, height: 640 }, 'BTN opens, BB calls (6-max, 20 BB, BB ante)'],
    ['fr', 'fr-FR', { width: 1440, height: 900 }, 'BTN ouvre, BB paye (6-max, 20 BB, ante BB)'],
  ] as const) {
    it(`grades a flop decision in the solved BTN-vs-BB spot (${lang}, ${size.width}×${size.height})`, async () => {
      const save = await spotSave();
      const page = await env.browser.newPage({ locale, viewport: size });
      const log = collectConsole(page);
      await page.goto(env.srv.url);
      await rootShown(page);
      await page.evaluate(
        ([text, l]) => {
          localStorage.setItem('vaskel.lang.v1', l);
          localStorage.setItem('vaskel.save.v1', text);
        },
        [save, lang] as const,
      );
      await page.reload();
      await rootShown(page);
      await page.getByRole('button', { name: lang === 'en' ? 'Resume the tournament' : 'Reprendre le tournoi' }).click();
      await page.waitForSelector('[data-screen="table"]');

      const graded = await playToTheGradedFlop(page);
      expect(graded.label).toBe(spot);
      expect(graded.reason).toMatch(lang === 'en' ? /^(Good decision|The solver prefers)/ : /^(Bonne décision|Le solveur préfère)/);
      const last = page.locator('[data-last-hand]');
      await expect.poll(() => last.innerText()).toContain(spot);
      expect(await fitsViewport(page, '.sum-line')).toEqual([]);
      await page.screenshot({ path: `${SHOTS}coach-postflop-${lang}-${size.width}.png` });
      expect(log.appErrors().filter((e) => !/not found|introuvable/.test(e))).toEqual([]);
      await page.close();
    }, 240000);
  }
});
