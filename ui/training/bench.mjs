// A drill question generated and graded through core.wasm in Node, as the page
// asks it (JSON in and out), per quiz topic and per timed kind; the native
// figures of the same commands are the training/ Google benchmarks:
//   node --no-experimental-fetch ui/training/bench.mjs [ROUNDS]
import { readFileSync } from 'node:fs';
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

const rounds = Number(process.argv[2] ?? 2000);
const drills = [
  ...['spr', 'mdf', 'bluff', 'combos', 'tirage'].map((id) => ({ name: `pfmaths ${id}`, next: 'pfmaths.next', grade: 'pfmaths.grade', args: { topics: [id] } })),
  ...['potOdds', 'implied', 'outs', 'outsPct', 'combos', 'eqRange'].map((id) => ({ name: `quick ${id}`, next: 'quick.next', grade: 'quick.grade', args: { kinds: [id] } })),
];
const gradeArgs = (d, question) =>
  d.next === 'quick.next' ? { question, text: '19,6', ms: 4000 } : question.kind === 'choice' ? { question, choice: 0 } : { question, text: '12,5 %' };

console.log(`drill question generated and graded through core.wasm, mean of ${rounds} (one thread)`);
for (const d of drills) {
  let state = null;
  const run = (n) => {
    for (let i = 0; i < n; i++) {
      const r = dispatch(d.next, { ...d.args, ...(state ? { state } : { seed: 1 }) });
      state = r.state;
      dispatch(d.grade, gradeArgs(d, r.question));
    }
  };
  run(50); // warm-up
  const t0 = performance.now();
  run(rounds);
  const ms = (performance.now() - t0) / rounds;
  console.log(`  ${d.name.padEnd(16)} ${(ms * 1000).toFixed(1).padStart(8)} µs`);
}
