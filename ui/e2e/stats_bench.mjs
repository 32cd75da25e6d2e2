// The Stats tab in headless Debian chromium against the built page, over a
// stored history of 1,000 results (a third of them serious, with their
// ledger): from the click on the tab to the next frame, and the redraw of
// the table when it shows every row and back.
//   node ui/e2e/stats_bench.mjs
import { fmt } from './bench_common.mjs';
import { timeTabOpen, withLobby } from './bench_lobby.mjs';

const N = 1000;
const DAY = 86_400_000;
const T0 = Date.UTC(2024, 0, 1);
const results = [];
const entries = [{ date: T0 - DAY, kind: 'deposit', amount: 500, balance: 500 }];
let balance = 500;
for (let i = 0; i < N; i++) {
  const serious = i % 3 === 0;
  const field = [9, 180, 300, 45][i % 4];
  const place = 1 + ((i * 37) % field);
  const prize = place <= Math.ceil(field / 6) ? Math.round((field * 10) / (place + 2)) / 2 : 0;
  const key = `t${i}:${i}`;
  const date = T0 + i * 3600_000;
  results.unshift({ serious, key, date, name: `Tournoi ${i % 4}`, field, buyin: serious ? 10 : 0, place, prize, hands: 50, decisions: 15, correctPct: 70, evLost: 2.1, luckBB: 1.5, catalogId: ['tf-6', 'sc-bigright', 'st-bulle', 'perso'][i % 4] });
  if (!serious) continue;
  balance -= 10;
  entries.push({ date: date - 1000, kind: 'buyin', amount: -10, balance, key, name: 'T', buyin: 10, field });
  balance += prize;
  entries.push({ date, kind: 'payout', amount: prize, balance, key, name: 'T', buyin: 10, field, place });
}

const store = { 'vaskel.results.v1': JSON.stringify(results), 'vaskel.bankroll.v1': JSON.stringify({ start: 500, balance, entries }) };
await withLobby(store, async (page) => {
  const open = await timeTabOpen(page, 'stats', '[data-card="cumulative"] .uplot canvas', 20);
  console.log(`Stats tab rendered over ${N} results, the click's own work (${open.work.length}): ${fmt(open.work)}`);
  console.log(`Stats tab opened over ${N} results, click to the frame after the chart is drawn (${open.frame.length}): ${fmt(open.frame)}`);
  const toggle = await page.evaluate(async () => {
    const frame = [];
    for (let r = 0; r < 10; r++) {
      const t0 = performance.now();
      document.querySelector('[data-toggle-rows]').click();
      await new Promise((res) => requestAnimationFrame(res));
      frame.push(performance.now() - t0);
    }
    return frame;
  });
  console.log(`results table toggled between 50 and ${N} rows (${toggle.length}): ${fmt(toggle)}`);
});
