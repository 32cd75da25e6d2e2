// The home tab's reader in headless Debian chromium against the built page:
// from the click on an article card to the frame that shows it open, over
// every article in turn, in both languages.
//   node ui/e2e/reading_bench.mjs
import { fmt, openPage, withBrowser } from './bench_common.mjs';

await withBrowser(async ({ browser, srv }) => {
  for (const locale of ['fr-FR', 'en-US']) {
    const { context, page } = await openPage(browser, srv, { locale });
    await page.click('.show-all');
    const { work, open } = await page.evaluate(async () => {
      const nextFrame = () => new Promise((res) => requestAnimationFrame(() => res()));
      const work = [];
      const open = [];
      for (let round = 0; round < 4; round++)
        for (const card of document.querySelectorAll('[data-article]')) {
          const id = card.getAttribute('data-article');
          const t0 = performance.now();
          card.click();
          while (!document.querySelector(`[data-reader="${id}"]`)) await new Promise((res) => setTimeout(res, 0));
          work.push(performance.now() - t0);
          await nextFrame();
          open.push(performance.now() - t0);
          document.querySelector('[data-reader] header button').click();
          while (document.querySelector('[data-reader]')) await nextFrame();
        }
      return { work, open };
    });
    console.log(`reader ${locale} (${open.length} opens): in the page ${fmt(work)}; to the frame that shows it ${fmt(open)}`);
    await context.close();
  }
});
