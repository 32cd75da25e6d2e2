// The six-max simulator in headless Debian chromium against the built page:
// from the call that deals a hand to the frame where its question is drawn,
// from the answer to the frame where its verdict is drawn, and the two
// together; on targeted spots over every depth of the six-handed library and
// at the live table (solutions loaded before the first measure).
//   node ui/e2e/simulator_bench.mjs
import { line, openPage, withBrowser } from './bench_common.mjs';

// In the page, per round: the hand dealt (the call the "Next hand" button
// makes), its question in the page, its best action clicked, its verdict in
// the page, then the frame that shows it. The page is watched by a mutation
// observer, so no frame is waited for before the last one; "dealt" and
// "verdict" are the two halves, each to its own next frame.
const ROUNDS = `async (rounds) => {
  const frame = () => new Promise((res) => requestAnimationFrame(res));
  const inPage = (test) => new Promise((res) => {
    if (test()) return res();
    const mo = new MutationObserver(() => { if (test()) { mo.disconnect(); res(); } });
    mo.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  });
  const screen = () => document.querySelector('[data-screen="six"]');
  const sim = globalThis.__vaskelSim;
  const deal = [], verdict = [], both = [];
  for (let r = 0; r < rounds; r++) {
    await frame(); await frame();
    const t0 = performance.now();
    sim.nextHand();
    await inPage(() => (screen().dataset.deciding === '1' && screen().dataset.answered === '0') || !!document.querySelector('[data-end]'));
    const tq = performance.now();
    if (!sim.deciding()) { r--; continue; } // a live hand that ended before the hero's turn (a walk)
    const best = sim.q.actions.reduce((b, a, i, all) => (a.ev > all[b].ev ? i : b), 0);
    document.querySelector('[data-action="' + best + '"]').click();
    await inPage(() => !!document.querySelector('[data-verdict]'));
    const tv = performance.now();
    await frame();
    const t1 = performance.now();
    both.push(t1 - t0);
    deal.push(tq - t0);
    verdict.push(tv - tq);
  }
  return { deal, verdict, both };
}`;

await withBrowser(async ({ browser, srv }) => {
  for (const mode of ['spots', 'table']) {
    const { context, page } = await openPage(browser, srv, {
      init: (m) => localStorage.setItem('vaskel.six.cfg.v2', JSON.stringify({ mode: m, srs: false })),
      initArg: mode,
    });
    const start = { formats: [6], stacks: [], antes: [1], positions: [], kinds: ['open', 'vsOpen', 'callers', 'vs3bet', 'vs4bet', 'vsJam', 'limp'], focus: 'natural', multi: false };
    const t0 = Date.now();
    await page.evaluate((s) => globalThis.__vaskelOpenSix(s), start);
    await page.waitForSelector('[data-screen="six"][data-deciding="1"]', { timeout: 120000 });
    console.log(`${mode}: solutions of every depth loaded and the first hand shown in ${Date.now() - t0} ms`);
    const r = await page.evaluate(async (src) => eval(src)(41), ROUNDS);
    line(`${mode}: hand dealt, to its question in the page`, r.deal);
    line(`${mode}: answer, to its verdict in the page`, r.verdict);
    line(`${mode}: hand dealt and its verdict shown (to the next frame)`, r.both);
    await context.close();
  }
});
