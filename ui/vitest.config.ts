import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['app/**/*.test.ts', 'app/**/*.test.tsx', 'core/**/*.test.ts', 'tournament/**/*.test.ts', 'coach/**/*.test.ts', 'shared/**/*.test.ts', 'training/**/*.test.ts'],
    environment: 'node',
  },
});
