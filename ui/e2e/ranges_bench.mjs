// The Ranges tab's explorer in headless Debian chromium against the built
// page: from the click on a spot of the list to the frame after its grids
// are drawn, with the solution already loaded. Each spot's first selection
// reads its node from the core; a second round takes the same spots again.
//   node ui/e2e/ranges_bench.mjs
import { line, openPage, withBrowser } from './bench_common.mjs';

await withBrowser(async ({ browser, srv }) => {
  const { context, page } = await openPage(browser, srv, {
    locale: 'en-US',
    init: () => localStorage.setItem('vaskel.ranges6.v2', JSON.stringify({ n: 6, S: 40, A: 1, multi: false })),
  });
  await page.click('[data-tab="ranges"]');
  await page.waitForSelector('[data-grid="main"] .rg-cells');
  const rounds = await page.evaluate(async () => {
    const frame = () => new Promise((res) => requestAnimationFrame(res));
    const keys = [...document.querySelectorAll('.rx-spot[data-key]')].slice(0, 30).map((b) => b.dataset.key);
    const out = [];
    for (let round = 0; round < 2; round++) {
      const times = [];
      for (const key of keys) {
        await frame();
        await frame();
        const t0 = performance.now();
        document.querySelector(`.rx-spot[data-key="${key}"]`).click();
        for (let k = 0; !document.querySelector(`.rx-spot.selected[data-key="${key}"]`); k++) {
          if (k > 200) throw new Error('not drawn: ' + key);
          await frame();
        }
        if (!document.querySelector('[data-grid="main"] .rg-cells')) throw new Error('no grid: ' + key);
        await frame();
        times.push(performance.now() - t0);
      }
      out.push(times);
    }
    return out;
  });
  line('Ranges explorer: a spot selected for the first time, to its drawn grids', rounds[0]);
  line('Ranges explorer: the same spots again, to their drawn grids', rounds[1]);
  await context.close();
});
