// Four tables at once in headless Debian chromium against the built page, in
// Turbo: the work of each display frame on the shown table and on the three
// hidden ones it ticks, the gaps between frames, and a switch of table drawn
// (from the click on a tab to the next frame).
//   node ui/e2e/multi_bench.mjs
import { fmt, openPage, withBrowser } from './bench_common.mjs';

await withBrowser(async ({ browser, srv }) => {
  const { context, page } = await openPage(browser, srv, {
    init: () => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('vaskel.prefs.v1', JSON.stringify({ pace: 'turbo', name: 'Gil', units: 'bb', tables: 4 }));
    },
  });
  await page.click('[data-tab="tournois"]');
  await page.click('[data-form] [data-start]');
  await page.waitForSelector('[data-table-tab]');
  await page.locator('.multi-auto input').uncheck(); // the shown table stays the one measured
  await page.waitForTimeout(1000);
  const run = await page.evaluate(async () => {
    const table = globalThis.__vaskelTable;
    const multi = globalThis.__vaskelMulti;
    table.frames.samples = [];
    multi.frames.samples = [];
    const gaps = [];
    let last = performance.now();
    const end = last + 10000;
    // The hero folds when asked on the shown table, so that it keeps dealing.
    while (performance.now() < end) {
      await new Promise((res) => requestAnimationFrame(res));
      const now = performance.now();
      gaps.push(now - last);
      last = now;
      if (table.canAct()) table.fold();
    }
    return { shown: table.frames.samples, hidden: multi.frames.samples, gaps };
  });
  const n = Math.min(run.shown.length, run.hidden.length);
  const total = Array.from({ length: n }, (_, i) => run.shown[run.shown.length - n + i] + run.hidden[run.hidden.length - n + i]);
  console.log(`4 tables, shown table's own frame work (${run.shown.length} frames): ${fmt(run.shown)}`);
  console.log(`4 tables, the three hidden tables ticked per frame (${run.hidden.length}): ${fmt(run.hidden)}`);
  console.log(`4 tables, all frame work together (${n}): ${fmt(total)}; frames over 16 ms: ${total.filter((x) => x > 16).length}`);
  console.log(`gaps between display frames (${run.gaps.length}): ${fmt(run.gaps)}`);
  const jumps = await page.evaluate(async () => {
    const out = [];
    for (let r = 0; r < 12; r++) {
      const tab = document.querySelector(`[data-table-tab="${(r % 3) + 1}"]`);
      const t0 = performance.now();
      tab.click();
      await new Promise((res) => requestAnimationFrame(res));
      out.push(performance.now() - t0);
    }
    return out;
  });
  console.log(`switch of table drawn, click to the next frame (${jumps.length}): ${fmt(jumps)}`);
  await context.close();
});
