// Evaluator speed through core.wasm in Node, against the same command run by
// the native CLI: node --no-experimental-fetch ui/core/bench.mjs [RANDOM_HANDS]
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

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
