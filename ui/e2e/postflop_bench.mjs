// The postflop table training in headless Debian chromium against the built
// page: from the press of "Continue the hand" / "Next hand" after an answer to
// the next decision drawn (the DOM updated, then the next display frame),
// over 40 answers; median and max.
//   node ui/e2e/postflop_bench.mjs
import { median, openPage, withBrowser } from './bench_common.mjs';

await withBrowser(async ({ browser, srv }) => {
  const { context, page } = await openPage(browser, srv, { locale: 'en-US' });
  await page.click('[data-tab="postflop"]');
  await page.click('.launch-btn');
  await page.waitForSelector('.dt-question, .pf-end');
  const dom = [], frame = [];
  for (let k = 0; k < 40; k++) {
    if (await page.locator('.dt-answer:not([disabled])').count()) await page.locator('.dt-answer:not([disabled])').first().click();
    await page.waitForSelector('.dt-next');
    const t = await page.evaluate(
      () =>
        new Promise((done) => {
          const next = document.querySelector('.dt-next');
          if (!next) return done(null);
          const before = document.querySelector('.dt-act')?.textContent;
          const t0 = performance.now();
          next.click();
          const t1 = performance.now();
          const changed = document.querySelector('.dt-act')?.textContent !== before;
          requestAnimationFrame(() => setTimeout(() => done({ dom: t1 - t0, frame: performance.now() - t0, changed })));
        }),
    );
    // A hand whose next file is still loading shows "Loading the solution…": wait, not counted.
    if (await page.locator('.dt-empty').count()) {
      await page.waitForSelector('.dt-question, .pf-end', { timeout: 20000 });
      continue;
    }
    if (!t || !t.changed) continue;
    dom.push(t.dom);
    frame.push(t.frame);
  }
  console.log(`answer → next decision (${dom.length} of 40 with the flop loaded): DOM updated median ${median(dom).toFixed(2)} ms (max ${Math.max(...dom).toFixed(2)}), next frame median ${median(frame).toFixed(2)} ms (max ${Math.max(...frame).toFixed(2)})`);
  await context.close();
});
