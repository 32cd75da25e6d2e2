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

// The same with large texts beside the JSON, as the page's Core passes them:
// copied once into wasm memory, and the reply's texts read back raw.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
function dispatchTexts(cmd, args, texts) {
  const owned = [];
  const put = (text) => {
    const cap = text.length * 3 + 1;
    const ptr = mod._malloc(cap);
    owned.push(ptr);
    return [ptr, encoder.encodeInto(text, mod.HEAPU8.subarray(ptr, ptr + cap)).written];
  };
  const cstr = (text) => {
    const [ptr, n] = put(text);
    mod.HEAPU8[ptr + n] = 0;
    return ptr;
  };
  try {
    for (const [name, text] of Object.entries(texts)) {
      const [ptr, n] = put(text);
      mod._vaskel_text_in(cstr(name), ptr, n);
    }
    const out = mod._vaskel_dispatch_texts(cstr(cmd), cstr(JSON.stringify(args)));
    const reply = JSON.parse(mod.UTF8ToString(out));
    mod._vaskel_free(out);
    if (!reply.ok) throw new Error(reply.error.message);
    for (let i = 0, n = mod._vaskel_text_out_count(); i < n; i++) {
      const p = mod._vaskel_text_out_data(i);
      reply.result[mod.UTF8ToString(mod._vaskel_text_out_name(i))] = decoder.decode(mod.HEAPU8.subarray(p, p + mod._vaskel_text_out_size(i)));
    }
    return reply.result;
  } finally {
    mod._vaskel_texts_clear();
    for (const p of owned) mod._free(p);
  }
}

// The machine's speed drifts between runs, so the builds take turns: after
// two warm-up calls (the engine's first call runs unoptimised code), each
// round runs core.wasm, then the native CLI; the figures are medians, and
// the ratio is the median of the rounds' ratios.
const args = { random: Number(process.argv[2] ?? 1 << 21), enumeration: true };
const rounds = 7;
const runs = 3; // the later measures: best of three
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const cli = `${root}build/native/vaskel-core`;
const haveNative = existsSync(cli);
for (let i = 0; i < 2; i++) dispatch('bench.eval', { random: args.random, enumeration: false });
const wasmRuns = [], nativeRuns = [];
for (let i = 0; i < rounds; i++) {
  wasmRuns.push(dispatch('bench.eval', args));
  if (haveNative) nativeRuns.push(JSON.parse(execFileSync(cli, ['bench.eval', JSON.stringify(args)], { encoding: 'utf8' })));
}

const mhs = (v) => `${(v / 1e6).toFixed(1)} M hands/s`;
console.log(`evaluateHand, medians of ${rounds} alternated rounds, one thread (${args.random} random hands; all 133,784,560 in enumeration order)`);
for (const kind of ['random', 'enumeration']) {
  const field = `${kind}HandsPerSecond`;
  const line = [`  ${kind.padEnd(12)} wasm ${mhs(median(wasmRuns.map((r) => r[field]))).padStart(16)}`];
  if (haveNative) {
    const ratio = median(wasmRuns.map((r, i) => r[field] / nativeRuns[i][field]));
    line.push(`native ${mhs(median(nativeRuns.map((r) => r[field]))).padStart(16)}`, `wasm/native ${ratio.toFixed(2)}`);
  }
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
if (haveNative) coachNative = Array.from({ length: runs }, () => JSON.parse(execFileSync(cli, ['bench.coach', JSON.stringify(coachArgs)], { encoding: 'utf8' })));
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

// A learning-path question per call (lesson practice): the page installs the
// inflated preflop.bin as it does at startup; each notion's first call decodes
// its stored solutions and is left out of the median.
installAsset('preflop.bin', inflateRawSync(readFileSync(`${root}data/preflop.bin`)));
const notions = ['pot-odds', 'call-shove', 'push-hu', 'hu-bb-defense', 'hu-sb-first', 'hu-bb-vs-limp', 'hu-vs-3bet', 'open-6max',
  'bb-defense-6max', 'push-multi', 'open-9max', 'vs-open-9max', 'bb-defense-9max', 'icm-basics', 'icm-call'];
const warm = [];
const cold = [];
let state;
for (const notion of notions) {
  for (let i = 0; i < 41; i++) {
    const t0 = performance.now();
    const r = dispatch('learn.question', state ? { notion, state } : { notion, seed: 1 });
    const ms = performance.now() - t0;
    if (!r.question) throw new Error(`learn.question: no ${notion} question in core.wasm`);
    state = r.state;
    (i === 0 ? cold : warm).push(ms);
  }
}
console.log(`learn.question through core.wasm, ${notions.length} notions x 40 calls after a first one each`);
console.log(`  median ${median(warm).toFixed(3)} ms   slowest ${Math.max(...warm).toFixed(3)} ms   first call per notion: median ${median(cold).toFixed(2)} ms, slowest ${Math.max(...cold).toFixed(2)} ms`);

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
  const reportArgs = { period: 30, now, tzOffsetMin: 60 };
  const reportTexts = { log: text, hands: '[]', icmLog: '[]', learn: '{}' };
  const appendArgs = { tkey: 'x:1', t: now, record: { id: 1, verdicts: [{ at: 3, v }], text: '' } };
  const appendTexts = { log: text, hands: '[]' };
  // The texts in the JSON arguments and beside them, paired and alternating
  // which goes first, so that both see the same state of the machine.
  const paired = (viaJson, viaTexts, runs = 15) => {
    const json = [], raw = [];
    for (let r = 0; r < runs; r++) {
      if (r % 2) raw.push(timed(viaTexts));
      json.push(timed(viaJson));
      if (!(r % 2)) raw.push(timed(viaTexts));
    }
    return { json: median(json), raw: median(raw) };
  };
  const report = paired(
    () => dispatch('leaks.report', { ...reportArgs, ...reportTexts }),
    () => dispatchTexts('leaks.report', reportArgs, reportTexts),
  );
  const append = paired(
    () => dispatch('leaks.append', { ...appendArgs, ...appendTexts }),
    () => dispatchTexts('leaks.append', appendArgs, appendTexts),
  );
  const same = dispatchTexts('leaks.append', appendArgs, appendTexts).log === dispatch('leaks.append', { ...appendArgs, ...appendTexts }).log;
  console.log(`leak report, median of 15 paired runs, one thread (6,000 decisions, ${(text.length / 1e6).toFixed(1)} MB stored)`);
  console.log(`                   texts in the JSON   texts beside it   ratio`);
  for (const [name, m] of [['leaks.report', report], ['leaks.append', append]])
    console.log(`  ${name.padEnd(16)} ${m.json.toFixed(1).padStart(10)} ms ${m.raw.toFixed(1).padStart(14)} ms ${(m.json / m.raw).toFixed(1).padStart(7)}x`);
  if (!same) throw new Error('leaks.append gave different logs through the two paths');
}
