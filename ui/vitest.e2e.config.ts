import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';

// Whole screens in Debian's chromium (playwright-core, never a downloaded browser).
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 30000,
    hookTimeout: 30000,
    // Each file serves the page on its own port with its own browser; two
    // files at once: with three, a table test waiting on the bots' timed
    // turns was seen to miss its wait while the longest game tests ran.
    fileParallelism: true,
    maxWorkers: Math.max(1, Math.min(2, Math.floor(availableParallelism() / 4))),
  },
});
