// The final table calculator's equilibrium for nine players through core.wasm,
// as the screen asks it (typed text in, ranges out, 1,000 iterations at most).
// Each run changes the last stack by 0.01 BB (the run's cache keys stacks to
// the hundredth), so the cache never answers; the native figure is
// icm/calculator/9players1000.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { bench, describe } from 'vitest';
import { loadCore } from '../../core/core';
import { registerTrainingCore } from '../core';
import { coreFinalTableApi } from './api';

const wasm = readFileSync(fileURLToPath(new URL('../../../build/wasm/core.wasm', import.meta.url)));
registerTrainingCore(await loadCore({ wasmBinary: wasm, lang: 'fr' }));

describe('final table calculator through core.wasm', () => {
  let k = 0;
  bench('9 players, 1,000 iterations at most', () => {
    k += 1;
    coreFinalTableApi.calc(`12 8 15 10 20 9 11 14 ${(13 + k / 100).toFixed(2)}`, '50 30 20 12 9 7 5 4 3', 'bb');
  }, { iterations: 10, time: 0 });
});
