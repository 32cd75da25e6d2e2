// The Leaks tab in headless Debian chromium against the built page, over a
// full decision log (6,000 records over twelve weeks, 150 kept hands): from
// the click on the tab to the frame after its weekly chart is drawn, and a
// period switch.
//   node ui/e2e/leaks_bench.mjs
import { fmt } from './bench_common.mjs';
import { timeTabOpen, withLobby } from './bench_lobby.mjs';

const N = 6000;
const DAY = 86_400_000;
const NOW = Date.now();
const KINDS = [['open', 'UTG'], ['open', 'CO'], ['open', 'BTN'], ['sbOpen', 'SB'], ['bbDefend', 'BB'], ['vsOpen', 'HJ'], ['callShove', 'BB'], ['vs3bet', 'CO'], ['pushfold', 'SB'], ['huSb', 'SB'], ['huBb', 'BB']];
const CATS = ['fold', 'passive', 'raise', 'allin'];
const HANDS = ['AKs', 'QJo', '77', 'T9s', 'A5s', 'K8o', '22', 'J7s'];
const log = [];
for (let i = 0; i < N; i++) {
  const [kind, pos] = KINDS[i % KINDS.length];
  const cat = CATS[(i * 7) % 4];
  const mistake = i % 5 === 0;
  const f = [[0.6, 0.2, 0.2, 0], [0.1, 0.5, 0.4, 0], [0.3, 0, 0.5, 0.2], [0.5, 0, 0, 0.5]][i % 4];
  log.push({
    t: NOW - (N - i) * ((84 * DAY) / N), tid: `t${i % 40}:${i % 40}`, hid: i, at: 6, kind, label: `${kind} ${pos}`, pos,
    n: [2, 6, 9][i % 3], eff: [8, 15, 30, 60][i % 4], hand: HANDS[i % HANDS.length], cls: i % 169, cat, taken: cat, best: 'Raise',
    bestFreqs: 'Raise 50%', f, loss: mistake ? 0.2 + (i % 17) / 5 : 0, close: false, exact: true, src: 'solveur', icm: false, pn: 'call',
    ev: [0, -0.2, 0.1, null],
  });
}
const rec = {
  id: 0, level: 1, sb: 50, bb: 100, ante: 0, button: 0, tableNo: 1, n: 2,
  seats: [{ name: 'You', id: 'hero', stack: 3000, hole: [48, 44], hero: true }, { name: 'Bo', id: 'p1', stack: 3000, hole: [0, 5], hero: false }],
  events: [{ kind: 'sb', seat: 0, amount: 50 }, { kind: 'bb', seat: 1, amount: 100 }, { kind: 'deal' }, { kind: 'action', seat: 0, action: 'fold', street: 0 }, { kind: 'win', seat: 1, amount: 150, pot: 0 }],
  board: [], verdicts: [], heroNet: -50, text: '',
};
const hands = log.filter((d) => d.loss > 0).slice(-150).map((d) => ({ key: `${d.tid}|${d.hid}`, loss: d.loss, rec: { ...rec, id: d.hid } }));
hands.sort((a, b) => b.loss - a.loss);

const store = { 'vaskel.decisions.v1': JSON.stringify(log), 'vaskel.leakhands.v1': JSON.stringify(hands) };
await withLobby(store, async (page) => {
  const open = await timeTabOpen(page, 'fuites', '.leak-weekly .uplot canvas', 15);
  const shown = await page.evaluate(() => ({ mistakes: document.querySelectorAll('.leak-mistake').length, spots: document.querySelectorAll('.spot-table tbody tr').length }));
  console.log(`Leaks tab rendered over ${N} decisions (${shown.spots} spot lines, ${shown.mistakes} mistakes listed), the click's own work (${open.work.length}): ${fmt(open.work)}`);
  console.log(`Leaks tab opened over ${N} decisions, click to the frame after the weekly chart is drawn (${open.frame.length}): ${fmt(open.frame)} (target 150 ms)`);
  const period = await page.evaluate(async () => {
    const frame = [];
    for (let r = 0; r < 10; r++) {
      const b = [...document.querySelectorAll('.leak-head .segmented button')];
      const t0 = performance.now();
      b[r % 2 ? 1 : 2].click(); // 30 days, then everything
      await new Promise((res) => requestAnimationFrame(res));
      frame.push(performance.now() - t0);
    }
    return frame;
  });
  console.log(`period switched between 30 days and all (${period.length}): ${fmt(period)}`);
});
