// The Tournaments tab in headless Debian chromium against the built page: the
// work of one redraw after a change of the catalogue's filters and after a
// change of the sheet (another deal, another starting stack: the core deals
// a new preview tournament each time), and the time until the next frame.
//   node ui/e2e/setup_bench.mjs
import { fmt, median, openPage, withBrowser } from './bench_common.mjs';

// Clicks each selector in turn `rounds` times; per click, the synchronous
// work (handler, core calls, render) and the time to the next frame.
async function measure(page, selectors, rounds) {
  return page.evaluate(
    async ({ selectors, rounds }) => {
      const work = [];
      const frame = [];
      for (let r = 0; r < rounds; r++)
        for (const sel of selectors) {
          const el = document.querySelector(sel);
          if (!el) throw new Error(`missing ${sel}`);
          const t0 = performance.now();
          el.click();
          work.push(performance.now() - t0);
          await new Promise((res) => requestAnimationFrame(() => res()));
          frame.push(performance.now() - t0);
        }
      return { work, frame };
    },
    { selectors, rounds },
  );
}

await withBrowser(async ({ browser, srv }) => {
  const { context, page } = await openPage(browser, srv);
  await page.click('[data-tab="tournois"]');
  await page.waitForSelector('[data-catalogue]');
  const filters = ['stage:tf', 'stage:all', 'players:2', 'players:all', 'depth:15-30', 'depth:all', 'speed:turbo', 'speed:all'].map((f) => `[data-filter="${f}"]`);
  const cat = await measure(page, filters, 10);
  console.log(`catalogue redraw after a filter change (${cat.work.length}): ${fmt(cat.work)}; to the next frame median ${median(cat.frame).toFixed(2)} ms`);
  for (const id of ['tf-9', 'st-milieu', 'daily']) {
    await page.click(`[data-entry="${id}"]`);
    await page.waitForSelector(`[data-sheet="${id}"]`);
    const sel = id === 'daily' ? ['[data-sheet] [data-mode="serious"]', '[data-sheet] [data-mode="learn"]'] : ['[data-another]'];
    const sh = await measure(page, sel, 20);
    const what = id === 'daily' ? 'mode switch redrawn' : 'another deal: preview dealt by the core and redrawn';
    console.log(`sheet ${id}: ${what} (${sh.work.length}): ${fmt(sh.work)}; to the next frame median ${median(sh.frame).toFixed(2)} ms`);
    await page.keyboard.press('Escape');
  }
  await context.close();
});
