// What the lobby tab benchmarks share: the built page served and opened in
// headless Debian chromium with a stored history, and the time from a click
// on a lobby tab to the frame after the tab's own content is drawn.
import { openPage, withBrowser } from './bench_common.mjs';

// Runs `fn(page)` on the lobby whose local store holds `store` (key → text).
export function withLobby(store, fn) {
  return withBrowser(async ({ browser, srv }) => {
    const init = (items) => {
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
    };
    const { context, page } = await openPage(browser, srv, { init, initArg: store });
    await fn(page);
    await context.close();
  });
}

// `runs` times: home, two frames, then a click on the tab; `work` is the
// click's own synchronous work, `frame` the time to the frame after
// `ready` (a selector) is in the page.
export function timeTabOpen(page, tab, ready, runs) {
  return page.evaluate(async ({ tab, ready, runs }) => {
    const frame = [];
    const work = [];
    for (let r = 0; r < runs; r++) {
      document.querySelector('[data-tab="home"]').click();
      await new Promise((res) => requestAnimationFrame(() => requestAnimationFrame(res)));
      const t0 = performance.now();
      document.querySelector(`[data-tab="${tab}"]`).click();
      work.push(performance.now() - t0);
      for (let k = 0; !document.querySelector(ready); k++) {
        if (k > 100) throw new Error(`no ${ready}`);
        await new Promise((res) => requestAnimationFrame(res));
      }
      await new Promise((res) => requestAnimationFrame(res));
      frame.push(performance.now() - t0);
    }
    return { frame, work };
  }, { tab, ready, runs });
}
