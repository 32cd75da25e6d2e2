// The table in headless Debian chromium against the built page:
//   1. lobby click → first dealt hand (performance marks), 5 fresh pages, median;
//   2. the work of one display frame (tick + view + redraw) while bots act,
//      the hero folding every hand, and the longest frame while nothing moves.
//   node ui/e2e/table_bench.mjs
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/serve.mjs';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n === 0 ? NaN : n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(p * xs.length))];

const srv = await startServer({});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const starts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.goto(srv.url);
    await page.waitForSelector('#root[data-ready="1"]');
    await page.click('[data-preset="daily"]');
    await page.waitForFunction(() => performance.getEntriesByName('vaskel:first-deal').length > 0);
    starts.push(await page.evaluate(() => performance.getEntriesByName('vaskel:first-deal')[0].startTime - performance.getEntriesByName('vaskel:start-clicked')[0].startTime));
    await context.close();
  }
  console.log(`lobby click → first dealt hand (5 runs): median ${median(starts).toFixed(1)} ms, max ${Math.max(...starts).toFixed(1)} ms`);

  const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.goto(srv.url);
  await page.waitForSelector('#root[data-ready="1"]');
  await page.evaluate(() => localStorage.setItem('vaskel.prefs.v1', JSON.stringify({ pace: 'normal', fastForward: false })));
  await page.reload();
  await page.waitForSelector('#root[data-ready="1"]');
  await page.click('[data-preset="daily"]');
  const end = Date.now() + 25000;
  while (Date.now() < end) {
    if (await page.locator('[data-hero-turn="1"]').count()) await page.keyboard.press('f');
    await page.waitForTimeout(100);
  }
  const busy = await page.evaluate(() => performance.getEntriesByName('vaskel:frame').map((e) => e.duration));
  const all = await page.evaluate(() => globalThis.__vaskelTable.frames.samples);
  console.log(`frames that changed (bot actions, deals), ${busy.length}: median ${median(busy).toFixed(2)} ms, p95 ${pct(busy, 0.95).toFixed(2)} ms, max ${Math.max(...busy).toFixed(2)} ms`);
  console.log(`every frame while playing, ${all.length}: median ${median(all).toFixed(3)} ms`);
  await page.keyboard.press('p');
  await page.evaluate(() => (globalThis.__vaskelTable.frames.samples = []));
  await page.waitForTimeout(3000);
  const idle = await page.evaluate(() => globalThis.__vaskelTable.frames.samples);
  console.log(`paused, nothing moving, ${idle.length} frames: median ${median(idle).toFixed(3)} ms, max ${Math.max(...idle).toFixed(3)} ms`);
  await context.close();
} finally {
  await browser.close();
  await srv.close();
}
