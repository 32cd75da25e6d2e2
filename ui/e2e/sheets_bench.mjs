// The Sheets dialog in headless Debian chromium against the built page:
// from the call that opens it, or the click on a tab, to the frame after its
// range grid is in the page; at the table (a quick game, the hero to act,
// play paused) and
// outside a game. The first opening reads the coach data's configuration
// (decoded once, then kept), so it is reported apart.
//   node ui/e2e/sheets_bench.mjs
import { line, openPage, withBrowser } from './bench_common.mjs';

// In the page: runs `act`, then waits for the frame after `selector` is drawn.
const MEASURE = `async (act, selector) => {
  const frame = () => new Promise((res) => requestAnimationFrame(res));
  await frame(); await frame();
  const t0 = performance.now();
  act();
  for (let k = 0; !document.querySelector(selector); k++) { if (k > 200) throw new Error('not drawn: ' + selector); await frame(); }
  await frame();
  return performance.now() - t0;
}`;

await withBrowser(async ({ browser, srv }) => {
  const { context, page } = await openPage(browser, srv);

  // Outside a game: open (pot odds, no grid), then the opens tab's grid.
  const outside = await page.evaluate(async (src) => {
    const measure = eval(src);
    const open = [], tab = [];
    for (let r = 0; r < 20; r++) {
      open.push(await measure(() => globalThis.__vaskelSheets.open(), '.sheets-dialog [data-table="potodds"]'));
      tab.push(await measure(() => document.querySelector('[data-sheet-tab="opens"]').click(), '.sheets-dialog .rg-cells'));
      globalThis.__vaskelSheets.close();
    }
    return { open, tab };
  }, MEASURE);

  await page.click('[data-preset="daily"]');
  await page.waitForSelector('[data-hero-turn="1"]', { timeout: 90000 });
  await page.keyboard.press('p'); // paused by the player: closing the sheets does not resume play
  const table = await page.evaluate(async (src) => {
    const measure = eval(src);
    const ctrl = globalThis.__vaskelTable;
    const open = [], toOpens = [], toSituation = [];
    for (let r = 0; r < 21; r++) {
      open.push(await measure(() => ctrl.open('sheets'), '[data-sheets-tab="situation"] .rg-cells'));
      toOpens.push(await measure(() => document.querySelector('[data-sheet-tab="opens"]').click(), '[data-sheets-tab="opens"] .rg-cells'));
      toSituation.push(await measure(() => document.querySelector('[data-sheet-tab="situation"]').click(), '[data-sheets-tab="situation"] .rg-cells'));
      ctrl.open(null);
    }
    return { first: open.shift(), open, toOpens, toSituation };
  }, MEASURE);
  console.log(`Sheets at the table, first opening (coach data decoded): ${table.first.toFixed(2)} ms`);
  line('Sheets opened at the table, to the drawn situation grid', table.open);
  line('Sheets tab switched to Opens, to the drawn grid', table.toOpens);
  line('Sheets tab switched back to the situation, to the drawn grid', table.toSituation);
  line('Sheets opened outside a game, to the drawn pot-odds tab', outside.open);
  line('Sheets tab switched to Opens outside a game, to the drawn grid', outside.tab);
  await context.close();
});
