// The table in headless Debian chromium against the built page:
//   1. lobby click → first dealt hand (performance marks), 5 fresh pages, median;
//   2. the work of one display frame (tick + view + redraw) while bots act,
//      the hero folding every hand, and the longest frame while nothing moves;
//   3. the same frames at a six-handed table with the six-max range panel up
//      at each of the hero's preflop decisions (the hero calls or checks).
//   node ui/e2e/table_bench.mjs
import { median, openPage, withBrowser } from './bench_common.mjs';

const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(p * xs.length))];

// A fresh page at the normal pace, the daily tournament just started.
async function dailyAtNormalPace(browser, srv) {
  const { context, page } = await openPage(browser, srv);
  await page.evaluate(() => localStorage.setItem('vaskel.prefs.v1', JSON.stringify({ pace: 'normal', fastForward: false })));
  await page.reload();
  await page.waitForSelector('#root[data-ready="1"]');
  await page.click('[data-preset="daily"]');
  return { context, page };
}

await withBrowser(async ({ browser, srv }) => {
  const starts = [];
  for (let i = 0; i < 5; i++) {
    const { context, page } = await openPage(browser, srv);
    await page.click('[data-preset="daily"]');
    await page.waitForFunction(() => performance.getEntriesByName('vaskel:first-deal').length > 0);
    starts.push(await page.evaluate(() => performance.getEntriesByName('vaskel:first-deal')[0].startTime - performance.getEntriesByName('vaskel:start-clicked')[0].startTime));
    await context.close();
  }
  console.log(`lobby click → first dealt hand (5 runs): median ${median(starts).toFixed(1)} ms, max ${Math.max(...starts).toFixed(1)} ms`);

  const { context, page } = await dailyAtNormalPace(browser, srv);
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

  // A six-handed tournament at 20 BB, made by the page's own core, resumed from the lobby.
  const { context: six, page: p6 } = await dailyAtNormalPace(browser, srv);
  await p6.waitForSelector('[data-screen="table"]');
  await p6.evaluate(() => {
    const t = globalThis.__vaskelTable;
    globalThis.__benchCore = t.game.core;
    t.quit();
  });
  await p6.waitForSelector('[data-preset="daily"]');
  await p6.evaluate(() => {
    const core = globalThis.__benchCore;
    const cfg = { name: 'Six max', fieldSize: 60, buyin: 10, seed: 21, seatsPerTable: 6, startBB: 20 };
    const settings = { pace: 'normal', coach: { enabled: false, level: 'intermediaire', thresholdBB: 1 } };
    const { handle } = core.call('tournament.create', { cfg, heroName: 'Zoé', settings, now: Date.now() });
    localStorage.setItem('vaskel.save.v1', core.call('tournament.serialize', { handle }).text);
  });
  await p6.reload();
  await p6.waitForSelector('#root[data-ready="1"]');
  await p6.getByRole('button', { name: 'Reprendre le tournoi' }).click();
  await p6.waitForSelector('[data-screen="table"]');
  let shown = 0;
  const end6 = Date.now() + 25000;
  while (Date.now() < end6) {
    if (await p6.locator('[data-hero-turn="1"]').count()) {
      await p6.waitForTimeout(300); // the panel stays up through a few clock redraws
      if (await p6.locator('[data-panel="six"]').count()) shown++;
      await p6.keyboard.press('c');
    }
    await p6.waitForTimeout(100);
  }
  const busy6 = await p6.evaluate(() => performance.getEntriesByName('vaskel:frame').map((e) => e.duration));
  console.log(`six-handed, range panel at ${shown} hero decisions: frames that changed, ${busy6.length}: median ${median(busy6).toFixed(2)} ms, p95 ${pct(busy6, 0.95).toFixed(2)} ms, max ${Math.max(...busy6).toFixed(2)} ms`);
  await six.close();
});
