import { defineConfig } from 'vitest/config';

// Whole screens in Debian's chromium (playwright-core, never a downloaded browser).
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 30000,
    hookTimeout: 30000,
    fileParallelism: false,
  },
});
