// Page start to root screen shown (all five loads answered), in headless
// Debian chromium against the built page on 127.0.0.1: 10 fresh pages, median.
//   node ui/e2e/startup_bench.mjs [RUNS] [--page DIR]   (DIR: a built page, default ui/dist)
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/serve.mjs';

const args = process.argv.slice(2);
const pageAt = args.indexOf('--page');
const pageDir = pageAt >= 0 ? args.splice(pageAt, 2)[1] : undefined;
const runs = Number(args[0] ?? 10);
const srv = await startServer(pageDir ? { pageDir } : {});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const times = [];
try {
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ locale: 'fr-FR' }); // fresh storage and cache each run
    const page = await context.newPage();
    await page.goto(srv.url);
    await page.waitForSelector('#root[data-ready="1"]');
    times.push(await page.evaluate(() => performance.getEntriesByName('vaskel:root-shown')[0].startTime));
    await context.close();
  }
} finally {
  await browser.close();
  await srv.close();
}
times.sort((a, b) => a - b);
const median = runs % 2 ? times[(runs - 1) / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
console.log(`page start → root screen (headless chromium, ${runs} runs): median ${median.toFixed(1)} ms, min ${times[0].toFixed(1)}, max ${times[runs - 1].toFixed(1)}`);
