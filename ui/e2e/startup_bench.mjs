// Page start to root screen shown (all five loads answered), in headless
// Debian chromium against the built page on 127.0.0.1: 10 fresh pages, median.
//   node ui/e2e/startup_bench.mjs [RUNS] [--page DIR]   (DIR: a built page, default ui/dist)
import { median, withBrowser } from './bench_common.mjs';

const args = process.argv.slice(2);
const pageAt = args.indexOf('--page');
const pageDir = pageAt >= 0 ? args.splice(pageAt, 2)[1] : undefined;
const runs = Number(args[0] ?? 10);
const times = [];
await withBrowser(async ({ browser, srv }) => {
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ locale: 'fr-FR' }); // fresh storage and cache each run
    const page = await context.newPage();
    await page.goto(srv.url);
    await page.waitForSelector('#root[data-ready="1"]');
    times.push(await page.evaluate(() => performance.getEntriesByName('vaskel:root-shown')[0].startTime));
    await context.close();
  }
}, pageDir ? { pageDir } : {});
times.sort((a, b) => a - b);
console.log(`page start → root screen (headless chromium, ${runs} runs): median ${median(times).toFixed(1)} ms, min ${times[0].toFixed(1)}, max ${times[runs - 1].toFixed(1)}`);
