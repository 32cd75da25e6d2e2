// The figures of the Stats tab and the results-by-type rows over 1,000
// stored results.
import { bench, describe } from 'vitest';
import { bestFinish, byType, cumulative, curveSeries, summarize, type Result } from './results';

const list: Result[] = Array.from({ length: 1000 }, (_, i) => ({
  serious: i % 3 === 0, key: `t${i}:${i}`, date: 1_700_000_000_000 - i * 3600_000, name: `T${i % 4}`, field: [9, 180, 300, 45][i % 4],
  buyin: i % 3 === 0 ? 10 : 0, place: 1 + ((i * 37) % 45), prize: i % 5 === 0 ? 25 : 0, hands: 50, decisions: 15, correctPct: 70,
  evLost: 2.1, luckBB: 1.5, catalogId: ['tf-6', 'sc-bigright', 'st-bulle', 'perso'][i % 4],
}));

describe('stats', () => {
  bench('summary, curve and best finish, 1,000 results', () => {
    summarize(list);
    curveSeries(cumulative(list));
    bestFinish(list);
  });
  bench('results by type, 1,000 results', () => {
    byType(list);
  });
});
