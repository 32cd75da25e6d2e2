// The home tab's reader in headless Debian chromium against the built page:
// from the click on an article card to the frame that shows it open, over
// every article in turn, in both languages.
//   node ui/e2e/reading_bench.mjs
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/serve.mjs';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n === 0 ? NaN : n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};

const srv = await startServer({});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  for (const locale of ['fr-FR', 'en-US']) {
    const context = await browser.newContext({ locale, viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.goto(srv.url);
    await page.waitForSelector('#root[data-ready="1"]');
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
    console.log(`reader ${locale} (${open.length} opens): in the page median ${median(work).toFixed(2)} ms, max ${Math.max(...work).toFixed(2)} ms; to the frame that shows it median ${median(open).toFixed(2)} ms, max ${Math.max(...open).toFixed(2)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  await srv.close();
}
