// A drill question generated and graded through core.wasm, exactly as the
// screens ask it (JSON in and out through the typed wrapper), per quiz topic
// and per timed kind. The native figures of the same commands are the
// training/ Google benchmarks.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { bench, describe } from 'vitest';
import { loadCore } from '../core/core';
import { registerTrainingCore, type RngState } from './core';
import { coreQuizApi } from './quiz/api';
import { coreTimedApi } from './timed/api';

const wasm = readFileSync(fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url)));
registerTrainingCore(await loadCore({ wasmBinary: wasm, lang: 'fr' }));

describe('postflop maths quiz through core.wasm', () => {
  for (const topic of ['spr', 'mdf', 'bluff', 'combos', 'tirage']) {
    let from: { seed: number } | { state: RngState } = { seed: 1 };
    bench(`${topic}: question and grade`, () => {
      const { question, state } = coreQuizApi.next(from, [topic]);
      from = { state };
      coreQuizApi.grade(question, question.kind === 'choice' ? { choice: 0 } : { text: '12,5 %' });
    });
  }
});

describe('timed drills through core.wasm', () => {
  for (const kind of ['potOdds', 'implied', 'outs', 'outsPct', 'combos', 'eqRange']) {
    let from: { seed: number } | { state: RngState } = { seed: 1 };
    bench(`${kind}: question and grade`, () => {
      const { question, state } = coreTimedApi.next(from, [kind]);
      from = { state };
      coreTimedApi.grade(question, '19,6', 4000);
    });
  }
});
