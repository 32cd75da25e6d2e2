// A short seeded six-player game, a final table from its first hand, resumed
// in the page from its save and folded through: the browser tests that need
// decisions graded at a final table share it.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { loadCore } from '../core/core';
import { rootShown } from './browser';

const WASM = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));

export async function sixPlayerSave(): Promise<string> {
  const core = await loadCore({ wasmBinary: readFileSync(WASM) });
  const cfg = { name: 'Six', fieldSize: 6, seatsPerTable: 6, buyin: 10, seed: 12, startBB: 20, structure: 'hyper', antes: 'bb' };
  const settings = { pace: 'turbo', coach: { enabled: true, level: 'debutant', thresholdBB: 2 } };
  const { handle } = core.call<{ handle: number }>('tournament.create', { cfg, heroName: 'Zoe', settings, now: Date.now() });
  return core.call<{ text: string }>('tournament.serialize', { handle }).text;
}

// The page, in English, at the table of the resumed save.
export async function resumeInEnglish(page: Page, url: string, save: string): Promise<void> {
  await page.goto(url);
  await rootShown(page);
  await page.evaluate((text) => {
    localStorage.setItem('vaskel.lang.v1', 'en');
    localStorage.setItem('vaskel.save.v1', text);
  }, save);
  await page.reload();
  await rootShown(page);
  await page.getByRole('button', { name: 'Resume the tournament' }).click();
  await page.waitForSelector('[data-screen="table"]');
}

// Folds (Space past any gray screen) until `done`, the end of the game, or
// `turns` turns.
export async function foldUntil(page: Page, done: () => Promise<boolean>, turns = 300): Promise<void> {
  const frozen = page.locator('[data-overlay="freeze"]');
  for (let i = 0; i < turns && !(await done()); i++) {
    await page.waitForSelector('[data-hero-turn="1"], [data-overlay="freeze"], [data-overlay="end"]', { timeout: 30000 });
    if ((await page.locator('[data-overlay="end"]').count()) > 0) break;
    await page.keyboard.press((await frozen.count()) > 0 ? ' ' : 'f');
  }
}
