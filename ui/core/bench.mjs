// Evaluator speed through core.wasm in Node, against the same command run by
// the native CLI: node --no-experimental-fetch ui/core/bench.mjs [RANDOM_HANDS]
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { inflateRawSync } from 'node:zlib';

const root = fileURLToPath(new URL('../../', import.meta.url));
const { default: createCore } = await import(`${root}build/wasm/core.js`);
const mod = await createCore({ wasmBinary: readFileSync(`${root}build/wasm/core.wasm`), locateFile: (f) => f });

function dispatch(cmd, args) {
  const put = (text) => {
    const size = mod.lengthBytesUTF8(text) + 1;
    const ptr = mod._malloc(size);
    mod.stringToUTF8(text, ptr, size);
    return ptr;
  };
  const c = put(cmd);
  const a = put(JSON.stringify(args));
  const out = mod._vaskel_dispatch(c, a);
  const reply = JSON.parse(mod.UTF8ToString(out));
  mod._vaskel_free(out);
  mod._free(c);
  mod._free(a);
  if (!reply.ok) throw new Error(reply.error.message);
  return reply.result;
}

const args = { random: Number(process.argv[2] ?? 1 << 21), enumeration: true };
const runs = 3;
const best = (list, field) => Math.max(...list.map((r) => r[field]));
const wasmRuns = Array.from({ length: runs }, () => dispatch('bench.eval', args));
const wasm = { random: best(wasmRuns, 'randomHandsPerSecond'), enumeration: best(wasmRuns, 'enumerationHandsPerSecond') };

const cli = `${root}build/native/vaskel-core`;
let native = null;
if (existsSync(cli)) {
  const nativeRuns = Array.from({ length: runs }, () => JSON.parse(execFileSync(cli, ['bench.eval', JSON.stringify(args)], { encoding: 'utf8' })));
  native = { random: best(nativeRuns, 'randomHandsPerSecond'), enumeration: best(nativeRuns, 'enumerationHandsPerSecond') };
}

const mhs = (v) => `${(v / 1e6).toFixed(1)} M hands/s`;
console.log(`evaluateHand, best of ${runs}, one thread (${args.random} random hands; all 133,784,560 in enumeration order)`);
for (const kind of ['random', 'enumeration']) {
  const line = [`  ${kind.padEnd(12)} wasm ${mhs(wasm[kind]).padStart(16)}`];
  if (native) line.push(`native ${mhs(native[kind]).padStart(16)}`, `wasm/native ${(wasm[kind] / native[kind]).toFixed(2)}`);
  console.log(line.join('   '));
}

// The coach's per-decision work on the solved-spot sample (BTN opens, BB
// calls, flop K♠ 7♠ 6♠): the page installs the postflop index and the flop's
// file as it would, inflated; the native figures come from the same command.
function installAsset(path, bytes) {
  const size = mod.lengthBytesUTF8(path) + 1;
  const p = mod._malloc(size);
  mod.stringToUTF8(path, p, size);
  const d = mod._malloc(bytes.length);
  mod.HEAPU8.set(bytes, d);
  mod._vaskel_install_asset(p, d, bytes.length);
  mod._free(p);
  mod._free(d);
}
installAsset('postflop/index.json', readFileSync(`${root}data/postflop/index.json`));
installAsset('postflop/6_20_1_btn_bb/Ks7s6s.bin', inflateRawSync(readFileSync(`${root}data/postflop/6_20_1_btn_bb/Ks7s6s.bin`)));
const coachArgs = { iterations: 300 };
const least = (list, field) => Math.min(...list.map((r) => r[field]));
const coachWasm = Array.from({ length: runs }, () => dispatch('bench.coach', coachArgs));
if (!coachWasm[0].graded) throw new Error('bench.coach: the sample verdict was not graded in core.wasm');
let coachNative = null;
if (existsSync(cli)) coachNative = Array.from({ length: runs }, () => JSON.parse(execFileSync(cli, ['bench.coach', JSON.stringify(coachArgs)], { encoding: 'utf8' })));
console.log(`coach, best of ${runs} x ${coachArgs.iterations} calls, one thread`);
for (const field of ['postflopVerdictMs', 'mathsSectionsMs']) {
  const w = least(coachWasm, field);
  const line = [`  ${field.replace('Ms', '').padEnd(16)} wasm ${w.toFixed(3).padStart(8)} ms`];
  if (coachNative) {
    const n = least(coachNative, field);
    line.push(`native ${n.toFixed(3).padStart(8)} ms`, `wasm/native ${(w / n).toFixed(2)}`);
  }
  console.log(line.join('   '));
}

// The leak report and the decision log's append over a full log (6,000
// decisions, about 2 MB of stored text), as the Leaks tab and the end of a
// hand call them: the stored text crosses the command surface both ways.
{
  const kinds = ['open', 'sbOpen', 'bbDefend', 'vsOpen', 'callShove', 'pushfold', 'vs3bet', 'limped'];
  const seats = ['UTG', 'MP', 'HJ', 'CO', 'BTN', 'SB', 'BB'];
  const cats = ['fold', 'passive', 'raise', 'allin'];
  const now = 1797811200000;
  const log = Array.from({ length: 6000 }, (_, i) => ({
    t: now - (6000 - i) * 1e6, tid: `t${Math.floor(i / 150)}:7`, hid: i, at: 4, kind: kinds[i % 8], label: 'BTN open',
    pos: seats[i % 7], n: 2 + (i % 8), eff: 4 + (i % 60), hand: 'K9o', cls: 120, cat: cats[i % 4], taken: 'Fold',
    best: 'Relance à 2,2 BB', bestFreqs: 'relance 80 %, fold 20 %', f: [0.2, 0.1, 0.6, 0.1],
    loss: i % 4 ? 0 : 0.05 * (1 + (i % 40)), close: false, exact: true, src: 'solveur', icm: false, pn: 'call', ev: [0, -0.3, 0.4, null],
  }));
  const text = JSON.stringify(log);
  const v = { evaluated: true, evLossBB: 0.8, kind: 'open', hand: 'T8s', pos: 'CO', nPlayers: 6, cls: 60, cat: 'fold', effBB: 30, solverFreqs: [0, 0, 1, 0] };
  const timed = (f) => {
    const t0 = performance.now();
    f();
    return performance.now() - t0;
  };
  const report = Math.min(...Array.from({ length: 5 }, () => timed(() => dispatch('leaks.report', { log: text, hands: '[]', icmLog: '[]', learn: '{}', period: 30, now, tzOffsetMin: 60 }))));
  const append = Math.min(...Array.from({ length: 5 }, () => timed(() => dispatch('leaks.append', { log: text, hands: '[]', tkey: 'x:1', t: now, record: { id: 1, verdicts: [{ at: 3, v }], text: '' } }))));
  console.log(`leak report, best of 5, one thread (6,000 decisions, ${(text.length / 1e6).toFixed(1)} MB stored)`);
  console.log(`  leaks.report     wasm ${report.toFixed(1).padStart(8)} ms`);
  console.log(`  leaks.append     wasm ${append.toFixed(1).padStart(8)} ms`);
}
